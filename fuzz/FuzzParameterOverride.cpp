// Vehicle parameter overrides: the "External Data" files of the mod folder read into the override record,
// checked as the catalogue checks them, and laid over a vehicle's data as the assembly does when it passes.
#include "engine/serial/Json.h"
#include "fuzz/FuzzSupport.h"
#include "vehicles/assembly/VehicleDataValidator.h"
#include "vehicles/assembly/VehicleExternalTextData.h"
#include "vehicles/assembly/VehicleTextData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog();
    Halvorn::Core::VehicleExternalTextData over;
    Engine::Json::Result read = Engine::Json::FromJsonOverwrite(Fuzz::Bytes(data, size), over);
    if (!read.ok) return 0;
    if (!Halvorn::Core::VehicleDataValidator::Check(over).empty()) return 0;
    Halvorn::Core::VehicleTextData vehicle;
    const bool fineBefore = Halvorn::Core::VehicleDataValidator::Check(vehicle).empty();
    over.ApplyTo(vehicle);
    if (fineBefore && !Halvorn::Core::VehicleDataValidator::Check(vehicle).empty())
        Fuzz::Fail("an override that passed its check made a vehicle's data fail its own");
    return 0;
}
