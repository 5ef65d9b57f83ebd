// The supply, repair and capture zones of the desert map: the count-down a vehicle hears while it stays, the
// refill at its end, the cool-down, and leaving, which counts only when the vehicle's last collider is out.
#include "battles/points/PointFunctions.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "testing/battles/BattleMapRig.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Halvorn::Core;
using BattleMapRig::RecordingSupply;
using Engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Each test loads the map anew, so the zones start with empty books and no cool-down carries over
// from another test.
struct PointFunctionsTest : ::testing::Test {
    void SetUp() override {
        BattleMapRig::ResetWorld();
        ASSERT_TRUE(BattleMapRig::LoadMap("desert.client", "Desert"));
    }
    void TearDown() override { BattleMapRig::TearDown(); }

    // Null both when no entity has the name and when it lacks the component, so tests assert on it
    // before use.
    static PointFunctions* Zone(const char* name) {
        Engine::Entity* e = Engine::Entity::FindByName(name);
        return e ? e->GetComponent<PointFunctions>() : nullptr;
    }
    static void Run(float seconds) { Engine::Runtime::RunSeconds(seconds, kDt); }
    // Runs until the vehicle has heard a state, at most maxSeconds.
    static bool RunUntil(const RecordingSupply& s, SupplyState state, float maxSeconds) {
        // The calls are looked through before each frame, so a state heard earlier returns true
        // without time moving on.
        for (float t = 0.0f; t < maxSeconds; t += kDt) {
            for (const auto& c : s.calls)
                if (c.state == state) return true;
            Engine::Runtime::Frame(kDt);
        }
        return false;
    }
    static std::vector<RecordingSupply::Call> Of(const RecordingSupply& s, SupplyState state) {
        std::vector<RecordingSupply::Call> out;
        for (const auto& c : s.calls)
            if (c.state == state) out.push_back(c);
        return out;
    }
    static Vector3 At(const PointFunctions& zone) { return zone.transform().position() + Vector3(0.0f, 1.0f, 0.0f); }
    // 40 m off along z clears the 14 m zone by far, so one Place takes the whole vehicle out.
    static Vector3 Away(const PointFunctions& zone) { return At(zone) + Vector3(0.0f, 0.0f, 40.0f); }
};

}  // namespace

TEST_F(PointFunctionsTest, AVehicleThatStaysHearsTheCountDownOnceASecondThenTheRefill) {
    struct Kind {
        const char* zone;
        bool ammunition;  // which operation the vehicle hears
    };
    for (const Kind& kind : {Kind{"SupplyAmmo", true}, Kind{"RepairTank", false}}) {
        SCOPED_TRACE(kind.zone);
        PointFunctions* zone = Zone(kind.zone);
        ASSERT_NE(zone, nullptr);
        // The 14 reports and the 14 to 15 s window below follow from this setting of the map.
        EXPECT_FLOAT_EQ(zone->supplyTime, 15.0f);
        EXPECT_FLOAT_EQ(zone->CoolDownTime, 90.0f);
        // Half a tick into the zone's second, so entry and ticks fall at different times.
        Run(0.5f);
        BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle(At(*zone));
        Engine::Runtime::Frame(kDt);
        ASSERT_EQ(zone->supplyCaches.size(), 1u) << "the vehicle is counted in";
        // Taken from the zone's own stamp, since Tick measures the time left from there.
        const float entered = zone->supplyCaches[0].supplyTime;
        EXPECT_FALSE(zone->supplyCaches[0].startSupply);

        ASSERT_TRUE(RunUntil(*v.supply, SupplyState::Complete, 20.0f));
        const auto preparing = Of(*v.supply, SupplyState::Preparing);
        // With entry e seconds before the first tick, e between 0 and 1, report k comes at e + k
        // and shows floor(15 - e - k): 14 at k = 0, 1 at k = 13. At k = 14 it is 0, which is
        // Complete and not Preparing.
        ASSERT_EQ(preparing.size(), 14u);
        EXPECT_LE(preparing.front().at - entered, 1.0f) << "the first report comes within a second";
        for (std::size_t i = 0; i < preparing.size(); ++i) {
            EXPECT_FLOAT_EQ(preparing[i].timeLeft, 14.0f - static_cast<float>(i)) << i;
            EXPECT_EQ(preparing[i].ammunition, kind.ammunition);
            // A tick falls on the first frame at least a second after the last one, so a gap may
            // run up to a frame over; half a frame more allows for rounding.
            if (i > 0) EXPECT_NEAR(preparing[i].at - preparing[i - 1].at, 1.0f, kDt * 1.5f);
        }
        const auto complete = Of(*v.supply, SupplyState::Complete);
        ASSERT_EQ(complete.size(), 1u);
        EXPECT_GT(complete[0].at - entered, 14.0f);
        EXPECT_LE(complete[0].at - entered, 15.0f + kDt) << "at the first tick more than 14 s after entry";
        EXPECT_FLOAT_EQ(complete[0].timeLeft, 0.0f);
        EXPECT_EQ(complete[0].ammunition, kind.ammunition);
        ASSERT_EQ(zone->supplyCoolDowns.size(), 1u);

        // Staying on tells it nothing more; the finished entry is gone at the next tick.
        const std::size_t heard = v.supply->calls.size();
        Run(10.0f);
        EXPECT_EQ(v.supply->calls.size(), heard);
        EXPECT_TRUE(zone->supplyCaches.empty());
        Engine::DestroyImmediate(v.root);
        // Two seconds hold at least one tick, in which the zone lets go of the destroyed vehicle
        // before the other kind is tried.
        Run(2.0f);
    }
}

