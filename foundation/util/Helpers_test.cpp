// JSON array wrapper, shuffling and the time stamp.
#include "foundation/util/Extension.h"
#include "foundation/util/JsonHelper.h"
#include "foundation/util/Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace Halvorn::Core;

namespace {
// Checks the exact text and the edge cases of three small helpers: arrays wrapped as JSON and read
// back, shuffling, and the time stamp. The record here gives the JSON tests an element with two
// reflected fields, beside plain numbers and strings.
struct GameServerLike {
    std::string name;
    int port = 0;
    HALVORN_REFLECT(GameServerLike, name, port)
};
}  // namespace

TEST(JsonHelper, WrapsArraysInItems) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{}), "{\"Items\":[]}");
    EXPECT_TRUE(JsonHelper::FromJson<int>("{\"Items\":[]}").empty());
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{15, 5, 5}), "{\"Items\":[15,5,5]}");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<std::string>{"Tiger", "T-34"}), "{\"Items\":[\"Tiger\",\"T-34\"]}");
    // The second element leaves out its port, so a missing field must not make the reader drop the
    // element.
    auto servers = JsonHelper::FromJson<GameServerLike>("{\"Items\":[{\"name\":\"a\",\"port\":7777},{\"name\":\"b\"}]}");
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0].port, 7777);
    EXPECT_EQ(servers[1].name, "b");
}

TEST(JsonHelper, BareArrayOrGarbageGivesNothingAndAReason) {
    std::string err;
    EXPECT_TRUE(JsonHelper::FromJson<int>("[1,2]", &err).empty());
    EXPECT_FALSE(err.empty());
    // Emptied so that the second check cannot pass on the reason left by the first.
    err.clear();
    EXPECT_TRUE(JsonHelper::FromJson<int>("{\"Items\":[1,", &err).empty());
    EXPECT_FALSE(err.empty());
}

TEST(Extension, RandomizeKeepsEveryElementOnce) {
    // A fixed seed makes the shuffle repeatable; otherwise the test that the order changed could,
    // very rarely, fail by chance.
    Engine::Random::InitState(7);
    std::vector<int> v(50);
    for (int i = 0; i < 50; ++i) v[i] = i;
    auto s = Extension::Randomize(v);
    EXPECT_NE(s, v);
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, v);
    EXPECT_TRUE(Extension::Randomize(std::vector<int>{}).empty());
}

TEST(Util, TimeStampIsUtcSecondsNow) {
    long long now = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    long long ts = std::stoll(Util::GetTimeStamp());
    // The expected value cuts off the fraction while the helper rounds: at 10.7 s they give 10 and
    // 11, hence the tolerance of one.
    EXPECT_LE(std::llabs(ts - now), 1);
}
