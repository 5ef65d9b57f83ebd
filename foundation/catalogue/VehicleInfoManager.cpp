// The vehicle catalogue's look-ups and thumbnails.
#include "foundation/catalogue/VehicleInfoManager.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"

#include <algorithm>

namespace Halvorn::Core {

// Keeps one ordered list of vehicle entries and answers look-ups by scanning it front to back, so
// list order decides the order of results and which of two same-named entries is found. Start
// publishes the component through Instance, drops null entries and sorts by era. AddVehicle
// appends without sorting again, so an early-era vehicle added after Start stays at the end.
// LoadVehicleSprite builds on GetVehicleInfo and answers through its callback before it returns.
VehicleInfoManager* VehicleInfoManager::Instance = nullptr;

void VehicleInfoManager::Start() {
    Instance = this;
    // A content list with a hole in it would otherwise trip every look-up.
    std::erase_if(vehicleList, [this](const std::shared_ptr<VehicleInfo>& v) {
        if (v) return false;
        Engine::Debug::LogWarning("VehicleInfoManager on '" + entity()->name + "': vehicleList has an empty entry; it is left out");
        return true;
    });
    // Stable, so vehicles of one era keep their authored order and bot picks repeat from run to run.
    std::stable_sort(vehicleList.begin(), vehicleList.end(),
                     [](const auto& a, const auto& b) { return a->vehicleYear < b->vehicleYear; });
}

void VehicleInfoManager::OnDestroy() {
    // If another manager has started since and taken Instance over, destroying this one must not
    // clear the other's pointer.
    if (Instance == this) Instance = nullptr;
}

std::shared_ptr<VehicleInfo> VehicleInfoManager::GetVehicleInfo(const std::string& name) const {
    for (const auto& v : vehicleList)
        if (v && v->vehicleName == name) return v;
    return nullptr;
}

std::vector<std::shared_ptr<VehicleInfo>> VehicleInfoManager::GetVehicleList(GameYearEnum year, bool forBots) const {
    std::vector<std::shared_ptr<VehicleInfo>> out;
    for (const auto& v : vehicleList) {
        // Null is checked again because vehicleList is public and can change after Start has
        // cleaned it.
        if (!v || !v->isUnlock || !v->BelongsToYear(year)) continue;
        // Aircraft are left out for bots even when isBotDirveable is true.
        if (forBots && (!v->isBotDirveable || v->type == VehicleInfo::Type::Aviation)) continue;
        out.push_back(v);
    }
    return out;
}

std::vector<std::shared_ptr<VehicleInfo>> VehicleInfoManager::GetAllVehicleList() const {
    std::vector<std::shared_ptr<VehicleInfo>> out;
    for (const auto& v : vehicleList)
        if (v && v->isUnlock) out.push_back(v);
    return out;
}

void VehicleInfoManager::AddVehicle(std::shared_ptr<VehicleInfo> info) {
    if (!info) return;
    if (GetVehicleInfo(info->vehicleName)) return;  // the first entry of a name wins; mods cannot replace it
    vehicleList.push_back(std::move(info));
}

void VehicleInfoManager::LoadVehicleSprite(const std::string& name, const SpriteCallback& callback) const {
    if (!callback) return;
    std::shared_ptr<VehicleInfo> info = GetVehicleInfo(name);
    if (!info) {
        callback(nullptr);
        return;
    }
    if (!info->isExtraFile) {
        auto texture = Engine::Resources::Load<Engine::Texture>("UI/VehicleImage/" + name);
        callback(texture ? Engine::Sprite::Create(texture) : nullptr);
        return;
    }
    // Base64 text takes precedence over the entry's own thumbnail, and text that fails to decode
    // does not fall back to it.
    if (!info->thumbnailBase64.empty()) {
        std::optional<std::string> bytes = Engine::Crypto::Base64Decode(info->thumbnailBase64);
        // Preset for the case where decoding fails: FromImageBytes is then skipped and this text
        // reaches the warning.
        std::string why = "the text is not Base64";
        std::shared_ptr<Engine::Texture> texture;
        if (bytes) texture = Engine::Texture::FromImageBytes(*bytes, why);
        if (!texture) {
            // Whoever waits for the picture still hears back, with none.
            Engine::Debug::LogWarning("Vehicle '" + name + "': thumbnailBase64 cannot be shown: " + why);
            callback(nullptr);
            return;
        }
        texture->name = name;
        const Engine::Rect whole(0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height));
        callback(Engine::Sprite::Create(texture, whole, Engine::Vector2(0.5f, 0.5f)));
        return;
    }
    // Reached by a mod entry without Base64 text; a null thumbnail is passed on as "no picture".
    callback(info->thumbnail);
}

}  // namespace Halvorn::Core
