/*
 * Forwards static calls to the installed World and keeps nothing of its own. Calls that go through
 * World::Get need an installed world, while the system and table lookups through World::Current
 * return null without one, so callers that may run outside a world use those.
 */
#include "platform/engine/api/CurrentWorld.h"

#include "platform/engine/World.h"

namespace engine {

bool CurrentWorld::Exists() {
    return World::Exists();
}
World& CurrentWorld::Get() {
    return World::Get();
}
System& CurrentWorld::SystemById(TypeId id, const std::type_info& type, SystemMakerFn make) {
    return World::Get().GetSystemById(id, type, make);
}
System* CurrentWorld::FindSystemById(TypeId id) {
    // The world being torn down still answers: its systems outlive its objects.
    World* w = World::Current();
    return w ? w->FindSystemById(id) : nullptr;
}
const RunConfig* CurrentWorld::Config() {
    // Null during teardown too, since Exists is already false then.
    return World::Exists() ? &World::Get().config() : nullptr;
}
EngineState& CurrentWorld::State() {
    return World::Get().state();
}
TimeState& CurrentWorld::Clocks() {
    return World::Get().time();
}
// Both values come from the world's clock: Now at 12.5 with a realStart of 10 gives 2.5 seconds.
double CurrentWorld::RealSecondsSinceStart() {
    World& w = World::Get();
    return w.clock().Now() - w.realStart();
}
SceneManager& CurrentWorld::Scenes() {
    return World::Get().scenes();
}
RoutineScheduler& CurrentWorld::Routines() {
    return World::Get().routines();
}
ObjectTable& CurrentWorld::Table() {
    return World::Get().objectTable();
}
const std::vector<std::unique_ptr<SceneObject>>& CurrentWorld::Objects() {
    return World::Get().objects();
}
// Asks Current, not Exists, so objects destroyed during teardown can still reach the table.
ObjectTable* CurrentWorld::TableIfAny() {
    World* w = World::Current();
    return w ? &w->objectTable() : nullptr;
}
InputSystem& CurrentWorld::Inputs() {
    return World::Get().input();
}
uint64_t CurrentWorld::ObjectsVersion() {
    return World::objectsVersion();
}
void CurrentWorld::DispatchApplicationPause(bool paused) {
    World::Get().DispatchApplicationPause(paused);
}

bool CurrentWorld::PostToMain(std::function<void()> work) {
    return World::PostToMain(std::move(work));
}
bool CurrentWorld::IsMainThread() {
    return World::IsMainThread();
}
// From here on the world takes the calling thread for its main thread.
void CurrentWorld::MarkCurrentAsMain() {
    World::Get().SetMainThread(std::this_thread::get_id());
}

}  // namespace engine
