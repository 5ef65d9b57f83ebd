// A drop-down's open list of option buttons.
#include "garage/shell/GarageDropdownList.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Halvorn::Core {

// Keeps a panel of copied buttons in step with a drop-down by polling it. Update compares the
// option texts with shownTexts_ each frame, rebuilds the rows only when they differ, then shows or
// hides the panel to match isExpanded. A row's click goes back to the drop-down through Select, so
// the panel itself closes at the next Update.
void GarageDropdownList::Start() {
    if (optionTemplate) optionTemplate->SetActive(false);
    if (listBar) listBar->SetActive(false);
}

void GarageDropdownList::Update() {
    if (!dropdown || !listBar || !optionTemplate) return;
    std::vector<std::string> texts;
    for (const auto& o : dropdown->options) texts.push_back(o.text);
    if (texts != shownTexts_) {
        shownTexts_ = texts;
        Rebuild();
    }
    const bool open = dropdown->isExpanded();
    if (listBar->activeSelf() != open) listBar->SetActive(open);
}

void GarageDropdownList::Rebuild() {
    for (auto& row : rows_)
        if (row) Engine::Destroy(row.get());
    rows_.clear();
    Engine::Transform* parent = optionTemplate->transform().parent();
    for (size_t i = 0; i < shownTexts_.size(); ++i) {
        Engine::Entity* row = Engine::Instantiate(*optionTemplate, parent);
        row->name = "Option" + std::to_string(i);
        // The copy comes from the template that Start has hidden, so it must be switched on.
        row->SetActive(true);
        // Rows run downwards from 0, whatever the template's own y: row 2 sits at -56.
        if (auto* rect = row->GetComponent<Engine::RectTransform>())
            rect->anchoredPosition = {rect->anchoredPosition.x, -kRowHeight * static_cast<float>(i)};
        if (Engine::Transform* label = row->transform().Find("Label"))
            if (auto* text = label->entity()->GetComponent<Engine::Text>()) text->text = shownTexts_[i];
        if (auto* button = row->GetComponent<Engine::Button>()) {
            // The click captures its own handle and index, so it needs neither this list nor the
            // loop's i.
            Engine::Ref<Engine::Dropdown> target = dropdown;
            const int index = static_cast<int>(i);
            button->onClick += [target, index] {
                if (target) target->Select(index);
            };
        }
        rows_.push_back(row);
    }
    // Three options make the panel 84 units high; a list that has been emptied makes it 0.
    if (auto* bar = listBar->GetComponent<Engine::RectTransform>())
        bar->sizeDelta = {bar->sizeDelta.x, kRowHeight * static_cast<float>(shownTexts_.size())};
}

}  // namespace Halvorn::Core
