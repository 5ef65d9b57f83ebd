// The endless battle's score bars, match clock and end panel inside the battle screen.
#pragma once

#include "engine/core/Object.h"
#include "engine/serial/Reflect.h"

#include <functional>

namespace Engine {
class Button;
class Entity;
class Slider;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

// Widget references of the battle screen template's endless-battle panel, in template order.
struct SkirmishUI {
    Engine::Ref<Engine::Entity> Content;
    Engine::Ref<Engine::Slider> TeamAProgress;
    Engine::Ref<Engine::Slider> TeamBProgress;
    Engine::Ref<Engine::Text> TeamAScore;
    Engine::Ref<Engine::Text> TeamBScore;
    Engine::Ref<Engine::Text> Time;
    Engine::Ref<Engine::Entity> MatchEndContent;
    Engine::Ref<Engine::Button> ContinueButton;
    Engine::Ref<Engine::Button> ExitButton;
    Engine::Ref<Engine::Button> AbandonVehicle;
    HALVORN_REFLECT(SkirmishUI, Content, TeamAProgress, TeamBProgress, TeamAScore, TeamBScore, Time, MatchEndContent,
                    ContinueButton, ExitButton, AbandonVehicle)
};

class SkirmishMode {
public:
    SkirmishMode() = default;
    explicit SkirmishMode(SkirmishUI ui) : skirmishUI(ui) {}

    SkirmishUI skirmishUI;
    float maxTime = 420.0f;
    float timePassed = 0.0f;

    // Sets the match time, shows the panel and the scores 0 and 0.
    void Initialize(float matchTime);
    // Each bar shows its side's share of all the vehicles destroyed (both empty before the first).
    void UpdateProgress(int teamAScore, int teamBScore);
    // Once a frame, from the battle screen: the clock runs in game time.
    void Updated();
    // Remaining time rounded to the nearest whole second (negative after the clock ran out).
    float timeLeft() const;
    // Shows the end panel; the callback gets false for Exit, true for Continue. Showing it again binds the
    // buttons to the new callback only.
    void ShowEnd(std::function<void(bool)> onEnd);
    void CloseEnd();
};

}  // namespace Halvorn::Core
