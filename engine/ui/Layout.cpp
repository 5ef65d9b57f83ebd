// Row, column and grid layouts, size hints, content size fitting and the once-a-frame layout pass.
#include "engine/ui/Layout.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// A disabled or inactive controller does not count, so it cannot keep one further down the tree
// from running the pass.
bool IsLayoutController(const Component* c) {
    return (dynamic_cast<const LayoutGroup*>(c) || dynamic_cast<const ContentSizeFitter*>(c)) &&
           c->isActiveAndEnabled();
}

// Only the first layout component of the topmost entity that has any runs the pass, so a tree is laid out once.
bool RunsThePass(const Component* self) {
    // The search goes all the way to the root, so entities without a layout component in between
    // do not split a tree into two passes.
    for (const Transform* t = self->transform().parent(); t; t = t->parent())
        for (const auto& c : t->entity()->components())
            if (IsLayoutController(c.get())) return false;
    // On one entity the component order decides: with a group added before a fitter, the group
    // runs the pass for both.
    for (const auto& c : self->entity()->components())
        if (IsLayoutController(c.get())) return c.get() == self;
    return false;
}

void FitBottomUp(Entity& e) {
    if (!e.activeSelf()) return;
    // Children come first because a parent's preferred size is built from theirs. Fitting the
    // parent first would use the sizes its children had before this pass.
    for (int i = 0; i < e.transform().childCount(); ++i) FitBottomUp(*e.transform().GetChild(i)->entity());
    for (ContentSizeFitter* f : e.GetComponents<ContentSizeFitter>())
        if (f->enabled()) f->SetLayout();
}

// A parent goes before its children because it may resize them, and their own groups then divide
// up the new size.
void PlaceTopDown(Entity& e) {
    if (!e.activeSelf()) return;
    for (LayoutGroup* g : e.GetComponents<LayoutGroup>())
        if (g->enabled()) g->SetLayout();
    for (int i = 0; i < e.transform().childCount(); ++i) PlaceTopDown(*e.transform().GetChild(i)->entity());
}

// Called from the LateUpdate of every group and fitter; RunsThePass lets just one of them through
// for each tree.
void RebuildFrom(Component& c) {
    if (RunsThePass(&c)) LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(c.entity()));
}

float Padding(const RectOffset& p, int axis) { return static_cast<float>(axis == 0 ? p.horizontal() : p.vertical()); }
float PaddingStart(const RectOffset& p, int axis) { return static_cast<float>(axis == 0 ? p.left : p.top); }

}  // namespace

// ---- hints ---------------------------------------------------------------------------------------------

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    if (!rect) return 0.0f;
    for (const LayoutElement* le : rect->entity()->GetComponents<LayoutElement>()) {
        if (!le->enabled()) continue;
        const float v = axis == 0 ? le->minWidth : le->minHeight;
        // The first enabled element with a hint wins and later ones are not compared. Zero is a
        // valid hint; only negative values are passed over.
        if (v >= 0.0f) return v;
    }
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (!rect) return 0.0f;
    const Entity* e = rect->entity();
    const float min = GetMinSize(rect, axis);
    for (const LayoutElement* le : e->GetComponents<LayoutElement>()) {
        if (!le->enabled()) continue;
        const float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        // A preferred hint never goes below the minimum: a minimum of 80 with a preferred size of
        // 50 gives 80. A hint found here also hides whatever the group, text or sprite would ask
        // for.
        if (v >= 0.0f) return std::max(v, min);
    }
    float best = min;
    for (const LayoutGroup* g : e->GetComponents<LayoutGroup>())
        if (g->enabled()) best = std::max(best, g->PreferredSize(axis));
    for (const Text* t : e->GetComponents<Text>())
        if (t->enabled()) best = std::max(best, axis == 0 ? t->preferredWidth() : t->preferredHeight());
    for (const Image* img : e->GetComponents<Image>())
        if (img->enabled() && img->sprite) best = std::max(best, img->sprite->rect.size()[axis]);
    return best;
}

// ---- groups --------------------------------------------------------------------------------------------

