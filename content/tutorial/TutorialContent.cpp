#include "content/tutorial/TutorialContent.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/shell/CarSelectionScreen.h"
#include "game/shell/ShowroomTutorial.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "services/tutorial/TutorialView.h"
#include "services/tutorial/TutorialViewBuilder.h"
#include "services/tutorial/TypeWriter.h"

namespace content {

namespace {

// Key clicks: short noise ticks over a damped knock, at an uneven typing rhythm. A whole
// number of ticks long, so it loops without a seam.
std::shared_ptr<engine::AudioClip> TypingClip() {
    constexpr int kRate = 22050;
    constexpr float kGaps[] = {0.085f, 0.07f, 0.095f, 0.075f};
    std::vector<float> samples;
    uint32_t noise = 0x9E3779B9u;
    for (float gap : kGaps) {
        const int count = static_cast<int>(gap * kRate);
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kRate;
            noise = noise * 1664525u + 1013904223u;
            const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
            const float tick = white * std::exp(-t * 900.0f);
            const float knock = std::sin(2.0f * engine::Mathf::PI * 1800.0f * t) * std::exp(-t * 400.0f);
            samples.push_back(0.35f * tick + 0.2f * knock);
        }
    }
    return engine::AudioClip::Create("TypeWriterKeys", std::move(samples), kRate);
}

}  // namespace

ShowroomTutorial* AddShowroomTutorial(engine::RectTransform& canvasRoot, engine::Button& buyButton,
                                      engine::Button& exitButton, engine::Button* browseButton,
                                      engine::Button* backButton, CarSelectionScreen* screen) {
    Tarnwick::Tutorial::TutorialView* view = Tarnwick::Tutorial::BuildTutorialView(canvasRoot);
    if (engine::Button* skip = view->skipTutorialButton.get()) {
        engine::RectTransform* r = engine::RectTransform::Of(skip->transform());
        r->SetAnchors({1, 0}, {1, 0});
        r->SetPivot({1, 0});
        r->SetAnchoredPosition({-40, 40});
    }
    auto* guide = view->gameObject()->AddComponent<ShowroomTutorial>();
    guide->view = view;
    guide->buyButton = &buyButton;
    guide->exitButton = &exitButton;
    guide->browseButton = browseButton;
    guide->backButton = backButton;
    guide->screen = screen;
    return guide;
}

Tarnwick::Tutorial::TypeWriter* AddTypeWriter(engine::Text& label) {
    engine::SceneObject* o = label.gameObject();
    // The source first, so that on a scene's wake it starts the sound before the typing can
    // end it.
    auto* source = o->AddComponent<engine::AudioSource>();
    source->clip = TypingClip();
    source->SetLoop(true);
    source->SetVolume(0.4f);
    source->playOnAwake = true;
    // Outside a scene build the source has woken already, before it had a clip.
    if (source->isActiveAndEnabled()) source->Play();
    return o->AddComponent<Tarnwick::Tutorial::TypeWriter>();
}

}  // namespace content
