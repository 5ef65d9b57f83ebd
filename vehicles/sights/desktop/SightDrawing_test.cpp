// The gun sight of each sample vehicle drawn over a zoomed gunner's camera in the desktop window under a private
// Xvfb: a screenshot shows the black centre lines across the middle of the picture and the farthest range notch
// at the height the shell's drop puts it. The sight is the gun's own when its data names one, else the game's
// default sight from the service set. Skipped, with the reason, where no Xvfb program is installed.
#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/FoundationTypes.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "testing/desktop/WindowTest.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/sights/UserSightManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace Engine;
using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 480;
constexpr float kFov = 10.0f;  // a zoomed gunner's view
const Color kBackground(0.8f, 0.8f, 0.8f);

fs::path GameDir() {
    const char* env = std::getenv("HALVORN_GAME_DIR");
    return env ? fs::path(env) : fs::path();
}

struct SightDrawingTest : TestSupport::WindowTest {

    void SetUp() override {
        if (!server) GTEST_SKIP() << "no display for the window tests: " << why;
        if (GameDir().empty() || !fs::exists(GameDir() / "packages"))
            GTEST_SKIP() << "HALVORN_GAME_DIR does not point at a staged game";
        Runtime::Reset();
        InputSystem::Reset();
        EventSystem::Current().Reset();
        RenderSettings::Reset();
        RegisterEngineTypes();
        RegisterFoundationTypes();
        RegisterVehiclesTypes();
        Resources::SetDataPath((GameDir() / "halvorn_Data").string());
        ASSERT_TRUE(TestSupport::OpenWindow("sight test", kW, kH));
    }
    void TearDown() override {
        Runtime::Reset();
        DesktopWindow::Close();
        EventSystem::Current().Reset();
        InputSystem::Reset();
    }

    // The default sight the service set hands out, read from the set's own shared-resources component.
    static std::shared_ptr<UserSightData> DefaultSight() {
        auto services = Resources::Load<EntityTemplate>("RuntimeSupport");
        if (!services) return nullptr;
        for (const ComponentData& c : services->root.components) {
            if (c.type != "StaticResourcesReferences") continue;
            auto only = std::make_shared<EntityTemplate>();
            only->root.name = "StaticResources";
            only->root.components = {c};
            only->assets = services->assets;
            Entity* e = only->Instantiate();
            auto* refs = e->GetComponent<StaticResourcesReferences>();
            auto sight = refs ? AssetCast<UserSightData>(refs->UserSightData) : nullptr;
            DestroyImmediate(e);
            return sight;
        }
        return nullptr;
    }
};

using TestSupport::At;
using TestSupport::Rgb;
bool Dark(Rgb p) { return p.r < 100 && p.g < 100 && p.b < 100; }
bool Light(Rgb p) { return p.r > 180 && p.g > 180 && p.b > 180; }
// Whether any pixel of the block (inclusive bounds, rows from the top) is dark.
bool AnyDark(const Texture& t, int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (Dark(At(t, x, y))) return true;
    return false;
}

}  // namespace

