// A vehicle's side and kind in a battle, the battle-wide lists of vehicles by side, the one question the game
// asks about sides (is this vehicle an enemy of the local player?), and the floating name tag over the vehicle:
// the player's name, the vehicle's name and a health bar on the battle canvas.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/state/TeamManager.h"

#include <string>
#include <vector>

namespace Engine {
class Camera;
class Entity;
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

enum class InstanceNetType : int;

class Identity : public Engine::Component {
public:
    // The tag's widgets, found by path in the tag when it is made.
    struct IdentityGUI {
        static constexpr Engine::Color friendColor{0.5054408f, 0.9528302f, 0.4539427f, 0.4901961f};
        static constexpr Engine::Color enemyColor{0.990566f, 0.2469672f, 0.08877712f, 0.4901961f};
        Engine::Ref<Engine::Text> HealthText;
        Engine::Ref<Engine::Text> VehicleName;
        Engine::Ref<Engine::Text> NickNameText;
        Engine::Ref<Engine::Slider> HealthSlider;
        Engine::Ref<Engine::Slider> FadeAnimationSlider;
        Engine::Ref<Engine::Image> HealthFillImg;

        // Enemy or friend colour on the fill image and the two name texts.
        void SetColor(bool isEnemy);
    };

    // Height above the vehicle's origin at which the tag floats, metres.
    static constexpr float kTagHeight = 6.0f;
    // The tag is full size up to this distance at a 60 degree field of view and half size from twice it on.
    static constexpr float kFullSizeDistance = 100.0f;
    static constexpr float kMinTagScale = 0.5f;
    // How long a hit holds an enemy's tag visible, and how often the canvas and camera are looked for, seconds.
    static constexpr float kHitHoldSeconds = 5.0f;
    static constexpr float kSearchPeriod = 1.0f;

    // Raised by the battle modes when the local player's side or the enemy-tag policy changes.
    static inline Engine::Event<> OnUpdatePlayerTeam;
    // Every identified vehicle, the red ones and the blue ones.
    static inline std::vector<Identity*> GlobalTeamList;
    static inline std::vector<Identity*> GlobalTeamAList;
    static inline std::vector<Identity*> GlobalTeamBList;

    TeamManager::Team ownerTeam = TeamManager::Team::none;
    // The camera the tag is projected with.
    Engine::Ref<Engine::Camera> mainCamera;
    // This vehicle's tag, made from the shared tag template.
    Engine::Ref<Engine::Entity> tagObject;
    std::string ownerName;
    std::string ownerVehicle;
    // The tag is on the canvas and follows the vehicle.
    bool initialized = false;
    bool isFindingCamera = false;
    bool isInHide = false;
    int InitialHP = 0;
    int CurrentHP = 0;
    VehicleInfo::Type vehicleType = VehicleInfo::Type::Ground;
    IdentityGUI identityGUI;

    HALVORN_REFLECT(Identity, ownerTeam, ownerName, ownerVehicle, InitialHP, CurrentHP, vehicleType)

    // The side differs from the local player's; side none is everyone's enemy.
    bool IsEnemy() const;
    // Joins the lists of its side and puts the tag on the battle canvas, except for the offline player's own
    // vehicle and the server's copies.
    void Init(TeamManager::Team team, InstanceNetType netType, VehicleInfo::Type kind);
    // Names and full health; an enemy starts hidden, a friend shown.
    void SetOwnerInfo(const std::string& playerName, const std::string& vehicleName, int hitPoints);
    // The health bar, its fading trail, and for an enemy a 5 s hold of the tag.
    void UpdateHP(int hitPoints);
    // Hides only while enemy tags are off and no hit holds the tag.
    void Hide();
    void Show();
    // Places the tag over the vehicle for this frame (run after every frame by the component itself).
    void UpdateTankInfoUI();
    // The tag's scale for a camera distance and field of view: 1 up to 100 m at 60 degrees, shrinking with
    // distance to no less than 0.5.
    static float TagScale(float distance, float fieldOfView);

    // Every Identity component that exists, in the order they were made, awake or not, live or being destroyed:
    // the bots' target search walks these few rather than the whole scene and filters them itself.
    static const std::vector<Identity*>& Instances() { return instances; }

    Identity();
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    ~Identity() override;

    // Empty lists and no listeners (tests, and between battles).
    static void ResetStatics();

private:
    void Leave();
    void OnTeamChanged();
    void MakeTag();
    Engine::Routine PutTagOnCanvas();
    Engine::Routine FindCamera();
    Engine::Routine FadeHealth(int before, int after);
    Engine::Routine HoldVisible();
    bool isForceShow = false;
    bool tagRoutineStarted = false;
    bool listed = false;
    Engine::EventToken teamToken{};
    bool subscribed = false;
    static inline std::vector<Identity*> instances;
};

}  // namespace Halvorn::Core
