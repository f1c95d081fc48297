#include "game/career/CoinPick.h"

#include "game/career/CareerNames.h"
#include "game/career/GameManager.h"
#include "game/shell/GameKeys.h"
#include "platform/engine/ParticlePool.h"
#include "platform/engine/Settings.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"

void CoinPick::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(CareerNames::kPlayerTag)) return;
    // Several colliders of one vehicle can enter in the same physics step; the coin pays once.
    if (!gameObject()->activeInHierarchy()) return;
    coinsimg->SetActive(true);
    coinsound->Play();
    if (burst) burst->Burst(transform()->position(), kBurstParticles);
    GameManager::instance->close_coin_img();
    engine::Settings::SetInt(GameKeys::kCash, engine::Settings::GetInt(GameKeys::kCash) + kCoinValue);
    gameObject()->SetActive(false);
}

void CoinPick::Start() {
    // Set by the scene; a missing one is named once here.
    Required(coinsound, "coinsound");
    Required(coinsimg, "coinsimg");
}
