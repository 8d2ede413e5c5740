/*
 * Keeps a set of toggle buttons in step with one selected index. SetIsOn on a grouped button goes
 * to the group's SetSelectedIndex, which hands each live button its state through
 * SetStateFromGroup; that sets the state directly, so the two classes do not call each other in a
 * circle.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine::ui {

void ToggleButton::SetIsOn(bool on) {
    if (ToggleButtonGroup* owner = group_.get()) {
        // A group always has one button on: only switching on means something there.
        if (!on)
            return;
        const auto& buttons = owner->toggleButtons();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].get() == this) {
                owner->SetSelectedIndex(static_cast<int>(i));
                return;
            }
    }
    // Reached without a group, or when the group's list does not hold this button.
    SetStateFromGroup(on);
}

void ToggleButton::SetStateFromGroup(bool on) {
    if (on == isOn_)
        return;
    isOn_ = on;
    changed_.Invoke(this);
}

void ToggleButton::Fields(FieldVisitor& f) {
    f("isOn", isOn_);
}

void ToggleButtonGroup::SetToggleButtons(const std::vector<ToggleButton*>& buttons) {
    // A button that another group has since taken keeps that group.
    for (const Ref<ToggleButton>& old : toggleButtons_)
        if (ToggleButton* button = old.get(); button && button->group_.get() == this)
            button->group_ = nullptr;
    toggleButtons_.clear();
    for (ToggleButton* button : buttons) {
        toggleButtons_.emplace_back(button);
        if (button)
            button->group_ = this;
    }
    ApplyStates();
}

void ToggleButtonGroup::SetSelectedIndex(int index) {
    if (index == selectedIndex_)
        return;
    // Stored before the buttons switch, so a listener to a button's changed already reads the new
    // index; onChange follows once the buttons have switched.
    selectedIndex_ = index;
    ApplyStates();
    onChange_.Invoke(this);
}

ToggleButton* ToggleButtonGroup::selectedToggleButton() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(toggleButtons_.size()))
        return nullptr;
    return toggleButtons_[selectedIndex_].get();
}

void ToggleButtonGroup::ApplyStates() {
    for (size_t i = 0; i < toggleButtons_.size(); ++i)
        if (ToggleButton* button = toggleButtons_[i].get())
            button->SetStateFromGroup(static_cast<int>(i) == selectedIndex_);
}

void ToggleButtonGroup::Awake() {
    // Fields fills the list but not the buttons' group_, so the list is set again here, from a
    // copy because SetToggleButtons clears toggleButtons_.
    std::vector<ToggleButton*> buttons;
    for (const Ref<ToggleButton>& button : toggleButtons_)
        buttons.push_back(button.get());
    SetToggleButtons(buttons);
}

void ToggleButtonGroup::Fields(FieldVisitor& f) {
    f("toggleButtons", toggleButtons_);
    f("selectedIndex", selectedIndex_);
}

ENGINE_REGISTER_COMPONENT(ToggleButton, "ToggleButton");
ENGINE_REGISTER_COMPONENT(ToggleButtonGroup, "ToggleButtonGroup");

}  // namespace engine::ui
