// Lines hand out world points, widths and colours along their length and refuse bad indices; trails drop points
// as their entity moves and let them expire.
#include "engine/render/LineRenderer.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct LineRendererTest : ::testing::Test {
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(LineRendererTest, LocalPointsFollowTheEntityAndBadIndicesAreRefused) {
    Entity* e = Entity::Create("Sight");
    e->transform().SetPosition({10, 0, 0});
    auto* line = e->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 5});
    const auto pts = line->WorldPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1], Vector3(10, 0, 5));
    line->startWidth = 1.0f;
    line->endWidth = 0.0f;
    line->startColor = Color::White();
    line->endColor = Color::Black();
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(line->ColorAt(0.5f).r, 0.5f);

    TestSupport::LogCapture log;
    line->SetPosition(2, {1, 1, 1});
    line->SetPositionCount(-1);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(log.CountType(LogType::Error), 2);
}

TEST_F(LineRendererTest, TrailsDropPointsAsTheyMoveAndForgetOldOnes) {
    Entity* e = Entity::Create("Tracer");
    auto* trail = e->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 1.0f;
    for (int i = 0; i < 10; ++i) {
        e->transform().SetPosition({0, 0, 0.5f * static_cast<float>(i)});
        Runtime::Frame(0.1f);
    }
    // Moving 0.5 m a frame drops a point every other frame; only the last half second of them remain.
    EXPECT_GE(trail->positionCount(), 2);
    EXPECT_LE(trail->positionCount(), 4);
    trail->emitting = false;
    Runtime::RunFrames(10, 0.1f);
    EXPECT_EQ(trail->positionCount(), 0);
}
