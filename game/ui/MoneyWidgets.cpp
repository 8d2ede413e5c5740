/*
 * Shows money in the UI: one component toggles a gold or a silver object, a plain class swaps a
 * sprite between the two coins, and a component writes both balances into labels. The two icon
 * classes share a name, and the one outside HV::Models is the registered component. The balance
 * labels are filled in Awake and again on two dispatcher events, with the amounts read from
 * ProfileInfo at that moment.
 */
#include "game/ui/MoneyWidgets.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(MoneyIcon, "MoneyIcon");
ENGINE_REGISTER_COMPONENT(MoneyUpdater, "MoneyUpdater");

void MoneyIcon::Fields(engine::FieldVisitor& f) {
    f("goGoldIcon", goGoldIcon);
    f("goSilverIcon", goSilverIcon);
    f("isGold", isGold);
}

void MoneyIcon::SetIsGold(bool value) {
    // An unchanged value skips Refresh, so the first display comes from Start.
    if (value == isGold)
        return;
    isGold = value;
    Refresh();
}

// Shows one object and hides the other according to isGold; an unset reference is passed over.
void MoneyIcon::Refresh() {
    if (engine::GameObject* gold = goGoldIcon.get())
        gold->SetActive(isGold);
    if (engine::GameObject* silver = goSilverIcon.get())
        silver->SetActive(!isGold);
}

namespace HV::Models {

void MoneyIcon::SetCurrency(ProfileInfo::PriceCurrency value) {
    // Stored before the sprite check, so Currency() reports the new value even when there is no
    // sprite to change.
    currency = value;
    engine::ui::Sprite* sprite = sprMoney.get();
    if (!sprite)
        return;
    if (value == ProfileInfo::PriceCurrency::Silver)
        sprite->SetSprite("silver");
    else if (value == ProfileInfo::PriceCurrency::Gold)
        sprite->SetSprite("gold");
}

}  // namespace HV::Models

void MoneyUpdater::Fields(engine::FieldVisitor& f) {
    f("goldLable", goldLable);
    f("silverLable", silverLable);
}

void MoneyUpdater::Awake() {
    Dispatcher::Subscribe<EventId::ProfileMoneyChange, &MoneyUpdater::OnMoneyChange>(this);
    Dispatcher::Subscribe<EventId::AfterHangarInit, &MoneyUpdater::OnHangarInit>(this);
    // Fills the labels at once, without waiting for an event.
    UpdateMoney();
}

void MoneyUpdater::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ProfileMoneyChange, &MoneyUpdater::OnMoneyChange>(this);
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &MoneyUpdater::OnHangarInit>(this);
}

// The payload is ignored, because UpdateMoney reads both balances afresh.
void MoneyUpdater::OnMoneyChange(EventInfo_II&) {
    UpdateMoney();
}

void MoneyUpdater::OnHangarInit(EventInfo_SimpleEvent&) {
    UpdateMoney();
}

void MoneyUpdater::UpdateMoney() {
    if (engine::ui::Label* gold = goldLable.get())
        gold->SetText(MiscTools::GetCultureSpecificFormatOfNumber(ProfileInfo::Gold()));
    if (engine::ui::Label* silver = silverLable.get())
        silver->SetText(MiscTools::GetCultureSpecificFormatOfNumber(ProfileInfo::Silver()));
}
