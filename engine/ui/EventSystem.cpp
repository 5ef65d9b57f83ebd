// Pointer routing: raycast, hover enter and exit, press, drag past a threshold, release and click.
#include "engine/ui/EventSystem.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace Engine {

namespace {

// The enabled components of an entity that implement H, with a liveness reference each, because a handler may
// destroy its neighbours.
template <class H>
std::vector<std::pair<Ref<Component>, H*>> HandlersOn(Entity* e) {
    // The result is a snapshot: components added by a handler while the list is being run through
    // are not called for that event.
    std::vector<std::pair<Ref<Component>, H*>> out;
    if (!e || !e->IsAlive()) return out;
    for (const auto& c : e->components())
        if (c->IsAlive() && c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c.get())) out.emplace_back(Ref<Component>(c.get()), h);
    return out;
}

// The nearest entity at or above e with a component that handles H.
template <class H>
Entity* FindHandler(Entity* e) {
    // The walk goes from e up to the root. An entity whose only handlers are disabled counts as
    // having none, so the search goes on above it.
    for (Transform* t = e ? &e->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->entity()).empty()) return t->entity();
    return nullptr;
}

// Calls every handler of type H on one entity. Liveness and the enabled state are checked again
// before each call, because an earlier handler in the same list may have destroyed or disabled a
// later one. A standard exception is logged and the remaining handlers still run, so one faulty
// widget does not break the routing of the event.
template <class H, class F>
void Execute(Entity* e, F&& call) {
    for (auto& [ref, h] : HandlersOn<H>(e)) {
        if (!ref || !ref->isActiveAndEnabled()) continue;
        try {
            call(*h);
        } catch (const std::exception& ex) {
            Debug::LogException(ex);
        }
    }
}

bool Finite(const Vector2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Returns true when the caller must stop. It runs before StateFor, so a NaN or infinite position
// never enters the stored state, where it would spoil the next delta as well.
bool Refuse(const char* what, int id, const Vector2& p) {
    if (Finite(p)) return false;
    Debug::LogWarning(std::string("EventSystem::") + what + ": position of pointer " + std::to_string(id) +
                      " is not a number; ignored");
    return true;
}

// Visits the active entities of a canvas in drawing order; a disabled nested canvas hides what is under it.
template <class F>
void WalkCanvas(Entity& e, F& f) {
    // Returning before the visit cuts off the whole subtree. Parents are visited before their
    // children and siblings in index order, so whatever is visited later is drawn on top.
    if (!e.activeSelf()) return;
    if (auto* c = e.GetComponent<Canvas>(); c && !c->enabled()) return;
    f(e);
    for (int i = 0; i < e.transform().childCount(); ++i) WalkCanvas(*e.transform().GetChild(i)->entity(), f);
}

// Lists e first and the root last; a null e gives an empty chain, which UpdateHover takes as being
// over nothing.
std::vector<Ref<Entity>> ChainFrom(Entity* e) {
    std::vector<Ref<Entity>> out;
    for (Transform* t = e ? &e->transform() : nullptr; t; t = t->parent()) out.emplace_back(t->entity());
    return out;
}

bool Contains(const std::vector<Ref<Entity>>& v, const Entity* e) {
    return std::any_of(v.begin(), v.end(), [&](const Ref<Entity>& r) { return r.get() == e; });
}

}  // namespace

EventSystem& EventSystem::Current() {
    static EventSystem s;
    return s;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) const {
    struct Hit {
        RaycastResult result;
        int canvasIndex;
    };
    std::vector<Hit> hits;
    const auto canvases = Canvas::RootCanvases();
    for (int ci = 0; ci < static_cast<int>(canvases.size()); ++ci) {
        Canvas* canvas = canvases[ci];
        if (canvas->renderMode == Canvas::RenderMode::WorldSpace) continue;
        int depth = 0;
        auto visit = [&](Entity& e) {
            for (Graphic* g : e.GetComponents<Graphic>()) {
                // Every graphic is counted before the filter, so depth is the drawing position
                // within the canvas. It starts again at each canvas and is therefore only
                // comparable between hits of the same canvas.
                ++depth;
                if (!g->raycastTarget || !g->isActiveAndEnabled() || !g->Raycast(screenPosition)) continue;
                RaycastResult r;
                r.graphic = g;
                r.entity = &e;
                r.sortingOrder = canvas->sortingOrder;
                r.depth = depth;
                r.screenPosition = screenPosition;
                hits.push_back({r, ci});
            }
        };
        WalkCanvas(*canvas->entity(), visit);
    }
    // The keys all sort in descending order. Canvas index is compared before depth, so with equal
    // sorting orders a graphic of the later canvas wins even when its depth is smaller.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.result.depth > b.result.depth;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(std::move(h.result));
    return out;
}

