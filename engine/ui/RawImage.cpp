// The raw image's quad.
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

// Builds one quad over the widget's local rectangle, pairing each corner with the same corner of
// uvRect and going clockwise from the lower left in one color.
void RawImage::PopulateMesh(UIMesh& mesh) const {
    const Rect r = rectTransform()->rect();
    const Rect& t = uvRect;
    auto v = [&](float x, float y, float u, float w) { return UIVertex{{x, y}, color, {u, w}}; };
    mesh.AddQuad(v(r.xMin(), r.yMin(), t.xMin(), t.yMin()), v(r.xMin(), r.yMax(), t.xMin(), t.yMax()),
                 v(r.xMax(), r.yMax(), t.xMax(), t.yMax()), v(r.xMax(), r.yMin(), t.xMax(), t.yMin()));
}

}  // namespace Engine
