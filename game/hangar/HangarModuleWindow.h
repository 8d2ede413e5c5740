#pragma once

#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/ModuleType.h"
#include "game/data/fwd.h"
#include "game/ui/fwd.h"

class PriceRenderer;

// The module shop's window: the selected module's level, name, description and picture, and either the
// price of its next level, its running delivery with the time left and the hastening price, or the mark that
// it is at its maximum. Everything is recomputed from the installed vehicle's owned state on each redraw.
class HangarModuleWindow : public engine::Script {
public:
    engine::Ref<StateActiveChangeNotifier> wrapper;
    engine::Ref<engine::ui::Sprite> sprPicture;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblDescription;
    engine::Ref<engine::ui::Label> lblLevel;
    engine::Ref<engine::ui::Label> btnDeliveryTimeRemaining;
    engine::Ref<engine::GameObject> buyingBox;
    engine::Ref<engine::GameObject> btnBuy;
    engine::Ref<engine::GameObject> deliverBox;
    engine::Ref<engine::GameObject> btnDeliver;
    engine::Ref<engine::GameObject> btnDeliverFree;
    engine::Ref<engine::GameObject> btnInstalled;
    engine::Ref<PriceRenderer> btnBuyPriceRenderer;
    engine::Ref<PriceRenderer> btnDeliverPriceRenderer;
    engine::Ref<ProgressBar> deliverProgressBar;
    std::vector<engine::Ref<engine::GameObject>> objectsToHideWhenBtnDeliveryForAdsViewingShown;

    static HangarModuleWindow* Instance() { return instance; }
    engine::GameObject* BtnBuy() const { return btnBuy.get(); }
    LabelLocalizationAgent* LevelLabelAgent() const;

    // The text group of a level: 1 for levels 0 to 5, 2 for 6 to 10, and so on.
    static int32_t TextGroup(int32_t level);

    virtual void UpdateElements();
    // By the clicked object's name: "btnBuy" buys, "btnDeliver" hastens, "btnDeliverFree" plays a rewarded
    // video for the delivery; other names do nothing.
    virtual void OnClick(engine::GameObject* button);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void OnWrapperStateChanged(bool active);
    virtual void OnTimerTick(EventInfo_SimpleEvent&);
    virtual void OnVehiclesUpgradesReceived(EventInfo_SimpleEvent&) { UpdateElements(); }
    virtual void OnModuleSelected(EventInfo_I&) { UpdateElements(); }
    virtual void OnModuleReceived(EventInfo_U&) { UpdateElements(); }

private:
    // The scene cannot bind a click to OnClick, so the window listens to its own buttons.
    void SubscribeButtons(bool subscribe);
    bool IsVisible() const;
    void ShowTexts(ModuleType type, int32_t level);
    // The awaited module for a watched video, which the server delivers.
    static void DeliverForVideo();

    static constexpr core::InstanceSlot<HangarModuleWindow> instance{};
};

// The animal title's module window, opened inside the vehicle-shop and crew-shop pages.
class HangarModuleWindowBQ : public HangarModuleWindow {
public:
    // None when the module window is not the animal title's.
    static HangarModuleWindowBQ* Instance() {
        return dynamic_cast<HangarModuleWindowBQ*>(HangarModuleWindow::Instance());
    }
    // The window's root, active while it is open.
    engine::GameObject* Wrapper() const;
};
