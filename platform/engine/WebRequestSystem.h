#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/System.h"

namespace engine {

class WebRequest;

// The requests of one World. Completions check its token, so that an answer arriving after
// the world has gone (a test's harness ended, a restart) is dropped; requests still running
// when it goes are aborted.
class WebRequestSystem : public System {
public:
    ~WebRequestSystem() override;

    std::weak_ptr<const int> token() const { return token_; }
    void Track(const std::shared_ptr<WebRequest>& request);

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
    std::vector<std::weak_ptr<WebRequest>> requests_;
    size_t pruneAt_ = 64;
};

}  // namespace engine
