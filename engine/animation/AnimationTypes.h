// Registers the animation assets ("AnimationClip", "AnimatorController") and components ("Animation",
// "Animator") under their names for content.
#pragma once

namespace Engine {

void RegisterAnimationTypes();

}  // namespace Engine
