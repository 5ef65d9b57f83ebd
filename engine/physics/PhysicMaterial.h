// Surface friction and bounciness of a collider, and how two surfaces' values combine at a contact.
#pragma once

#include "engine/serial/Reflect.h"

#include <string>

namespace Engine {

// When the two sides ask for different rules, Maximum wins over Multiply, Multiply over Minimum, Minimum over
// Average.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    std::string name;
    // The contact solver has one friction coefficient: sliding and resting contacts both use dynamicFriction;
    // staticFriction is kept for content and tools.
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    HALVORN_REFLECT(PhysicMaterial, name, dynamicFriction, staticFriction, bounciness, frictionCombine, bounceCombine)

    // The value two surfaces get at a contact.
    static float Combine(float a, PhysicMaterialCombine ca, float b, PhysicMaterialCombine cb);
};

}  // namespace Engine
