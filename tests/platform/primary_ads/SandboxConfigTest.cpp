/*
 * Checks how JSON becomes a SandboxConfig: what an omitted field falls back to, which input is
 * refused and what the error says, and which keys are skipped. The parsing tests work on strings
 * alone. The last test uses the SandboxTest harness, because it writes files to the data directory
 * and then reads the settings back from the live Sandbox.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/primary_ads/SandboxFixture.h"

namespace primary_ads::test {
namespace {

// Edits to the sample file must keep to these limits: every unit fills, no latency is above 1 s,
// consent is not required, the reward comes after 5 s and at least one adapter is listed.
TEST(SandboxConfigTest, SampleFileFillsEveryUnitQuickly) {
    SandboxConfig c = SandboxConfig::Load(Sandbox::DefaultConfigPath());
    EXPECT_EQ(c.defaultUnit.fill, SandboxConfig::Unit::Fill::Always);
    EXPECT_LE(c.defaultUnit.latency, 1.0);
    for (const auto& [id, unit] : c.units) {
        EXPECT_EQ(unit.fill, SandboxConfig::Unit::Fill::Always) << id;
        EXPECT_LE(unit.latency, 1.0) << id;
    }
    EXPECT_FALSE(c.consent.required);
    EXPECT_EQ(c.rewardAfterSeconds, 5.0);
    EXPECT_FALSE(c.initialization.adapters.empty());
}

TEST(SandboxConfigTest, UnitEntriesStartAsACopyOfTheDefault) {
    // "x" stands before "default" in the text and still gets its latency and error, so the copy
    // does not depend on the order of the entries.
    SandboxConfig c = SandboxConfig::Parse(R"({"units": {
        "x": {"fill": "never"},
        "default": {"latency": 0.7, "error": {"code": 9, "message": "m", "domain": "d"}}}})");
    const auto& x = c.UnitFor("x");
    EXPECT_EQ(x.fill, SandboxConfig::Unit::Fill::Never);
    EXPECT_DOUBLE_EQ(x.latency, 0.7);
    EXPECT_EQ(x.error, (SandboxConfig::ErrorSpec{9, "m", "d"}));
    EXPECT_DOUBLE_EQ(c.UnitFor("unlisted").latency, 0.7);
    // The default entry leaves out fill, so this value comes from the built-in settings.
    EXPECT_EQ(c.UnitFor("unlisted").fill, SandboxConfig::Unit::Fill::Always);
}

struct BadCase {
    const char* json;
    // Text that the error message must contain, usually the dotted path of the refused field.
    const char* mentions;
};

class SandboxConfigErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(SandboxConfigErrorTest, RefusesWithTheFieldsPath) {
    try {
        SandboxConfig::Parse(GetParam().json);
        // FAIL() records the failure and returns, so it does not land in the catch below. An
        // exception of another type is not caught here and fails the test too.
        FAIL() << "accepted " << GetParam().json;
    } catch (const SandboxConfigError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

// The misspelt intersitialSeconds has to stay misspelt, as it is the unknown field under test.
INSTANTIATE_TEST_SUITE_P(
    Cases, SandboxConfigErrorTest,
    ::testing::Values(
        BadCase{"{not json", "not valid JSON"},
        BadCase{R"({"units": {"default": {"fill": "sometimes"}}})", "units.default.fill"},
        BadCase{R"({"units": {"u1": {"fill": 1.5}}})", "units.u1.fill"},
        BadCase{R"({"units": {"u1": {"latency": -1}}})", "units.u1.latency"},
        BadCase{R"({"viewer": {"intersitialSeconds": 2}})", "viewer.intersitialSeconds: unknown field"},
        BadCase{R"({"seed": -4})", "seed"},
        BadCase{R"({"consent": {"formOutcome": "maybe"}})", "consent.formOutcome"},
        BadCase{R"({"initialization": {"adapters": {"a": "sleepy"}}})", "initialization.adapters.a"},
        BadCase{R"({"paid": {"banner": {"valueMicros": 1.5}}})", "paid.banner.valueMicros"},
        BadCase{R"({"eventsOnWorkerThread": "yes"})", "eventsOnWorkerThread"}));

// Keys with a leading underscore are skipped at the top level and inside a section, where other
// unknown keys are refused.
TEST(SandboxConfigTest, CommentKeysAreIgnored) {
    SandboxConfig c = SandboxConfig::Parse(R"({"_about": "x", "viewer": {"_note": 1, "formSeconds": 3}})");
    EXPECT_DOUBLE_EQ(c.viewer.formSeconds, 3);
}

TEST_F(SandboxTest, ConfigFileGivenOnTheCommandLineIsReadByTheSandbox) {
    std::string good = h.dataDir() + "/good.json", bad = h.dataDir() + "/bad.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // SetConfigPath reads it.
    std::ofstream(good) << R"({"seed": 99, "units": {"default": {"latency": 0.05}}})";
    std::ofstream(bad) << R"({"units": {"default": {"fill": "sometimes"}}})";

    // A bad or missing file is refused by SetConfigPath itself, not later when the sandbox is
    // used.
    EXPECT_THROW(Sandbox::SetConfigPath(bad), SandboxConfigError);
    EXPECT_THROW(Sandbox::SetConfigPath(h.dataDir() + "/missing.json"), SandboxConfigError);
    Sandbox::SetConfigPath(good);
    EXPECT_EQ(Sandbox::ConfigPath(), good);
    EXPECT_EQ(Sandbox::Get().config().seed, 99u);
    EXPECT_DOUBLE_EQ(Sandbox::Get().config().defaultUnit.latency, 0.05);
}

}  // namespace
}  // namespace primary_ads::test
