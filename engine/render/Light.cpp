// The list of lights and the choice of the one the renderer shades with.
#include "engine/render/Light.h"

#include "engine/scene/Entity.h"

#include <algorithm>

namespace Engine {

namespace {
// Keeps enabled lights in one static list, which activeLights filters into a new vector and
// mainDirectional searches for the strongest directional light.
std::vector<Light*>& Enabled() {
    static std::vector<Light*> v;
    return v;
}
}  // namespace

Vector3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() {
    auto& v = Enabled();
    // A light already listed keeps its place.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Light::OnDisable() { std::erase(Enabled(), this); }

Light::~Light() { std::erase(Enabled(), this); }

std::vector<Light*> Light::activeLights() {
    std::vector<Light*> out;
    for (Light* l : Enabled())
        if (l->isActiveAndEnabled()) out.push_back(l);
    return out;
}

Light* Light::mainDirectional() {
    Light* best = nullptr;
    // The strict comparison lets the light enabled first win a tie: intensities 1, 2, 2 pick the
    // second.
    for (Light* l : Enabled())
        if (l->type == Type::Directional && l->isActiveAndEnabled() && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace Engine
