// Fighting music during battle: a random track starts when the player deals damage while nothing plays, and the
// music stops when the player's kill effect plays. The first damage after such a stop only re-arms the music,
// so a kill is followed by a moment of quiet. A service component of the start-up service set.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {
class Asset;
class AudioSource;
}  // namespace Engine

namespace Halvorn::Core {

class BattleBackGroundMusicData;

class BattleBackGroundMusic : public Engine::Component {
public:
    // Set when the component starts.
    static BattleBackGroundMusic* Instance;
    // The tracks' bundle.
    static constexpr const char* BundleName = "fight";
    static constexpr const char* BundleVariant = "bgm";

    // Set by a stop, cleared by the next play request.
    bool isStop = false;
    // The component's own audio source.
    Engine::Ref<Engine::AudioSource> audioSource;
    // None until the bundle has arrived.
    std::shared_ptr<BattleBackGroundMusicData> musicData;

    // Called each time the player deals damage. Nothing happens while music is off in the settings or no
    // tracks are loaded; after a stop it only clears isStop; otherwise, when the source is silent, a random
    // track starts.
    void PlayFightBGM();
    // Called when the player's kill effect plays.
    void StopFightBGM();

    void Start() override;
    void OnDestroy() override;

private:
    void OnMusicLoaded(const std::shared_ptr<Engine::Asset>& asset);
};

}  // namespace Halvorn::Core
