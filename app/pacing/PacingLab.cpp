/*
 * Runs a pacing study: the same seeded players play under configuration A, optionally B, and each
 * sweep value, and their event logs become statistics and a report. Main checks the inputs first,
 * then locks the report, and only then replaces the sessions folder, so a refused study destroys
 * nothing. Jobs, plans and outcomes share one index, which ties each result back to its run,
 * profile and player. Run 0 is A, and B, when given, is run 1, an order the evaluation relies on.
 */
#include "app/pacing/PacingLab.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "app/StopSignals.h"
#include "app/pacing/ConfigIntake.h"
#include "app/pacing/PacingOptions.h"
#include "app/pacing/PacingReport.h"
#include "app/pacing/PlayerProfile.h"
#include "app/pacing/SessionRunner.h"
#include "platform/engine/GameData.h"
#include "platform/primary_ads/SandboxConfig.h"

namespace fs = std::filesystem;

namespace app::pacing {

namespace {
// Written into each sessions folder the lab creates. Without it an existing folder is never
// deleted.
constexpr const char* kMarker = ".pacing-sessions";

// Returns the exit code 2, so that Main can refuse a study in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "rickshaw pacing: %s\n", message.c_str());
    return 2;
}

// The sessions' folder beside the report; an existing one is replaced only when the lab made it.
bool PrepareSessionsFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        if (!fs::exists(folder / kMarker, ec)) {
            error =
                "'" + folder.string() + "' exists and was not made by the pacing lab; choose another --out";
            return false;
        }
        // Clears the logs of an earlier study, which could otherwise be taken for this one's,
        // since the same --seed leads to the same folder names.
        fs::remove_all(folder, ec);
    }
    fs::create_directories(folder, ec);
    // Written before any session runs, so that a study cut short leaves a folder the next one may
    // replace.
    std::ofstream(folder / kMarker) << "sessions of rickshaw pacing\n";
    if (ec || !fs::exists(folder / kMarker)) {
        error = "cannot create '" + folder.string() + "'";
        return false;
    }
    return true;
}

// When both exist, equivalent() also recognises one file under two names, such as through a link.
// The report often does not exist yet, so the resolved paths are compared instead.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// The report file, opened and locked for this study alone (closed on exec: sessions never hold
// it). -1 with `error` set when it cannot be written or another study holds it.
int LockReport(const std::string& path, std::string& error) {
    // Opened without O_TRUNC: the study does not hold the lock yet, and an earlier report should
    // survive until WriteAll has a new one to put in its place.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write the report '" + path + "'";
        return -1;
    }
    // LOCK_NB makes a second study fail at once instead of waiting for the first to end. The lock
    // lasts until the descriptor is closed, so Main keeps it open through the whole run.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        error = "'" + path + "' is the report of another study that is still running; choose another --out";
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& text) {
    // The old content goes first, or a shorter report would keep the tail of a longer one.
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) return false;
    for (size_t done = 0; done < text.size();) {
        // write() may take fewer bytes than asked, so `done` moves on by what was really written.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return fsync(fd) == 0;
}

