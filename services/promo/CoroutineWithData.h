#pragma once
#include <any>
#include <functional>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Tarnwick::Promo {

// Runs a routine on `owner` and keeps the last value it reported
// (`CrossPromoController::CoroutineWithData`). The target is made with a `Yield` function that
// stores a value in `result`; the caller awaits `coroutine()` and then reads `result()`. The
// wrapper waits on whatever the target waits on, so it takes exactly the target's time.
class CoroutineWithData {
public:
    using Yield = std::function<void(std::any)>;
    using Target = std::function<engine::Routine(Yield)>;

    // Awaitable (a shared_ptr with isDone()): done when the target has ended, or when its owner
    // is gone and it never will.
    class Running {
    public:
        bool isDone() const { return finished || !owner; }

    private:
        friend class CoroutineWithData;
        engine::Ref<engine::Behaviour> owner;
        bool finished = false;
        std::any result;
    };

    CoroutineWithData(engine::Behaviour& owner, const Target& target);

    const std::shared_ptr<Running>& coroutine() const { return running_; }
    const std::any& result() const { return running_->result; }
    // Whether the last reported value is the bool `value`.
    bool ResultIs(bool value) const;

private:
    static engine::Routine Wrapper(engine::Routine target, std::shared_ptr<Running> running);
    std::shared_ptr<Running> running_;
};

}  // namespace Tarnwick::Promo
