// A line or block of text in a widget rectangle. Glyphs are drawn by the desktop backend from the named font;
// headless runs measure text with a fixed estimate so layouts still get sizes.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <functional>
#include <string>

namespace Engine {

class Text : public Graphic {
public:
    std::string text;
    // The game ships its own font under this name.
    std::string font = "Arial.ttf";
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;

    HALVORN_REFLECT_DERIVED(Text, Graphic, text, font, fontSize, alignment, lineSpacing)

    // Size the text needs without wrapping, in the rectangle's units.
    float preferredWidth() const;
    float preferredHeight() const;

    // How text is measured; the desktop backend installs one that uses the real font. Null restores the
    // estimate (half an em per character, 1.15 em per line).
    using Measurer = std::function<Vector2(const Text&)>;
    static void SetMeasurer(Measurer m);

protected:
    // No triangles here: glyph quads come from the font at drawing time.
    void PopulateMesh(UIMesh& mesh) const override {}
};

}  // namespace Engine
