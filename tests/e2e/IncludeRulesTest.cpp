// scripts/check-includes over a small tree that breaks each layer rule once: every breach is
// named, and a tree that keeps the rules passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// Builds throwaway source trees and runs the layer checker script over them, comparing its exit
// code and messages. Each test first writes a tree that must pass, so that a later failure can
// only come from the files added afterwards. The breaking files then go in together and a single
// run has to report them all. Besides looking for each message, the tests match the total, which
// would show a finding too many.
void Write(const fs::path& root, const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
}

// The root is passed as the script's only argument, so it judges the small tree and not the
// project it belongs to.
e2e::Outcome Check(const fs::path& root) {
    return e2e::Shell("python3 " + std::string(RICKSHAW_SOURCE_DIR) + "/scripts/check-includes " +
                      root.string());
}

TEST(IncludeRulesTest, EveryBreachOfTheLayersIsNamed) {
    e2e::TempDir dir("rickshaw-includes");
    const fs::path root = dir.path();
    // Files that keep the rules.
    Write(root, "platform/engine/Log.h", "#pragma once\n");
    Write(root, "platform/vehicle/Car.h", "#pragma once\n#include \"platform/engine/Log.h\"\n");
    // The same header is included by a test below, which passes, and later by
    // platform/vehicle/Wheels.cpp, which is refused as reaching inside the engine.
    Write(root, "platform/engine/physics/PhysicsDetail.h", "#pragma once\n");
    Write(root, "tests/platform/engine/PhysicsTest.cpp",
          "#include \"platform/engine/physics/PhysicsDetail.h\"\n");
    Write(root, "game/shell/Menu.h", "#pragma once\n#include \"platform/vehicle/Car.h\"\n");
    // career may include shell. game/shell/Down.cpp tries the opposite direction later and is
    // refused.
    Write(root, "game/career/Level.h", "#pragma once\n#include \"game/shell/Menu.h\"\n");
    Write(root, "game/endless/Run.h", "#pragma once\n#include <vector>\n");
    Write(root, "tests/support/Harness.h", "#pragma once\n");
    Write(root, "services/core/Singleton.h", "#pragma once\n");
    Write(root, "services/remote/Manager.h", "#pragma once\n#include \"services/core/Singleton.h\"\n");
    // A file directly under services may include services/remote, while the breaches show that
    // services/runtime and services/core may not.
    Write(root, "services/ServiceSystems.cpp", "#include \"services/remote/Manager.h\"\n");
    // A key given as a named constant passes here, and a literal key passes in the test file
    // written next. A literal in production code is one of the breaches.
    Write(root, "game/shell/Wallet.cpp", "int cash = engine::Settings::GetInt(GameKeys::kCash);\n");
    Write(root, "tests/game/WalletTest.cpp", "EXPECT_EQ(engine::Settings::GetInt(\"Cash\"), 0);\n");
    // The second Check runs only when the assertion fails, to supply the message.
    ASSERT_EQ(Check(root).exitCode, 0) << Check(root).err;

    // Sixteen files give fifteen findings, because the last two headers include each other and are
    // reported as one cycle.
    const std::vector<std::pair<std::string, std::string>> breaches = {
        // path, text  -> the line names the file and what it may not include
        {"platform/engine/Up.cpp", "#include \"game/shell/Menu.h\"\n"},
        {"platform/minimap.cpp", "#include \"platform/vehicle/Car.h\"\n"},
        {"game/career/Cross.cpp", "#include \"game/endless/Run.h\"\n"},
        {"game/career/Climb.cpp", "#include \"../endless/Run.h\"\n"},
        {"game/shell/menus/Back.cpp", "#include \"../Menu.h\"\n"},  // even within one layer
        {"game/shell/Down.cpp", "#include <game/career/Level.h>\n"},
        {"app/Main.cpp", "#include \"tests/support/Harness.h\"\n"},
        {"fuzz/f.cpp", "#include \"game/shell/Menu.h\"\n"},
        {"tools/Loose.cpp", "\n"},
        {"game/shell/Odd.cc", "\n"},
        {"platform/vehicle/Wheels.cpp", "#include \"platform/engine/physics/PhysicsDetail.h\"\n"},
        {"services/runtime/Advisor.cpp", "#include \"services/remote/Manager.h\"\n"},
        {"services/core/Ids.cpp", "#include \"services/remote/Manager.h\"\n"},
        {"game/endless/Coins.cpp", "void Add() { engine::Settings::SetInt(\"Csah\", 1); }\n"},
        {"game/endless/A.h", "#pragma once\n#include \"game/endless/B.h\"\n"},
        {"game/endless/B.h", "#pragma once\n#include \"game/endless/A.h\"\n"},
    };
    // Everything is written before the one check, so a checker that stopped at its first finding
    // would fail here.
    for (const auto& [path, text] : breaches) Write(root, path, text);
    const e2e::Outcome r = Check(root);
    EXPECT_EQ(r.exitCode, 1);
    // Messages about an include carry ":1", the line of the directive. Those for tools/Loose.cpp
    // and game/shell/Odd.cc have no line, since the file itself is at fault. Their order in the
    // output does not matter.
    for (const char* line : {
             "platform/engine/Up.cpp:1: engine may not include game/shell/Menu.h",
             "platform/minimap.cpp:1: minimap may not include platform/vehicle/Car.h",
             "game/career/Cross.cpp:1: game/career may not include game/endless/Run.h",
             "game/career/Climb.cpp:1: includes ../endless/Run.h with \"..\"",
             "game/shell/menus/Back.cpp:1: includes ../Menu.h with \"..\"",
             "game/shell/Down.cpp:1: game/shell may not include game/career/Level.h",
             "app/Main.cpp:1: app may not include tests/support/Harness.h",
             "fuzz/f.cpp:1: fuzzers may not include game/shell/Menu.h",
             "tools/Loose.cpp: not part of any target",
             "game/shell/Odd.cc: no target builds this kind of file",
             "platform/vehicle/Wheels.cpp:1: vehicle may not include "
             "platform/engine/physics/PhysicsDetail.h: "
             "inside the engine",
             "services/runtime/Advisor.cpp:1: services/runtime may not include services/remote/Manager.h",
             "services/core/Ids.cpp:1: services/core may not include services/remote/Manager.h",
             "game/endless/Coins.cpp:1: a settings key written as a literal",
             "headers include each other: game/endless/A.h -> game/endless/B.h -> game/endless/A.h",
         })
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    EXPECT_NE(r.err.find("15 include(s) break the layers"), std::string::npos) << r.err;
}

