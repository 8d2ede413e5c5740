/*
 * Draws the hangar's cards for the installed vehicle, the installed crew, consumables and super
 * weapons, and turns clicks on them into page changes, purchases or bus events. The vehicle and
 * crew cards read the profile when they wake and whenever they are enabled. A consumable card gets
 * its id and target panel in Initialize and redraws on language, inventory and profile events. Its
 * selection goes in a circle: a click sends a change request, and the check box is set again from
 * the panel's contents at the next redraw. The super weapon card builds on the consumable card and
 * adds a countdown that removes an expired weapon from the profile.
 */
#include "game/bank/HangarInventoryItems.h"

#include <cmath>
#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/bank/ConsumableItemInfoPage.h"
#include "game/bank/ConsumablesPage.h"
#include "game/bank/SuperWeaponInfoPage.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarController.h"
#include "game/services/AnalyticsDispatcher.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(TankInventoryItem, "TankInventoryItem");
ENGINE_REGISTER_COMPONENT(CrewInventoryItem, "CrewInventoryItem");
ENGINE_REGISTER_COMPONENT(HangarConsumableItem, "HangarConsumableItem");
ENGINE_REGISTER_COMPONENT(HangarSuperWeaponItem, "HangarSuperWeaponItem");

namespace {

// Accepts null, so a card may leave out any of its elements.
void Show(engine::Component* element, bool shown) {
    if (element)
        element->gameObject()->SetActive(shown);
}

// Picture, VIP mark and name of a shop entry; all three hidden without one.
template <class Info>
void ShowEntry(const Info* info, engine::ui::Sprite* image, engine::ui::Sprite* vipIcon,
               engine::ui::Label* text, const std::string& name) {
    // The name arrives as a separate argument because vehicles and crews keep it in differently
    // named fields. Info itself has to offer IsForVip and HangarShopItemSprite.
    Show(image, info != nullptr);
    Show(vipIcon, info && info->IsForVip());
    Show(text, info != nullptr);
    if (!info)
        return;
    if (image)
        image->SetSprite(info->HangarShopItemSprite());
    if (text)
        text->SetText(name);
}

}  // namespace

void TankInventoryItem::UpdateElements() {
    const VehicleInfo* vehicle = ProfileInfo::InstalledVehicleInfo();
    // The arguments are evaluated even when no vehicle is installed, hence the test before
    // vehicleName is read.
    ShowEntry(vehicle, image.get(), vipIcon.get(), text.get(),
              vehicle ? vehicle->vehicleName : std::string());
    if (vehicle)
        UpdateDecalTime();
}

void TankInventoryItem::UpdateDecalTime() {
    engine::ui::Label* label = time.get();
    if (!label)
        return;
    const VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades();
    // The selected decal may not be among the owned ones, and at() would throw for a missing key.
    // In that case, or without upgrades, the label shows the default text.
    if (!upgrades || !upgrades->OwnedDecals().contains(upgrades->DecalId())) {
        label->SetText(defaultZeroTimeStr);
        return;
    }
    const float left = upgrades->OwnedDecals().at(upgrades->DecalId()).RemainingTimeInSecondsFloat();
    // The cast drops the fraction, so 59.9 seconds left are shown as 59.
    label->SetText(Clock::GetTimerString(static_cast<int64_t>(left), false));
}

void TankInventoryItem::OnTimerTick(EventInfo_SimpleEvent&) {
    if (ProfileInfo::InstalledVehicleInfo())
        UpdateDecalTime();
}

void TankInventoryItem::OnClick(engine::GameObject*) {
    GUIPager::SetActivePage("VehicleShopWindow", true, -1);
}

void TankInventoryItem::Awake() {
    UpdateElements();
    // The click handler stays from Awake to OnDestroy, while the timer subscription lasts only
    // from OnEnable to OnDisable, so a disabled card does no work on ticks.
    if (uiItem)
        uiItem->clicked() += engine::MakeDelegate(this, &TankInventoryItem::OnClick);
}

void TankInventoryItem::OnEnable() {
    Show(image.get(), false);
    Show(vipIcon.get(), false);
    Show(text.get(), false);
    UpdateElements();
    // The flag pairs each subscription with one removal, however often the two callbacks run.
    if (!ticking) {
        ticking = true;
        Dispatcher::Subscribe<EventId::TimerTick, &TankInventoryItem::OnTimerTick>(this, 3);
    }
}

