// The networked vehicle's own rules, without a network: what the server accepts from a client, how a client's
// copy follows the server's pose, and which variables an update carries.
#include "multiplayer/vehicle/NetPlayer.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "multiplayer/vehicle/NetSyncPlayerLogic.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Halvorn::Core::MultiPlayer {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Clamping alone can't deal with a value that is not a number, because it compares false with both
// bounds and would pass through. The rule therefore has two outcomes: an infinite value lands on
// the nearest end of the range, while one NaN discards the pair, even if the other value was
// usable.
TEST(NetInputRulesTest, DriveInputIsClampedAndNotANumberIsDropped) {
    struct Case {
        float accel, steer;
        bool kept;
        float wantAccel, wantSteer;
    };
    const Case cases[] = {
        {0.5f, -0.25f, true, 0.5f, -0.25f},
        {1e9f, -1e9f, true, 1.0f, -1.0f},
        {kInf, -kInf, true, 1.0f, -1.0f},
        {1.0f, -1.0f, true, 1.0f, -1.0f},
        {kNaN, 0.0f, false, 0, 0},
        {0.0f, kNaN, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto got = NetInputRules::MoveInput(c.accel, c.steer);
        ASSERT_EQ(got.has_value(), c.kept) << c.accel << ", " << c.steer;
        // A dropped row has no pair to read, so the zeros it lists as wanted values are never
        // compared.
        if (!got) continue;
        EXPECT_EQ(got->first, c.wantAccel) << c.accel;
        EXPECT_EQ(got->second, c.wantSteer) << c.steer;
    }
}

TEST(NetInputRulesTest, OnlyAFiniteAimPointIsTaken) {
    EXPECT_TRUE(NetInputRules::TurretTarget({1e6f, -3.0f, 0.0f}));
    // Each bad point spoils a different axis, so a check that forgot one coordinate would let
    // exactly one of them through.
    for (const Engine::Vector3& bad : {Engine::Vector3(kNaN, 0, 0), Engine::Vector3(0, kInf, 0),
                                       Engine::Vector3(0, 0, -kInf)})
        EXPECT_FALSE(NetInputRules::TurretTarget(bad));
    EXPECT_FALSE(NetInputRules::Alive(nullptr));
}

// The four distances sit around the snap limit: 30.5 m is just past it and jumps, while exactly 30
// m still eases because the limit itself is not "more than" the limit.
TEST(PoseFollowTest, BeyondThirtyMetresACopyJumpsOtherwiseItEases) {
    const Engine::Quaternion from(1, 0, 0, 0);
    const Engine::Quaternion to = Engine::Math::LookRotation(Engine::Vector3(1, 0, 0));
    // With the ease rate of 5 this step covers 0.02 x 5 = 0.1 of the gap, so the 30 m case moves 3
    // m and the 2 m case 0.2 m.
    const float dt = 0.02f;
    struct Case {
        float distance;
        bool snapped;
    };
    for (const Case c : {Case{30.5f, true}, Case{100.0f, true}, Case{30.0f, false}, Case{2.0f, false}}) {
        const Engine::Vector3 target(c.distance, 0, 0);
        const PoseFollow s = PoseFollow::Step(Engine::Vector3(0.0f), from, target, to, dt);
        EXPECT_EQ(s.snapped, c.snapped) << c.distance;
        if (c.snapped) {
            EXPECT_EQ(s.position, target);
            // A quaternion and its negative describe the same rotation, so the dot product is
            // compared by its absolute value.
            EXPECT_NEAR(std::abs(glm::dot(s.rotation, to)), 1.0f, 1e-6f);
        } else {
            // A tenth of the gap at 50 frames a second.
            EXPECT_NEAR(s.position.x, c.distance * dt * PoseFollow::kEaseRate, 1e-4f) << c.distance;
            // Easing must leave the rotation short of the target too; a copy that turned at once
            // while its position eased would fail here.
            EXPECT_LT(std::abs(glm::dot(s.rotation, to)), 1.0f - 1e-6f);
        }
    }
}

// Entities live in the global runtime, so it is reset on both sides of a test; the raw pointers
// from Make are valid only until then.
class NetPlayerStateTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Runtime::Reset(); }
    void TearDown() override { Engine::Runtime::Reset(); }
    NetPlayer* Make() { return Engine::Entity::Create("p")->AddComponent<NetPlayer>(); }
};

