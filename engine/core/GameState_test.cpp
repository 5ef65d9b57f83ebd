// The registry of game-wide state resets the world first, then the layers from the top down.
#include "engine/core/GameState.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> gOrder;

// Registered out of order on purpose: the registry, not the order object files happen to be initialised in,
// decides when each runs.
const GameStateRegistrar kLowHub{"GameStateTest::LowerLayer", {GameState::kEngineLayer + 1, 0},
                                 [] { gOrder.push_back("lower"); }};
const GameStateRegistrar kWorldLate{"GameStateTest::WorldLate", {GameState::kWorldLayer, 1},
                                    [] { gOrder.push_back("world late"); }};
const GameStateRegistrar kHighHub{"GameStateTest::HigherLayer", {GameState::kEngineLayer + 2, 0},
                                  [] { gOrder.push_back("higher"); }};
const GameStateRegistrar kWorldEarly{"GameStateTest::WorldEarly", {GameState::kWorldLayer, 2},
                                     [] { gOrder.push_back("world early"); }};
const GameStateRegistrar kSameFirst{"GameStateTest::SameFirst", {GameState::kEngineLayer + 1, 0},
                                    [] { gOrder.push_back("same first"); }};

}  // namespace

TEST(GameStateTest, ResetsTheWorldFirstThenTheLayersFromTheTopDown) {
    gOrder.clear();
    GameState::ResetAll();
    // Same layer and step: the later registration (it may hold on to the earlier one) goes first.
    EXPECT_EQ(gOrder, (std::vector<std::string>{"world early", "world late", "higher", "same first", "lower"}));
}

TEST(GameStateTest, ListsEveryRegisteredHubOnceInResetOrder) {
    const auto names = GameState::Names();
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    for (const char* n : {"GameStateTest::LowerLayer", "GameStateTest::WorldLate", "GameStateTest::HigherLayer",
                          "GameStateTest::WorldEarly", "GameStateTest::SameFirst"})
        EXPECT_EQ(std::count(names.begin(), names.end(), n), 1) << n;
    EXPECT_LT(at("GameStateTest::WorldEarly"), at("GameStateTest::HigherLayer"));
    EXPECT_LT(at("GameStateTest::HigherLayer"), at("GameStateTest::LowerLayer"));
    // The engine's own world is among them: the frame loop's reset goes through the registry.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Engine::Time"), 1);
    EXPECT_EQ(GameState::Entries().size(), names.size());
}
