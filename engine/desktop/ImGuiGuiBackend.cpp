// The immediate GUI and the widgets drawn with Dear ImGui's draw lists and font, rendered by its OpenGL 3 backend.
// GUI calls keep no state between frames except a window being dragged: clicks are answered from the mouse
// state ImGui keeps (press and release both inside the rectangle).
#include "engine/desktop/ImGuiGuiBackend.h"

#include "engine/core/Log.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/WidgetPainter.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cfloat>
#include <vector>

namespace Engine {

namespace {
constexpr float kAtlasSize = 32.0f;       // glyphs are rasterised at this size and scaled for smaller text
constexpr float kDefaultGuiSize = 13.0f;  // the GUI's text size when a style asks for none
constexpr float kTitleHeight = 18.0f;
constexpr float kScrollStep = 20.0f;      // pixels per wheel notch
// The game ships no font yet; widget text uses this one where the system has it, else ImGui's own.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Channels are clamped to 0..1 and rounded to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and a
// tint that pushes a channel to 2.0 still gives 255.
ImU32 Pack(const Color& c) {
    auto b = [](float v) { return static_cast<int>(Math::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}
ImVec2 Min(const Rect& r) { return ImVec2(r.x, r.y); }
ImVec2 Max(const Rect& r) { return ImVec2(r.xMax(), r.yMax()); }
bool Inside(const Rect& r, const ImVec2& p) { return r.Contains(Vector2(p.x, p.y)); }
}  // namespace

// The renderer is held by reference and used in every EndFrame, so it must outlive the backend.
struct ImGuiGuiBackend::Impl {
    GlRenderer& renderer;
    ImGuiContext* context = nullptr;
    // Belongs to the context's font atlas and dies with the context.
    ImFont* font = nullptr;
    // Set only once the OpenGL backend has started, so the destructor never shuts down one that
    // did not.
    bool glReady = false;
    bool frameOpen = false;
    // Notches gathered since the last EndFrame, until a scroll view takes them.
    float wheel = 0.0f;
    int draggedWindow = -1;
    std::vector<Rect> windows;  // open window rectangles, for DragWindow

    explicit Impl(GlRenderer& r) : renderer(r) {}
    // True only in the frame the left button comes up. A press on the rectangle that slides off
    // before release is no click, nor is a press begun elsewhere and released on it.
    bool Clicked(const Rect& r) const {
        const ImGuiIO& io = ImGui::GetIO();
        return io.MouseReleased[0] && Inside(r, io.MousePos) && Inside(r, io.MouseClickedPos[0]);
    }
    bool Hovered(const Rect& r) const { return Inside(r, ImGui::GetIO().MousePos); }
    float Size(const GUIStyle& s) const { return s.fontSize > 0 ? static_cast<float>(s.fontSize) : kDefaultGuiSize; }
    void Label(ImDrawList* dl, const GuiCall& c, const Rect& r) const {
        const Color col = c.style.normal.textColor * c.color;
        WidgetPainter::DrawText(dl, font, Size(c.style), r, c.style.alignment, Pack(col), c.text, true);
    }
};

ImGuiGuiBackend::ImGuiGuiBackend(GlRenderer& renderer) : impl_(std::make_unique<Impl>(renderer)) {}

ImGuiGuiBackend::~ImGuiGuiBackend() {
    if (!impl_->context) return;
    // The measurer holds a bare pointer to the font, so it has to go before the context that owns
    // the font is destroyed.
    Text::SetMeasurer(nullptr);
    ImGui::SetCurrentContext(impl_->context);
    if (impl_->frameOpen) ImGui::EndFrame();
    if (impl_->glReady) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(impl_->context);
}

// On failure the context stays in place for the destructor to destroy, and no text measurer is
// installed.
bool ImGuiGuiBackend::Init(std::string& error) {
    IMGUI_CHECKVERSION();
    Impl& g = *impl_;
    g.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    // ImGui asserts on a font file it cannot load, so the file is looked for first. The Cyrillic
    // range also includes Latin letters.
    if (FileSystem::FileExists(kFontFile))
        g.font = io.Fonts->AddFontFromFileTTF(kFontFile, kAtlasSize, nullptr, io.Fonts->GetGlyphRangesCyrillic());
    if (!g.font) {
        Debug::LogWarning(std::string("GUI: font ") + kFontFile + " not found; text uses the built-in pixel font");
        ImFontConfig cfg;
        cfg.SizePixels = kAtlasSize;
        g.font = io.Fonts->AddFontDefault(&cfg);
    }
    // Glyph widths exist once the atlas is built, so text can be measured before the first frame
    // is drawn.
    io.Fonts->Build();
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "ImGui cannot draw with this OpenGL context";
        return false;
    }
    g.glReady = true;
    ImFont* font = g.font;
    // With no width limit and no wrapping, only line breaks in the text itself start a new line.
    Text::SetMeasurer([font](const Text& t) {
        // Sizes come back in the text's own units, which is what layouts want.
        const ImVec2 s = font->CalcTextSizeA(static_cast<float>(t.fontSize), FLT_MAX, 0.0f, t.text.c_str());
        return Vector2(s.x, s.y);
    });
    return true;
}

// Call before BeginFrame: NewFrame works out presses, releases and mouse movement by comparing
// this state with the previous frame's.
void ImGuiGuiBackend::SetMouse(const Vector2& p, bool left, bool right, bool middle) {
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(p.x, p.y);
    io.MouseDown[0] = left;
    io.MouseDown[1] = right;
    io.MouseDown[2] = middle;
}

void ImGuiGuiBackend::AddWheel(float notches) { impl_->wheel += notches; }

void ImGuiGuiBackend::SetFrameTime(float seconds) {
    ImGui::SetCurrentContext(impl_->context);
    // ImGui asserts on a frame time that is not positive, so such a value becomes a sixtieth of a
    // second.
    ImGui::GetIO().DeltaTime = seconds > 0.0f ? seconds : 1.0f / 60.0f;
}

void ImGuiGuiBackend::BeginFrame() {
    Impl& g = *impl_;
    ImGui::SetCurrentContext(g.context);
    // NewFrame may not be called with a frame still open; one that never reached EndFrame is
    // closed here without being drawn.
    if (g.frameOpen) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    g.frameOpen = true;
    g.windows.clear();
    if (!io.MouseDown[0]) g.draggedWindow = -1;
}

// Draws the call at once and writes the answer back into it: pressed for buttons and toggles, the
// moved rect for windows, the new offset for scroll views.
void ImGuiGuiBackend::Submit(GuiCall& c) {
    Impl& g = *impl_;
    if (!g.frameOpen) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const Color tint = c.color;
    switch (c.kind) {
        case GuiCallKind::Label: g.Label(dl, c, c.rect); break;
        case GuiCallKind::Box:
            dl->AddRectFilled(Min(c.rect), Max(c.rect), Pack(Color(0.1f, 0.1f, 0.1f, 0.6f) * tint), 3.0f);
            g.Label(dl, c, c.rect);
            break;
        case GuiCallKind::Button: {
            const bool hot = g.Hovered(c.rect);
            const Color face = hot && io.MouseDown[0] ? Color(0.45f, 0.45f, 0.45f, 0.9f)
                               : hot                  ? Color(0.35f, 0.35f, 0.35f, 0.9f)
                                                      : Color(0.25f, 0.25f, 0.25f, 0.85f);
            dl->AddRectFilled(Min(c.rect), Max(c.rect), Pack(face * tint), 3.0f);
            g.Label(dl, c, c.rect);
            c.pressed = g.Clicked(c.rect);
            break;
        }
        case GuiCallKind::Toggle: {
            // In a row 20 high the box is 14, sits 3 down, and the label starts 18 to the right. A
            // click on the label counts too; value itself is left for the caller to flip.
            const float box = std::min(c.rect.height, 14.0f);
            const Rect mark(c.rect.x, c.rect.y + (c.rect.height - box) * 0.5f, box, box);
            dl->AddRectFilled(Min(mark), Max(mark), Pack(Color(0.25f, 0.25f, 0.25f, 0.9f) * tint), 2.0f);
            if (c.value)
                dl->AddRectFilled(ImVec2(mark.x + 3, mark.y + 3), ImVec2(mark.xMax() - 3, mark.yMax() - 3),
                                  Pack(Color(0.85f, 0.85f, 0.85f, 1.0f) * tint), 1.0f);
            g.Label(dl, c, Rect(c.rect.x + box + 4.0f, c.rect.y, c.rect.width - box - 4.0f, c.rect.height));
            c.pressed = g.Clicked(c.rect);
            break;
        }
        case GuiCallKind::Window: {
            // The drag was begun by a DragWindow call in an earlier frame, so the window starts
            // moving the frame after the press.
            if (g.draggedWindow == c.windowId && io.MouseDown[0]) {
                c.rect.x += io.MouseDelta.x;
                c.rect.y += io.MouseDelta.y;
            }
            dl->AddRectFilled(Min(c.rect), Max(c.rect), Pack(Color(0.12f, 0.12f, 0.14f, 0.9f) * tint), 4.0f);
            dl->AddRectFilled(Min(c.rect), ImVec2(c.rect.xMax(), c.rect.y + kTitleHeight),
                              Pack(Color(0.2f, 0.3f, 0.45f, 1.0f) * tint), 4.0f);
            g.Label(dl, c, Rect(c.rect.x, c.rect.y + 2.0f, c.rect.width, kTitleHeight));
            // Stored after the move, so DragWindow tests the place just drawn. It looks at the
            // last window pushed, so it must be submitted before the next window.
            g.windows.push_back(c.rect);
            break;
        }
        case GuiCallKind::WindowEnd: break;
        case GuiCallKind::DragWindow:
            // A press anywhere in the window's rectangle starts the drag, not just one on the
            // title strip.
            if (!g.windows.empty() && io.MouseClicked[0] && Inside(g.windows.back(), io.MouseClickedPos[0]))
                g.draggedWindow = c.windowId;
            break;
        case GuiCallKind::ScrollView:
            if (g.Hovered(c.rect) && g.wheel != 0.0f) {
                // Wheel up is positive and scrolls towards the top: from 50, one notch down gives
                // 70, and three notches up stop at 0 instead of -10.
                c.scroll.y = std::max(0.0f, c.scroll.y - g.wheel * kScrollStep);
                // The first hovered view submitted uses up the wheel, so a view nested inside it
                // does not scroll as well.
                g.wheel = 0.0f;
            }
            dl->PushClipRect(Min(c.rect), Max(c.rect), true);
            break;
        case GuiCallKind::ScrollViewEnd:
            // The bottom entry is the draw list's own full-screen clip, which must stay even if an
            // end arrives without its begin.
            if (dl->_ClipRectStack.Size > 1) dl->PopClipRect();
            break;
    }
}

void ImGuiGuiBackend::EndFrame() {
    Impl& g = *impl_;
    if (!g.frameOpen) return;
    ImGui::SetCurrentContext(g.context);
    // Widgets are painted after the GUI calls yet appear beneath them, because ImGui renders the
    // background list before the foreground one.
    WidgetPainter painter(g.renderer, g.font);
    painter.Paint(ImGui::GetBackgroundDrawList(), Screen::width(), Screen::height());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    g.frameOpen = false;
    // Notches no view took are dropped, so they cannot scroll a view the mouse reaches later.
    g.wheel = 0.0f;
}

}  // namespace Engine
