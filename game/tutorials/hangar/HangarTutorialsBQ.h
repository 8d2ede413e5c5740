#pragma once

#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/tutorials/hangar/CamouflageTutorials.h"
#include "game/tutorials/hangar/CrewTutorials.h"
#include "game/tutorials/hangar/EnterNameTutorial.h"
#include "game/tutorials/hangar/GoToBattleTutorial.h"
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"

// The animal title's variants of the hangar steps. That title upgrades modules and crews in a module
// window inside the vehicle-shop and crew-shop pages, so its chains point at the right tab, at the installed
// vehicle's or crew's cell and then at the window's buy button.

// The arrow left of one of the title's tabs, pointing right at it; under the anchor when `parent` is null.
Tutorial::PartPlacement ArrowBesideTab(const engine::ui::ToggleButton& tab, engine::Transform* parent);
// An arrow under a list cell, beside it, so that it scrolls with the list.
Tutorial::PartPlacement ArrowUnderCell(engine::ui::ToggleButton& cell);
// An arrow right of the main menu's shop button, pointing left at it, under the step's wrapper.
Tutorial::PartPlacement ArrowBesideShopButton(const engine::Transform& shop, engine::Transform* wrapper);

// The name entry message at the animal title's place, without the character.
class EnterNameTutorialBQ : public EnterNameTutorial {
public:
    float MessageXOffset() const override;
    void InstantiateTutorialParts() override;
};

class GoToBattleTutorialBQ : public GoToBattleTutorial {
public:
    void InstantiateTutorialParts() override;
};

class GoToModuleShopTutorialBQ : public GoToModuleShopTutorial {
public:
    void InstantiateTutorialParts() override;
};

// The vehicle-shop page with the module window shut: an arrow at the first tab.
class GoToModuleTabTutorialBQ : public GoToModuleShopTutorialBQ {
public:
    void OnTabChanged(engine::ui::ToggleButtonGroup* group);

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void OnEnable() override;
    void OnDisable() override;
};

// The module window open with the installed vehicle selected: an arrow at the window's buy button.
class BuyModuleUpgradeTutorialBQ : public BuyModuleUpgradeTutorial {
public:
    // The selected cell of the vehicle shop's vehicle group, the cell of vehicle i + 1 at i; -1 without it.
    static int32_t SelectedVehicleIndex();
    void OnTabChange(engine::ui::ToggleButtonGroup* group);

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void OnEnable() override;
    void OnDisable() override;
};

// The module window open with another vehicle selected: an arrow under the cell selected when it was made.
class GoToCurrentVehicleTutorialBQ : public BuyModuleUpgradeTutorialBQ {
public:
    static engine::ui::ToggleButton* SelectedVehicleItem();
    engine::GameObject* ArrowPointer() const { return arrowPointer.get(); }

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

private:
    engine::Ref<engine::GameObject> arrowPointer;
};

// The crew-shop page with the module window shut: an arrow at the first tab.
class GoToCrewTabTutorialBQ : public GoToCrewShopTutorial {
public:
    void OnTabChanged(engine::ui::ToggleButtonGroup* group);

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void OnEnable() override;
    void OnDisable() override;
};

// The module window open with another crew selected: an arrow under the cell selected when it was made.
class GoToCurrentCrewTutorialBQ : public BuyCrewTutorial {
public:
    static engine::ui::ToggleButton* SelectedCrewItem();
    engine::GameObject* ArrowPointer() const { return arrowPointer.get(); }

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

private:
    engine::Ref<engine::GameObject> arrowPointer;
};

// An arrow under the Back button once the chain's purchase has arrived, whatever the tutorial index.
class GoBackTutorialBQ : public GoBackTutorial {
public:
    bool IsActive() const override;
    void InstantiateTutorialParts() override;

    void Awake() override;
    void OnDestroy() override;
};

class SelectPatternTutorialBQ : public SelectPatternTutorial {
public:
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
};
