// Draws small scenes in a real window (under Xvfb when there is no display) and checks pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "content/BuildList.h"
#include "content/common/Icons.h"
#include "content/shell/Turntable.h"
#include "game/career/GameManager.h"
#include "game/career/againTimer.h"
#include "game/shell/CarSelectionScreen.h"
#include "game/shell/MenuManager.h"
#include "platform/android.h"
#include "platform/app_utilities.h"
#include "platform/engine.h"
#include "platform/engine/BlobShadow.h"
#include "platform/engine/QualityGovernor.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GUI.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/minimap.h"
#include "platform/primary_ads.h"
#include "platform/render/AdOverlayLayer.h"
#include "platform/render/AudioDevice.h"
#include "platform/render/AutoQuality.h"
#include "platform/render/DeviceQuality.h"
#include "platform/render/Font.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/MinimapView.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Window.h"
#include "platform/vehicle.h"
#include "services/ads/AdsController.h"
#include "services/ads/BannerPanel.h"
#include "services/promo/CrossPromoItemDisplayer.h"
#include "tests/support/Harness.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const render::Image& img, int x, int yUp) {
    // Tests speak in screen coordinates (origin bottom left); images start at the top.
    const uint8_t* p = img.At(x, img.height - 1 - yUp);
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb ToRgb(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Injects a left click at a screen point (origin bottom left) as SDL events, the way a
// player's click arrives.
void PushClick(int x, int yUp, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = 719 - yUp;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
}

class RenderSmokeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            window = std::make_unique<render::Window>();
            front = std::make_unique<render::FrontEnd>(*window);
        } catch (const std::exception& e) {
            setupError = e.what();
        }
    }
    static void TearDownTestSuite() {
        front.reset();
        window.reset();
    }

    void SetUp() override {
        if (!window) GTEST_SKIP() << "no window: " << setupError;
        if (!layerAdded) {
            front->renderer().AddLayer([](render::Painter& p) {
                if (testLayer) testLayer(p);
            });
            layerAdded = true;
        }
        Application::SetHeadless(false);
        front->Attach();
        testLayer = {};
    }
    void TearDown() override {
        if (front) front->Detach();
    }

    // Runs one frame (events first, then the frame, which draws) and reads back what it drew.
    render::Image DrawFrame(double seconds = 1.0 / 30.0) {
        front->PumpEvents();
        h.Frame(seconds);
        render::Image img = render::ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
        window->Swap();
        // RICKSHAW_RENDER_SHOTS=DIR keeps each test's latest frame for a look by eye.
        if (const char* dir = std::getenv("RICKSHAW_RENDER_SHOTS"); dir && *dir) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            render::WritePng(img, std::string(dir) + "/" + name + "-" + std::to_string(shot_++) + ".png");
        }
        return img;
    }

    static SceneObject* MakeCamera(Vector3 position, Vector3 lookAt, Color background = Color::black()) {
        SceneObject* o = SceneObject::Create("Camera");
        auto* cam = o->AddComponent<Camera>();
        cam->backgroundColor = background;
        o->transform()->SetPosition(position);
        o->transform()->LookAt(lookAt);
        return o;
    }

    // Where a world point appears on screen for a camera at `eye` looking at `target`.
    static std::pair<int, int> ScreenOf(Vector3 eye, Vector3 target, Vector3 world) {
        auto view = render::Mat4::View(eye, Quaternion::LookRotation(target - eye));
        auto proj = render::Mat4::Perspective(60, 1280.0f / 720.0f, 0.3f, 2000);
        Vector3 ndc = (proj * view).TransformPoint(world);
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * 1280),
                static_cast<int>((ndc.y * 0.5f + 0.5f) * 720)};
    }

    static MeshRenderer* MakeBox(Vector3 position, Color color, bool emissive) {
        SceneObject* o = SceneObject::Create("Box");
        o->transform()->SetPosition(position);
        auto* mr = o->AddComponent<MeshRenderer>();
        mr->color = color;
        mr->emissive = emissive;
        return mr;
    }

    // A grey box on a 20 m grey ground under a sun travelling along +x and down at 45 degrees:
    // the box's top and -x faces are lit, its front (-z) face only by ambient light, and the
    // ground just right of it is in shadow.
    static void MakeSunlitBoxOnGround() {
        SceneObject* sun = SceneObject::Create("Sun");
        sun->AddComponent<Light>()->ambient = 0.3f;
        sun->transform()->SetRotation(Quaternion::LookRotation(Vector3{1, -1, 0}.normalized()));
        const Color grey{0.5f, 0.5f, 0.5f, 1};
        MakeBox({0, 0.5f, 0}, grey, false);
        SceneObject* ground = SceneObject::Create("Ground");
        auto* g = ground->AddComponent<MeshRenderer>();
        g->mesh = PrimitiveMesh::Plane;
        g->size = {20, 1, 20};
        g->color = grey;
    }

    engine::testing::Harness h;
    int shot_ = 0;
    static inline std::unique_ptr<render::Window> window;
    static inline std::unique_ptr<render::FrontEnd> front;
    // Drawn on top of everything by tests that paint directly.
    static inline std::function<void(render::Painter&)> testLayer;
    static inline bool layerAdded = false;
    static inline std::string setupError;
};

TEST_F(RenderSmokeTest, WindowHasTheDefaultSizeAndACoreContext) {
    EXPECT_EQ(window->drawableWidth(), 1280);
    EXPECT_EQ(window->drawableHeight(), 720);
    EXPECT_FALSE(window->glRenderer().empty());
    // The engine's screen is the window's (a fresh world starts at 1920 x 1080).
    front->PumpEvents();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FLOAT_EQ(Screen::dpi(), window->dpi());
}

TEST_F(RenderSmokeTest, BoxColourFillsTheMiddleAndBackgroundTheCorners) {
    const Color bg{0.1f, 0.2f, 0.3f, 1};
    const Color boxColor{0.8f, 0.2f, 0.1f, 1};
    MakeCamera({0, 0, -4}, {0, 0, 0}, bg);
    MakeBox({0, 0, 0}, boxColor, true);
    render::Image img = DrawFrame();
    Rgb middle = PixelAt(img, 640, 360);
    EXPECT_TRUE(Near(middle, ToRgb(boxColor))) << Describe(middle);
    // Below the horizon the sky is the background colour (the fog's, so the far ground melts
    // into it); above, it deepens towards the zenith.
    for (auto [x, y] : {std::pair{5, 5}, {1274, 5}}) {
        Rgb corner = PixelAt(img, x, y);
        EXPECT_TRUE(Near(corner, ToRgb(bg))) << x << "," << y << " " << Describe(corner);
    }
    for (auto [x, y] : {std::pair{5, 714}, {1274, 714}}) {
        Rgb corner = PixelAt(img, x, y);
        EXPECT_LT(corner.r + corner.g, ToRgb(bg).r + ToRgb(bg).g) << x << "," << y << " " << Describe(corner);
    }
}

// The world is left-handed with y up: seen by a camera looking along +z, +x is on the right
// and +y at the top of the screen.
TEST_F(RenderSmokeTest, WorldAxesMapToScreenAsTheEngineDefinesThem) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    struct Case {
        Vector3 position;
        Color color;
        int screenX, screenY;  // 62 pixels per unit at this distance
    };
    const Case cases[] = {
        {{3, 0, 0}, Color::red(), 640 + 187, 360},
        {{-3, 0, 0}, Color::green(), 640 - 187, 360},
        {{0, 2.5f, 0}, Color::blue(), 640, 360 + 156},
    };
    for (const Case& c : cases) MakeBox(c.position, c.color, true);
    render::Image img = DrawFrame();
    for (const Case& c : cases) {
        Rgb p = PixelAt(img, c.screenX, c.screenY);
        EXPECT_TRUE(Near(p, ToRgb(c.color)))
            << "box at " << c.position.x << "," << c.position.y << ": " << Describe(p);
    }
}

