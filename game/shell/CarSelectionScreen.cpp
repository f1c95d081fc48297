/*
 * Pages through spawned vehicles, sells them and hands the chosen one to the player. Start spawns
 * an inactive copy of each template and opens on the stored choice. Paging changes selectedIndex
 * and calls OnVehicleChanged, which swaps the visible vehicle, fills the rating bars and ends in
 * ShowOffer. The same index addresses the vehicles, their names, the ratings and the offers, so
 * their orders must agree. Ownership, cash and the choice live in the settings, and ShowOffer
 * reads them again after a purchase.
 */
#include "game/shell/CarSelectionScreen.h"

#include "game/shell/GameKeys.h"
#include "game/shell/ShellAds.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle.h"

using engine::Settings;

namespace {

struct Offer {
    int price;
    const char* priceText;
};
// Indexed by vehicle, with entry 0 for the free one, so the table needs kForSale + 1 entries. A
// new vehicle for sale needs a row here and a higher kForSale.
constexpr Offer kOffers[] = {{0, "Selected"}, {4000, "$4000"},   {6500, "$6500"},
                             {8000, "$8000"}, {10000, "$10000"}, {12000, "$12000"}};

struct Ratings {
    float speed, acceleration, handling, braking;
};
// One row per vehicle. Vehicle 5 (the fastest, strongest and best-gripping) has its own, so
// it never shows the ratings of the vehicle paged from.
constexpr Ratings kRatings[] = {{0.3f, 0.5f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f, 0.5f},
                                {0.5f, 0.3f, 0.6f, 0.6f}, {0.8f, 0.7f, 0.7f, 0.7f},
                                {0.7f, 0.5f, 0.8f, 0.8f}, {0.9f, 0.9f, 0.85f, 0.8f}};

std::string OwnershipKey(int index) {
    return GameKeys::VehicleOwned(index);
}

}  // namespace

// A price of 0 does not mean owned: PriceOf(6) is 0, yet Owns(6) is false.
int CarSelectionScreen::PriceOf(int index) {
    return index >= 1 && index <= kForSale ? kOffers[index].price : 0;
}

std::string CarSelectionScreen::PriceTextOf(int index) {
    return index >= 0 && index <= kForSale ? kOffers[index].priceText : "";
}

bool CarSelectionScreen::Owns(int index) {
    return index == 0 || (index >= 1 && index <= kForSale && Settings::GetInt(OwnershipKey(index)) == 1);
}

// Needs _spawnedVehicles to be filled first, because a stored index is checked against its size.
int CarSelectionScreen::StoredChoice() const {
    const int stored = Settings::GetInt(GameKeys::kSelectedVehicle, 0);
    // A stale or damaged save, or a vehicle no longer owned, opens on the free one.
    if (stored < 0 || stored >= static_cast<int>(_spawnedVehicles.size()) || !Owns(stored)) return 0;
    return stored;
}

void CarSelectionScreen::Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

// Returns null when nothing was spawned or the index is out of range, so callers test the result
// instead of the index.
vehicle::VehicleController* CarSelectionScreen::OnShow() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(_spawnedVehicles.size())) return nullptr;
    return _spawnedVehicles[selectedIndex].get();
}

void CarSelectionScreen::SetOrbit(bool on) {
    if (!selectionCamera) return;
    if (vehicle::ShowroomOrbit* orbit = selectionCamera->showroomOrbit()) orbit->SetEnabled(on);
}

void CarSelectionScreen::Start() {
    // Set by the scene; a missing one is named once here.
    Required(spawnPosition, "spawnPosition");
    Required(CarPrice, "CarPrice");
    Required(selectbtn, "selectbtn");
    Required(Buybtn, "Buybtn");
    Required(speed, "speed");
    Required(acceleration, "acceleration");
    Required(handling, "handling");
    Required(breaking, "breaking");
    Required(Insufficientcash, "Insufficientcash");
    if (!selectionCamera) selectionCamera = engine::FindObjectOfType<vehicle::VehicleCamera>();

    const engine::Vector3 at = spawnPosition ? spawnPosition->position() : engine::Vector3{};
    const engine::Quaternion facing =
        spawnPosition ? spawnPosition->rotation() : engine::Quaternion::identity();
    for (vehicle::VehicleController* t : vehicle::VehicleTemplates()) {
        vehicle::VehicleController* v = vehicle::Spawn(*t, at, facing, false, false, false);
        // A failed spawn is left out of both lists, which keeps each name at the index of its
        // vehicle.
        if (!v) continue;
        v->gameObject()->SetActive(false);
        _spawnedVehicles.push_back(v);
        _vehicleNames.push_back(t->gameObject()->name);
    }
    // The showroom opens on the player's vehicle with its own state: opening on vehicle 0
    // let a quick SELECT swap the player's choice for the free one.
    selectedIndex = StoredChoice();
    OnVehicleChanged();
    SetOrbit(true);
}

void CarSelectionScreen::SpawnVehicle() {
    // All vehicles share one spot, so the others are hidden before the current one appears.
    for (auto& v : _spawnedVehicles)
        if (v) v->gameObject()->SetActive(false);
    if (vehicle::VehicleController* shown = OnShow()) {
        shown->gameObject()->SetActive(true);
        vehicle::SetActivePlayerVehicle(shown);
    }
}

