// The garage in the desktop window: from the start screen's Start to the garage with a vehicle on its stand,
// clicks through the vehicle list, a second vehicle picked, a research paid with experience, and screenshots
// of the garage with its panels. Skipped, with the reason, where no Xvfb program is installed.
#include "tests/scenario/GameFixture.h"

#include "battles/ui/ScreenText.h"
#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/EventInjector.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/startup/StartUp.h"
#include "foundation/stores/AchievementManager.h"
#include "garage/shell/GarageUIModule.h"
#include "garage/vehicles/GarageVehicleManager.h"
#include "vehicles/assembly/TankInitSystem.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

struct GarageScreenTest : TestSupport::WindowedGameFixture {
    TestSupport::TempDir shots;

    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        OpenWindow(1280, 720);
    }
    bool RunWindowUntil(const std::function<bool()>& pred, float seconds) {
        const double end = Engine::Time::timeAsDouble() + seconds;
        while (Engine::Time::timeAsDouble() < end) {
            if (pred()) return true;
            if (!Engine::DesktopWindow::Frame(1.0f / 60.0f)) return false;
        }
        return pred();
    }
    static GarageVehicleManager* garage() { return GarageVehicleManager::Instance; }
    static bool VehicleOnStand() {
        GarageVehicleManager* g = garage();
        if (!g || g->isLoading() || !g->currentVehicleObject()) return false;
        auto* v = g->currentVehicleObject()->GetComponent<TankInitSystem>();
        return v && v->InstanceMesh;
    }
    // Clicks the middle of a widget through the window's event queue.
    static void ClickOn(Engine::Entity* widget) {
        ASSERT_NE(widget, nullptr);
        const auto corners = Engine::RectTransform::Of(widget)->GetWorldCorners();
        const Engine::Vector3 c = (corners[0] + corners[2]) * 0.5f;
        ASSERT_TRUE(Engine::EventInjector::Click(int(c.x), Engine::Screen::height() - int(c.y))) << widget->name;
        ASSERT_TRUE(Engine::DesktopWindow::Frame(1.0f / 60.0f));
    }
    // The screenshot, and how many of its pixels inside the rectangle differ clearly from the colour at its
    // top left corner (a plain wall or panel has next to none).
    int DetailIn(const std::string& name, int x0, int y0, int x1, int y1) {
        const std::string path = (shots / (name + ".png")).string();
        Engine::ScreenCapture::CaptureScreenshot(path);
        if (!Engine::DesktopWindow::Frame(1.0f / 60.0f)) return -1;
        std::string error;
        auto shot = Engine::Texture::FromImageBytes(TestSupport::ReadFile(path), error);
        if (!shot) {
            ADD_FAILURE() << error;
            return -1;
        }
        auto at = [&](int x, int y, int ch) { return int(shot->pixels[(std::size_t(y) * shot->width + x) * 4 + ch]); };
        int detail = 0;
        for (int y = y0; y < std::min(y1, shot->height); y += 2)
            for (int x = x0; x < std::min(x1, shot->width); x += 2) {
                int d = 0;
                for (int ch = 0; ch < 3; ++ch) d += std::abs(at(x, y, ch) - at(x0, y0, ch));
                detail += d > 60 ? 1 : 0;
            }
        return detail;
    }
};

TEST_F(GarageScreenTest, StartBringsTheGarageWhereTheListPicksResearchesAndShowsVehicles) {
    if (!windowed) return;
    OpenFirstScene();
    ASSERT_TRUE(RunWindowUntil([] { auto* s = Engine::Entity::FindObjectOfType<StartUp>(true); return s && s->startButtonsShown(); }, 15.0f));
    Engine::Entity::FindObjectOfType<StartUp>(true)->StartUpAction();
    ASSERT_TRUE(RunWindowUntil([] { return !AssetBundleManager::isLoadingScene && VehicleOnStand(); }, 30.0f))
        << "the garage opens with a vehicle on its stand";
    GarageVehicleManager* g = garage();
    EXPECT_TRUE(g->managerUI.vehicleDataBar->activeInHierarchy());
    // The utility objects came in from their resource and took over from the placeholder camera.
    EXPECT_NE(Engine::Entity::FindByName("GarageCamera"), nullptr);
    EXPECT_EQ(Engine::Entity::FindByName("SceneDefaultCamera"), nullptr);
    EXPECT_EQ(Engine::Entity::FindByName("GarageUtilityLoader"), nullptr);

    // The counters settle on the wallet.
    auto* shell = Engine::Entity::FindObjectOfType<GarageUIModule>();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(RunWindowUntil([&] { return shell->CurrentEco == AchievementManager::Instance->GetEco(); }, 5.0f));
    EXPECT_EQ(shell->CoinText->text, CurrencyText(AchievementManager::Instance->GetEco().first));

    // The view in the middle shows the vehicle, not a bare wall.
    EXPECT_GT(DetailIn("garage-first", 420, 250, 860, 520), 200);

    // Click through the first rows of the list; each shows its vehicle on the stand.
    const auto& listed = g->listedVehicles();
    ASSERT_GE(listed.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const std::string name = listed[i]->vehicleName;
        ClickOn(g->entryOf(name));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunWindowUntil([&] { return VehicleOnStand() && g->currentSelectedVehicle == name; }, 20.0f)) << name;
    }
    EXPECT_GT(DetailIn("garage-second", 420, 250, 860, 520), 200);

    // Research Tiger I with the experience Panzer IV has earned.
    AchievementManager::Instance->AddVehicleExp(7000, "Panzer IV");
    ClickOn(g->entryOf("Tiger I"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunWindowUntil([&] { return VehicleOnStand() && g->currentSelectedVehicle == "Tiger I"; }, 20.0f));
    ASSERT_TRUE(g->managerUI.researchBar->activeInHierarchy());
    EXPECT_EQ(g->managerUI.textField.ResearchTargetExp->text, "6,900");
    EXPECT_EQ(g->managerUI.textField.ReseachDependExp->text, "7,000");
    EXPECT_GT(DetailIn("garage-research", 360, 12, 920, 150), 50) << "the research bar draws";
    ClickOn(g->managerUI.researchBtn->entity());
    if (HasFatalFailure()) return;
    PopMessageManager* pop = PopMessageManager::Instance;
    ASSERT_TRUE(pop->popBar->activeInHierarchy());
    ClickOn(pop->popConfirm->entity());
    if (HasFatalFailure()) return;
    EXPECT_EQ(AchievementManager::Instance->GetVehicleExp("Panzer IV"), 100);
    EXPECT_TRUE(AchievementManager::Instance->IsVehicleResearched("Tiger I"));
    ASSERT_TRUE(RunWindowUntil([&] { return VehicleOnStand() && !g->managerUI.researchBar->activeInHierarchy(); }, 20.0f))
        << "Tiger I is shown again without its research bars";
    EXPECT_GT(DetailIn("garage-researched", 420, 250, 860, 520), 200);
}

}  // namespace
