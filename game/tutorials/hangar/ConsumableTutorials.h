#pragma once

#include "game/tutorials/hangar/Tutorial.h"

// buyConsumable's steps, made in the animal title only: the main menu points at the consumables page, the
// page beside its tabs, and once a consumable is owned the main menu points at the To-Battle button. None
// shows to a player below every consumable's availability level.
class GoToAmmunitionTutorial : public Tutorial {
public:
    // Some consumable of the profile's inventory is held at least once.
    static bool HasConsumable();
    // Some consumable of the catalogue is available below the player's level.
    static bool HasRequiredLevel();

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

protected:
    // The consumable steps' common start, once: the base's, the tutorial and main menu, and the mark when a
    // consumable is already owned. False when the step had started before.
    bool InitConsumableStep(EventId id, EventInfo* info);
    // Marks buyConsumable done and says so, without a save, when a consumable is owned.
    static void MarkIfOwned();

    bool shownInLog = false;
};

// The consumables page: an arrow beside its tabs.
class BuyAmmunitionTutorial : public GoToAmmunitionTutorial {
public:
    // The live purchase step; none when there is none.
    static BuyAmmunitionTutorial* Instance();

    void Init(EventId id, EventInfo* info) override;
    // Only the animal title's consumables page has the tabs it points at.
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;
};

class GoToBattleAfterBuyAmmunition : public GoToAmmunitionTutorial {
public:
    static GoToBattleAfterBuyAmmunition* Instance();

    // Whatever the tutorial index: a consumable owned is enough.
    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;
    // Ends the whole group without marking anything: the steps' start or the chooser records the purchase.
    void CloseTutorial(EventId id, EventInfo* info) override;

    void Awake() override;
    void OnDestroy() override;
};
