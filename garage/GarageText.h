// Number texts of the garage screens: whole numbers with thousands separators ("#,##0").
#pragma once

#include <string>

namespace Halvorn::Core {

// "1,234", "-5,200", "0": the value rounded to the nearest whole number, commas every three digits.
std::string GroupedNumber(double value);

}  // namespace Halvorn::Core
