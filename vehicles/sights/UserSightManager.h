// The gun reticle over the gunner's camera: centre lines, range scales placed by the shell's trajectory, lead
// marks and lines measured in the sight's angle unit, and the sight's own free lines, circles and texts, all as
// widgets inside one rectangle. Marks that depend on the view are recomputed when the zoom changes, when someone
// asks (the gun elevation, a change of ammunition), and every frame while the sight is being edited.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/sights/UserSightData.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class RectTransform;
class Text;
class UICircle;
class UILineRenderer;
}  // namespace Engine

namespace Halvorn::Core {

class UserSightManager : public Engine::Component {
public:
    using CrosshairDistance = UserSightData::Ballistic::CrosshairDistance;

    // One recompute per drawn element that depends on the view.
    Engine::Event<> OnRequestRecaculate;
    // A reticle shown for editing: built at the first frame and recomputed every frame.
    bool isEditing = false;
    // The loaded shell's muzzle velocity, m/s (used by ballistics with dynamicVelocity).
    float velocity = 0.0f;
    // Degrees added to the camera pitch for the range scale (the gun elevation hands it over negated).
    float fireAngle = 0.0f;
    std::shared_ptr<UserSightData> userSightData;
    // The rectangle every element is drawn in.
    Engine::Ref<Engine::RectTransform> sightRect;
    Engine::Ref<Engine::Camera> vehicleCamera;
    // The label and the ring of each range mark, made once and moved by every recompute.
    std::map<const CrosshairDistance*, Engine::Ref<Engine::Text>> crossHairDistanceTextCached;
    std::map<const CrosshairDistance*, Engine::Ref<Engine::UICircle>> crossHairDistanceUICircleCached;
    // The field of view seen last.
    float fov = 0.0f;

    HALVORN_REFLECT(UserSightManager, isEditing, velocity, fireAngle, userSightData, sightRect, vehicleCamera, fov)

    // Builds every element of userSightData under sightRect and places the marks for the camera.
    void Initialize();

    void Start() override;
    void Update() override;

    // Signed offset, in the plane across the camera's view, of the shell at `range` metres after being fired
    // along the camera pitched by `angleOffset` degrees: negative below the line of sight.
    float FallDistance(float range, float shellVelocity, float angleOffset = 0.0f) const;
    // Degrees of `mils` in the sight's angle unit.
    float MilsToDegrees(float mils) const;

private:
    Engine::UILineRenderer* CreateLine(const std::vector<Engine::Vector2>& points, float thickness,
                                       const Engine::Color& color, bool relativeSize, bool lineList);
    Engine::Text* CreateText(const std::string& text, Engine::TextAnchor alignment);
    Engine::UICircle* CreateCircle(float diameter, bool fill, const Engine::Color& color, float thickness);
    Engine::Text* MarkText(const CrosshairDistance& mark);
    Engine::UICircle* MarkCircle(const CrosshairDistance& mark);
    void HideMark(const CrosshairDistance& mark);
    void AddRecompute(std::function<void()> recompute);

    void DrawCommonBallistic(const UserSightData::Ballistic& ballistic, Engine::UILineRenderer& line);
    void DrawCircleBallistic(const UserSightData& data, const UserSightData::Ballistic& ballistic,
                             Engine::UILineRenderer& line);
    void DrawHorizontalRange(const UserSightData::Ballistic& ballistic, Engine::UILineRenderer& line);
    void DrawLineThousandth(const UserSightData::LineThousandth& entry, Engine::UILineRenderer& line);

    float BallisticVelocity(const UserSightData::Ballistic& ballistic) const;
    // Screen point of a world point in front of the camera; none behind it or when not a number.
    std::optional<Engine::Vector3> ScreenPoint(const Engine::Vector3& world) const;
    // Screen point of the point 1000 m along the camera's forward turned by `mils` about the vertical.
    std::optional<Engine::Vector3> MilScreenPoint(float mils) const;
};

}  // namespace Halvorn::Core
