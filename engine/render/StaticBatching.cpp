// Static batches: combining the meshes and deciding, once a frame, whether a batch still holds.
#include "engine/render/StaticBatching.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <map>
#include <vector>

namespace Engine {

// Held jointly by the originals and the combined renderer through their staticBatch pointers, so
// they all get the same answer from Intact().
struct StaticBatch {
    struct Member {
        Ref<MeshRenderer> renderer;
        // The mesh and material pointers are only compared with what the renderer uses now, never
        // followed.
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        // The world matrix at the time of combining, so moving any parent counts as a change too.
        Matrix4x4 placed{1.0f};
    };
    std::vector<Member> members;
    const MeshRenderer* combined = nullptr;
    int checkedFrame = -1;
    bool intact = true;

    // Walks the members at most once a frame and remembers the answer, however many renderers ask.
    // A change made after the frame's first check is therefore noticed in the next frame. Once
    // false, the answer stays false, even if the piece is put back.
    bool Intact() {
        if (!intact || checkedFrame == Time::frameCount()) return intact;
        checkedFrame = Time::frameCount();
        for (const Member& m : members) {
            const MeshRenderer* r = m.renderer.get();
            // The conditional yields a temporary vector, which the reference keeps alive to the
            // end of the loop body.
            const auto& mats = r ? r->drawnMaterials() : std::vector<std::shared_ptr<Material>>{};
            // The null test has to come first, since the later ones follow r. A renderer that made
            // its own copy of the material fails the pointer comparison, so tinting one piece also
            // ends the batch.
            if (!r || !r->isActiveAndEnabled() || r->mesh() != m.mesh || mats.size() != 1 ||
                mats.front().get() != m.material || r->transform().localToWorldMatrix() != m.placed) {
                intact = false;
                break;
            }
        }
        return intact;
    }
};

namespace {
// An inactive entity hides its whole subtree, so the walk stops there; a disabled renderer is
// skipped alone and its children are still visited.
void Collect(Transform& t, std::vector<MeshRenderer*>& out) {
    if (!t.entity()->activeSelf()) return;
    if (auto* r = t.entity()->GetComponent<MeshRenderer>())
        if (r->enabled()) out.push_back(r);
    for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), out);
}
}  // namespace

int StaticBatching::Combine(Entity& root) {
    std::vector<MeshRenderer*> found;
    Collect(root.transform(), found);
    // Grouped by what they draw with and the layer cameras see them on, in the order first met.
    std::map<std::pair<const Material*, int>, std::vector<MeshRenderer*>> groups;
    // The map sorts by pointer value, which can differ from run to run; this list makes the order
    // of the batches follow the hierarchy.
    std::vector<std::pair<const Material*, int>> order;
    for (MeshRenderer* r : found) {
        const auto& mats = r->drawnMaterials();
        const Mesh* mesh = r->mesh();
        // Combined renderers carry a staticBatch as well, so a second call takes in neither them
        // nor their originals, not even those of a batch that fell apart.
        if (r->staticBatch || !mesh || mesh->indices.empty() || mats.size() != 1 || !mats.front()) continue;
        const std::pair<const Material*, int> key{mats.front().get(), r->entity()->layer};
        auto& g = groups[key];
        if (g.empty()) order.push_back(key);
        g.push_back(r);
    }
    // The combined mesh hangs under root, so its vertices are stored in root's space.
    const Matrix4x4 toRoot = glm::inverse(root.transform().localToWorldMatrix());
    int made = 0;
    for (const auto& key : order) {
        const auto& g = groups[key];
        if (g.size() < 2) continue;
        auto batch = std::make_shared<StaticBatch>();
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Combined Mesh (root: " + root.name + ")";
        for (MeshRenderer* r : g) {
            const Mesh& src = *r->mesh();
            const Matrix4x4 m = toRoot * r->transform().localToWorldMatrix();
            // The inverse transpose keeps normals perpendicular to their surfaces under uneven
            // scale: with scale (2, 1, 1) the normal (1, 1, 0) turns towards (0.5, 1, 0).
            const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
            const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
            const std::size_t n = src.vertices.size();
            bool ok = true;
            // Checked before anything is appended: once shifted by first, a bad index could point
            // into another piece's vertices.
            for (std::uint32_t i : src.indices) ok = ok && i < n;
            if (!ok) continue;  // the backend reports the bad mesh when the original draws it
            for (std::size_t i = 0; i < n; ++i) {
                mesh->vertices.push_back(Vector3(m * Vector4(src.vertices[i], 1.0f)));
                // Missing normals become straight up and missing uvs zero, so the three arrays
                // keep the same length.
                mesh->normals.push_back(Math::Normalized(nm * (i < src.normals.size() ? src.normals[i] : Vector3(0, 1, 0))));
                mesh->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vector2(0.0f));
            }
            // Indices move past the vertices already there: with 24 of them, index 5 becomes 29.
            for (std::uint32_t i : src.indices) mesh->indices.push_back(first + i);
            batch->members.push_back({Ref<MeshRenderer>(r), &src, key.first, r->transform().localToWorldMatrix()});
        }
        // Skipped meshes may leave fewer than two members. No entity has been made and no original
        // marked yet, so nothing needs undoing.
        if (batch->members.size() < 2) continue;
        mesh->RecalculateBounds();
        Entity* holder = Entity::Create(mesh->name, &root.transform());
        holder->layer = key.second;
        holder->isStatic = true;
        holder->AddComponent<MeshFilter>()->mesh = mesh;
        auto* combined = holder->AddComponent<MeshRenderer>();
        const MeshRenderer* model = batch->members.front().renderer.get();
        combined->SetSharedMaterials({model->drawnMaterials().front()});
        combined->castShadows = model->castShadows;
        combined->receiveShadows = model->receiveShadows;
        batch->combined = combined;
        combined->staticBatch = batch;
        for (const auto& m : batch->members) m.renderer->staticBatch = batch;
        ++made;
    }
    return made;
}

// Either the combined renderer or its originals are left out, never both: while the batch is
// intact the originals are, afterwards the combined one is.
bool StaticBatching::LeftOut(const Renderer& r) {
    StaticBatch* b = r.staticBatch.get();
    if (!b) return false;
    const bool intact = b->Intact();
    return b->combined == &r ? !intact : intact;
}

}  // namespace Engine
