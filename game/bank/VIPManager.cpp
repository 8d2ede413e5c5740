/*
 * Keeps the remaining VIP seconds in expirationTime and shows them. Dispatcher events lead to
 * StatusUpdate, which recomputes the time from the profile's expiry and, for VipStatusUpdated,
 * calls UpdateVipStatus to switch the icons and start the countdown. EvaluateExpirationTime then
 * schedules itself once a second, with isTimerTicking preventing a second chain, until it clears
 * the profile's VIP state and calls UpdateVipStatus(false). Between recomputations the time is
 * only decremented, not read from the clock.
 */
#include "game/bank/VIPManager.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/bank/Bank.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Conversions.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(VIPManager, "VIPManager");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr char STEP_NAME[] = "EvaluateExpirationTime";
constexpr char MAIN_MENU_PAGE[] = "MainMenu";
// The vehicle whose owner has the VIP tank size without VIP.
constexpr int32_t EXTRA_FUEL_VEHICLE = 6;

// The clock is cut to whole seconds before subtracting: at 1700000000.9 an expiry of 1700000003
// leaves 3. An expiry already past leaves 0, not a negative time.
std::int64_t SecondsUntilExpiry() {
    const std::int64_t now = core::TruncateToInt64(GameData::CorrectedCurrentTimeStamp());
    return std::max<std::int64_t>(ProfileInfo::VIPExpirationDate() - now, 0);
}

}  // namespace

void VIPManager::Fields(engine::FieldVisitor& f) {
    f("btnBuyVip", btnBuyVip);
    f("VipIcons", VipIcons);
    f("TimeLabels", TimeLabels);
    f("CommonIcons", CommonIcons);
    f("VipDimmedIcons", VipDimmedIcons);
    f("lblBuyVip", lblBuyVip);
}

VIPManager* VIPManager::Instance() {
    VIPManager* manager = instance;
    if (manager)
        manager->isInitialized = true;
    return manager;
}

float VIPManager::VipExpRate() {
    return ProfileInfo::VipExpRate();
}

float VIPManager::VipSilverRate() {
    return ProfileInfo::VipSilverRate();
}

bool VIPManager::IsPlayerVip() {
    return ProfileInfo::IsPlayerVIP();
}

bool VIPManager::LastSessionVipStatus() {
    return ProfileInfo::LastSessionVipStatus();
}

void VIPManager::SetLastSessionVipStatus(bool value) {
    ProfileInfo::SetLastSessionVipStatus(value);
}

void VIPManager::SetExpirationTime(std::int64_t value) {
    expirationTime = std::max<std::int64_t>(value, 0);
}

