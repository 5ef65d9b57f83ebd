// What the immediate-mode GUI hands its backend: one record per call, which the backend draws (desktop) or keeps
// for tests (headless), answering clicks, window drags and scrolling in the same record.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

#include <string>

namespace Engine {

enum class GuiCallKind {
    Label,
    Box,
    Button,
    Toggle,
    Window,
    WindowEnd,
    DragWindow,
    ScrollView,
    ScrollViewEnd,
};

struct GuiCall {
    GuiCallKind kind = GuiCallKind::Label;
    // Screen pixels, origin at the top left of the screen.
    Rect rect;
    std::string text;
    GUIStyle style;
    // GUI::color when the call was made.
    Color color = Color::White();
    // The window the call is inside, -1 outside any; for Window calls their own id.
    int windowId = -1;
    // Toggles: the state passed in.
    bool value = false;

    // Answers from the backend.
    bool pressed = false;   // buttons and toggles clicked this frame
    Vector2 scroll{0.0f};   // scroll views: the position passed in, and the new one
};

class GuiBackend {
public:
    virtual ~GuiBackend() = default;
    // Around each frame's GUI pass.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    // Draws or records a call; may set pressed, move a window's rect or change a scroll view's scroll.
    virtual void Submit(GuiCall& call) = 0;
};

}  // namespace Engine
