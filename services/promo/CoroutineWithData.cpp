#include "services/promo/CoroutineWithData.h"

namespace Tarnwick::Promo {

CoroutineWithData::CoroutineWithData(engine::Behaviour& owner, const Target& target)
    : running_(std::make_shared<Running>()) {
    running_->owner = engine::Ref<engine::Behaviour>(&owner);
    // The yield function holds the state weakly: a target kept alive elsewhere cannot keep it.
    std::weak_ptr<Running> weak = running_;
    engine::Routine routine = target([weak](std::any value) {
        if (auto r = weak.lock()) r->result = std::move(value);
    });
    owner.StartCoroutine(Wrapper(std::move(routine), running_), "CoroutineWithData");
}

engine::Routine CoroutineWithData::Wrapper(engine::Routine target, std::shared_ptr<Running> running) {
    // Set when the frame goes, also when the target fails or the routine is stopped, so that
    // the caller never waits on a routine that will not end.
    struct FinishOnExit {
        std::shared_ptr<Running> running;
        ~FinishOnExit() { running->finished = true; }
    } finish{std::move(running)};
    co_await std::move(target);
}

bool CoroutineWithData::ResultIs(bool value) const {
    const bool* b = std::any_cast<bool>(&running_->result);
    return b && *b == value;
}

}  // namespace Tarnwick::Promo
