// The immediate-mode GUI: calls become records for the backend; GUILayout keeps a stack of groups that hand out
// rectangles in one pass. The state follows the frame loop's GUI pass.
#include "engine/ui/Gui.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/GuiBackend.h"
#include "engine/ui/GuiRecorder.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace Engine {

namespace {

constexpr float kDefaultFontSize = 13.0f;
constexpr float kSpacing = 4.0f;
constexpr float kWindowTitle = 18.0f;
constexpr float kWindowPadding = 6.0f;
constexpr float kDefaultScrollHeight = 100.0f;

// The kind lets each End call check that it closes the group its own Begin opened. Root is the
// screen-sized group that Current creates on demand.
enum class GroupKind { Root, Area, Horizontal, Vertical, ScrollView, Window };

const char* GroupName(GroupKind k) {
    switch (k) {
        case GroupKind::Root: return "the screen";
        case GroupKind::Area: return "Area";
        case GroupKind::Horizontal: return "Horizontal";
        case GroupKind::Vertical: return "Vertical";
        case GroupKind::ScrollView: return "ScrollView";
        case GroupKind::Window: return "Window";
    }
    return "?";
}

// One open layout group. `area` is in absolute screen coordinates, and the next element goes
// `cursor` units along the group's direction from its corner. A fixed width or height means that
// EndGroup reports the size in `area` to the parent instead of the size the contents used.
struct Group {
    GroupKind kind = GroupKind::Root;
    Rect area;
    bool horizontal = false;
    float cursor = 0.0f;  // used length along the group's direction
    float cross = 0.0f;   // largest size across it
    bool first = true;
    bool fixedWidth = false;
    bool fixedHeight = false;
};

struct WindowContext {
    int id;
    Rect rect;
};

// `origins` has an entry for each open area and window, but none for rows, columns or scroll
// views. ClearStacks empties only what belongs to one GUI pass; the chosen backend and the skin
// stay.
struct State {
    std::shared_ptr<GuiBackend> custom;
    GUISkin skin;
    std::vector<Group> groups;
    std::vector<Vector2> origins;
    std::vector<WindowContext> windows;

