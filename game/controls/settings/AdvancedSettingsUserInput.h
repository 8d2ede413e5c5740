#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/ui/HangarPage.h"

class UserRemapKeyboard;

// The hangar's control settings page "AdvancedInputSettings": the touch controls' sensitivities, dead zones
// and turret control type on one tab, the key remapping panel on the other. It owns the stored control
// settings that the sticks, the swipe area and the battle's settings window read.
class AdvancedSettingsUserInput : public HangarPage {
public:
    enum class Tab : int32_t { Touch = 0, KeyRemap = 1 };

    static constexpr const char* PAGE_NAME = "AdvancedInputSettings";

    static constexpr const char* TURRET_ROTATION_SENSITIVITY_KEY = "TurretRotationSensitivity";
    static constexpr const char* MOVE_X_SENSIBILITY_KEY = "MoveJXSensibility";
    static constexpr const char* MOVE_Y_SENSIBILITY_KEY = "MoveJYSensibility";
    static constexpr const char* MOVE_X_DEAD_ZONE_KEY = "MoveJDeadZoneX";
    static constexpr const char* MOVE_Y_DEAD_ZONE_KEY = "MoveJDeadZoneY";
    static constexpr const char* TURRET_CONTROL_TYPE_KEY = "TurretControlType";

    static constexpr float DEFAULT_TURRET_ROTATION_SENSITIVITY = 0.5F;
    static constexpr float DEFAULT_MOVE_SENSIBILITY = 0.5F;
    static constexpr float DEFAULT_MOVE_X_DEAD_ZONE = 0.07F;
    static constexpr float DEFAULT_MOVE_Y_DEAD_ZONE = 0.3F;

    // The turret control types of the swipe area, as stored.
    static constexpr int32_t TURRET_FLOATING_X = 0;
    static constexpr int32_t TURRET_SPEED = 1;
    static constexpr int32_t TURRET_FLOATING = 2;

    // The stored turret control type the toggle of that index stands for, and the toggle a stored type
    // selects; the naval title's two toggles are floating and speed.
    static int32_t TurretControlTypeOfToggle(int32_t index);
    static int32_t ToggleOfTurretControlType(int32_t type);

    engine::Ref<engine::ui::ToggleButtonGroup> tabs;
    std::vector<engine::Ref<engine::GameObject>> pages;
    engine::Ref<engine::ui::ScrollBar> TurretSensibility;
    engine::Ref<engine::ui::ScrollBar> MoveXSensibility;
    engine::Ref<engine::ui::ScrollBar> MoveYSensibility;
    engine::Ref<engine::ui::ScrollBar> MoveXDeadZone;
    engine::Ref<engine::ui::ScrollBar> MoveYDeadZone;
    engine::Ref<engine::ui::ToggleButtonGroup> typeTurret;
    engine::Ref<UserRemapKeyboard> panelKeyRemap;

    void Create() override;
    void Destroy() override;
    void Show() override;
    void ProfileChanged() override;

    // Selects the tab when it is not selected already.
    void SetTab(Tab tab);
    void OnTabChanged(engine::ui::ToggleButtonGroup* group);
    // Writes the controls to the stored settings and the store to disk.
    void SaveParams();
    void ResetToDefault();
    void SubmitForAdvancedInput();
    // "btnBack" and "btnOk" save and go back; other buttons do nothing.
    void OnClick(engine::GameObject* item);

    void Fields(engine::FieldVisitor& f) override;

private:
    struct SliderKey {
        engine::Ref<engine::ui::ScrollBar> AdvancedSettingsUserInput::*slider;
        const char* key;
        float defaultValue;
    };
    static const std::array<SliderKey, 5> sliderKeys;

    void OnResetClick(engine::GameObject*) { ResetToDefault(); }
    // The page's own buttons, found by name: "btnBack", "btnOk" and "btnDefault".
    void BindButtons(bool bind);
};

constexpr auto EnumNameTable(AdvancedSettingsUserInput::Tab) {
    using enum AdvancedSettingsUserInput::Tab;
    return std::to_array<engine::EnumEntry<AdvancedSettingsUserInput::Tab>>(
        {{Touch, "Touch"}, {KeyRemap, "KeyRemap"}});
}
