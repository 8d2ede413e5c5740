/*
 * Connects the control settings page's widgets to the stored preferences. ProfileChanged fills the
 * sliders and the turret toggle from the store, SaveParams writes them back, and ResetToDefault
 * overwrites the store and then refills the widgets. Tabs go through the toggle group: SetTab only
 * selects an index, and the group's change event reaches OnTabChanged, which shows the matching
 * page. Create hooks up the events and buttons, and Destroy releases them.
 */
#include "game/controls/settings/AdvancedSettingsUserInput.h"

#include <any>
#include <optional>
#include <string>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/controls/settings/UserRemapKeyboard.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/NamedButtons.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(AdvancedSettingsUserInput, "AdvancedSettingsUserInput");

namespace {

using engine::PlayerPrefs;

// Accepts a tab as the enum, as an int32_t index or as a std::string name. any_cast matches the
// exact type and gives null otherwise, so a string literal stored as const char* ends in nullopt.
std::optional<AdvancedSettingsUserInput::Tab> TabOf(const std::any& value) {
    using Tab = AdvancedSettingsUserInput::Tab;
    if (const auto* tab = std::any_cast<Tab>(&value))
        return *tab;
    if (const auto* index = std::any_cast<int32_t>(&value))
        return static_cast<Tab>(*index);
    if (const auto* name = std::any_cast<std::string>(&value))
        return engine::EnumParse<Tab>(*name);
    return std::nullopt;
}

bool Naval() {
    return GameData::IsGame(Game::DeepReign);
}

}  // namespace

// Ties each slider to its key and default in one place. Loading, saving and resetting all walk
// this table, so a slider added here takes part in all three.
const std::array<AdvancedSettingsUserInput::SliderKey, 5> AdvancedSettingsUserInput::sliderKeys{{
    {&AdvancedSettingsUserInput::TurretSensibility, TURRET_ROTATION_SENSITIVITY_KEY,
     DEFAULT_TURRET_ROTATION_SENSITIVITY},
    {&AdvancedSettingsUserInput::MoveXSensibility, MOVE_X_SENSIBILITY_KEY, DEFAULT_MOVE_SENSIBILITY},
    {&AdvancedSettingsUserInput::MoveYSensibility, MOVE_Y_SENSIBILITY_KEY, DEFAULT_MOVE_SENSIBILITY},
    {&AdvancedSettingsUserInput::MoveXDeadZone, MOVE_X_DEAD_ZONE_KEY, DEFAULT_MOVE_X_DEAD_ZONE},
    {&AdvancedSettingsUserInput::MoveYDeadZone, MOVE_Y_DEAD_ZONE_KEY, DEFAULT_MOVE_Y_DEAD_ZONE},
}};

int32_t AdvancedSettingsUserInput::TurretControlTypeOfToggle(int32_t index) {
    if (!Naval())
        return index;
    // In the naval game the toggle's order differs from the type numbers, so index 1 means
    // TURRET_SPEED and any other index TURRET_FLOATING. Elsewhere the index is the type itself.
    return index == 1 ? TURRET_SPEED : TURRET_FLOATING;
}

int32_t AdvancedSettingsUserInput::ToggleOfTurretControlType(int32_t type) {
    if (!Naval())
        return type;
    // The inverse of TurretControlTypeOfToggle; the two must change together, or a saved choice
    // would come back as another button. In the naval game, a stored type other than TURRET_SPEED
    // selects button 0.
    return type == TURRET_SPEED ? 1 : 0;
}

void AdvancedSettingsUserInput::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("tabs", tabs);
    f("pages", pages);
    f("TurretSensibility", TurretSensibility);
    f("MoveXSensibility", MoveXSensibility);
    f("MoveYSensibility", MoveYSensibility);
    f("MoveXDeadZone", MoveXDeadZone);
    f("MoveYDeadZone", MoveYDeadZone);
    f("typeTurret", typeTurret);
    f("panelKeyRemap", panelKeyRemap);
}

void AdvancedSettingsUserInput::Create() {
    HangarPage::Create();
    if (engine::ui::ToggleButtonGroup* group = tabs.get())
        group->onChange().Add(engine::MakeDelegate(this, &AdvancedSettingsUserInput::OnTabChanged));
    BindButtons(true);
    UserRemapKeyboard* panel = panelKeyRemap.get();
    // The maps are loaded only with a panel, a player and a completed battle tutorial.
    if (panel && UserRemapKeyboard::Player() && ProfileInfo::IsBattleTutorialCompleted())
        panel->LoadAllMaps();
}

