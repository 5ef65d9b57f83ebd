// A disc or ring drawn inside a widget rectangle (gun sight circles and range rings). Its diameter is the shorter
// side of the rectangle; the circle is made of arcSteps straight segments.
#pragma once

#include "engine/ui/Graphic.h"

namespace Engine {

class UICircle : public Graphic {
public:
    // A filled disc, or a ring `thickness` wide measured inwards from the edge.
    bool fill = true;
    float thickness = 5.0f;
    int arcSteps = 100;

    HALVORN_REFLECT_DERIVED(UICircle, Graphic, fill, thickness, arcSteps)

    float diameter() const;
    // Makes the rectangle a square of this size.
    void SetDiameter(float d);

protected:
    // A disc: a centre vertex and arcSteps rim vertices, arcSteps triangles. A ring: arcSteps outer and arcSteps
    // inner vertices, two triangles per step. Fewer than 3 steps draw as 3.
    void PopulateMesh(UIMesh& mesh) const override;

private:
    mutable bool warnedSteps_ = false;
};

}  // namespace Engine
