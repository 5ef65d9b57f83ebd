// Small text helpers.
#include "foundation/util/Util.h"

#include <chrono>
#include <cmath>

namespace Halvorn::Core {

// Turns the system clock's milliseconds into rounded whole seconds: 1499 ms gives "1" and 1500 ms
// gives "2".
std::string Util::GetTimeStamp() {
    using namespace std::chrono;
    double ms = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    return std::to_string(static_cast<long long>(std::llround(ms / 1000.0)));
}

}  // namespace Halvorn::Core
