// Anchored rectangles: sizes from the parent's rectangle, placement written into the Transform, and screen-point
// tests against them.
#include "engine/ui/RectTransform.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

#include <cmath>

namespace Engine {

namespace {

// The scale a root screen-space canvas applies, or 0 when this rectangle is not such a canvas.
float CanvasDriveScale(const RectTransform& rt) {
    // A nested or world-space canvas yields 0 as well, so callers test for a positive scale and
    // otherwise treat the rectangle as an ordinary anchored one.
    const Canvas* c = rt.GetComponent<Canvas>();
    if (!c || c->renderMode == Canvas::RenderMode::WorldSpace || !c->isRootCanvas()) return 0.0f;
    return c->scaleFactor();
}

Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// Climbs the parents until it meets a screen-driven canvas or a rectangle with no parent
// rectangle, whose size is then plain sizeDelta. The size is worked out on each call, so an anchor
// or resolution change shows at once. Stretched anchors (0 to 1) in a 400 wide parent with
// sizeDelta -20 give 400 * 1 - 20 = 380.
Vector2 SizeOf(const RectTransform& rt) {
    if (float s = CanvasDriveScale(rt); s > 0.0f) return ScreenSize() / s;
    const RectTransform* parent = rt.parentRect();
    const Vector2 parentSize = parent ? SizeOf(*parent) : Vector2(0.0f);
    return parentSize * (rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
}

// Where the anchors put the pivot, in the parent's local units, before anchoredPosition is added.
Vector2 AnchorReference(const RectTransform& rt, const RectTransform& parent) {
    const Rect pr = parent.rect();
    // The pivot chooses the point between the two anchors: anchors 0 and 1 with pivot 0.5 give
    // 0.5, the middle of the parent. When both anchors coincide the pivot drops out.
    const Vector2 anchor = rt.anchorMin + (rt.anchorMax - rt.anchorMin) * rt.pivot;
    return pr.min() + pr.size() * anchor;
}

// Keeps the depth set on the Transform, since anchors say nothing about z, and skips the write
// when x and y already match because layout is applied on each world query.
void SetLocalXYIfChanged(Transform& t, const Vector2& xy) {
    const Vector3 cur = t.localPosition();
    if (cur.x != xy.x || cur.y != xy.y) t.SetLocalPosition(Vector3(xy, cur.z));
}

}  // namespace

RectTransform* RectTransform::Of(Entity* e) {
    if (!e) {
        Debug::LogError("RectTransform::Of: no entity given");
        return nullptr;
    }
    if (auto* rt = e->GetComponent<RectTransform>()) return rt;
    return e->AddComponent<RectTransform>();
}

// Looks at the direct parent alone: a plain entity in between, without rectangle or canvas, ends
// the chain.
RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    if (!p) return nullptr;
    Entity* parent = p->entity();
    if (auto* rt = parent->GetComponent<RectTransform>()) return rt;
    // A canvas always has a rectangle, even when nobody asked for it yet.
    return parent->GetComponent<Canvas>() ? RectTransform::Of(parent) : nullptr;
}

bool RectTransform::drivenByCanvas() const { return CanvasDriveScale(*this) > 0.0f; }

Rect RectTransform::rect() const {
    const Vector2 size = SizeOf(*this);
    // Shifts the minimum corner so the pivot lands on the origin: 100 wide with pivot 0.5 runs
    // from -50 to 50.
    return Rect(-pivot * size, size);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1.0f) - pivot); }

// Moves the lower left corner and leaves offsetMax as it was. With sizeDelta 100, pivot 0.5 and
// position 0, setting 10 is a change of 60: sizeDelta becomes 40 and the position 30, so the
// offsets are 10 and 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 change = v - offsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (Vector2(1.0f) - pivot);
}

