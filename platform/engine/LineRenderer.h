#pragma once
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace engine {

// Draws a polyline through world points in one colour. Data only: the window layer reads it.
class LineRenderer : public Component {
public:
    Color color = Color::white();
    float width = 0.2f;
    bool emissive = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0); }
    // Indexes outside 0..positionCount-1 are ignored (reads give the origin).
    void SetPosition(int index, Vector3 position) {
        if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
    }
    const std::vector<Vector3>& positions() const { return positions_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }

private:
    std::vector<Vector3> positions_;
    bool enabled_ = true;
};

}  // namespace engine
