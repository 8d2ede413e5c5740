/*
 * Redraws the module shop's window from the shop's selection and the installed vehicle's upgrades,
 * and turns button clicks into shop calls. Awake subscribes to the buttons, the wrapper's notifier
 * and the bus; almost every event then ends in UpdateElements, which recomputes the whole window
 * instead of patching parts of it. UpdateElements first decides which boxes are visible, then
 * fills the visible ones, then hands the texts and picture to ShowTexts, which relies on that
 * visibility being set. Nothing is drawn while the window is hidden, so opening it triggers a
 * redraw of its own.
 */
#include "game/hangar/HangarModuleWindow.h"

#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ModuleData.h"
#include "game/ui/PriceRenderer.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/ModuleShop.h"
#include "game/services/RewardedVideoController.h"
#include "game/ui/HangarPage.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(HangarModuleWindow, "HangarModuleWindow");
ENGINE_REGISTER_COMPONENT(HangarModuleWindowBQ, "HangarModuleWindowBQ");

namespace {

// An unset reference is skipped, so a window may lack some of these parts.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get())
        target->SetActive(shown);
}

// The titles whose picture is one per module type rather than one per text group.
constexpr Game picturePerType[] = {Game::Velmora,      Game::GrimHammer,  Game::SkyLancer,
                                   Game::DeepReign,    Game::HoverLance,  Game::OrbitLynx,
                                   Game::CloudDuelist, Game::RotorQuarrel};

}  // namespace

// Null when the label is unset or carries no localization agent; callers must check.
LabelLocalizationAgent* HangarModuleWindow::LevelLabelAgent() const {
    const engine::ui::Label* label = lblLevel.get();
    return label ? label->gameObject()->GetComponent<LabelLocalizationAgent>() : nullptr;
}

// Integer division truncates toward zero, which puts level 0 in the first group: (0 - 1) / 5 is 0,
// giving 1. Level 5 gives 4 / 5 + 1 = 1 and level 6 gives 5 / 5 + 1 = 2.
int32_t HangarModuleWindow::TextGroup(int32_t level) {
    return (level - 1) / 5 + 1;
}

// The wrapper decides when it is set, otherwise the component's own object does. An inactive
// parent counts as hidden too.
bool HangarModuleWindow::IsVisible() const {
    const StateActiveChangeNotifier* root = wrapper.get();
    return root ? root->gameObject()->activeInHierarchy() : gameObject()->activeInHierarchy();
}

// Returns without touching anything when there is no shop, no selected item, no installed vehicle
// or the window is hidden; the previous contents then stay as they were.
void HangarModuleWindow::UpdateElements() {
    const ModuleShop* shop = ModuleShop::Instance();
    if (!shop || !shop->SelectedShopItemScript() || !IsVisible())
        return;
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (!installed)
        return;
    const ModuleType type = shop->ModuleInViewType();
    const bool waiting = installed->IsWaitingForNeededModule(type);
    const bool maxed = installed->IsModuleUpgradedMaximally(type);
    // The free delivery needs both the profile's consent to offer it and the module in view being
    // the awaited one. While it is offered, the description and the listed objects give way to it.
    const bool free =
        ProfileInfo::IsNeededToShowBtnModuleDeliveryForAdsViewing() && installed->awaitedModule == type;

    SetShown(deliverBox, waiting);
    // Buying is offered only when the module is neither under delivery nor at its maximum.
    SetShown(buyingBox, !waiting && !maxed);
    SetShown(btnInstalled, maxed);
    SetShown(btnDeliverFree, free);
    if (lblDescription)
        lblDescription->gameObject()->SetActive(!free);
    for (const engine::Ref<engine::GameObject>& object : objectsToHideWhenBtnDeliveryForAdsViewingShown)
        SetShown(object, !free);

    if (waiting) {
        if (PriceRenderer* price = btnDeliverPriceRenderer.get())
            price->SetPrice(installed->GetQuickDeliveryPrice());
        if (engine::ui::Label* remaining = btnDeliveryTimeRemaining.get())
            remaining->SetText(installed->GetRemainingTimeString());
        const float share = installed->AwaitedModuleDeliveryProgress();
        if (ProgressBar* bar = deliverProgressBar.get())
            bar->SetPercentage(share);
        // This has to follow the first SetShown of deliverBox, which it overrides: at a progress
        // of practically zero the box is hidden again. buyingBox stays hidden as well, because
        // waiting is still true.
        if (std::abs(share) < 0.000001F)
            SetShown(deliverBox, false);
    } else if (!maxed) {
        if (PriceRenderer* price = btnBuyPriceRenderer.get())
            if (const ModuleData* data = shop->ModuleInViewData())
                price->SetPrice(data->GetPriceForNextUpgrade());
    }

    // Below the maximum the label names the level to be bought, at the maximum the level owned: an
    // owned level 3 shows "4", or "3" if 3 is the last. ShowTexts gets the owned level in both
    // cases.
    const int32_t level = installed->GetModuleLevel(type);
    if (LabelLocalizationAgent* agent = LevelLabelAgent())
        agent->SetParameter(std::to_string(maxed ? level : level + 1));
    ShowTexts(type, level);
}

