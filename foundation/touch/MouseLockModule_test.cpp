// The cursor lock: one module per scene made on demand, Escape flips the lock, Left Alt shows the cursor only
// while held, phones do nothing unless monitor mode is on, and destroying the module frees the cursor.
#include "foundation/touch/MouseLockModule.h"

#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/controls/uGUI_ControllorSetting.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::Cursor;
using Engine::CursorLockMode;
using Engine::Key;

namespace {

// Feeds key events to the keyboard, runs frames, and compares the module's flags with the cursor's
// real state. Flags, platform and control setting are all global, so SetUp and TearDown both
// restore them to keep one test from leaking into the next. Each check of the cursor follows a
// frame, since the module writes it from OnGUI.
struct MouseLockTest : ::testing::Test {
    Engine::Keyboard& kb = Engine::Keyboard::current();
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::InputSystem::Reset();
        // This platform is not among those the module treats as touch, so the module is active
        // here.
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
        MouseLockModule::isHideMode = false;
        MouseLockModule::isForceShow = false;
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::InputSystem::Reset();
        Engine::Platform::Reset();
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
        MouseLockModule::isHideMode = false;
        MouseLockModule::isForceShow = false;
    }
    static void Frame() { Engine::Runtime::Frame(1.0f / 60.0f); }
    // Down and up each get a frame of their own, so the press is seen in a single frame and flips
    // the lock once.
    void Tap(Key k) {
        kb.FeedKeyDown(k);
        Frame();
        kb.FeedKeyUp(k);
        Frame();
    }
    // Lock state and visibility are set separately, so both are checked. A mixed state is neither
    // locked nor free.
    static bool CursorLocked() { return Cursor::lockState() == CursorLockMode::Locked && !Cursor::visible(); }
    static bool CursorFree() { return Cursor::lockState() == CursorLockMode::None && Cursor::visible(); }
};

}  // namespace

TEST_F(MouseLockTest, EscapeFlipsTheLockAndLeftAltShowsTheCursorOnlyWhileHeld) {
    MouseLockModule* m = MouseLockModule::Instance();
    EXPECT_EQ(MouseLockModule::Instance(), m);  // before its first frame too
    EXPECT_EQ(m->entity()->name, "MouseLockModule");
    // The first frame runs Start, which settles isMobile.
    Frame();
    EXPECT_FALSE(m->isMobile);
    EXPECT_FALSE(MouseLockModule::isLock());

    Tap(Key::Escape);
    EXPECT_TRUE(MouseLockModule::isHideMode);
    EXPECT_TRUE(MouseLockModule::isLock());
    EXPECT_TRUE(CursorLocked());

    kb.FeedKeyDown(Key::LeftAlt);
    Frame();
    EXPECT_TRUE(MouseLockModule::isForceShow);
    EXPECT_FALSE(MouseLockModule::isLock());
    // Left Alt overrides the lock without clearing it, which is why releasing the key is enough to
    // lock the cursor again.
    EXPECT_TRUE(MouseLockModule::isHideMode);
    EXPECT_TRUE(CursorFree());
    kb.FeedKeyUp(Key::LeftAlt);
    Frame();
    EXPECT_TRUE(MouseLockModule::isLock());
    EXPECT_TRUE(CursorLocked());

    Tap(Key::Escape);
    EXPECT_FALSE(MouseLockModule::isLock());
    EXPECT_TRUE(CursorFree());

    m->OnHide();
    // OnHide changes only the flag, and the cursor follows during the frame.
    Frame();
    EXPECT_TRUE(CursorLocked());
    m->ToggleVisiblity();
    EXPECT_FALSE(MouseLockModule::isHideMode);
    // Locks again, so that the checks after the destruction show the flag really being cleared.
    m->OnHide();
    Engine::Destroy(m->entity());
    Frame();
    EXPECT_FALSE(MouseLockModule::isHideMode);
    EXPECT_TRUE(CursorFree());
    EXPECT_EQ(MouseLockModule::instance, nullptr);
}

TEST_F(MouseLockTest, OnPhonesTheModuleDoesNothingUnlessMonitorModeIsOn) {
    // Android appears twice to show that Monitor alone turns the module on. WindowsPlayer works
    // where WindowsEditor does not, and LinuxEditor works because it is not in the module's touch
    // list.
    const struct {
        Engine::RuntimePlatform platform;
        bool monitor;
        bool works;
    } cases[] = {
        {Engine::RuntimePlatform::Android, false, false},     {Engine::RuntimePlatform::IPhonePlayer, false, false},
        {Engine::RuntimePlatform::WSAPlayerARM, false, false}, {Engine::RuntimePlatform::WindowsEditor, false, false},
        {Engine::RuntimePlatform::OSXEditor, false, false},    {Engine::RuntimePlatform::Android, true, true},
        {Engine::RuntimePlatform::WindowsPlayer, false, true}, {Engine::RuntimePlatform::LinuxEditor, false, true},
    };
    for (const auto& c : cases) {
        // Each case needs a new module, because the platform and Monitor are read only in Start.
        // Both are therefore set before the frame that runs it.
        Engine::Runtime::Reset();
        Cursor::Reset();
        // A working case ends with the lock on. Left that way, the next tap would flip it off and
        // the expectation would be reversed.
        MouseLockModule::isHideMode = false;
        Engine::Platform::SetCurrent(c.platform);
        uGUI_ControllorSetting::controlSetting.Monitor = c.monitor;
        MouseLockModule* m = MouseLockModule::Instance();
        Frame();
        EXPECT_EQ(m->isMobile, !c.works) << static_cast<int>(c.platform);
        Tap(Key::Escape);
        // Starting from false, one tap gives true just where the module listens to keys, so the
        // flag should equal the expected column.
        EXPECT_EQ(MouseLockModule::isHideMode, c.works) << static_cast<int>(c.platform);
        EXPECT_EQ(CursorLocked(), c.works) << static_cast<int>(c.platform);
    }
}