// The order matters: the handlers are subscribed before VipStatusUpdated is sent, so this manager
// receives its own event and a VIP player's countdown starts right here.
void VIPManager::Awake() {
    instance.Take(this);
    Dispatcher::Subscribe<EventId::VipStatusUpdated, &VIPManager::OnVipStatusUpdated>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &VIPManager::OnProfileLoaded>(this,
                                                                                              EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::PageChanged, &VIPManager::OnPageChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &VIPManager::OnLanguageChange>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::AfterHangarInit, &VIPManager::OnAfterHangarInit>(this, EVENT_PRIORITY);
    RecomputeExpirationTime();
    EventInfo_B info(ProfileInfo::IsPlayerVIP());
    Dispatcher::Send<EventId::VipStatusUpdated>(info);
}

// Sets the VIP icons directly, because StatusUpdate returns before touching them when the expiry
// has passed, as it does for a player without VIP.
void VIPManager::Start() {
    const bool vip = ProfileInfo::IsPlayerVIP();
    for (const engine::Ref<engine::GameObject>& icon : VipIcons)
        if (engine::GameObject* object = icon.get())
            object->SetActive(vip);
    UpdateL10NAgents();
    BindBuyVip(true);
}

// Adding and removing build the same delegate from this and OnBuyVipClick, which is how the
// removal finds what Start added. A scene without the button, or an object without a Button, is
// accepted.
void VIPManager::BindBuyVip(bool bind) {
    engine::GameObject* object = btnBuyVip.get();
    engine::ui::Button* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
    if (!button)
        return;
    const auto handler = engine::MakeDelegate(this, &VIPManager::OnBuyVipClick);
    if (bind)
        button->clicked().Add(handler);
    else
        button->clicked().Remove(handler);
}

void VIPManager::OnBuyVipClick(engine::GameObject*) {
    HangarController::NavigateToVipShop(false);
}

// Undoes Start and Awake: the subscriptions are tied to this manager and must not outlast it.
void VIPManager::OnDestroy() {
    BindBuyVip(false);
    Dispatcher::Unsubscribe<EventId::VipStatusUpdated, &VIPManager::OnVipStatusUpdated>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &VIPManager::OnProfileLoaded>(this);
    Dispatcher::Unsubscribe<EventId::PageChanged, &VIPManager::OnPageChanged>(this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &VIPManager::OnLanguageChange>(this);
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &VIPManager::OnAfterHangarInit>(this);
    instance.Release(this);
}

// The state carried by the event is ignored; StatusUpdate asks the profile instead.
void VIPManager::OnVipStatusUpdated(EventInfo_B&) {
    StatusUpdate(true);
}

// The profile's load carries no state of its own: the icons wait for the next VipStatusUpdated.
void VIPManager::OnProfileLoaded(EventInfo_SimpleEvent&) {
    StatusUpdate(false);
}

// Acts only while the expiry lies ahead. Once it has passed, time and icons stay as they are here,
// and the countdown's last step is what ends the VIP display.
void VIPManager::StatusUpdate(bool withVipState) {
    const std::int64_t now = core::TruncateToInt64(GameData::CorrectedCurrentTimeStamp());
    if (now >= ProfileInfo::VIPExpirationDate())
        return;
    RecomputeExpirationTime();
    if (withVipState)
        UpdateVipStatus(ProfileInfo::IsPlayerVIP());
    // The stored status is written only when it differs and while HangarController::FirstEnter
    // holds.
    if (ProfileInfo::IsPlayerVIP() != ProfileInfo::LastSessionVipStatus() && HangarController::FirstEnter)
        ProfileInfo::SetLastSessionVipStatus(ProfileInfo::IsPlayerVIP());
}

void VIPManager::RecomputeExpirationTime() {
    SetExpirationTime(SecondsUntilExpiry());
}

// Starts the countdown only if none runs, or two chains would take off two seconds per second. The
// countdown comes back here with false when it ends, which cannot start it again.
void VIPManager::UpdateVipStatus(bool newStatus) {
    if (newStatus && !isTimerTicking)
        EvaluateExpirationTime();
    for (const engine::Ref<engine::GameObject>& icon : VipIcons)
        if (engine::GameObject* object = icon.get())
            object->SetActive(newStatus);
    for (const engine::Ref<engine::GameObject>& icon : CommonIcons)
        if (engine::GameObject* object = icon.get())
            object->SetActive(!newStatus);
    for (const engine::Ref<engine::ui::Widget>& icon : VipDimmedIcons)
        if (engine::ui::Widget* widget = icon.get())
            widget->SetAlpha(newStatus ? 1.0f : TRANSPARENCY_RATE);
    // Losing VIP lowers the tank only if it stands exactly at the VIP size and the player does not
    // own the vehicle that grants that size. Any other maximum is left alone.
    if (!newStatus && !ProfileInfo::vehicleUpgrades->contains(EXTRA_FUEL_VEHICLE) &&
        ProfileInfo::MaxFuel() == GameData::MAX_GAME_FUEL_AMOUNT)
        ProfileInfo::SetMaxFuel(ProfileInfo::START_MAX_FUEL);
}

// The first step runs at once. With 3 seconds left the labels show 2 immediately, then 1 and 0 a
// second apart, and the step after 0 ends VIP, so the state lasts the full 3 seconds.
void VIPManager::EvaluateExpirationTime() {
    isTimerTicking = true;
    if (expirationTime < 1) {
        // Lowered again so that a later status update with a new expiry can start a fresh
        // countdown.
        isTimerTicking = false;
        ProfileInfo::SetIsPlayerVIP(false);
        UpdateVipStatus(false);
        return;
    }
    SetExpirationTime(expirationTime - 1);
    RefreshTimeLabels();
    Invoke(STEP_NAME, [this] { EvaluateExpirationTime(); }, 1.0f);
}

// The formatted time is also kept for ExpirationString, so it changes only when the labels are
// refreshed.
void VIPManager::RefreshTimeLabels() {
    expirationString = Clock::GetTimerString(expirationTime, false);
    for (const engine::Ref<engine::ui::Label>& label : TimeLabels)
        if (engine::ui::Label* text = label.get())
            text->SetText(Localizer::GetText(TIMER_KEY, expirationString));
}

void VIPManager::OnPageChanged(EventInfo_U&) {
    const std::string page = GUIPager::ActivePageName();
    if (engine::GameObject* button = btnBuyVip.get())
        button->SetActive(!ProfileInfo::IsPlayerVIP() && page == MAIN_MENU_PAGE);
    // The time reaches 0 one step before the countdown ends the state. A page change within that
    // last second ends it at once.
    if (ProfileInfo::IsPlayerVIP() && expirationTime == 0) {
        ProfileInfo::SetIsPlayerVIP(false);
        RefreshTimeLabels();
    }
    const Bank* bank = Bank::Instance();
    if (page == Bank::PAGE_NAME && bank && bank->CurrentTab() == Bank::Tab::Vip && expirationTime >= 1) {
        SetExpirationTime(expirationTime - 1);
        RefreshTimeLabels();
    }
}

void VIPManager::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateL10NAgents();
}

void VIPManager::OnAfterHangarInit(EventInfo_SimpleEvent&) {
    isInitialized = true;
}

// Only the verb is localised; "VIP" is appended as it is, giving "Buy VIP" in English. The text is
// fixed once set, so a language change has to come through here again.
void VIPManager::UpdateL10NAgents() {
    if (engine::ui::Label* label = lblBuyVip.get())
        label->SetText(Localizer::GetText("lblBuy") + " VIP");
}
