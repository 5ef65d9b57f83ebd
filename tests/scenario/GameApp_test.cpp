// The game's command line.
#include "apps/game/GameApp.h"

#include <gtest/gtest.h>

using Halvorn::GameApp;

// Passes argument arrays straight to ParseOptions and checks the options it returns: error stays
// empty for a good line and holds the complaint for a bad one.
TEST(GameApp, ParsesItsFlagsAndLeavesGameArgumentsAlone) {
    const char* argv[] = {"halvorn", "--headless", "--data-dir", "/tmp/d", "--frames", "10", "-clientType", "Server",
                          "--seconds", "2.5"};
    // The 10 counts every argv entry, program name included, so it must change with the array.
    auto o = GameApp::ParseOptions(10, argv);
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.frames, 10);
    // Placed after -clientType and Server, so it also shows that parsing carries on past them.
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
}

TEST(GameApp, RefusesBadFlags) {
    struct Case {
        std::vector<const char*> argv;
        const char* error;
    } cases[] = {
        {{"halvorn", "--frames"}, "--frames needs a value"},
        {{"halvorn", "--frames", "ten"}, "--frames needs a whole number"},
        {{"halvorn", "--seconds", "-1"}, "--seconds needs a number"},
        {{"halvorn", "--fullscreen"}, "unknown option '--fullscreen'"},
    };
    for (auto& c : cases) {
        auto o = GameApp::ParseOptions(static_cast<int>(c.argv.size()), c.argv.data());
        // A substring match: wording around the expected text may vary.
        EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
    }
}
