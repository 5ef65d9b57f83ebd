// Test rig of the garage's reward screen: the offline services, the game's types, the sample content's
// resources and English table, and a garage scene that holds one bar of the garage and the reward screen, as
// the real garage scene does; loading it again is a scene load as the game makes one.
#pragma once

#include "testing/battles/OfflineBattleServices.h"

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {
class BattleRewardScreen;
}  // namespace Halvorn::Core

namespace Halvorn::Core::GarageTest {

class RewardScreenRig {
public:
    static constexpr const char* kSceneName = "TestRewardGarage";

    BattleTest::Services services;

    RewardScreenRig();
    ~RewardScreenRig();

    // Loads the garage scene (anew) and runs its first frame; the screen has started then.
    BattleRewardScreen* LoadGarage();
    // The garage bar the screen hides while it shows a reward (found through the screen: hidden, a name
    // search would miss it).
    static Engine::Entity* GarageBar();
    static void Frames(int count);
};

}  // namespace Halvorn::Core::GarageTest
