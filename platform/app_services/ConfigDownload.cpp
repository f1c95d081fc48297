/*
 * Turns an address into the text it names. Get sends http and https addresses to GetHttp; the rest
 * go through LocalPath, where an empty answer means the address is unsupported, and then to
 * GetFile. A failure comes back as the error text of a Result whose ok stays false.
 */
#include "platform/app_services/ConfigDownload.h"

#include <atomic>
#include <filesystem>
#include <optional>

#include "platform/engine/AtomicFile.h"

namespace app_services {

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' without two hex digits after it stays as it is: "a%20b" becomes "a b", "100%" is
// unchanged.
std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

ConfigDownload::Result GetFile(const std::string& path) {
    ConfigDownload::Result r;
    std::optional<std::string> body = engine::AtomicFile::Read(path, ConfigDownload::kMaxBodyBytes, &r.error);
    if (!body) return r;
    r.ok = true;
    r.body = std::move(*body);
    return r;
}

}  // namespace

bool ConfigDownload::IsHttpUrl(const std::string& url) {
    return StartsWith(url, "http://") || StartsWith(url, "https://");
}

std::string ConfigDownload::LocalPath(const std::string& url) {
    if (StartsWith(url, "file://")) {
        std::string rest = url.substr(7);
        // Drops 9 of the 10 matched characters to keep the slash: "localhost/etc/a" becomes
        // "/etc/a".
        if (StartsWith(rest, "localhost/")) rest = rest.substr(9);
        if (!StartsWith(rest, "/")) return "";  // file://otherhost/... names no local file
        return PercentDecode(rest);
    }
    if (url.find("://") != std::string::npos) return "";
    return url;
}

ConfigDownload::Result ConfigDownload::Get(const std::string& url, const std::atomic<bool>* cancel,
                                           long timeoutSeconds) {
    if (IsHttpUrl(url)) return GetHttp(url, cancel, timeoutSeconds);
    std::string path = LocalPath(url);
    if (path.empty()) {
        Result r;
        r.error = "unsupported address: " + url;
        return r;
    }
    return GetFile(path);
}

}  // namespace app_services