void AdvancedSettingsUserInput::Destroy() {
    if (engine::ui::ToggleButtonGroup* group = tabs.get())
        group->onChange().Remove(engine::MakeDelegate(this, &AdvancedSettingsUserInput::OnTabChanged));
    BindButtons(false);
    // The base class is torn down last, the reverse of Create, where it is set up first.
    HangarPage::Destroy();
}

void AdvancedSettingsUserInput::BindButtons(bool bind) {
    // One table serves both binding and unbinding, so whatever Create attached is what Destroy
    // detaches.
    const NamedButton<AdvancedSettingsUserInput> buttons[] = {
        {"btnBack", &AdvancedSettingsUserInput::OnClick},
        {"btnOk", &AdvancedSettingsUserInput::OnClick},
        {"btnDefault", &AdvancedSettingsUserInput::OnResetClick}};
    BindNamedButtons(*transform(), this, buttons, bind);
}

void AdvancedSettingsUserInput::Show() {
    HangarPage::Show();
    const GUIPager::Page* active = GUIPager::ActivePage();
    std::optional<Tab> tab;
    // The page may be opened without window data, and the data may lack a "SetTab" entry; both
    // cases end at the Touch tab, as does a value that TabOf cannot read.
    if (active && active->WindowData()) {
        const auto found = active->WindowData()->find("SetTab");
        if (found != active->WindowData()->end())
            tab = TabOf(found->second);
    }
    SetTab(tab.value_or(Tab::Touch));
}

void AdvancedSettingsUserInput::ProfileChanged() {
    HangarPage::ProfileChanged();
    for (const SliderKey& entry : sliderKeys)
        if (engine::ui::ScrollBar* slider = (this->*entry.slider).get())
            slider->SetValue(PlayerPrefs::GetFloat(entry.key, entry.defaultValue));
    if (engine::ui::ToggleButtonGroup* group = typeTurret.get())
        group->SetSelectedIndex(ToggleOfTurretControlType(
            PlayerPrefs::GetInt(TURRET_CONTROL_TYPE_KEY, Settings::DefaultTurretControlType())));
}

void AdvancedSettingsUserInput::SetTab(Tab tab) {
    engine::ui::ToggleButtonGroup* group = tabs.get();
    // An index already selected is not set again. The pages themselves are switched by the change
    // event, not here.
    if (group && group->selectedIndex() != static_cast<int32_t>(tab))
        group->SetSelectedIndex(static_cast<int32_t>(tab));
}

void AdvancedSettingsUserInput::OnTabChanged(engine::ui::ToggleButtonGroup* group) {
    // Without a group the index is -1, which equals no page's index, so every page is hidden.
    const int32_t selected = group ? group->selectedIndex() : -1;
    for (size_t i = 0; i < pages.size(); ++i)
        if (engine::GameObject* page = pages[i].get())
            page->SetActive(static_cast<int32_t>(i) == selected);
}

// The store goes to disk at once: a page left for a battle that never ends cleanly keeps what was saved.
void AdvancedSettingsUserInput::SaveParams() {
    for (const SliderKey& entry : sliderKeys)
        if (const engine::ui::ScrollBar* slider = (this->*entry.slider).get())
            PlayerPrefs::SetFloat(entry.key, slider->Value());
    if (const engine::ui::ToggleButtonGroup* group = typeTurret.get())
        PlayerPrefs::SetInt(TURRET_CONTROL_TYPE_KEY, TurretControlTypeOfToggle(group->selectedIndex()));
    PlayerPrefs::Save();
}

void AdvancedSettingsUserInput::ResetToDefault() {
    for (const SliderKey& entry : sliderKeys)
        PlayerPrefs::SetFloat(entry.key, entry.defaultValue);
    PlayerPrefs::SetInt(TURRET_CONTROL_TYPE_KEY, Naval() ? TURRET_SPEED : TURRET_FLOATING_X);
    // Runs after the writes because it reads the store: called earlier, it would put the old
    // values back on the sliders.
    ProfileChanged();
}

void AdvancedSettingsUserInput::SubmitForAdvancedInput() {
    // Saved before going back, so the values are read from the widgets while the page is still the
    // open one.
    SaveParams();
    GUIPager::Back();
}

void AdvancedSettingsUserInput::OnClick(engine::GameObject* item) {
    if (!item)
        return;
    const std::string& name = item->name();
    // Back and OK do the same: leaving by either button keeps the changes, and neither discards
    // them.
    if (name == "btnBack" || name == "btnOk")
        SubmitForAdvancedInput();
}
