// The mod folders the player switched off.
#include "foundation/mods/ModActivationData.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/serial/Json.h"

namespace Halvorn::Core {

// Stores the switched-off folders as JSON under one preferences key, and replaces the list in
// memory only when the stored value parses.
void ModActivationData::OnLoad() {
    if (!Engine::Preferences::HasKey("ModActivationData")) return;
    // Parsing fills a separate object, so a value that fails halfway cannot leave ModsIgnoreList
    // partly overwritten.
    ModActivationData read;
    auto r = Engine::Json::FromJsonOverwrite(Engine::Preferences::GetString("ModActivationData"), read);
    if (!r.ok) {
        Engine::Debug::LogWarning("The preference ModActivationData cannot be read: " + r.error);
        return;
    }
    ModsIgnoreList = std::move(read.ModsIgnoreList);
}

void ModActivationData::OnSave() const {
    Engine::Preferences::SetString("ModActivationData", Engine::Json::ToJson(*this));
    Engine::Preferences::Save();
}

}  // namespace Halvorn::Core
