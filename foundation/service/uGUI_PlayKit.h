// The screen-recording panel of the garage, which this edition keeps hidden.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class uGUI_PlayKit : public Engine::Component {
public:
    // The recording panel.
    Engine::Ref<Engine::Entity> ReplayKitUI;
    // Its parts; the content names them, nothing uses them.
    Engine::Ref<Engine::Entity> OnPlaying;
    Engine::Ref<Engine::Entity> OnNotPlay;
    Engine::Ref<Engine::Entity> Discard;
    Engine::Ref<Engine::Entity> Preview;
    HALVORN_REFLECT(uGUI_PlayKit, ReplayKitUI, OnPlaying, OnNotPlay, Discard, Preview)

    void Start() override;
};

}  // namespace Halvorn::Core