void TankInventoryItem::OnDisable() {
    if (ticking) {
        ticking = false;
        Dispatcher::Unsubscribe<EventId::TimerTick, &TankInventoryItem::OnTimerTick>(this);
    }
}

void TankInventoryItem::OnDestroy() {
    // Ends the timer subscription if it is still active; after an earlier OnDisable the flag makes
    // this call do nothing.
    OnDisable();
    if (uiItem)
        uiItem->clicked() -= engine::MakeDelegate(this, &TankInventoryItem::OnClick);
}

void TankInventoryItem::Fields(engine::FieldVisitor& f) {
    f("uiItem", uiItem);
    f("image", image);
    f("vipIcon", vipIcon);
    f("text", text);
    f("timerIcon", timerIcon);
    f("time", time);
    f("defaultZeroTimeStr", defaultZeroTimeStr);
}

// Works like the vehicle card but has no countdown, so it needs no timer subscription.
void CrewInventoryItem::UpdateElements() {
    const CrewInfo* crew = ProfileInfo::InstalledCrewInfo();
    ShowEntry(crew, image.get(), vipIcon.get(), text.get(), crew ? crew->crewName : std::string());
}

void CrewInventoryItem::OnClick(engine::GameObject*) {
    GUIPager::SetActivePage("CrewShopPage", true, -1);
}

void CrewInventoryItem::Awake() {
    UpdateElements();
    if (uiItem)
        uiItem->clicked() += engine::MakeDelegate(this, &CrewInventoryItem::OnClick);
}

void CrewInventoryItem::OnEnable() {
    Show(image.get(), false);
    Show(vipIcon.get(), false);
    Show(text.get(), false);
    UpdateElements();
}

void CrewInventoryItem::OnDestroy() {
    if (uiItem)
        uiItem->clicked() -= engine::MakeDelegate(this, &CrewInventoryItem::OnClick);
}

void CrewInventoryItem::Fields(engine::FieldVisitor& f) {
    f("uiItem", uiItem);
    f("image", image);
    f("vipIcon", vipIcon);
    f("text", text);
}

namespace {

void SetLabel(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (label)
        label->SetText(text);
}

// Returns null when the root, the named child or its Button is missing; BindButtons skips such a
// button.
engine::ui::Button* ChildButton(engine::Transform* root, const char* name) {
    engine::Transform* child = root ? root->Find(name) : nullptr;
    return child ? child->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
}

}  // namespace

// Looks the entry up again on each call. The result can be null for an id without an entry, as may
// be the case before Initialize has run.
const ConsumableInfo* HangarConsumableItem::Data() const {
    return ConsumableInfo::GetInfo(ConsumableId);
}

int32_t HangarConsumableItem::Count() const {
    // The ownership test comes first because at() throws for an id that is not in the inventory.
    return ProfileInfo::HaveConsumable(ConsumableId)
               ? ProfileInfo::consumableInventory->at(ConsumableId).count
               : 0;
}

bool HangarConsumableItem::IsAlive() const {
    // Count() also guards the lookup after it: with nothing owned the expression ends before at().
    // With a deathTime of 1000 the item is alive at 999 and no longer at 1000.
    return Count() >= 1 &&
           ProfileInfo::consumableInventory->at(ConsumableId).deathTime - GameData::CurrentTimeStamp() > 0;
}

engine::Vector2 HangarConsumableItem::GetSize() const {
    return sizeBg ? sizeBg->Size() : engine::Vector2{};
}

void HangarConsumableItem::Initialize(const std::vector<std::any>& parameters) {
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. The value
    // must be exactly an int32_t; any other integer type is ignored and the id stays as it was.
    if (!parameters.empty())
        if (const int32_t* id = std::any_cast<int32_t>(&parameters[0]))
            ConsumableId = *id;
    // The panel has to be stored as InventoryBase* itself. A pointer to a derived class does not
    // match the cast and leaves targetInventoryPanel unchanged.
    if (parameters.size() > 1)
        if (const auto* common = std::any_cast<ParamDict>(&parameters[1]))
            if (auto found = common->find("inventoryPanel"); found != common->end())
                if (InventoryBase* const* panel = std::any_cast<InventoryBase*>(&found->second))
                    targetInventoryPanel = *panel;
    // Redraws even if nothing was taken from the parameters.
    UpdateElements();
}

