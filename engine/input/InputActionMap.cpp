// A group of actions enabled together.
#include "engine/input/InputActionMap.h"

#include "engine/input/InputAction.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
}  // namespace

InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (InputAction* a : actionPointers_)
        if (a->name() == nameOrId || (!nameOrId.empty() && EqualsNoCase(a->id(), nameOrId))) return a;
    return nullptr;
}

void InputActionMap::Enable() {
    for (InputAction* a : actionPointers_) a->Enable();
}

void InputActionMap::Disable() {
    for (InputAction* a : actionPointers_) a->Disable();
}

bool InputActionMap::enabled() const {
    return std::any_of(actionPointers_.begin(), actionPointers_.end(), [](const InputAction* a) { return a->enabled(); });
}

}  // namespace Engine
