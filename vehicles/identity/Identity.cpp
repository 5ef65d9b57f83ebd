// Sides, the battle-wide vehicle lists, the enemy test and the floating name tag.
#include "vehicles/identity/Identity.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/GameDataManager.h"
#include "vehicles/base/InstanceNetType.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/state/VehiclesStateLayer.h"

#include <algorithm>

namespace Halvorn::Core {

namespace {

void Erase(std::vector<Identity*>& list, Identity* who) {
    list.erase(std::remove(list.begin(), list.end(), who), list.end());
}

template <class T>
T* WidgetAt(Engine::Entity* tag, const char* path) {
    Engine::Entity* e = tag ? tag->Find(path) : nullptr;
    T* w = e ? e->GetComponent<T>() : nullptr;
    if (tag && !w) Engine::Debug::LogWarning("VehicleInfoTemplate: no " + std::string(path) + " widget");
    return w;
}

std::string HealthLine(int hitPoints, int initial) {
    return std::to_string(hitPoints) + "/" + std::to_string(initial);
}

void SetRangeAndValue(Engine::Slider* s, float max, float value) {
    if (!s) return;
    s->minValue = 0.0f;
    s->maxValue = max;
    s->SetValue(value);
}

}  // namespace

// ---- The tag's widgets -------------------------------------------------------------------------------------

void Identity::IdentityGUI::SetColor(bool isEnemy) {
    const Engine::Color c = isEnemy ? enemyColor : friendColor;
    if (HealthFillImg) HealthFillImg->color = c;
    if (VehicleName) VehicleName->color = c;
    if (NickNameText) NickNameText->color = c;
}

// ---- Sides -------------------------------------------------------------------------------------------------

bool Identity::IsEnemy() const { return ownerTeam != GameDataManager::OfflinePlayerTeam; }

void Identity::Init(TeamManager::Team team, InstanceNetType netType, VehicleInfo::Type kind) {
    // A second Init moves the vehicle rather than listing it twice.
    Leave();
    ownerTeam = team;
    vehicleType = kind;
    GlobalTeamList.push_back(this);
    listed = true;
    if (team == TeamManager::Team::red) GlobalTeamAList.push_back(this);
    else if (team == TeamManager::Team::blue) GlobalTeamBList.push_back(this);

    // The offline player's own vehicle and the server's copies carry no tag.
    const bool noTag = netType == InstanceNetType::GameNetWorkOffline || netType == InstanceNetType::GameNetWorkBotMaster ||
                       netType == InstanceNetType::GameNetworkMaster;
    if (noTag || tagRoutineStarted) return;
    tagRoutineStarted = true;
    StartRoutine(PutTagOnCanvas());
}

void Identity::SetOwnerInfo(const std::string& playerName, const std::string& vehicleName, int hitPoints) {
    ownerName = playerName;
    ownerVehicle = vehicleName;
    InitialHP = CurrentHP = hitPoints;
    SetRangeAndValue(identityGUI.HealthSlider.get(), static_cast<float>(hitPoints), static_cast<float>(hitPoints));
    if (identityGUI.HealthText) identityGUI.HealthText->text = HealthLine(hitPoints, hitPoints);
    if (identityGUI.VehicleName) identityGUI.VehicleName->text = vehicleName;
    if (identityGUI.NickNameText) identityGUI.NickNameText->text = playerName;
    identityGUI.SetColor(IsEnemy());
    if (IsEnemy()) Hide();
    else Show();
}

// ---- Health ------------------------------------------------------------------------------------------------

void Identity::UpdateHP(int hitPoints) {
    const int before = CurrentHP;
    CurrentHP = hitPoints;
    if (identityGUI.HealthText) identityGUI.HealthText->text = HealthLine(hitPoints, InitialHP);
    SetRangeAndValue(identityGUI.HealthSlider.get(), static_cast<float>(InitialHP), static_cast<float>(hitPoints));
    StartRoutine(FadeHealth(before, hitPoints));
    if (IsEnemy()) StartRoutine(HoldVisible());
}

// The trail behind the health bar: it stays at the old value for 0.5 s, then runs down to the new one.
Engine::Routine Identity::FadeHealth(int before, int after) {
    Engine::Slider* fade = identityGUI.FadeAnimationSlider.get();
    // The range goes first: a value above the template's range would be cut to it.
    SetRangeAndValue(fade, static_cast<float>(InitialHP), static_cast<float>(before));
    co_await Engine::WaitForSeconds(0.5f);
    if (!(fade = identityGUI.FadeAnimationSlider.get())) co_return;
    fade->minValue = 0.0f;
    fade->maxValue = static_cast<float>(InitialHP);
    for (float t = 0.0f; t < 0.5f;) {
        t += 0.05f;
        if (!(fade = identityGUI.FadeAnimationSlider.get())) co_return;
        fade->SetValue(Engine::Math::Lerp(static_cast<float>(before), static_cast<float>(after), t * 2.0f));
        co_await Engine::WaitForSeconds(0.05f);
    }
    if ((fade = identityGUI.FadeAnimationSlider.get())) fade->SetValue(static_cast<float>(after));
}

// A hit enemy stays visible for 5 s of frames; each hit runs its own hold.
Engine::Routine Identity::HoldVisible() {
    isForceShow = true;
    for (float held = 0.0f; held < kHitHoldSeconds; held += Engine::Time::deltaTime()) {
        Show();
        co_await Engine::NextFrame();
    }
    isForceShow = false;
    Hide();
}

void Identity::Hide() {
    if (GameDataManager::showEnemyTag || isForceShow) return;
    isInHide = true;
}

void Identity::Show() { isInHide = false; }

// ---- The tag on the canvas ---------------------------------------------------------------------------------

void Identity::Awake() { MakeTag(); }

void Identity::MakeTag() {
    if (tagObject) return;
    StaticResourcesReferences* shared = StaticResourcesReferences::Instance;
    if (!shared || !shared->IsAlive()) return;
    if (!shared->VehicleInfoTemplate) {
        Engine::Debug::Log("StaticResourcesReferences has no VehicleInfoTemplate: vehicles get no name tag");
        return;
    }
    Engine::Entity* tag = shared->VehicleInfoTemplate->Instantiate();
    if (!tag) return;
    // Kept out of sight until it is on the battle canvas.
    tag->SetActive(false);
    tagObject = tag;
    identityGUI.HealthSlider = WidgetAt<Engine::Slider>(tag, "Health");
    identityGUI.FadeAnimationSlider = WidgetAt<Engine::Slider>(tag, "FadeAnimation");
    identityGUI.HealthText = WidgetAt<Engine::Text>(tag, "HealthText");
    identityGUI.VehicleName = WidgetAt<Engine::Text>(tag, "VehicleName");
    identityGUI.NickNameText = WidgetAt<Engine::Text>(tag, "NickName");
    identityGUI.HealthFillImg = WidgetAt<Engine::Image>(tag, "Health/Fill/Img");
}

// Waits for the battle canvas (the object tagged "GameStartGUI"), looking again every second.
Engine::Routine Identity::PutTagOnCanvas() {
    mainCamera = Engine::Camera::main();
    Engine::Entity* gui = nullptr;
    while (!(gui = Engine::Entity::FindWithTag("GameStartGUI"))) co_await Engine::WaitForSeconds(kSearchPeriod);
    if (Engine::Entity* tag = tagObject.get()) {
        Engine::Canvas* canvas = gui->GetComponentInChildren<Engine::Canvas>();
        Engine::Entity* parent = canvas ? canvas->entity() : gui;
        tag->transform().SetParent(&parent->transform(), false);
        tag->transform().SetLocalScale(Engine::Vector3(1.0f));
        // Drawn under the rest of the battle display.
        tag->transform().SetAsFirstSibling();
    }
    initialized = true;
}

float Identity::TagScale(float distance, float fieldOfView) {
    // 60 / fov x 100 / distance, compared before dividing: a camera on the vehicle (distance 0) or a degenerate
    // field of view gives full size, never an infinity.
    const float full = 60.0f * kFullSizeDistance;
    if (distance * fieldOfView <= full) return 1.0f;
    return Engine::Math::Clamp(full / (fieldOfView * distance), kMinTagScale, 1.0f);
}

void Identity::LateUpdate() { UpdateTankInfoUI(); }

void Identity::UpdateTankInfoUI() {
    if (!initialized) return;
    Engine::Entity* tag = tagObject.get();
    Engine::Camera* camera = mainCamera.get();
    if (isInHide) {
        if (tag) tag->SetActive(false);
    } else if (camera && tag) {
        const Engine::Vector3 vehicle = transform().position();
        const Engine::Vector3 screen = camera->WorldToScreenPoint(vehicle + Engine::Vector3(0.0f, kTagHeight, 0.0f));
        if (screen.z > 0.0f) {
            tag->SetActive(true);
            Engine::RectTransform::Of(tag)->SetPosition(Engine::Vector3(screen.x, screen.y, 0.0f));
            const float s = TagScale(Engine::Math::Distance(vehicle, camera->transform().position()), camera->fieldOfView);
            tag->transform().SetLocalScale(Engine::Vector3(s));
        } else {
            tag->SetActive(false);
        }
    }
    if (!camera && !isFindingCamera) {
        isFindingCamera = true;
        StartRoutine(FindCamera());
    }
}

// Once the local player's vehicle is in (or enemy tags are on), the main camera is the one to project with.
Engine::Routine Identity::FindCamera() {
    isFindingCamera = true;
    for (;;) {
        co_await Engine::WaitForSeconds(kSearchPeriod);
        if (PlayerGameData::playerIdentity || GameDataManager::showEnemyTag) break;
    }
    mainCamera = Engine::Camera::main();
    isFindingCamera = false;
}

// ---- Team changes and the end ------------------------------------------------------------------------------

void Identity::Start() {
    if (subscribed) return;
    teamToken = OnUpdatePlayerTeam.Add([this] { OnTeamChanged(); });
    subscribed = true;
}

void Identity::OnTeamChanged() {
    identityGUI.SetColor(IsEnemy());
    if (IsEnemy() && !GameDataManager::showEnemyTag) Hide();
    else Show();
}

void Identity::Leave() {
    Erase(GlobalTeamList, this);
    Erase(GlobalTeamAList, this);
    Erase(GlobalTeamBList, this);
    listed = false;
}

void Identity::OnDestroy() {
    Leave();
    if (subscribed) OnUpdatePlayerTeam.Remove(teamToken);
    subscribed = false;
    if (Engine::Entity* tag = tagObject.get(); tag && !tag->isDestroying()) Engine::Destroy(tag);
    tagObject = nullptr;
}

// A component that never woke (its entity was inactive all along) gets no OnDestroy, yet may have been listed.
Identity::~Identity() {
    if (listed) Leave();
    Erase(instances, this);
}

Identity::Identity() { instances.push_back(this); }

void Identity::ResetStatics() {
    OnUpdatePlayerTeam.Clear();
    GlobalTeamList.clear();
    GlobalTeamAList.clear();
    GlobalTeamBList.clear();
}

namespace {
const Engine::GameStateRegistrar kIdentityState{"Identity", {kVehiclesStateLayer, 0}, &Identity::ResetStatics};
}

}  // namespace Halvorn::Core
