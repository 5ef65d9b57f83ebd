// A light source. The desktop renderer shades with the brightest directional light and the scene's ambient
// colour; point and spot lights are kept for the game to read.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {

class Light : public Component {
public:
    // The values are stored in content files.
    enum class Type { Spot = 0, Directional = 1, Point = 2 };
    enum class Shadows { None = 0, Hard = 1, Soft = 2 };

    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    Shadows shadows = Shadows::None;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // degrees

    HALVORN_REFLECT(Light, type, color, intensity, shadows, range, spotAngle)

    // A directional light shines along its transform's +Z.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

    // Enabled lights on active entities, in the order they were enabled.
    static std::vector<Light*> activeLights();
    // The directional light with the highest intensity, or null.
    static Light* mainDirectional();
};

}  // namespace Engine
