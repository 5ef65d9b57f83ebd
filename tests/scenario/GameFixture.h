// A fresh copy of the staged game (halvorn_Data and packages) in a temporary install folder, with the game's
// types registered and the first scene opened, ready for stepped frames.
#pragma once

#include "tests/support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace TestSupport {

class GameFixture : public ::testing::Test {
protected:
    TempDir install;
    std::string dataDir() const { return (install / "halvorn_Data").string(); }
    std::string playerDir() const { return (install / "player").string(); }

    void SetUp() override;
    void TearDown() override;
    // Loads the first built-in scene (it opens at the end of the next frame).
    void OpenFirstScene();
    // Copies a folder staged beside the game's data folder (an add-on bundle, the mods) into the install.
    void StageFromGame(const std::string& folder);
    // Steps 1/60 s frames until pred holds or `seconds` of game time pass; true when it held. Frames are
    // spaced a little in real time so loader threads keep up.
    bool RunUntil(const std::function<bool()>& pred, float seconds);
    // Steps frames until the start screen shows its buttons, at most `seconds` of game time; true when it did.
    bool ReachStartButtons(float seconds);
};

// The game fixture with the desktop window open on the shared Xvfb display; the test is skipped where no such
// display can run.
class WindowedGameFixture : public GameFixture {
protected:
    bool windowed = false;
    // Call from SetUp after GameFixture::SetUp.
    void OpenWindow(int width, int height);
    void TearDown() override;
};

}  // namespace TestSupport
