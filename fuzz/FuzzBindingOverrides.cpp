// Stored binding overrides: the control settings' JSON read into the record, and its overrides put in force on
// the game's input map, as start-up does with the settings file.
#include "engine/serial/Json.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/input/GameControl.h"
#include "foundation/stores/ControlSetting.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog();
    Halvorn::Core::ControlSetting setting;
    Engine::Json::FromJsonOverwrite(Fuzz::Bytes(data, size), setting);
    Halvorn::Core::GameControl control;
    const int applied = Halvorn::Core::uGUI_ControllorSetting::ApplyOverrides(control, setting.overrideKeyList);
    if (applied < 0 || applied > static_cast<int>(setting.overrideKeyList.size()))
        Fuzz::Fail("more overrides took effect than were stored");
    return 0;
}
