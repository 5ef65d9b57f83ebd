// Joined terrain tiles in the window under a private Xvfb: where two tiles' edges stand at different heights the
// picture shows a gap (the sky behind), until the tiles are named as neighbours; then the west tile's edge meets
// the east tile's ground and the gap is closed. Skipped, with the reason, where no Xvfb program is installed.
#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/XvfbServer.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TerrainSeams.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "testing/desktop/WindowTest.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

constexpr int kW = 160, kH = 120;

Terrain* Tile(const char* name, const Vector3& at, float height01) {
    Entity* e = Entity::Create(name);
    e->transform().SetPosition(at);
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize(Vector3(20.0f, 10.0f, 20.0f));
    data->SetHeights(0, 0, TerrainData::HeightBlock(33, std::vector<float>(33, height01)));
    auto* t = e->AddComponent<Terrain>();
    t->terrainData = data;
    return t;
}

bool Magenta(const Texture& t, int x, int yFromTop) {
    const TestSupport::Rgb p = TestSupport::At(t, x, yFromTop);
    return p.r > 240 && p.g < 15 && p.b > 240;
}

}  // namespace

TEST(GlTerrainSeams, NamedNeighboursCloseTheGapBetweenTiles) {
    std::string why;
    XvfbServer* server = XvfbServer::Shared(why);
    if (!server) GTEST_SKIP() << "no display for the window tests: " << why;
    Runtime::Reset();
    RenderSettings::Reset();
    TerrainSeams::Reset();
    ASSERT_TRUE(TestSupport::OpenWindow("seams test", kW, kH));

    Terrain* west = Tile("West", Vector3(0.0f), 0.5f);              // ground 5 m up
    Terrain* east = Tile("East", Vector3(20.0f, 0.0f, 0.0f), 0.2f);  // ground 2 m up
    // From the east tile, looking west at the seam halfway between the two ground levels.
    Entity* eye = Entity::Create("Eye");
    eye->transform().SetPositionAndRotation({30.0f, 3.5f, 10.0f}, Math::Euler(0.0f, -90.0f, 0.0f));
    auto* c = eye->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(1.0f, 0.0f, 1.0f);

    auto middleIsGap = [&] {
        auto shot = TestSupport::WindowShot();
        return shot && Magenta(*shot, kW / 2, kH / 2);
    };
    EXPECT_TRUE(middleIsGap()) << "unjoined, the 3 m step between the tiles lets the sky through";
    TerrainSeams::SetNeighbors(*west, nullptr, nullptr, east, nullptr);
    EXPECT_FALSE(middleIsGap()) << "joined, the west tile's edge comes down to the east tile's ground";

    Runtime::Reset();
    TerrainSeams::Reset();
    DesktopWindow::Close();
}
