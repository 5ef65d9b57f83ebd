// Movable touch controls: dragging the editor's copy stores the layout and moves every copy of the same name,
// the layout editor scales the selected control, and a layout reset leaves the controls on screen alone.
#include "foundation/controls/DragCustom.h"

#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/controls/uGUI_ScalerManager.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::Entity;
using Engine::Vector2;

namespace {

// Drives movable controls with simulated pointer input and checks where they end up and what the
// settings store holds. Control builds and starts a copy, Drag and Tap send input through the
// event system, and Pos and Size read the rectangle back. Copies of one name are linked by the
// store's entry and the static OnPlayerModifyPos event, not by direct references. That event and
// the engine's settings outlive a test, so they are cleared both before and after it.
struct DragCustomTest : ::testing::Test {
    TestSupport::TempDir dir;
    CommonDataManager* store = nullptr;
    Entity* canvas = nullptr;
    Engine::EventSystem& es = Engine::EventSystem::Current();

    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Screen::Reset();
        es.Reset();
        StoreCipherSettings::Reset();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        std::filesystem::create_directories(dir / "halvorn_Data");
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        DragCustom::OnPlayerModifyPos.Clear();
        // The store has to exist before a control starts: without one, LoadPos and SavePos return
        // at once and nothing would be kept.
        store = Entity::Create("CommonDataManager")->AddComponent<CommonDataManager>();
        canvas = Entity::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Frame();
    }
    void TearDown() override {
        es.Reset();
        Engine::Runtime::Reset();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
        DragCustom::OnPlayerModifyPos.Clear();
    }
    static void Frame() { Engine::Runtime::Frame(1.0f / 60.0f); }

    // A 100 x 50 control whose lower left corner is at `pos`, started.
    DragCustom* Control(const char* name, Vector2 pos, bool inSetting, bool scalable = true, Entity* parent = nullptr) {
        Entity* e = Entity::Create(name, &(parent ? parent : canvas)->transform());
        auto* rt = Engine::RectTransform::Of(e);
        // With anchors and pivot all at the lower left, anchoredPosition is the corner's place on
        // the canvas. A control at (200, 600) therefore has its centre at (250, 625), which is
        // where the tests press.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = {100, 50};
        e->AddComponent<Engine::Image>();
        auto* d = e->AddComponent<DragCustom>();
        // Set before the frame, because Start reads InSetting to decide whether the copy can be
        // dragged.
        d->InSetting = inSetting;
        d->IsScalable = scalable;
        Frame();
        return d;
    }
    static Vector2 Pos(const DragCustom* d) { return d->panelRectTransform->anchoredPosition; }
    static Vector2 Size(const DragCustom* d) { return d->panelRectTransform->rect().size(); }
    void Drag(Vector2 from, Vector2 to) {
        es.PointerDown(0, from);
        // The way is split into two moves, so the control has to add up the movement of each; the
        // total is still to - from.
        es.PointerMove(0, from + (to - from) * 0.5f);
        es.PointerMove(0, to);
        es.PointerUp(0, to);
    }
    void Tap(Vector2 at) {
        es.PointerDown(0, at);
        es.PointerUp(0, at);
    }
};

}  // namespace

TEST_F(DragCustomTest, DraggingTheEditorCopyStoresItAndMovesEveryCopyOfThatName) {
    DragCustom* battle = Control("Fire01", {1500, 100}, false);
    DragCustom* editor = Control("Fire01", {200, 600}, true);
    DragCustom* other = Control("Fire02", {400, 600}, true);
    int clicks = 0;
    editor->onClicked.Add([&] { ++clicks; });
    EXPECT_TRUE(editor->enableCustomUI);
    EXPECT_FALSE(battle->enableCustomUI);
    // The battle copy cannot be dragged.
    Drag({1550, 125}, {1600, 125});
    EXPECT_EQ(Pos(battle), Vector2(1500, 100));
    EXPECT_FALSE(store->GetUICustom("Fire01"));

    // Movement of (30, 40) from the start at (200, 600) gives (230, 640).
    Drag({250, 625}, {280, 665});
    EXPECT_EQ(Pos(editor), Vector2(230, 640));
    // SavePos raises the event itself and each control reloads the entry of its own name, so no
    // frame is needed. Fire02 hears the event too but finds no entry and stays.
    EXPECT_EQ(Pos(battle), Vector2(230, 640));  // at once
    EXPECT_EQ(Pos(other), Vector2(400, 600));
    EXPECT_EQ(clicks, 1);  // the release counts as a click
    const UICustom* entry = store->GetUICustom("Fire01");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->pos, Vector2(230, 640));
    EXPECT_FLOAT_EQ(entry->scale, 1.0f);

    // A copy made later takes the stored place.
    DragCustom* later = Control("Fire01", {0, 0}, false);
    // Start loads the stored entry over the authored position (0, 0).
    EXPECT_EQ(Pos(later), Vector2(230, 640));
}

