#pragma once
#include <cstdint>
#include <vector>

#include "game/endless/EndlessContract.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {
class Text;
}

// Fills the road ahead of the runner: traffic cars from a pool that follows the target
// density, the fuel can, the ramp truck, the coin row, the boost pickup and the coin burst of
// an exploding car. Everything is placed on one of five spawn points (one per lane) that move
// with the runner.
class myTrafficManager : public TrafficContract {
public:
    static constexpr int kSpawnPoints = 5;
    static constexpr int kCarModels = 4;
    static constexpr int kFlyingCoins = 5;
    static constexpr int kRowCoins = 8;
    static constexpr float kCarInterval = 5.0f;  // seconds between cars the density routine adds
    static constexpr int kBurstCash = 100;

    myTrafficManager() { TrafficDensity = 1; }

    // Scene references (set by the scene builder).
    std::vector<engine::Ref<engine::Transform>> spawnerPoint;
    std::vector<engine::Ref<engine::SceneObject>> normalCars;  // templates
    std::vector<engine::Ref<engine::SceneObject>> coins;
    std::vector<engine::Ref<engine::SceneObject>> pickableCoins;  // [0] the row, [1..8] its coins
    engine::Ref<engine::SceneObject> FuelCan;
    engine::Ref<engine::SceneObject> rampTruck;
    engine::Ref<engine::SceneObject> Battery;
    engine::Ref<engine::Text> cash;

    int trafficConter = 0;
    int currentDensity = 2;
    std::vector<engine::Ref<engine::SceneObject>> totalTraffic;  // the pool, in creation order

    void Start() override;

    void GenerateNormalCar();
    engine::SceneObject* GetCar() const;
    void TraffiChecker();
    void DensityChecker();
    engine::Routine checkDensity() override;
    void ThrowCoins();
    engine::Routine AddCoins();
    void pickcoin();
    void spawnFuel() override;

private:
    engine::Vector3 SpawnPosition(int index) const;
    void ShowCash(int value);
};
