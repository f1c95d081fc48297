/*
 * Checks where configuration files are looked for and which source decides: the data folder beside
 * the executable, the directory in RICKSHAW_CONFIG_DIR, the names in a RunConfig, or the folder
 * given to a Harness. Remote config, ads sandbox, device profile and build settings are the
 * readers asked for their paths or contents. Each test builds its folders under a temporary root
 * that the fixture makes and removes. Harness and WorldScope apply their settings for their own
 * lifetime, so the nesting of blocks is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/android/DeviceProfile.h"
#include "platform/app_services/RemoteConfig.h"
#include "platform/engine/GameData.h"
#include "platform/engine/World.h"
#include "platform/engine/WorldScope.h"
#include "platform/primary_ads/Sandbox.h"
#include "services/core/BuildSettings.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;

class GameDataTest : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/rickshaw-gamedata-XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override {
        // The environment belongs to the whole process: left set, the variable would point later
        // tests at a folder deleted below. Unsetting it does no harm where it was never set.
        unsetenv("RICKSHAW_CONFIG_DIR");
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        fs::remove_all(root, ec);
    }
    void MakeShare(const fs::path& share) { fs::create_directories(share / "config"); }
};

TEST_F(GameDataTest, FolderIsFoundBesideTheBuiltOrTheInstalledExecutable) {
    // In the built layout share/ lies inside the executable's folder; in the installed one it lies
    // next to bin/, one level up.
    MakeShare(root / "build" / "share" / "rickshaw");
    MakeShare(root / "usr" / "share" / "rickshaw");
    fs::create_directories(root / "usr" / "bin");
    fs::create_directories(root / "elsewhere" / "share" / "rickshaw");  // no config/: not a data folder
    EXPECT_EQ(engine::GameData::FindFolder((root / "build").string()),
              (root / "build/share/rickshaw").string());
    EXPECT_EQ(engine::GameData::FindFolder((root / "usr/bin").string()),
              (root / "usr/share/rickshaw").string());
    // "Not found" is an empty string, not an exception, and an empty starting folder gives the
    // same answer.
    EXPECT_EQ(engine::GameData::FindFolder((root / "elsewhere").string()), "");
    EXPECT_EQ(engine::GameData::FindFolder(""), "");
    // The test binary itself runs from the build tree, which links the sources' config/.
    EXPECT_TRUE(fs::exists(engine::GameData::ConfigFile("build-settings.json")));
}

// One setting moves every shipped configuration file at once.
TEST_F(GameDataTest, ConfigDirFromTheEnvironmentAppliesToEveryConfigFile) {
    engine::testing::Harness h;
    const std::string dir = (root / "mine").string();
    // Set after the Harness was made and still obeyed, so the variable is read when a path is
    // asked for.
    setenv("RICKSHAW_CONFIG_DIR", dir.c_str(), 1);
    EXPECT_EQ(app_services::RemoteConfig::DefaultConfigUrl(), "file://" + dir + "/remote-config.json");
    EXPECT_EQ(primary_ads::Sandbox::DefaultConfigPath(), dir + "/ads-sandbox.json");
    EXPECT_EQ(android::DeviceProfile::DefaultPath(), dir + "/device-profile.json");
    EXPECT_EQ(Tarnwick::BuildSettings::Path(), dir + "/build-settings.json");
}

// A file the run names wins over the shipped one, for each of the four.
TEST_F(GameDataTest, RunConfigNamesTheFilesTheStandInsRead) {
    engine::RunConfig config;
    config.remoteConfig = "file:///r.json";
    config.adsSandbox = (root / "a.json").string();
    config.deviceProfile = "/d.json";
    config.buildSettings = "/b.json";
    // Only this file is created; the other three names come back although no such file was made.
    std::ofstream(config.adsSandbox) << "{}";
    // The config is complete before it is passed in, and it applies until the scope ends with the
    // test.
    engine::WorldScope scope(std::make_unique<engine::VirtualClock>(), config);
    EXPECT_EQ(app_services::RemoteConfig::ConfigUrl(), "file:///r.json");
    EXPECT_EQ(primary_ads::Sandbox::ConfigPath(), config.adsSandbox);
    EXPECT_EQ(android::DeviceProfile::Path(), "/d.json");
    EXPECT_EQ(Tarnwick::BuildSettings::Path(), "/b.json");
}

// A test program outside the build tree names the game data; the harness's world reads every
// shipped file from there, and the folder beside the executable is back once it ends.
TEST_F(GameDataTest, AHarnessReadsTheGameDataFolderItIsGiven) {
    const fs::path data = root / "data";
    fs::create_directories(data / "config");
    for (const auto& entry : fs::directory_iterator(fs::path(RICKSHAW_SOURCE_DIR) / "config"))
        fs::copy(entry.path(), data / "config" / entry.path().filename(), fs::copy_options::recursive);
    // Replaces the copied profile with one that is easy to tell apart. The stream is a temporary,
    // so the file is written and closed before the Harness reads it.
    std::ofstream(data / "config" / "device-profile.json", std::ios::trunc)
        << R"({"manufacturer": "Elsewhere", "model": "Out Of Tree"})";
    const std::string beside = engine::GameData::Folder();
    {
        engine::testing::Harness h(1, data.string());
        EXPECT_EQ(engine::GameData::Folder(), data.string());
        EXPECT_EQ(Tarnwick::BuildSettings::Path(), (data / "config" / "build-settings.json").string());
        EXPECT_EQ(android::DeviceProfile::Current().model, "Out Of Tree");
        {
            // It is given no folder, and neither its start nor its end may reset the one the outer
            // harness set.
            engine::testing::Harness inner;  // a harness inside it keeps the folder
            EXPECT_EQ(engine::GameData::Folder(), data.string());
        }
        EXPECT_EQ(engine::GameData::Folder(), data.string());
    }
    EXPECT_EQ(engine::GameData::Folder(), beside);
    engine::testing::Harness h;
    // The shipped model is back, so the profile read in the earlier world is not carried over into
    // this one.
    EXPECT_EQ(android::DeviceProfile::Current().model, "Rickshaw Desktop");
}

TEST_F(GameDataTest, AHarnessRefusesAFolderWithoutConfiguration) {
    fs::create_directories(root / "empty");
    try {
        // The constructor has to throw; reaching the next line is the failure. The message must
        // name the folder, so whoever passed it can see which one was refused.
        engine::testing::Harness h(1, (root / "empty").string());
        ADD_FAILURE() << "a folder without config/ was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find((root / "empty").string() + " has no config/"),
                  std::string::npos)
            << e.what();
    }
    // No destructor runs for an object whose constructor threw, so the refused folder must not
    // have been left in force.
    EXPECT_EQ(engine::GameData::Folder(),
              engine::GameData::FindFolder(fs::path(RICKSHAW_BINARY).parent_path()));
}

}  // namespace
