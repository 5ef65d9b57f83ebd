// Number texts of the garage screens.
#include "garage/GarageText.h"

#include <cmath>
#include <cstdint>

namespace Halvorn::Core {

// Rounds to a whole number, halves away from zero, and puts commas into the digits of its size, so
// -5200.4 gives "-5,200" and -0.4 gives "0" without a sign.
std::string GroupedNumber(double value) {
    const double rounded = std::round(value);
    const bool negative = rounded < 0;
    const auto magnitude = static_cast<std::uint64_t>(std::fabs(rounded));
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace Halvorn::Core
