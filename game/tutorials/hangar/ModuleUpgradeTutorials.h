#pragma once

#include "game/tutorials/hangar/Tutorial.h"

// vehicleUpgrade's steps: the main menu points at the module shop, the shop at its buy button, and once the
// upgrade has arrived the shop points back and the main menu at the To-Battle button.
class GoToModuleShopTutorial : public Tutorial {
public:
    static constexpr int32_t VEHICLE_UPGRADE_LESSON_VOICE = 28;

    // Some owned ship has a module at level 1 or above.
    static bool HasUpgradedModule();

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

protected:
    // The module steps' common start: the base's, the tutorial and main menu, and the mark when a module is
    // already upgraded. True the first time.
    bool InitModuleStep(EventId id, EventInfo* info);

    bool shownInLog = false;
};

class BuyModuleUpgradeTutorial : public GoToModuleShopTutorial {
public:
    // The live purchase step; none when there is none.
    static BuyModuleUpgradeTutorial* Instance();

    bool JustReceivedModule() const { return justReceivedModule; }
    void OnModuleReceived(EventId id, EventInfo* info);

    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

private:
    bool justReceivedModule = false;
};

class GoToBattleAfterModuleUpgradeTutorial : public GoToModuleShopTutorial {
public:
    static GoToBattleAfterModuleUpgradeTutorial* Instance();

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;
    // Ends the whole group, without marking anything: the controller marked the tutorial when the module
    // arrived.
    void CloseTutorial(EventId id, EventInfo* info) override;

    void Awake() override;
    void OnDestroy() override;
};

// Points at the Back button on the page and tutorial the controller gives it, once that tutorial's purchase
// has arrived.
class GoBackTutorial : public Tutorial {
public:
    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

private:
    bool shownInLog = false;
};
