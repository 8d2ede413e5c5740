#pragma once

#include "engine/ui/fwd.h"
#include "game/tutorials/hangar/Tutorial.h"

// crewUpgrade's steps: the main menu points at the crew shop, the shop at the module window's buy button
// while the installed crew is selected, and once a crew has been levelled up the main menu points at the
// To-Battle button. Only the animal title's group makes them; this title is done before it.
class GoToCrewShopTutorial : public Tutorial {
public:
    // Some crew of the player stands at level 2 or above.
    static bool HasUpgradedCrew();

    bool IsActive() const override;
    // Each call tests the crews again and refreshes; only the base's start runs once.
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

protected:
    void InitCrewStep(EventId id, EventInfo* info);
    void NoteStart(TutorialPages own);

    bool startLogged = false;
    bool shownInLog = false;
};

class BuyCrewTutorial : public GoToCrewShopTutorial {
public:
    static BuyCrewTutorial* Instance();

    // The selected entry of the crew shop's list; -1 without the shop.
    static int32_t SelectedCrewIndex();
    bool JustUpgradedCrew() const { return justUpgradedCrew; }
    void OnCrewUpgraded(EventId id, EventInfo* info);
    void OnTabChange(engine::ui::ToggleButtonGroup* group);

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FollowTabs(bool on);

    bool justUpgradedCrew = false;
};

class GoToBattleAfterCrewUpgradeTutorial : public GoToCrewShopTutorial {
public:
    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;
    // Ends the whole group without marking anything: the controller marked the tutorial at the level-up.
    void CloseTutorial(EventId id, EventInfo* info) override;

    void Awake() override;
    void OnDestroy() override;
};
