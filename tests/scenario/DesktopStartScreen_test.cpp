// The real start-up in the desktop window under a private Xvfb: the start screen draws, a screenshot of it is
// written, and a click on the Start button in the window's event queue reaches the button's listeners.
// Skipped, with the reason, where no Xvfb program is installed.
#include "tests/scenario/GameFixture.h"

#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/EventInjector.h"
#include "engine/desktop/XvfbServer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/scene/Scene.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/startup/StartUp.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {
struct DesktopStartScreenTest : TestSupport::WindowedGameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        OpenWindow(800, 600);
    }
    bool RunWindowUntil(const std::function<bool()>& pred, float seconds) {
        const double end = Engine::Time::timeAsDouble() + seconds;
        while (Engine::Time::timeAsDouble() < end) {
            if (pred()) return true;
            if (!Engine::DesktopWindow::Frame(1.0f / 60.0f)) return false;
        }
        return pred();
    }
    static StartUp* startUp() { return Engine::Entity::FindObjectOfType<StartUp>(true); }
};
}  // namespace

TEST_F(DesktopStartScreenTest, TheStartScreenDrawsAndItsStartButtonTakesClicks) {
    OpenFirstScene();
    ASSERT_TRUE(RunWindowUntil([] { return startUp() && startUp()->startButtonsShown(); }, 10.0f));

    TestSupport::TempDir dir;
    const std::string path = (dir / "start.png").string();
    Engine::ScreenCapture::CaptureScreenshot(path);
    ASSERT_TRUE(Engine::DesktopWindow::Frame(1.0f / 60.0f));
    std::string error;
    auto shot = Engine::Texture::FromImageBytes(TestSupport::ReadFile(path), error);
    ASSERT_TRUE(shot) << error;
    // The settings store's resolution may have resized the window by now; the picture is the screen's size.
    ASSERT_EQ(shot->width, Engine::Screen::width());
    ASSERT_EQ(shot->height, Engine::Screen::height());
    const int w = shot->width, h = shot->height;

    Engine::Entity* start = startUp()->StartupBtn->Find("Start");
    ASSERT_NE(start, nullptr);
    auto* button = start->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    // The button's label is drawn: some pixels inside its rectangle are bright.
    Engine::Entity* label = start->Find("Label");
    ASSERT_NE(label, nullptr);
    const auto corners = Engine::RectTransform::Of(label)->GetWorldCorners();
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const int cx = static_cast<int>(centre.x), cy = Engine::Screen::height() - static_cast<int>(centre.y);
    int lit = 0;
    for (int y = std::max(0, cy - 15); y < std::min(h, cy + 15); ++y)
        for (int x = std::max(0, cx - 40); x < std::min(w, cx + 40); ++x)
            lit += shot->pixels[(static_cast<std::size_t>(y) * w + x) * 4] > 128 ? 1 : 0;
    EXPECT_GT(lit, 20) << "the Start label around " << cx << "," << cy;

    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Engine::Ref<StartUp> screen(startUp());
    ASSERT_TRUE(Engine::EventInjector::Click(cx, cy));
    ASSERT_TRUE(Engine::DesktopWindow::Frame(1.0f / 60.0f));
    EXPECT_EQ(clicks, 1);

    // The click brings the garage map into the window and the start screen goes.
    EXPECT_TRUE(RunWindowUntil(
        [&] {
            auto* maps = MapDataManager::Instance;
            return !screen && !AssetBundleManager::isLoadingScene && maps && maps->currentMap &&
                   maps->currentMap->mapName == "garage";
        },
        15.0f));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Garage");
}