TEST_F(RenderSmokeTest, NearerObjectHidesFartherOne) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    MakeBox({0, 0, 3}, Color::green(), true);
    MakeBox({0, 0, 0}, Color::red(), true);  // drawn later, but in front
    MakeBox({0, 0, 6}, Color::blue(), true);
    Rgb p = PixelAt(DrawFrame(), 640, 360);
    EXPECT_TRUE(Near(p, ToRgb(Color::red()))) << Describe(p);
}

TEST_F(RenderSmokeTest, LightBrightensFacesTurnedToItAndShadowDarkensTheGround) {
    const Vector3 eye{0, 3, -6}, target{0, 0, 0};
    MakeCamera(eye, target);
    MakeSunlitBoxOnGround();
    render::Image img = DrawFrame();

    auto at = [&](Vector3 world) {
        auto [x, y] = ScreenOf(eye, target, world);
        return PixelAt(img, x, y);
    };
    Rgb top = at({0, 1.0f, 0});
    Rgb front = at({0, 0.5f, -0.5f});
    Rgb shade = at({1.0f, 0, 0});
    Rgb sunny = at({-1.5f, 0, 0});
    EXPECT_GT(top.r, front.r + 40) << "top " << Describe(top) << " front " << Describe(front);
    EXPECT_GT(sunny.r, shade.r + 40) << "sunny " << Describe(sunny) << " shade " << Describe(shade);
}

TEST_F(RenderSmokeTest, TextDrawsInsideItsRectangleOnly) {
    MakeCamera({0, 0, -4}, {0, 0, 0});
    const engine::Rect rect{100, 500, 400, 60};
    render::TextStyle style;
    style.size = 32;
    style.color = Color::white();
    style.horizontal = render::TextHAlign::Center;
    style.vertical = render::TextVAlign::Middle;
    testLayer = [&](render::Painter& p) { p.font.Draw(p.batch, rect, "Rickshaw 123", style); };
    render::Image img = DrawFrame();
    int inside = 0, outside = 0;
    for (int y = 400; y < 660; ++y)
        for (int x = 0; x < 700; ++x) {
            Rgb c = PixelAt(img, x, y);
            if (c.r < 128) continue;
            if (rect.Contains({x + 0.5f, y + 0.5f}))
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 300);  // a dozen glyphs at 32 px cover far more than this
    EXPECT_EQ(outside, 0);
    // Centred: as much ink left of the middle as right of it, within a glyph's width.
    int left = 0, right = 0;
    for (int y = 500; y < 560; ++y)
        for (int x = 100; x < 500; ++x)
            if (PixelAt(img, x, y).r >= 128) (x < 300 ? left : right)++;
    EXPECT_NEAR(left, right, (left + right) / 4);
}

TEST_F(RenderSmokeTest, ScreenshotPngHoldsTheFrameTopRowFirst) {
    MakeCamera({0, 0, -4}, {0, 0, 0}, Color::black());
    testLayer = [](render::Painter& p) {
        p.batch.Fill({0, 710, 1280, 10}, Color::red());  // top edge of the screen
        p.batch.Fill({0, 0, 1280, 10}, Color::blue());   // bottom edge
    };
    render::Image img = DrawFrame();
    std::string path = h.dataDir() + "/shot.png";
    ASSERT_TRUE(render::WritePng(img, path));
    int w = 0, hgt = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &hgt, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(hgt, 720);
    auto at = [&](int x, int y) {
        return Rgb{data[(y * w + x) * 4], data[(y * w + x) * 4 + 1], data[(y * w + x) * 4 + 2]};
    };
    EXPECT_TRUE(Near(at(640, 2), {255, 0, 0})) << Describe(at(640, 2));
    EXPECT_TRUE(Near(at(640, 717), {0, 0, 255})) << Describe(at(640, 717));
    stbi_image_free(data);
    EXPECT_FALSE(render::WritePng(img, h.dataDir() + "/no-such-dir/shot.png"));
}

TEST_F(RenderSmokeTest, ToastShowsAboveTheBottomEdgeUntilItExpires) {
    MakeCamera({0, 0, -4}, {0, 0, 0}, Color::black());
    auto activity = android::AndroidJavaClass(android::kEnginePlayerClass)
                        .GetStatic<android::AndroidJavaObject>("currentActivity");
    app_utilities::Utilties::getInstance(activity).ShowToast("Saved");
    // Text is white on a dark grey pill centred 12% above the bottom.
    auto lightPixels = [](const render::Image& img) {
        int n = 0;
        for (int y = 80; y < 140; ++y)
            for (int x = 540; x < 740; ++x)
                if (PixelAt(img, x, y).r > 200) ++n;
        return n;
    };
    render::Image shown = DrawFrame();
    EXPECT_GT(lightPixels(shown), 20);
    Rgb pill = PixelAt(shown, 640 - 40, 95);
    EXPECT_GT(pill.r, 10) << Describe(pill);
    h.Advance(app_utilities::Utilties::kToastSeconds + 0.1);
    EXPECT_EQ(lightPixels(DrawFrame()), 0);
}

TEST_F(RenderSmokeTest, AdBannerAndFullScreenAdDrawAndTakeClicks) {
    MakeCamera({0, 0, -4}, {0, 0, 0}, Color::black());
    primary_ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
    primary_ads::BannerView banner("banner-unit", primary_ads::AdSize::Banner,
                                   primary_ads::AdPosition::Bottom);
    banner.LoadAd({});
    std::shared_ptr<primary_ads::InterstitialAd> ad;
    primary_ads::InterstitialAd::Load("interstitial-unit", {}, [&](auto loaded, auto) { ad = loaded; });
    for (int i = 0; i < 30 && !ad; ++i) DrawFrame(0.05);
    ASSERT_TRUE(ad);

    // The banner is drawn where the network placed it: at the bottom, centred.
    render::Image img = DrawFrame();
    auto banners = primary_ads::Sandbox::Get().VisibleBanners();
    ASSERT_EQ(banners.size(), 1u);
    engine::Rect placed = render::AdOverlayLayer::ToFramebuffer(banners[0].rect, 1280, 720);
    EXPECT_NEAR(placed.yMin(), 0, 1);
    EXPECT_NEAR(placed.center().x, 640, 1);
    const int bannerX = static_cast<int>(placed.x + placed.width * 0.12f),
              bannerY = static_cast<int>(placed.y + 4);
    Rgb bannerPixel = PixelAt(img, bannerX, bannerY);
    EXPECT_TRUE(Near(bannerPixel, {247, 247, 242}, 4)) << Describe(bannerPixel);
    EXPECT_TRUE(Near(PixelAt(img, static_cast<int>(placed.x) - 10, bannerY), {0, 0, 0}))
        << "left of the banner";

    int clicks = 0, closes = 0;
    ad->OnAdClicked.Add([&] { ++clicks; });
    ad->OnAdFullScreenContentClosed.Add([&] { ++closes; });
    ad->Show();
    img = DrawFrame();
    ASSERT_TRUE(primary_ads::Sandbox::Get().FullScreenOverlay());
    // The full-screen ad covers the banner and the scene.
    Rgb covered = PixelAt(img, bannerX, bannerY);
    EXPECT_FALSE(Near(covered, {247, 247, 242}, 4)) << Describe(covered);

    PushClick(300, 360, true);  // on the ad: a click
    PushClick(300, 360, false);
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(primary_ads::Sandbox::Get().FullScreenOverlay());

    engine::Rect close = render::AdOverlayLayer::CloseButtonRect(1280, 720);
    PushClick(static_cast<int>(close.center().x), static_cast<int>(close.center().y), true);
    PushClick(static_cast<int>(close.center().x), static_cast<int>(close.center().y), false);
    DrawFrame();
    DrawFrame();
    EXPECT_FALSE(primary_ads::Sandbox::Get().FullScreenOverlay());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(clicks, 1);
}

