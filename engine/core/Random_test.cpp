// The random source: repeatable sequences, excluded integer maxima, included float ends, and the shapes.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

using namespace Engine;

TEST(Random, SameSeedGivesTheSameSequence) {
    auto draw = [](int seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(float(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(Random::insideUnitSphere().x);
            out.push_back(Random::rotation().w);
        }
        return out;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(Random, SequenceIsFixedAcrossBuilds) {
    // Replays and seeded content depend on these exact numbers; a change here changes every seeded outcome.
    Random::InitState(42);
    std::array<int, 8> ints{};
    for (int& v : ints) v = Random::Range(0, 1000);
    EXPECT_EQ(ints, (std::array<int, 8>{413, 969, 3, 539, 650, 594, 684, 522}));
}

TEST(Random, IntegerRangesNeverReturnTheMaximum) {
    Random::InitState(1);
    std::array<int, 10> seen{};
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++seen[v];
    }
    for (int count : seen) EXPECT_NEAR(count, 2000, 250);  // every value turns up about equally often

    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
        ASSERT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    // Seeds whose first draw is exactly the top and the bottom of value()'s grid.
    Random::InitState(19333426);
    EXPECT_EQ(Random::value(), 1.0f);
    Random::InitState(19333426);
    EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.7f);
    Random::InitState(3054910);
    EXPECT_EQ(Random::value(), 0.0f);
    Random::InitState(3054910);
    EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.1f);

    Random::InitState(3);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        const float swapped = Random::Range(4.0f, -2.5f);
        ASSERT_GE(swapped, -2.5f);
        ASSERT_LE(swapped, 4.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, ShapesStayOnOrInsideTheUnitShapes) {
    Random::InitState(11);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
        ASSERT_NEAR(glm::length(Random::rotation()), 1.0f, 1e-5f);
    }
    // Points on the sphere spread over both hemispheres of every axis.
    Vector3 sum(0);
    for (int i = 0; i < 4000; ++i) sum += Random::onUnitSphere();
    EXPECT_LT(glm::length(sum / 4000.0f), 0.05f);
}
