// Widget drawing: meshes to ImGui triangles (textured with the widget's sprite or texture), texts with the font,
// scroll views clipped to their viewports.
#include "engine/desktop/WidgetPainter.h"

#include "engine/desktop/GlRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {
ImU32 Pack(const Color& c) {
    auto b = [](float v) { return static_cast<int>(Math::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// The screen rectangle (origin top left) around a widget rectangle's world corners.
Rect ScreenRectOf(const RectTransform& rt, int screenH) {
    // Taking the extremes of the corners gives an upright box even for a turned widget. World y
    // grows upwards and the result downwards, so on a 720 pixel screen a corner at y = 700 lands
    // at 20.
    const auto corners = rt.GetWorldCorners();
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        const float y = static_cast<float>(screenH) - c.y;
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

void WidgetPainter::DrawText(ImDrawList* list, ImFont* font, float size, const Rect& r, TextAnchor anchor,
                             unsigned color, std::string_view text, bool wrap) {
    // Written as !(size > 0) so that a NaN size is turned away too.
    if (text.empty() || !(size > 0.0f) || !font) return;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // ImGui reads a wrap width of 0 as no wrapping, which is also what a rectangle without width
    // gets.
    const float wrapWidth = wrap && r.width > 0.0f ? r.width : 0.0f;
    const ImVec2 block = font->CalcTextSizeA(size, FLT_MAX, wrapWidth, begin, end);
    const int a = static_cast<int>(anchor);
    // Relies on TextAnchor listing its values row by row, three to a row: 5 is column 2, row 1.
    // The column then takes 0, half or all of the spare width, so an 80 pixel block centred in 200
    // starts 60 in. Text larger than the rectangle gets a negative offset and sticks out.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float x = r.x + (r.width - block.x) * 0.5f * static_cast<float>(column);
    const float y = r.y + (r.height - block.y) * 0.5f * static_cast<float>(row);
    // Whole pixels keep the glyphs sharp. The anchor moves the block as one; wrapped lines inside
    // it stay left-aligned.
    list->AddText(font, size, ImVec2(std::floor(x), std::floor(y)), color, begin, end, wrapWidth);
}

void WidgetPainter::Paint(ImDrawList* list, int screenW, int screenH) {
    // Stored before the walk, since the helpers below need the height to flip y.
    screenH_ = screenH;
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // The sort must be stable: canvases with equal sortingOrder keep the order RootCanvases gave
    // them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    list->PushClipRect(ImVec2(0, 0), ImVec2(static_cast<float>(screenW), static_cast<float>(screenH)));
    for (Canvas* c : canvases)
        if (c->renderMode != Canvas::RenderMode::WorldSpace) Walk(*c->entity(), list);
    list->PopClipRect();
}

// Later drawing covers earlier, so an entity's own graphics come first and its children on top. An
// inactive entity or a disabled canvas hides its whole subtree, while a disabled graphic hides
// only itself.
void WidgetPainter::Walk(Entity& e, ImDrawList* list) {
    if (!e.activeSelf()) return;
    if (auto* c = e.GetComponent<Canvas>(); c && !c->enabled()) return;
    for (const Graphic* g : e.GetComponents<Graphic>())
        if (g->enabled()) DrawGraphic(*g, list);
    // A scroll view shows its content only inside its viewport.
    const ScrollRect* scroll = e.GetComponent<ScrollRect>();
    const bool clip = scroll && scroll->enabled();
    if (clip) {
        // Without a viewport the scroll view's own rectangle clips. Its own graphics are already
        // drawn and stay unclipped, but every child is clipped, not just the content.
        const RectTransform* view = scroll->viewport ? scroll->viewport.get() : RectTransform::Of(&e);
        const Rect r = ScreenRectOf(*view, screenH_);
        // The last argument intersects with the clip in force, so a nested scroll view cannot draw
        // outside the outer one.
        list->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), true);
    }
    for (int i = 0; i < e.transform().childCount(); ++i) Walk(*e.transform().GetChild(i)->entity(), list);
    if (clip) list->PopClipRect();
}

void WidgetPainter::DrawGraphic(const Graphic& g, ImDrawList* list) {
    if (const auto* t = dynamic_cast<const Text*>(&g)) return DrawTextWidget(*t, list);
    const UIMesh mesh = g.BuildMesh();
    if (mesh.indices.empty()) return;
    const Texture* tex = nullptr;
    if (const auto* img = dynamic_cast<const Image*>(&g); img && img->sprite) tex = img->sprite->texture.get();
    if (const auto* raw = dynamic_cast<const RawImage*>(&g)) tex = raw->texture.get();
    // Name 0 stands for no texture; the vertices then all sample the font atlas's white pixel,
    // which leaves the plain vertex colour.
    const unsigned glTex = tex ? renderer_.TextureName(tex) : 0;

    // The layout is applied before the matrix is read, so the vertices land where the current
    // layout puts the widget.
    g.rectTransform()->ApplyLayout();
    const Matrix4x4& m = g.transform().localToWorldMatrix();
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    if (glTex) list->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(glTex)));
    const auto nv = static_cast<int>(mesh.vertices.size()), ni = static_cast<int>(mesh.indices.size());
    // Exactly ni indices and nv vertices must be written after this call.
    list->PrimReserve(ni, nv);
    // Read after PrimReserve, which may start a new vertex range and reset the counter, and before
    // the loop, since each PrimWriteVtx advances it.
    const auto base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
    for (const UIVertex& v : mesh.vertices) {
        const Vector4 w = m * Vector4(v.position, 0.0f, 1.0f);
        const ImVec2 uv = glTex ? ImVec2(v.uv.x, v.uv.y) : white;
        list->PrimWriteVtx(ImVec2(w.x, static_cast<float>(screenH_) - w.y), uv, Pack(v.color));
    }
    // An index past the vertices is replaced by the mesh's first vertex, not skipped, so the
    // reserved count is still filled.
    for (std::uint32_t i : mesh.indices)
        list->PrimWriteIdx(static_cast<ImDrawIdx>(base + (i < mesh.vertices.size() ? i : 0)));
    if (glTex) list->PopTextureID();
}

void WidgetPainter::DrawTextWidget(const Text& t, ImDrawList* list) {
    if (t.text.empty()) return;
    const RectTransform* rt = t.rectTransform();
    const Rect r = ScreenRectOf(*rt, screenH_);
    // Font sizes are in canvas units; the canvas scale turns them into pixels.
    const float scale = std::abs(t.transform().lossyScale().y);
    // A font size of 14 at scale 2 is drawn at 28 pixels. The scale is taken without its sign, and
    // a scale of 0 counts as 1.
    DrawText(list, font_, static_cast<float>(t.fontSize) * (scale > 0.0f ? scale : 1.0f), r, t.alignment, Pack(t.color),
             t.text, true);
}

}  // namespace Engine