// Builds the localization keys from type and text group: Tracks at level 7 falls in group 2, so
// the base key is "Module_Tracks2" and the title is looked up as "Module_Tracks2_Name".
void HangarModuleWindow::ShowTexts(ModuleType type, int32_t level) {
    const std::string typeName = engine::EnumName(type);
    const std::string baseKey = core::Format("Module_{0}{1}", typeName, TextGroup(level));
    // Only the first group of tracks in this one title has texts that differ by interface; for
    // everything else the suffix is empty and the plain key is used.
    const std::string suffix =
        GameData::IsGame(Game::Velmora) && baseKey == "Module_Tracks1" ? GameData::InterfaceShortName() : "";
    if (engine::ui::Label* title = lblTitle.get())
        title->SetText(Localizer::GetText(core::Format("{0}_Name{1}", baseKey, suffix)));
    // A description hidden in favour of the free delivery is not filled. Since UpdateElements sets
    // its visibility before calling here, the redraw that shows it again also fills it.
    if (engine::ui::Label* description = lblDescription.get();
        description && description->gameObject()->activeSelf())
        description->SetText(Localizer::GetText(core::Format("{0}_Description{1}", baseKey, suffix)));
    engine::ui::Sprite* picture = sprPicture.get();
    if (!picture)
        return;
    // This title has a picture for each text group, so the sprite name keeps the group number.
    if (GameData::IsGame(Game::CinderVale)) {
        picture->SetSprite(baseKey);
        return;
    }
    for (Game title : picturePerType)
        if (GameData::IsGame(title)) {
            // Cuts the group digit off, turning "Module_Tracks2" into "Module_Tracks". It removes
            // exactly one character, so it holds for groups 1 to 9, that is up to level 45. Titles
            // outside the list keep the picture they have.
            picture->SetSprite(baseKey.substr(0, baseKey.size() - 1));
            return;
        }
}

void HangarModuleWindow::OnClick(engine::GameObject* button) {
    ModuleShop* shop = ModuleShop::Instance();
    if (!shop || !button)
        return;
    if (button->name() == "btnBuy")
        shop->BuySelectedModule();
    else if (button->name() == "btnDeliver")
        shop->DeliverModule();
    else if (button->name() == "btnDeliverFree")
        DeliverForVideo();
}

void HangarModuleWindow::DeliverForVideo() {
    RewardedVideoController::Instance()->ShowRewardedVideoForServer(
        "ModuleDelivery", "delivery", "for the module delivery", [] {
            // The callback captures nothing and looks the shop up again, because the shop may be
            // gone by the time it runs.
            engine::Debug::Log("[Ads] the server delivers the module for the video");
            if (ModuleShop* shop = ModuleShop::Instance())
                shop->ChangeModuleManually();
        });
    Dispatcher::Send<EventId::RewardedVideoClicked>();
}

// UpdateElements ignores events while the window is hidden, so whatever changed in the meantime is
// caught up with here on opening.
void HangarModuleWindow::OnWrapperStateChanged(bool active) {
    if (active)
        UpdateElements();
}

