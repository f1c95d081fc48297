/*
 * Checks the built-in quality profiles against one another and the conversion between levels and
 * their names. The first test walks neighbouring profiles in ascending order, comparing them pair
 * by pair, then pins what the ends of the range must offer. The second sends names through NameOf
 * and Parse. The pairwise expectations are relations rather than figures, so a profile can be
 * retuned as long as the ordering holds.
 */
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
    const QualityProfile& medium = QualitySettings::ProfileOf(QualityLevel::Medium);
    const QualityProfile& high = QualitySettings::ProfileOf(QualityLevel::High);
    for (auto [lower, upper] : {std::pair{&low, &medium}, std::pair{&medium, &high}}) {
        EXPECT_LE(lower->shadows, upper->shadows);
        // Size and distance are multiplied by the shadows flag, so a level with shadows off counts
        // as zero whatever size it stores.
        EXPECT_LE(lower->shadowMapSize * lower->shadows, upper->shadowMapSize * upper->shadows);
        EXPECT_LE(lower->shadowDistance * lower->shadows, upper->shadowDistance * upper->shadows);
        EXPECT_LE(lower->resolutionScale, upper->resolutionScale);
        EXPECT_LT(lower->drawDistance, upper->drawDistance);
        EXPECT_GT(lower->minimapInterval, upper->minimapInterval);
        EXPECT_LE(lower->perPixelLighting, upper->perPixelLighting);
        EXPECT_LE(lower->skyGradient, upper->skyGradient);
    }
    EXPECT_FALSE(low.shadows);
    EXPECT_FALSE(low.perPixelLighting);
    EXPECT_TRUE(high.perPixelLighting && high.skyGradient);
    EXPECT_LT(low.resolutionScale, 1.0f);
    EXPECT_EQ(high.resolutionScale, 1.0f);
    EXPECT_GT(high.shadowMapSize, medium.shadowMapSize);
}

TEST(QualitySettingsTest, NamesReadBackInAnyCase) {
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
        EXPECT_EQ(QualitySettings::Parse(QualitySettings::NameOf(l)), l);
    EXPECT_EQ(QualitySettings::Parse("medium"), QualityLevel::Medium);
    EXPECT_EQ(QualitySettings::Parse("HIGH"), QualityLevel::High);
    // Empty or unknown text gives nullopt rather than some default level, so a caller can tell it
    // from a valid name.
    EXPECT_EQ(QualitySettings::Parse(""), std::nullopt);
    EXPECT_EQ(QualitySettings::Parse("ultra"), std::nullopt);
}

}  // namespace
