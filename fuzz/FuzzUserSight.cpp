// User sights: the "User Sights" files of the mod folder read into a sight record, as the mod scan reads them,
// then copied and scaled as the sight display does before it draws.
#include "engine/serial/Json.h"
#include "foundation/sights/UserSightData.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog();
    Halvorn::Core::UserSightData sight;
    Engine::Json::FromJsonOverwrite(Fuzz::Bytes(data, size), sight);
    auto copy = sight.Copy();
    if (!copy || Engine::Json::ToJson(*copy) != Engine::Json::ToJson(sight)) Fuzz::Fail("a sight's copy differs from it");
    (void)sight.ThousandthScale();
    return 0;
}