TEST_F(PointFunctionsTest, ACaptureZoneKeepsTheBooksAndTellsNobody) {
    PointFunctions* zone = Zone("CaptureArea");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->PointFunction, PointFunctions::Function::CaptureArea);
    BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle(At(*zone));
    Run(16.0f);
    EXPECT_EQ(zone->supplyCoolDowns.size(), 1u) << "the supply ran its course";
    BattleMapRig::Place(v, Away(*zone));
    Run(1.0f);
    // Leave and Tick run here as in the other zones; it is Report that stays silent for
    // CaptureArea.
    EXPECT_TRUE(v.supply->calls.empty());
}

TEST_F(PointFunctionsTest, AfterARefillTheZoneIgnoresTheVehicleForNinetySeconds) {
    PointFunctions* zone = Zone("SupplyAmmo");
    ASSERT_NE(zone, nullptr);
    BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle(At(*zone));
    ASSERT_TRUE(RunUntil(*v.supply, SupplyState::Complete, 20.0f));
    const float completed = Of(*v.supply, SupplyState::Complete).front().at;

    // Out and back in 60 s after the refill: nothing starts.
    BattleMapRig::Place(v, Away(*zone));
    Run(2.0f);
    // The vehicle is moved straight after Complete, before the next tick drops the finished entry,
    // and Leave still finds it.
    ASSERT_EQ(Of(*v.supply, SupplyState::Exit).size(), 1u) << "leaving after the refill still says so";
    // Runs up to a fixed time after the refill, however long the steps before it took.
    Run(completed + 60.0f - Engine::Time::time());
    BattleMapRig::Place(v, At(*zone));
    Run(5.0f);
    EXPECT_TRUE(zone->supplyCaches.empty());
    EXPECT_EQ(Of(*v.supply, SupplyState::Preparing).size(), 14u) << "no new count-down";

    // Out, and in again once more than 90 s have passed: a new supply counts down from 14.
    BattleMapRig::Place(v, Away(*zone));
    // The cool-down goes at the first tick more than 90 s after the refill, so by about 91 s; 92
    // leaves a margin.
    Run(completed + 92.0f - Engine::Time::time());
    EXPECT_TRUE(zone->supplyCoolDowns.empty());
    const std::size_t before = v.supply->calls.size();
    BattleMapRig::Place(v, At(*zone));
    Run(2.0f);
    ASSERT_GT(v.supply->calls.size(), before);
    EXPECT_EQ(v.supply->calls[before].state, SupplyState::Preparing);
    EXPECT_FLOAT_EQ(v.supply->calls[before].timeLeft, 14.0f);
}

