// Keyboard state and the names of its keys.
#include "engine/input/Keyboard.h"

#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
// Builds the table of key names from the shared key list, looks names up by key value, and holds
// the one keyboard.
struct KeyNames {
    const char* control;
    const char* display;
    const char* mapper;
};
constexpr KeyNames kNames[] = {
#define HALVORN_KEY_NAMES(e, control, display, mapper) {control, display, mapper},
    HALVORN_KEY_LIST(HALVORN_KEY_NAMES)
#undef HALVORN_KEY_NAMES
};
// Stops the build if table and enum ever differ in length.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKeyCount);

const KeyNames& NamesOf(Key k) {
    static constexpr KeyNames kNone{"", "", ""};
    const int i = static_cast<int>(k);
    // Key::Count and values cast from stray integers get empty names instead of reading past the
    // table.
    return i >= 0 && i < kKeyCount ? kNames[i] : kNone;
}
}  // namespace

const char* KeyControlName(Key k) { return NamesOf(k).control; }
const char* KeyDisplayName(Key k) { return NamesOf(k).display; }
const char* KeyMapperName(Key k) { return NamesOf(k).mapper; }

Keyboard& Keyboard::current() {
    static Keyboard k;
    InputSystem::Install();
    return k;
}

}  // namespace Engine
