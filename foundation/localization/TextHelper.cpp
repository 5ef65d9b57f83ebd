// Parsing of the language tables.
#include "foundation/localization/TextHelper.h"

#include "engine/assets/TextAsset.h"

#include <string_view>

namespace Halvorn::Core {

TextHelper::Dictionary TextHelper::TextAssetToDictionary(const Engine::TextAsset& asset) {
    Dictionary out;
    std::string_view rest = asset.text;
    while (true) {
        const std::size_t end = rest.find('\n');
        // On the last line end is npos, and substr then takes all that remains.
        const std::string_view line = rest.substr(0, end);
        if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
            std::string key;
            for (char c : line.substr(0, eq))
                if (c != ' ') key += c;
            std::string_view value = line.substr(eq + 1);
            // Without a second "=" find gives npos and the whole text is kept.
            value = value.substr(0, value.find('='));
            out.try_emplace(std::move(key), value);
        }
        // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
        // loop would never end.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace Halvorn::Core
