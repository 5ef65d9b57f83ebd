// File-name components from outside input.
#include "foundation/settings/SafeFileName.h"

namespace Halvorn::Core {

namespace {
// Replaces refused bytes one for one, then limits the length, then handles names that would mean a
// folder.
constexpr std::size_t kMaxBytes = 200;

bool Refused(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
        case '/': case '\\': case '<': case '>': case ':': case '"': case '|': case '?': case '*': return true;
        default: return false;
    }
}
}  // namespace

std::string SafeFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // Bytes from 0x80 up are kept, so UTF-8 letters survive.
    for (unsigned char c : name) out += Refused(c) ? '_' : static_cast<char>(c);
    if (out.size() > kMaxBytes) {
        std::size_t cut = kMaxBytes;
        // Do not leave half of a UTF-8 character behind.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    // Checked after the cut, which can itself leave nothing when the bytes are all UTF-8
    // continuation bytes.
    if (out.empty() || out == "." || out == "..") return "_";
    return out;
}

}  // namespace Halvorn::Core