TEST_F(SightDrawingTest, EachSampleVehiclesSightShowsItsCentreLinesAndRangeNotches) {
    const std::shared_ptr<UserSightData> fallback = DefaultSight();
    ASSERT_TRUE(fallback) << "the service set names no default sight";

    struct Sample {
        const char* bundle;
        const char* asset;
    } samples[] = {{"t-26.data", "T-26"},
                   {"m109.data", "M109"},
                   {"strv-103.data", "Strv-103"},
                   {"ebr-75.data", "EBR-75"},
                   {"t-34-85.data", "T-34-85"},
                   {"su-100.data", "SU-100"},
                   {"panzer iv.data", "Panzer IV"},
                   {"tiger i.data", "Tiger I"},
                   {"leopard 1.data", "Leopard 1"},
                   {"m4 sherman.data", "M4 Sherman"},
                   {"is-2.data", "IS-2"},
                   {"m1 abrams.data", "M1 Abrams"}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.asset);
        auto bundle = AssetBundle::LoadFromFile((GameDir() / "packages" / s.bundle).string());
        ASSERT_TRUE(bundle);
        auto vehicle = bundle->LoadAsset<VehicleTextData>(s.asset);
        ASSERT_TRUE(vehicle);
        ASSERT_FALSE(vehicle->TFParameter.bulletData.empty());
        const std::shared_ptr<UserSightData> data =
            vehicle->TFParameter.customSightData ? vehicle->TFParameter.customSightData : fallback;
        ASSERT_TRUE(data->drawCentralLineHorz && data->drawCentralLineVert);
        ASSERT_FALSE(data->circleMode);
        ASSERT_FALSE(data->ballistics.empty());
        const UserSightData::Ballistic& ballistic = data->ballistics[0];
        ASSERT_FALSE(ballistic.crosshairDistances.empty());
        const float velocity = vehicle->TFParameter.bulletData[0]->velocity;

        Entity* camEntity = Entity::Create("Gunner Camera");
        camEntity->tag = "MainCamera";
        camEntity->transform().SetPosition({0, 2, 0});
        auto* camera = camEntity->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBackground;
        camera->fieldOfView = kFov;
        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Entity* rect = Entity::Create("SightRect", &canvas->transform());
        RectTransform* sightRect = RectTransform::Of(rect);
        sightRect->anchorMin = {0, 0};
        sightRect->anchorMax = {1, 1};
        sightRect->sizeDelta = {0, 0};
        auto* sight = camEntity->AddComponent<UserSightManager>();
        sight->vehicleCamera = camera;
        sight->velocity = velocity;
        sight->userSightData = data;
        sight->sightRect = sightRect;
        sight->Initialize();

        auto shot = TestSupport::WindowShot();
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->width, kW);
        ASSERT_EQ(shot->height, kH);

        // The background away from the reticle.
        EXPECT_TRUE(Light(At(*shot, 100, 100)));
        EXPECT_TRUE(Light(At(*shot, kW - 100, kH - 60)));
        // The horizontal centre line at half height, left and right of the middle.
        for (int x : {20, 100, kW - 100, kW - 20}) EXPECT_TRUE(AnyDark(*shot, x, x, kH / 2 - 3, kH / 2 + 2)) << x;
        EXPECT_FALSE(AnyDark(*shot, 20, 20, kH / 2 - 12, kH / 2 - 6)) << "the line is thin";
        // The vertical centre line at half width, above and below the middle.
        for (int y : {20, 100, kH - 20}) EXPECT_TRUE(AnyDark(*shot, kW / 2 - 3, kW / 2 + 2, y, y)) << y;
        EXPECT_FALSE(AnyDark(*shot, kW / 2 - 12, kW / 2 - 6, 20, 20));

        // The farthest notch: the shell's drop at that range seen through the zoomed view, measured from the
        // middle of the picture.
        const UserSightData::Ballistic::CrosshairDistance& far = ballistic.crosshairDistances.back();
        const double v = ballistic.dynamicVelocity ? velocity : ballistic.defaultVelocity;
        const double t = far.range / v;
        const double drop = 0.5 * 9.8 * t * t;
        const double yUp = 0.5 + 0.5 * (-drop / far.range) / std::tan(kFov * 3.14159265358979 / 360.0);
        const int row = static_cast<int>(std::lround((1.0 - yUp) * kH));
        const double right = ballistic.horzOffSet + 0.505 + std::max(far.notchSize, 0.0f);
        // A column of the notch clear of the vertical centre line and of the labels.
        const int x = static_cast<int>(std::floor((0.5 + 0.7 * (right - 0.5)) * kW));
        ASSERT_GT(x, kW / 2 + 3);
        ASSERT_GT(row, kH / 2 + 3) << "the notch is below the centre line";
        EXPECT_TRUE(AnyDark(*shot, x, x, row - 1, row + 1)) << "notch at row " << row << ", column " << x;
        EXPECT_FALSE(AnyDark(*shot, x, x, row + 4, row + 20)) << "nothing below the farthest notch";
        DestroyImmediate(canvas);
        DestroyImmediate(camEntity);
    }
}
