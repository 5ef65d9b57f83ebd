// Drop-down value, caption and its open list.
#include "engine/ui/Dropdown.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

#include <algorithm>

namespace Engine {

// Keeps the chosen index, the caption text and the open state in step. Readers go through value(),
// which clamps the stored index to the present options, so a list that shrinks cannot yield an
// index past its end.
int Dropdown::value() const {
    if (options.empty()) return 0;
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    if (!options.empty() && (index < 0 || index > last)) {
        Debug::LogWarning("Dropdown::SetValue on '" + entity()->name + "': option " + std::to_string(index) +
                          " does not exist (" + std::to_string(options.size()) + " options); clamped");
    }
    // Compares clamped values: with three options and 2 chosen, SetValue(9) warns, stays at 2 and
    // raises no event.
    const int before = value();
    // With no options yet, the index is kept for later: 4 reads as 0 now and as 4 once five or
    // more options exist.
    value_ = options.empty() ? std::max(index, 0) : std::clamp(index, 0, last);
    // The caption is updated before listeners run, so they see the new text.
    RefreshShownValue();
    if (notify && value() != before) onValueChanged.Invoke(value());
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    caption->text = options.empty() ? std::string() : options[static_cast<std::size_t>(value())].text;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Show() {
    if (IsInteractable()) expanded_ = true;
}

void Dropdown::Hide() { expanded_ = false; }

void Dropdown::Select(int index) {
    if (!IsInteractable()) return;
    // Listeners run while the list still counts as open; Hide follows.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // Closing works even when the control is not interactable; only Show checks that.
    if (expanded_) Hide();
    else Show();
}

}  // namespace Engine
