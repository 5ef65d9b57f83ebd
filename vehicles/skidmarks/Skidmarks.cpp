// The skid-mark ring: sections are added in the physics steps and the mesh is rebuilt after frames that added any.
#include "vehicles/skidmarks/Skidmarks.h"

#include "engine/assets/Mesh.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

Engine::Ref<Skidmarks> Skidmarks::Instance;

void Skidmarks::Start() {
    Instance = this;
    // Sections are stored in world space, so the mesh must be drawn from the origin.
    if (transform().position() != Engine::Vector3(0.0f)) transform().SetPosition(Engine::Vector3(0.0f));
    if (maxMarks <= 0) {
        Engine::Debug::LogError("Skidmarks on \"" + entity()->name + "\": maxMarks is " + std::to_string(maxMarks) +
                                ", must be at least 1; no marks are laid");
        maxMarks = 0;
    }
    skidmarks.assign(static_cast<std::size_t>(maxMarks), markSection{});
    auto* filter = GetComponent<Engine::MeshFilter>();
    if (!filter) filter = entity()->AddComponent<Engine::MeshFilter>();
    if (!filter->mesh) filter->mesh = std::make_shared<Engine::Mesh>();
    mesh = filter->mesh;
}

void Skidmarks::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

int Skidmarks::AddSkidMark(const Engine::Vector3& position, const Engine::Vector3& normal, float intensity,
                           int previous) {
    if (maxMarks <= 0 || skidmarks.size() != static_cast<std::size_t>(maxMarks)) return -1;
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0.0f) return -1;

    markSection& cur = skidmarks[static_cast<std::size_t>(numMarks % maxMarks)];
    cur.pos = position + normal * groundOffset;
    cur.normal = normal;
    cur.intensity = intensity;
    cur.lastIndex = previous;
    if (previous != -1) {
        markSection& last = skidmarks[static_cast<std::size_t>(((previous % maxMarks) + maxMarks) % maxMarks)];
        Engine::Vector3 across = glm::cross(cur.pos - last.pos, normal);
        const float length = glm::length(across);
        if (length > 1e-6f) {
            across /= length;
        } else {
            // Moving along the normal (or not at all) gives no direction across: keep the mark's last one, or
            // start a new mark when there is none.
            across = Engine::Vector3(last.tangent);
            if (glm::length(across) < 0.5f) cur.lastIndex = -1;
        }
        if (cur.lastIndex != -1) {
            const Engine::Vector3 half = across * markWidth * 0.5f;
            cur.posl = cur.pos + half;
            cur.posr = cur.pos - half;
            cur.tangent = Engine::Vector4(across, 1.0f);
            if (last.lastIndex == -1) {
                last.tangent = cur.tangent;
                last.posl = last.pos + half;
                last.posr = last.pos - half;
            }
        }
    }
    if (cur.lastIndex == -1) {
        cur.posl = cur.posr = cur.pos;
        cur.tangent = Engine::Vector4(0.0f);
    }
    updated = true;
    return numMarks++;
}

void Skidmarks::LateUpdate() {
    // With no camera the mesh is for nobody; the marks wait in the ring until one looks.
    if (!updated || !Engine::Camera::AnyEnabled()) return;
    updated = false;
    Rebuild();
}

void Skidmarks::Rebuild() {
    if (!mesh) return;
    const int slots = std::min(numMarks, maxMarks);
    auto drawn = [&](const markSection& s) { return s.lastIndex != -1 && s.lastIndex > numMarks - maxMarks; };
    std::size_t segments = 0;
    for (int j = 0; j < slots; ++j)
        if (drawn(skidmarks[static_cast<std::size_t>(j)])) ++segments;
    // Sized once and written in place: the ring is rebuilt after every frame a wheel skids, and growing six
    // arrays a quad at a time cost more than filling them.
    mesh->vertices.resize(4 * segments);
    mesh->normals.resize(4 * segments);
    mesh->uvs.resize(4 * segments);
    mesh->indices.resize(6 * segments);
    colors.resize(4 * segments);
    tangents.resize(4 * segments);

    Engine::Vector3* vertices = mesh->vertices.data();
    Engine::Vector3* normals = mesh->normals.data();
    Engine::Vector2* uvs = mesh->uvs.data();
    std::uint32_t* indices = mesh->indices.data();
    std::uint32_t k = 0;
    for (int j = 0; j < slots; ++j) {
        const markSection& curr = skidmarks[static_cast<std::size_t>(j)];
        if (!drawn(curr)) continue;
        const markSection& last = skidmarks[static_cast<std::size_t>(curr.lastIndex % maxMarks)];
        const std::size_t v = 4 * static_cast<std::size_t>(k);
        vertices[v] = last.posl;
        vertices[v + 1] = last.posr;
        vertices[v + 2] = curr.posl;
        vertices[v + 3] = curr.posr;
        normals[v] = normals[v + 1] = last.normal;
        normals[v + 2] = normals[v + 3] = curr.normal;
        tangents[v] = tangents[v + 1] = last.tangent;
        tangents[v + 2] = tangents[v + 3] = curr.tangent;
        const Engine::Color a(0, 0, 0, last.intensity), b(0, 0, 0, curr.intensity);
        colors[v] = colors[v + 1] = a;
        colors[v + 2] = colors[v + 3] = b;
        uvs[v] = Engine::Vector2(0, 0);
        uvs[v + 1] = Engine::Vector2(1, 0);
        uvs[v + 2] = Engine::Vector2(0, 1);
        uvs[v + 3] = Engine::Vector2(1, 1);
        const std::uint32_t first = static_cast<std::uint32_t>(v);
        std::uint32_t* tri = indices + 6 * static_cast<std::size_t>(k);
        tri[0] = first;
        tri[1] = first + 2;
        tri[2] = first + 1;
        tri[3] = first + 2;
        tri[4] = first + 3;
        tri[5] = first + 1;
        ++k;
    }
    mesh->RecalculateBounds();
}

}  // namespace Halvorn::Core
