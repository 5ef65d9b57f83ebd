// Angle units of a gun sight and copies of a sight.
#include "foundation/sights/UserSightData.h"

#include "engine/serial/Json.h"

namespace Halvorn::Core {

float UserSightData::ThousandthScale() const {
    switch (thousandth) {
        case Thousandth::NATO: return 0.00015625f;  // 1/6400
        // Kept as the game has always drawn it, so existing sights keep their marks where they are, although
        // one true milliradian, 1/(2000 pi), would be 0.000159154943.
        case Thousandth::REAL: return 0.00015915964f;
        case Thousandth::USSR:
        default: return 0.00016666666f;  // 1/6000
    }
}

std::shared_ptr<UserSightData> UserSightData::Copy() const {
    // The field list is the one place that knows every field, so the copy goes through it; floats read back
    // exactly from their shortest text.
    auto copy = std::make_shared<UserSightData>();
    copy->name = name;
    Engine::Json::FromJsonOverwrite(Engine::Json::ToJson(*this), *copy);
    return copy;
}

}  // namespace Halvorn::Core