// A canvas element at a screen point, `size` canvas units large, with one graphic.
template <class G>
G* MakeElement(Canvas* canvas, const char* name, Vector2 centre, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, canvas->transform());
    rt->SetSizeDelta(size);
    rt->SetPosition({centre.x, centre.y, 0});
    return rt->gameObject()->AddComponent<G>();
}

engine::Rect ScreenRectOf(const Component* c) {
    Canvas::ForceUpdateCanvases();
    return static_cast<RectTransform*>(c->transform())->screenRect();
}

TEST_F(RenderSmokeTest, CanvasDrawsTextLabelAndHalfFilledBar) {
    MakeCamera({0, 0, -4}, {0, 0, 0}, Color::black());
    Canvas* canvas = Canvas::Create("Canvas");
    front->PumpEvents();  // the screen takes the window's size
    ASSERT_EQ(Screen::width(), 1280);

    const Color track{0.25f, 0.25f, 0.25f, 1}, fill{0.1f, 0.8f, 0.2f, 1};
    auto* back = MakeElement<engine::Image>(canvas, "Track", {640, 200}, {900, 60});
    back->color = track;
    auto* bar = MakeElement<engine::Image>(canvas, "Bar", {640, 200}, {900, 60});
    bar->color = fill;
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);

    auto* label = MakeElement<engine::Text>(canvas, "Label", {640, 500}, {600, 100});
    label->text = "Score 42";
    label->fontSize = 60;
    label->color = Color::white();
    label->alignment = TextAnchor::MiddleCenter;

    render::Image img = DrawFrame();
    engine::Rect b = ScreenRectOf(bar);
    ASSERT_GT(b.width, 100);
    const int y = static_cast<int>(b.center().y);
    for (float at : {0.05f, 0.25f, 0.45f}) {
        Rgb p = PixelAt(img, static_cast<int>(b.x + b.width * at), y);
        EXPECT_TRUE(Near(p, ToRgb(fill))) << "filled at " << at << ": " << Describe(p);
    }
    for (float at : {0.55f, 0.75f, 0.95f}) {
        Rgb p = PixelAt(img, static_cast<int>(b.x + b.width * at), y);
        EXPECT_TRUE(Near(p, ToRgb(track))) << "empty at " << at << ": " << Describe(p);
    }

    engine::Rect t = ScreenRectOf(label);
    int inside = 0, outside = 0;
    for (int py = 300; py < 700; ++py)
        for (int px = 100; px < 1180; ++px)
            if (PixelAt(img, px, py).r > 128) (t.Contains({px + 0.5f, py + 0.5f}) ? inside : outside)++;
    EXPECT_GT(inside, 400);
    EXPECT_EQ(outside, 0);
}

// The interface kit's shapes as drawn: a panel frame with rounded corners (its very corner shows
// what is behind) and a drop shadow below it, a coin that is round, and the crash vignette,
// which reddens the screen's edges and leaves its middle as it was.
TEST_F(RenderSmokeTest, PanelFramesAreRoundedAndShadowedAndTheCrashVignetteTintsOnlyTheEdges) {
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    MakeCamera({0, 0, -4}, {0, 0, 0}, grey);
    Canvas* canvas = Canvas::Create("Canvas");
    front->PumpEvents();
    auto* card = MakeElement<engine::Image>(canvas, "Card", {400, 400}, {400, 300});
    card->color = Color::white();
    card->cornerRadius = 40;
    card->dropShadow = true;
    auto* coin = MakeElement<engine::Image>(canvas, "Coin", {900, 400}, {200, 200});
    coin->sprite = content::ui::icons::Get(content::ui::icons::Icon::Coin);
    auto* vignette = MakeElement<engine::Image>(canvas, "Vignette", {640, 360}, {1920, 1080});
    vignette->sprite = content::ui::icons::Get(content::ui::icons::Icon::Vignette);
    vignette->gameObject()->SetActive(false);

    render::Image img = DrawFrame();
    const engine::Rect c = ScreenRectOf(card);
    const int x0 = static_cast<int>(c.xMin()), x1 = static_cast<int>(c.xMax()) - 1;
    const int y0 = static_cast<int>(c.yMin()), y1 = static_cast<int>(c.yMax()) - 1;
    const int mx = static_cast<int>(c.center().x), my = static_cast<int>(c.center().y);
    EXPECT_TRUE(Near(PixelAt(img, mx, my), {255, 255, 255})) << "the face";
    EXPECT_TRUE(Near(PixelAt(img, x0 + 1, y1 - 1), {128, 128, 128}, 4)) << "the top-left corner is cut away";
    EXPECT_TRUE(Near(PixelAt(img, mx, y1 - 1), {255, 255, 255})) << "the top edge between the corners";
    const Rgb below = PixelAt(img, mx, y0 - 4), above = PixelAt(img, mx, y1 + 12);
    EXPECT_LT(below.r, 118) << "shadow below " << Describe(below);
    EXPECT_TRUE(Near(above, {128, 128, 128}, 4)) << "no shadow above " << Describe(above);
    (void)x1;

    const engine::Rect k = ScreenRectOf(coin);
    const Rgb centre = PixelAt(img, static_cast<int>(k.center().x), static_cast<int>(k.center().y)),
              corner = PixelAt(img, static_cast<int>(k.xMin()) + 3, static_cast<int>(k.yMin()) + 3);
    EXPECT_TRUE(centre.r > 200 && centre.g > 120 && centre.b < 110) << "gold " << Describe(centre);
    EXPECT_TRUE(Near(corner, {128, 128, 128}, 4)) << "round, not square " << Describe(corner);

    card->gameObject()->SetActive(false);
    coin->gameObject()->SetActive(false);
    vignette->gameObject()->SetActive(true);
    img = DrawFrame();
    const Rgb middle = PixelAt(img, 640, 360), edge = PixelAt(img, 4, 360), top = PixelAt(img, 640, 716);
    EXPECT_TRUE(Near(middle, {128, 128, 128}, 4)) << Describe(middle);
    for (Rgb e : {edge, top}) EXPECT_TRUE(e.r > 150 && e.g < 90) << "red at the edge " << Describe(e);
}

TEST_F(RenderSmokeTest, ClickOnAButtonInvokesItsListenerOnceAndNeverWhenNotInteractable) {
    MakeCamera({0, 0, -4}, {0, 0, 0}, Color::black());
    Canvas* canvas = Canvas::Create("Canvas");
    front->PumpEvents();
    int clicks = 0, blockedClicks = 0;
    auto* image = MakeElement<engine::Image>(canvas, "Play", {400, 360}, {300, 120});
    auto* button = image->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    auto* otherImage = MakeElement<engine::Image>(canvas, "Locked", {900, 360}, {300, 120});
    auto* locked = otherImage->gameObject()->AddComponent<Button>();
    locked->onClick.AddListener([&] { ++blockedClicks; });
    locked->interactable = false;

    render::Image idle = DrawFrame();
    const Rgb normal = PixelAt(idle, 400, 360);
    EXPECT_TRUE(Near(normal, {255, 255, 255})) << Describe(normal);
    // A non-interactable button shows its disabled tint (half transparent grey over black).
    Rgb disabled = PixelAt(idle, 900, 360);
    EXPECT_LT(disabled.r, 150) << Describe(disabled);

    PushClick(400, 360, true);
    PushClick(400, 360, false);
    render::Image pressed = DrawFrame();  // the press
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(PixelAt(pressed, 400, 360).r, normal.r - 30) << "pressed tint";
    DrawFrame();  // the release, and the click
    EXPECT_EQ(clicks, 1);
    DrawFrame();
    EXPECT_EQ(clicks, 1);

    PushClick(900, 360, true);
    PushClick(900, 360, false);
    for (int i = 0; i < 3; ++i) DrawFrame();
    EXPECT_EQ(blockedClicks, 0);
    EXPECT_EQ(clicks, 1);
}

// Draws an immediate-mode button and counts its clicks.
class GuiPanel : public Behaviour {
public:
    int clicks = 0;
    void OnGUI() override {
        GUI::Label({20, 20, 300, 40}, "Paused");
        if (GUI::Button({20, 80, 200, 60}, "Resume")) ++clicks;
    }
};

