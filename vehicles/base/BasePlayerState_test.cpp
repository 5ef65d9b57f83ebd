// The damage-intake base: its start value and its empty operations, reached through the base as the armour
// boxes reach them.
#include "vehicles/base/BasePlayerState.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Halvorn::Core;

namespace {

struct DamageIntakeTest : ::testing::Test {
    void SetUp() override { Engine::Runtime::Reset(); }
    void TearDown() override { Engine::Runtime::Reset(); }
};

// A vehicle kind as the player's, the bots' and the aircraft's states are: the base operation first, then its
// own work.
class RecordingState : public BasePlayerState {
public:
    std::vector<std::string> calls;
    void ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) override {
        BasePlayerState::ApplyHitBoxDamage(damage, angle, attacker, box);
        calls.push_back("hit " + std::to_string(damage) + " hp " + std::to_string(HP));
        HP -= damage;
        OnDamaged.Invoke(damage, Engine::Vector3(0, 0, 1));
    }
    void OnRicochet(BaseFireSystem*, HitBox*) override { calls.push_back("ricochet"); }
    void OnNotBreakDown(BaseFireSystem*, HitBox*) override { calls.push_back("blocked"); }
    void OnDeadActionCalled() override {
        BasePlayerState::OnDeadActionCalled();
        calls.push_back("dead");
    }
};

}  // namespace

TEST_F(DamageIntakeTest, TheBaseHasHP1000AndItsOperationsChangeNothing) {
    auto* state = Engine::Entity::Create("Vehicle")->AddComponent<BasePlayerState>();
    EXPECT_EQ(state->HP, 1000);
    EXPECT_FALSE(state->isFakeHP);
    int damaged = 0;
    state->OnDamaged.Add([&](int, Engine::Vector3) { ++damaged; });
    state->ApplyHitBoxDamage(400, 0.3f, nullptr, nullptr);
    state->OnRicochet(nullptr, nullptr);
    state->OnNotBreakDown(nullptr, nullptr);
    state->OnDeadActionCalled();
    EXPECT_EQ(state->HP, 1000);
    EXPECT_EQ(damaged, 0);
}

TEST_F(DamageIntakeTest, HitsThroughTheBaseReachTheVehicleKindInOrder) {
    auto* kind = Engine::Entity::Create("Vehicle")->AddComponent<RecordingState>();
    kind->HP = 600;
    BasePlayerState* state = kind;
    std::vector<int> damages;
    state->OnDamaged.Add([&](int d, Engine::Vector3) { damages.push_back(d); });
    // Damage that comes from no shot (ramming, a fall) has neither attacker nor box.
    state->ApplyHitBoxDamage(150, 0.0f, nullptr, nullptr);
    state->OnNotBreakDown(nullptr, nullptr);
    state->OnRicochet(nullptr, nullptr);
    state->ApplyHitBoxDamage(450, 0.5f, nullptr, nullptr);
    state->OnDeadActionCalled();
    EXPECT_EQ(kind->calls,
              (std::vector<std::string>{"hit 150 hp 600", "blocked", "ricochet", "hit 450 hp 450", "dead"}));
    EXPECT_EQ(damages, (std::vector<int>{150, 450}));
    EXPECT_EQ(state->HP, 0);
}
