#include "platform/engine/SettingsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {

namespace {

// A store of this game holds a few dozen keys; anything near this size is not one of ours.
constexpr off_t kMaxStoreBytes = 64 << 20;
// How long a read waits for another connection's lock before it gives up with SQLITE_BUSY, which
// counts as unreadable and not as damage.
constexpr int kLoadBusyMs = 500;

using Inspection = SettingsFile::Inspection;

Inspection Verdict(SettingsFile::State state, std::string reason) {
    Inspection r;
    r.state = state;
    r.reason = std::move(reason);
    return r;
}

// Codes that say the bytes are not a usable store, as against "cannot read them now".
bool MeansDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_TOOBIG:
            return true;
        default:
            return false;
    }
}

// Call it before anything else uses the connection, since sqlite3_errmsg describes the most recent
// call. Without a handle, the text comes from the code alone.
Inspection Failure(sqlite3* db, int rc, const std::string& step) {
    std::string why = step + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    Inspection r =
        Verdict(MeansDamage(rc) ? SettingsFile::State::Damaged : SettingsFile::State::Unreadable, why);
    r.code = rc & 0xff;
    return r;
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "a text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "NULL";
    }
}

std::string Text(sqlite3_stmt* s, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    // The text is fetched before its length, so the byte count is that of the UTF-8 form. Passing
    // the length keeps embedded zero bytes, and an SQL NULL becomes an empty string.
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// Finalizes on every return path; finalizing null does nothing. The check functions keep their
// statements local, so these are gone before the Connection closes, which sqlite3_close requires
// in order to succeed.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

struct Connection {
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, and that one has to be closed too.
    ~Connection() { sqlite3_close(db); }
};

// quick_check's own words for what is wrong, a few of them.
Inspection QuickCheck(sqlite3* db) {
    Statement q;
    // The argument makes SQLite stop after eight problems, which bounds the length of the reason.
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(8)", -1, &q.s, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "quick_check");
    std::string found;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        std::string line = Text(q.s, 0);
        // A sound database gives the single row "ok"; any other row describes a problem.
        if (line == "ok") continue;
        std::replace(line.begin(), line.end(), '\n', ' ');
        if (!found.empty()) found += "; ";
        found += line;
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, "quick_check");
    if (!found.empty()) return Verdict(SettingsFile::State::Damaged, "quick_check found: " + found);
    return Verdict(SettingsFile::State::Healthy, "");
}

// Only the prefs table (and the index of its primary key) may be there, with its three columns.
Inspection CheckSchema(sqlite3* db, bool& hasPrefs) {
    Statement q;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &q.s, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "reading the schema");
    hasPrefs = false;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        std::string type = Text(q.s, 0), name = Text(q.s, 1);
        if (type == "table" && name == "prefs") {
            hasPrefs = true;
        } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
            return Verdict(SettingsFile::State::Damaged,
                           "unexpected " + type + " '" + name + "' in the schema");
        }
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, "reading the schema");
    // A database with an empty schema is healthy; the caller sees from hasPrefs that there are no
    // rows to load.
    if (!hasPrefs) return Verdict(SettingsFile::State::Healthy, "");

    Statement cols;
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &cols.s, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "reading the prefs columns");
    std::string names;
    bool keyIsPrimary = false;
    while ((rc = sqlite3_step(cols.s)) == SQLITE_ROW) {
        std::string name = Text(cols.s, 0);
        // pk is the column's place in the primary key counted from 1, or 0 for a column outside
        // it.
        if (name == "key") keyIsPrimary = sqlite3_column_int(cols.s, 1) == 1;
        names += (names.empty() ? "" : ", ") + name;
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, "reading the prefs columns");
    // The names are joined in table order, so "key, value, kind" is refused although the same
    // columns are there.
    if (names != "key, kind, value" || !keyIsPrimary)
        return Verdict(SettingsFile::State::Damaged, "table prefs has columns (" + names + ")");
    return Verdict(SettingsFile::State::Healthy, "");
}

// Every row that reads as the kind the store wrote it with; the others are named in `dropped`.
Inspection LoadRows(sqlite3* db) {
    Statement q;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &q.s, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "reading prefs");
    Inspection r = Verdict(SettingsFile::State::Healthy, "");
    for (int row = 1; (rc = sqlite3_step(q.s)) == SQLITE_ROW; ++row) {
        auto drop = [&](const std::string& what) {
            r.dropped.push_back("row " + std::to_string(row) + " of prefs: " + what);
        };
        if (sqlite3_column_type(q.s, 0) != SQLITE_TEXT) {
            drop(std::string("key is ") + TypeName(sqlite3_column_type(q.s, 0)));
            continue;
        }
        std::string key = Text(q.s, 0);
        if (sqlite3_column_type(q.s, 1) != SQLITE_INTEGER) {
            drop("kind of '" + key + "' is " + TypeName(sqlite3_column_type(q.s, 1)));
            continue;
        }
        const sqlite3_int64 kind = sqlite3_column_int64(q.s, 1);
        const int type = sqlite3_column_type(q.s, 2);
        if (kind == SettingsFile::kInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(q.s, 2);
            if (v < INT_MIN || v > INT_MAX)
                drop("integer '" + key + "' is out of range");
            else
                r.values[key] = static_cast<int>(v);
        } else if (kind == SettingsFile::kFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            // SQLite stores a NaN as NULL.
            r.values[key] = type == SQLITE_NULL ? NAN : static_cast<float>(sqlite3_column_double(q.s, 2));
        } else if (kind == SettingsFile::kString && type == SQLITE_TEXT) {
            r.values[key] = Text(q.s, 2);
        } else {
            drop("value of '" + key + "' (kind " + std::to_string(kind) + ") is " + TypeName(type));
        }
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, "reading prefs");
    return r;
}