TEST_F(RenderSmokeTest, ImmediateModeButtonDrawsFromTheTopLeftAndClicks) {
    MakeCamera({0, 0, -4}, {0, 0, 0}, Color::black());
    auto* panel = SceneObject::Create("Panel")->AddComponent<GuiPanel>();
    front->PumpEvents();
    render::Image img = DrawFrame();
    // GUI space runs down from the top: the button spans rows 80..140 from the top.
    Rgb face = PixelAt(img, 120, 720 - 90);
    EXPECT_GT(face.r, 40) << Describe(face);
    EXPECT_TRUE(Near(PixelAt(img, 120, 90), {0, 0, 0})) << "nothing at the bottom";
    PushClick(120, 720 - 110, true);
    PushClick(120, 720 - 110, false);
    for (int i = 0; i < 3; ++i) DrawFrame();
    EXPECT_EQ(panel->clicks, 1);
}

// With the device attached the mixer's clock is the sound output: a clip plays out because
// the device's callback pulls it, in real time, whatever the game clock does.
TEST_F(RenderSmokeTest, SoundPlaysThroughTheOutputDevice) {
    render::AudioDevice* audio = front->audio();
    ASSERT_NE(audio, nullptr);
    if (!audio->open()) GTEST_SKIP() << "no audio device, not even the dummy one";
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = AudioClip::Tone("beep", 440, 0.3f);
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    bool advanced = false;
    auto start = std::chrono::steady_clock::now();
    while (source->isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        h.Frame(0.0);  // no game time passes
        advanced |= source->time() > 0;
    }
    EXPECT_TRUE(advanced);
    EXPECT_FALSE(source->isPlaying()) << "the clip did not play out through " << audio->driver();
}

// The scene's minimap looks down on its target with the target's heading up: what lies ahead
// is above the map's centre, what lies to its right is right of the centre.
TEST_F(RenderSmokeTest, MinimapShowsTheSurroundingsOfItsTargetTurnedToItsHeading) {
    MakeCamera({0, 50, -50}, {0, 0, 0}, Color::black());
    MakeBox({0, 0, 20}, Color::red(), true)->size = {6, 6, 6};
    MakeBox({20, 0, 0}, Color::green(), true)->size = {6, 6, 6};
    SceneObject* player = SceneObject::Create("Player");
    auto* map = SceneObject::Create("Minimap")->AddComponent<minimap::Minimap>();
    map->viewRadius = 80;
    map->zoom = 2;  // 40 m to the edge
    map->SetTarget(player);

    render::MinimapTarget where;
    where.screenRect = map->screenRect;
    const engine::Rect area = render::MinimapView::Area(where, 1280, 720);
    ASSERT_GT(area.width, 50);
    EXPECT_GT(area.x, 640) << "top right corner";
    EXPECT_GT(area.y, 360);
    const Vector2 c = area.center();
    const float quarter = area.width / 4;  // 20 m of the 40 m radius
    auto at = [&](const render::Image& img, float dx, float dy) {
        return PixelAt(img, static_cast<int>(c.x + dx), static_cast<int>(c.y + dy));
    };

    // The map is redrawn at the quality's rate: within that many frames it shows a change.
    const int interval = QualitySettings::profile().minimapInterval;
    auto drawMap = [&] {
        for (int i = 1; i < interval; ++i) DrawFrame();
        return DrawFrame();
    };
    render::Image north = drawMap();
    EXPECT_TRUE(Near(at(north, 0, quarter), ToRgb(Color::red()))) << "ahead is up";
    EXPECT_TRUE(Near(at(north, quarter, 0), ToRgb(Color::green()))) << "right is right";

    player->transform()->SetRotation(Quaternion::LookRotation(Vector3::right()));
    render::Image east = drawMap();
    EXPECT_TRUE(Near(at(east, 0, quarter), ToRgb(Color::green()))) << "facing +x, +x is up";
    EXPECT_TRUE(Near(at(east, -quarter, 0), ToRgb(Color::red()))) << "and +z to the left";
    // The package's own projection agrees with the picture.
    Vector2 green = map->WorldToMap({20, 0, 0});
    EXPECT_NEAR(green.x, 0, 0.01f);
    EXPECT_NEAR(green.y, 0.5f, 0.01f);

    map->rotateWithTarget = false;
    render::Image fixed = drawMap();
    EXPECT_TRUE(Near(at(fixed, 0, quarter), ToRgb(Color::red()))) << "north up whatever the heading";

    // Between redraws the last picture is shown, not drawn again from the scene.
    const int64_t before = front->renderer().minimap().redraws();
    for (int i = 0; i < 4 * interval; ++i) DrawFrame();
    EXPECT_EQ(front->renderer().minimap().redraws() - before, 4);

    Destroy(player);
    DrawFrame();  // the destroy happens at the end of this frame
    render::Image none = DrawFrame();
    EXPECT_FALSE(Near(at(none, 0, quarter), ToRgb(Color::red()))) << "no target, no map";
}

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

TEST_F(RenderSmokeTest, KeysReachTheEngineAsItsKeyCodes) {
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_w, KeyCode::W},
        {SDLK_a, KeyCode::A},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_3, KeyCode::Alpha3},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_F5, KeyCode::F5},
    };
    for (auto [sdl, key] : keys) {
        PushKey(sdl, true);
        DrawFrame();
        EXPECT_TRUE(Input::GetKeyDown(key)) << SDL_GetKeyName(sdl);
        EXPECT_TRUE(Input::GetKey(key)) << SDL_GetKeyName(sdl);
        PushKey(sdl, false);
        DrawFrame();
        EXPECT_FALSE(Input::GetKey(key)) << SDL_GetKeyName(sdl);
    }
}

class PauseProbe : public Behaviour {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST_F(RenderSmokeTest, FocusAndMinimisingPauseAndResumeAndClosingQuits) {
    auto* probe = SceneObject::Create("Probe")->AddComponent<PauseProbe>();
    PushKey(SDLK_w, true);
    DrawFrame();
    ASSERT_TRUE(Input::GetKey(KeyCode::W));

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    DrawFrame();
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "keys held when focus went are let go";
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    DrawFrame();
    EXPECT_FALSE(Application::isPaused());

    // Minimised, the game clock stands still (a career countdown loses nothing); real time goes on.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    DrawFrame();
    EXPECT_TRUE(Application::isPaused());
    const float gameTime = Time::time(), realTime = Time::realtimeSinceStartup();
    for (int i = 0; i < 10; ++i) DrawFrame(0.5);
    EXPECT_FLOAT_EQ(Time::time(), gameTime);
    EXPECT_GT(Time::realtimeSinceStartup(), realTime + 4.9f);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    DrawFrame();
    EXPECT_FALSE(Application::isPaused());
    EXPECT_GT(Time::time(), gameTime);
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false, true, false}));

    EXPECT_FALSE(Application::quitRequested());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    DrawFrame();
    EXPECT_TRUE(Application::quitRequested());
}

