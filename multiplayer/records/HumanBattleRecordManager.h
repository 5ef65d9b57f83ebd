// The dedicated server's battle recorder: one per run, made with the shared resources.
#pragma once

namespace Halvorn::Core {
class StaticResourcesReferences;
}

namespace Halvorn::Core {

class HumanBattleRecordManager {
public:
    explicit HumanBattleRecordManager(StaticResourcesReferences* owner) : owner_(owner) {}
    StaticResourcesReferences* owner() const { return owner_; }

private:
    StaticResourcesReferences* owner_;
};

}  // namespace Halvorn::Core
