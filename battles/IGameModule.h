// What a running battle mode offers the battle screen: leaving the battle, and whether it is a network game.
#pragma once

namespace Halvorn::Core {

class IGameModule {
public:
    virtual ~IGameModule() = default;
    virtual void ExitBattle() = 0;
    virtual bool isMultiplayer() = 0;
};

}  // namespace Halvorn::Core
