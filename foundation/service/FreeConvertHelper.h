// The full-edition button of the menus: opens the web shop for Chinese-speaking players, else the full
// edition's store page; hidden while adverts are blocked.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <string>

namespace Engine {
class Button;
}  // namespace Engine

namespace Halvorn::Core {

class FreeConvertHelper : public Engine::Component {
public:
    Engine::Ref<Engine::Button> downloadBtn;
    // Page addresses (settings of the screen), opened in the system browser.
    std::string webShopPageUrl = "https://shop.halvorn.example/";
    std::string fullEditionStorePageUrl = "https://store.halvorn.example/full";
    HALVORN_REFLECT(FreeConvertHelper, downloadBtn, webShopPageUrl, fullEditionStorePageUrl)

    void Start() override;
};

}  // namespace Halvorn::Core