engine::Transform* HangarConsumableItem::MainTransform() const {
    return transform();
}

void HangarConsumableItem::UpdateElements() {
    const ConsumableInfo* info = Data();
    if (!info)
        return;
    SetLabel(lblCount, std::to_string(Count()));
    SetLabel(lblEffect, info->LocalizedBonus());
    SetLabel(lblDescription, info->LocalizedDescription(true));
    SetLabel(lblNameNoParams, info->LocalizedDescription(false));
    if (setPriceScript)
        setPriceScript->SetPrice(info->Price());
    for (const engine::Ref<engine::ui::Sprite>& sprite : sprites)
        if (sprite)
            sprite->SetSprite(info->GetIcon(useConsumableSpriteWithFrame));
    if (vipIconWrapper)
        vipIconWrapper->SetActive(info->isVip);
    // A countToBuy of 5 gives "5", a space and the localized word for pieces.
    SetLabel(lblLotSize, core::Format("{0} {1}", info->countToBuy, Localizer::GetText("pieces")));
    // A redraw can deactivate the button but never activates it; in this class only the second
    // callback passed to BuyConsumable does that.
    if (info->isHidden && btnBuy)
        btnBuy->SetActivated(false);
    if (checkBox_ForBattle) {
        InventoryBase* panel = targetInventoryPanel.get();
        // The box mirrors the panel: it is on only if the panel exists, is awake and holds an item
        // with this id.
        checkBox_ForBattle->SetIsOn(panel && panel->IsAwaked() &&
                                    panel->HasFactoryItemWithContentId(ConsumableId));
    }
}

void HangarConsumableItem::OnClick(engine::GameObject* button) {
    // Tests the sender's name, so a click from any other object buys nothing.
    if (!button || button->name() != "btnBuy")
        return;
    const ConsumableInfo* info = Data();
    if (!info)
        return;
    if (info->IsEnabledByVipStatus()) {
        ConsumablesPage* page = ConsumablesPage::Instance();
        if (!page)
            return;
        // The page may call back after this card has been destroyed, so both callbacks test the
        // reference. The first deactivates the buy button and the second activates it.
        const engine::Ref<HangarConsumableItem> self(this);
        page->BuyConsumable(
            ConsumableId,
            [self] {
                if (self && self->btnBuy)
                    self->btnBuy->SetActivated(false);
            },
            [self] {
                if (self && self->btnBuy)
                    self->btnBuy->SetActivated(true);
            });
        return;
    }
    // Without the required VIP status nothing is bought. The click is announced with the item's id
    // and the player is taken to the VIP shop; the callback carries its own copy of the id and so
    // does not depend on this card.
    EventInfo_I clicked(ConsumableId);
    Dispatcher::Send<EventId::VipConsumableClicked>(clicked);
    HangarController::NavigateToVipShop(true, {},
                                        [id = ConsumableId] { AnalyticsDispatcher::StartVipChain(id); });
}

void HangarConsumableItem::OnItemClick(engine::GameObject*) {
    if (!checkBox_ForBattle)
        return;
    // Asks for the opposite of what the box shows, without changing the box. If it is on, the
    // values are the id, false and -1.
    EventInfo_U request(engine::rooms::Array{engine::rooms::Value(ConsumableId),
                                             engine::rooms::Value(!checkBox_ForBattle->isOn()),
                                             engine::rooms::Value(int32_t{-1})});
    Dispatcher::Send<EventId::ChangeConsumableInventoryState>(request);
}

void HangarConsumableItem::GoToConsumableItemPage(engine::GameObject*) {
    ParamDict data;
    data.Add(ConsumableItemInfoPage::PARAM_ConsumableItemInfo, Data());
    GUIPager::SetActivePage(ConsumableItemInfoPage::PAGE_NAME, true, -1, std::move(data));
}

// BindButtons connects btnInfo to this method on a super weapon card and to GoToConsumableItemPage
// on any other.
void HangarConsumableItem::GoToSuperWeaponPage(engine::GameObject*) {
    ParamDict data;
    data.Add(SuperWeaponInfoPage::PARAM_SuperWeaponInfo, Data());
    GUIPager::SetActivePage(SuperWeaponInfoPage::PAGE_NAME, true, -1, std::move(data));
}

