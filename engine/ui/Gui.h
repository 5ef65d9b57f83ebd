// The immediate-mode GUI for debug overlays, add-on panels and test windows: components call it from OnGUI, which
// the frame loop runs exactly once per frame. Rectangles are screen pixels with the origin at the top left;
// inside a window or an area they are relative to it. GUILayout places calls one after another in a single pass
// with estimated text sizes.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace Engine {

class GuiBackend;

class GUI {
public:
    // Tints everything drawn after it is set.
    static inline Color color = Color::White();
    static GUISkin& skin();

    static void Label(const Rect& r, std::string_view text);
    static void Label(const Rect& r, std::string_view text, const GUIStyle& style);
    static void Box(const Rect& r, std::string_view text);
    static void Box(const Rect& r, std::string_view text, const GUIStyle& style);
    // True in the frame the button was clicked.
    static bool Button(const Rect& r, std::string_view text);
    static bool Button(const Rect& r, std::string_view text, const GUIStyle& style);
    // The new state: flipped in the frame the toggle was clicked.
    static bool Toggle(const Rect& r, bool value, std::string_view text);

    using WindowFunction = std::function<void(int windowId)>;
    // Draws a window and calls fn for its contents; returns its rectangle, moved when the player dragged it.
    static Rect Window(int id, const Rect& r, const WindowFunction& fn, std::string_view title);
    // Inside a window function: the whole window can be dragged.
    static void DragWindow();

    // The backend that draws the calls; null puts back the headless recorder.
    static void SetBackend(std::shared_ptr<GuiBackend> backend);
    static GuiBackend& backend();

private:
    GUI() = delete;
};

struct GUILayoutOption {
    enum class Kind { Width, Height } kind = Kind::Width;
    float value = 0.0f;
};

class GUILayout {
public:
    using Options = std::initializer_list<GUILayoutOption>;
    static GUILayoutOption Width(float w) { return {GUILayoutOption::Kind::Width, w}; }
    static GUILayoutOption Height(float h) { return {GUILayoutOption::Kind::Height, h}; }

    static void Label(std::string_view text, Options options = {});
    static void Label(std::string_view text, const GUIStyle& style, Options options = {});
    static void Box(std::string_view text, Options options = {});
    static bool Button(std::string_view text, Options options = {});
    static bool Button(std::string_view text, const GUIStyle& style, Options options = {});
    static bool Toggle(bool value, std::string_view text, Options options = {});
    // Empty space of so many pixels along the current group.
    static void Space(float pixels);

    // A fixed rectangle to lay out in (a column).
    static void BeginArea(const Rect& r);
    static void EndArea();
    static void BeginHorizontal(Options options = {});
    static void EndHorizontal();
    static void BeginVertical(Options options = {});
    static void EndVertical();
    // A scrolled column; returns the scroll position, changed when the player scrolled.
    static Vector2 BeginScrollView(const Vector2& scrollPosition, Options options = {});
    static void EndScrollView();

private:
    GUILayout() = delete;
};

}  // namespace Engine