// Gets or creates the pointer's record and starts a new event on it. A pointer seen for the first
// time has no earlier position, so its delta is zero. For a known one the delta must be taken
// before the position is overwritten: from (514, 512) to (530, 520) it is (16, 8).
EventSystem::PointerState& EventSystem::StateFor(int pointerId, const Vector2& position) {
    auto [it, inserted] = pointers_.try_emplace(pointerId);
    PointerEventData& d = it->second.data;
    if (inserted) {
        d.pointerId = pointerId;
        d.delta = Vector2(0.0f);
    } else {
        d.delta = position - d.position;
    }
    d.position = position;
    d.used = false;
    return it->second;
}

// Compares the old and new chains from the hit entity up to the root. An ancestor in both chains
// hears nothing, so moving between two children of one panel sends exit and enter to the children
// only. All exits are sent before the first enter.
void EventSystem::UpdateHover(PointerState& s) {
    PointerEventData& d = s.data;
    const auto hits = RaycastAll(d.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    Entity* now = d.pointerCurrentRaycast.entity.get();
    auto chain = ChainFrom(now);
    // A copy is needed because d.hovered is replaced before the enter calls, which still compare
    // against the old chain.
    const auto old = d.hovered;
    for (const auto& r : old)
        if (r && !Contains(chain, r.get())) Execute<IPointerExitHandler>(r.get(), [&](auto& h) { h.OnPointerExit(d); });
    d.pointerEnter = now;
    d.hovered = chain;
    for (const auto& r : chain)
        if (r && !Contains(old, r.get())) Execute<IPointerEnterHandler>(r.get(), [&](auto& h) { h.OnPointerEnter(d); });
}

void EventSystem::PointerDown(int pointerId, const Vector2& position, InputButton button) {
    if (Refuse("PointerDown", pointerId, position)) return;
    PointerState& s = StateFor(pointerId, position);
    if (s.pressed) {
        Debug::LogWarning("EventSystem::PointerDown: pointer " + std::to_string(pointerId) +
                          " was still down; releasing it first without a click");
        // Finishing the old press here, before the button is replaced, lets its handlers see the
        // button they were pressed with, and the new press starts from cleared press and drag
        // fields.
        Release(s, false);
    }
    PointerEventData& d = s.data;
    d.button = button;
    // The hover update comes first because it refreshes the raycast that the press uses, and it
    // makes "enter" arrive before "down".
    UpdateHover(s);

    d.pressPosition = position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.eligibleForClick = true;
    d.dragging = false;
    s.pressed = true;
    // Drag distance is counted from the press point, so movement below the threshold is included
    // in the first drag delta.
    s.lastDragPosition = position;

    Entity* hit = d.pointerCurrentRaycast.entity.get();
    // With no select handler under the pointer this passes null, so pressing an empty place clears
    // the selection.
    SetSelected(FindHandler<ISelectHandler>(hit));
    // The nearest down handler takes the press; only if there is none does the nearest click
    // handler take it. Release clicks only when the press target is also the nearest click
    // handler, so a child that handles down but not click keeps its parent from being clicked.
    Entity* press = FindHandler<IPointerDownHandler>(hit);
    if (press) Execute<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(d); });
    else press = FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.rawPointerPress = hit;
    d.pointerDrag = FindHandler<IDragHandler>(hit);
}

