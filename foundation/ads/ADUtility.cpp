// The video-advert service's front and its settings file.
#include "foundation/ads/ADUtility.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/serial/Json.h"
#include "engine/services/AdvertService.h"
#include "foundation/state/StateLayers.h"

#include <optional>
#include <vector>

namespace Halvorn::Core {

namespace {

const char* const kDefaultGameId = "halvorn";

struct AdvertSettingsFile {
    std::optional<std::string> gameId;
    std::optional<std::vector<std::string>> readyPlacements;
    HALVORN_REFLECT(AdvertSettingsFile, gameId, readyPlacements)
};

void ReadSettings() {
    const std::string path = Engine::Paths::DataPath() + "/Adverts.json";
    if (!Engine::FileSystem::FileExists(path)) return;
    const auto text = Engine::FileSystem::ReadAllText(path);
    if (!text) return;  // FileSystem has logged why
    AdvertSettingsFile file;
    if (auto r = Engine::Json::FromJsonOverwrite(*text, file); !r) {
        Engine::Debug::LogError("Advert settings " + path + ": " + r.error + "; the shipped ones are used");
        return;
    }
    if (file.gameId) ADUtility::gameId = *file.gameId;
    if (file.readyPlacements)
        for (const std::string& p : *file.readyPlacements) Engine::AdvertService::SetPlacement(p, true);
}

}  // namespace

bool ADUtility::isBlockAD = false;
bool ADUtility::initialized = false;
std::string ADUtility::gameId = kDefaultGameId;

void ADUtility::Initialize() {
    if (initialized) return;
    initialized = true;
    ReadSettings();
    Engine::AdvertService::Initialize(gameId, false);
}

void ADUtility::PlayVideoAD() {
    if (isBlockAD || !Engine::AdvertService::IsInitialized()) return;
    if (!Engine::AdvertService::IsReady(Engine::AdvertService::DefaultPlacement)) return;
    Engine::AdvertService::Show(Engine::AdvertService::DefaultPlacement);
}

bool ADUtility::IsADReady() { return Engine::AdvertService::IsReady(Engine::AdvertService::DefaultPlacement); }

void ADUtility::ResetStatics() {
    isBlockAD = false;
    initialized = false;
    gameId = kDefaultGameId;
    Engine::AdvertService::Reset();
}

namespace {
const Engine::GameStateRegistrar kADUtilityState{"ADUtility", {kFoundationStateLayer, 0}, &ADUtility::ResetStatics};
}

}  // namespace Halvorn::Core
