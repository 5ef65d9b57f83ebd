// Language tables ("key=text" lines) as the localisation reads them from the built-in resources.
#include "engine/assets/TextAsset.h"
#include "foundation/localization/TextHelper.h"
#include "fuzz/FuzzSupport.h"

// Parses the input as a language table and checks each entry that comes out: neither key nor text
// may contain a newline.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::TextAsset table;
    table.text.assign(Fuzz::Bytes(data, size));
    const auto dict = Halvorn::Core::TextHelper::TextAssetToDictionary(table);
    for (const auto& [key, text] : dict) {
        if (key.find('\n') != std::string::npos || text.find('\n') != std::string::npos)
            Fuzz::Fail("an entry runs over a line end");
        // Only keys are held to this; the text after them may contain spaces.
        if (key.find(' ') != std::string::npos) Fuzz::Fail("a key keeps a blank");
    }
    return 0;
}
