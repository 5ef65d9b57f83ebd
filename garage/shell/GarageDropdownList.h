// The open list of a drop-down in the garage: one button per option, shown while the drop-down is expanded,
// each picking its option. The garage's drop-downs (the rank filter, the first-run control type) use it.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {
class Dropdown;
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class GarageDropdownList : public Engine::Component {
public:
    // The height of one option's row, in the canvas's units.
    static constexpr float kRowHeight = 28.0f;

    Engine::Ref<Engine::Dropdown> dropdown;
    // The panel that holds the rows, and the row copied for each option (a button with a child "Label").
    Engine::Ref<Engine::Entity> listBar;
    Engine::Ref<Engine::Entity> optionTemplate;
    HALVORN_REFLECT(GarageDropdownList, dropdown, listBar, optionTemplate)

    void Start() override;
    void Update() override;
    int rowCount() const { return static_cast<int>(rows_.size()); }

private:
    void Rebuild();
    std::vector<Engine::Ref<Engine::Entity>> rows_;
    std::vector<std::string> shownTexts_;
};

}  // namespace Halvorn::Core
