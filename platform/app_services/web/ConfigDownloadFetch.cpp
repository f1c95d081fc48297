// The browser build's transport of ConfigDownload: a synchronous fetch, which a browser allows
// on a worker, and the remote-config service's transfer thread is one.
#include <emscripten/fetch.h>

#include <cstring>

#include "platform/app_services/ConfigDownload.h"

namespace app_services {

ConfigDownload::Result ConfigDownload::GetHttp(const std::string& url, const std::atomic<bool>* cancel,
                                               long timeoutSeconds) {
    Result r;
    if (cancel && cancel->load()) {
        r.error = "cancelled";
        return r;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds) * 1000;
    const char* headers[] = {"Accept", "application/json", nullptr};
    attr.requestHeaders = headers;
    emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
    if (!f) {
        r.error = "cannot start a transfer";
        return r;
    }
    r.httpStatus = f->status;
    if (cancel && cancel->load()) {
        r.error = "cancelled";
    } else if (f->numBytes > kMaxBodyBytes) {
        r.error = "answer larger than 8 MiB";
    } else if (f->status == 0) {
        r.error = "Could not connect to " + url;
    } else if (f->status < 200 || f->status >= 300) {
        r.error = "HTTP status " + std::to_string(f->status);
    } else {
        r.ok = true;
        r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    }
    emscripten_fetch_close(f);
    return r;
}

}  // namespace app_services
