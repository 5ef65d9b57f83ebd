// The battle music: loading the tracks and the play and stop rules.
#include "foundation/music/BattleBackGroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/music/BattleBackGroundMusicData.h"
#include "foundation/settings/uGUI_QualitySetting.h"

namespace Halvorn::Core {

// Starts random battle tracks on request and holds them back after a stop. Start publishes the
// instance and asks for the bundle; OnMusicLoaded fills musicData later, and until then play
// requests do nothing. PlayFightBGM and StopFightBGM share isStop, which uses up one play request
// after each stop.
BattleBackGroundMusic* BattleBackGroundMusic::Instance = nullptr;

void BattleBackGroundMusic::Start() {
    Instance = this;
    audioSource = GetComponent<Engine::AudioSource>();
    if (!audioSource) Engine::Debug::LogWarning("BattleBackGroundMusic has no AudioSource beside it; no battle music");
    Engine::Ref<BattleBackGroundMusic> self(this);
    AssetBundleManager::Request(BundleName, BundleVariant, [self](Engine::AssetPtr asset) {
        if (self) self->OnMusicLoaded(asset);
    });
}

void BattleBackGroundMusic::OnDestroy() {
    // A newer component may have taken the slot already; its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

void BattleBackGroundMusic::OnMusicLoaded(const std::shared_ptr<Engine::Asset>& asset) {
    // A null asset leaves musicData empty without the warning below, which is for an asset of the
    // wrong type.
    musicData = std::dynamic_pointer_cast<BattleBackGroundMusicData>(asset);
    if (asset && !musicData)
        Engine::Debug::LogWarning(std::string("The first asset of the bundle \"") + BundleName + "." + BundleVariant +
                                  "\" is not a BattleBackGroundMusicData; no battle music");
}

void BattleBackGroundMusic::PlayFightBGM() {
    // Comes before the latch, so requests made with music off or without data leave isStop set.
    if (!uGUI_QualitySetting::graphic.isPlayBGM || !musicData) return;
    if (isStop) {
        isStop = false;
        return;
    }
    if (!audioSource || audioSource->isPlaying()) return;
    const auto& musics = musicData->musics;
    if (musics.empty()) return;
    // Relies on Range leaving out its upper bound: three tracks need indexes 0 to 2.
    const auto& clip = musics[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(musics.size())))];
    if (!clip) return;  // a track the content failed to name
    audioSource->clip = clip;
    audioSource->Play();
}

void BattleBackGroundMusic::StopFightBGM() {
    if (audioSource) audioSource->Stop();
    isStop = true;
}

}  // namespace Halvorn::Core
