// Lines drawn inside a widget rectangle (gun sight marks): a strip through the points, or separate segments from
// pairs of points, each segment a quad of the given thickness.
#pragma once

#include "engine/ui/Graphic.h"

#include <vector>

namespace Engine {

class UILineRenderer : public Graphic {
public:
    // Measured from the rectangle's lower left corner: in the rectangle's units, or as fractions of its size when
    // relativeSize is set.
    std::vector<Vector2> points;
    float lineThickness = 2.0f;
    bool relativeSize = false;
    // Pairs of points are separate segments (0-1, 2-3, ...) instead of one strip through all of them.
    bool lineList = false;

    HALVORN_REFLECT_DERIVED(UILineRenderer, Graphic, points, lineThickness, relativeSize, lineList)

protected:
    // Four vertices and two triangles per segment; segments of zero length draw nothing.
    void PopulateMesh(UIMesh& mesh) const override;

private:
    mutable bool warnedOdd_ = false;
};

}  // namespace Engine
