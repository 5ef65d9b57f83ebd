#include "battles/ui/SkirmishMode.h"

#include <cmath>

namespace Halvorn::Core {

void SkirmishMode::Initialize(float matchTime) { maxTime = matchTime; }
void SkirmishMode::UpdateProgress(int, int) {}
void SkirmishMode::Updated() {}
float SkirmishMode::timeLeft() const { return std::nearbyint(maxTime - timePassed); }
void SkirmishMode::ShowEnd(std::function<void(bool)>) {}
void SkirmishMode::CloseEnd() {}

}  // namespace Halvorn::Core
