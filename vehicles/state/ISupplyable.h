// What a supply point asks of a vehicle's state: ammunition and hit points back, told in stages.
#pragma once

namespace Halvorn::Core {

enum class SupplyState : int { Start = 0, Preparing = 1, Complete = 2, Exit = 3 };

class ISupplyable {
public:
    virtual ~ISupplyable() = default;
    virtual void SupplyAmmuniton(SupplyState state, float timeLeft) = 0;
    virtual void SupplyHP(SupplyState state, float timeLeft) = 0;
};

}  // namespace Halvorn::Core