void EventSystem::PointerMove(int pointerId, const Vector2& position) {
    if (Refuse("PointerMove", pointerId, position)) return;
    PointerState& s = StateFor(pointerId, position);
    UpdateHover(s);
    if (!s.pressed) return;

    PointerEventData& d = s.data;
    // The distance is measured straight from the press point. With the default threshold of 10, a
    // press at (510, 510) moved to (514, 512) is about 4.5 pixels away and no drag; at (530, 520)
    // it is about 22.4 and the drag begins. Once begun, it lasts until the release.
    if (d.pointerDrag && !d.dragging && glm::distance(d.pressPosition, position) >= pixelDragThreshold) {
        d.dragging = true;
        Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](auto& h) { h.OnBeginDrag(d); });
    }
    if (!d.dragging || !d.pointerDrag) return;
    // A drag takes the press away from a widget that only handles presses (a button in a scrolled list).
    if (d.pointerPress && d.pointerPress.get() != d.pointerDrag.get()) {
        // The widget gets its "up" now, and clearing the press target keeps Release from sending a
        // second one or a click. When the same entity handles both press and drag, this block is
        // skipped and a click can still follow the drag.
        Execute<IPointerUpHandler>(d.pointerPress.get(), [&](auto& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Replaces the delta from StateFor, which covers only the last step. For x positions 510
    // (press), 514, 530, 560 and 580 the drag deltas are 20, 30 and 20, which add up to the full
    // 70.
    d.delta = position - s.lastDragPosition;
    s.lastDragPosition = position;
    if (d.pointerDrag) Execute<IDragHandler>(d.pointerDrag.get(), [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(int pointerId, const Vector2& position) {
    if (Refuse("PointerUp", pointerId, position)) return;
    auto it = pointers_.find(pointerId);
    // A pointer that has only hovered has a record but is not pressed, so it is refused just like
    // an unknown one.
    if (it == pointers_.end() || !it->second.pressed) {
        Debug::LogWarning("EventSystem::PointerUp: pointer " + std::to_string(pointerId) + " was not down; ignored");
        return;
    }
    // The way to the release point counts as movement, so a drag ends where the pointer was lifted.
    if (it->second.data.position != position) PointerMove(pointerId, position);
    else UpdateHover(it->second);
    // Both branches above have refreshed the raycast at the release point, which Release needs for
    // its click test.
    Release(it->second, true);
}

// Ends a press in the fixed order up, click, end of drag. The press fields are cleared only
// afterwards, so OnEndDrag still sees `dragging` set.
void EventSystem::Release(PointerState& s, bool allowClick) {
    PointerEventData& d = s.data;
    Entity* press = d.pointerPress.get();
    if (press) Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(d); });
    // The click test compares handlers, not the graphics hit, so pressing a button's label and
    // releasing on another child of the same button still clicks. d.pointerPress is read again
    // because OnPointerUp may have destroyed the entity, and the raw `press` pointer would not
    // show that.
    Entity* clickHandler = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.entity.get());
    if (allowClick && press && d.pointerPress && press == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(d); });
    if (d.dragging && d.pointerDrag) Execute<IEndDragHandler>(d.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(d); });

    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    s.pressed = false;

    // A lifted finger is over nothing any more; the mouse stays where it is.
    if (d.pointerId >= 0) {
        // The hover fields are emptied before the exit calls, so handlers already see a pointer
        // that is over nothing; the copy keeps the list to notify.
        const auto old = d.hovered;
        d.hovered.clear();
        d.pointerEnter = nullptr;
        for (const auto& r : old)
            if (r) Execute<IPointerExitHandler>(r.get(), [&](auto& h) { h.OnPointerExit(d); });
    }
}

// A record outlives the release, so the last state can still be read after PointerUp. The result
// points into the map and is invalid after Reset.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// The new selection is stored before the callbacks, so a handler asking for currentSelected gets
// the new entity. Selecting the same entity again sends nothing, and null only deselects.
void EventSystem::SetSelected(Entity* e) {
    if (selected_.get() == e) return;
    Entity* old = selected_.get();
    selected_ = e;
    if (old) Execute<IDeselectHandler>(old, [](auto& h) { h.OnDeselect(); });
    if (e) Execute<ISelectHandler>(e, [](auto& h) { h.OnSelect(); });
}

// Records are dropped silently: no up, exit or deselect is sent. The drag threshold keeps its
// value.
void EventSystem::Reset() {
    pointers_.clear();
    selected_.reset();
}

namespace {
const GameStateRegistrar kEventSystemState{"Engine::EventSystem", {GameState::kEngineLayer, 0},
                                           [] { EventSystem::Current().Reset(); }};
}

}  // namespace Engine
