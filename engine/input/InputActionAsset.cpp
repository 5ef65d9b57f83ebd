// Reading an action asset from its text, and look-ups in it.
#include "engine/input/InputActionAsset.h"
#include "engine/core/StringUtil.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Engine {

namespace {

using nlohmann::json;


// Reads an optional string field; false (with the reason) when it is there but not a string.
bool Text(const json& o, const char* key, std::string& out, const std::string& where, std::string& error,
          bool required = false) {
    // A missing optional field succeeds and leaves out untouched, so the caller's default stays. A
    // field that is present with another type, null included, is an error even when optional.
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) error = where + ": \"" + key + "\" is missing";
        return !required;
    }
    if (!it->is_string()) {
        error = where + ": \"" + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool Array(const json& o, const char* key, const json*& out, const std::string& where, std::string& error) {
    // A missing list points at this shared empty one, so callers can loop without a null check.
    // Otherwise out points into the parsed document and is valid only as long as that document.
    static const json kEmpty = json::array();
    auto it = o.find(key);
    if (it == o.end()) {
        out = &kEmpty;
        return true;
    }
    if (!it->is_array()) {
        error = where + ": \"" + key + "\" is not a list";
        return false;
    }
    out = &*it;
    return true;
}

// Must run before the fields are read: find on a JSON value that is not an object reports every
// key as missing, so optional fields would pass unnoticed.
bool Object(const json& o, const std::string& where, std::string& error) {
    if (o.is_object()) return true;
    error = where + " is not an object";
    return false;
}

}  // namespace

// The asset registers itself by address, so it has to stay where it is until the destructor
// unregisters it. The flag made here is handed to each action as it is loaded.
InputActionAsset::InputActionAsset() : alive_(std::make_shared<bool>(true)) { InputSystem::Register(this); }

InputActionAsset::~InputActionAsset() {
    *alive_ = false;
    // The flag is already false at this point, before the maps and their actions are destroyed
    // with the members. A Raise or Disable further up the call stack holds its own copy and sees
    // the change.
    InputSystem::Unregister(this);
}

// Builds the asset from the top down: schemes, then maps, their actions and their bindings. The
// first problem ends the load with null and a reason that says where it is, so callers never get a
// half-filled asset.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string& error) {
    error.clear();
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "the action asset is not valid JSON";
        return nullptr;
    }
    if (!Object(doc, "the action asset", error)) return nullptr;

    // The constructor already registers the asset, so it must be owned from the start: each early
    // return below then destroys it and unregisters it again.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    if (!Text(doc, "name", asset->name_, "the action asset", error)) return nullptr;

    const json* schemes = nullptr;
    if (!Array(doc, "controlSchemes", schemes, "the action asset", error)) return nullptr;
    for (std::size_t s = 0; s < schemes->size(); ++s) {
        const json& js = (*schemes)[s];
        const std::string where = "control scheme " + std::to_string(s);
        if (!Object(js, where, error)) return nullptr;
        InputControlScheme scheme;
        if (!Text(js, "name", scheme.name, where, error, true)) return nullptr;
        const json* devices = nullptr;
        if (!Array(js, "devices", devices, where, error)) return nullptr;
        for (std::size_t d = 0; d < devices->size(); ++d) {
            const json& jd = (*devices)[d];
            const std::string dwhere = where + " device " + std::to_string(d);
            if (!Object(jd, dwhere, error)) return nullptr;
            InputControlScheme::DeviceRequirement req;
            if (!Text(jd, "device", req.device, dwhere, error, true)) return nullptr;
            // Read by hand because Text handles strings only; when the key is absent the
            // requirement keeps its default.
            if (auto it = jd.find("optional"); it != jd.end()) {
                if (!it->is_boolean()) {
                    error = dwhere + ": \"optional\" is not true or false";
                    return nullptr;
                }
                req.optional = it->get<bool>();
            }
            scheme.devices.push_back(std::move(req));
        }
        asset->schemes_.push_back(std::move(scheme));
    }

    const json* maps = nullptr;
    if (!Array(doc, "maps", maps, "the action asset", error)) return nullptr;
    for (std::size_t m = 0; m < maps->size(); ++m) {
        const json& jm = (*maps)[m];
        std::string where = "map " + std::to_string(m);
        if (!Object(jm, where, error)) return nullptr;
        std::unique_ptr<InputActionMap> map(new InputActionMap(asset.get()));
        if (!Text(jm, "name", map->name_, where, error, true) || !Text(jm, "id", map->id_, where, error))
            return nullptr;
        where = "map \"" + map->name_ + "\"";
        const json* actions = nullptr;
        if (!Array(jm, "actions", actions, where, error)) return nullptr;
        for (std::size_t a = 0; a < actions->size(); ++a) {
            const json& ja = (*actions)[a];
            std::string awhere = where + " action " + std::to_string(a);
            if (!Object(ja, awhere, error)) return nullptr;
            // Every action gets the asset's own flag, so destroying the asset is seen by whichever
            // action is in the middle of raising an event.
            std::unique_ptr<InputAction> action(new InputAction(map.get(), asset->alive_));
            if (!Text(ja, "name", action->name_, awhere, error, true) || !Text(ja, "id", action->id_, awhere, error) ||
                !Text(ja, "expectedControlType", action->expectedControlType_, awhere, error) ||
                !Text(ja, "processors", action->processorText_, awhere, error))
                return nullptr;
            // Once the name is known, errors use it in place of the index: "action 2" becomes,
            // say, "action "Move"".
            awhere = where + " action \"" + action->name_ + "\"";
            const json* bindings = nullptr;
            if (!Array(ja, "bindings", bindings, awhere, error)) return nullptr;
            for (std::size_t b = 0; b < bindings->size(); ++b) {
                const json& jb = (*bindings)[b];
                // This counts entries in the text, which differ from binding indices once a
                // composite is unfolded. If entry 0 is a composite with four parts, it fills
                // indices 0 to 4 and entry 1 becomes binding 5. Load's messages use the binding
                // index.
                const std::string bwhere = awhere + " binding entry " + std::to_string(b);
                if (!Object(jb, bwhere, error)) return nullptr;
                InputBinding binding;
                std::string composite;
                if (!Text(jb, "composite", composite, bwhere, error) || !Text(jb, "name", binding.name, bwhere, error) ||
                    !Text(jb, "groups", binding.groups, bwhere, error) ||
                    !Text(jb, "processors", binding.processors, bwhere, error))
                    return nullptr;
                // Without a composite kind the entry is a plain binding, and only then is a path
                // required.
                if (composite.empty()) {
                    if (!Text(jb, "path", binding.path, bwhere, error, true)) return nullptr;
                    action->bindings_.push_back(std::move(binding));
                    continue;
                }
                // The kind goes into path, which is where Load looks for "1DAxis" or "2DVector".
                binding.path = composite;
                binding.isComposite = true;
                const json* parts = nullptr;
                if (!Array(jb, "parts", parts, bwhere, error)) return nullptr;
                if (parts->empty()) {
                    error = bwhere + ": the composite has no parts";
                    return nullptr;
                }
                // Copied before the binding is moved away on the next line. Every part takes over
                // the composite's groups; a "groups" field on a part is not read.
                const std::string groups = binding.groups;
                // The composite must go in directly before its parts. Nothing else links them:
                // Load, Evaluate and GetBindingDisplayString all find the parts by their position.
                action->bindings_.push_back(std::move(binding));
                for (std::size_t p = 0; p < parts->size(); ++p) {
                    const json& jp = (*parts)[p];
                    const std::string pwhere = bwhere + " part " + std::to_string(p);
                    if (!Object(jp, pwhere, error)) return nullptr;
                    InputBinding part;
                    part.isPartOfComposite = true;
                    part.groups = groups;
                    if (!Text(jp, "part", part.name, pwhere, error, true) ||
                        !Text(jp, "path", part.path, pwhere, error, true) ||
                        !Text(jp, "processors", part.processors, pwhere, error))
                        return nullptr;
                    action->bindings_.push_back(std::move(part));
                }
            }
            std::string loadError;
            // Runs after the last binding is in, because it sizes the resolved data to the list
            // and looks back from parts to their composite.
            if (!action->Load(loadError)) {
                error = awhere + ": " + loadError;
                return nullptr;
            }
            // The plain pointers are taken before the move, which leaves action null. They stay
            // valid afterwards, since moving a unique_ptr does not move the object it owns.
            map->actionPointers_.push_back(action.get());
            asset->actions_.push_back(action.get());
            map->actions_.push_back(std::move(action));
        }
        // As with the actions, the pointer is noted before ownership passes to the asset. Both
        // lists keep the order of the text, which decides look-ups when names repeat.
        asset->mapPointers_.push_back(map.get());
        asset->maps_.push_back(std::move(map));
    }
    return asset;
}

