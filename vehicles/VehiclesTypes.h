// Registers the ground vehicles' component and data types, so content can name them.
#pragma once

namespace Halvorn::Core {

void RegisterVehiclesTypes();

// Each part of the vehicles layer registers its own types; RegisterVehiclesTypes calls them all.
void RegisterGunTypes();
void RegisterLayingTypes();
void RegisterLookTypes();
void RegisterTrackTypes();
void RegisterBotTypes();
void RegisterAssemblyTypes();
void RegisterCameraTypes();
void RegisterSightDrawingTypes();
void RegisterPlayerTypes();

}  // namespace Halvorn::Core
