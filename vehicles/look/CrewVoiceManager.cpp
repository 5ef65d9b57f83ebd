// Crew voices: the nation's voice bundle, its lines registered as pooled sounds, and the two-second spacing.
#include "vehicles/look/CrewVoiceManager.h"

#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/bundles/AssetRequestTask.h"
#include "foundation/pool/PoolManager.h"
#include "vehicles/state/VehiclesStateLayer.h"

namespace Halvorn::Core {

using Engine::Debug;

CrewVoiceManager* CrewVoiceManager::Instance = nullptr;
std::vector<std::string> CrewVoiceManager::ArmorRicochet;
std::vector<std::string> CrewVoiceManager::EnemyKilled;
std::vector<std::string> CrewVoiceManager::StartBattle;
std::vector<std::string> CrewVoiceManager::VehicleDestroyed;
std::vector<std::string> CrewVoiceManager::ArmorPierced;
std::vector<std::string> CrewVoiceManager::ArmorNotPierced;
float CrewVoiceManager::lastTimePlay = 0.0f;

namespace {

using Type = CrewVoiceManager::CrewVoiceType;

// The order the lines of a bundle are registered in.
constexpr Type kRegistrationOrder[] = {Type::ArmorNotPierced, Type::ArmorPierced,  Type::ArmorRicochet,
                                       Type::EnemyKilled,     Type::StartBattle,   Type::VehicleDestroyed};

const std::vector<std::shared_ptr<Engine::AudioClip>>& ClipsOf(const CrewVoiceData& data, Type type) {
    switch (type) {
        case Type::ArmorRicochet: return data.ArmorRicochet;
        case Type::EnemyKilled: return data.EnemyKilled;
        case Type::StartBattle: return data.StartBattle;
        case Type::VehicleDestroyed: return data.VehicleDestroyed;
        case Type::ArmorPierced: return data.ArmorPierced;
        case Type::ArmorNotPierced: break;
    }
    return data.ArmorNotPierced;
}

bool RegisteredInPool(const std::string& spawnName) {
    for (const auto& cache : PoolManager::caches)
        if (cache && cache->spawnRes.spawnName == spawnName) return true;
    return false;
}

Engine::Routine FinishAtEndOfFrame(std::function<void()> onFinish) {
    co_await Engine::WaitForEndOfFrame();
    onFinish();
}

// One line as a pooled sound: an inactive entity named after the clip with a source holding it, kept under
// the pool so that it goes with the battle. The pool is per battle while the name lists outlive it, so a line
// already registered in this pool (a new life, the same nation again) is reused rather than made again.
// Returns true when it registered a new pool kind.
bool CreateVoiceSource(const std::shared_ptr<Engine::AudioClip>& clip, Type type, NationType nation) {
    const std::string spawnName =
        clip->name + CrewVoiceManager::VoiceTypeName(type) + CrewVoiceManager::NationName(nation);
    CrewVoiceManager::NamesOf(type)->push_back(spawnName);

    PoolManager* pool = PoolManager::Instance.get();
    // Without a pool there is nowhere to register; playing the line then reports the missing resource.
    if (!pool || RegisteredInPool(spawnName)) return false;

    Engine::Entity* source = Engine::Entity::Create(clip->name, &pool->transform());
    source->SetActive(false);
    auto* audio = source->AddComponent<Engine::AudioSource>();
    audio->clip = clip;
    audio->volume = CrewVoiceManager::kVolume;

    SpawnRes res;
    res.spawnName = spawnName;
    res.isBuff = false;
    res.instanceCount = CrewVoiceManager::kInstanceCount;
    res.lifeTime = CrewVoiceManager::kLifeTime;
    res.spawnEntity = source;
    PoolManager::AddSpawnRes(res);
    return true;
}

}  // namespace

void CrewVoiceManager::Awake() { Instance = this; }

void CrewVoiceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

NationType CrewVoiceManager::VoiceNation(NationType nation) {
    switch (nation) {
        case NationType::US:
        case NationType::FR:
        case NationType::CZ:
        case NationType::SW: return NationType::UK;
        default: return nation;
    }
}

const char* CrewVoiceManager::NationName(NationType nation) {
    switch (nation) {
        case NationType::CN: return "CN";
        case NationType::RU: return "RU";
        case NationType::GER: return "GER";
        case NationType::US: return "US";
        case NationType::UK: return "UK";
        case NationType::JP: return "JP";
        case NationType::FR: return "FR";
        case NationType::CZ: return "CZ";
        case NationType::SW: return "SW";
    }
    return "";
}

const char* CrewVoiceManager::VoiceTypeName(CrewVoiceType type) {
    switch (type) {
        case Type::ArmorRicochet: return "ArmorRicochet";
        case Type::EnemyKilled: return "EnemyKilled";
        case Type::StartBattle: return "StartBattle";
        case Type::VehicleDestroyed: return "VehicleDestroyed";
        case Type::ArmorPierced: return "ArmorPierced";
        case Type::ArmorNotPierced: return "ArmorNotPierced";
    }
    return "";
}

std::vector<std::string>* CrewVoiceManager::NamesOf(CrewVoiceType type) {
    switch (type) {
        case Type::ArmorRicochet: return &ArmorRicochet;
        case Type::EnemyKilled: return &EnemyKilled;
        case Type::StartBattle: return &StartBattle;
        case Type::VehicleDestroyed: return &VehicleDestroyed;
        case Type::ArmorPierced: return &ArmorPierced;
        case Type::ArmorNotPierced: return &ArmorNotPierced;
    }
    return nullptr;
}

void CrewVoiceManager::Initialize(NationType nation, std::function<void()> onFinish) {
    const NationType voices = VoiceNation(nation);
    if (*NationName(voices) == '\0') {
        Debug::LogWarning("Crew voices: nation " + std::to_string(static_cast<int>(nation)) +
                          " is not one the game knows; the crew stays as it was");
        return;
    }

    // The voices of an earlier vehicle make way; the clips already handed out stay valid.
    if (!previousVoiceDataAB.empty()) {
        auto it = AssetBundleManager::LoadedAssets.find(previousVoiceDataAB);
        if (it != AssetBundleManager::LoadedAssets.end()) {
            if (it->second) it->second->Unload(false);
            AssetBundleManager::LoadedAssets.erase(it);
        }
    }

    AssetRequestTask task;
    task.SetAssetBundleName(NationName(voices), "voice");
    previousVoiceDataAB = task.GetABName();
    const std::string bundle = previousVoiceDataAB;
    task.onAssetLoaded = [voices, bundle, onFinish = std::move(onFinish)](Engine::AssetPtr asset) {
        for (Type type : kRegistrationOrder) *NamesOf(type) = {};
        auto data = Engine::AssetCast<CrewVoiceData>(asset);
        if (!data) {
            Debug::LogWarning("Crew voices: " + bundle + (asset ? " does not start with a CrewVoiceData (it holds a " +
                                                                       asset->TypeName() + ")"
                                                                 : " did not load") +
                              "; the crew stays silent");
            return;
        }
        bool registered = false;
        for (Type type : kRegistrationOrder) {
            const auto& clips = ClipsOf(*data, type);
            for (std::size_t i = 0; i < clips.size(); ++i) {
                if (!clips[i]) {
                    Debug::LogWarning("Crew voices: " + bundle + " " + VoiceTypeName(type) + "[" +
                                      std::to_string(i) + "] names no clip; that line is left out");
                    continue;
                }
                registered |= CreateVoiceSource(clips[i], type, voices);
            }
        }
        if (!onFinish) return;
        // The pool makes the instances of new kinds at the end of this frame; a line asked for before that
        // (the battle-start line, played from onFinish) would find none. So onFinish waits for them.
        PoolManager* pool = PoolManager::Instance.get();
        if (registered && pool && pool->StartRoutine(FinishAtEndOfFrame(onFinish))) return;
        onFinish();
    };
    AssetBundleManager::LoadAssetFromAssetBundle(std::move(task));
}

void CrewVoiceManager::PlayVoice(CrewVoiceType type) {
    const std::vector<std::string>* names = NamesOf(type);
    if (!names || names->empty()) return;
    const float now = Engine::Time::time();
    if (now - lastTimePlay < kMinInterval) return;
    lastTimePlay = now;
    const int index = Engine::Random::Range(0, static_cast<int>(names->size()));
    PoolManager::CreateObject((*names)[static_cast<std::size_t>(index)], Engine::Vector3(0.0f),
                              Engine::Vector3(0.0f));
}

void CrewVoiceManager::ResetStatics() {
    Instance = nullptr;
    for (Type type : kRegistrationOrder) *NamesOf(type) = {};
    lastTimePlay = 0.0f;
}

namespace {
const Engine::GameStateRegistrar kCrewVoiceManagerState{"CrewVoiceManager", {kVehiclesStateLayer, 0},
                                                        &CrewVoiceManager::ResetStatics};
}

}  // namespace Halvorn::Core
