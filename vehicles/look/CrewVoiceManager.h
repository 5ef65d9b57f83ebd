// The crew's short lines for the local player: battle start, ricochet, pierced, not pierced, enemy killed and
// own vehicle destroyed. A service component kept with the other services. The state component of the
// player's vehicle (ground or aircraft) calls Initialize with the vehicle's nation; the manager loads that
// nation's voice bundle and registers every clip as a pooled sound of the battle's pool; afterwards any part
// calls PlayVoice. At most one line plays every two seconds of game time.
#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/catalogue/VehicleInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

// The first asset of a voice bundle ("UK.voice", "RU.voice", ...): the clips of each kind of line.
class CrewVoiceData : public Engine::DataAsset {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> ArmorRicochet;
    std::vector<std::shared_ptr<Engine::AudioClip>> EnemyKilled;
    std::vector<std::shared_ptr<Engine::AudioClip>> StartBattle;
    std::vector<std::shared_ptr<Engine::AudioClip>> VehicleDestroyed;
    std::vector<std::shared_ptr<Engine::AudioClip>> ArmorPierced;
    std::vector<std::shared_ptr<Engine::AudioClip>> ArmorNotPierced;

    HALVORN_REFLECT(CrewVoiceData, ArmorRicochet, EnemyKilled, StartBattle, VehicleDestroyed, ArmorPierced,
                    ArmorNotPierced)
};

class CrewVoiceManager : public Engine::Component {
public:
    enum class CrewVoiceType : int {
        ArmorRicochet = 0,
        EnemyKilled = 1,
        StartBattle = 2,
        VehicleDestroyed = 3,
        ArmorPierced = 4,
        ArmorNotPierced = 5,
    };

    // Set when the component is created.
    static CrewVoiceManager* Instance;
    // Pool names of the loaded lines, per kind; replaced by empty lists each time a voice bundle arrives.
    static std::vector<std::string> ArmorRicochet;
    static std::vector<std::string> EnemyKilled;
    static std::vector<std::string> StartBattle;
    static std::vector<std::string> VehicleDestroyed;
    static std::vector<std::string> ArmorPierced;
    static std::vector<std::string> ArmorNotPierced;
    // Game time of the last line played.
    static float lastTimePlay;

    // The voice bundle asked for last ("uk.voice").
    std::string previousVoiceDataAB;

    HALVORN_REFLECT(CrewVoiceManager, previousVoiceDataAB)

    // A minimum of game seconds between two lines.
    static constexpr float kMinInterval = 2.0f;
    // How each line is pooled: two instances of 4 s, at half volume.
    static constexpr int kInstanceCount = 2;
    static constexpr float kLifeTime = 4.0f;
    static constexpr float kVolume = 0.5f;

    void Awake() override;
    void OnDestroy() override;

    // Loads the voice bundle of the nation (US, FR, CZ and SW vehicles speak with the UK crew), unloading the
    // one loaded before, and registers its lines with the current pool. onFinish runs once they are
    // registered; never when the bundle is missing or holds no CrewVoiceData.
    void Initialize(NationType nation, std::function<void()> onFinish);
    // A random line of the kind from the pool, at the world origin; nothing when none is loaded, when the last
    // line is less than two seconds of game time ago, or for a value that is not a kind.
    static void PlayVoice(CrewVoiceType type);

    // The nation whose voices a vehicle of that nation uses.
    static NationType VoiceNation(NationType nation);
    static const char* NationName(NationType nation);
    static const char* VoiceTypeName(CrewVoiceType type);
    // The name list of a kind, or null for a value that is not one.
    static std::vector<std::string>* NamesOf(CrewVoiceType type);

    // Back to the state at program start (tests).
    static void ResetStatics();
};

}  // namespace Halvorn::Core