    State();
    void ClearStacks() {
        groups.clear();
        origins.clear();
        windows.clear();
    }
};

// The state is built on first use, and its constructor subscribes to the GUI pass, so the
// subscription is made once. The subscribed functions call S() only when the events fire; calling
// it inside the constructor would re-enter the unfinished initialisation of the static.
State& S() {
    static State s;
    return s;
}

State::State() {
    Runtime::onGUIBegin().Add([] {
        S().ClearStacks();
        GUI::backend().BeginFrame();
    });
    Runtime::onGUIEnd().Add([] {
        State& s = S();
        // The root group is not something the caller opened, so it is left out: three groups on
        // the stack mean two were left open.
        const std::size_t open = s.groups.empty() ? 0 : s.groups.size() - 1;
        if (open > 0)
            Debug::LogError("GUILayout: " + std::to_string(open) + " group(s) were left open this frame, the last one " +
                            GroupName(s.groups.back().kind));
        s.ClearStacks();
        GUI::backend().EndFrame();
    });
}

// Only the innermost origin is needed, because the stored origins are already absolute.
Vector2 Origin() { return S().origins.empty() ? Vector2(0.0f) : S().origins.back(); }

// Creates the root group when the stack is empty, so layout calls work without an area. The
// reference points into a vector and is invalid once another group is pushed.
Group& Current() {
    auto& g = S().groups;
    if (g.empty()) {
        Group root;
        root.area = Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        g.push_back(root);
    }
    return g.back();
}

// Builds a record from an absolute rectangle, copying the text and style and the tint in force at
// this moment. The window id is that of the innermost open window, or -1 outside any.
GuiCall Make(GuiCallKind kind, const Rect& absolute, std::string_view text, const GUIStyle& style) {
    GuiCall c;
    c.kind = kind;
    c.rect = absolute;
    c.text = std::string(text);
    c.style = style;
    c.color = GUI::color;
    c.windowId = S().windows.empty() ? -1 : S().windows.back().id;
    return c;
}

Rect Offset(const Rect& r) { return Rect(r.position() + Origin(), r.size()); }

float FontSize(const GUIStyle& s) { return s.fontSize > 0 ? static_cast<float>(s.fontSize) : kDefaultFontSize; }

// Counts UTF-8 characters by skipping continuation bytes, so an accented letter encoded in two
// bytes counts once. Each is taken as half the font size wide, plus 8 for margins: "Fire" at size
// 13 gives 4 * 6.5 + 8 = 34.
float EstimateWidth(std::string_view text, const GUIStyle& style) {
    int chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return chars * FontSize(style) * 0.5f + 8.0f;
}

// The flags tell a size of 0 that was asked for from one that was not given.
struct Sizes {
    bool hasWidth = false, hasHeight = false;
    float width = 0.0f, height = 0.0f;
};

// Negative sizes become 0, and if an option is repeated the last one counts.
Sizes Read(GUILayout::Options options) {
    Sizes s;
    for (const auto& o : options) {
        if (o.kind == GUILayoutOption::Kind::Width) {
            s.hasWidth = true;
            s.width = std::max(0.0f, o.value);
        } else {
            s.hasHeight = true;
            s.height = std::max(0.0f, o.value);
        }
    }
    return s;
}

// The next element's rectangle in the current group.
Rect NextRect(GUILayout::Options options, std::string_view text, const GUIStyle& style) {
    const Sizes o = Read(options);
    Group& g = Current();
    // Without options an element is the font size plus 8 high. In a row it takes its estimated
    // text width, in a column the full width of the group.
    const float h = o.hasHeight ? o.height : FontSize(style) + 8.0f;
    const float w = o.hasWidth ? o.width : (g.horizontal ? EstimateWidth(text, style) : g.area.width);
    // Spacing goes before every element but the first, so a group has no gap at its end. In a
    // column at font size 13, the first element covers 0 to 21 and the second starts at 25.
    if (!g.first) g.cursor += kSpacing;
    g.first = false;
    const Rect r = g.horizontal ? Rect(g.area.x + g.cursor, g.area.y, w, h) : Rect(g.area.x, g.area.y + g.cursor, w, h);
    g.cursor += g.horizontal ? w : h;
    g.cross = std::max(g.cross, g.horizontal ? h : w);
    return r;
}

// Starts a nested group where the next element would go. A scroll view reserves its view size at once.
Group& BeginGroup(GroupKind kind, bool horizontal, GUILayout::Options options) {
    // Only the spacing is added to the parent's cursor here. The group's own size is known when it
    // ends, so EndGroup adds it.
    const Sizes o = Read(options);
    Group& p = Current();
    if (!p.first) p.cursor += kSpacing;
    p.first = false;
    const Vector2 pos = p.horizontal ? Vector2(p.area.x + p.cursor, p.area.y) : Vector2(p.area.x, p.area.y + p.cursor);
    Group g;
    g.kind = kind;
    g.horizontal = horizontal;
    g.fixedWidth = o.hasWidth;
    g.fixedHeight = o.hasHeight || kind == GroupKind::ScrollView;
    // Without options a group gets what is left along the parent's direction and the full size
    // across it. In a row 800 wide with the cursor at 104, a nested group is 696 wide; the result
    // never drops below 0.
    const float w = o.hasWidth ? o.width : (p.horizontal ? std::max(0.0f, p.area.width - p.cursor) : p.area.width);
    float h = o.hasHeight ? o.height : (p.horizontal ? p.area.height : std::max(0.0f, p.area.height - p.cursor));
    if (kind == GroupKind::ScrollView && !o.hasHeight) h = kDefaultScrollHeight;
    g.area = Rect(pos, Vector2(w, h));
    // `p` may dangle after this push, because the vector can reallocate; hence the new group is
    // returned by looking it up again.
    S().groups.push_back(g);
    return S().groups.back();
}

bool EndGroup(GroupKind kind) {
    auto& groups = S().groups;
    // At least two groups are required so that the root can never be closed. On a mismatch the
    // stack is left as it was, and groups still open are reported at the end of the pass.
    if (groups.size() < 2 || groups.back().kind != kind) {
        Debug::LogError(std::string("GUILayout: End") + GroupName(kind) + " without a matching Begin" +
                        GroupName(kind) + "; ignored");
        return false;
    }
    // A copy, because popping destroys the group before its sizes are passed on.
    const Group g = groups.back();
    groups.pop_back();
    Group& p = groups.back();
    // Along its direction a group used `cursor`, across it `cross`. A row of two 100 by 21
    // elements is 204 wide and 21 high, so a column holding it moves on by 21 and records 204 as
    // its width across.
    const float usedW = g.fixedWidth ? g.area.width : (g.horizontal ? g.cursor : g.cross);
    const float usedH = g.fixedHeight ? g.area.height : (g.horizontal ? g.cross : g.cursor);
    p.cursor += p.horizontal ? usedW : usedH;
    p.cross = std::max(p.cross, p.horizontal ? usedH : usedW);
    return true;
}

}  // namespace

