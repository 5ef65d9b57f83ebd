// The projector's own material copy and the cutting of the surfaces in its box into a decal mesh.
#include "engine/render/DecalProjector.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/StaticBatching.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Cuts scene triangles into a decal mesh in the projector's local space, where the box is the unit
// cube around the origin. Cut runs from Bake, or from projectedMesh when baked was set without it;
// it drops triangles that face away, clips the rest against the six box faces and joins the pieces
// into one mesh. The material copy is kept apart from this and follows sharedMaterial. The list
// returned here is shared by all projectors and is kept current by OnEnable, OnDisable and the
// destructor.
std::vector<DecalProjector*>& Enabled() {
    static std::vector<DecalProjector*> v;
    return v;
}

// Does nothing when the projector is not listed, so disabling and then destroying one is fine.
void Forget(DecalProjector* p) { std::erase(Enabled(), p); }

// Keeps the part of a convex polygon on the inner side of one face of the box (axis, side: -1 or +1).
std::vector<Vector3> ClipToFace(const std::vector<Vector3>& poly, int axis, float side) {
    std::vector<Vector3> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& a = poly[i];
        const Vector3& b = poly[(i + 1) % n];
        const float da = 0.5f - side * a[axis], db = 0.5f - side * b[axis];  // >= 0 inside
        if (da >= 0.0f) out.push_back(a);
        // The edge crosses the face, so da and db differ in sign and the divisor is not zero. With
        // side +1, a at 0.3 and b at 0.9 give da 0.2 and db -0.4, so the new point lies a third of
        // the way along, at 0.5.
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Boxes that only touch count as overlapping.
bool Overlap(const Bounds& a, const Bounds& b) {
    const Vector3 d = glm::abs(a.center - b.center), r = a.extents + b.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

}  // namespace

Material* DecalProjector::material() {
    if (!sharedMaterial) return nullptr;
    // Later edits to the same shared material do not reach the copy; only pointing sharedMaterial
    // at another material makes a new one, and pointers returned earlier must then no longer be
    // used.
    if (!instance_ || copiedFrom_ != sharedMaterial) {
        auto copy = std::make_shared<Material>();
        copy->name = sharedMaterial->name + " (Instance)";
        copy->shader = sharedMaterial->shader;
        copy->color = sharedMaterial->color;
        copy->floats = sharedMaterial->floats;
        copy->colors = sharedMaterial->colors;
        copy->textures = sharedMaterial->textures;
        instance_ = std::move(copy);
        // Holding the source keeps it alive, so a new material cannot take its address and be
        // mistaken for it.
        copiedFrom_ = sharedMaterial;
    }
    return instance_.get();
}

void DecalProjector::Bake() {
    baked = true;
    Cut();
}

void DecalProjector::Unbake() {
    baked = false;
    cut_ = false;
    mesh_.reset();
}

const Mesh* DecalProjector::projectedMesh() {
    if (!baked) return nullptr;
    // cut_ also records a cut that found nothing, so an empty box is not searched again on each
    // call.
    if (!cut_) Cut();
    return mesh_.get();
}

void DecalProjector::Cut() {
    cut_ = true;
    mesh_.reset();
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    const Matrix4x4 toLocal = glm::inverse(toWorld);
    // A world-aligned box around the possibly rotated projector, used only to skip distant
    // renderers; the exact cut comes from ClipToFace.
    const Bounds box = TransformBounds(Bounds{Vector3(0.0f), Vector3(0.5f)}, toWorld);
    // The projector looks down its -Y: surfaces facing its +Y take the picture.
    const Vector3 up = Math::Normalized(Vector3(toWorld * Vector4(0, 1, 0, 0)));
    auto mesh = std::make_shared<Mesh>();
    mesh->name = entity()->name + " (Decal)";
    for (Renderer* r : Renderer::enabledRenderers()) {
        // Renderers below the projector are skipped, while its parent, such as a hull, still takes
        // the decal. The kind test is what makes the cast below valid.
        if (r->kind() != Renderer::Kind::Mesh || !r->isActiveAndEnabled() || StaticBatching::LeftOut(*r) ||
            r->transform().IsChildOf(&transform()))
            continue;
        const auto* mr = static_cast<const MeshRenderer*>(r);
        const Mesh* src = mr->mesh();
        if (!src || src->indices.empty() || !Overlap(mr->bounds(), box)) continue;
        const Matrix4x4 m = r->transform().localToWorldMatrix();
        const Matrix4x4 srcToLocal = toLocal * m;
        const std::size_t nv = src->vertices.size();
        for (std::size_t i = 0; i + 2 < src->indices.size(); i += 3) {
            const std::uint32_t ia = src->indices[i], ib = src->indices[i + 1], ic = src->indices[i + 2];
            if (ia >= nv || ib >= nv || ic >= nv) break;  // bad meshes are reported by the backend
            const Vector3 wa(m * Vector4(src->vertices[ia], 1)), wb(m * Vector4(src->vertices[ib], 1)),
                wc(m * Vector4(src->vertices[ic], 1));
            // Only the sign of the dot product matters, so the normal is not scaled to length one.
            // Triangles without area give zero and are dropped with the sideways ones.
            const Vector3 faceNormal = glm::cross(wb - wa, wc - wa);
            if (glm::dot(faceNormal, up) <= 0.0f) continue;
            std::vector<Vector3> poly = {Vector3(srcToLocal * Vector4(src->vertices[ia], 1)),
                                         Vector3(srcToLocal * Vector4(src->vertices[ib], 1)),
                                         Vector3(srcToLocal * Vector4(src->vertices[ic], 1))};
            for (int axis = 0; axis < 3 && poly.size() >= 3; ++axis)
                for (float side : {-1.0f, 1.0f}) poly = ClipToFace(poly, axis, side);
            if (poly.size() < 3) continue;
            const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
            for (const Vector3& p : poly) {
                mesh->vertices.push_back(p);
                mesh->normals.push_back(Vector3(0, 1, 0));
                // Clipped points run from -0.5 to 0.5, so x = -0.5 maps to 0 and x = 0.5 to 1;
                // height does not affect the picture.
                mesh->uvs.push_back(Vector2(p.x + 0.5f, p.z + 0.5f));
            }
            // Fans out from the first corner, which works because clipping keeps the polygon
            // convex: four corners give 0,1,2 and 0,2,3, each offset by first.
            for (std::uint32_t k = 1; k + 1 < poly.size(); ++k)
                mesh->indices.insert(mesh->indices.end(), {first, first + k, first + k + 1});
        }
    }
    // mesh_ was reset above, so projectedMesh returns null here.
    if (mesh->indices.empty()) return;
    mesh->RecalculateBounds();
    mesh_ = std::move(mesh);
}

void DecalProjector::OnEnable() {
    // Removing first prevents a double entry and moves a re-enabled projector to the end.
    Forget(this);
    Enabled().push_back(this);
    RenderPipeline::EnsureInstalled();
}

void DecalProjector::OnDisable() { Forget(this); }

DecalProjector::~DecalProjector() { Forget(this); }

const std::vector<DecalProjector*>& DecalProjector::enabledProjectors() { return Enabled(); }

}  // namespace Engine
