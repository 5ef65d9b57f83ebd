// The track spline on its own: keys at the running distance closed on the first node, cubic Hermite through the
// nodes with smoothed tangents, the loop wrap, link placement and the displacement's advance and restart.
#include "vehicles/tracks/AnimationSpline.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Halvorn::Core;
using Engine::Vector3;
using Nodes = std::vector<Engine::Ref<Engine::Entity>>;

namespace {

struct SplineTest : ::testing::Test {
    void SetUp() override { Engine::Runtime::Reset(); }
    void TearDown() override { Engine::Runtime::Reset(); }

    Nodes MakeNodes(const std::vector<Vector3>& at, Engine::Entity* parent = nullptr) {
        Nodes out;
        for (const Vector3& p : at) {
            Engine::Entity* e = Engine::Entity::Create("Node", parent ? &parent->transform() : nullptr);
            e->transform().SetPosition(p);
            out.emplace_back(e);
        }
        return out;
    }
    static bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    AnimationSpline spline{Engine::WrapMode::Loop};
};

const std::vector<Vector3> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// The curve between two keys, written out: values y0, y1, slopes m0, m1, span h, u in [0, 1].
float Hermite(float y0, float m0, float y1, float m1, float h, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * y0 + (u3 - 2 * u2 + u) * h * m0 + (-2 * u3 + 3 * u2) * y1 + (u3 - u2) * h * m1;
}

}  // namespace

TEST_F(SplineTest, KeysSitAtTheRunningDistanceAndTheLoopClosesOnTheFirstNode) {
    Nodes nodes = MakeNodes(kSquare);
    spline.InitSpline(nodes);
    ASSERT_EQ(spline.chainKeys.size(), 5u);
    EXPECT_FLOAT_EQ(spline.CreateSpline(nodes, false, 0.1f), 4.0f);
    ASSERT_EQ(spline.length(), 5);
    for (int i = 0; i < 5; ++i) {
        const SplineKeyframe& k = spline._keys[i];
        EXPECT_FLOAT_EQ(k.time(), static_cast<float>(i));
        const Vector3 node = kSquare[i % 4];
        EXPECT_EQ(Vector3(k.valueX(), k.valueY(), k.valueZ()), node) << "key " << i;
        EXPECT_EQ(k.inTangent(), 0.0f);
        EXPECT_EQ(k.outTangent(), 0.0f);
        EXPECT_EQ(k.tangentMode(), 0);
    }
    // The curves got the keys with smoothed tangents: a corner key takes the mean of its two slopes.
    ASSERT_EQ(spline._curveX.length(), 5);
    EXPECT_FLOAT_EQ(spline._curveX.keys[0].outTangent, 1.0f);   // first key: slope of the segment after it
    EXPECT_FLOAT_EQ(spline._curveX.keys[1].inTangent, 0.5f);    // mean of 1 and 0
    EXPECT_FLOAT_EQ(spline._curveX.keys[2].outTangent, -0.5f);  // mean of 0 and -1
    EXPECT_FLOAT_EQ(spline._curveX.keys[4].inTangent, 0.0f);    // last key: slope of the segment before it
}

