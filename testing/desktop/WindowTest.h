// Window test helpers: the private Xvfb display the window tests share, opening the desktop window on it, and
// what the window shows, read back as a picture.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/XvfbServer.h"
#include "engine/render/ScreenCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

namespace TestSupport {

// A fixture whose tests need the display: SetUpTestSuite starts (or finds) it; a test's SetUp skips, with `why`,
// where there is none.
struct WindowTest : ::testing::Test {
    static inline Engine::XvfbServer* server = nullptr;
    static inline std::string why;
    static void SetUpTestSuite() { server = Engine::XvfbServer::Shared(why); }
};

// Opens the desktop window at the given size.
inline bool OpenWindow(const char* title, int width, int height) {
    Engine::WindowOptions o;
    o.title = title;
    o.width = width;
    o.height = height;
    return Engine::DesktopWindow::Open(o);
}

// Draws a frame, asks for a screenshot, draws the next frame (which writes it) and reads the file back. A frame
// that fails or a file that does not decode is a test failure, and then there is no picture.
inline std::shared_ptr<Engine::Texture> WindowShot() {
    TempDir dir;
    const std::string path = (dir / "shot.png").string();
    if (!Engine::DesktopWindow::Frame(1.0f / 60.0f)) {
        ADD_FAILURE() << "the frame before the screenshot failed";
        return nullptr;
    }
    Engine::ScreenCapture::CaptureScreenshot(path);
    if (!Engine::DesktopWindow::Frame(1.0f / 60.0f)) {
        ADD_FAILURE() << "the frame that writes the screenshot failed";
        return nullptr;
    }
    std::string error;
    auto shot = Engine::Texture::FromImageBytes(ReadFile(path), error);
    EXPECT_TRUE(shot) << error;
    return shot;
}

// One pixel's red, green and blue.
struct Rgb {
    int r, g, b;
};

// The pixel at x of an RGBA8 picture, rows counted from the top.
inline Rgb At(const Engine::Texture& t, int x, int yFromTop) {
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * t.width + x) * 4;
    return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2]};
}

inline std::ostream& operator<<(std::ostream& os, Rgb p) { return os << p.r << "," << p.g << "," << p.b; }

}  // namespace TestSupport
