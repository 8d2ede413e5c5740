#pragma once

#include "engine/base/Object.h"
#include "game/tutorials/hangar/Tutorial.h"

// buyVehicle's steps: the main menu points at the ship shop, the shop at the cell of an affordable ship and
// then at its buy button, and once a ship is bought the main menu points at the To-Battle button. The
// controller of this title makes no group for them; a group that places them gets them working from the
// state the first step shares for the whole run.
class GoToVehicleShopTutorial : public Tutorial {
public:
    static constexpr int32_t BUY_NEW_VEHICLE_LESSON_VOICE = 30;

    // The money test: the first gold ship by position (not the starting ship 1) when the player can pay for
    // it, else the first silver one; only once the ship shop has been filled.
    static void CheckMoney(EventId id, EventInfo* info);
    // More than one owned ship besides the free one.
    static bool HasOtherVehicles();
    static bool HasEnoughMoneyToBuyVehicle();
    static void SetHasEnoughMoneyToBuyVehicle(bool value);
    static int32_t NeededShopVehicleCellId();
    static void SetNeededShopVehicleCellId(int32_t id);

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

protected:
    // The family's common start: the base's (once), the tutorial and the main menu, the money test. True
    // the first time.
    bool InitVehicleStep(EventId id, EventInfo* info);
    void StartStep(bool first, TutorialPages own);

    bool shownInLog = false;
};

// The shop's two pointers: the selected ship and whether any ship was installed while the step lived.
class VehicleShopStep : public GoToVehicleShopTutorial {
public:
    int32_t SelectedVehicleCellId() const { return selectedVehicleCellId; }
    bool JustInstalledVehicle() const { return justInstalledVehicle; }
    virtual void OnShopItemSelected(EventInfo_I& info);
    void OnVehicleInstall(EventInfo_I& info);

    void Init(EventId id, EventInfo* info) override;

    void Awake() override;
    void OnDestroy() override;

protected:
    // The shop's tests before the one on the selection.
    bool ShowsInShop() const;

    int32_t selectedVehicleCellId = 0;
    bool justInstalledVehicle = false;
};

// Points at the target ship's cell while another one is selected.
class SelectVehicleTutorial : public VehicleShopStep {
public:
    engine::GameObject* Arrow() const { return arrow.get(); }
    // Also refreshes, before the later refresh on the same selection.
    void OnShopItemSelected(EventInfo_I& info) override;
    void OnVehicleShopFilled(EventId id, EventInfo* info);
    void TryInstantiateArrow();

    bool IsActive() const override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> arrow;
};

// Points at the buy button while the target ship is selected.
class BuyVehicleTutorial : public VehicleShopStep {
public:
    static BuyVehicleTutorial* Instance();

    bool IsActive() const override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;
};

class GoToBattleAfterBuyingVehicleTutorial : public GoToVehicleShopTutorial {
public:
    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;
};
