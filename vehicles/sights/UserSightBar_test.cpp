// The press-and-hold control: pressed through the event system, held over stepped game time, released.
#include "vehicles/sights/UserSightBar.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "testing/engine/WidgetTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Halvorn::Core;

namespace {

struct SightBarTest : WidgetTestFixture {
    UserSightBar* bar = nullptr;
    std::vector<float> reports;
    const Vector2 on{100, 100};

    void SetUp() override {
        WidgetTestFixture::SetUp();
        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Entity* e = Entity::Create("Elevate", &canvas->transform());
        RectTransform* rt = RectTransform::Of(e);
        // With anchors and pivot at the lower left, the widget covers 50 to 150 on both axes, so
        // the press at (100, 100) lands in its middle.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {50, 50};
        rt->sizeDelta = {100, 100};
        e->AddComponent<Image>();
        bar = e->AddComponent<UserSightBar>();
        bar->OnValueChanged.Add([this](float v) { reports.push_back(v); });
    }
};

}  // namespace

TEST_F(SightBarTest, HoldingReportsOneForFourSecondsThenAQuarterMorePerSecondUpToFifteen) {
    // A quarter second is exact in binary, so the held time adds up without rounding drift.
    constexpr float dt = 0.25f;
    EventSystem::Current().PointerDown(-1, on);
    EXPECT_TRUE(bar->isPressing);
    // 70 s of holding, one report per frame.
    Runtime::RunFrames(280, dt);
    // This has to stop the test on failure, since the table below indexes reports up to 279.
    ASSERT_EQ(reports.size(), 280u);
    // Frame 15 ends at 4 s, the last moment on the floor; frame 19 ends at 5 s and gives 5 * 0.25
    // = 1.25; frame 239 ends at 60 s and is the first at 15.
    struct Expect {
        int frame;  // report after (frame + 1) * dt seconds
        float value;
    } table[] = {{0, 1.0f}, {7, 1.0f}, {15, 1.0f}, {19, 1.25f}, {23, 1.5f}, {31, 2.0f}, {159, 10.0f}, {239, 15.0f}, {279, 15.0f}};
    for (const Expect& e : table) EXPECT_NEAR(reports[e.frame], e.value, 1e-4) << "after " << (e.frame + 1) * dt << " s";
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]);

    // Letting go stops the reports and forgets the time held.
    EventSystem::Current().PointerUp(-1, on);
    EXPECT_FALSE(bar->isPressing);
    EXPECT_EQ(bar->pressTime, 0.0f);
    Runtime::RunFrames(4, dt);
    EXPECT_EQ(reports.size(), 280u);

    // The next hold starts again from 1.
    EventSystem::Current().PointerDown(-1, on);
    // One frame gives 0.25 * 0.25 = 0.0625, raised to 1. Had the earlier 70 s survived the
    // release, this report would be 15.
    Runtime::RunFrames(1, dt);
    ASSERT_EQ(reports.size(), 281u);
    EXPECT_EQ(reports.back(), 1.0f);
}