// A full-screen ad over a running career level, in the window: it takes the keyboard (the
// held throttle is let go, keys pressed under it reach nothing: P does not pause, Esc does not
// leave), the countdown and the vehicle stand still, Esc closes it as its X does, and the
// level goes on from where it stood.
TEST_F(RenderSmokeTest, AFullScreenAdOverACareerLevelTakesTheKeysAndHoldsTheCountdown) {
    content::InstallBuildList();
    primary_ads::Sandbox::Get().Configure(
        primary_ads::SandboxConfig::Parse(R"({"units": {"default": {"latency": 0}}})"));
    primary_ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
    MenuManager::checklevel = 0;
    // What counts here is where the keys go, not the picture: Low draws a quarter of the pixels.
    QualitySettings::SetOverride(QualityLevel::Low);
    h.LoadScene("GamePlay");
    DrawFrame();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    SceneObject* start = FindObject("StartButton");
    ASSERT_NE(start, nullptr);
    const Vector2 at = UIAutomation::ScreenCenter(*start->GetComponent<RectTransform>());
    PushClick(static_cast<int>(at.x), static_cast<int>(at.y), true);
    PushClick(static_cast<int>(at.x), static_cast<int>(at.y), false);
    for (int i = 0; i < 4; ++i) DrawFrame();
    ASSERT_TRUE(gm->timescript->gameObject()->activeSelf()) << "the countdown runs";

    // Driving: the held arrow moves the rickshaw.
    PushKey(SDLK_UP, true);
    for (int i = 0; i < 20; ++i) DrawFrame();
    ASSERT_GT(gm->Rickshaw->forwardSpeed(), 1.0f);

    std::shared_ptr<primary_ads::InterstitialAd> ad;
    primary_ads::InterstitialAd::Load("interstitial-unit", {}, [&](auto loaded, auto) { ad = loaded; });
    for (int i = 0; i < 10 && !ad; ++i) DrawFrame();
    ASSERT_TRUE(ad);
    ad->Show();
    const float speed = gm->Rickshaw->forwardSpeed();
    DrawFrame();
    ASSERT_TRUE(primary_ads::Sandbox::Get().FullScreenOverlay());
    DrawFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow)) << "the ad took the held key";
    const float countdown = gm->timescript->time;
    const Vector3 where = gm->Rickshaw->transform()->position();
    // Keys under the ad: the arrow again, P (pause) and W reach nothing.
    PushKey(SDLK_UP, false);
    PushKey(SDLK_UP, true);
    PushKey(SDLK_p, true);
    PushKey(SDLK_w, true);
    for (int i = 0; i < 30; ++i) {
        DrawFrame(0.2);
        ASSERT_FALSE(Input::GetKey(KeyCode::UpArrow));
        ASSERT_FALSE(Input::GetKey(KeyCode::W));
    }
    EXPECT_FLOAT_EQ(gm->timescript->time, countdown) << "the countdown stood still under the ad";
    EXPECT_LT(Vector3::Distance(gm->Rickshaw->transform()->position(), where), 0.01f);
    EXPECT_FALSE(gm->Pausepanel->activeSelf()) << "P under the ad reached the game";

    PushKey(SDLK_ESCAPE, true);
    PushKey(SDLK_ESCAPE, false);
    DrawFrame();
    EXPECT_FALSE(primary_ads::Sandbox::Get().FullScreenOverlay()) << "Esc closes it";
    EXPECT_FALSE(Application::isPaused());
    EXPECT_FALSE(gm->Pausepanel->activeSelf());
    for (int i = 0; i < 15; ++i) DrawFrame(0.1);
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow)) << "the key still held from under the ad stays let go";
    EXPECT_LT(gm->timescript->time, countdown - 1.0f) << "the countdown runs again";
    EXPECT_LT(gm->Rickshaw->forwardSpeed(), speed) << "nothing accelerates without a new press";
    PushKey(SDLK_UP, false);
    PushKey(SDLK_p, false);
    PushKey(SDLK_w, false);
    DrawFrame();
}

