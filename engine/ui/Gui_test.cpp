// The immediate GUI: the recorder holds one frame's calls, each once; buttons report queued presses; layout
// places calls in windows, rows and scroll views; misuse is logged; a backend can answer drags.
#include "engine/ui/Gui.h"

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/GuiBackend.h"
#include "engine/ui/GuiRecorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Ages a hit marker by one step each time it is drawn, as the game's indicators do.
struct HitMarker : Component {
    int age = 0;
    int fired = 0;
    void OnGUI() override {
        // Counts OnGUI calls, not frames, so a second GUI pass within one frame would show up as a
        // wrong number in the label.
        ++age;
        GUI::Label(Rect(10, 10, 300, 20), "age " + std::to_string(age));
        if (GUI::Button(Rect(10, 40, 100, 30), "Fire")) ++fired;
    }
};

struct GuiTest : ::testing::Test {
    // The recorder and GUI::color are static and outlive a single test, so both are put back
    // before and after each one; otherwise a leftover press or tint would leak into the next test.
    void SetUp() override {
        Runtime::Reset();
        GuiRecorder::Reset();
        GUI::color = Color::White();
    }
    void TearDown() override {
        // Puts the recorder back, since a backend set by one test would otherwise go on receiving
        // the calls of the next.
        GUI::SetBackend(nullptr);
        GuiRecorder::Reset();
        GUI::color = Color::White();
        Runtime::Reset();
    }
};

std::vector<GuiCallKind> Kinds(const std::vector<GuiCall>& calls) {
    std::vector<GuiCallKind> out;
    for (const auto& c : calls) out.push_back(c.kind);
    return out;
}

}  // namespace

TEST_F(GuiTest, RecorderHoldsExactlyTheLatestFramesCalls) {
    // Recorded outside the frame loop. The count of 2 in frame 1 proves that the start of the pass
    // cleared it.
    GUI::Label(Rect(0, 0, 10, 10), "before any frame");
    auto* marker = Entity::Create("Hud")->AddComponent<HitMarker>();
    for (int frame = 1; frame <= 3; ++frame) {
        Runtime::Frame(1.0f / 60.0f);
        const auto& calls = GuiRecorder::LastFrame();
        // Asserted rather than expected, because the lines below index into the list.
        ASSERT_EQ(calls.size(), 2u) << "frame " << frame;
        EXPECT_EQ(calls[0].kind, GuiCallKind::Label);
        EXPECT_EQ(calls[0].text, "age " + std::to_string(frame));
        EXPECT_EQ(calls[0].rect, Rect(10, 10, 300, 20));
        EXPECT_EQ(calls[1].kind, GuiCallKind::Button);
    }
    EXPECT_EQ(marker->age, 3);  // one GUI pass per frame
}

TEST_F(GuiTest, AQueuedPressClicksTheNextButtonWithThatTextOnce) {
    auto* marker = Entity::Create("Hud")->AddComponent<HitMarker>();
    GuiRecorder::PressNextButton("Retreat");  // no such button: stays queued, harms nothing
    GuiRecorder::PressNextButton("Fire");
    Runtime::Frame(0.02f);
    EXPECT_EQ(marker->fired, 1);
    // Index 1 is the button, after the label. The answer is kept in the recorded call as well as
    // returned to the component.
    EXPECT_TRUE(GuiRecorder::LastFrame()[1].pressed);
    // The button is drawn three more times, but its press was used up in the first frame, so the
    // count stays at 1.
    Runtime::RunFrames(3, 0.02f);
    EXPECT_EQ(marker->fired, 1);

    GuiRecorder::PressNextButton("Fold");
    // Both calls pass false. The first uses the queued press and returns the flipped state, true;
    // the second finds no press left and returns false.
    EXPECT_TRUE(GUI::Toggle(Rect(0, 0, 50, 20), false, "Fold"));  // a toggle flips on a press
    EXPECT_FALSE(GUI::Toggle(Rect(0, 0, 50, 20), false, "Fold"));
}

