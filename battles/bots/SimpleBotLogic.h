// The patrol bot of the offline battles: patrols between the map's patrol points, finds the nearest visible
// enemy and fights it.
#pragma once

#include "vehicles/bots/BotLogic.h"

namespace Halvorn::Core {

class SimpleBotLogic : public BotLogic {
public:
    HALVORN_REFLECT_DERIVED(SimpleBotLogic, BotLogic)
    std::shared_ptr<BotLogic> Clone() const override;
};

}  // namespace Halvorn::Core