// Case is ignored, the first match wins, and -1 means there is none.
int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < schemes_.size(); ++i)
        if (EqualsIgnoreCaseAscii(schemes_[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Names must match in case, ids need not. The check for an empty query keeps it from matching a
// map that was given no id. Maps are tried in order, each by name and id together.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (InputActionMap* m : mapPointers_)
        if (m->name() == nameOrId || (!nameOrId.empty() && EqualsIgnoreCaseAscii(m->id(), nameOrId))) return m;
    if (throwIfNotFound)
        throw std::runtime_error("The action asset \"" + name_ + "\" has no action map \"" + std::string(nameOrId) + "\"");
    return nullptr;
}

// "Ground/Move" is split at the first slash and looked up in that map alone, where the map may be
// given by name or id. Without a slash the whole asset is searched, ids before names.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    InputAction* found = nullptr;
    if (auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
        // Called without throwing, so that a missing map ends in the error below, which quotes the
        // full text asked for.
        if (InputActionMap* m = FindActionMap(nameOrId.substr(0, slash))) found = m->FindAction(nameOrId.substr(slash + 1));
    } else {
        for (InputAction* a : actions_)
            if (!nameOrId.empty() && EqualsIgnoreCaseAscii(a->id(), nameOrId)) {
                found = a;
                break;
            }
        // Names are tried only after no id matched, so an id beats an equal name on an earlier
        // action. If two maps both have a "Move", the first one in the text is returned; the slash
        // form reaches the other.
        if (!found)
            for (InputAction* a : actions_)
                if (a->name() == nameOrId) {
                    found = a;
                    break;
                }
    }
    if (!found && throwIfNotFound)
        throw std::runtime_error("The action asset \"" + name_ + "\" has no action \"" + std::string(nameOrId) + "\"");
    return found;
}

void InputActionAsset::Enable() {
    for (InputActionMap* m : mapPointers_) m->Enable();
}

void InputActionAsset::Disable() {
    for (InputActionMap* m : mapPointers_) m->Disable();
}

// One enabled map is enough, so this can be true while other maps are disabled; an asset without
// maps gives false.
bool InputActionAsset::enabled() const {
    return std::any_of(mapPointers_.begin(), mapPointers_.end(), [](const InputActionMap* m) { return m->enabled(); });
}

}  // namespace Engine
