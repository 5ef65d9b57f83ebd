// Routine waits, their place in the frame, time scale 0, and routines whose host goes away.
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Runs small routines through Runtime::Frame with chosen frame times and checks which part of them
// ran in which frame. The fixture resets the world for each test and runs one frame, so a test
// begins with a started host and an empty log. Order is read from gLog, shared by the host's hooks
// and Steps; the other routines report through pointers to the test's locals, which must outlive
// the frames that resume them.
std::vector<std::string> gLog;

struct Host : Component {
    void Update() override { gLog.push_back("Update"); }
    void LateUpdate() override { gLog.push_back("LateUpdate"); }
    void OnGUI() override { gLog.push_back("OnGUI"); }
};

struct RoutineTest : ::testing::Test {
    Host* host = nullptr;
    void SetUp() override {
        Runtime::Reset();
        gLog.clear();
        host = Entity::Create("host")->AddComponent<Host>();
        Runtime::Frame(0.01f);  // host started
        gLog.clear();
    }
    void TearDown() override { Runtime::Reset(); }
};

Routine Steps() {
    gLog.push_back("start");
    co_await NextFrame();
    gLog.push_back("next");
    co_await WaitForEndOfFrame();
    gLog.push_back("eof");
}

Routine Seconds(float s, int* hits) {
    co_await WaitForSeconds(s);
    ++*hits;
}

Routine Unscaled(float s, int* hits) {
    co_await WaitForSecondsRealtime(s);
    ++*hits;
}

Routine Child(int* stage) {
    *stage = 1;
    co_await NextFrame();
    co_await NextFrame();
    *stage = 2;
}

Routine Parent(int* stage, int* after) {
    co_await Child(stage);
    *after = *stage;
}
}  // namespace

TEST_F(RoutineTest, RunsAtOnceThenAfterUpdateThenAtEndOfFrame) {
    host->StartRoutine(Steps());
    EXPECT_EQ(gLog, (std::vector<std::string>{"start"}));
    gLog.clear();
    Runtime::Frame(0.01f);
    // The first wait ends after Update. The second begins there, ahead of the end-of-frame phase,
    // so both fit in this one frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"Update", "next", "LateUpdate", "OnGUI", "eof"}));
}

TEST_F(RoutineTest, GameTimeWaitsHoldAtTimeScaleZeroAndUnscaledWaitsRun) {
    int scaled = 0, unscaled = 0;
    host->StartRoutine(Seconds(0.5f, &scaled));
    host->StartRoutine(Unscaled(0.5f, &unscaled));
    Time::SetTimeScale(0.0f);
    // Sixty frames add 1 s of unscaled time, past the 0.5 s target, while game time grows by 60
    // times 0.
    Runtime::RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    Time::SetTimeScale(1.0f);
    // 29 frames add 0.483 s, just short of 0.5. Two more make 0.517, so the result does not hang
    // on rounding at exactly 30 frames.
    Runtime::RunFrames(29, 1.0f / 60.0f);
    EXPECT_EQ(scaled, 0);
    Runtime::RunFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(scaled, 1);
}

TEST_F(RoutineTest, SecondsWaitResumesInTheFirstFrameThatReachesTheTarget) {
    int hits = 0;
    host->StartRoutine(Seconds(0.25f, &hits));
    Runtime::Frame(0.1f);
    Runtime::Frame(0.1f);
    EXPECT_EQ(hits, 0);
    Runtime::Frame(0.1f);
    EXPECT_EQ(hits, 1);
}

TEST_F(RoutineTest, HostDestroyedMidWaitEndsTheRoutine) {
    int hits = 0;
    host->StartRoutine(Seconds(0.05f, &hits));
    Destroy(host->entity());
    Runtime::RunFrames(10, 0.02f);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheEntityStopsItsRoutines) {
    int hits = 0;
    host->StartRoutine(Seconds(0.05f, &hits));
    host->entity()->SetActive(false);
    host->entity()->SetActive(true);
    Runtime::RunFrames(10, 0.02f);
    EXPECT_EQ(hits, 0);
    // A routine cannot start on an inactive entity.
    host->entity()->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Seconds(0.0f, &hits)));
}

TEST_F(RoutineTest, AwaitingASubRoutineResumesInTheFrameItEnds) {
    int stage = 0, after = -1;
    host->StartRoutine(Parent(&stage, &after));
    EXPECT_EQ(stage, 1);
    // The child passes its first NextFrame here and waits on the second, so the parent stays
    // suspended. The next frame ends the child, and the parent goes on in that same frame with
    // stage already 2.
    Runtime::Frame(0.01f);
    EXPECT_EQ(after, -1);
    Runtime::Frame(0.01f);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(after, 2);
}

TEST_F(RoutineTest, WaitUntilAndStopFromOutside) {
    bool flag = false;
    int hits = 0;
    // The lambda captures nothing and takes its data as parameters: parameters are copied into the
    // coroutine's frame, while captures would stay in the lambda object.
    auto r = [](bool* f, int* h) -> Routine {
        co_await WaitUntil([f] { return *f; });
        ++*h;
    };
    RoutineHandle handle = host->StartRoutine(r(&flag, &hits));
    Runtime::RunFrames(3);
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(handle.IsRunning());
    flag = true;
    Runtime::Frame(0.01f);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(handle.IsRunning());

    // With the flag still true, WaitUntil would be ready at once and the routine would count a hit
    // inside StartRoutine, before it could be stopped.
    flag = false;
    RoutineHandle h2 = host->StartRoutine(r(&flag, &hits));
    host->StopRoutine(h2);
    flag = true;
    Runtime::RunFrames(3);
    EXPECT_EQ(hits, 1);
}

TEST_F(RoutineTest, StoppingItselfFromInsideIsSafe) {
    int after = 0;
    RoutineHandle self;
    auto r = [](RoutineHandle* me, Host* h, int* a) -> Routine {
        // This wait lets StartRoutine return and fill self before *me is read.
        co_await NextFrame();
        // A coroutine may be destroyed only while suspended, so the body runs on from here to its
        // next co_await; the increment behind that must not be reached.
        h->StopRoutine(*me);
        co_await NextFrame();
        ++*a;
    };
    self = host->StartRoutine(r(&self, host, &after));
    Runtime::RunFrames(5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    std::vector<int> order;
    auto r = [](std::vector<int>* o, int id) -> Routine {
        co_await NextFrame();
        o->push_back(id);
    };
    for (int i = 0; i < 5; ++i) host->StartRoutine(r(&order, i));
    Runtime::Frame(0.01f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// The predicate is named before the wait (see WaitUntil): the routine's locals it captures outlive the wait.
TEST_F(RoutineTest, WaitUntilWithANamedPredicateThatOwnsWhatItReads) {
    auto flag = std::make_shared<bool>(false);
    int seen = -1;
    auto r = [](std::shared_ptr<bool> f, int* out) -> Routine {
        auto local = std::make_shared<int>(7);
        // The captures are copies that share ownership with f and local, so *local can still be
        // read after the wait has dropped its predicate.
        auto ready = [f, local] { return *f && *local == 7; };
        co_await WaitUntil(ready);
        *out = *local;
    };
    host->StartRoutine(r(flag, &seen));
    Runtime::RunFrames(2);
    EXPECT_EQ(seen, -1);
    *flag = true;
    Runtime::RunFrames(2);
    EXPECT_EQ(seen, 7);
}