TEST_F(SplineTest, EvaluatesTheHermiteCurveThroughEveryNodeAndRepeatsEveryLoopBothWays) {
    Nodes nodes = MakeNodes({{0, 0, 0}, {2, 0, 1}, {2, 1.5f, -1}, {-0.5f, 1, 0}});
    spline.InitSpline(nodes);
    const float L = spline.CreateSpline(nodes, false, 0.1f);
    for (int i = 0; i < spline.length(); ++i) {
        const SplineKeyframe& k = spline._keys[i];
        EXPECT_LT(glm::length(spline.Evaluate(k.time()) - Vector3(k.valueX(), k.valueY(), k.valueZ())), 1e-5f);
    }
    // Between keys: the written-out Hermite with the smoothed slopes of each coordinate's curve.
    const Engine::AnimationCurve* curves[] = {&spline._curveX, &spline._curveY, &spline._curveZ};
    for (int seg = 0; seg + 1 < spline.length(); ++seg) {
        for (float u : {0.25f, 0.5f, 0.8f}) {
            const float t0 = spline._keys[seg].time(), t1 = spline._keys[seg + 1].time();
            const float t = t0 + u * (t1 - t0);
            const Vector3 got = spline.Evaluate(t);
            for (int c = 0; c < 3; ++c) {
                const auto& a = curves[c]->keys[seg];
                const auto& b = curves[c]->keys[seg + 1];
                EXPECT_NEAR(got[c], Hermite(a.value, a.outTangent, b.value, b.inTangent, t1 - t0, u), 1e-4f)
                    << "segment " << seg << " u " << u << " axis " << c;
            }
            // One loop later or earlier it is the same place.
            EXPECT_LT(glm::length(spline.Evaluate(t + L) - got), 1e-4f);
            EXPECT_LT(glm::length(spline.Evaluate(t - L) - got), 1e-4f);
            EXPECT_LT(glm::length(spline.Evaluate(t - 3 * L) - got), 1e-3f);
        }
    }
    // The tangent is the forward difference.
    const float step = 0.05f;
    const Vector3 difference = (spline.Evaluate(1.05f) - spline.Evaluate(1.0f)) / step;
    EXPECT_LT(glm::length(spline.GetTangentsVector(1.0f, step) - difference), 1e-5f);
    EXPECT_EQ(spline.GetTangentsVector(1.0f, 0.0f), Vector3(0.0f));
}

