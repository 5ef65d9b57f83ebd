// The idle bot: it thinks nothing and ignores hits, so a vehicle hosted with it stands where it was put, its
// guns looking straight ahead (the garage's display vehicle, the training ground's targets).
#pragma once

#include "engine/serial/Reflect.h"
#include "vehicles/bots/BotLogic.h"

#include <memory>

namespace Halvorn::Core {

class TrainBotLogic : public BotLogic {
public:
    // How far ahead of the hull the guns look, metres.
    static constexpr float kLookAhead = 100.0f;

    HALVORN_REFLECT_DERIVED(TrainBotLogic, BotLogic)

    std::shared_ptr<BotLogic> Clone() const override;
    void Initialize(std::shared_ptr<BotThinkData> data) override;
    void Think(BotThinkData&) override {}
    void OnAttacked(Engine::Entity*) override {}
};

}  // namespace Halvorn::Core
