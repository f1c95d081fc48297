#pragma once

namespace engine {
class Transform;
}

namespace content::endless {

// What the endless road's pickups look like, so that each reads at a glance from behind the
// runner: a spinning gold coin with a rim and a star-like boss, a red jerry can with a yellow
// cap that turns slowly, and a glowing cyan arrow over a speed pad. Each goes on a child
// "Look" (turned and bobbed by a Hover) of the object the game moves; `height` is where the
// middle of the look floats above that object. Draw-only: the pickup's zone stays its own.
void CoinLook(engine::Transform& pickup, float height, float scale = 1.0f);
void FuelCanLook(engine::Transform& pickup);
void BoostArrowLook(engine::Transform& pickup);

}  // namespace content::endless
