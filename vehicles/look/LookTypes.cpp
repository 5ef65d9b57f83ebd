// Registration of crew voices, camouflage, decals and level of detail by name.
#include "vehicles/VehiclesTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "engine/render/DecalProjector.h"
#include "engine/scene/ComponentRegistration.h"
#include "vehicles/look/CrewVoiceManager.h"
#include "vehicles/look/LODManger.h"

namespace Halvorn::Core {

void RegisterLookTypes() {
    Engine::RegisterDataAsset<CrewVoiceData>("CrewVoiceData");
    Engine::RegisterComponent<CrewVoiceManager>("CrewVoiceManager");
    Engine::RegisterComponent<LODManger>("LODManger");
    Engine::RegisterComponent<Engine::DecalProjector>("DecalProjector");
}

}  // namespace Halvorn::Core