// The checks over one read-only connection; `name` is a path or a file: URI.
Inspection InspectWith(const std::string& name, int flags) {
    Connection c;
    int rc = sqlite3_open_v2(name.c_str(), &c.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Failure(c.db, rc, "opening it read-only");
    sqlite3_busy_timeout(c.db, kLoadBusyMs);
    // The file is outside input: its schema may not run functions or change the connection.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    Inspection check = QuickCheck(c.db);
    if (check.state != SettingsFile::State::Healthy) return check;
    bool hasPrefs = false;
    Inspection schema = CheckSchema(c.db, hasPrefs);
    if (schema.state != SettingsFile::State::Healthy || !hasPrefs) return schema;
    Inspection rows = LoadRows(c.db);
    // Set only once every row has loaded, so a store without the prefs table, returned above,
    // keeps it false.
    rows.hasSchema = rows.state == SettingsFile::State::Healthy;
    return rows;
}

// "file:<path>?immutable=1", with the characters a URI gives a meaning escaped.
std::string ImmutableUri(const std::string& path) {
    // For example, "a#b%.db" becomes "file:a%23b%25.db?immutable=1". Left as they are, '#' or '?'
    // would end the path early and '%' would start an escape.
    std::string uri = "file:";
    for (char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(ch));
            uri += hex;
        } else {
            uri += ch;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SettingsFile::Inspection SettingsFile::Inspect(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return Verdict(State::Missing, "");
        return Verdict(State::Unreadable, std::string("cannot look at it: ") + std::strerror(errno));
    }
    // stat follows symbolic links, so a link to a regular file passes while a folder or a pipe
    // does not.
    if (!S_ISREG(st.st_mode)) return Verdict(State::Damaged, "not a regular file");
    if (st.st_size == 0) return Verdict(State::Healthy, "");  // SQLite's empty database
    if (st.st_size > kMaxStoreBytes)
        return Verdict(State::Damaged, "larger than " + std::to_string(kMaxStoreBytes >> 20) + " MiB");

    // The header first: SQLite would take a file without one for an empty database.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Verdict(State::Unreadable, std::string("cannot open it: ") + std::strerror(errno));
    // Sixteen bytes: the fifteen characters of the signature and its terminating zero, which the
    // comparison includes. A shorter read fails as well.
    char header[16] = {};
    ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return Verdict(State::Damaged, "not a SQLite database");

    Inspection found = InspectWith(path, SQLITE_OPEN_READONLY);
    // A WAL store in a folder that cannot be written (or on a full disk) cannot get the shared
    // memory file a reader needs. With no log beside it, the main file is the whole store and
    // can be read as it lies.
    if (found.state == State::Unreadable && found.code != SQLITE_BUSY && found.code != SQLITE_LOCKED) {
        struct stat wal {};
        // Content in the log may not have reached the main file yet, and an immutable read would
        // miss it; hence only an absent or empty log allows this.
        if (::stat((path + "-wal").c_str(), &wal) != 0 || wal.st_size == 0) {
            Inspection asItLies = InspectWith(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            // If this attempt fails too, the first result is returned with its original reason and
            // code.
            if (asItLies.state != State::Unreadable) return asItLies;
        }
    }
    return found;
}

namespace {

// "<path>.corrupt-<UTC time>", with a count added when that name is taken.
std::string AsideName(const std::string& path) {
    namespace fs = std::filesystem;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string target = path + ".corrupt-" + stamp;
    std::error_code probe;
    for (int n = 1; fs::exists(fs::symlink_status(target, probe)); ++n)
        target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    return target;
}

}  // namespace

std::string SettingsFile::MoveAside(const std::string& path, std::string& error) {
    const std::string target = AsideName(path);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return "";
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const std::string from = path + side;
        if (::access(from.c_str(), F_OK) == 0) ::rename(from.c_str(), (target + side).c_str());
    }
    return target;
}

std::string SettingsFile::CopyAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const std::string target = AsideName(path);
    // The shared-memory index is rebuilt from the log by whoever opens the copy.
    for (const char* side : {"", "-wal", "-journal"}) {
        const std::string from = path + side;
        if (*side && ::access(from.c_str(), F_OK) != 0) continue;
        std::error_code ec;
        if (!fs::copy_file(from, target + side, ec)) {
            error = "copying " + from + ": " + ec.message();
            for (const char* made : {"", "-wal", "-journal"}) fs::remove(target + made, ec);
            return "";
        }
    }
    return target;
}

}  // namespace engine