// Distinct for every (--seed, profile, session) with --seed below 2^20, through a bijection
// of 32-bit numbers, so two --seed values never share a player.
uint32_t SessionSeed(uint32_t seed, size_t profile, int session) {
    // The low 12 bits hold profile * 1000 + session, which must stay below 4096 to keep clear of
    // the seed's bits: profile 3 with session 999 gives 3999. Seed 1, profile 2, session 5 gives
    // 4096 + 2005 = 6101 before mixing.
    uint32_t h = seed << 12 | static_cast<uint32_t>(profile * 1000 + static_cast<size_t>(session));
    // Each step can be undone, a shifted xor as well as a multiplication by an odd number, so
    // different inputs cannot meet in one result.
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

std::string FileUrl(const fs::path& path) {
    return "file://" + fs::absolute(path).lexically_normal().string();
}

// A plain document of these values, for a session to read.
bool WriteDocument(const fs::path& path, const std::map<std::string, std::string>& values) {
    // Starting from an object makes an empty map come out as {} and not null. The values are all
    // written as JSON strings, numbers included, so a text parameter read back raises no type
    // warning.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values) doc[k] = v;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    return static_cast<bool>(out);
}

std::map<std::string, double> SandboxPaid(std::string& source) {
    std::map<std::string, double> ecpm;
    primary_ads::SandboxConfig sandbox;
    const std::string path = engine::GameData::ConfigFile("ads-sandbox.json");
    try {
        // If Load throws, `sandbox` keeps its default-constructed values, and `source` tells the
        // reader of the report which of the two was used.
        sandbox = primary_ads::SandboxConfig::Load(path);
        source = "the sandbox's paid values (" + fs::path(path).filename().string() + ")";
    } catch (const std::exception& e) {
        source = "the sandbox's built-in paid values (" + std::string(e.what()) + ")";
    }
    for (const auto& [format, value] : sandbox.paid) {
        std::string name = primary_ads::ToString(format);
        if (name == "appOpen") name = "app-open";
        // A value of 5000 micros is 0.005 per ad, hence 5 per 1000 ads: dividing by a million and
        // multiplying by a thousand leaves a division by 1000.
        ecpm[name] = static_cast<double>(value.Value) / 1000.0;  // micros per ad -> per 1000 ads
    }
    return ecpm;
}

// The map's order sets the order of the text: app-open at 8 and banner at 0.5 start it as
// "app-open 8, banner 0.5".
std::string EcpmText(const std::map<std::string, double>& ecpm) {
    std::string text;
    for (const auto& [format, figure] : ecpm) {
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %g", text.empty() ? "" : ", ", format.c_str(), figure);
        text += part;
    }
    return text + " per 1000 shown (banner: per 1000 impressions)";
}

// `sweep` and `value` count from 0 and stay -1 for A and B, while labels count from 1: "S1.2" has
// sweep 0 and value 1.
struct ConfigRun {
    std::string label;  // "A", "B", or "S<sweep>.<value>"
    std::string url;
    int sweep = -1, value = -1;
};

// What a job does not carry: whose session it is. The progress lines and the evaluation look it up
// by the job's index.
struct Planned {
    size_t profile;  // index into the studied profiles
    size_t config;   // index into the runs
    int session;
    uint32_t seed;
    std::string dir;
};
}  // namespace