void HangarConsumableItem::OnToggle(engine::ui::ToggleButton* toggle) {
    if (toggle)
        AudioDispatcher::PlayClip(
            toggle->isOn() ? UIHangarSoundEnum::ConsumableSet : UIHangarSoundEnum::ConsumableUnset, false);
}

void HangarConsumableItem::OnStateChanged(EventInfo_U& info) {
    // The first value is the id of the item that changed. The test for an empty list has to come
    // before the indexing, and changes to other items cause no redraw here.
    if (!info.objects.empty() && info[0].AsInt(-1) == ConsumableId)
        UpdateElements();
}

void HangarConsumableItem::OnRedraw(EventInfo_SimpleEvent&) {
    UpdateElements();
}

// Both branches have to list the same events; one missing from the second would leave the bus with
// a handler of a destroyed card.
void HangarConsumableItem::Subscribe(bool subscribe) {
    if (subscribe) {
        Dispatcher::Subscribe<EventId::OnLanguageChange, &HangarConsumableItem::OnRedraw>(this, 3);
        Dispatcher::Subscribe<EventId::ConsumableInventoryStateChanged,
                              &HangarConsumableItem::OnStateChanged>(this, 3);
        Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &HangarConsumableItem::OnRedraw>(this, 3);
    } else {
        Dispatcher::Unsubscribe<EventId::OnLanguageChange, &HangarConsumableItem::OnRedraw>(this);
        Dispatcher::Unsubscribe<EventId::ConsumableInventoryStateChanged,
                                &HangarConsumableItem::OnStateChanged>(this);
        Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &HangarConsumableItem::OnRedraw>(this);
    }
}

// Connects or disconnects with the same lookups and handlers, so that unbinding removes just what
// binding added.
void HangarConsumableItem::BindButtons(bool bind) {
    const auto hook = [bind](engine::ui::Button* button, auto handler) {
        if (!button)
            return;
        if (bind)
            button->clicked() += handler;
        else
            button->clicked() -= handler;
    };
    hook(ChildButton(transform(), "btnBuy"), engine::MakeDelegate(this, &HangarConsumableItem::OnClick));
    // The Button on the card itself toggles the selection, while the two child buttons buy the
    // item and open its details.
    hook(gameObject()->GetComponent<engine::ui::Button>(),
         engine::MakeDelegate(this, &HangarConsumableItem::OnItemClick));
    // The card's type decides the page. It gives the same answer at unbinding, which is needed for
    // the removed delegate to match the added one.
    const bool superWeapon = dynamic_cast<HangarSuperWeaponItem*>(this) != nullptr;
    hook(ChildButton(transform(), "btnInfo"),
         engine::MakeDelegate(this, superWeapon ? &HangarConsumableItem::GoToSuperWeaponPage
                                                : &HangarConsumableItem::GoToConsumableItemPage));
    if (checkBox_ForBattle) {
        if (bind)
            checkBox_ForBattle->changed() += engine::MakeDelegate(this, &HangarConsumableItem::OnToggle);
        else
            checkBox_ForBattle->changed() -= engine::MakeDelegate(this, &HangarConsumableItem::OnToggle);
    }
}

void HangarConsumableItem::Awake() {
    Subscribe(true);
    // A card may wake before Initialize has given it a usable id; drawing is then left to
    // Initialize.
    if (Data())
        UpdateElements();
    BindButtons(true);
}

void HangarConsumableItem::OnDestroy() {
    Subscribe(false);
    BindButtons(false);
}

void HangarConsumableItem::Fields(engine::FieldVisitor& f) {
    f("sizeBg", sizeBg);
    f("lblDescription", lblDescription);
    f("lblCount", lblCount);
    f("checkBox_ForBattle", checkBox_ForBattle);
    f("sprites", sprites);
    f("setPriceScript", setPriceScript);
    f("btnBuy", btnBuy);
    f("btnNotAvailable", btnNotAvailable);
    f("lblLotSize", lblLotSize);
    f("vipIconWrapper", vipIconWrapper);
    f("useConsumableSpriteWithFrame", useConsumableSpriteWithFrame);
    f("lblEffect", lblEffect);
    f("lblNameNoParams", lblNameNoParams);
    f("lblNotAvailable", lblNotAvailable);
}

