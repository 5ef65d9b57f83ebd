// Registration of the track links and suspension visuals by name.
#include "vehicles/VehiclesTypes.h"

#include "engine/scene/ComponentRegistration.h"
#include "vehicles/tracks/Track.h"
#include "vehicles/tracks/TrackIK.h"
#include "vehicles/tracks/TrackSpring.h"
#include "vehicles/tracks/TracksController.h"

namespace Halvorn::Core {

void RegisterTrackTypes() {
    Engine::RegisterComponent<TracksController>("TracksController");
    Engine::RegisterComponent<TrackSpring>("TrackSpring");
    Engine::RegisterComponent<TrackIK>("TrackIK");
    Engine::RegisterComponent<Track>("Track");
}

}  // namespace Halvorn::Core
