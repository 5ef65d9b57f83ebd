// Link-by-link tracks: the links are made once, then each side re-keys its spline and moves its links on every
// second frame. The links travel at the side's track speed over the game time since they were last placed,
// so the look does not change with the frame rate.
#include "vehicles/tracks/TracksController.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "foundation/shaders/AssetShaderManager.h"
#include "vehicles/drive/TankTracksController.h"

#include <cmath>
#include <string>

namespace Halvorn::Core {

namespace {

constexpr float kKmhToMs = 1.0f / 3.6f;

}  // namespace

void TracksController::Initialized() {
    const std::string who = "TracksController on \"" + entity()->name + "\": ";
    int nodes = 0;
    for (const auto& p : TrackPoints)
        if (p) ++nodes;
    if (nodes < 2) {
        Engine::Debug::LogError(who + "a track needs at least two nodes, it has " + std::to_string(nodes) +
                                "; no links are made");
        return;
    }
    if (!TrackMesh) {
        Engine::Debug::LogError(who + "no link template; no links are made");
        return;
    }
    if (!(Distance > 0.0f) || !std::isfinite(Distance)) {
        Engine::Debug::LogError(who + "link spacing " + std::to_string(Distance) +
                                " m is not a positive length; no links are made");
        return;
    }

    trackSpline.InitSpline(TrackPoints);
    Length = trackSpline.CreateSpline(TrackPoints, drawLine, Distance);
    // Nearest whole number, halves to the even neighbour (the default rounding mode).
    const double links = std::nearbyint(static_cast<double>(Length) / Distance);
    if (!(links <= kMaxLinks)) {
        Engine::Debug::LogWarning(who + "a loop of " + std::to_string(Length) + " m at " + std::to_string(Distance) +
                                  " m spacing would make too many links; " + std::to_string(kMaxLinks) +
                                  " are made");
        Count = kMaxLinks + 3;
    } else {
        Count = static_cast<int>(links) + 3;
    }

    TrackInstances.clear();
    TrackInstances.reserve(static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        Engine::Entity* link = TrackMesh->Instantiate();
        if (!link) {
            Engine::Debug::LogError(who + "the link template made nothing; the track has " +
                                    std::to_string(TrackInstances.size()) + " links");
            break;
        }
        link->transform().SetParent(&transform(), true);
        TrackInstances.emplace_back(link);
    }
    Count = static_cast<int>(TrackInstances.size());
    AssetShaderManager::ReplaceShader(*entity(), true);
    initialized_ = true;

    CreateSpline();
    AnimateTracks();
}

void TracksController::CreateSpline() { Length = trackSpline.CreateSpline(TrackPoints, drawLine, Distance); }

void TracksController::AnimateTracks() {
    if (TTC) Velocity = isRight ? TTC->rightTrackSpeed : TTC->leftTrackSpeed;
    // Game time since this side's links were last placed: two frames in the usual schedule, none the first time.
    const double now = Engine::Time::timeAsDouble();
    const float elapsed = placedOnce_ ? static_cast<float>(now - lastPlacement_) : 0.0f;
    placedOnce_ = true;
    lastPlacement_ = now;
    trackSpline.AnimateTracks(TrackPoints, TrackInstances, Distance, false, orient, Velocity * kKmhToMs, Length,
                              elapsed);
}

void TracksController::Update() {
    if (!isAnimated || !initialized_) return;
    const bool evenFrame = Engine::Time::frameCount() % 2 == 0;
    if (isRight != evenFrame) return;
    CreateSpline();
    AnimateTracks();
}

}  // namespace Halvorn::Core