void LayoutGroup::LateUpdate() { RebuildFrom(*this); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Entity* child = t.GetChild(i)->entity();
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        const auto* le = child->GetComponent<LayoutElement>();
        // A disabled layout element loses its say, so its ignoreLayout no longer takes the child
        // out.
        if (le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    // The anchor's value is read as a cell in a table of three columns, filled row by row. A value
    // of 5 gives column 2 and row 1, so 1.0 across and 0.5 down.
    const int step = axis == 0 ? a % 3 : a / 3;
    return std::clamp(step, 0, 2) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // With both anchors on one point, sizeDelta is the size itself. The vertical anchor is at the
    // top, where y grows upwards, so distances down from it are negated below.
    child->anchorMin[axis] = child->anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child->sizeDelta[axis] = size;
    // The anchored position places the pivot, not the edge, so the part of the size before the
    // pivot is added. Vertically, a position of 30, a size of 50 and a pivot of 0.5 give -30 - 25
    // = -55.
    if (axis == 0) child->anchoredPosition.x = pos + size * child->pivot.x;
    else child->anchoredPosition.y = -pos - size * (1.0f - child->pivot.y);
}

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, int axis) const {
    // A controlled child is measured by its hints or content. Its current rectangle may hold the
    // stretched size of an earlier pass, which would feed back into this one.
    if (controls(axis)) return LayoutUtility::GetPreferredSize(child, axis);
    return child->rect().size()[axis];
}

void HorizontalOrVerticalLayoutGroup::Layout(int mainAxis) {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const Rect r = RectTransform::Of(entity())->rect();
    const auto n = static_cast<float>(children.size());
    for (int axis = 0; axis < 2; ++axis) {
        const float avail = r.size()[axis] - Padding(padding, axis);
        const float start = PaddingStart(padding, axis);
        const float align = AlignmentOnAxis(axis);
        if (axis == mainAxis) {
            std::vector<float> sizes;
            float total = spacing * (n - 1.0f);
            for (RectTransform* c : children) {
                sizes.push_back(ChildSize(c, axis));
                total += sizes.back();
            }
            // Never negative: when the children need more than there is, they keep their sizes and
            // run past the end instead of shrinking.
            const float extra = std::max(0.0f, avail - total);
            // With 320 available and children of 50 and 100 spaced by 10, 160 is left over and
            // each of the two gets 80.
            const float share = expands(axis) ? extra / n : 0.0f;
            // When expanding, the leftover space is already inside the slots, so the first slot
            // starts at the padding. Otherwise the alignment moves the whole run.
            float pos = start + (expands(axis) ? 0.0f : extra * align);
            for (std::size_t i = 0; i < children.size(); ++i) {
                const float slot = sizes[i] + share;
                // A controlled child fills its slot. Any other keeps its size and is aligned
                // within the slot: a child of 50 in a slot of 130, centred, sits 40 in.
                const float size = controls(axis) ? slot : sizes[i];
                SetChildAlongAxis(children[i], axis, pos + (slot - size) * align, size);
                pos += slot + spacing;
            }
        } else {
            for (RectTransform* c : children) {
                float size = ChildSize(c, axis);
                // Across the main axis each child has the full space to itself, so expanding means
                // taking all of it. Without expanding, the preferred size is capped at what is
                // available.
                if (controls(axis)) size = expands(axis) ? avail : std::min(size, avail);
                SetChildAlongAxis(c, axis, start + (avail - size) * align, size);
            }
        }
    }
}

float HorizontalOrVerticalLayoutGroup::Preferred(int axis, int mainAxis) const {
    const auto children = LayoutChildren();
    float v = 0.0f;
    for (RectTransform* c : children) {
        const float s = ChildSize(c, axis);
        // Sizes add up along the main axis, while across it the largest child decides. Three rows
        // of 30 with spacing 2 and paddings of 4 need 90 + 4 + 8 = 102.
        v = axis == mainAxis ? v + s : std::max(v, s);
    }
    if (axis == mainAxis && !children.empty()) v += spacing * static_cast<float>(children.size() - 1);
    return v + Padding(padding, axis);
}

// ---- grid ----------------------------------------------------------------------------------------------

int GridLayoutGroup::count() const {
    if (constraintCount >= 1) return constraintCount;
    // Warns once per component, since layout asks for this every frame. The fallback of 1 also
    // keeps the callers from dividing by zero.
    if (warned_) return 1;
    warned_ = true;
    Debug::LogWarning("GridLayoutGroup on '" + entity()->name + "': constraintCount must be at least 1; using 1");
    return 1;
}

