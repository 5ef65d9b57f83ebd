// A choice of one option from a list: the caption shows the chosen option's text; clicking opens the list.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;

    HALVORN_REFLECT(DropdownOption, text, image)
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> captionText;
    std::vector<DropdownOption> options;
    Event<int> onValueChanged;

    HALVORN_REFLECT_DERIVED(Dropdown, Selectable, captionText, options, HALVORN_FIELD_AS("value", value_))

    // Index of the chosen option, kept inside the list (0 for an empty list).
    int value() const;
    // An index outside the list is clamped into it with a warning. Listeners hear of a change only.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Shows the chosen option's text in the caption (after the options were changed).
    void RefreshShownValue();

    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    // The list of options opened by a click.
    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // Picks an option as a click on its row would: sets the value, telling listeners, and closes the list.
    void Select(int index);

    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override { expanded_ = false; }

private:
    void Set(int index, bool notify);

    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace Engine
