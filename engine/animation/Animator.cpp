#include "engine/animation/Animator.h"

namespace Engine {

void Animator::Play(const std::string& stateName) {
    currentState_ = stateName;
    normalizedTime_ = 0.0f;
}
void Animator::SetTrigger(const std::string&) {}
void Animator::ResetTrigger(const std::string&) {}
void Animator::SetBool(const std::string&, bool) {}
bool Animator::GetBool(const std::string&) const { return false; }

}  // namespace Engine
