/*
 * Turns the vehicle catalogue into named object templates and spawns vehicles from them. The first
 * template lookup registers a build function for the models; a spawn by index fetches that
 * template and then goes through the overload that copies it. The registration flag, the player
 * reference and the decorator live in the registry system of the current world, so the calls that
 * touch them need a world with that system installed.
 */
#include "platform/vehicle/Vehicles.h"

#include "platform/engine/Log.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Templates.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/vehicle/VehicleBuilder.h"
#include "platform/vehicle/VehicleCatalogue.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace vehicle {

namespace {

VehicleRegistry& Registry() {
    return engine::CurrentWorld::System<VehicleRegistry>();
}

TemplateDecorator& Decorator() {
    return Registry().decorator;
}

void EnsureTemplates() {
    VehicleRegistry& r = Registry();
    if (r.templatesRegistered) return;
    // Set before the loop, so a call that comes back here while templates are being registered
    // returns at once.
    r.templatesRegistered = true;
    const auto& models = Catalogue();
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
        if (engine::Templates::Has(models[i].name)) continue;
        // The build function keeps just the index and reads the catalogue and the decorator when
        // it runs, so a decorator set after registration still reaches templates not built yet.
        engine::Templates::Register(models[i].name, [i](engine::SceneObject& root) {
            BuildVehicle(root, Catalogue()[i], i);
            if (Decorator()) Decorator()(root, i);
        });
    }
}

}  // namespace

int TemplateCount() {
    return static_cast<int>(Catalogue().size());
}

VehicleController* VehicleTemplate(int index) {
    if (index < 0 || index >= TemplateCount()) return nullptr;
    EnsureTemplates();
    engine::SceneObject* root = engine::Templates::Get(Catalogue()[index].name);
    return root ? root->GetComponent<VehicleController>() : nullptr;
}

std::vector<VehicleController*> VehicleTemplates() {
    std::vector<VehicleController*> out;
    // Failed lookups are left out, so a position in the result equals the template index only when
    // none failed.
    for (int i = 0; i < TemplateCount(); ++i)
        if (VehicleController* t = VehicleTemplate(i)) out.push_back(t);
    return out;
}

VehicleController* Spawn(const VehicleController& tmpl, engine::Vector3 position, engine::Quaternion rotation,
                         bool registerAsPlayer, bool controllable, bool engineRunning) {
    VehicleController* v = engine::Instantiate(tmpl, position, rotation);
    if (!v) return nullptr;
    v->canControl = controllable;
    v->SetEngineRunning(engineRunning);
    if (registerAsPlayer) RegisterPlayerVehicle(v);
    return v;
}

VehicleController* Spawn(int index, engine::Vector3 position, engine::Quaternion rotation,
                         bool registerAsPlayer, bool controllable, bool engineRunning) {
    VehicleController* tmpl = VehicleTemplate(index);
    if (!tmpl) {
        engine::Log::Error("vehicle: no vehicle template " + std::to_string(index));
        return nullptr;
    }
    return Spawn(*tmpl, position, rotation, registerAsPlayer, controllable, engineRunning);
}

void RegisterPlayerVehicle(VehicleController* v) {
    Registry().player = v;
}

void RegisterPlayerVehicle(VehicleController* v, bool controllable, bool engineRunning) {
    // Null is accepted and clears the registration; the two settings below are then skipped.
    RegisterPlayerVehicle(v);
    if (!v) return;
    v->canControl = controllable;
    v->SetEngineRunning(engineRunning);
}

void DeRegisterPlayerVehicle() {
    Registry().player = nullptr;
}

VehicleController* ActivePlayerVehicle() {
    return Registry().player.get();
}

void SetActivePlayerVehicle(VehicleController* v) {
    RegisterPlayerVehicle(v);
}

void SetTemplateDecorator(TemplateDecorator decorator) {
    Decorator() = std::move(decorator);
}

}  // namespace vehicle
