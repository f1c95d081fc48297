#include "content/career/RickshawFittings.h"

#include <optional>
#include <string>

#include "content/career/Figures.h"
#include "game/career/CareerNames.h"
#include "game/career/DummyCharacters.h"
#include "game/career/FindBody.h"
#include "game/career/MovePosition.h"
#include "platform/engine/ParticlePool.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/vehicle.h"

using namespace engine;

namespace content::career {

namespace {

const Color kSeatedShirts[] = {
    {0.85f, 0.2f, 0.2f}, {0.2f, 0.45f, 0.85f}, {0.2f, 0.7f, 0.3f}, {0.9f, 0.6f, 0.1f}, {0.6f, 0.3f, 0.7f}};

// The package's door zones are small boxes at the sides; grown so that together they cover
// the whole vehicle and meet under the boarding point, a passenger walking to that point
// from any side passes through one of them first.
void GrowDoorZone(Transform* zone, float side) {
    if (!zone) return;
    auto* box = zone->gameObject()->GetComponent<BoxCollider>();
    if (!box) return;
    const float outer = 1.5f;  // metres from the centre line
    const Vector3 local = zone->localPosition();
    box->SetSize({outer, 1.6f, 3.2f});
    box->SetCenter({side * outer / 2 - local.x, 0.0f, -0.1f - local.z});
}

// Turns the vehicle back onto its wheels, keeping its heading, while the animator runs.
void Upright(Animator& a, float) {
    Transform* t = a.transform();
    const Vector3 ahead = t->forward();
    Vector3 flat{ahead.x, 0, ahead.z};
    if (flat.sqrMagnitude() < 1e-4f) flat = Vector3{t->up().x, 0, t->up().z};
    const Quaternion upright = Quaternion::LookRotation(flat.normalized());
    if (Quaternion::Angle(t->rotation(), upright) > 1.0f) {
        t->SetRotation(Quaternion::Slerp(t->rotation(), upright, 0.25f));
        t->SetPosition(t->position() + Vector3{0, 0.03f, 0});
    }
}

// Dust kicked up behind the rear wheels while the vehicle drives; a vehicle standing or turning
// on the spot raises none.
void AddWheelDust(Transform* vehicleRoot) {
    SceneObject* emitter = SceneObject::Create(kWheelDustName, vehicleRoot);
    emitter->transform()->SetLocalPosition({0, 0.15f, -1.1f});
    auto* dust = emitter->AddComponent<ParticlePool>();
    dust->capacity = 16;
    dust->size = 0.4f;
    dust->color = Color{0.6f, 0.53f, 0.42f};
    dust->lifetime = 0.7f;
    dust->speed = 0.7f;
    dust->drift = {0, 0.9f, 0};
    dust->perMetre = 0.6f;
    dust->minSpeed = 3.0f;
    dust->Build();
}

}  // namespace

void FitRickshaw(SceneObject& root, int) {
    Transform* r = root.transform();
    // The player's hands: keys and on-screen pedals drive the vehicle while it is the
    // controllable player vehicle (the showroom's vehicles are not).
    if (!root.GetComponent<vehicle::PlayerVehicleInput>()) root.AddComponent<vehicle::PlayerVehicleInput>();
    if (Transform* boarding = r->Find("BoardingPoint")) boarding->gameObject()->AddComponent<MovePosition>();
    GrowDoorZone(r->Find(CareerNames::kLeftDoorTag), -1.0f);
    GrowDoorZone(r->Find(CareerNames::kRightDoorTag), 1.0f);

    auto* seats = root.AddComponent<DummyCharacters>();
    for (int i = 0; i < 5; ++i) {
        Transform* seat = r->Find("Body/Seats/Seat" + std::to_string(i));
        SceneObject* figure =
            SeatedFigure("Passenger" + std::to_string(i), seat ? seat : r, kSeatedShirts[i]);
        figure->SetActive(false);
        seats->Dummys.emplace_back(figure);
    }
    Transform* driverSeat = r->Find("Body/DriverSeat");
    Transform* bar = r->Find("Body/Handlebar");
    std::optional<Vector3> grips;
    if (driverSeat && bar)
        grips =
            bar->localPosition() - driverSeat->localPosition() + Vector3{vehicle::RickshawLook::kGripX, 0, 0};
    seats->Driver = SeatedFigure("Driver", driverSeat ? driverSeat : r, kDriverShirt, grips);
    root.AddComponent<FindBody>();
    AddWheelDust(r);

    auto* animator = root.AddComponent<Animator>();
    animator->AddState(kUprightState, 0.5f, true).sample = Upright;
    animator->Play(kUprightState);
    animator->SetEnabled(false);

    if (auto* car = root.GetComponent<vehicle::VehicleController>()) {
        car->useFuelConsumption = true;
        car->fuelTank = 1.0f;
        car->model.fuelPerSecond *= kCareerFuelRate;
    }
}

void InstallRickshawFittings() {
    vehicle::SetTemplateDecorator(FitRickshaw);
    for (int i = 0; i < vehicle::TemplateCount(); ++i) {
        vehicle::VehicleController* t = vehicle::VehicleTemplate(i);
        if (t && !t->GetComponent<DummyCharacters>()) FitRickshaw(*t->gameObject(), i);
    }
}

}  // namespace content::career
