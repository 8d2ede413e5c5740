#pragma once

#include "engine/base/Object.h"
#include "engine/ui/fwd.h"
#include "game/tutorials/hangar/Tutorial.h"

class ActionBoxModuleBQ;
class VehicleShopBQ;

// The animal title teaches buying a booster where the others teach a camouflage; its boosters are a
// vehicle's owned decals.
class BuyBoosterTutorialBase {
public:
    // On the free starter vehicle a second decal; on any other, a decal on any owned vehicle.
    static bool HasBooster();
    static bool HasEnoughMoneyToBuyBooster() { return true; }
};

// The main menu's message to the booster shop.
class GoToBoosterShopTutorialBQ : public Tutorial {
public:
    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;

    void Awake() override;

protected:
    // Its tutorial is current, the booster not yet owned, and the module steps no longer point to battle.
    bool Teaching() const;
    void LogStart();

    engine::Ref<VehicleShopBQ> vehicleShopBQ;

private:
    bool startLogged = false;
};

// The arrow at the module-shop button on the pages from which the booster shop is reached.
class GoToBoosterShopArrowBQ : public Tutorial {
public:
    static bool IsOnPageToEnableOn();

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
};

// In the vehicle-shop window: an arrow beside the booster tab while it is not chosen.
class GoToBoosterTabTutorialBQ : public GoToBoosterShopTutorialBQ {
public:
    bool BoosterTabSelected() const;
    void OnWorkshopTabChange(engine::ui::ToggleButtonGroup* group);

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;

    void Awake() override;
    void OnDestroy() override;
};

// With the first vehicle and the booster tab chosen, the arrow at the rent button.
class BuyBoosterTutorialBQ : public GoToBoosterTabTutorialBQ {
public:
    static BuyBoosterTutorialBQ* Instance();

    void OnVehicleChange(engine::ui::ToggleButtonGroup* group);

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

protected:
    engine::Ref<ActionBoxModuleBQ> actionBoxModuleBQ;
};

class GoToBattleAfterBuyingBoosterBQ : public GoToBoosterShopTutorialBQ {
public:
    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;

    void Awake() override;
    void OnDestroy() override;
};

// The arrow at the installed vehicle's cell while another vehicle is selected.
class GoToCurrentVehicleTutorialBoosterBQ : public BuyBoosterTutorialBQ {
public:
    // 0, with an error logged, without the shop's vehicle group.
    int32_t SelectedVehicleIndex() const;
    engine::ui::ToggleButton* SelectedVehicleItem() const;
    engine::GameObject* ArrowPointer() const { return arrowPointer.get(); }
    void OnTabChange(engine::ui::ToggleButtonGroup* group);

    bool IsActive() const override;
    void Init(EventId id, EventInfo* info) override;
    void InstantiateTutorialParts() override;
    engine::Routine RefreshingRoutine() override;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> arrowPointer;
};
