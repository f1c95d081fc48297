/*
 * Places cars, pickups and the ramp truck on the spawn points and pays the coin burst into the
 * stored cash. Cars enter the road through GenerateNormalCar, which reuses the first inactive car
 * of totalTraffic or else instantiates a template, and counts it in trafficConter.
 * normalTrafficCarController lowers that count when it parks a car and asks for another while the
 * count is below TrafficDensity. spawnFuel starts a pickup round, and pickcoin completes it a
 * second later.
 */
#include "game/endless/myTrafficManager.h"

#include <string>

#include "game/shell/GameKeys.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "platform/engine/ui/Text.h"

void myTrafficManager::Start() {
    // Set by the scene; a missing one is named once here.
    RequiredEach(spawnerPoint, "spawnerPoint");
    RequiredEach(normalCars, "normalCars");
    RequiredEach(coins, "coins");
    RequiredEach(pickableCoins, "pickableCoins");
    Required(FuelCan, "FuelCan");
    Required(rampTruck, "rampTruck");
    Required(Battery, "Battery");
    Required(cash, "cash");
    ShowCash(engine::Settings::GetInt(GameKeys::kCash, 0));
    GenerateNormalCar();
    // Start thus asks for two cars, five seconds apart, which agrees with currentDensity starting
    // at 2.
    Invoke(&myTrafficManager::GenerateNormalCar, kCarInterval, "GenerateNormalCar");
}

void myTrafficManager::GenerateNormalCar() {
    const int a = engine::Random::Range(0, kSpawnPoints);
    const int b = engine::Random::Range(0, kCarModels);
    if (!totalTraffic.empty()) {
        if (engine::SceneObject* car = GetCar()) {
            // A reused car keeps its rotation and model; it repaints itself when shown.
            car->transform()->SetPosition(SpawnPosition(a));
            car->SetActive(true);
            trafficConter += 1;
            return;
        }
    }
    // A draw without a template adds no car and leaves trafficConter alone: with three templates
    // set, b = 3 ends here.
    if (b >= static_cast<int>(normalCars.size()) || !normalCars[b]) return;
    engine::SceneObject* car =
        engine::Instantiate(*normalCars[b], SpawnPosition(a), engine::Quaternion::identity());
    if (!car) return;
    car->SetActive(true);
    totalTraffic.emplace_back(car);
    trafficConter += 1;
}

engine::SceneObject* myTrafficManager::GetCar() const {
    for (const auto& car : totalTraffic)
        if (car && !car->activeInHierarchy()) return car.get();
    return nullptr;
}

void myTrafficManager::TraffiChecker() {
    if (trafficConter < TrafficDensity) GenerateNormalCar();
}

void myTrafficManager::DensityChecker() {
    StartCoroutine(checkDensity(), "checkDensity");
}

// Waits before each car. With TrafficDensity 6 and currentDensity 2, a lone routine passes i = 0
// at a gap of 4 and i = 1 at a gap of 3, then stops at i = 2 with a gap of 2, having asked for two
// cars.
engine::Routine myTrafficManager::checkDensity() {
    // Both the target and the served density are read afresh at every test: several routines
    // may run at once, and each added car narrows the gap from both sides.
    for (int i = 0; i < TrafficDensity - currentDensity; ++i) {
        co_await engine::WaitForSeconds(kCarInterval);
        GenerateNormalCar();
        currentDensity += 1;
    }
}

void myTrafficManager::ThrowCoins() {
    // The total is read from the settings at each burst, so cash stored elsewhere meanwhile is
    // kept.
    const int value = engine::Settings::GetInt(GameKeys::kCash, 0) + kBurstCash;
    engine::Settings::SetInt(GameKeys::kCash, value);
    ShowCash(value);
    StartCoroutine(AddCoins(), "AddCoins");
}

engine::Routine myTrafficManager::AddCoins() {
    for (int i = 0; i < kFlyingCoins && i < static_cast<int>(coins.size()); ++i) {
        if (coins[i]) {
            coins[i]->transform()->SetPosition(SpawnPosition(0));
            coins[i]->SetActive(true);
        }
        co_await engine::WaitForSeconds(0.05f);
    }
}

void myTrafficManager::spawnFuel() {
    Invoke(&myTrafficManager::pickcoin, 1.0f, "pickcoin");
    const int a = engine::Random::Range(0, kSpawnPoints);
    if (FuelCan) {
        FuelCan->transform()->SetPosition(SpawnPosition(a));
        FuelCan->SetActive(true);
    }
    // The truck goes one spawn point below the fuel can, so a = 3 puts it on point 2 and a = 0
    // leaves no place for it. A truck still on the road is not moved.
    if (a > 0 && rampTruck && !rampTruck->activeInHierarchy()) {
        rampTruck->transform()->SetPosition(SpawnPosition(a - 1));
        rampTruck->SetActive(true);
    }
}

void myTrafficManager::pickcoin() {
    const int a = engine::Random::Range(0, kSpawnPoints);
    for (int i = 1; i <= kRowCoins && i < static_cast<int>(pickableCoins.size()); ++i)
        if (pickableCoins[i]) pickableCoins[i]->SetActive(true);
    if (!pickableCoins.empty() && pickableCoins[0])
        pickableCoins[0]->transform()->SetPosition(SpawnPosition(a));
    // The battery goes one point above the coin row: a = 3 gives point 4, the last of five, and a
    // = 4 places none.
    if (a <= 3 && Battery) {
        Battery->transform()->SetPosition(SpawnPosition(a + 1));
        Battery->SetActive(true);
    }
}

engine::Vector3 myTrafficManager::SpawnPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(spawnerPoint.size()) || !spawnerPoint[index]) return {};
    return spawnerPoint[index]->position();
}

void myTrafficManager::ShowCash(int value) {
    if (cash) cash->text = std::to_string(value);
}
