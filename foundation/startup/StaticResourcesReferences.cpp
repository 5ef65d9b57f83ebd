// Shared templates, curves and the input map.
#include "foundation/startup/StaticResourcesReferences.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/scene/Entity.h"
#include "foundation/input/GameControl.h"

namespace Halvorn::Core {

StaticResourcesReferences* StaticResourcesReferences::Instance = nullptr;

namespace {
StaticResourcesReferences::RecordManagerFactory& Factory() {
    static StaticResourcesReferences::RecordManagerFactory f;
    return f;
}
}  // namespace

void StaticResourcesReferences::SetRecordManagerFactory(RecordManagerFactory f) { Factory() = std::move(f); }

void StaticResourcesReferences::Awake() {
    if (Factory()) recordManager = Factory()(this);
}

void StaticResourcesReferences::Start() {
    // A second service set (a test scene, say) leaves the first one's shared data and input map in place.
    if (Instance && Instance != this && Instance->IsAlive()) {
        Engine::Destroy(entity());
        return;
    }
    Instance = this;
    Engine::DontDestroyOnLoad(transform().root()->entity());
    gameControl = std::make_shared<GameControl>();
}

void StaticResourcesReferences::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Halvorn::Core
