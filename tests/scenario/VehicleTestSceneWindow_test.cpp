// The vehicle test scene in the desktop window under a private Xvfb: once the vehicles are assembled, the
// screenshot shows the player's battle display and the name tag over the bot the player aims at, each where
// the layout and the camera put it. Skipped, with the reason, where no Xvfb program is installed.
#include "tests/scenario/GameFixture.h"

#include "apps/game/GameApp.h"
#include "battles/debug/ModRuntimeDebugManager.h"
#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/XvfbServer.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace Halvorn::Core;

namespace {

// A box of screen pixels, origin top left, ends exclusive.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
    Box Inset(int d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// Screen rectangle (bottom-left origin, as widgets and cameras give them) to picture pixels.
Box PixelsOf(float left, float bottom, float right, float top) {
    const float h = static_cast<float>(Engine::Screen::height());
    return {static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(h - top)), static_cast<int>(std::floor(right)),
            static_cast<int>(std::floor(h - bottom))};
}

Box PixelsOf(const Engine::RectTransform& rt) {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (const Engine::Vector3& c : rt.GetWorldCorners()) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return PixelsOf(x0, y0, x1, y1);
}

struct Picture {
    std::shared_ptr<Engine::Texture> image;
    // Pixels in the box (clipped to the picture) whose red, green and blue pass the test.
    int Count(const Box& b, const std::function<bool(int r, int g, int b)>& pred) const {
        const int w = image->width, h = image->height;
        int n = 0;
        for (int y = std::max(0, b.y0); y < std::min(h, b.y1); ++y)
            for (int x = std::max(0, b.x0); x < std::min(w, b.x1); ++x) {
                const unsigned char* p = image->pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
                n += pred(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

struct VehicleTestSceneWindowTest : TestSupport::WindowedGameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        OpenWindow(1024, 576);
        if (IsSkipped() || HasFatalFailure()) return;
        // The scene's service set comes from the add-on bundle staged beside the data folder.
        StageFromGame("extra");
    }
    void TearDown() override {
        WindowedGameFixture::TearDown();
        Identity::ResetStatics();
        PlayerGameData::Reset();
    }
    // Windowed frames of 1/60 s until pred holds, at most `frames` of them.
    static bool FramesUntil(const std::function<bool()>& pred, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            if (!Engine::DesktopWindow::Frame(1.0f / 60.0f)) return false;
        }
        return pred();
    }
};

}  // namespace

TEST_F(VehicleTestSceneWindowTest, TheWindowShowsTheBattleDisplayAndTheAimedBotsNameTag) {
    ASSERT_TRUE(Halvorn::GameApp::OpenStartScene(std::string("VehicleTestScene")));
    Engine::Ref<ModRuntimeDebugManager> manager;
    ASSERT_TRUE(FramesUntil([&] { return (manager = Engine::Entity::FindObjectOfType<ModRuntimeDebugManager>()); }, 10));

    // The player's vehicle with its camera, display and crosshairs, and every bot's tag on the battle canvas.
    auto assembled = [&] {
        if (!manager || !manager->playerVehicle || manager->botVehicles.size() != 3) return false;
        const auto& parts = manager->playerVehicle->vehicleComponents;
        if (!parts.vehicleCamera || !parts.playerState || !parts.playerState->uiRoot ||
            parts.playerState->CrossHairList.empty())
            return false;
        for (const auto& b : manager->botVehicles) {
            const Identity* id = b ? b->vehicleComponents.identity.get() : nullptr;
            if (!id || !id->initialized || !id->mainCamera || !id->tagObject) return false;
        }
        return true;
    };
    ASSERT_TRUE(FramesUntil(assembled, 60 * 20)) << "the vehicles and the display within 1200 frames";

    // The bots are the other side: a bot's tag is up while the player aims at it. The orbit view turns to the
    // EBR-75, standing left ahead, as the mouse would turn it.
    TankInitSystem* bot = manager->botVehicles[0].get();
    ASSERT_EQ(bot->VehicleName, "EBR-75");
    Identity* identity = bot->vehicleComponents.identity.get();
    PlayerCamera* orbit = manager->playerVehicle->vehicleComponents.vehicleCamera.get();
    ASSERT_TRUE(orbit->currentTargetPoint);
    orbit->SetCameraDirection(bot->transform().position() + Engine::Vector3(0.0f, 1.0f, 0.0f) -
                              orbit->currentTargetPoint->transform().position());
    ASSERT_TRUE(FramesUntil([&] { return identity->tagObject->activeInHierarchy(); }, 60 * 3))
        << "the EBR-75's tag while the player aims at it";
    // The view has settled on its new aim.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Engine::DesktopWindow::Frame(1.0f / 60.0f));

    const std::string path = (install / "vehicle-test-scene.png").string();
    Engine::ScreenCapture::CaptureScreenshot(path);
    ASSERT_TRUE(Engine::DesktopWindow::Frame(1.0f / 60.0f));
    std::string error;
    Picture shot{Engine::Texture::FromImageBytes(TestSupport::ReadFile(path), error)};
    ASSERT_TRUE(shot.image) << error;
    // The settings store's resolution may have resized the window by now; the picture is the screen's size.
    ASSERT_EQ(shot.image->width, Engine::Screen::width());
    ASSERT_EQ(shot.image->height, Engine::Screen::height());
    ASSERT_TRUE(identity->tagObject->activeInHierarchy()) << "still aimed at when the picture was taken";

    // The battle display: the health bar's green fill and the white health read-out above it, where the
    // display's layout puts them (at the bottom centre).
    PlayerState* state = manager->playerVehicle->vehicleComponents.playerState.get();
    Engine::Entity* fill = state->uiRoot->Find("BottomInfo/Health/Fill");
    Engine::Entity* healthText = state->uiRoot->Find("BottomInfo/HealthText");
    ASSERT_TRUE(fill && healthText);
    const Box bar = PixelsOf(*Engine::RectTransform::Of(fill)).Inset(1);
    ASSERT_GT(bar.area(), 100) << bar;
    EXPECT_LT(std::abs((bar.x0 + bar.x1) / 2 - Engine::Screen::width() / 2), 3) << bar;
    EXPECT_GT(bar.y0, Engine::Screen::height() * 9 / 10) << bar;
    const int green = shot.Count(bar, [](int r, int g, int b) { return g > 180 && g > r + 80 && g > b + 80; });
    EXPECT_GT(green, bar.area() * 9 / 10) << "the health bar at " << bar;
    const Box readOut = PixelsOf(*Engine::RectTransform::Of(healthText));
    const int white = shot.Count(readOut, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    EXPECT_GT(white, 10) << "the health read-out \"" << state->HP << "/" << state->DefaultHP << "\" at " << readOut;

    // The tag: its health bar (enemy red at full health) 4 to 18 canvas units above the point the camera sees
    // 6 m over the bot's identity, 160 units wide and centred on it, at the canvas's scale times the tag's
    // distance scale.
    Engine::Camera* camera = identity->mainCamera.get();
    ASSERT_TRUE(camera);
    const Engine::Vector3 at = identity->transform().position();
    const Engine::Vector3 over = camera->WorldToScreenPoint(at + Engine::Vector3(0.0f, Identity::kTagHeight, 0.0f));
    ASSERT_GT(over.z, 0.0f);
    Engine::Entity* canvas = Engine::Entity::FindWithTag("GameStartGUI");
    ASSERT_TRUE(canvas && canvas->GetComponent<Engine::Canvas>());
    const float s = canvas->GetComponent<Engine::Canvas>()->scaleFactor() *
                    Identity::TagScale(Engine::Math::Distance(at, camera->transform().position()), camera->fieldOfView);
    const Box tagBar = PixelsOf(over.x - 80.0f * s, over.y + 4.0f * s, over.x + 80.0f * s, over.y + 18.0f * s).Inset(1);
    ASSERT_GT(tagBar.area(), 50) << tagBar;
    const int red = shot.Count(tagBar, [](int r, int g, int b) { return r > 180 && r > g + 50 && r > b + 50; });
    EXPECT_GT(red, tagBar.area() * 3 / 4) << "the EBR-75's tag bar at " << tagBar;
    // The vehicle's name above the bar, in the same red.
    const Box name = PixelsOf(over.x - 80.0f * s, over.y + 20.0f * s, over.x + 80.0f * s, over.y + 52.0f * s);
    EXPECT_GT(shot.Count(name, [](int r, int g, int b) { return r > b + 20 && r > g + 20; }), 5) << "the name at " << name;
    // Around the tag only the sky: no bar reaches past the tag's sides or top.
    const Box around[] = {PixelsOf(over.x - 80.0f * s, over.y + 60.0f * s, over.x + 80.0f * s, over.y + 90.0f * s),
                          PixelsOf(over.x - 130.0f * s, over.y + 4.0f * s, over.x - 90.0f * s, over.y + 18.0f * s),
                          PixelsOf(over.x + 90.0f * s, over.y + 4.0f * s, over.x + 130.0f * s, over.y + 18.0f * s)};
    for (const Box& sky : around)
        EXPECT_EQ(shot.Count(sky, [](int r, int g, int b) { return r > b; }), 0) << "nothing of the tag at " << sky;
}