TEST_F(SplineTest, CoincidentNodesGiveAFiniteSplineAndLinks) {
    struct Case {
        const char* what;
        std::vector<Vector3> at;
        float length;
    };
    const Case cases[] = {
        {"two nodes on one spot", {{1, 2, 3}, {1, 2, 3}, {3, 2, 3}}, 4.0f},
        {"first and last together", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 2.0f},
        {"all on one spot", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AnimationSpline s(Engine::WrapMode::Loop);
        Engine::Entity* track = Engine::Entity::Create("Track");
        Nodes nodes = MakeNodes(c.at, track);
        Nodes links = MakeNodes({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, track);
        s.InitSpline(nodes);
        EXPECT_FLOAT_EQ(s.CreateSpline(nodes, false, 0.25f), c.length);
        for (float t = -3.0f; t < 6.0f; t += 0.05f) {
            ASSERT_TRUE(Finite(s.Evaluate(t))) << t;
            ASSERT_TRUE(Finite(s.GetTangentsVector(t, 0.025f))) << t;
        }
        for (int frame = 0; frame < 10; ++frame)
            s.AnimateTracks(nodes, links, 0.25f, false, 1, 3.0f, c.length, 0.05f);
        EXPECT_TRUE(std::isfinite(s.tracksDisplacement));
        for (const auto& l : links) {
            EXPECT_TRUE(Finite(l->transform().position()));
            const Engine::Quaternion q = l->transform().rotation();
            EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        }
    }
}

TEST_F(SplineTest, LinksSitOnTheSplineFacingAlongItWithTheirUpTowardTheTrackOrigin) {
    Engine::Entity* track = Engine::Entity::Create("Track");
    track->transform().SetPosition({0.5f, 0.5f, 0.0f});  // the middle of the square
    Nodes nodes = MakeNodes(kSquare, track);
    std::vector<Vector3> zeros(12, Vector3(0.0f));
    Nodes links = MakeNodes(zeros, track);
    spline.InitSpline(nodes);
    const float L = spline.CreateSpline(nodes, false, 0.4f);
    for (int orient : {1, -1}) {
        SCOPED_TRACE(orient);
        spline.tracksDisplacement = 0.3f;
        spline.AnimateTracks(nodes, links, 0.4f, false, orient, 0.0f, L, 0.1f);
        EXPECT_FLOAT_EQ(spline.tracksDisplacement, 0.3f) << "no speed, no advance";
        for (std::size_t i = 0; i < links.size(); ++i) {
            const float t = 0.3f + static_cast<float>(i) * 0.4f;  // links past the loop's end lie over the first
            const Engine::Transform& tr = links[i]->transform();
            EXPECT_LT(glm::length(tr.position() - spline.Evaluate(t)), 1e-5f) << i;
            const Vector3 along = glm::normalize(spline.GetTangentsVector(t, 0.04f));
            EXPECT_GT(glm::dot(tr.forward(), along), 0.9999f) << i;
            const Vector3 toOrigin = glm::normalize(track->transform().position() - tr.position());
            // Up lies in the plane of forward and the hint, on the hint's side.
            EXPECT_GT(glm::dot(tr.up(), toOrigin) * static_cast<float>(orient), 0.2f) << i;
            EXPECT_NEAR(glm::dot(tr.up(), tr.forward()), 0.0f, 1e-4f);
        }
    }
}

TEST_F(SplineTest, DisplacementAdvancesBySpeedTimesTimeAndRestartsPastTheLoopEitherWay) {
    Nodes nodes = MakeNodes(kSquare);
    Nodes links = MakeNodes({{0, 0, 0}});
    spline.InitSpline(nodes);
    const float L = spline.CreateSpline(nodes, false, 0.1f);
    struct Case {
        float start, speed, elapsed, expected;
    };
    const Case cases[] = {
        {0.0f, 2.0f, 0.25f, 0.5f},    // forward
        {1.0f, -2.0f, 0.25f, 0.5f},   // backward
        {3.9f, 1.0f, 0.2f, 0.0f},     // past the loop's end: restart
        {-3.9f, -1.0f, 0.2f, 0.0f},   // past its negative: restart
        {3.5f, 1.0f, 0.5f, 4.0f},     // exactly at the end stays
        {1.0f, 0.0f, 0.5f, 1.0f},     // standing still
    };
    for (const Case& c : cases) {
        spline.tracksDisplacement = c.start;
        spline.AnimateTracks(nodes, links, 0.1f, false, 1, c.speed, L, c.elapsed);
        EXPECT_NEAR(spline.tracksDisplacement, c.expected, 1e-5f) << c.start << " " << c.speed;
    }
    // The restart is seamless up to the one step's overshoot: the loop repeats every L.
    EXPECT_LT(glm::length(spline.Evaluate(4.05f) - spline.Evaluate(0.05f)), 1e-5f);
}

TEST_F(SplineTest, AtStandstillTheLinksKeepTheirParameterAndFollowMovedNodes) {
    Nodes nodes = MakeNodes(kSquare);
    Nodes links = MakeNodes({{0, 0, 0}, {0, 0, 0}});
    spline.InitSpline(nodes);
    float L = spline.CreateSpline(nodes, false, 1.0f);
    spline.AnimateTracks(nodes, links, 1.0f, false, 1, 0.0f, L, 0.1f);
    EXPECT_LT(glm::length(links[1]->transform().position() - kSquare[1]), 1e-5f);
    // The suspension lifts the nodes: the links at their parameters go along.
    for (auto& n : nodes) n->transform().SetPosition(n->transform().position() + Vector3(0.0f, 0.3f, 0.0f));
    L = spline.CreateSpline(nodes, false, 1.0f);
    EXPECT_FLOAT_EQ(L, 4.0f);
    spline.AnimateTracks(nodes, links, 1.0f, false, 1, 0.0f, L, 0.1f);
    EXPECT_EQ(spline.tracksDisplacement, 0.0f);
    EXPECT_LT(glm::length(links[0]->transform().position() - (kSquare[0] + Vector3(0, 0.3f, 0))), 1e-5f);
    EXPECT_LT(glm::length(links[1]->transform().position() - (kSquare[1] + Vector3(0, 0.3f, 0))), 1e-5f);
}