// The countdown runs only while the delivery shown is the installed vehicle's.
void HangarModuleWindow::OnTimerTick(EventInfo_SimpleEvent&) {
    const ModuleShop* shop = ModuleShop::Instance();
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (HangarPage::isHangarControllerInitialized() && installed && shop &&
        installed->awaitedModule == shop->ModuleInViewType())
        UpdateElements();
}

// Adding and removing build the same delegate from this object and OnClick, which is how the
// removal finds what was added. Call it once with true and once with false; a second true would
// risk handling a click twice.
void HangarModuleWindow::SubscribeButtons(bool subscribe) {
    for (const engine::Ref<engine::GameObject>* object : {&btnBuy, &btnDeliver, &btnDeliverFree}) {
        engine::ui::Button* button = object->get() ? (*object)->GetComponent<engine::ui::Button>() : nullptr;
        if (!button)
            continue;
        if (subscribe)
            button->clicked() += engine::MakeDelegate(this, &HangarModuleWindow::OnClick);
        else
            button->clicked() -= engine::MakeDelegate(this, &HangarModuleWindow::OnClick);
    }
}

void HangarModuleWindow::Awake() {
    instance.Take(this);
    SubscribeButtons(true);
    if (StateActiveChangeNotifier* root = wrapper.get())
        root->OnActiveStateChanged.Add(
            engine::MakeDelegate(this, &HangarModuleWindow::OnWrapperStateChanged));
    Dispatcher::Subscribe<EventId::TimerTick, &HangarModuleWindow::OnTimerTick>(this);
    Dispatcher::Subscribe<EventId::VehiclesUpgradesReceived, &HangarModuleWindow::OnVehiclesUpgradesReceived>(
        this);
    Dispatcher::Subscribe<EventId::ModuleSelected, &HangarModuleWindow::OnModuleSelected>(this);
    Dispatcher::Subscribe<EventId::ModuleReceived, &HangarModuleWindow::OnModuleReceived>(this);
}

// Undoes each subscription of Awake; one added there needs its counterpart here, or the bus would
// keep a handler to a destroyed window.
void HangarModuleWindow::OnDestroy() {
    SubscribeButtons(false);
    if (StateActiveChangeNotifier* root = wrapper.get())
        root->OnActiveStateChanged.Remove(
            engine::MakeDelegate(this, &HangarModuleWindow::OnWrapperStateChanged));
    Dispatcher::Unsubscribe<EventId::TimerTick, &HangarModuleWindow::OnTimerTick>(this);
    Dispatcher::Unsubscribe<EventId::VehiclesUpgradesReceived,
                            &HangarModuleWindow::OnVehiclesUpgradesReceived>(this);
    Dispatcher::Unsubscribe<EventId::ModuleSelected, &HangarModuleWindow::OnModuleSelected>(this);
    Dispatcher::Unsubscribe<EventId::ModuleReceived, &HangarModuleWindow::OnModuleReceived>(this);
    instance.Release(this);
}

// A reference left out of this list is not seen by the visitor and keeps its default, which the
// null checks above treat as a missing part.
void HangarModuleWindow::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("sprPicture", sprPicture);
    f("lblTitle", lblTitle);
    f("lblDescription", lblDescription);
    f("lblLevel", lblLevel);
    f("btnDeliveryTimeRemaining", btnDeliveryTimeRemaining);
    f("buyingBox", buyingBox);
    f("btnBuy", btnBuy);
    f("deliverBox", deliverBox);
    f("btnDeliver", btnDeliver);
    f("btnDeliverFree", btnDeliverFree);
    f("btnInstalled", btnInstalled);
    f("btnBuyPriceRenderer", btnBuyPriceRenderer);
    f("btnDeliverPriceRenderer", btnDeliverPriceRenderer);
    f("deliverProgressBar", deliverProgressBar);
    f("objectsToHideWhenBtnDeliveryForAdsViewingShown", objectsToHideWhenBtnDeliveryForAdsViewingShown);
}

engine::GameObject* HangarModuleWindowBQ::Wrapper() const {
    const StateActiveChangeNotifier* root = wrapper.get();
    return root ? root->gameObject() : nullptr;
}
