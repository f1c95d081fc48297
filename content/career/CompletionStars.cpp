/*
 * Turns the time left on the controller's countdown into a number of stars whenever the panel is
 * enabled, and switches each star on or off to match.
 */
#include "content/career/CompletionStars.h"

#include "game/career/GameManager.h"
#include "game/career/againTimer.h"

namespace content::career {

int CompletionStars::StarsFor(float secondsLeft, float limit) {
    // Avoids dividing by zero; a level without a limit earns one star.
    if (limit <= 0.0f) return 1;
    const float share = secondsLeft / limit;
    if (share >= 0.5f) return 3;
    if (share >= 0.25f) return 2;
    return 1;
}

void CompletionStars::OnEnable() {
    const GameManager* gm = GameManager::instance.get();
    // With 60 of 240 seconds left the share is 0.25, which gives two stars. Without a controller
    // or timer they all show.
    const int count = gm && gm->timescript ? StarsFor(gm->timescript->time, gm->timetocomplete)
                                           : static_cast<int>(stars.size());
    for (size_t k = 0; k < stars.size(); ++k)
        if (stars[k]) stars[k]->SetActive(static_cast<int>(k) < count);
}

}  // namespace content::career
