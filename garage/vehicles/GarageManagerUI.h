// The widgets of the garage's vehicle panel, set in the garage scene: texts of the data panels, the four
// rating sliders, the research pictures, the wheel-override toggle, the list's search, filter and grid, and the
// buttons that open the other garage screens.
#pragma once

#include "engine/core/Object.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Button;
class Dropdown;
class Entity;
class Image;
class InputField;
class RectTransform;
class Slider;
class Text;
class Toggle;
}  // namespace Engine

namespace Halvorn::Core {

// Holds references only, with no behaviour of its own. GarageVehicleManager keeps one by value as
// its managerUI member and tests a widget before touching it, so an unset reference leaves out
// just its own part of the panel.
struct GarageManagerUI {
    // The texts from ReloadTime to Exp are written by FillGroundPanel once the vehicle's data is
    // in; the four research texts are written by FillResearchPanel, which does not wait for that
    // data.
    struct TextField {
        Engine::Ref<Engine::Text> ReloadTime, Damage, Penetration, Velocity, Capacity, HP, Weight, Speed,
            TraverseSpeed, TurretRange, TurretSpeed, GunRange, GunSpeed, ViewRange, RepairCost, Exp,
            ReseachDependExp, ResearchTargetExp, ResearchDependVehicleName, ResearchTargetVehicleName, FlightMass,
            FlightMaxKnot, FlightHP, FlightWeaponName, FlightCapacity, FlightFireRate, FlightDispersion;
        // A field added above has to be added to this list too, or reflection does not cover it.
        // Spellings such as ReseachDependExp are also used by the manager, so a rename must reach
        // all three places.
        HALVORN_REFLECT(TextField, ReloadTime, Damage, Penetration, Velocity, Capacity, HP, Weight, Speed,
                        TraverseSpeed, TurretRange, TurretSpeed, GunRange, GunSpeed, ViewRange, RepairCost, Exp,
                        ReseachDependExp, ResearchTargetExp, ResearchDependVehicleName, ResearchTargetVehicleName,
                        FlightMass, FlightMaxKnot, FlightHP, FlightWeaponName, FlightCapacity, FlightFireRate,
                        FlightDispersion)
    };
    struct SliderField {
        Engine::Ref<Engine::Slider> FirePower, Survivablity, Mobility, Sight;
        HALVORN_REFLECT(SliderField, FirePower, Survivablity, Mobility, Sight)
    };
    struct ImageField {
        Engine::Ref<Engine::Image> ResearchDependImg, ResearchTargetImg;
        HALVORN_REFLECT(ImageField, ResearchDependImg, ResearchTargetImg)
    };
    struct ToggleField {
        Engine::Ref<Engine::Toggle> wheelOverride;
        HALVORN_REFLECT(ToggleField, wheelOverride)
    };

    TextField textField;
    SliderField sliderField;
    ImageField imageField;
    ToggleField toggleField;
    Engine::Ref<Engine::InputField> vehicleSearch;
    Engine::Ref<Engine::Button> openSetting, camoOpenBtn, camoCloseBtn, springCamoBtn, summerCamoBtn, winterCamoBtn,
        cleanCamoBtn, exportVehicleData, modDownloadBtn;
    Engine::Ref<Engine::Entity> camoRect, camoRawTemplate;
    // The options are rebuilt at start as "1", "2" and so on, so option index 0 means rank 1.
    Engine::Ref<Engine::Dropdown> rankFilter;
    Engine::Ref<Engine::Entity> researchTipBar, researchBar;
    Engine::Ref<Engine::Button> researchBtn;
    Engine::Ref<Engine::Entity> vehicleDataBar, flightDataBar;
    Engine::Ref<Engine::Button> equipmentBtn, decalBtn;
    Engine::Ref<Engine::RectTransform> tankGrid;

    HALVORN_REFLECT(GarageManagerUI, textField, sliderField, imageField, toggleField, vehicleSearch, openSetting,
                    camoOpenBtn, camoCloseBtn, springCamoBtn, summerCamoBtn, winterCamoBtn, cleanCamoBtn,
                    exportVehicleData, modDownloadBtn, camoRect, camoRawTemplate, rankFilter, researchTipBar,
                    researchBar, researchBtn, vehicleDataBar, flightDataBar, equipmentBtn, decalBtn, tankGrid)
};

}  // namespace Halvorn::Core