TEST_F(PointFunctionsTest, LeavingWhileCountingCancelsAndTheNextEntryCountsAfresh) {
    PointFunctions* zone = Zone("RepairTank");
    ASSERT_NE(zone, nullptr);
    BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle(At(*zone));
    Run(6.0f);
    BattleMapRig::Place(v, Away(*zone));
    // A tenth of a second is enough because Exit comes from the trigger event itself, not from a
    // tick.
    Run(0.1f);
    ASSERT_FALSE(v.supply->calls.empty());
    EXPECT_EQ(v.supply->calls.back().state, SupplyState::Exit);
    EXPECT_FLOAT_EQ(v.supply->calls.back().timeLeft, 0.0f);
    EXPECT_TRUE(zone->supplyCaches.empty());
    EXPECT_TRUE(zone->supplyCoolDowns.empty()) << "no refill, so no cool-down";

    const std::size_t before = v.supply->calls.size();
    BattleMapRig::Place(v, At(*zone));
    Run(1.5f);
    ASSERT_GT(v.supply->calls.size(), before);
    // Six seconds in, the old count stood near 9; 14 shows that it was not taken up again.
    EXPECT_FLOAT_EQ(v.supply->calls[before].timeLeft, 14.0f);
}

TEST_F(PointFunctionsTest, AVehicleLeavesOnlyWhenItsLastColliderIsOut) {
    PointFunctions* zone = Zone("SupplyAmmo");
    ASSERT_NE(zone, nullptr);
    // Hull and gun both in the 14 m zone.
    BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle(At(*zone) - Vector3(0.0f, 0.0f, 2.0f), true);
    Run(3.0f);
    ASSERT_EQ(zone->supplyCaches.size(), 1u);
    // Backed out until only the gun reaches in: the hull has left, the vehicle has not.
    BattleMapRig::Place(v, At(*zone) - Vector3(0.0f, 0.0f, 9.6f));
    // Five seconds in all are well short of the refill, so an entry still present means a count
    // still running.
    Run(2.0f);
    EXPECT_TRUE(Of(*v.supply, SupplyState::Exit).empty()) << "one collider out is not the vehicle out";
    EXPECT_EQ(zone->supplyCaches.size(), 1u) << "the count goes on";
    // Wholly out.
    BattleMapRig::Place(v, Away(*zone));
    Run(1.0f);
    // Exactly one Exit for two colliders: the hull's exit only shortened the list, and the gun's
    // emptied it.
    EXPECT_EQ(Of(*v.supply, SupplyState::Exit).size(), 1u);
    EXPECT_TRUE(zone->supplyCaches.empty());
}

TEST_F(PointFunctionsTest, TwoVehiclesCountOnTheirOwnAndADestroyedOneIsDropped) {
    PointFunctions* zone = Zone("SupplyAmmo");
    ASSERT_NE(zone, nullptr);
    BattleMapRig::Vehicle first = BattleMapRig::MakeVehicle(At(*zone) + Vector3(-4.0f, 0.0f, 0.0f));
    Run(5.0f);
    BattleMapRig::Vehicle second = BattleMapRig::MakeVehicle(At(*zone) + Vector3(4.0f, 0.0f, 0.0f));
    Run(1.5f);
    ASSERT_EQ(zone->supplyCaches.size(), 2u);
    ASSERT_FALSE(first.supply->calls.empty());
    ASSERT_FALSE(second.supply->calls.empty());
    // Both were last heard in the same tick, the first with about 5 s more behind it, say 8
    // against 13. Rounding down may shift the difference by one, hence 4.
    EXPECT_GE(second.supply->calls.back().timeLeft - first.supply->calls.back().timeLeft, 4.0f);

    // The first dies in the zone: its entry goes at the next tick, the second's count carries on.
    Engine::Destroy(first.root);
    Run(1.5f);
    EXPECT_EQ(zone->supplyCaches.size(), 1u);
    ASSERT_TRUE(RunUntil(*second.supply, SupplyState::Complete, 15.0f));
    // Only the second completed; a vehicle that dies while counting starts no cool-down.
    EXPECT_EQ(zone->supplyCoolDowns.size(), 1u);
}

TEST_F(PointFunctionsTest, CollidersWithoutAVehicleStateAreIgnored) {
    PointFunctions* zone = Zone("SupplyAmmo");
    ASSERT_NE(zone, nullptr);
    BattleMapRig::Vehicle crate = BattleMapRig::MakeVehicle(At(*zone));
    // Taken away before a frame runs here, so FindSupplyable finds nothing when the colliders
    // enter and the zone returns before booking them.
    Engine::DestroyImmediate(crate.supply);
    Run(2.0f);
    EXPECT_TRUE(zone->supplyCaches.empty());
}
