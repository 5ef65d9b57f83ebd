// The logic of every copy of another player's vehicle: it decides nothing (the commands drive the server's
// copy, the synchronised pose drives the clients'), it only gives all the vehicle's turrets one shared aim
// target that the synchronised aim position moves.
#pragma once

#include "vehicles/bots/BotLogic.h"

namespace Halvorn::Core::MultiPlayer {

class NetSyncPlayerLogic : public BotLogic {
public:
    static constexpr const char* kTypeName = "NetSyncPlayerLogic";
    // The shared aim target, an entity of the map's scene.
    Engine::Ref<Engine::Entity> virutalTarget;

    std::string TypeName() const override { return kTypeName; }
    std::shared_ptr<BotLogic> Clone() const override { return std::make_shared<NetSyncPlayerLogic>(); }
    void Initialize(std::shared_ptr<BotThinkData> data) override;
    void Think(BotThinkData&) override {}
    void OnAttacked(Engine::Entity*) override {}

    // Makes the logic known to the bot registry under its type name (once is enough; again does no harm).
    static void Register();
};

}  // namespace Halvorn::Core::MultiPlayer
