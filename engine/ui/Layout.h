// Automatic layout of widget rectangles: groups that stack their children in a row, a column or a grid, size hints
// on single widgets, and a fitter that sizes a rectangle to what it holds. Once a frame, in LateUpdate, the
// topmost layout component of a tree lays the whole tree out: fitters first, children before parents, then groups
// from the top down.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace Engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    HALVORN_REFLECT(RectOffset, left, right, top, bottom)
};

// Size hints for a widget in a layout group; a negative value means no hint.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;

    HALVORN_REFLECT(LayoutElement, ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight)
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    // Where the children sit when they do not fill the group.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    HALVORN_REFLECT(LayoutGroup, padding, childAlignment)

    // Places (and, where asked, sizes) the children now.
    virtual void SetLayout() = 0;
    // What the group needs to show its children along an axis (0 horizontal, 1 vertical).
    virtual float PreferredSize(int axis) const = 0;

    void LateUpdate() override;

protected:
    // Active children with a rectangle that take part in the layout, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // 0, 0.5 or 1: where the alignment puts leftover space, measured from the left or the top.
    float AlignmentOnAxis(int axis) const;
    // Anchors the child to the group's top left corner and puts its near edge `pos` in along the axis (from the
    // left, or down from the top) with the given size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    // Share out leftover space among the children.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    // Set the children's sizes from their preferred sizes (and the shared-out space) instead of keeping them.
    bool childControlWidth = false;
    bool childControlHeight = false;

    HALVORN_REFLECT_DERIVED(HorizontalOrVerticalLayoutGroup, LayoutGroup, spacing, childForceExpandWidth,
                            childForceExpandHeight, childControlWidth, childControlHeight)

protected:
    void Layout(int mainAxis);
    float Preferred(int axis, int mainAxis) const;
    float ChildSize(RectTransform* child, int axis) const;
    bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HALVORN_REFLECT_DERIVED(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
    void SetLayout() override { Layout(0); }
    float PreferredSize(int axis) const override { return Preferred(axis, 0); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HALVORN_REFLECT_DERIVED(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
    void SetLayout() override { Layout(1); }
    float PreferredSize(int axis) const override { return Preferred(axis, 1); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    // The values are stored in content files.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    // Which way cells fill first.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    HALVORN_REFLECT_DERIVED(GridLayoutGroup, LayoutGroup, cellSize, spacing, startCorner, startAxis, constraint,
                            constraintCount)

    void SetLayout() override;
    float PreferredSize(int axis) const override;

private:
    int count() const;
    // Cells along each axis that fit the group's current size (Flexible).
    int FittingCells(int axis) const;

    mutable bool warned_ = false;
};

class ContentSizeFitter : public Component {
public:
    // The values are stored in content files. MinSize takes the layout element's minimum (0 without one).
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    HALVORN_REFLECT(ContentSizeFitter, horizontalFit, verticalFit)

    void SetLayout();
    void LateUpdate() override;
};

class LayoutUtility {
public:
    // A layout element's hint when it gives one, else the most any of the entity's layout group, text or image
    // sprite needs; 0 when nothing says.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    // The layout element's minimum, 0 without one.
    static float GetMinSize(const RectTransform* rect, int axis);

private:
    LayoutUtility() = delete;
};

class LayoutRebuilder {
public:
    // Lays out the tree under (and including) the rectangle now instead of at the end of the frame, for code
    // that reads sizes right after filling a list.
    static void ForceRebuildLayoutImmediate(RectTransform* root);

private:
    LayoutRebuilder() = delete;
};

}  // namespace Engine