int GridLayoutGroup::FittingCells(int axis) const {
    const float avail = RectTransform::Of(entity())->rect().size()[axis] - Padding(padding, axis);
    const float step = cellSize[axis] + spacing[axis];
    if (step <= 0.0f) return 1;
    // Each cell but the last brings a gap, so one spacing is added to the space before dividing:
    // 330 with cells of 100 and gaps of 10 gives 340 / 110, so 3. The small addition keeps an
    // exact fit from losing a cell to rounding.
    return std::max(1, static_cast<int>(std::floor((avail + spacing[axis] + 0.001f) / step)));
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int cols = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = count();
            // Rounds up, so a partly filled line still counts: 5 children in 2 columns take 3
            // rows.
            rows = (n + cols - 1) / cols;
            break;
        case Constraint::FixedRowCount:
            rows = count();
            cols = (n + rows - 1) / rows;
            break;
        default:
            if (startAxis == Axis::Horizontal) {
                // Capped at the number of children, so leftover space is measured from cells in
                // use. Both values are at least 1, which makes the division below valid.
                cols = std::min(FittingCells(0), n);
                rows = (n + cols - 1) / cols;
            } else {
                rows = std::min(FittingCells(1), n);
                cols = (n + rows - 1) / rows;
            }
            break;
    }
    const int perLine = startAxis == Axis::Horizontal ? cols : rows;
    // A first line that is not full uses fewer columns than the constraint allows: 2 children with
    // 4 fixed columns are aligned as a block of 2.
    const int usedCols = startAxis == Axis::Horizontal ? std::min(cols, n) : cols;
    const int usedRows = startAxis == Axis::Horizontal ? rows : std::min(rows, n);

    const Rect r = RectTransform::Of(entity())->rect();
    const Vector2 required(usedCols * cellSize.x + (usedCols - 1) * spacing.x,
                           usedRows * cellSize.y + (usedRows - 1) * spacing.y);
    Vector2 origin;
    for (int axis = 0; axis < 2; ++axis)
        origin[axis] = PaddingStart(padding, axis) +
                       (r.size()[axis] - Padding(padding, axis) - required[axis]) * AlignmentOnAxis(axis);
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < n; ++i) {
        int x = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // The corner's value holds two flips: odd values mirror the columns, and 2 and 3 mirror
        // the rows. From the upper right with 2 columns, child 0 moves from column 0 to column 1.
        if (corner % 2 == 1) x = usedCols - 1 - x;
        if (corner / 2 == 1) y = usedRows - 1 - y;
        SetChildAlongAxis(children[i], 0, origin.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(children[i], 1, origin.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int n = static_cast<int>(LayoutChildren().size());
    int cells = 0;
    if (n > 0) {
        if (axis == 0) {
            // Without a constraint the width aims at a square: 5 children ask for 3 columns. It
            // does not look at the current width, which a fitter may be about to set from this
            // result.
            if (constraint == Constraint::FixedColumnCount) cells = count();
            else if (constraint == Constraint::FixedRowCount) cells = (n + count() - 1) / count();
            else cells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        } else {
            if (constraint == Constraint::FixedColumnCount) cells = (n + count() - 1) / count();
            else if (constraint == Constraint::FixedRowCount) cells = count();
            else cells = (n + FittingCells(0) - 1) / FittingCells(0);
        }
    }
    // With no cells, the count of gaps would be -1, so an empty grid asks for its padding alone.
    const float content = cells > 0 ? cells * cellSize[axis] + (cells - 1) * spacing[axis] : 0.0f;
    return content + Padding(padding, axis);
}

// ---- fitter and the pass -------------------------------------------------------------------------------

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = RectTransform::Of(entity());
    const FitMode modes[2] = {horizontalFit, verticalFit};
    // Width is set before height, because the preferred height of a flexible grid is worked out
    // from the width the rectangle has by then.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        const float size = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                           : LayoutUtility::GetPreferredSize(rt, axis);
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                      size);
    }
}

void ContentSizeFitter::LateUpdate() { RebuildFrom(*this); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) {
        Debug::LogError("LayoutRebuilder::ForceRebuildLayoutImmediate: no rectangle given");
        return;
    }
    // All fitting is done before any placing, because groups read the sizes of the rectangles that
    // the fitters have just set.
    FitBottomUp(*root->entity());
    PlaceTopDown(*root->entity());
}

}  // namespace Engine
