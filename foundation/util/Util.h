// Small text helpers.
#pragma once

#include <string>

namespace Halvorn::Core {

class Util {
public:
    // Now in UTC as whole seconds since 1970-01-01, rounded to the nearest second, in decimal digits.
    static std::string GetTimeStamp();
};

}  // namespace Halvorn::Core
