// The battle music's data asset: the fighting tracks, one picked at random each time the music starts.
#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Halvorn::Core {

class BattleBackGroundMusicData : public Engine::DataAsset {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> musics;
    HALVORN_REFLECT(BattleBackGroundMusicData, musics)
};

}  // namespace Halvorn::Core
