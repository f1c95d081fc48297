#include "platform/app_services/ConfigDownload.h"

#include <curl/curl.h>

#include <filesystem>
#include <fstream>
#include <mutex>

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

struct Body {
    std::string data;
    bool tooLarge = false;
};

size_t Collect(char* ptr, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    if (body->data.size() + n > ConfigDownload::kMaxBodyBytes) {
        body->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body->data.append(ptr, n);
    return n;
}

ConfigDownload::Result GetFile(const std::string& path) {
    ConfigDownload::Result r;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        r.error = "no such file: " + path;
        return r;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > ConfigDownload::kMaxBodyBytes) {
        r.error = ec ? "cannot read " + path : "file larger than 8 MiB: " + path;
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    r.body.resize(size);
    if (!in.read(r.body.data(), static_cast<std::streamsize>(size))) {
        r.error = "cannot read " + path;
        r.body.clear();
        return r;
    }
    r.ok = true;
    return r;
}

ConfigDownload::Result GetHttp(const std::string& url) {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    ConfigDownload::Result r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    Body body;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects stay on the web: a server cannot send the client to file:// or elsewhere.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, ConfigDownload::kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConfigDownload::kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, ConfigDownload::kTotalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ConfigDownload::kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "rickshaw-remote-config/1.0");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.httpStatus);
    curl_off_t retryAfter = 0;
    if (curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK)
        r.retryAfterSeconds = static_cast<double>(retryAfter);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (body.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than 8 MiB";
    } else if (rc != CURLE_OK) {
        r.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    } else if (r.httpStatus < 200 || r.httpStatus >= 300) {
        r.error = "HTTP status " + std::to_string(r.httpStatus);
    } else {
        r.ok = true;
        r.body = std::move(body.data);
    }
    return r;
}

}  // namespace

bool ConfigDownload::IsHttpUrl(const std::string& url) {
    return StartsWith(url, "http://") || StartsWith(url, "https://");
}

std::string ConfigDownload::LocalPath(const std::string& url) {
    if (StartsWith(url, "file://")) {
        std::string rest = url.substr(7);
        if (StartsWith(rest, "localhost/")) rest = rest.substr(9);
        if (!StartsWith(rest, "/")) return "";  // file://otherhost/... names no local file
        return PercentDecode(rest);
    }
    if (url.find("://") != std::string::npos) return "";
    return url;
}

ConfigDownload::Result ConfigDownload::Get(const std::string& url) {
    if (IsHttpUrl(url)) return GetHttp(url);
    std::string path = LocalPath(url);
    if (path.empty()) {
        Result r;
        r.error = "unsupported address: " + url;
        return r;
    }
    return GetFile(path);
}

}  // namespace app_services
