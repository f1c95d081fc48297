// The browser build's host: the page's network state, and links opened in a new tab.
#include "platform/engine/ApplicationHost.h"

// The page's side (web/library/page-bridge.js).
extern "C" int rickshaw_page_online();
extern "C" void rickshaw_page_open_url(const char* url);

namespace engine {

NetworkReachability ApplicationHost::Reachability() {
    return rickshaw_page_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                  : NetworkReachability::NotReachable;
}

bool ApplicationHost::Open(const std::string&, const std::string& url, std::vector<std::thread>&,
                           std::function<void()>) {
    // The game's URL check has run; the new tab gets no handle back to this one.
    rickshaw_page_open_url(url.c_str());
    return true;
}

}  // namespace engine