TEST_F(DragCustomTest, TheControlStaysUnderTheFingerOnAScaledCanvas) {
    auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
    scaler->scaleFactor = 2.0f;
    DragCustom* editor = Control("Fire01", {100, 100}, true);
    // On screen the control covers (200, 200) .. (400, 300).
    Drag({250, 250}, {290, 270});
    // The pointer moved (40, 20) pixels; at a canvas scale of 2 that is (20, 10) canvas units,
    // added to (100, 100).
    EXPECT_EQ(Pos(editor), Vector2(120, 110));
}

TEST_F(DragCustomTest, TheLayoutEditorScalesTheSelectedControlOnly) {
    Entity* editArea = Entity::Create("EditRect", &canvas->transform());
    auto* rt = Engine::RectTransform::Of(editArea);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {1920, 1080};
    DragCustom* fire = Control("Fire01", {100, 100}, true, true, editArea);
    DragCustom* fixed = Control("MoveJoystick", {600, 100}, true, false, editArea);
    DragCustom* battle = Control("Fire01", {1500, 900}, false);

    auto* manager = Entity::Create("Scaler")->AddComponent<uGUI_ScalerManager>();
    manager->editRect = rt;
    manager->scaleSlider = Entity::Create("Slider", &canvas->transform())->AddComponent<Engine::Slider>();
    // The test sets values up to 2.5, which have to lie within the slider's range.
    manager->scaleSlider->maxValue = 3.0f;
    manager->editText = Entity::Create("Name", &canvas->transform())->AddComponent<Engine::Text>();
    Frame();
    // The battle copy hangs directly below the canvas and not below the edit area, so it is not
    // collected.
    EXPECT_EQ(manager->dragCustoms.size(), 2u);

    manager->scaleSlider->SetValue(2.0f);  // nothing selected yet
    EXPECT_EQ(Size(fire), Vector2(100, 50));
    EXPECT_FALSE(store->GetUICustom("Fire01"));

    // The centre of Fire01: (100, 100) plus half of 100 x 50.
    Tap({150, 125});
    EXPECT_EQ(manager->activeDragCustom.get(), fire);
    EXPECT_EQ(manager->editText->text, "Fire01");
    manager->scaleSlider->SetValue(1.5f);
    EXPECT_EQ(Size(fire), Vector2(150, 75));
    EXPECT_EQ(Size(battle), Vector2(150, 75));
    // The stored entry holds the position along with the scale, so scaling the editor's copy also
    // moves the battle copy from (1500, 900).
    EXPECT_EQ(Pos(battle), Vector2(100, 100));
    EXPECT_FLOAT_EQ(store->GetUICustom("Fire01")->scale, 1.5f);
    EXPECT_EQ(Size(fixed), Vector2(100, 50));

    // Not scalable: keeps its size, still stores the ratio of its width (1 when unchanged).
    Tap({650, 125});
    EXPECT_EQ(manager->editText->text, "MoveJoystick");
    manager->scaleSlider->SetValue(2.5f);
    EXPECT_EQ(Size(fixed), Vector2(100, 50));
    ASSERT_TRUE(store->GetUICustom("MoveJoystick"));
    // ApplyScale returns early for this control, and SavePos measures the real width: 100 / 100 =
    // 1, not the slider's 2.5.
    EXPECT_FLOAT_EQ(store->GetUICustom("MoveJoystick")->scale, 1.0f);
    // Selecting MoveJoystick releases Fire01, which keeps the size from scale 1.5.
    EXPECT_EQ(Size(fire), Vector2(150, 75));
}

TEST_F(DragCustomTest, AResetLayoutLeavesTheControlsOnScreenAndNewCopiesUseTheirAuthoredLayout) {
    DragCustom* editor = Control("Fire01", {200, 600}, true);
    Drag({250, 625}, {300, 625});
    ASSERT_EQ(Pos(editor), Vector2(250, 600));
    store->ResetUICustom();
    // With the list emptied, LoadPos finds no entry and returns before touching the rectangle. The
    // dragged place therefore stays on screen until the control is built anew.
    DragCustom::OnPlayerModifyPos.Invoke();
    EXPECT_EQ(Pos(editor), Vector2(250, 600));
    EXPECT_TRUE(store->commonData.uiCustomList.empty());
    DragCustom* fresh = Control("Fire01", {10, 20}, false);
    EXPECT_EQ(Pos(fresh), Vector2(10, 20));
    EXPECT_EQ(Size(fresh), Vector2(100, 50));

    // A destroyed control no longer follows the layout.
    Engine::Destroy(fresh->entity());
    Frame();
    // The handler left is the editor copy's; the destroyed control took its own off in OnDestroy.
    EXPECT_EQ(DragCustom::OnPlayerModifyPos.Count(), 1u);
}
