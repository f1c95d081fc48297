#pragma once
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
namespace vehicle {
class VehicleCamera;
class VehicleController;
}  // namespace vehicle

// The showroom: every vehicle template of the vehicle package at one spot, paged through
// with four rating bars; vehicles 1 to 5 are sold for cash ("G1".."G5"), and the chosen one is
// stored under "SelectedRCCVehicle" before the level selection opens.
class CarSelectionScreen : public engine::Behaviour {
public:
    static constexpr int kForSale = 5;  // vehicles 1..5
    // Price of vehicle k (index 1..5); 0 for vehicle 0 and out of range.
    static int PriceOf(int index);
    static std::string PriceTextOf(int index);
    static constexpr float kNoticeSeconds = 3.0f;
    static constexpr const char* kSelectedText = "Selected";  // the vehicle the player drives
    static constexpr const char* kOwnedText = "Owned";
    // Vehicle 0 always; vehicle k (1..5) once "Gk" is 1.
    static bool Owns(int index);

    std::vector<engine::Ref<vehicle::VehicleController>> _spawnedVehicles;  // runtime
    engine::Ref<engine::Transform> spawnPosition;
    int selectedIndex = 0;
    engine::Ref<vehicle::VehicleCamera> selectionCamera;  // found in the scene when not set
    std::string nextScene;
    engine::Ref<engine::Text> CarPrice;
    engine::Ref<engine::Text> CarName;  // the name of the vehicle on show (scene, optional)
    engine::Ref<engine::Button> selectbtn;
    engine::Ref<engine::SceneObject> Buybtn;
    engine::Ref<engine::Image> speed;
    engine::Ref<engine::Image> acceleration;
    engine::Ref<engine::Image> handling;
    engine::Ref<engine::Image> breaking;
    float damagevalue = 0;    // runtime: speed rating of the vehicle on show
    float rangevalue = 0;     // acceleration
    float accuracyvalue = 0;  // handling
    float zoomvalue = 0;      // braking
    engine::Ref<engine::SceneObject> Insufficientcash;
    engine::UIEvent<void()> onPurchase;  // a vehicle was bought (its sound, its effects)

    void Start() override;

    // Bound to the screen's controls.
    void NextVehicle();
    void PreviousVehicle();
    void BuyGun();
    void SelectVehicle();
    void DeSelectVehicle();

    void SpawnVehicle();  // shows vehicle selectedIndex
    void OpenScene();
    void NotEnoughCoins();
    void disablenotenoughcoins();

private:
    void OnVehicleChanged();
    void ShowOffer();  // buy or select, and the label, for the vehicle on show
    int StoredChoice() const;
    std::vector<std::string> _vehicleNames;  // runtime, one per spawned vehicle
    void SetOrbit(bool on);
    vehicle::VehicleController* OnShow() const;
    static void Show(const engine::Ref<engine::SceneObject>& object, bool visible);
};
