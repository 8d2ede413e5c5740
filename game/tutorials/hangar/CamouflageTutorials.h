#pragma once

#include "engine/base/Object.h"
#include "game/tutorials/hangar/Tutorial.h"

// buyCamouflage's steps: the main menu points at the camouflage shop, the shop at the rent button of the
// selected camouflage, and once a camouflage is rented the main menu points at the To-Battle button. The
// first step owns the family's profile queries and the state its members share for the whole run.
class GoToPatternShopTutorial : public Tutorial {
public:
    static constexpr int32_t BUY_CAMOUFLAGE_LESSON_VOICE = 29;

    // The player already has a camouflage of their own: on the free ship one beyond the one it comes with.
    static bool HasCamouflage();
    // The cheapest non-VIP camouflage of the first currency whose cheapest the player can pay, silver before
    // gold; when there is one its id becomes NeededPatternCellId.
    static bool HasEnoughMoneyToBuyCamouflage();
    static bool CanBuySelectedCamouflage();
    static void SetCanBuySelectedCamouflage(bool value);
    static int32_t NeededPatternCellId();
    static void SetNeededPatternCellId(int32_t id);

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

protected:
    // The family's common start: the base's, the tutorial and the main menu, and the mark when a camouflage
    // is already had. True the first time.
    bool InitCamouflageStep(EventId id, EventInfo* info);
    // The go-to-shop step's tests on the step's own page.
    bool ShowsOnItsPage() const;
    void StartStep(bool first, TutorialPages own);

    bool shownInLog = false;
};

// Points at the cell of the camouflage the tutorial aims at while another one is selected.
class SelectPatternTutorial : public GoToPatternShopTutorial {
public:
    int32_t SelectedPatternCellId() const { return selectedPatternCellId; }
    engine::GameObject* Arrow() const { return arrow.get(); }

    void OnShopItemSelected(EventInfo_I& info);
    void OnPatternShopFilled(EventId id, EventInfo* info);
    void TryInstantiateArrow();

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

private:
    int32_t selectedPatternCellId = 0;
    engine::Ref<engine::GameObject> arrow;
};

class BuyPatternTutorial : public GoToPatternShopTutorial {
public:
    // The live purchase step; none when there is none.
    static BuyPatternTutorial* Instance();

    bool JustReceivedCamouflage() const { return justReceivedCamouflage; }
    void OnCamouflageBought(EventInfo_I& info);

    // Also decides whether the selected camouflage can be taken.
    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

private:
    bool justReceivedCamouflage = false;
};

class GoToBattleAfterBuyingCamoTutorial : public GoToPatternShopTutorial {
public:
    static GoToBattleAfterBuyingCamoTutorial* Instance();

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;
    // Ends the whole group without marking anything: the controller marked the tutorial at the rental.
    void CloseTutorial(EventId id, EventInfo* info) override;

    void Awake() override;
    void OnDestroy() override;
};