// The main menu at the window's size: the top banner drawn in the dark strip made for it, the
// title below the strip. (RICKSHAW_RENDER_SHOTS=docs keeps the frame the README shows.)
TEST_F(RenderSmokeTest, MainMenuDrawsTheTopBannerInTheRoomMadeForIt) {
    content::InstallBuildList();
    primary_ads::Sandbox::Get().Configure(primary_ads::SandboxConfig::Parse(
        R"({"initialization": {"latency": 0.1}, "consent": {"required": false, "updateLatency": 0},
            "viewer": {"enabled": true, "appOpenSeconds": 0.5}, "units": {"default": {"latency": 0.2}}})"));
    h.LoadScene("MainMenu");
    auto* ads = Tarnwick::Ads::AdsController::Instance();
    for (int i = 0; i < 600 && !ads->objAdmob()->IsInitialized(); ++i) {
        DrawFrame(0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ads->objAdmob()->IsInitialized());
    DrawFrame(1.0);
    h.LoadScene("MainMenu");  // the networks' start withdrew the first request
    auto& sandbox = primary_ads::Sandbox::Get();
    for (int i = 0; i < 60 && (sandbox.VisibleBanners().empty() || sandbox.FullScreenOverlay()); ++i)
        DrawFrame(0.1);
    ASSERT_EQ(sandbox.VisibleBanners().size(), 1u);
    render::Image img = DrawFrame();
    const engine::Rect placed =
        render::AdOverlayLayer::ToFramebuffer(sandbox.VisibleBanners()[0].rect, 1280, 720);
    const int row = static_cast<int>(placed.y + placed.height / 2);
    EXPECT_NEAR(placed.yMax(), 720, 1) << "at the top";
    const Rgb strip{8, 9, 13};
    EXPECT_TRUE(Near(PixelAt(img, 20, row), strip, 4))
        << "the strip beside the banner " << Describe(PixelAt(img, 20, row));
    // Below the strip the menu's backdrop, then its title.
    auto* panel = FindObjectOfType<BannerPanel>();
    ASSERT_NE(panel, nullptr);
    const engine::Rect room = panel->rectTransform->screenRect();
    EXPECT_LE(room.y, placed.y + 0.5f);
    EXPECT_FALSE(Near(PixelAt(img, 20, static_cast<int>(room.y) - 4), strip, 4))
        << "the menu starts under the strip";
}

// A menu dialog's dim darkens the promotion tiles as it does the rest of the menu: the tiles
// draw under it, not over it.
TEST_F(RenderSmokeTest, MenuDialogsDimThePromotionTilesUnderThem) {
    content::InstallBuildList();
    h.LoadScene("MainMenu");
    auto tileShows = [] {
        for (CrossPromoItemDisplayer* t : FindObjectsOfType<CrossPromoItemDisplayer>())
            if (t->mainPanel && t->mainPanel->activeInHierarchy()) return true;
        return false;
    };
    for (int i = 0; i < 400 && !tileShows(); ++i) {
        DrawFrame(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(tileShows());
    // The left edge of the first tile: left of every dialog's card.
    CrossPromoItemDisplayer* first = nullptr;
    for (CrossPromoItemDisplayer* t : FindObjectsOfType<CrossPromoItemDisplayer>())
        if (t->name() == "PromoTile0") first = t;
    ASSERT_NE(first, nullptr);
    const engine::Rect tile = first->GetComponent<RectTransform>()->screenRect();
    const int x = static_cast<int>(tile.x + 6), y = static_cast<int>(tile.y + tile.height / 2);
    const Rgb open = PixelAt(DrawFrame(), x, y);
    for (const char* name : {"SettingsPanel", "RewardedPanel"}) {
        SCOPED_TRACE(name);
        SceneObject* panel = nullptr;
        for (engine::Image* image : FindObjectsOfType<engine::Image>(true))
            if (image->name() == name) panel = image->gameObject();
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        const Rgb dimmed = PixelAt(DrawFrame(), x, y);
        EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (open.r + open.g + open.b) / 2)
            << "the tile at " << x << ", " << y << " is " << Describe(dimmed) << " under the dim, "
            << Describe(open) << " without it";
        panel->SetActive(false);
    }
}

struct FillCase {
    const char* name;
    engine::Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vector2> filled, empty;  // points in the image's unit square
};

TEST_F(RenderSmokeTest, FilledImagesShowTheirPartByMethodOriginAndAmount) {
    using M = engine::Image::FillMethod;
    const FillCase cases[] = {
        {"horizontal from the left",
         M::Horizontal,
         0,
         true,
         0.3f,
         {{0.1f, 0.5f}, {0.25f, 0.9f}},
         {{0.4f, 0.5f}, {0.9f, 0.1f}}},
        {"horizontal from the right",
         M::Horizontal,
         1,
         true,
         0.3f,
         {{0.9f, 0.5f}},
         {{0.6f, 0.5f}, {0.1f, 0.5f}}},
        {"vertical from the bottom",
         M::Vertical,
         0,
         true,
         0.3f,
         {{0.5f, 0.1f}},
         {{0.5f, 0.4f}, {0.5f, 0.9f}}},
        {"vertical from the top", M::Vertical, 1, true, 0.3f, {{0.5f, 0.9f}}, {{0.5f, 0.6f}, {0.5f, 0.1f}}},
        // From the bottom, clockwise on screen: bottom, then left, then top.
        {"radial quarter from the bottom, clockwise",
         M::Radial360,
         0,
         true,
         0.25f,
         {{0.25f, 0.25f}},
         {{0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
        {"radial half from the top, counter-clockwise",
         M::Radial360,
         2,
         false,
         0.5f,
         {{0.2f, 0.3f}, {0.2f, 0.7f}},
         {{0.8f, 0.3f}, {0.8f, 0.7f}}},
        {"radial three quarters from the right, clockwise",
         M::Radial360,
         1,
         true,
         0.75f,
         {{0.75f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.75f}},
         {{0.75f, 0.75f}}},
    };
    MakeCamera({0, 0, -4}, {0, 0, 0}, Color::black());
    Canvas* canvas = Canvas::Create("Canvas");
    front->PumpEvents();
    auto* image = MakeElement<engine::Image>(canvas, "Dial", {640, 360}, {600, 600});
    image->type = engine::Image::Type::Filled;
    image->color = Color::white();
    for (const FillCase& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        render::Image img = DrawFrame();
        engine::Rect r = ScreenRectOf(image);
        auto at = [&](Vector2 u) {
            return PixelAt(img, static_cast<int>(r.x + u.x * r.width),
                           static_cast<int>(r.y + u.y * r.height));
        };
        for (Vector2 u : c.filled)
            EXPECT_TRUE(Near(at(u), {255, 255, 255})) << c.name << " at " << u.x << "," << u.y;
        for (Vector2 u : c.empty)
            EXPECT_TRUE(Near(at(u), {0, 0, 0})) << c.name << " at " << u.x << "," << u.y;
    }
}

// A 2 x 2 texture, pixel (0, 0) at the bottom left: red, blue along the bottom; green, yellow
// along the top.
std::shared_ptr<engine::Texture2D> Quadrants() {
    auto t = std::make_shared<engine::Texture2D>(2, 2);
    t->filterMode = engine::FilterMode::Point;
    t->wrapMode = engine::TextureWrapMode::Clamp;
    t->SetPixel(0, 0, Color::red());
    t->SetPixel(1, 0, Color::blue());
    t->SetPixel(0, 1, Color::green());
    t->SetPixel(1, 1, Color{1, 1, 0, 1});
    t->Apply();
    return t;
}

TEST_F(RenderSmokeTest, TexturesKeepTheirBottomLeftPixelAtTheBottomLeftOnMeshesAndImages) {
    auto texture = Quadrants();
    MakeCamera({0, 0, -3}, {0, 0, 0}, Color::black());
    MeshRenderer* box = MakeBox({-1.2f, 0, 0}, Color::white(), true);
    box->texture = texture;
    Canvas* canvas = Canvas::Create("Canvas");
    front->PumpEvents();
    auto* image = MakeElement<engine::Image>(canvas, "Picture", {1000, 360}, {300, 300});
    image->sprite = engine::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f});
    render::Image img = DrawFrame();

    const std::pair<Vector2, Rgb> quadrants[] = {{{0.25f, 0.25f}, {255, 0, 0}},
                                                 {{0.75f, 0.25f}, {0, 0, 255}},
                                                 {{0.25f, 0.75f}, {0, 255, 0}},
                                                 {{0.75f, 0.75f}, {255, 255, 0}}};
    // The box's near face spans x -1.7 .. -0.7 and y -0.5 .. 0.5 at z -0.5.
    for (auto [u, expected] : quadrants) {
        auto [x, y] = ScreenOf({0, 0, -3}, {0, 0, 0}, {-1.7f + u.x, -0.5f + u.y, -0.5f});
        Rgb p = PixelAt(img, x, y);
        EXPECT_TRUE(Near(p, expected)) << "box face at " << u.x << "," << u.y << ": " << Describe(p);
    }
    engine::Rect r = ScreenRectOf(image);
    for (auto [u, expected] : quadrants) {
        Rgb p = PixelAt(img, static_cast<int>(r.x + u.x * r.width), static_cast<int>(r.y + u.y * r.height));
        EXPECT_TRUE(Near(p, expected)) << "image at " << u.x << "," << u.y << ": " << Describe(p);
    }
}

// Lit from the camera's side, the near surface of every primitive faces the light and reads
// bright; with a wrong winding the renderer would cull it and show the dark far side instead.
TEST_F(RenderSmokeTest, EveryPrimitiveShowsItsLitNearSide) {
    const std::pair<PrimitiveMesh, const char*> kinds[] = {
        {PrimitiveMesh::Box, "box"},           {PrimitiveMesh::Sphere, "sphere"},
        {PrimitiveMesh::Cylinder, "cylinder"}, {PrimitiveMesh::Capsule, "capsule"},
        {PrimitiveMesh::Cone, "cone"},         {PrimitiveMesh::Plane, "plane"},
    };
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color::black());
    SceneObject* sun = SceneObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->ambient = 0.0f;
    light->shadows = false;
    sun->transform()->SetRotation(
        Quaternion::LookRotation(Vector3::forward()));  // travelling away from the camera
    MeshRenderer* shape = MakeBox({0, 0, 0}, Color{0.8f, 0.8f, 0.8f, 1}, false);
    shape->size = {2, 2, 2};
    for (auto [kind, name] : kinds) {
        shape->mesh = kind;
        // A plane lies flat; stood up it faces the camera.
        shape->transform()->SetRotation(kind == PrimitiveMesh::Plane ? Quaternion::Euler(-90, 0, 0)
                                                                     : Quaternion{});
        Rgb p = PixelAt(DrawFrame(), 640, 360);
        EXPECT_GT(p.r, 120) << name << ": " << Describe(p);
    }
}

// Low, Balanced, Medium and High differ where a player looks: the shadow beside a box, the size of the
// 3D pass, and how far away things are still drawn.
TEST_F(RenderSmokeTest, QualityLevelsChangeShadowsResolutionAndDrawDistance) {
    const Vector3 eye{0, 3, -6}, target{0, 0, 0};
    MakeCamera(eye, target);
    MakeSunlitBoxOnGround();
    // 300 m away, 5 degrees below the eye's horizon, past the ground's edge.
    const Vector3 farPoint = eye + Vector3{0, -0.0875f, 1}.normalized() * 300;
    MakeBox(farPoint, Color::red(), true)->size = {30, 30, 30};

    struct Case {
        QualityLevel level;
        bool shadow, far;
    };
    for (Case c : {Case{QualityLevel::High, true, true}, Case{QualityLevel::Medium, true, true},
                   Case{QualityLevel::Balanced, false, false}, Case{QualityLevel::Low, false, false}}) {
        QualitySettings::SetOverride(c.level);
        const char* name = QualitySettings::NameOf(c.level);
        DrawFrame();  // a shadow map refreshed every other frame is drawn by the second
        render::Image img = DrawFrame();
        auto at = [&](Vector3 world) {
            auto [x, y] = ScreenOf(eye, target, world);
            return PixelAt(img, x, y);
        };
        Rgb shade = at({1.0f, 0, 0}), sunny = at({-1.5f, 0, 0});
        EXPECT_EQ(sunny.r > shade.r + 40, c.shadow)
            << name << " sunny " << Describe(sunny) << " shade " << Describe(shade);
        const Rgb distant = at(farPoint);  // red, through some fog where the view ends near it
        EXPECT_EQ(distant.r > 120 && distant.g < 40, c.far) << name << " " << Describe(distant);
        const auto& stats = front->renderer().stats();
        const float scale = QualitySettings::ProfileOf(c.level).resolutionScale;
        EXPECT_EQ(stats.sceneWidth, static_cast<int>(std::lround(1280 * scale))) << name;
        EXPECT_EQ(stats.sceneHeight, static_cast<int>(std::lround(720 * scale))) << name;
    }
    QualitySettings::SetOverride(std::nullopt);
}

// Balanced draws what Low leaves out without a shadow map: a soft patch on the ground under a
// body that carries a blob shadow (where a shadow map falls, at High, it is not drawn), and
// its full-size picture goes through FXAA.
TEST_F(RenderSmokeTest, BalancedLaysBlobShadowsUnderBodies) {
    const Vector3 eye{0, 6, -8}, target{0, 0, 0};
    MakeCamera(eye, target);
    SceneObject* sun = SceneObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->ambient = 0.3f;
    light->shadows = false;  // the patch only, whatever the level
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3{0, -1, 0.2f}.normalized()));
    SceneObject* ground = SceneObject::Create("Ground");
    auto* g = ground->AddComponent<MeshRenderer>();
    g->mesh = PrimitiveMesh::Plane;
    g->size = {20, 1, 20};
    g->color = {0.6f, 0.6f, 0.6f, 1};
    SceneObject* body = SceneObject::Create("Body");
    body->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    auto* box = body->AddComponent<MeshRenderer>();
    box->center = {0, 1.5f, 0};
    box->size = {0.6f, 0.6f, 0.6f};
    box->emissive = true;
    body->AddComponent<BlobShadow>()->size = {3, 3};

    struct Case {
        QualityLevel level;
        bool blob, antialiased;
    };
    for (Case c : {Case{QualityLevel::Balanced, true, true}, Case{QualityLevel::Low, false, false},
                   Case{QualityLevel::High, false, true}}) {
        const char* name = QualitySettings::NameOf(c.level);
        QualitySettings::SetOverride(c.level);
        DrawFrame();
        render::Image img = DrawFrame();
        auto at = [&](Vector3 world) {
            auto [x, y] = ScreenOf(eye, target, world);
            return PixelAt(img, x, y);
        };
        // The box floats above the patch's centre; beside it the patch is dark, far out the
        // ground is bare.
        const Rgb under = at({0.6f, 0, -0.6f}), bare = at({6, 0, 2});
        EXPECT_EQ(under.r + 30 < bare.r, c.blob)
            << name << " under " << Describe(under) << " bare " << Describe(bare);
        EXPECT_EQ(front->renderer().stats().antialiased, c.antialiased) << name;
    }
    QualitySettings::SetOverride(std::nullopt);
}

