#include <gtest/gtest.h>

#include "platform/engine/QualitySettings.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Each step down costs the renderer less on every count, and each step differs from the next
// in something a player sees.
TEST(QualitySettingsTest, EachLevelAsksLessThanTheOneAbove) {
    engine::testing::Harness h;
    const QualityProfile& low = QualitySettings::ProfileOf(QualityLevel::Low);
    const QualityProfile& balanced = QualitySettings::ProfileOf(QualityLevel::Balanced);
    const QualityProfile& medium = QualitySettings::ProfileOf(QualityLevel::Medium);
    const QualityProfile& high = QualitySettings::ProfileOf(QualityLevel::High);
    for (auto [lower, upper] :
         {std::pair{&low, &balanced}, std::pair{&balanced, &medium}, std::pair{&medium, &high}}) {
        EXPECT_LE(lower->shadows, upper->shadows);
        EXPECT_LE(lower->shadowMapSize * lower->shadows, upper->shadowMapSize * upper->shadows);
        EXPECT_LE(lower->shadowDistance * lower->shadows, upper->shadowDistance * upper->shadows);
        EXPECT_LE(lower->resolutionScale, upper->resolutionScale);
        EXPECT_LT(lower->drawDistance, upper->drawDistance);
        EXPECT_GT(lower->minimapInterval, upper->minimapInterval);
        EXPECT_LE(lower->perPixelLighting, upper->perPixelLighting);
        EXPECT_LE(lower->skyGradient, upper->skyGradient);
        EXPECT_LE(lower->antialias, upper->antialias);
    }
    EXPECT_FALSE(low.shadows);
    EXPECT_FALSE(low.perPixelLighting);
    EXPECT_TRUE(high.perPixelLighting && high.skyGradient);
    EXPECT_LT(low.resolutionScale, 1.0f);
    EXPECT_EQ(high.resolutionScale, 1.0f);
    EXPECT_GT(high.shadowMapSize, medium.shadowMapSize);
    // Balanced is Low at full size, with blobs where Low has no shadows and FXAA for the edges.
    EXPECT_EQ(balanced.resolutionScale, 1.0f);
    EXPECT_FALSE(balanced.shadows);
    EXPECT_TRUE(balanced.blobShadows && balanced.antialias);
    EXPECT_FALSE(low.blobShadows || low.antialias);
    EXPECT_FALSE(medium.blobShadows || high.blobShadows) << "where the shadow map falls";
}

// Auto is in force until a level is chosen or set for the run; an override may ask for Auto
// over a stored choice. Only then does the automatic level show.
TEST(QualitySettingsTest, TheAutomaticLevelHoldsWhereNothingElseIsChosen) {
    engine::testing::Harness h;
    QualitySettings::SetAutoLevel(QualityLevel::Balanced);
    EXPECT_TRUE(QualitySettings::automatic());
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Balanced);
    QualitySettings::SetChoice(QualityLevel::High);
    EXPECT_FALSE(QualitySettings::automatic());
    EXPECT_EQ(QualitySettings::level(), QualityLevel::High);
    QualitySettings::SetOverrideAuto();
    EXPECT_TRUE(QualitySettings::automatic());
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Balanced);
    QualitySettings::SetOverride(QualityLevel::Low);
    EXPECT_FALSE(QualitySettings::automatic());
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Low);
    QualitySettings::SetOverride(std::nullopt);
    EXPECT_EQ(QualitySettings::level(), QualityLevel::High);
    const uint64_t before = QualitySettings::version();
    QualitySettings::SetAutoLevel(QualityLevel::Medium);
    EXPECT_GT(QualitySettings::version(), before);
}

TEST(QualitySettingsTest, NamesReadBackInAnyCase) {
    for (QualityLevel l :
         {QualityLevel::Low, QualityLevel::Balanced, QualityLevel::Medium, QualityLevel::High})
        EXPECT_EQ(QualitySettings::Parse(QualitySettings::NameOf(l)), l);
    EXPECT_EQ(QualitySettings::Parse("Balanced"), QualityLevel::Balanced);
    EXPECT_EQ(QualitySettings::Parse("medium"), QualityLevel::Medium);
    EXPECT_EQ(QualitySettings::Parse("HIGH"), QualityLevel::High);
    EXPECT_EQ(QualitySettings::Parse(""), std::nullopt);
    EXPECT_EQ(QualitySettings::Parse("ultra"), std::nullopt);
}

}  // namespace
