// Draws the retained widgets of the screen-space canvases into an ImGui draw list, in the order the event
// system hits them: canvases by sorting order, then each canvas's entities depth first. Widget meshes are taken
// from the widgets themselves, so what is drawn is what the tests read; texts are laid out with the real font.
#pragma once

#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

#include <string_view>

struct ImDrawList;
struct ImFont;

namespace Engine {

class Entity;
class GlRenderer;
class Graphic;
class Text;

class WidgetPainter {
public:
    WidgetPainter(GlRenderer& renderer, ImFont* font) : renderer_(renderer), font_(font) {}

    void Paint(ImDrawList* list, int screenWidth, int screenHeight);

    // Text in a rectangle given with the origin at the top left of the screen, placed by the anchor; wrapped at
    // the rectangle's width when asked. color is ImGui's packed colour.
    static void DrawText(ImDrawList* list, ImFont* font, float size, const Rect& topLeftRect, TextAnchor anchor,
                         unsigned color, std::string_view text, bool wrap);

private:
    void Walk(Entity& e, ImDrawList* list);
    void DrawGraphic(const Graphic& g, ImDrawList* list);
    void DrawTextWidget(const Text& t, ImDrawList* list);

    GlRenderer& renderer_;
    ImFont* font_;
    int screenH_ = 0;
};

}  // namespace Engine
