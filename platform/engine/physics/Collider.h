#pragma once
// TEMPORARY stand-in until the physics branch is merged.
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
namespace engine {
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool v) { isTrigger_ = v; }
    Vector3 center;
private:
    bool isTrigger_ = false;
};
}  // namespace engine
