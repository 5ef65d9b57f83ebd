// Floating hit texts: the "HitInfo" label on the hit-text canvas, rising over the struck point, gone after 3.5 s.
#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "testing/vehicles/CameraTestRig.h"
#include "vehicles/ballistics/HitBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Halvorn::Core {
namespace {

// Each test starts on an empty runtime with one camera tagged MainCamera, raises a hit text
// through HitBox::PutInfoToHitInfo and steps frames until its label exists. The canvases differ
// only in sorting order, and the label is expected under the active one of order 2. The runtime is
// reset before and after each test, but not between the rows of a table inside one.
class HitInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::RegisterEngineTypes();
        Engine::Resources::SetDataPath(CameraTest::DataDir());
        Engine::Entity* cam = Engine::Entity::Create("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Engine::Camera>();
        cam->transform().SetPosition({0.0f, 2.0f, -10.0f});
    }
    void TearDown() override { Engine::Runtime::Reset(); }

    static Engine::Canvas* MakeCanvas(int sortingOrder) {
        auto* canvas = Engine::Entity::Create("Canvas")->AddComponent<Engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // Frames until the label is up (the resource loads on a loader thread).
    static HitBoxInfoOut* WaitForLabel(float& elapsed) {
        // At most 600 frames are stepped. Null means either that the text component has gone or
        // that the label never came, so a caller that cares which must look for the component
        // itself.
        for (int i = 0; i < 600; ++i) {
            Engine::Runtime::Frame(CameraTest::kFrame);
            elapsed += CameraTest::kFrame;
            auto infos = Engine::Entity::FindObjectsOfType<HitBoxInfoOut>();
            if (infos.empty()) return nullptr;
            if (infos.front()->label()) return infos.front();
            // Simulated frames pass far quicker than real time, so this pause gives the loader
            // thread a chance to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nullptr;
    }
};

TEST_F(HitInfoTest, TheTextRisesOnTheHitCanvasAndGoesAfterThreeAndAHalfSeconds) {
    MakeCanvas(1);
    Engine::Canvas* hits = MakeCanvas(2);
    HitBox::PutInfoToHitInfo({0.0f, 1.0f, 0.0f}, Engine::Quaternion(), "- 120");
    float elapsed = 0.0f;
    HitBoxInfoOut* info = WaitForLabel(elapsed);
    ASSERT_TRUE(info);
    Engine::Entity* label = info->label();
    EXPECT_EQ(label->transform().parent(), &hits->transform());
    EXPECT_EQ(label->GetComponentInChildren<Engine::Text>(true)->text, "- 120");
    Engine::Runtime::RunFrames(30, CameraTest::kFrame);
    const float rise = info->offset().y;
    EXPECT_GT(rise, 0.0f);
    EXPECT_TRUE(label->activeSelf());
    // The reference is taken while the label is alive, because it reads as false once the entity
    // is destroyed, which a raw pointer could not show.
    Engine::Ref<Engine::Entity> gone = label;
    // The cast drops less than one frame, and the 30 frames already run more than make up for it,
    // so over 3.6 s have passed since the label appeared.
    Engine::Runtime::RunFrames(static_cast<int>(3.6f / CameraTest::kFrame), CameraTest::kFrame);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(Engine::Entity::FindObjectsOfType<HitBoxInfoOut>().empty());
}

TEST_F(HitInfoTest, WithoutAHitCanvasTheTextStaysUnshown) {
    MakeCanvas(1);
    HitBox::PutInfoToHitInfo({0.0f, 1.0f, 0.0f}, Engine::Quaternion(), "NotPierced");
    float elapsed = 0.0f;
    EXPECT_FALSE(WaitForLabel(elapsed));
    // Tells a text that removed itself from a wait that merely ran out.
    EXPECT_TRUE(Engine::Entity::FindObjectsOfType<HitBoxInfoOut>().empty());
}

// Each hit looks for the hit canvas afresh once the one it used is no longer one: switched off, re-ordered or gone.
TEST_F(HitInfoTest, EachTextGoesOnTheCanvasThatIsTheHitCanvasWhenItIsHit) {
    struct Change {
        const char* name;
        void (*apply)(Engine::Canvas*);
    };
    const Change changes[] = {
        {"switched off", [](Engine::Canvas* c) { c->entity()->SetActive(false); }},
        {"re-ordered", [](Engine::Canvas* c) { c->sortingOrder = 3; }},
        {"destroyed", [](Engine::Canvas* c) { Engine::DestroyImmediate(c->entity()); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Engine::Canvas* first = MakeCanvas(2);
        HitBox::PutInfoToHitInfo({0.0f, 1.0f, 0.0f}, Engine::Quaternion(), "- 1");
        float elapsed = 0.0f;
        HitBoxInfoOut* info = WaitForLabel(elapsed);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->label()->transform().parent(), &first->transform());
        // The label hangs under the canvas and is reached through info, so it goes first. A
        // component left over could be the one the next wait finds.
        Engine::DestroyImmediate(info->label());
        Engine::DestroyImmediate(info->entity());

        // Made before the change, since the "destroyed" row leaves first dangling.
        const Engine::Ref<Engine::Canvas> firstLeft(first);
        change.apply(first);
        Engine::Canvas* second = MakeCanvas(2);
        HitBox::PutInfoToHitInfo({0.0f, 1.0f, 0.0f}, Engine::Quaternion(), "- 2");
        info = WaitForLabel(elapsed);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->label()->transform().parent(), &second->transform());
        Engine::DestroyImmediate(info->label());
        Engine::DestroyImmediate(info->entity());
        // Left in place, this canvas would compete with the next row's first one, both having
        // order 2.
        Engine::DestroyImmediate(second->entity());
        if (firstLeft) Engine::DestroyImmediate(firstLeft->entity());
    }
}

}  // namespace
}  // namespace Halvorn::Core
