// Level-of-detail choice by the object's share of the screen height.
#include "engine/render/LODGroup.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {
// Picks a level by comparing the object's share of the view height with each level's threshold,
// unless ForceLOD has fixed one. Enabled groups share the static list here.
std::vector<LODGroup*>& Enabled() {
    static std::vector<LODGroup*> v;
    return v;
}
}  // namespace

void LODGroup::ForceLOD(int index) {
    if (index >= lodCount()) {
        Debug::LogWarning("LODGroup::ForceLOD on '" + entity()->name + "': level " + std::to_string(index) +
                          " does not exist (" + std::to_string(lodCount()) + " levels); choosing by distance");
        index = -1;
    }
    // Every negative index is stored as -1, the value for automatic choice.
    forced_ = index < 0 ? -1 : index;
}

float LODGroup::RelativeHeight(const Camera& camera) const {
    const Transform& t = transform();
    const Vector3 scale = glm::abs(t.lossyScale());
    const float worldSize = std::abs(size) * std::max({scale.x, scale.y, scale.z});
    // Distance plays no part here: a world size of 2 with orthographicSize 5 gives 0.2.
    if (camera.orthographic) return worldSize / std::max(1e-6f, 2.0f * std::abs(camera.orthographicSize));
    const float distance = Math::Distance(t.TransformPoint(localReferencePoint), camera.transform().position());
    const float halfFov = Math::Clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * Math::Deg2Rad;
    // Size 1 at distance 10 with a 60 degree view gives 1 / 11.55, about 0.087. The lower bound
    // avoids dividing by zero at the camera's position.
    return worldSize / std::max(1e-6f, 2.0f * distance * std::tan(halfFov));
}

int LODGroup::SelectLOD(const Camera& camera) const {
    // Checked again because lods may have shrunk since ForceLOD.
    if (forced_ >= 0 && forced_ < lodCount()) return forced_;
    const float h = RelativeHeight(camera);
    // The first match wins, so thresholds must fall: with 0.5 and 0.2, a height of 0.3 picks level
    // 1 and 0.1 picks none.
    for (int i = 0; i < lodCount(); ++i)
        if (h >= lods[static_cast<std::size_t>(i)].screenRelativeTransitionHeight) return i;
    return -1;
}

void LODGroup::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void LODGroup::OnDisable() { std::erase(Enabled(), this); }

LODGroup::~LODGroup() { std::erase(Enabled(), this); }

const std::vector<LODGroup*>& LODGroup::enabledGroups() { return Enabled(); }

}  // namespace Engine
