#pragma once

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace content::endless {

// The town the endless road runs through, built into each road patch so that it is recycled
// with it: on both sides a pavement with a kerb, lamp posts leaning over the road, street
// trees, a picket fence before a hedge, and a row of buildings with window bands, set back
// behind it; on the asphalt, dashed lane lines between solid edge lines. Draw-only: nothing
// here collides. Everything stays beyond the lanes' outer edge, so the chase camera, which
// keeps to the lanes, never passes through it. `seed` varies the buildings from patch to patch.
void DressRoadPatch(engine::Transform& patch, float length, float roadHalfWidth, int seed);

// A skyline of towers on both sides of the road's far end that keeps its distance ahead of
// `runner` (in the fog, as a city far off would be).
engine::SceneObject* Skyline(engine::SceneObject* runner);

}  // namespace content::endless
