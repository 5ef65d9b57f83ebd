// A group of actions enabled together.
#include "engine/input/InputActionMap.h"
#include "engine/core/StringUtil.h"

#include "engine/input/InputAction.h"

#include <algorithm>
#include <cctype>

namespace Engine {

InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (InputAction* a : actionPointers_)
        if (a->name() == nameOrId || (!nameOrId.empty() && EqualsIgnoreCaseAscii(a->id(), nameOrId))) return a;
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