// ---- GUI -----------------------------------------------------------------------------------------------

GUISkin& GUI::skin() { return S().skin; }

void GUI::SetBackend(std::shared_ptr<GuiBackend> backend) { S().custom = std::move(backend); }

GuiBackend& GUI::backend() {
    State& s = S();
    if (s.custom) return *s.custom;
    return GuiRecorder::Default();
}

void GUI::Label(const Rect& r, std::string_view text) { Label(r, text, skin().label); }
void GUI::Label(const Rect& r, std::string_view text, const GUIStyle& style) {
    // Rectangles given to GUI are relative to the innermost area or window, so they are made
    // absolute here.
    GuiCall c = Make(GuiCallKind::Label, Offset(r), text, style);
    backend().Submit(c);
}

void GUI::Box(const Rect& r, std::string_view text) { Box(r, text, skin().box); }
void GUI::Box(const Rect& r, std::string_view text, const GUIStyle& style) {
    GuiCall c = Make(GuiCallKind::Box, Offset(r), text, style);
    backend().Submit(c);
}

bool GUI::Button(const Rect& r, std::string_view text) { return Button(r, text, skin().button); }
bool GUI::Button(const Rect& r, std::string_view text, const GUIStyle& style) {
    GuiCall c = Make(GuiCallKind::Button, Offset(r), text, style);
    backend().Submit(c);
    // The backend takes the record by reference and reports a press in it, so the answer is known
    // within the same call.
    return c.pressed;
}

bool GUI::Toggle(const Rect& r, bool value, std::string_view text) {
    GuiCall c = Make(GuiCallKind::Toggle, Offset(r), text, skin().toggle);
    c.value = value;
    backend().Submit(c);
    // Nothing is remembered between passes: the caller must store the returned value and pass it
    // in next time.
    return c.pressed ? !value : value;
}

