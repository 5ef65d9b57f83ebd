// Culling, level-of-detail choice and the per-frame walk over the cameras.
#include "engine/render/RenderPipeline.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

// Builds a list of draws for each camera and hands it to the installed backend. RenderFrame does
// this for all cameras once a frame, RenderCameraNow for a single camera on request, and both go
// through BuildView, which culls, picks levels of detail and sorts. The backend, the frame number
// and the statistics sit in one shared State. BuildView writes marks into the renderers and adds
// to the statistics, so building a view is not free of side effects even though its camera is
// const.
struct State {
    std::shared_ptr<RenderBackend> backend = std::make_shared<NullRenderer>();
    // Reset leaves this flag alone, so the frame loop handlers are not added a second time.
    bool installed = false;
    // Renderer::isVisible compares its own frame mark with this number.
    int lastFrame = -1;
    RenderPipeline::FrameStats stats;
};

// A local static is built on first use, so code that runs during static initialisation can already
// call in here.
State& S() {
    static State s;
    return s;
}

using Planes = std::array<Vector4, 6>;

// The six planes of a view-projection matrix, normals pointing inwards.
Planes FrustumPlanes(const Matrix4x4& m) {
    // The matrix is stored by columns, m[column][row], so a row has to be gathered across the four
    // columns.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. The left plane
    // is therefore w + x >= 0, which is r3 + r0, and the right one r3 - r0. Taking r3 + r2 as the
    // near plane relies on a clip depth that runs from -w to w.
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// A box is outside once it lies wholly behind one plane. The planes are not normalised, which is
// fine because only the sign of the sum counts. For normal (1, 0, 0) and w 5, a box with half-size
// 1 at x -7 gives -7 + 5 + 1 = -1 and is outside; at x -6 it gives 0, just touches and is kept. A
// box beyond a corner of the frustum can pass all six tests, which costs a draw but loses no
// picture.
bool Outside(const Planes& planes, const Bounds& b) {
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        const float reach = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
        if (glm::dot(n, b.center) + p.w + reach < 0.0f) return true;
    }
    return false;
}

// Layers outside 0 to 31 count as layer 0: 40 and -1 both become 0. The result is used as a shift
// in InMask and as an index into layerCullDistances, so it has to stay in range.
int LayerOf(const Component& c) {
    const int l = c.entity()->layer;
    return l >= 0 && l < 32 ? l : 0;
}

// The cast to unsigned makes the shift well defined for a mask with its top bit set, such as ~(1
// << 3).
bool InMask(int mask, int layer) { return (static_cast<unsigned>(mask) >> layer) & 1u; }

bool Contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

}  // namespace

void RenderPipeline::SetBackend(std::shared_ptr<RenderBackend> b) {
    S().backend = b ? std::move(b) : std::make_shared<NullRenderer>();
    EnsureInstalled();
}

RenderBackend& RenderPipeline::backend() { return *S().backend; }

void RenderPipeline::EnsureInstalled() {
    if (S().installed) return;
    // Set before the handlers are added, so repeated calls from cameras, screenshots and backends
    // add them once.
    S().installed = true;
    Runtime::onRender().Add([] { RenderFrame(); });
    Runtime::onEndFrame().Add([] { ScreenCapture::WritePending(); });
}

// The name search is case sensitive. An alpha of 0.9995 still counts as opaque, 0.5 does not.
bool RenderPipeline::IsTransparent(const Material& m) {
    return m.color.a < 0.999f || Contains(m.shader, "Transparent") || Contains(m.shader, "Particles") ||
           Contains(m.shader, "Fade");
}

// One static object, so the pointers that draws keep to it stay valid after the view is built.
const Material& RenderPipeline::DefaultMaterial() {
    static const Material m;
    return m;
}

