#pragma once
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {

// The listener list of a control (a button's onClick, a slider's onValueChanged). Main loop
// only. Two kinds of listener, invoked together in the order they were added:
// - runtime listeners (any Delegate: a lambda, or an object/member pair that RemoveListener
//   can find again);
// - persistent listeners: a component and one of its operations, optionally with a fixed
//   argument, as a scene binds a control. They hold the component by Ref, so an Instantiate
//   copy of a control bound inside its own template calls the copy's component, and a
//   destroyed target is skipped.
template <class Sig>
class UIEvent;

template <class... A>
class UIEvent<void(A...)> {
public:
    using Listener = Delegate<void(A...)>;

    void AddListener(Listener l) {
        if (l) entries_.push_back(Entry{std::move(l), {}, {}});  // an empty one would throw at Invoke
    }
    void RemoveListener(const Listener& l) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->runtime && it->runtime == l) {
                entries_.erase(it);
                return;
            }
    }
    // Removes the runtime listeners; persistent bindings stay, as with a scene's bindings.
    void RemoveAllListeners() {
        std::erase_if(entries_, [](const Entry& e) { return static_cast<bool>(e.runtime); });
    }

    // target's operation receives the event's arguments.
    template <class T>
    requires(sizeof...(A) > 0) void AddPersistentListener(T* target, void (T::*method)(A...)) {
        AddBound(target, [method](Component* c, A... a) { (static_cast<T*>(c)->*method)(a...); });
    }
    // target's operation takes no argument (whatever the event carries).
    template <class T>
    void AddPersistentListener(T* target, void (T::*method)()) {
        AddBound(target, [method](Component* c, A...) { (static_cast<T*>(c)->*method)(); });
    }
    // target's operation gets a fixed argument, as a scene binding with a constant.
    template <class T, class B>
    void AddPersistentListener(T* target, void (T::*method)(B), std::type_identity_t<std::decay_t<B>> arg) {
        AddBound(target, [method, arg](Component* c, A...) { (static_cast<T*>(c)->*method)(arg); });
    }

    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(A... a) const {
        auto snapshot = entries_;  // a listener may add or remove listeners
        for (const Entry& e : snapshot) {
            if (e.runtime) {
                e.runtime(a...);
            } else if (Component* c = e.target.get()) {
                e.bound(c, a...);
            }
        }
    }

private:
    struct Entry {
        Listener runtime;
        Ref<Component> target;
        std::function<void(Component*, A...)> bound;
    };
    void AddBound(Component* target, std::function<void(Component*, A...)> fn) {
        entries_.push_back(Entry{{}, Ref<Component>(target), std::move(fn)});
    }
    std::vector<Entry> entries_;
};

}  // namespace engine
