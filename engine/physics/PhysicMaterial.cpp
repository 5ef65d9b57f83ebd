// How two surfaces' friction or bounciness combine at a contact.
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace Engine {

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ca, float b, PhysicMaterialCombine cb) {
    switch (std::max(ca, cb)) {
        case PhysicMaterialCombine::Average: return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return 0.5f * (a + b);
}

}  // namespace Engine
