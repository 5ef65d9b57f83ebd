// Canvas roots, their registry for drawing and pointer hits, and the scale factor of a canvas scaler.
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Holds the list of enabled canvases that OnEnable and OnDisable maintain and RootCanvases filters
// for its callers. Scale flows the other way: a canvas walks up to its topmost canvas, and that
// root's scaler turns the current screen size into a factor. The list holds Ref handles, which are
// tested before use, so entries whose canvas is gone can be dropped.
std::vector<Ref<Canvas>>& Enabled() {
    static std::vector<Ref<Canvas>> v;
    return v;
}
}  // namespace

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    // Every unusable setting ends here with scale 1. The warning is given once per scaler, because
    // the factor may be asked for repeatedly; warned_ is mutable so that this const method can set
    // it.
    auto refuse = [&](const char* why) {
        if (!warned_) {
            warned_ = true;
            Debug::LogWarning(std::string("CanvasScaler on '") + (entity() ? entity()->name : std::string("?")) +
                              "': " + why + "; using scale 1");
        }
        return 1.0f;
    };
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            if (!std::isfinite(scaleFactor) || scaleFactor <= 0.0f) return refuse("scaleFactor must be positive");
            return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            // Written as negated comparisons so that NaN is refused as well; a plain test for <= 0
            // would let it through to the division.
            if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || screenWidth < 1 ||
                screenHeight < 1)
                return refuse("referenceResolution must be positive");
            const float kx = static_cast<float>(screenWidth) / referenceResolution.x;
            const float ky = static_cast<float>(screenHeight) / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    const float t = Math::Clamp01(matchWidthOrHeight);
                    // Blending logarithms treats doubling and halving alike. For a 1600 by 600
                    // screen and an 800 by 600 reference, kx is 2 and ky is 1; t = 0.5 gives
                    // 2^0.5, about 1.41, where a linear blend would give 1.5.
                    return std::exp2(Math::LerpUnclamped(std::log2(kx), std::log2(ky), t));
                }
                // The smaller factor keeps the whole reference area on screen: 1 in the example
                // above, where Shrink takes 2.
                case ScreenMatchMode::Expand: return std::min(kx, ky);
                case ScreenMatchMode::Shrink: return std::max(kx, ky);
            }
            return refuse("unknown screenMatchMode");
        }
    }
    return refuse("unknown uiScaleMode");
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, since the canvas itself would otherwise be found and no canvas could
    // be a root.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->entity()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const { return FindRootCanvas(entity()); }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // A world-space root ignores its scaler, as its size does not depend on the screen.
    if (!root || root->renderMode == RenderMode::WorldSpace) return 1.0f;
    const auto* scaler = root->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ComputeScaleFactor(Screen::width(), Screen::height()) : 1.0f;
}

Canvas* Canvas::FindRootCanvas(const Entity* e) {
    Canvas* found = nullptr;
    // Does not stop at the first match: each canvas found higher up replaces the last, leaving the
    // topmost.
    for (const Transform* t = e ? &e->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->entity()->GetComponent<Canvas>()) found = c;
    return found;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    auto& v = Enabled();
    std::erase_if(v, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    for (const auto& r : v)
        if (r->isActiveAndEnabled() && r->isRootCanvas()) out.push_back(r.get());
    return out;
}

void Canvas::OnEnable() {
    auto& v = Enabled();
    // The check keeps a canvas from being listed, and so returned, twice.
    if (std::find(v.begin(), v.end(), Ref<Canvas>(this)) == v.end()) v.emplace_back(this);
}

void Canvas::OnDisable() {
    auto& v = Enabled();
    std::erase_if(v, [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

}  // namespace Engine
