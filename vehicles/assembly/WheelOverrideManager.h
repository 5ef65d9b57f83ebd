// The player's per-vehicle choice of the official wheel set (suspension and friction values), stored in
// "wheel_override.pack" in the player-data folder and answered to the assembly and the garage's switch.
// A service component, one per run.
#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Halvorn::Core {

class WheelOverrideManager : public Engine::Component {
public:
    enum class WheelOverrideType : int { None = 0, Official = 1 };

    struct SaveData {
        struct Info {
            std::string vehicleName;
            WheelOverrideType wheelOverrideType = WheelOverrideType::None;
        };
        std::vector<Info> infos;
    };

    // Set at the component's first frame; null after its life.
    static WheelOverrideManager* Instance;
    SaveData saveData;

    // The player-data folder followed by "/wheel_override.pack".
    static std::string FilePath();

    void Start() override;
    void OnDestroy() override;

    // Reads the file when there is one ("Load Wheel Override Info"). A file that cannot be read as the record
    // logs "Serialize Error", is moved aside (".bad") so that nothing recoverable is overwritten, and leaves an
    // empty record.
    void Load();
    // The first entry of that name gets the type, or a new entry is appended; then the whole record is
    // written ("Save Wheel Override Info").
    void Save(const std::string& vehicleName, WheelOverrideType type);
    // The type of the first entry of that name; None when there is none.
    WheelOverrideType GetOverrideInfo(const std::string& vehicleName) const;

    // The file's bytes: "HWOP", format version 1, the entry count, then per entry the name's length and UTF-8
    // bytes and the type, every number a little-endian 32-bit value. Decode refuses anything else.
    static std::string Encode(const SaveData& data);
    static bool Decode(std::string_view bytes, SaveData& out);
};

}  // namespace Halvorn::Core
