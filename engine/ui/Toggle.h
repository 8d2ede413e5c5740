#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine::ui {

class ToggleButtonGroup;

// A two-state control. In a group, switching it on selects it there; the group switches the others off.
class ToggleButton : public Script {
public:
    bool isOn() const { return isOn_; }
    // Raises changed when the state differs from the current one.
    void SetIsOn(bool on);
    Event<ToggleButton*>& changed() { return changed_; }
    // Null outside a group.
    ToggleButtonGroup* group() const { return group_.get(); }

    void Fields(FieldVisitor& f) override;

private:
    friend class ToggleButtonGroup;
    // The group's own switch, which must not select again.
    void SetStateFromGroup(bool on);

    bool isOn_ = false;
    Ref<ToggleButtonGroup> group_;
    Event<ToggleButton*> changed_;
};

// Toggle buttons of which exactly one is on: the selected index. A change reaches onChange only when
// the index changes.
class ToggleButtonGroup : public Script {
public:
    const std::vector<Ref<ToggleButton>>& toggleButtons() const { return toggleButtons_; }
    // Takes a new set of buttons and switches them to the current index.
    void SetToggleButtons(const std::vector<ToggleButton*>& buttons);

    int selectedIndex() const { return selectedIndex_; }
    // An index outside the buttons is kept but switches every button off.
    void SetSelectedIndex(int index);
    // Null when the index names no live button.
    ToggleButton* selectedToggleButton() const;

    Event<ToggleButtonGroup*>& onChange() { return onChange_; }

    void Awake() override;
    void Fields(FieldVisitor& f) override;

private:
    void ApplyStates();

    std::vector<Ref<ToggleButton>> toggleButtons_;
    int selectedIndex_ = 0;
    Event<ToggleButtonGroup*> onChange_;
};

}  // namespace engine::ui
