// The control settings screen and the live control settings.
#include "foundation/controls/uGUI_ControllorSetting.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputRebindingOperation.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/controls/DragCustom.h"
#include "foundation/input/GameControl.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/StateLayers.h"
#include "foundation/stores/CommonDataManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace Halvorn::Core {

using Engine::Debug;

// Shows the player's control settings, edits them in one shared static copy and hands each
// accepted change to the settings store. Opening the screen runs in a fixed order: read the store
// into the widgets, attach listeners once, put stored overrides on the input map, build the rows
// if needed, then refresh the key texts. Clicking a binding button starts a rebinding whose
// callbacks meet in OnRebindFinished, which records the override, saves, and may start the next
// composite part. Because the settings are static, ApplyStoredSettings can load and apply them
// without a screen.
uGUI_ControllorSetting::ControlSetting uGUI_ControllorSetting::controlSetting;
uGUI_ControllorSetting* uGUI_ControllorSetting::instance = nullptr;

namespace {

// Gives null when the references object is absent or no longer alive, so callers must test the
// result. The returned share keeps the map alive while a caller works on it.
std::shared_ptr<GameControl> SharedGameControl() {
    auto* refs = StaticResourcesReferences::Instance;
    return refs && refs->IsAlive() ? refs->gameControl : nullptr;
}

Engine::InputAction* FindById(GameControl& control, const std::string& id) {
    for (Engine::InputAction* a : control) {
        const std::string& own = a->id();
        // Case is ignored, so a stored "6502AB9C" would match "6502ab9c". An empty id matches
        // nothing, not even an action whose own id is empty.
        if (!id.empty() && Engine::EqualsIgnoreCaseAscii(own, id)) return a;
    }
    return nullptr;
}

// The whole text as a finite number, blanks around it allowed.
bool ParseSensitivity(const std::string& text, float& out) {
    // The two ends close in on the text: " 0.25 " has six characters and ends with b = 1 and e =
    // 5. The casts to unsigned char matter because isspace is undefined for negative char values.
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return false;
    float v = 0.0f;
    auto r = std::from_chars(text.data() + b, text.data() + e, v);
    // from_chars stops at the first character it can't use, so "1.5x" yields 1.5 with the pointer
    // on the x, and the end check rejects it. It also accepts "nan" and "inf", which isfinite
    // rejects. `out` is written only on success.
    if (r.ec != std::errc() || r.ptr != text.data() + e || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string FormatFloat(float v) {
    char buf[32];
    // This overload writes the shortest text that reads back as the same float, whatever the
    // locale, so 2.5f becomes "2.5". It adds no terminating zero, hence the string is built from
    // the range.
    auto r = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, r.ptr);
}

}  // namespace

// The constructor and destructor are defined here because the header only forward-declares
// InputRebindingOperation, and the unique_ptr member needs the complete type to delete it.
uGUI_ControllorSetting::uGUI_ControllorSetting() = default;
uGUI_ControllorSetting::~uGUI_ControllorSetting() = default;

int uGUI_ControllorSetting::ApplyOverrides(GameControl& control, const std::vector<OverrideKey>& overrides) {
    if (!control.asset) return 0;
    int applied = 0;
    for (const OverrideKey& o : overrides) {
        Engine::InputAction* action = FindById(control, o.actionId);
        if (!action) {
            Debug::LogWarning("A stored binding override names no input action (id \"" + o.actionId +
                              "\"); it is skipped");
            continue;
        }
        // A refused override is not counted, and the loop goes on with the next entry.
        if (!action->ApplyBindingOverride(o.bindId, o.overridePath)) continue;
        Debug::Log("Override Binding " + action->name());
        ++applied;
    }
    return applied;
}

// On false nothing has been changed, so the call can be repeated later. True means the settings
// were taken over, even if some overrides were skipped.
bool uGUI_ControllorSetting::ApplyStoredSettings(GameControl& control) {
    CommonDataManager* store = CommonDataManager::Instance;
    if (!store || !store->IsAlive()) return false;
    controlSetting = store->GetControlSetting();
    ApplyOverrides(control, controlSetting.overrideKeyList);
    return true;
}

void uGUI_ControllorSetting::Read() {
    // Without a store the live values stay as they are, and the widgets show those.
    if (CommonDataManager* store = CommonDataManager::Instance) controlSetting = store->GetControlSetting();
    SettingUI& ui = settingUI;
    if (ui.NormalCameraSpeed) ui.NormalCameraSpeed->SetTextWithoutNotify(FormatFloat(controlSetting.NormalSensity));
    if (ui.FireCrossCameraSpeed)
        ui.FireCrossCameraSpeed->SetTextWithoutNotify(FormatFloat(controlSetting.InZoomSensity));
    // The enum value serves directly as the dropdown index, and the change handler casts it back.
    // The order of the options must therefore follow the enum.
    if (ui.ControlType) ui.ControlType->SetValueWithoutNotify(static_cast<int>(controlSetting.ControlType));
    if (ui.Monitor) ui.Monitor->SetIsOnWithoutNotify(controlSetting.Monitor);
    if (ui.FlightAssist) ui.FlightAssist->SetIsOnWithoutNotify(controlSetting.FlightAssist);
    if (ui.GravityControl) ui.GravityControl->SetIsOnWithoutNotify(controlSetting.GravityControl);
}

void uGUI_ControllorSetting::Save() {
    CommonDataManager* store = CommonDataManager::Instance;
    // The change still holds in controlSetting for the running game; only the write to the store
    // is left out.
    if (!store) {
        Debug::LogWarning("The control settings are not saved: the settings store is not running");
        return;
    }
    store->SetControlSetting(controlSetting);
}

void uGUI_ControllorSetting::OnEnable() {
    instance = this;
    // Comes before ApplyOverrides below, which uses the override list that this call loads.
    Read();
    // Listeners are added once; enabling the screen again must not make every change save twice.
    if (!widgetsBound_) {
        BindWidgets();
        widgetsBound_ = true;
    }
    if (settingUI.KeyTemplate) settingUI.KeyTemplate->SetActive(false);
    std::shared_ptr<GameControl> control = SharedGameControl();
    // Leaving here costs only the binding list: the other widgets are already filled and have
    // their listeners.
    if (!control || !control->asset) {
        Debug::LogWarning("The control settings screen has no input map to list");
        return;
    }
    ApplyOverrides(*control, controlSetting.overrideKeyList);
    // The list is built once for the input map it shows.
    const bool rowsLost = std::any_of(rows_.begin(), rows_.end(), [](const Engine::Ref<Engine::Entity>& r) { return !r; });
    // An expired weak pointer locks to null and so differs from the current map, which forces a
    // rebuild. Empty rows cover the first opening and an earlier build that found no template.
    if (listedControl_.lock() != control || rowsLost || rows_.empty()) BuildList(*control);
    // Runs last because the key texts must show the overrides just applied. It is also needed when
    // the rows are reused.
    UpdateBindingDisplay.Invoke();
}

// Cancelling reaches OnRebindFinished through the cancel callback, which hides the overlay and
// releases the operation without recording an override.
void uGUI_ControllorSetting::OnDisable() {
    // A rebinding left waiting would take the next key pressed in battle.
    if (m_RebindOperation) m_RebindOperation->Cancel();
}

void uGUI_ControllorSetting::OnDestroy() {
    // A different screen enabled later has already taken this place and must keep it.
    if (instance == this) instance = nullptr;
    m_RebindOperation.reset();
}

// Each handler holds a Ref to the screen and tests it first, so one that runs after the screen is
// gone does nothing.
void uGUI_ControllorSetting::BindWidgets() {
    Engine::Ref<uGUI_ControllorSetting> self(this);
    SettingUI& ui = settingUI;
    // Makes a text handler for one float setting; the member pointer lets both sensitivity fields
    // share the same parsing and saving.
    auto sensitivity = [self](float ControlSetting::*field, const char* what) {
        return [self, field, what](const std::string& text) {
            if (!self) return;
            float v = 0.0f;
            if (!ParseSensitivity(text, v)) {
                Debug::LogWarning(std::string("The ") + what + " \"" + text + "\" is not a number; it stays " +
                                  FormatFloat(controlSetting.*field));
                return;
            }
            // The live value must change before Save, which sends the whole of controlSetting to
            // the store.
            controlSetting.*field = v;
            self->Save();
        };
    };
    if (ui.NormalCameraSpeed)
        ui.NormalCameraSpeed->onValueChanged.Add(sensitivity(&ControlSetting::NormalSensity, "camera sensitivity"));
    if (ui.FireCrossCameraSpeed)
        ui.FireCrossCameraSpeed->onValueChanged.Add(
            sensitivity(&ControlSetting::InZoomSensity, "gun-sight camera sensitivity"));
    if (ui.ControlType)
        ui.ControlType->onValueChanged.Add([self](int v) {
            if (!self) return;
            controlSetting.ControlType = static_cast<MobileControllerType>(v);
            self->Save();
        });
    auto flag = [self](bool ControlSetting::*field) {
        return [self, field](bool on) {
            if (!self) return;
            controlSetting.*field = on;
            self->Save();
        };
    };
    if (ui.Monitor) ui.Monitor->onValueChanged.Add(flag(&ControlSetting::Monitor));
    if (ui.FlightAssist) ui.FlightAssist->onValueChanged.Add(flag(&ControlSetting::FlightAssist));
    if (ui.GravityControl) ui.GravityControl->onValueChanged.Add(flag(&ControlSetting::GravityControl));
    if (ui.resetUIBtn)
        ui.resetUIBtn->onClick.Add([self] {
            if (!self) return;
            // The stored layout is cleared before the event is raised, so listeners that look it
            // up find it already reset.
            if (CommonDataManager* store = CommonDataManager::Instance) store->ResetUICustom();
            DragCustom::OnPlayerModifyPos.Invoke();
        });
    if (ui.resetBinding)
        ui.resetBinding->onClick.Add([self] {
            if (self) self->ResetBindings();
        });
}

// The override list tells which actions to restore, so it may be emptied only after the loop.
// Sensitivities and the other settings are kept.
void uGUI_ControllorSetting::ResetBindings() {
    if (std::shared_ptr<GameControl> control = SharedGameControl(); control && control->asset)
        for (const OverrideKey& o : controlSetting.overrideKeyList)
            if (Engine::InputAction* a = FindById(*control, o.actionId)) a->RemoveAllBindingOverrides();
    UpdateBindingDisplay.Invoke();
    controlSetting.overrideKeyList = {};
    Save();
}

void uGUI_ControllorSetting::BuildList(GameControl& control) {
    for (auto& r : rows_)
        if (r) {
            r->SetActive(false);
            Engine::Destroy(r.get());
        }
    rows_.clear();
    // The old refresh handlers belong to the rows just removed; keeping them would add a second
    // set on each rebuild.
    UpdateBindingDisplay.Clear();

    Engine::Entity* tpl = settingUI.KeyTemplate.get();
    // The old rows are gone by now and rows_ is empty, so the next opening tries to build again.
    if (!tpl) {
        Debug::LogWarning("The control settings screen has no row template (KeyTemplate)");
        return;
    }
    // The handlers below keep only a weak pointer, so the list doesn't prolong the map's life.
    // They hold raw action pointers, which may be used only after `live` has confirmed the map.
    std::shared_ptr<GameControl> shared = SharedGameControl();
    std::weak_ptr<GameControl> weak = shared;
    listedControl_ = weak;
    Engine::Ref<uGUI_ControllorSetting> self(this);
    auto live = [weak] {
        auto c = weak.lock();
        return c && c->asset;
    };
    Engine::Transform* parent = tpl->transform().parent();
    for (Engine::InputActionMap* map : control.asset->actionMaps()) {
        for (Engine::InputAction* action : map->actions()) {
            Engine::Entity* row = Engine::Instantiate(*tpl, parent);
            row->SetActive(true);
            // Recorded before the row is filled, so a row without a button template is also
            // removed by the next rebuild.
            rows_.emplace_back(row);
            if (Engine::Entity* ev = row->Find("Event"))
                if (auto* t = ev->GetComponent<Engine::Text>()) t->text = map->name() + "-" + action->name();
            Engine::Entity* buttonTpl = row->Find("Action/Button");
            if (!buttonTpl) continue;
            buttonTpl->SetActive(false);
            const auto& bindings = action->bindings();
            for (int i = 0; i < static_cast<int>(bindings.size()); ++i) {
                // Parts get no button of their own. A composite at index 0 with parts 1 to 4
                // yields one button, which leads through all four.
                if (bindings[i].isPartOfComposite) continue;
                Engine::Entity* clone = Engine::Instantiate(*buttonTpl, buttonTpl->transform().parent());
                clone->SetActive(true);
                if (auto* b = clone->GetComponent<Engine::Button>())
                    b->onClick.Add([self, live, action, i] {
                        if (!self || !live()) return;
                        const auto& bs = action->bindings();
                        // A plain binding is rebound by its own index. A composite has no key
                        // itself, so the walk starts at i + 1, and one without parts does nothing.
                        if (!bs[i].isComposite) self->PerformInteractiveRebind(action, i, false);
                        else if (i + 1 < static_cast<int>(bs.size()) && bs[i + 1].isPartOfComposite)
                            self->PerformInteractiveRebind(action, i + 1, true);
                    });
                Engine::Ref<Engine::Text> key;
                if (Engine::Entity* k = clone->Find("Key")) key = k->GetComponent<Engine::Text>();
                UpdateBindingDisplay.Add([key, live, action, i] {
                    if (key && live()) key->text = action->GetBindingDisplayString(i);
                });
            }
        }
    }
}

void uGUI_ControllorSetting::PerformInteractiveRebind(Engine::InputAction* action, int bindingIndex,
                                                     bool allCompositeParts) {
    // Only one rebinding runs at a time. Cancelling first lets the old one hide the overlay before
    // the new one shows it.
    if (m_RebindOperation) m_RebindOperation->Cancel();
    m_RebindOperation.reset();
    if (!action) return;
    std::unique_ptr<Engine::InputRebindingOperation> op = action->PerformInteractiveRebinding(bindingIndex);
    if (!op) return;
    Engine::Ref<uGUI_ControllorSetting> self(this);
    op->OnCancel([self, allCompositeParts](Engine::InputRebindingOperation& o) {
        if (self) self->OnRebindFinished(o, false, allCompositeParts);
    });
    op->OnComplete([self, allCompositeParts](Engine::InputRebindingOperation& o) {
        if (self) self->OnRebindFinished(o, true, allCompositeParts);
    });

    // The index must be valid for this action, as it is used unchecked here.
    const Engine::InputBinding& b = action->bindings()[bindingIndex];
    std::string prompt = b.isPartOfComposite ? "Binding '" + b.name + "'. " : std::string();
    prompt += op->expectedControlType().empty() ? std::string("Waiting for input...")
                                                : "Waiting for " + op->expectedControlType() + " input...";
    if (settingUI.RebindOverlay) settingUI.RebindOverlay->SetActive(true);
    if (settingUI.RebindText) settingUI.RebindText->text = prompt;

    // The operation is stored before it starts, so that OnRebindFinished can recognise and release
    // it, and OnDisable can cancel it.
    m_RebindOperation = std::move(op);
    m_RebindOperation->Start();
}

void uGUI_ControllorSetting::OnRebindFinished(Engine::InputRebindingOperation& op, bool completed,
                                             bool allCompositeParts) {
    // Action and index are copied out first because the operation that holds them is about to be
    // destroyed.
    Engine::InputAction* action = op.action();
    const int index = op.bindingIndex();
    // The operation is disposed here; `op` is not used after this.
    if (m_RebindOperation.get() == &op) m_RebindOperation.reset();
    if (settingUI.RebindOverlay) settingUI.RebindOverlay->SetActive(false);
    UpdateBindingDisplay.Invoke();
    // A cancel ends a composite walk here; parts finished earlier are already recorded and saved.
    if (!completed || !action) return;

    OverrideKey entry;
    entry.actionId = action->id();
    entry.bindId = index;
    entry.overridePath = action->bindings()[index].overridePath;
    auto& list = controlSetting.overrideKeyList;
    // An action id and binding index identify an entry, so rebinding the same key replaces its
    // path instead of growing the list.
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const OverrideKey& k) { return k.actionId == entry.actionId && k.bindId == entry.bindId; });
    if (same != list.end()) same->overridePath = entry.overridePath;
    else list.push_back(entry);
    Save();

    // The walk ends at the first binding that isn't a part. With parts 1 to 4, finishing 3 starts
    // 4, and finishing 4 ends it.
    const auto& bindings = action->bindings();
    if (allCompositeParts && index + 1 < static_cast<int>(bindings.size()) && bindings[index + 1].isPartOfComposite)
        PerformInteractiveRebind(action, index + 1, true);
}

// The live control settings go back to the program-start defaults until the settings store reads them again.
namespace {
const Engine::GameStateRegistrar kControlSettingState{"uGUI_ControllorSetting", {kFoundationStateLayer, 0},
                                                      [] { uGUI_ControllorSetting::controlSetting = {}; }};
}

}  // namespace Halvorn::Core
