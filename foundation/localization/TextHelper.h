// Reads a language table (one "key=text" entry per line) into a look-up from key to text.
#pragma once

#include <string>
#include <unordered_map>

namespace Engine {
class TextAsset;
}  // namespace Engine

namespace Halvorn::Core {

class TextHelper {
public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    // Lines are split at "\n" only, so a table saved with Windows line ends keeps a "\r" at the end of each
    // text. A line without "=" is skipped. The key is the text before the first "=" with every blank removed
    // (tabs stay); the text is what lies between the first and the second "=" (the rest of the line is
    // dropped). The first line of a key wins.
    static Dictionary TextAssetToDictionary(const Engine::TextAsset& asset);
};

}  // namespace Halvorn::Core
