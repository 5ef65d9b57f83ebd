// The one rule by which equipment names match: the first-run gifts are stored with blanks ("Tool Box"), the
// catalogue and the shop name items with '-' ("Tool-Box"), so the store, the shop, the fitting panel and the
// battle look-up all compare through here and find the same item.
#pragma once

#include <string_view>

namespace Halvorn::Core {

// True when the two names are equal with a blank and a '-' counted as the same character, on both sides.
// Everything else counts as written: case, and the number of blanks.
constexpr bool SameEquipmentName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == ' ' ? '-' : a[i];
        const char y = b[i] == ' ' ? '-' : b[i];
        if (x != y) return false;
    }
    return true;
}

}  // namespace Halvorn::Core
