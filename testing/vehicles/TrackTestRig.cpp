/*
 * Puts link-by-link tracks on a sample vehicle before its drive starts. Build passes a hook to
 * SampleDriveRig::Build, and the hook creates both tracks with CreateTrack, hands their nodes to
 * the drive and hides the model's own track meshes. Only then does the drive's Init run, with the
 * track bones already in place. CreateTrack can also be used alone, with any parent and drive.
 */
#include "testing/vehicles/TrackTestRig.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/assembly/VehicleTrackData.h"
#include "vehicles/drive/TankTracksController.h"
#include "vehicles/tracks/TrackSpring.h"
#include "vehicles/tracks/TracksController.h"

namespace Halvorn::Core::TrackTestRig {

std::vector<Engine::Ref<Engine::Entity>> CreateTrack(bool isLeft, Engine::Entity* parent, TankTracksController* drive,
                                                     const VehicleTrackData& data) {
    // The left track is named "TrackTrue" and the right one "TrackFalse".
    Engine::Entity* track = Engine::Entity::Create(std::string("Track") + (isLeft ? "True" : "False"));
    auto* controller = track->AddComponent<TracksController>();
    if (!isLeft) controller->isRight = true;
    controller->Distance = data.TrackDistance;
    // The left side uses its own mesh when the data has one and otherwise shares TrackMesh, which
    // the right side takes in every case.
    controller->TrackMesh = isLeft && data.LeftTrackMesh ? data.LeftTrackMesh : data.TrackMesh;
    std::vector<Engine::Ref<Engine::Entity>> nodes;
    for (const Engine::Vector3& local : data.RelativeBones) {
        Engine::Entity* node = Engine::Entity::Create("Node", &track->transform());
        node->transform().SetLocalPosition(local);
        nodes.emplace_back(node);
    }
    controller->TrackPoints = nodes;
    controller->TTC = drive;
    // The local pose below is measured from the parent, so it is written after the parenting. With
    // a null parent the track stays at the scene root and the centre offset counts from the
    // origin.
    if (parent) track->transform().SetParent(&parent->transform(), true);
    track->transform().SetLocalRotation(Engine::Math::Identity());
    track->transform().SetLocalPosition(isLeft ? data.LeftTrackCenter : data.RightTrackCenter);
    controller->isAnimated = true;
    // The spring list counts nodes from 1, so an entry of 3 puts a spring on nodes[2]. An entry of
    // 0, or one above the node count, matches nothing.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (int n : data.SpringNode)
            if (n == static_cast<int>(i) + 1) nodes[i]->AddComponent<TrackSpring>()->Init(drive);
    // Initialized comes last, when the mesh, points, drive and springs are all in place.
    controller->Initialized();
    return nodes;
}

TrackedVehicle Build(const std::string& name, const Engine::Vector3& position) {
    TrackedVehicle out;
    // The hook captures out by reference and fills in its track fields while the vehicle is still
    // being built; out.vehicle is assigned only when Build returns.
    auto withTracks = [&](SampleDriveRig::Vehicle& v, TankTracksController& drive) {
        const auto& trackData = v.data->PTCParameter.TrackData;
        if (!trackData) {
            Engine::Debug::LogError("TrackTestRig: \"" + name + "\" has no track data");
            // Refusing here makes SampleDriveRig::Build return an empty Vehicle. No track has been
            // created yet, so the whole result stays empty.
            return false;
        }
        auto* refs = v.root->GetComponent<VehicleComponentsReferenceManager>();
        Engine::Entity* dynamics = refs ? refs->VehicleDynamics.get() : nullptr;
        drive.B_CalculateWheelOrBonePosition = true;
        // Tracks hang under the dynamics entity when the model names one, and under the vehicle's
        // root otherwise.
        out.leftNodes = CreateTrack(true, dynamics ? dynamics : v.root, &drive, *trackData);
        out.rightNodes = CreateTrack(false, dynamics ? dynamics : v.root, &drive, *trackData);
        drive.leftTrackBones = out.leftNodes;
        drive.rightTrackBones = out.rightNodes;
        if (refs && refs->LeftTrack) refs->LeftTrack->SetActive(false);
        if (refs && refs->RightTrack) refs->RightTrack->SetActive(false);
        // CreateTrack returns only the nodes, so the controller is reached through the first
        // node's parent, the track entity. Track data without bones gives no nodes, and the
        // pointer is then null even though the track exists.
        auto controllerOf = [](const std::vector<Engine::Ref<Engine::Entity>>& nodes) -> TracksController* {
            if (nodes.empty() || !nodes.front()->transform().parent()) return nullptr;
            return nodes.front()->transform().parent()->entity()->GetComponent<TracksController>();
        };
        out.left = controllerOf(out.leftNodes);
        out.right = controllerOf(out.rightNodes);
        return true;
    };
    out.vehicle = SampleDriveRig::Build<TankTracksController>(name, position, false, withTracks);
    return out;
}

}  // namespace Halvorn::Core::TrackTestRig