void CarSelectionScreen::NextVehicle() {
    const int count = static_cast<int>(_spawnedVehicles.size());
    if (count == 0) return;
    // Paging wraps round: with six vehicles, 5 is followed by 0, and PreviousVehicle goes from 0
    // to 5.
    selectedIndex = selectedIndex + 1 >= count ? 0 : selectedIndex + 1;
    OnVehicleChanged();
}

void CarSelectionScreen::PreviousVehicle() {
    const int count = static_cast<int>(_spawnedVehicles.size());
    if (count == 0) return;
    selectedIndex = selectedIndex - 1 < 0 ? count - 1 : selectedIndex - 1;
    OnVehicleChanged();
}

void CarSelectionScreen::OnVehicleChanged() {
    SpawnVehicle();

    if (CarName)
        CarName->text = selectedIndex < static_cast<int>(_vehicleNames.size())
                            ? _vehicleNames[static_cast<size_t>(selectedIndex)]
                            : "";
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(std::size(kRatings))) {
        const Ratings& r = kRatings[selectedIndex];
        damagevalue = r.speed;
        rangevalue = r.acceleration;
        accuracyvalue = r.handling;
        zoomvalue = r.braking;
    }
    if (speed) speed->SetFillAmount(damagevalue);
    if (acceleration) acceleration->SetFillAmount(rangevalue);
    if (handling) handling->SetFillAmount(accuracyvalue);
    if (breaking) breaking->SetFillAmount(zoomvalue);

    ShowOffer();
}

void CarSelectionScreen::ShowOffer() {
    engine::Ref<engine::SceneObject> select = selectbtn ? selectbtn->gameObject() : nullptr;
    // Exactly one of the two buttons is offered, and the actions rely on it: BuyGun does not test
    // whether the vehicle is already owned, and SelectVehicle does not test whether it is owned at
    // all.
    const bool forSale = !Owns(selectedIndex);
    Show(Buybtn, forSale);
    Show(select, !forSale);
    // The label tells the vehicle's own state: its price, the player's current choice, or
    // owned (a label kept from the vehicle paged from offered an owned vehicle for sale).
    if (!CarPrice) return;
    // A vehicle just bought reads "Owned" until SelectVehicle stores it as the choice, unless its
    // index was already the stored one.
    if (forSale)
        CarPrice->text = PriceTextOf(selectedIndex);
    else
        CarPrice->text =
            selectedIndex == Settings::GetInt(GameKeys::kSelectedVehicle, 0) ? kSelectedText : kOwnedText;
}

void CarSelectionScreen::BuyGun() {
    const int k = selectedIndex;
    if (k < 1 || k > kForSale) return;
    const int cash = Settings::GetInt(GameKeys::kCash);
    // The exact price is enough: 6500 in cash buys vehicle 2 and leaves 0, while 6499 brings up
    // the notice.
    if (cash < PriceOf(k)) {
        NotEnoughCoins();
        Invoke(&CarSelectionScreen::disablenotenoughcoins, kNoticeSeconds, "disablenotenoughcoins");
        return;
    }
    // Both settings are written before ShowOffer, which reads ownership back to swap the buttons.
    // The event comes last, so its listeners find the purchase complete.
    Settings::SetInt(OwnershipKey(k), 1);
    Settings::SetInt(GameKeys::kCash, cash - PriceOf(k));
    ShowOffer();
    onPurchase.Invoke();
}

void CarSelectionScreen::NotEnoughCoins() {
    Show(Insufficientcash, true);
}
void CarSelectionScreen::disablenotenoughcoins() {
    Show(Insufficientcash, false);
}

void CarSelectionScreen::SelectVehicle() {
    if (vehicle::VehicleController* v = OnShow()) {
        vehicle::RegisterPlayerVehicle(v);
        v->StartEngine();
        v->SetCanControl(true);
    }
    // The choice is stored before the scene load is requested, so the next scene can read it.
    Settings::SetInt(GameKeys::kSelectedVehicle, selectedIndex);
    SetOrbit(false);
    // With no nextScene the screen stays open with the vehicle under the player's control, and the
    // interstitial call is made either way.
    if (!nextScene.empty()) OpenScene();
    ShellAds::ShowInterstitialWithMiniGame();
}

void CarSelectionScreen::OpenScene() {
    engine::SceneManager::LoadScene(nextScene);
}

// Reverses the handover of SelectVehicle, but leaves the stored choice as it is.
void CarSelectionScreen::DeSelectVehicle() {
    vehicle::DeRegisterPlayerVehicle();
    if (vehicle::VehicleController* v = OnShow()) {
        if (spawnPosition)
            v->transform()->SetPositionAndRotation(spawnPosition->position(), spawnPosition->rotation());
        v->KillEngine();
        v->SetCanControl(false);
        if (engine::Rigidbody* body = v->rigidbody()) {
            // Moving the transform does not stop the body, so its velocities are cleared too;
            // otherwise the vehicle would carry its old motion away from the spawn point.
            body->ResetInertiaTensor();
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    }
    SetOrbit(true);
}