// The mirror of SetOffsetMin: the size grows by the change and the position follows by the pivot's
// share, which keeps offsetMin in place.
void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 change = v - offsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) {
        Debug::LogWarning("RectTransform::SetSizeWithCurrentAnchors on '" + entity()->name + "': size is not a number");
        return;
    }
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->rect().size()[i] : 0.0f;
    // Takes off what the anchors already contribute, the reverse of SizeOf. The position is
    // untouched, so the rectangle grows or shrinks around its pivot.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::ApplyLayout() const {
    Transform& t = transform();
    if (float s = CanvasDriveScale(*this); s > 0.0f) {
        // The screen owns a root screen-space canvas: its lower left corner sits on the screen's.
        const Vector3 pos(pivot * ScreenSize(), 0.0f);
        // Each value is compared first, so a canvas that already fits the screen causes no
        // Transform writes.
        if (t.position() != pos) t.SetPosition(pos);
        if (t.localScale() != Vector3(s)) t.SetLocalScale(Vector3(s));
        if (t.localRotation() != Math::Identity()) t.SetLocalRotation(Math::Identity());
        return;
    }
    const RectTransform* parent = parentRect();
    if (!parent) return;
    // The local position below needs just the parent's size, but world queries read the whole
    // chain of Transforms, so the ancestors are brought up to date too.
    parent->ApplyLayout();
    SetLocalXYIfChanged(t, AnchorReference(*this, *parent) + anchoredPosition);
}

Vector3 RectTransform::position() const {
    ApplyLayout();
    return transform().position();
}

void RectTransform::SetPosition(const Vector3& world) {
    if (!std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z)) {
        Debug::LogWarning("RectTransform::SetPosition on '" + entity()->name + "': position is not a number");
        return;
    }
    // A position written here would be replaced by the next ApplyLayout, so the call is refused.
    if (drivenByCanvas()) {
        Debug::LogWarning("RectTransform::SetPosition on '" + entity()->name +
                          "': a screen-space root canvas is placed by the screen");
        return;
    }
    const RectTransform* parent = parentRect();
    if (!parent) {
        transform().SetPosition(world);
        return;
    }
    // The world point is converted through the parent's Transform, which must hold the current
    // layout first.
    parent->ApplyLayout();
    const Vector3 local = parent->transform().InverseTransformPoint(world);
    // Inverts the sum in ApplyLayout, so the next layout pass arrives at the same local x and y.
    anchoredPosition = Vector2(local) - AnchorReference(*this, *parent);
    // Also stores the depth, which anchoredPosition cannot hold and later layout passes preserve.
    transform().SetLocalPosition(local);
}

// Corners go through the Transform, so rotation and scale count; after a rotation "bottom left"
// means the rectangle's own corner, not the lowest on screen.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    ApplyLayout();
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint(Vector3(r.xMin(), r.yMin(), 0.0f)), t.TransformPoint(Vector3(r.xMin(), r.yMax(), 0.0f)),
            t.TransformPoint(Vector3(r.xMax(), r.yMax(), 0.0f)), t.TransformPoint(Vector3(r.xMax(), r.yMin(), 0.0f))};
}

// ---- screen points -------------------------------------------------------------------------------------

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Vector3& worldPoint) {
    if (!rect) {
        Debug::LogError("RectTransformUtility: no rectangle given");
        return false;
    }
    rect->ApplyLayout();
    const Transform& t = rect->transform();
    const Vector3 normal = t.forward();
    const Vector3 origin(screenPoint, 0.0f);
    const Vector3 dir(0.0f, 0.0f, 1.0f);
    const float denom = glm::dot(normal, dir);
    if (std::abs(denom) < 1e-6f) return false;  // seen edge-on
    // Solves for the distance along the ray at which it meets the plane through the pivot; the
    // check above keeps the divisor away from zero.
    const float along = glm::dot(t.position() - origin, normal) / denom;
    worldPoint = origin + dir * along;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              Vector2& localPoint) {
    Vector3 world;
    // A null rectangle is reported and rejected in this call, before it is dereferenced below.
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    localPoint = Vector2(rect->transform().InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint) {
    Vector2 local;
    // The order matters: local is filled in only when the mapping succeeds, and the rectangle is
    // not touched when it was null.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect->rect().Contains(local);
}

}  // namespace Engine
