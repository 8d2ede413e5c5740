#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/data/fwd.h"
#include "game/hangar/ActionBoxType.h"

class ActionBoxBase;
class HangarBuyingBox;
class HangarSaleBuyingBox;
class HangarSaleRentBox;
class HangarRentBox;
class HangarRentingBox;
class DiscountRenderer;

// The panel under a shop strip: one widget per kind of action, exactly the one of the offered kind shown
// and filled from the entry (prices, VIP mark, level lock, rent texts and progress) and kept up to date.
// A press on a widget's button is only announced (ActionBoxButtonClicked): the shop whose page is open acts.
class ActionBoxModule : public engine::Script {
public:
    // Carried by the click announcement: the pressed button's lock and unlock, or none.
    using ButtonAction = std::function<void()>;
    // What a click announcement holds.
    struct Click {
        ActionBoxType type = ActionBoxType::None;
        ButtonAction lockAction;
        ButtonAction unlockAction;
        std::optional<int32_t> targetId;
    };

    engine::Ref<HangarBuyingBox> buyingBox;
    engine::Ref<HangarSaleBuyingBox> saleBuyingBox;
    engine::Ref<HangarSaleRentBox> saleRentBox;
    engine::Ref<ActionBoxBase> recieveFreeTankBox;
    engine::Ref<HangarRentBox> rentBox;
    engine::Ref<HangarRentingBox> rentingBox;
    engine::Ref<HangarRentingBox> rentedBox;
    engine::Ref<ActionBoxBase> installBox;
    engine::Ref<ActionBoxBase> installedBox;
    engine::Ref<ActionBoxBase> inaccessibleBox;
    engine::Ref<ActionBoxBase> comingSoonBox;

    static ActionBoxModule* Instance() { return instance; }
    // The announcement's content; none for a payload that is not one.
    static std::optional<Click> ReadClick(const EventInfo_U& info);

    HangarBuyingBox* BuyingBox() const;
    HangarRentBox* RentBox() const;
    ActionBoxType CurType() const { return curType; }
    IShopItemData* CurData() const { return curData; }
    // The widget registered for the kind, or null.
    ActionBoxBase* Box(ActionBoxType type) const;

    // Shows the widget of the kind alone (none when the kind has none) and fills it from the entry.
    void Setup(ActionBoxType type, IShopItemData* data);
    // Fills the shown widget again from the last entry; nothing while the box is hidden.
    virtual void UpdateActionBox();
    // The pressed button's announcement, with a lock and an unlock when the button can be shown inactive.
    virtual void OnClick(engine::GameObject* pressed);
    void OnModuleLevelUp(int32_t moduleType, int32_t level);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Registers each set widget under its kind and listens to its buttons.
    void Register(ActionBoxType type, ActionBoxBase* box);
    void RegisterCommonBoxes();
    void SubscribeEvents();
    // The fill of the ship and animal titles' hangar boxes.
    void Fill();
    // The shown widget's buy button active or greyed as `active`.
    void SetBuyButtonActive(bool active) const;
    void SendClick(engine::GameObject* pressed, std::optional<int32_t> targetId) const;

    virtual void OnVehicleSelected(EventInfo_I&);
    virtual void OnPatternSelected(EventInfo_I&);
    virtual void OnDecalSelected(EventInfo_I&);
    virtual void OnPageChanged(EventInfo_U& info);
    virtual void OnTimerTick(EventInfo_SimpleEvent&);
    virtual void OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&);
    bool IsRentRunning() const;

    std::vector<std::pair<ActionBoxType, engine::Ref<ActionBoxBase>>> boxes;
    ActionBoxType curType = ActionBoxType::None;
    IShopItemData* curData = nullptr;
    static constexpr core::InstanceSlot<ActionBoxModule> instance{};

private:
    void OnButtonClicked(engine::GameObject* pressed);
};

// A box with a root object to show or hide, whose buy button can be greyed for one refill on request.
class WrappedActionBoxModule : public ActionBoxModule {
public:
    engine::Ref<engine::GameObject> wrapper;

    // The buy button of the next refill is shown active or greyed; every refill makes it active again.
    void SetButtonsActive(bool value) { isButtonsActive = value; }
    engine::GameObject* Wrapper() const { return wrapper.get(); }
    void SetActiveWrapper(bool value);
    void UpdateActionBox() override;

    void Fields(engine::FieldVisitor& f) override;

private:
    bool isButtonsActive = true;
};

// The ship title's box: a wrapped box with an UnInstall widget.
class ActionBoxModuleDR : public WrappedActionBoxModule {
public:
    engine::Ref<ActionBoxBase> uninstallBox;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;
};

// The animal title's box under its shops, which hold it themselves; it ignores vehicle and decal choices.
class ActionBoxModuleBQ : public WrappedActionBoxModule {
public:
    // Whether the booster shop shows; the appearance shops connect it.
    static inline core::Hook<bool()> isBoosterShopShown{"ActionBoxModuleBQ::isBoosterShopShown"};

    void Awake() override;

protected:
    void OnVehicleSelected(EventInfo_I&) override {}
    void OnDecalSelected(EventInfo_I&) override {}
    void OnTimerTick(EventInfo_SimpleEvent&) override;
};

// The animal title's small box inside each shop cell; it listens to nothing and names its cell's target in
// its click announcement.
class ActionBoxItemBQ : public ActionBoxModule {
public:
    engine::Ref<ActionBoxBase> uninstallBox;
    engine::Ref<engine::GameObject> teasingBox;
    engine::Ref<DiscountRenderer> discountRenderer;

    int32_t TargetId() const { return targetId; }
    // In teasing mode the next refill greys the buy button.
    void Setup(ActionBoxType type, IShopItemData* item, int32_t target, bool teasingMode);
    void UpdateActionBox() override;
    void OnClick(engine::GameObject* pressed) override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    int32_t targetId = 0;
    bool isTeasingMode = false;
};