// The world's header reaches at most 25 production files (through any header), and only the
// facade line asks for the ambient world; tests may do both.
TEST(IncludeRulesTest, TheWorldStaysBehindTheFacadeLine) {
    e2e::TempDir dir("rickshaw-world-users");
    const fs::path root = dir.path();
    Write(root, "platform/engine/World.h", "#pragma once\n");
    Write(root, "platform/engine/Core.h", "#pragma once\n#include \"platform/engine/World.h\"\n");
    Write(root, "platform/engine/api/CurrentWorld.cpp",
          "#include \"platform/engine/World.h\"\nint* p = &World::Get().x;\n");
    // Writes User1 to User24, which reach the world only through Core.h. One further file from the
    // engine side brings the count to exactly 25, the highest that passes.
    for (int i = 1; i < 25; ++i)
        Write(root, "game/shell/User" + std::to_string(i) + ".cpp", "#include \"platform/engine/Core.h\"\n");
    // Neither the include nor the call counts in a test. If it did, the limit would already be
    // passed.
    Write(root, "tests/WorldTest.cpp", "#include \"platform/engine/World.h\"\nauto& w = World::Get();\n");
    // The call is named only in a comment, so a plain text search would wrongly report this file.
    Write(root, "content/Quiet.cpp", "// World::Get() is not called here\n");
    ASSERT_EQ(Check(root).exitCode, 0) << Check(root).err;

    // One more user makes 26, the first count over the limit.
    Write(root, "game/shell/User25.cpp", "#include \"platform/engine/Core.h\"\n");
    // Has no include of the world's header, so it breaks only the rule on calls and leaves the
    // count of 26 alone.
    Write(root, "content/Ambient.cpp", "void F() { engine::World::Get().Frame(0); }\n");
    const e2e::Outcome r = Check(root);
    EXPECT_EQ(r.exitCode, 1);
    for (const char* line : {
             "26 production files reach platform/engine/World.h (at most 25): game/shell/User1.cpp",
             "content/Ambient.cpp:1: calls World::Get() outside the facade line",
         })
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    EXPECT_NE(r.err.find("2 include(s) break the layers"), std::string::npos) << r.err;
}

}  // namespace
