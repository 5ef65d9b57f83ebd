// The pool kinds that mods bring (".pooldata" files found by the mod-folder scan); every battle's pool registers
// them ahead of its own. A service component that lives for the whole run.
#pragma once

#include "engine/scene/Component.h"
#include "foundation/pool/PoolResource.h"

#include <memory>
#include <vector>

namespace Halvorn::Core {

class ExternalPoolResourceManager : public Engine::Component {
public:
    // Set when the component is made.
    static ExternalPoolResourceManager* Instance;

    std::vector<std::shared_ptr<PoolResource>> poolResources;
    HALVORN_REFLECT(ExternalPoolResourceManager, poolResources)

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Halvorn::Core