TEST_F(GuiTest, LayoutPlacesAWindowsContentsInOrder) {
    const Rect winRect(20, 30, 400, 500);
    std::vector<std::string> spawned;
    // Must be queued before the window is drawn, because a press is matched while the button call
    // is being submitted.
    GuiRecorder::PressNextButton("Spawn: B");
    GUI::color = Color::Yellow();
    // The function runs before Window returns, so the locals it captures by reference are still
    // alive and spawned is filled by the checks below.
    const Rect back = GUI::Window(1, winRect, [&](int id) {
        EXPECT_EQ(id, 1);
        GUILayout::Toggle(false, "is Fold");
        GUILayout::Label("Property Modification");
        GUILayout::Space(25);
        GUILayout::BeginHorizontal();
        GUILayout::Label("Fast Reload State:");
        GUILayout::Button("Toggle", {GUILayout::Width(80)});
        GUILayout::EndHorizontal();
        GUILayout::BeginScrollView(Vector2(0, 0), {GUILayout::Height(300)});
        for (const char* name : {"Spawn: A", "Spawn: B"}) {
            if (GUILayout::Button(name)) spawned.push_back(name);
            GUILayout::Space(5);
        }
        GUILayout::EndScrollView();
        GUILayout::Label("after the scroll view");
        GUI::Label(Rect(5, 5, 50, 10), "window-relative");
        GUI::DragWindow();
    }, "Cheater");
    // The recorder leaves rectangles as they are, so the window comes back where it was put.
    EXPECT_EQ(back, winRect);
    EXPECT_EQ(spawned, std::vector<std::string>{"Spawn: B"});

    const auto& calls = GuiRecorder::LastFrame();
    using K = GuiCallKind;
    // Eleven records: spaces and horizontal groups leave none, and the recorder drops the end
    // markers of the window and the scroll view. The indices used below follow this order.
    EXPECT_EQ(Kinds(calls), (std::vector<K>{K::Window, K::Toggle, K::Label, K::Label, K::Button, K::ScrollView,
                                            K::Button, K::Button, K::Label, K::Label, K::DragWindow}));
    for (const auto& c : calls) {
        EXPECT_EQ(c.windowId, 1);
        EXPECT_EQ(c.color, Color::Yellow());
    }
    EXPECT_EQ(calls[0].text, "Cheater");
    // Rows run down the window's content area, below its title bar.
    const Rect& fold = calls[1].rect;
    // The window starts at x 20 and is 400 wide, so the content is inset 6 on each side: 20 + 6 =
    // 26 and 400 - 12 = 388. The first row starts 18 below the window's top, 30 + 18 = 48.
    EXPECT_FLOAT_EQ(fold.x, 26);
    EXPECT_FLOAT_EQ(fold.y, 48);
    EXPECT_FLOAT_EQ(fold.width, 388);
    EXPECT_GT(calls[2].rect.y, fold.yMax());
    EXPECT_GE(calls[3].rect.y, calls[2].rect.yMax() + 25);  // after the space
    EXPECT_FLOAT_EQ(calls[4].rect.y, calls[3].rect.y);      // the row's button beside its label
    EXPECT_FLOAT_EQ(calls[4].rect.x, calls[3].rect.xMax() + 4);
    EXPECT_FLOAT_EQ(calls[4].rect.width, 80);
    EXPECT_FLOAT_EQ(calls[5].rect.height, 300);
    // Calls 6 and 7 are the two spawn buttons, parted by the Space(5) inside the loop.
    EXPECT_GE(calls[7].rect.y, calls[6].rect.yMax() + 5);
    EXPECT_GE(calls[8].rect.y, calls[5].rect.yMax());  // below the whole view, not its two buttons
    // The label was given as (5, 5) inside a window at (20, 30), and the record holds screen
    // pixels: 20 + 5 = 25 and 30 + 5 = 35.
    EXPECT_EQ(calls[9].rect, Rect(25, 35, 50, 10));
}

TEST_F(GuiTest, MismatchedGroupsAndStrayDragsAreLogged) {
    TestSupport::LogCapture log;
    struct Broken : Component {
        void OnGUI() override {
            // Three separate mistakes in one pass: an end with no open group, a vertical group
            // that is never closed, and a drag request outside a window function.
            GUILayout::EndHorizontal();
            GUILayout::BeginVertical();
            GUI::DragWindow();
        }
    };
    Entity::Create("Broken")->AddComponent<Broken>();
    Runtime::Frame(0.02f);
    EXPECT_TRUE(log.Contains("EndHorizontal without a matching BeginHorizontal"));
    EXPECT_TRUE(log.Contains("1 group(s) were left open this frame"));
    EXPECT_TRUE(log.Contains("DragWindow called outside a window"));
    // The next frame starts clean.
    Runtime::Frame(0.02f);
    // The component repeats its mistakes in the second frame, so one report per frame makes two.
    EXPECT_EQ(log.Count("left open"), 2);
}

TEST_F(GuiTest, ABackendAnswersClicksAndWindowDrags) {
    struct Dragging : GuiBackend {
        int frames = 0;
        void BeginFrame() override { ++frames; }
        void Submit(GuiCall& call) override {
            // The call is changed in place, and Window hands the changed rectangle back to its
            // caller: 0 + 15 = 15.
            if (call.kind == GuiCallKind::Window) call.rect.x += 15;
            if (call.kind == GuiCallKind::Button) call.pressed = true;
        }
    };
    // The test keeps its own pointer so that it can read the frame count after handing the backend
    // to the GUI.
    auto backend = std::make_shared<Dragging>();
    GUI::SetBackend(backend);
    bool clicked = false;
    const Rect moved = GUI::Window(7, Rect(0, 0, 100, 100), [&](int) { clicked = GUILayout::Button("Go"); }, "W");
    EXPECT_FLOAT_EQ(moved.x, 15);
    EXPECT_TRUE(clicked);
    Runtime::RunFrames(2, 0.02f);
    // The window above was drawn outside the frame loop, so only the two frames run here are
    // counted.
    EXPECT_EQ(backend->frames, 2);
    EXPECT_TRUE(GuiRecorder::LastFrame().empty());  // the recorder is out of the loop
}
