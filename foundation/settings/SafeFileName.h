// Turns a name that may come from outside (a mod's vehicle name) into one harmless file-name component.
#pragma once

#include <string>
#include <string_view>

namespace Halvorn::Core {

// Path separators, characters that desktop file systems refuse (< > : " | ? *) and control characters become
// '_'; a name that would still mean a folder ("", ".", "..") becomes "_", and the result is cut to 200 bytes
// at a character boundary. Any other name (letters of any script, blanks, '-') stays as it is.
std::string SafeFileName(std::string_view name);

}  // namespace Halvorn::Core
