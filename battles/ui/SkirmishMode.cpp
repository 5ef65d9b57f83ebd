// The endless battle's score bars, match clock and end panel.
#include "battles/ui/SkirmishMode.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace Halvorn::Core {

// Pushes the match state into widgets, testing each reference first because it may be unset.
// Initialize sets the limit and shows zero scores; Updated then accumulates frame time, and
// timeLeft derives the display from limit and elapsed time. Reaching zero triggers nothing here,
// and showing the end panel leaves the clock running.
void SkirmishMode::Initialize(float matchTime) {
    maxTime = matchTime;
    if (skirmishUI.Content) skirmishUI.Content->SetActive(true);
    UpdateProgress(0, 0);
}

void SkirmishMode::UpdateProgress(int teamAScore, int teamBScore) {
    const int total = teamAScore + teamBScore;
    // Without the zero test, 0/0 would hand the sliders NaN; scores of 3 and 1 give 0.75 and 0.25.
    const float a = total == 0 ? 0.0f : static_cast<float>(teamAScore) / static_cast<float>(total);
    const float b = total == 0 ? 0.0f : static_cast<float>(teamBScore) / static_cast<float>(total);
    if (skirmishUI.TeamAProgress) skirmishUI.TeamAProgress->SetValue(a);
    if (skirmishUI.TeamBProgress) skirmishUI.TeamBProgress->SetValue(b);
    if (skirmishUI.TeamAScore) skirmishUI.TeamAScore->text = std::to_string(teamAScore);
    if (skirmishUI.TeamBScore) skirmishUI.TeamBScore->text = std::to_string(teamBScore);
}

void SkirmishMode::Updated() {
    // Game time: the clock stands while the battle is paused.
    timePassed += Engine::Time::deltaTime();
    // The cast drops the decimals std::to_string prints for a float: "419" rather than
    // "419.000000".
    if (skirmishUI.Time) skirmishUI.Time->text = std::to_string(static_cast<long long>(timeLeft()));
}

float SkirmishMode::timeLeft() const { return std::nearbyint(maxTime - timePassed); }

void SkirmishMode::ShowEnd(std::function<void(bool)> onEnd) {
    if (skirmishUI.MatchEndContent) skirmishUI.MatchEndContent->SetActive(true);
    // Both buttons' handlers own this one callback jointly, so it outlives ShowEnd; with an empty
    // callback a click does nothing.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(onEnd));
    if (Engine::Button* exit = skirmishUI.ExitButton.get()) {
        exit->onClick.Clear();
        exit->onClick.Add([shared] {
            if (*shared) (*shared)(false);
        });
    }
    if (Engine::Button* go = skirmishUI.ContinueButton.get()) {
        go->onClick.Clear();
        go->onClick.Add([shared] {
            if (*shared) (*shared)(true);
        });
    }
}

void SkirmishMode::CloseEnd() {
    if (skirmishUI.MatchEndContent) skirmishUI.MatchEndContent->SetActive(false);
}

}  // namespace Halvorn::Core