TEST_F(NetPlayerStateTest, AnUnchangedValueRaisesNoBitAndAnUpdateCarriesOnlyTheChanged) {
    NetPlayer* server = Make();
    server->NetworksyncHP(100);  // the default
    server->NetworksyncCamo(NetCamo{});
    EXPECT_EQ(server->syncVarDirtyBits(), 0u);

    server->NetworksyncHP(40);
    server->NetworksyncNickName("Ana");
    server->NetworkstrvState(true);
    server->NetworksyncNickName("Ana");
    // Hit points, nickname and mode state give 0x100 + 0x200 + 0x2000 = 0x2300. The second "Ana"
    // equals the stored value and adds nothing.
    EXPECT_EQ(server->syncVarDirtyBits(), 0x100u | 0x200u | 0x2000u);

    Engine::Net::NetWriter w;
    ASSERT_TRUE(server->OnSerialize(w, false));
    NetPlayer* client = Make();
    // The name's bit, 0x80, is not among the server's dirty bits. An update that carried every
    // variable would overwrite this with the server's own name.
    client->NetworksyncVehicleName("kept");
    Engine::Net::NetReader r(w.bytes());
    client->OnDeserialize(r, false);
    ASSERT_TRUE(r.ok());
    // Writer and reader must agree on order and size of the fields; a leftover byte would mean
    // that they had drifted apart.
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(client->sync.syncHP, 40);
    EXPECT_EQ(client->sync.syncNickName, "Ana");
    EXPECT_TRUE(client->sync.strvState);
    EXPECT_EQ(client->sync.syncVehicleName, "kept") << "a variable outside the mask is left alone";

    server->ClearDirtyBits();
    Engine::Net::NetWriter none;
    EXPECT_FALSE(server->OnSerialize(none, false)) << "nothing changed, nothing to send";
}

TEST_F(NetPlayerStateTest, TheSynchronisedLogicIsKnownByName) {
    Make();  // first use registers it
    auto logic = BotLogicRegistry::Create(NetSyncPlayerLogic::kTypeName);
    ASSERT_TRUE(logic);
    EXPECT_EQ(logic->TypeName(), "NetSyncPlayerLogic");
    // Cloning is done through the base type, so the cast checks that the copy is still the derived
    // logic.
    EXPECT_TRUE(std::dynamic_pointer_cast<NetSyncPlayerLogic>(logic->Clone()));
}

TEST_F(NetPlayerStateTest, EveryTurretOfACopyFollowsTheOneSharedTargetUnderGravity) {
    auto* vehicle = Engine::Entity::Create("Vehicle")->AddComponent<TankInitSystem>();
    // Two guns are needed to show that the logic goes through the whole list instead of stopping
    // at the first.
    for (int i = 0; i < 2; ++i) {
        Engine::Entity* mount = Engine::Entity::Create("gun");
        FireSystemConfigure gun;
        gun.tankFire = mount->AddComponent<TankFire>();
        // Gravity starts off so that the check at the end can only pass if Initialize turned it
        // on.
        gun.tankFire->useGravity = false;
        gun.turretController = mount->AddComponent<TurretController>();
        vehicle->vehicleComponents.fireSystemList.push_back(gun);
    }
    auto data = std::make_shared<BotThinkData>();
    data->tankInitSystem = vehicle;
    NetSyncPlayerLogic logic;
    logic.Initialize(data);
    ASSERT_TRUE(logic.virutalTarget);
    EXPECT_EQ(logic.virutalTarget->name, "virutalTarget");
    for (const FireSystemConfigure& gun : vehicle->vehicleComponents.fireSystemList) {
        EXPECT_EQ(gun.turretController->target.get(), logic.virutalTarget.get());
        EXPECT_TRUE(gun.tankFire->useGravity);
    }
}

TEST_F(NetPlayerStateTest, TheRosterListsRedThenBlueAndSkipsVehiclesWithoutATeam) {
    struct Row {
        const char* player;
        const char* vehicle;
        TeamManager::Team team;
    };
    const Row rows[] = {{"Ana", "T-26", TeamManager::Team::red},
                        {"Bo", "M109", TeamManager::Team::blue},
                        {"Cy", "EBR-75", TeamManager::Team::none},
                        {"Di", "Strv-103", TeamManager::Team::red}};
    std::vector<TankInitSystem*> vehicles;
    for (const Row& r : rows) {
        auto* v = Engine::Entity::Create("Vehicle")->AddComponent<TankInitSystem>();
        v->PlayerName = r.player;
        v->VehicleName = r.vehicle;
        v->ownerTeam = r.team;
        vehicles.push_back(v);
    }
    // The roster must also step over a null entry in the list.
    vehicles.push_back(nullptr);
    const auto [red, blue] = NetPlayer::RosterTexts(vehicles);
    // Ana and Di stay in list order although a blue vehicle stands between them, and Cy, without a
    // team, is in neither text.
    EXPECT_EQ(red, "Ana-T-26 \nDi-Strv-103 \n");
    EXPECT_EQ(blue, "Bo-M109 \n");
}

}  // namespace
}  // namespace Halvorn::Core::MultiPlayer
