// Renderer materials (shared and own copies), the list of enabled renderers and world bounds.
#include "engine/render/Renderer.h"

#include "engine/render/RenderPipeline.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Keeps the list of enabled renderers that the pipeline walks, and manages each renderer's
// materials. Shared materials are drawn until someone asks for an own one; then each filled slot
// gets a copy, and drawnMaterials switches to the copies.
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> v;
    return v;
}

// Copies field by field, so a field added to Material must be added here too.
std::shared_ptr<Material> CopyOf(const Material& m) {
    auto c = std::make_shared<Material>();
    c->name = m.name + " (Instance)";
    c->shader = m.shader;
    c->color = m.color;
    c->floats = m.floats;
    c->colors = m.colors;
    c->textures = m.textures;
    return c;
}
}  // namespace

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
    else sharedMaterials.front() = std::move(m);
    // Storing the shared pointer itself marks the slot as not yet copied; material() and
    // materials() compare the two and copy on demand.
    if (!instances_.empty()) instances_.front() = sharedMaterials.front();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    sharedMaterials = std::move(ms);
    instances_.clear();
}

void Renderer::MakeInstances() {
    // Equal sizes mean the slots are already in place. After a size change the copies in remaining
    // slots are kept and only empty ones are filled.
    if (instances_.size() == sharedMaterials.size()) return;
    instances_.resize(sharedMaterials.size());
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i)
        if (!instances_[i] && sharedMaterials[i]) instances_[i] = CopyOf(*sharedMaterials[i]);
}

Material* Renderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
    MakeInstances();
    // A shared material set after the copy was made replaces it (SetSharedMaterial); copy it again.
    if (instances_.front() == sharedMaterials.front()) instances_.front() = CopyOf(*sharedMaterials.front());
    return instances_.front().get();
}

std::vector<Material*> Renderer::materials() {
    MakeInstances();
    std::vector<Material*> out;
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        if (sharedMaterials[i] && instances_[i] == sharedMaterials[i]) instances_[i] = CopyOf(*sharedMaterials[i]);
        out.push_back(instances_[i].get());
    }
    return out;
}

const std::vector<std::shared_ptr<Material>>& Renderer::drawnMaterials() const {
    // Differing sizes mean that copies were not made or no longer match the slots, so the shared
    // list is drawn.
    return instances_.size() == sharedMaterials.size() ? instances_ : sharedMaterials;
}

// Seen in frame 7 with 7 rendered last is visible; seen in 6 is not. The first test rejects a
// negative mark, which would otherwise pass before any frame is rendered.
bool Renderer::isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ >= RenderPipeline::lastRenderedFrame(); }

void Renderer::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Renderer::OnDisable() { std::erase(Enabled(), this); }

// Keeps a dangling pointer out of the list; erasing one that is already gone does nothing.
Renderer::~Renderer() { std::erase(Enabled(), this); }

const std::vector<Renderer*>& Renderer::enabledRenderers() { return Enabled(); }

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // The box's centre moves with the matrix; its half-size grows by the absolute values of the rotation-scale part.
    Bounds out;
    out.center = Vector3(m * Vector4(local.center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        float e = 0.0f;
        // Absolute values keep the box large enough under rotation: half-size 1 each way, turned
        // 45 degrees about z, gives 0.71 + 0.71 = 1.41 in x and y.
        for (int col = 0; col < 3; ++col) e += std::abs(m[col][row]) * local.extents[col];
        out.extents[row] = e;
    }
    return out;
}

}  // namespace Engine