// The level-of-detail pass must run before the walk over the renderers, which reads the marks it
// leaves.
CameraView RenderPipeline::BuildView(const Camera& camera) {
    CameraView v;
    v.camera = const_cast<Camera*>(&camera);
    v.target = camera.targetTexture.get();
    v.targetWidth = v.target ? v.target->width : Screen::width();
    v.targetHeight = v.target ? v.target->height : Screen::height();
    v.pixelRect = camera.pixelRect();
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.position = camera.transform().position();
    v.clearFlags = camera.clearFlags;
    v.background = camera.backgroundColor;
    v.farClip = camera.farClipPlane;
    v.light = Light::mainDirectional();
    v.ambient = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    v.fog = RenderSettings::fog;
    v.fogColor = RenderSettings::fogColor;
    v.fogMode = RenderSettings::fogMode;
    v.fogDensity = RenderSettings::fogDensity;
    v.fogStart = RenderSettings::fogStartDistance;
    v.fogEnd = RenderSettings::fogEndDistance;

    const Planes planes = FrustumPlanes(v.projection * v.view);
    const Vector3 forward = camera.transform().forward();
    const int frame = Time::frameCount();
    FrameStats& stats = S().stats;

    // Renderers of the levels a group does not show this time, marked with this view's number (no set to
    // fill and free for every camera every frame).
    static unsigned viewNumber = 0;
    // Zero is the mark for "not hidden", so the counter skips it when it wraps around.
    if (++viewNumber == 0) ++viewNumber;
    const unsigned thisView = viewNumber;
    for (const LODGroup* g : LODGroup::enabledGroups()) {
        if (!g->isActiveAndEnabled()) continue;
        // A negative choice means that no level is shown, and the renderers of all levels get the
        // hidden mark.
        const int chosen = g->SelectLOD(camera);
        for (int i = 0; i < g->lodCount(); ++i)
            if (i != chosen)
                for (const auto& r : g->lods[static_cast<std::size_t>(i)].renderers)
                    if (r) r->lodHiddenView_ = thisView;
        // Runs after the marking loop because a renderer may be listed in several levels: if the
        // chosen one has it, the mark is taken off again.
        if (chosen >= 0)
            for (const auto& r : g->lods[static_cast<std::size_t>(chosen)].renderers)
                if (r) r->lodHiddenView_ = 0;
    }

    std::vector<std::pair<const SpriteRenderer*, float>> sprites;
    for (Renderer* r : Renderer::enabledRenderers()) {
        if (!r->isActiveAndEnabled() || StaticBatching::LeftOut(*r)) continue;
        const int layer = LayerOf(*r);
        if (!InMask(camera.cullingMask, layer)) continue;
        if (r->lodHiddenView_ == thisView) {
            ++stats.culled;
            continue;
        }
        // The distance is taken to the centre of the bounds. For a box at (40, 0, 40) seen from
        // the origin along z it is 40 along the view but 56.6 spherically, so a limit of 50 keeps
        // it in the first case and drops it in the second.
        const Bounds b = r->bounds();
        const float limit = camera.layerCullDistances[static_cast<std::size_t>(layer)];
        const Vector3 to = b.center - v.position;
        const float distance = camera.layerCullSpherical ? Math::Magnitude(to) : glm::dot(to, forward);
        // A limit that is zero, negative or not finite means no distance limit for the layer.
        if ((std::isfinite(limit) && limit > 0.0f && distance > limit) || Outside(planes, b)) {
            ++stats.culled;
            continue;
        }
        // Set before the checks on sprite, mesh and point count, so a renderer in view counts as
        // visible even when it has nothing to draw.
        r->visibleFrame_ = frame;
        if (r->kind() == Renderer::Kind::Sprite) {
            const auto* sr = static_cast<const SpriteRenderer*>(r);
            if (sr->sprite) sprites.push_back({sr, Math::Magnitude(to)});
            continue;
        }
        // Any kind other than Sprite and Mesh is cast to LineRenderer here; a new kind needs its
        // own branch above this one.
        if (r->kind() != Renderer::Kind::Mesh) {
            if (static_cast<const LineRenderer*>(r)->positionCount() >= 2)
                v.lines.push_back(static_cast<const LineRenderer*>(r));
            continue;
        }
        const auto* mr = static_cast<const MeshRenderer*>(r);
        const Mesh* mesh = mr->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        MeshDraw d;
        d.renderer = mr;
        d.mesh = mesh;
        d.model = r->transform().localToWorldMatrix();
        d.distance = Math::Magnitude(to);
        const auto& mats = r->drawnMaterials();
        bool any = false;
        // Each material that is set gives a draw of its own, so a list of red, null and glass
        // yields one opaque and one transparent draw. The default material steps in only if no
        // slot is filled.
        for (const auto& m : mats) {
            if (!m) continue;
            any = true;
            d.material = m.get();
            (IsTransparent(*m) ? v.transparent : v.opaque).push_back(d);
        }
        if (!any) {
            d.material = &DefaultMaterial();
            v.opaque.push_back(d);
        }
    }
    // Near to far lets the depth test reject covered pixels early, while blending needs what lies
    // behind to be drawn first. The stable sort keeps the list order at equal distances, so such
    // draws do not swap places between frames.
    std::stable_sort(v.opaque.begin(), v.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; });
    std::stable_sort(v.transparent.begin(), v.transparent.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

    std::stable_sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [sr, d] : sprites) v.sprites.push_back(sr);

    // Copy the list: cutting a content-baked projector's mesh on first draw must not disturb the walk.
    const std::vector<DecalProjector*> projectors = DecalProjector::enabledProjectors();
    for (DecalProjector* p : projectors) {
        if (!p->isActiveAndEnabled() || !p->isBaked() || !InMask(camera.cullingMask, LayerOf(*p))) continue;
        const Mesh* mesh = p->projectedMesh();
        if (!mesh) continue;
        DecalDraw d;
        d.projector = p;
        d.mesh = mesh;
        d.material = p->drawnMaterial() ? p->drawnMaterial().get() : &DefaultMaterial();
        d.model = p->transform().localToWorldMatrix();
        // The test uses the cut mesh's bounds in world space. Decals dropped here do not enter the
        // culled count.
        if (Outside(planes, TransformBounds(mesh->bounds, d.model))) continue;
        v.decals.push_back(d);
    }

    // Particle systems and terrains are picked by layer mask alone, with no distance or frustum
    // test.
    for (const ParticleSystem* p : ParticleSystem::activeSystems())
        if (InMask(camera.cullingMask, LayerOf(*p))) v.particles.push_back(p);
    for (const Terrain* t : Terrain::activeTerrains())
        if (t->isActiveAndEnabled() && t->terrainData && InMask(camera.cullingMask, LayerOf(*t))) v.terrains.push_back(t);
    return v;
}