// FXAA softens the staircase of a slanted edge into in-between shades and leaves flat areas
// as they are; the plain copy keeps the edge hard.
TEST_F(RenderSmokeTest, TheFxaaCopySmoothsSlantedEdgesAndKeepsFlatAreas) {
    MakeCamera({0, 0, -6}, {0, 0, 0});
    MeshRenderer* box = MakeBox({0, 0, 0}, Color::white(), true);
    box->size = {3, 3, 0.1f};
    box->transform()->SetRotation(Quaternion::Euler(0, 0, 25));
    render::DrawList list;
    list.Collect(World::Get().objects());
    ASSERT_TRUE(list.hasCamera);
    const auto view = render::SceneRenderer::CameraView(list.camera, 1280.0f / 720.0f);
    render::RenderTarget target;
    ASSERT_TRUE(target.Resize(1280, 720));
    for (auto filter : {render::RenderTarget::Filter::Copy, render::RenderTarget::Filter::Fxaa}) {
        const bool fxaa = filter == render::RenderTarget::Filter::Fxaa;
        target.Bind();
        front->renderer().scene().Draw(list, view, 0, 0, 1280, 720, true);
        target.CopyTo(0, 0, 0, 1280, 720, filter);
        const render::Image img = render::ReadFramebuffer(1280, 720);
        int between = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                const Rgb p = PixelAt(img, x, y);
                between += p.r > 10 && p.r < 245;
            }
        // The square's outline is about 1300 pixels long on screen.
        if (fxaa)
            EXPECT_GT(between, 600) << "the staircase blends";
        else
            EXPECT_LT(between, 20);
        EXPECT_TRUE(Near(PixelAt(img, 640, 360), {255, 255, 255}, 1)) << (fxaa ? "FXAA" : "copy");
        EXPECT_TRUE(Near(PixelAt(img, 100, 100), {0, 0, 0}, 1)) << (fxaa ? "FXAA" : "copy");
        window->Swap();
    }
}

// A particle is a soft round sprite turned to the camera: bright at its centre, fading towards
// its rim, and clear at the corners of its square, from whichever side it is seen.
TEST_F(RenderSmokeTest, ParticlesAreSoftRoundSpritesFacingTheCamera) {
    SceneObject* puff = SceneObject::Create("Puff");
    puff->transform()->SetPosition({0, 0, 0});
    puff->transform()->SetLocalScale({2, 2, 2});
    auto* sprite = puff->AddComponent<MeshRenderer>();
    sprite->mesh = PrimitiveMesh::Sprite;
    sprite->color = Color::white();
    sprite->emissive = true;
    SceneObject* camera = MakeCamera({0, 0, -6}, {0, 0, 0});
    for (Vector3 eye : {Vector3{0, 0, -6}, Vector3{6, 0, 0}, Vector3{-3, 4, 3}}) {
        SCOPED_TRACE("eye " + std::to_string(eye.x) + " " + std::to_string(eye.y) + " " +
                     std::to_string(eye.z));
        camera->transform()->SetPosition(eye);
        camera->transform()->LookAt({0, 0, 0});
        render::Image img = DrawFrame();
        auto [cx, cy] = ScreenOf(eye, {0, 0, 0}, {0, 0, 0});
        // The quad is 1.5 times the size, 3 m across: 1.5 m from the centre to its side.
        const int side = ScreenOf(eye, {0, 0, 0}, camera->transform()->right() * 1.5f).first - cx;
        ASSERT_GT(side, 20);
        const Rgb centre = PixelAt(img, cx, cy), half = PixelAt(img, cx + side / 2, cy),
                  corner = PixelAt(img, cx + side * 9 / 10, cy + side * 9 / 10);
        EXPECT_GT(centre.r, 200) << Describe(centre);
        EXPECT_LT(half.r, centre.r - 40) << Describe(half);
        EXPECT_GT(half.r, 20) << Describe(half);
        EXPECT_LT(corner.r, 8) << Describe(corner);
    }
}