Rect GUI::Window(int id, const Rect& r, const WindowFunction& fn, std::string_view title) {
    State& s = S();
    // Windows sit on the screen, not inside the area or window they are called from.
    GuiCall c = Make(GuiCallKind::Window, r, title, s.skin.window);
    c.windowId = id;
    backend().Submit(c);
    // The rectangle is read back after Submit, since the backend may have moved the window. The
    // caller gets it as the result and must pass it in on the next pass for the move to last.
    const Rect rect = c.rect;

    // The depths are taken before anything is pushed, so the stacks can be cut back to them
    // whatever the window function leaves open.
    const std::size_t groupDepth = s.groups.size(), originDepth = s.origins.size();
    s.windows.push_back({id, rect});
    s.origins.push_back(rect.position());
    Group content;
    content.kind = GroupKind::Window;
    // The layout area lies below the title and inside the padding: a 200 by 100 window leaves 188
    // by 76. The origin pushed above is the window's own corner, so GUI rectangles count from
    // there and not from this area.
    content.area = Rect(rect.x + kWindowPadding, rect.y + kWindowTitle, std::max(0.0f, rect.width - 2 * kWindowPadding),
                        std::max(0.0f, rect.height - kWindowTitle - kWindowPadding));
    s.groups.push_back(content);
    // Catching here lets the stacks be restored and the WindowEnd record be sent even when the
    // window function fails.
    try {
        if (fn) fn(id);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    // One group above the saved depth is the window's own content group; anything beyond it was
    // left open by the function.
    if (s.groups.size() > groupDepth + 1)
        Debug::LogError("GUILayout: window " + std::to_string(id) + " left " +
                        std::to_string(s.groups.size() - groupDepth - 1) + " group(s) open");
    // The minimum makes this a cut only; a plain resize would add default groups if the stack were
    // already shorter.
    s.groups.resize(std::min(s.groups.size(), groupDepth));
    s.origins.resize(std::min(s.origins.size(), originDepth));
    s.windows.pop_back();

    GuiCall end = Make(GuiCallKind::WindowEnd, rect, {}, s.skin.window);
    // The window is already off the stack, so Make filled in the enclosing window's id or -1; it
    // has to be set by hand.
    end.windowId = id;
    backend().Submit(end);
    return rect;
}

void GUI::DragWindow() {
    State& s = S();
    if (s.windows.empty()) {
        Debug::LogWarning("GUI::DragWindow called outside a window function; ignored");
        return;
    }
    GuiCall c = Make(GuiCallKind::DragWindow, s.windows.back().rect, {}, s.skin.window);
    backend().Submit(c);
}

// ---- GUILayout -----------------------------------------------------------------------------------------

void GUILayout::Label(std::string_view text, Options options) { Label(text, GUI::skin().label, options); }
void GUILayout::Label(std::string_view text, const GUIStyle& style, Options options) {
    // NextRect already gives absolute coordinates, so unlike the GUI calls this one must not add
    // the origin again.
    GuiCall c = Make(GuiCallKind::Label, NextRect(options, text, style), text, style);
    GUI::backend().Submit(c);
}

void GUILayout::Box(std::string_view text, Options options) {
    const GUIStyle& style = GUI::skin().box;
    GuiCall c = Make(GuiCallKind::Box, NextRect(options, text, style), text, style);
    GUI::backend().Submit(c);
}

bool GUILayout::Button(std::string_view text, Options options) { return Button(text, GUI::skin().button, options); }
bool GUILayout::Button(std::string_view text, const GUIStyle& style, Options options) {
    GuiCall c = Make(GuiCallKind::Button, NextRect(options, text, style), text, style);
    GUI::backend().Submit(c);
    return c.pressed;
}

bool GUILayout::Toggle(bool value, std::string_view text, Options options) {
    const GUIStyle& style = GUI::skin().toggle;
    GuiCall c = Make(GuiCallKind::Toggle, NextRect(options, text, style), text, style);
    c.value = value;
    GUI::backend().Submit(c);
    return c.pressed ? !value : value;
}

void GUILayout::Space(float pixels) {
    Group& g = Current();
    // Negative amounts are ignored. The space comes on top of the normal spacing: Space(10)
    // between two elements leaves a gap of 14.
    g.cursor += std::max(0.0f, pixels);
}

void GUILayout::BeginArea(const Rect& r) {
    Current();  // the screen group sits below every area
    Group g;
    g.kind = GroupKind::Area;
    // The offset is taken before the new origin is pushed, so a nested area is placed relative to
    // the one around it. An area does not move the cursor of the group below it.
    g.area = Offset(r);
    S().origins.push_back(g.area.position());
    S().groups.push_back(g);
}

void GUILayout::EndArea() {
    auto& s = S();
    if (s.groups.empty() || s.groups.back().kind != GroupKind::Area || s.origins.empty()) {
        Debug::LogError("GUILayout: EndArea without a matching BeginArea; ignored");
        return;
    }
    s.groups.pop_back();
    s.origins.pop_back();
}

void GUILayout::BeginHorizontal(Options options) { BeginGroup(GroupKind::Horizontal, true, options); }
void GUILayout::EndHorizontal() { EndGroup(GroupKind::Horizontal); }
void GUILayout::BeginVertical(Options options) { BeginGroup(GroupKind::Vertical, false, options); }
void GUILayout::EndVertical() { EndGroup(GroupKind::Vertical); }

// Opens a column whose contents are shifted by the scroll position. The view's height is fixed, so
// contents longer than the view do not push the parent's next element further down.
Vector2 GUILayout::BeginScrollView(const Vector2& scrollPosition, Options options) {
    Group& g = BeginGroup(GroupKind::ScrollView, false, options);
    GuiCall c = Make(GuiCallKind::ScrollView, g.area, {}, GUI::skin().box);
    // The backend may change the scroll position in the record; the caller has to keep the
    // returned value for the next pass.
    c.scroll = scrollPosition;
    GUI::backend().Submit(c);
    // The content starts at the view's corner, moved by the scroll position.
    Group& view = S().groups.back();
    view.area.x -= c.scroll.x;
    view.area.y -= c.scroll.y;
    return c.scroll;
}

void GUILayout::EndScrollView() {
    auto& groups = S().groups;
    // The same condition as in EndGroup: an unmatched call sends no record, and EndGroup below
    // logs the error. The record must be sent first, because EndGroup removes the group it is read
    // from.
    if (groups.size() >= 2 && groups.back().kind == GroupKind::ScrollView) {
        Rect view = groups.back().area;
        GuiCall c = Make(GuiCallKind::ScrollViewEnd, view, {}, GUI::skin().box);
        GUI::backend().Submit(c);
    }
    EndGroup(GroupKind::ScrollView);
}

// The colour a previous run left on the GUI does not tint the next one.
namespace {
const GameStateRegistrar kGuiState{"Engine::GUI", {GameState::kEngineLayer, 0}, [] { GUI::color = Color::White(); }};
}

}  // namespace Engine
