#pragma once
// The showroom's room: a dark floor, a curved backdrop behind the vehicles, a key light over
// them and, when asked for, the turntable they stand on.
namespace engine {
class Transform;
}

namespace content {

// Builds the room into the scene being built and returns the point where a vehicle stands
// (on the turntable when there is one), turned with its nose towards the camera's side (-z).
engine::Transform* BuildShowroomStage(bool turntable);

}  // namespace content