void HangarSuperWeaponItem::UpdateElements() {
    const ConsumableInfo* info = Data();
    if (!info)
        return;
    SetLabel(lblDescription, info->LocalizedDescription(true));
    if (setPriceScript)
        setPriceScript->SetPrice(info->Price());
    // Rounds rather than truncates: 0.29 stored as a float and multiplied by 100 is slightly below
    // 29, and truncation would show 28%.
    SetLabel(lblPower, std::to_string(std::llround(static_cast<double>(info->powerValue) * 100)) + "%");
    // Asks for the icon with true every time, where the consumable card follows
    // useConsumableSpriteWithFrame.
    for (const engine::Ref<engine::ui::Sprite>& sprite : sprites)
        if (sprite)
            sprite->SetSprite(info->GetIcon(true));
    if (vipIconWrapper)
        vipIconWrapper->SetActive(info->isVip);
    if (info->isHidden && btnBuy)
        btnBuy->SetActivated(false);
    if (checkBox_ForBattle) {
        InventoryBase* panel = targetInventoryPanel.get();
        checkBox_ForBattle->SetIsOn(panel && panel->IsAwaked() &&
                                    panel->HasFactoryItemWithContentId(ConsumableId));
    }
    // The time in brackets is the full lifetime a purchase gives; what remains of an owned weapon
    // goes to lblDuration.
    SetLabel(lblBuy, core::Format("{0} ({1})", Localizer::GetText("lblBuy"),
                                  Clock::GetTimerString(info->lifetime, true)));
    UpdateTimer();
}

// Draws the remaining time and records in lastLifeState whether the weapon was alive at that
// moment. OnTimerTick compares against this record to tell a weapon that has just expired from one
// that was not alive before.
void HangarSuperWeaponItem::UpdateTimer() {
    lastLifeState = IsAlive();
    if (!lastLifeState) {
        SetLabel(lblDuration, "");
        return;
    }
    // IsAlive has confirmed that the entry exists, so at() cannot throw, and that the difference
    // is positive.
    const auto left = static_cast<double>(ProfileInfo::consumableInventory->at(ConsumableId).deathTime -
                                          GameData::CurrentTimeStamp());
    SetLabel(lblDuration, Clock::GetTimerString(std::llround(left), true));
}

void HangarSuperWeaponItem::OnTimerTick(EventInfo_SimpleEvent&) {
    // An inactive card skips the tick and keeps lastLifeState, so an expiry that happens meanwhile
    // is noticed at the first tick after it becomes active again.
    if (!gameObject()->activeInHierarchy())
        return;
    if (IsAlive()) {
        UpdateTimer();
        return;
    }
    // Not alive now and not alive at the last draw means there is nothing to expire. With a
    // deathTime of 1000, the tick at 999 redraws the label and the tick at 1000 goes on to the
    // removal below.
    if (!lastLifeState)
        return;
    // Erased before the event goes out, so a handler that reads the inventory no longer finds the
    // weapon.
    ProfileInfo::consumableInventory->erase(ConsumableId);
    // Uses the same layout as the request in OnItemClick; false asks for the weapon to be taken
    // out.
    EventInfo_U request(engine::rooms::Array{engine::rooms::Value(ConsumableId), engine::rooms::Value(false),
                                             engine::rooms::Value(int32_t{-1})});
    Dispatcher::Send<EventId::ChangeConsumableInventoryState>(request);
}

// Adds the timer tick to the events of the consumable card. The base call is needed in both
// directions, or the card would miss those redraws or keep their handlers.
void HangarSuperWeaponItem::Subscribe(bool subscribe) {
    if (subscribe)
        Dispatcher::Subscribe<EventId::TimerTick, &HangarSuperWeaponItem::OnTimerTick>(this, 3);
    else
        Dispatcher::Unsubscribe<EventId::TimerTick, &HangarSuperWeaponItem::OnTimerTick>(this);
    HangarConsumableItem::Subscribe(subscribe);
}

void HangarSuperWeaponItem::Fields(engine::FieldVisitor& f) {
    // Visits the shared fields first; without this call the inherited labels, sprites and buttons
    // would not be visited for this card.
    HangarConsumableItem::Fields(f);
    f("lblBuy", lblBuy);
    f("lblDuration", lblDuration);
    f("lblPower", lblPower);
}