// The governor as the window runs it: with Auto in force, frames forced over the budget in a 3D
// scene bring the renderer down a level, and fast frames bring it back; under a full-screen ad
// nothing changes, and a level chosen in the settings is left alone.
TEST_F(RenderSmokeTest, TheQualityGovernorFollowsForcedFrameTimes) {
    MakeCamera({0, 3, -6}, {0, 0, 0});
    MakeSunlitBoxOnGround();
    // The window's governor on a quicker clock, so that a few drawn frames make its verdicts.
    engine::QualityGovernor::Config config;
    config.warmup = 0.1;
    config.window = 0.5;
    config.minInterval = 1.0;
    config.retryAfter = 3.0;
    render::AutoQuality governor(QualityLevel::Medium, config);
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Medium);
    double clock = 0;
    // Each drawn frame stands for a tenth of a second of frames that cost `cost` each.
    auto frames = [&](double seconds, double cost) {
        for (const double end = clock + seconds; clock < end;) {
            DrawFrame();
            const auto& stats = front->renderer().stats();
            for (double part = 0; part < 0.1; part += cost) {
                clock += cost;
                governor.Frame(clock, cost, stats.instances > 0 && stats.sceneDrawCalls > 0, false);
            }
        }
    };
    frames(1.5, 1.0 / 30);
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Balanced);
    DrawFrame();
    EXPECT_TRUE(front->renderer().stats().antialiased) << "the renderer draws at the new level";
    EXPECT_EQ(front->renderer().stats().sceneWidth, 1280);

    primary_ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
    std::shared_ptr<primary_ads::InterstitialAd> ad;
    primary_ads::InterstitialAd::Load("interstitial-unit", {}, [&](auto loaded, auto) { ad = loaded; });
    for (int i = 0; i < 30 && !ad; ++i) DrawFrame(0.05);
    ASSERT_TRUE(ad);
    ad->Show();
    DrawFrame();
    ASSERT_TRUE(primary_ads::Sandbox::Get().FullScreenOverlay());
    frames(config.retryAfter + 1, 1.0 / 300);
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Balanced) << "no change under a full-screen ad";
    const engine::Rect close = render::AdOverlayLayer::CloseButtonRect(1280, 720);
    PushClick(static_cast<int>(close.center().x), static_cast<int>(close.center().y), true);
    PushClick(static_cast<int>(close.center().x), static_cast<int>(close.center().y), false);
    DrawFrame();
    DrawFrame();
    ASSERT_FALSE(primary_ads::Sandbox::Get().FullScreenOverlay());

    // Fast frames again, and Medium has rested for the retry time: up it goes.
    frames(1.5, 1.0 / 300);
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Medium);

    // A level chosen in the settings is not the governor's to change.
    QualitySettings::SetChoice(QualityLevel::High);
    frames(3, 1.0 / 20);
    EXPECT_EQ(QualitySettings::level(), QualityLevel::High);
    EXPECT_EQ(QualitySettings::autoLevel(), QualityLevel::Medium);
    QualitySettings::SetChoice(std::nullopt);
}

// The showroom lights the vehicle on show as a stage does: every vehicle outshines the room
// around it (floor, turntable, backdrop), at the lowest and the highest quality. The vehicle's
// pixels are those that change when it is taken away; the light casts no shadow meanwhile, so
// that the room stays the same without it.
TEST_F(RenderSmokeTest, ShowroomVehicleIsBrighterThanTheRoomAroundIt) {
    content::InstallBuildList();
    primary_ads::Sandbox::Get().Configure(
        primary_ads::SandboxConfig::Parse(R"({"units": {"default": {"fill": "never"}}})"));
    h.LoadScene("CarSelection");
    for (int i = 0; i < 5; ++i) DrawFrame();
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->gameObject()->name == "ShowroomCanvas") c->gameObject()->SetActive(false);
    FindObjectOfType<Turntable>()->SetEnabled(false);
    FindObjectOfType<Light>()->shadows = false;
    auto* screen = FindObjectOfType<CarSelectionScreen>();
    ASSERT_NE(screen, nullptr);
    auto luma = [](Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
    for (QualityLevel level : {QualityLevel::Low, QualityLevel::High}) {
        QualitySettings::SetOverride(level);
        for (size_t v = 0; v < screen->_spawnedVehicles.size(); ++v) {
            SCOPED_TRACE(std::string(QualitySettings::NameOf(level)) + " vehicle " + std::to_string(v));
            DrawFrame();
            const render::Image shown = DrawFrame();
            SceneObject* vehicle = vehicle::ActivePlayerVehicle()->gameObject();
            vehicle->SetActive(false);
            DrawFrame();
            const render::Image room = DrawFrame();
            vehicle->SetActive(true);
            double vehicleSum = 0, roomSum = 0;
            int vehiclePixels = 0, roomPixels = 0;
            for (int y = 0; y < shown.height; y += 2)
                for (int x = 0; x < shown.width; x += 2) {
                    const Rgb a = PixelAt(shown, x, y), b = PixelAt(room, x, y);
                    if (Near(a, b, 6)) {
                        roomSum += luma(a);
                        ++roomPixels;
                    } else {
                        vehicleSum += luma(a);
                        ++vehiclePixels;
                    }
                }
            ASSERT_GT(vehiclePixels, shown.width * shown.height / 4 / 50)
                << "the vehicle fills some of the view";
            const double vehicleLuma = vehicleSum / vehiclePixels, roomLuma = roomSum / roomPixels;
            EXPECT_GT(vehicleLuma, roomLuma * 1.5) << "vehicle " << vehicleLuma << ", room " << roomLuma;
            screen->NextVehicle();
        }
    }
    QualitySettings::SetOverride(std::nullopt);
}

// A sandbox banner's label, at every banner size and density, breaks only between its words
// and stays inside the banner, clear of the "Ad" badge ("Sandb / ox / banne / r" was drawn
// over a rectangle banner's edges).
TEST(AdOverlayLayoutTest, BannerLabelsBreakBetweenWordsInsideTheirBanner) {
    render::Font font(render::Font::DefaultPath());
    const engine::Vector2 sizes[] = {{320, 50}, {300, 250}, {728, 90}, {468, 60}};
    for (const char* label : {"Sandbox banner", "Rickshaw summer sale on every route"}) {
        for (engine::Vector2 dp : sizes) {
            for (float density : {1.0f, 1.5f, 2.75f}) {
                SCOPED_TRACE(std::string(label) + " on " + std::to_string(dp.x) + " x " +
                             std::to_string(dp.y) + " dp at " + std::to_string(density));
                const engine::Rect banner{100, 40, dp.x * density, dp.y * density};
                const render::AdOverlayLayer::BannerLayout layout =
                    render::AdOverlayLayer::LayOutBanner(font, banner, label);
                const engine::Rect& room = layout.label;
                EXPECT_TRUE(room.x >= banner.x && room.y >= banner.y && room.xMax() <= banner.xMax() &&
                            room.yMax() <= banner.yMax());
                EXPECT_FALSE(room.Overlaps(layout.badge));
                EXPECT_GE(layout.labelSize, 11.0f);
                const std::string_view text(label);
                const auto lines = font.Layout(text, layout.labelSize, room.width);
                float height = 0;
                for (const render::Font::Line& line : lines) {
                    const std::string_view words = text.substr(line.begin, line.end - line.begin);
                    EXPECT_LE(line.width, room.width) << words;
                    EXPECT_TRUE(line.begin == 0 || text[line.begin - 1] == ' ')
                        << "starts inside a word: " << words;
                    EXPECT_TRUE(line.end == text.size() || text[line.end] == ' ')
                        << "ends inside a word: " << words;
                    height += font.LineHeight(layout.labelSize);
                }
                EXPECT_LE(height, room.height);
            }
        }
    }
}

TEST(DeviceQualityTest, SoftwareRenderersStartBalancedAndGpusHigh) {
    const std::pair<const char*, QualityLevel> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", QualityLevel::Balanced},
        {"softpipe", QualityLevel::Balanced},
        {"Google SwiftShader", QualityLevel::Balanced},
        {"Apple Software Renderer", QualityLevel::Balanced},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", QualityLevel::High},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", QualityLevel::High},
        {"", QualityLevel::High},
    };
    for (auto [renderer, level] : cases) EXPECT_EQ(render::DeviceQuality::For(renderer), level) << renderer;
}

// Every scene of the build list draws a picture: not a blank screen and not one colour. A scene
// whose camera, light or canvas went missing, or a shader that failed for it, shows as one.
TEST_F(RenderSmokeTest, EveryShippedSceneDrawsAPictureOfManyColours) {
    content::InstallBuildList();
    for (const auto& entry : SceneManager::buildList()) {
        h.LoadScene(entry.name);
        render::Image img;
        for (int i = 0; i < 10; ++i) img = DrawFrame();
        std::map<int, int> counts;  // colours at 4 bits a channel, over every 4th pixel
        int samples = 0;
        for (int y = 0; y < img.height; y += 4)
            for (int x = 0; x < img.width; x += 4) {
                Rgb c = PixelAt(img, x, y);
                ++counts[(c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4)];
                ++samples;
            }
        int commonest = 0;
        for (auto [colour, n] : counts) commonest = std::max(commonest, n);
        EXPECT_GE(counts.size(), 12u) << entry.name;
        EXPECT_LT(commonest, samples * 0.85) << entry.name << ": one colour covers most of the screen";
    }
}

}  // namespace