int PacingLab::Main(const std::vector<std::string>& args) {
    PacingOptions opt = PacingOptions::Parse(args);
    if (opt.help) {
        std::fputs(PacingOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (!opt.error.empty()) return Fail(opt.error);

    // Where the report goes: never over an input, never a folder.
    std::error_code ec;
    // Checked before anything is opened for writing, because the finished report would overwrite
    // the configuration.
    for (const std::string& input : {opt.remoteConfig, opt.against})
        if (!input.empty() && SameFile(opt.out, input))
            return Fail("--out '" + opt.out +
                        "' is an input of the study; choose another file for the report");
    if (fs::is_directory(opt.out, ec))
        return Fail("--out '" + opt.out + "' is a folder; name a file for the report");

    ConfigIntake a = ConfigIntake::Read(opt.remoteConfig, opt.condition);
    if (!a.error.empty()) return Fail("bad remote configuration " + a.error);
    // Stays empty without --against, so adding its warnings below adds nothing.
    ConfigIntake b;
    if (!opt.against.empty()) {
        b = ConfigIntake::Read(opt.against, opt.condition);
        if (!b.error.empty()) return Fail("bad remote configuration " + b.error);
    }
    std::vector<std::string> warnings = a.warnings;
    warnings.insert(warnings.end(), b.warnings.begin(), b.warnings.end());
    for (const PacingOptions::Sweep& s : opt.sweeps) {
        // The nearest name equals the key only when the catalogue has it in exactly this spelling,
        // so a key in the wrong case is refused as well.
        if (ConfigIntake::NearestKey(s.key) != s.key)
            return Fail("--sweep: unknown parameter '" + s.key + "' (nearest catalogue name: '" +
                        ConfigIntake::NearestKey(s.key) + "')");
        for (const std::string& v : s.values) {
            // Each swept value is written to a scratch file and goes through the same Read as a
            // real configuration, so it meets the same checks. The process id keeps studies
            // running side by side from sharing the file.
            fs::path probe =
                fs::temp_directory_path() / ("rickshaw-sweep-" + std::to_string(getpid()) + ".json");
            std::map<std::string, std::string> values = a.values;
            values[s.key] = v;
            WriteDocument(probe, values);
            ConfigIntake check = ConfigIntake::Read(probe.string(), "");
            fs::remove(probe, ec);
            // The probe repeats A's other values, whose warnings are already collected, so only
            // those naming the swept key are kept. The cut after the first ": " replaces the
            // scratch file's path with the --sweep option.
            for (const std::string& w : check.warnings)
                if (w.find("'" + s.key + "'") != std::string::npos)
                    warnings.push_back("--sweep " + s.key + "=" + v + ": " + w.substr(w.find(": ") + 2));
        }
    }
    for (const std::string& w : warnings) std::fprintf(stderr, "rickshaw pacing: warning: %s\n", w.c_str());
    // Comes before the lock and the sessions folder, so a strict refusal leaves an earlier study's
    // results alone.
    if (opt.strict && !warnings.empty())
        return Fail("--strict: " + std::to_string(warnings.size()) + " warning(s) above; nothing was played");

    std::string error;
    // The lock must be held before the sessions folder is prepared: the folder's name derives from
    // --out, and preparing it would delete the sessions of a study still running on the same
    // report.
    const int reportFd = LockReport(opt.out, error);
    if (reportFd < 0) return Fail(error);
    const fs::path sessionsDir = fs::path(opt.out).string() + ".sessions";
    if (!PrepareSessionsFolder(sessionsDir, error)) {
        close(reportFd);
        return Fail(error);
    }
    StopSignals::Install();

    // What each configuration's sessions read: the file itself when the game reads it the same
    // way, else the values the lab took from it.
    std::vector<ConfigRun> runs;
    fs::create_directories(sessionsDir / "configs", ec);
    auto runOf = [&](const std::string& label, const ConfigIntake& in) {
        if (in.isTemplate && !opt.condition.empty()) {
            fs::path doc = sessionsDir / "configs" / (label + ".json");
            WriteDocument(doc, in.values);
            return ConfigRun{label, FileUrl(doc)};
        }
        return ConfigRun{label, FileUrl(in.path)};
    };
    // A must be run 0 and B run 1, since the evaluation below picks them by position. Sweeps come
    // after.
    runs.push_back(runOf("A", a));
    if (!opt.against.empty()) runs.push_back(runOf("B", b));
    // Each sweep changes one key on top of A's values, and sweeps are not combined: one with 3
    // values and one with 2 add 5 runs, not 6.
    for (size_t s = 0; s < opt.sweeps.size(); ++s) {
        for (size_t v = 0; v < opt.sweeps[s].values.size(); ++v) {
            std::map<std::string, std::string> values = a.values;
            values[opt.sweeps[s].key] = opt.sweeps[s].values[v];
            std::string label = "S" + std::to_string(s + 1) + "." + std::to_string(v + 1);
            fs::path doc = sessionsDir / "configs" / (label + ".json");
            WriteDocument(doc, values);
            runs.push_back({label, FileUrl(doc), static_cast<int>(s), static_cast<int>(v)});
        }
    }

    // The same players (profile, seed) play under every configuration.
    std::vector<Planned> planned;
    std::vector<SessionRunner::Job> jobs;
    // Played time, not real time. 60 minutes give 3600 s of play and a real-time limit of half
    // that, 1800 s. Studies shorter than 6 minutes get the floor of 180 s.
    const double seconds = opt.minutes * 60;
    std::vector<const PlayerProfile*> profiles;
    std::vector<size_t> profileNumber;  // in the full list: a profile's players never depend on --profiles
    for (size_t i = 0; i < PlayerProfile::All().size(); ++i) {
        const PlayerProfile& p = PlayerProfile::All()[i];
        if (opt.profiles.empty() || std::count(opt.profiles.begin(), opt.profiles.end(), p.name)) {
            profiles.push_back(&p);
            profileNumber.push_back(i);
        }
    }
    for (size_t p = 0; p < profiles.size(); ++p) {
        for (size_t c = 0; c < runs.size(); ++c) {
            for (int i = 0; i < opt.sessions; ++i) {
                // Does not depend on the configuration, which is what makes players comparable
                // across runs and lets A and B be paired later.
                const uint32_t seed = SessionSeed(opt.seed, profileNumber[p], i);
                fs::path dir = sessionsDir / runs[c].label / profiles[p]->name / std::to_string(seed);
                fs::create_directories(dir, ec);
                // A fresh generator for each session gives the data folder the same random draws
                // under every configuration.
                std::mt19937 rng(seed);
                if (!profiles[p]->PrepareDataFolder(dir.string(), rng, error)) {
                    close(reportFd);
                    return Fail(error);
                }
                char duration[32];
                // Prints 2.5 minutes as 150, without the zeros that std::to_string would add.
                std::snprintf(duration, sizeof duration, "%g", seconds);
                SessionRunner::Job job;
                job.dir = dir.string();
                job.args = {"--headless", "--fast", "--autoplay",
                            "player:" + profiles[p]->name + ":" + duration, "--seed", std::to_string(seed),
                            "--data-dir", dir.string(), "--ad-events", (dir / "events.jsonl").string(),
                            // Every session plays the same levels: each mesh is baked once.
                            "--nav-cache", (sessionsDir / "navmesh").string()};
                for (std::string& arg : profiles[p]->GameArguments(dir.string(), runs[c].url))
                    job.args.push_back(arg);
                // A session plays many times faster than real time; one that takes this long hangs.
                job.timeoutSeconds = std::max(180.0, seconds / 2);
                // `jobs` and `planned` must grow together, because outcomes are matched to players
                // by index alone.
                jobs.push_back(std::move(job));
                planned.push_back({p, c, i, seed, dir.string()});
            }
        }
    }

    // hardware_concurrency() may return 0 when the number is unknown, hence the lower bound of 1.
    int parallel =
        opt.jobs > 0 ? opt.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::fprintf(stderr, "rickshaw pacing: %zu sessions of %g min, %d at a time\n", jobs.size(), opt.minutes,
                 parallel);
    size_t finished = 0;
    SessionRunner runner(parallel);
    std::vector<SessionRunner::Outcome> outcomes = runner.Run(
        jobs,
        [&](size_t index, const SessionRunner::Outcome& o) {
            // Counts sessions that were not played too, though they print nothing. A line appears
            // for each failure, every tenth session and the last one.
            ++finished;
            const Planned& p = planned[index];
            if (o.status == "not played") return;
            if (o.status != "ok" || finished % 10 == 0 || finished == jobs.size())
                std::fprintf(stderr, "rickshaw pacing: %zu/%zu done (last: %s %s seed %u: %s)\n", finished,
                             jobs.size(), runs[p.config].label.c_str(), profiles[p.profile]->name.c_str(),
                             p.seed, o.status.c_str());
        },
        [] { return StopSignals::received() != 0; });
    // Read once, so that the partial note and the exit code agree even if another signal arrives
    // while the report is being built.
    const int signal = StopSignals::received();

    PacingReport report;
    report.configA = opt.remoteConfig;
    report.configB = opt.against;
    report.changesA = a.Changes();
    if (!opt.against.empty()) {
        report.changesB = b.Changes();
        for (const ConfigIntake::Difference& d : ConfigIntake::Compare(a, b))
            report.parameterDifferences.push_back(d.key + ": " + d.a + " -> " + d.b);
    }
    report.warnings = warnings;
    std::map<std::string, double> ecpm = opt.ecpm;
    if (ecpm.empty())
        ecpm = SandboxPaid(report.revenueSource);
    else
        report.revenueSource = "--ecpm";
    report.revenueSource += ": " + EcpmText(ecpm);
    report.sessionsPerProfile = opt.sessions;
    report.minutes = opt.minutes;
    report.seed = opt.seed;
    report.lintGap = opt.lintGap;
    // The limit shown in the report is taken from the lint object that does the checking, so the
    // two cannot differ.
    PacingLint lint;
    lint.gap = opt.lintGap;
    report.lintFirstSeconds = lint.firstSeconds;

    // Every session's timeline, by run, profile and player.
    std::vector<std::vector<std::vector<std::optional<SessionTimeline>>>> timelines(
        runs.size(), std::vector<std::vector<std::optional<SessionTimeline>>>(
                         profiles.size(), std::vector<std::optional<SessionTimeline>>(opt.sessions)));
    bool anyCrash = false;
    int unfinished = 0;
    for (size_t i = 0; i < planned.size(); ++i) {
        const Planned& p = planned[i];
        const std::string& status = outcomes[i].status;
        // The slot in `timelines` stays empty, so these sessions enter no statistic. They are also
        // what the partial note subtracts: 200 planned with 30 unfinished reads as 170 of 200.
        if (status == "not played" || status == "stopped") {
            ++unfinished;
            continue;
        }
        SessionTimeline t;
        t.profile = profiles[p.profile]->name;
        t.config = runs[p.config].label;
        t.seed = p.seed;
        bool read = t.Read(p.dir + "/events.jsonl");
        // Set after Read, so that the runner's verdict is the one that counts.
        t.status = status;
        // A session that ended well but whose log cannot be read counts as crashed, and so makes
        // the exit code 1.
        if (!read && t.status == "ok") t.status = "crashed";
        if (t.status == "crashed" || t.status == "timed out") anyCrash = true;
        timelines[p.config][p.profile][static_cast<size_t>(p.session)] = std::move(t);
    }
    if (signal) {
        report.partial = true;
        report.partialNote = "stopped by " + std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") + "; " +
                             std::to_string(planned.size() - static_cast<size_t>(unfinished)) + " of " +
                             std::to_string(planned.size()) + " sessions finished and are counted here";
    }
    // A and B timelines are kept in the report (sweeps only in their charts).
    for (size_t c = 0; c < runs.size() && c < (opt.against.empty() ? 1u : 2u); ++c)
        for (auto& byProfile : timelines[c])
            for (auto& t : byProfile)
                if (t) report.sessions.push_back(*t);
    // Returns pointers into report.sessions, which the groups keep, so nothing may be added to
    // that vector from here on. Null means the session was not finished.
    auto find = [&](size_t c, size_t p, int i) -> const SessionTimeline* {
        for (const SessionTimeline& s : report.sessions)
            if (s.config == runs[c].label && s.profile == profiles[p]->name &&
                s.seed == SessionSeed(opt.seed, profileNumber[p], i))
                return &s;
        return nullptr;
    };
    for (const SessionTimeline& s : report.sessions) {
        std::vector<PacingLint::Entry> entries = lint.Check(s, s.profile != "returning");
        report.lint.insert(report.lint.end(), entries.begin(), entries.end());
    }
    for (size_t p = 0; p < profiles.size(); ++p) {
        PacingReport::Group g{profiles[p]->name, profiles[p]->label, {}, std::nullopt, {}, {}, nullptr};
        std::vector<const SessionTimeline*> pairedA, pairedB;
        for (int i = 0; i < opt.sessions; ++i) {
            const SessionTimeline* sa = find(0, p, i);
            const SessionTimeline* sb = opt.against.empty() ? nullptr : find(1, p, i);
            if (sa) g.sessionsA.push_back(sa);
            if (sb) g.sessionsB.push_back(sb);
            // Pairs need the player on both sides. With 50 sessions under A and 48 under B, each
            // side's own statistics use all it has, while the bootstrap gets at most 48 pairs.
            if (sa && sb) {
                pairedA.push_back(sa);
                pairedB.push_back(sb);
            }
        }
        g.a = PacingStats::Of(g.sessionsA, ecpm);
        if (!opt.against.empty()) {
            g.b = PacingStats::Of(g.sessionsB, ecpm);
            // 999 in the place of the session number gives the resampling a repeatable seed for
            // each profile. The sweeps below use 998, so their draws differ.
            g.bootstrap = std::make_shared<Bootstrap>(pairedA, pairedB,
                                                      SessionSeed(opt.seed, profileNumber[p], 999), ecpm);
        }
        report.groups.push_back(std::move(g));
    }
    for (size_t s = 0; s < opt.sweeps.size(); ++s) {
        PacingReport::Sweep sweep;
        sweep.key = opt.sweeps[s].key;
        auto own = a.values.find(sweep.key);
        // The first point of every sweep is A itself, labelled with A's own text for the key, or
        // "built-in" when A does not set it.
        sweep.values.push_back(own == a.values.end() ? "built-in" : own->second);
        for (const std::string& v : opt.sweeps[s].values) sweep.values.push_back(v);
        for (size_t p = 0; p < profiles.size(); ++p) {
            std::vector<PacingReport::SweepPoint> points;
            for (size_t c = 0; c < runs.size(); ++c) {
                // Keeps run 0 and this sweep's runs. B is left out as well, since its sweep is -1.
                if (c != 0 && runs[c].sweep != static_cast<int>(s)) continue;
                std::vector<const SessionTimeline*> of;
                // Points into `timelines`, because sweep sessions are not copied to
                // report.sessions.
                for (const auto& t : timelines[c][p])
                    if (t) of.push_back(&*t);
                PacingReport::SweepPoint point;
                point.value =
                    c == 0 ? sweep.values.front() : opt.sweeps[s].values[static_cast<size_t>(runs[c].value)];
                point.stats = PacingStats::Of(of, ecpm);
                point.bootstrap =
                    std::make_shared<Bootstrap>(of, std::vector<const SessionTimeline*>{},
                                                SessionSeed(opt.seed, profileNumber[p], 998), ecpm);
                points.push_back(std::move(point));
            }
            sweep.profiles.push_back({profiles[p]->label, std::move(points)});
        }
        report.sweeps.push_back(std::move(sweep));
    }

    // Printed before the file is written, so the results are still seen if writing fails.
    std::fputs(report.Text().c_str(), stdout);
    const bool written = WriteAll(reportFd, report.Html());
    close(reportFd);
    if (!written) return Fail("cannot write the report '" + opt.out + "'");
    std::printf("report: %s%s (sessions in %s)\n", opt.out.c_str(), report.partial ? ", partial" : "",
                sessionsDir.string().c_str());
    std::fflush(stdout);
    // A stop outranks a crash, following the shell's convention: 130 for SIGINT, 143 for SIGTERM.
    // The partial report has been written by then.
    if (signal) return 128 + signal;
    return anyCrash ? 1 : 0;
}

}  // namespace app::pacing
