// One side's link-by-link track: copies of a link model riding a closed spline through the side's track nodes,
// moved along it at that side's track speed. The first nodes are the road-wheel bones the drive moves, some
// hang from the hull on springs (TrackSpring), the rest stay where the assembly put them.
#pragma once

#include "engine/assets/EntityTemplate.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "vehicles/tracks/AnimationSpline.h"

#include <memory>
#include <vector>

namespace Engine {
class Entity;
}

namespace Halvorn::Core {

class TankTracksController;

class TracksController : public Engine::Component {
public:
    // Most links a side makes; content far below it (a 12 m loop at 0.12 m makes about 100).
    static constexpr int kMaxLinks = 2000;

    // Traces the spline at each re-key in the content editor.
    bool drawLine = false;
    // The nodes, in order around the closed loop.
    std::vector<Engine::Ref<Engine::Entity>> TrackPoints;
    // Not read.
    float Radius = 0.5f;
    // Closed length of the spline through the nodes, metres; refreshed at every re-key.
    float Length = 0.0f;
    // Template of one link: forward along the track, up toward the track centre.
    std::shared_ptr<Engine::EntityTemplate> TrackMesh;
    // Spacing of the links along the spline, metres.
    float Distance = 0.23f;
    // The side's track speed last read from the drive, km/h.
    float Velocity = 0.0f;
    // Number of links, fixed by Initialized.
    int Count = 80;
    std::vector<Engine::Ref<Engine::Entity>> TrackInstances;
    // The drive whose side speed moves the links.
    Engine::Ref<TankTracksController> TTC;
    bool isRight = false;
    AnimationSpline trackSpline{Engine::WrapMode::Loop};
    // Sign of the links' up direction: 1 turns their up toward the track entity's origin.
    int orient = 1;
    // Re-key and place the links on this side's frames.
    bool isAnimated = false;

    HALVORN_REFLECT(TracksController, drawLine, Radius, Length, TrackMesh, Distance, Velocity, Count, isRight, orient,
                    isAnimated)

    // Makes the links and puts them in place; once, after the nodes, the template and the spacing are set.
    // A track without two nodes, a template or a positive spacing gets no links and a log line.
    void Initialized();
    // Re-keys the spline through the nodes where they are now.
    void CreateSpline();
    // Reads the side's speed from the drive and places the links.
    void AnimateTracks();
    // True once Initialized has made the links.
    bool initialized() const { return initialized_; }

    // The right side works on even frames, the left on odd ones.
    void Update() override;

private:
    bool initialized_ = false;
    bool placedOnce_ = false;
    double lastPlacement_ = 0.0;
};

}  // namespace Halvorn::Core
