#include "platform/engine/WebRequestSystem.h"

#include <algorithm>

#include "platform/engine/WebRequest.h"

namespace engine {

// Shared by every transport: the system only keeps weak handles, pruned as they pile up, and
// aborts what is still running when the world goes.
void WebRequestSystem::Track(const std::shared_ptr<WebRequest>& request) {
    if (requests_.size() >= pruneAt_) {
        std::erase_if(requests_, [](const std::weak_ptr<WebRequest>& w) {
            auto r = w.lock();
            return !r || r->isDone();
        });
        pruneAt_ = std::max<size_t>(64, 2 * requests_.size());
    }
    requests_.push_back(request);
}

WebRequestSystem::~WebRequestSystem() {
    token_.reset();
    for (auto& w : requests_)
        if (auto r = w.lock()) r->Abort();
}

}  // namespace engine