void RenderPipeline::RenderFrame() {
    State& s = S();
    s.stats = FrameStats{};
    s.lastFrame = Time::frameCount();
    // A copy, because the partition below reorders it. The partition is stable, so the cameras
    // keep their order within each group.
    std::vector<Camera*> cameras = Camera::allCameras();
    // Cameras drawing into textures go first, so screen cameras (and widgets) can show their pictures.
    std::stable_partition(cameras.begin(), cameras.end(), [](const Camera* c) { return c->targetTexture != nullptr; });
    // Comes before the check for draw lists, so a backend that wants none is still told of each
    // frame.
    s.backend->BeginFrame(Screen::width(), Screen::height());
    if (!s.backend->wantsDrawLists()) {
        s.stats.cameras = static_cast<int>(cameras.size());
        return;
    }
    for (Camera* c : cameras) {
        CameraView v = BuildView(*c);
        // Counts draws, not renderers: a mesh with two materials adds two.
        s.stats.meshDraws += static_cast<int>(v.opaque.size() + v.transparent.size());
        s.stats.lines += static_cast<int>(v.lines.size());
        s.stats.particleSystems += static_cast<int>(v.particles.size());
        s.stats.terrains += static_cast<int>(v.terrains.size());
        s.stats.decals += static_cast<int>(v.decals.size());
        s.stats.sprites += static_cast<int>(v.sprites.size());
        ++s.stats.cameras;
        // A standard exception from one view is logged and the remaining cameras are still drawn.
        try {
            s.backend->RenderView(v);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

void RenderPipeline::RenderCameraNow(Camera& camera) {
    if (!camera.targetTexture) {
        Debug::LogWarning("Camera::Render on '" + camera.entity()->name +
                          "': the camera has no target texture; its picture would only be drawn over");
    }
    CameraView v = BuildView(camera);
    // Without a target there is no texture to copy into, so read-back is asked for only when there
    // is one.
    v.readBack = v.target != nullptr;
    S().backend->RenderView(v);
}

int RenderPipeline::lastRenderedFrame() { return S().lastFrame; }

const RenderPipeline::FrameStats& RenderPipeline::lastFrameStats() { return S().stats; }

void RenderPipeline::Reset() {
    S().backend = std::make_shared<NullRenderer>();
    S().stats = FrameStats{};
    S().lastFrame = -1;
}

namespace {
const GameStateRegistrar kRenderPipelineState{"Engine::RenderPipeline", {GameState::kEngineLayer, 0},
                                              &RenderPipeline::Reset};
}

}  // namespace Engine
