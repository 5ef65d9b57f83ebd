// Puts the post-processing choices of the graphics settings on the camera of its entity.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class PostCameraEffect : public Engine::Component {
public:
    // Apply when the component starts; vehicle cameras leave it off and call Initialize once assembled.
    bool isInitialize = true;
    HALVORN_REFLECT(PostCameraEffect, isInitialize)

    // Antialiasing and bloom as the settings say; colour grading, ambient occlusion, vignette and motion blur
    // switched on when chosen (effects the settings leave off stay as the camera's profile has them); high
    // dynamic range as the settings say.
    void Initialize();

    void Start() override;
};

}  // namespace Halvorn::Core
