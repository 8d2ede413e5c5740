/*
 * Runs the window that sells a full tank and counts down to the next fuel unit.
 * ShowRefillGasTankWindow fills in the offer, bonus and price and then activates the page; while
 * enabled, the window follows timer ticks and invite events. The buttons are connected from Awake
 * to OnDestroy and share one handler. A purchase goes out through the HTTP manager, with m_isBusy
 * set until OnBuyAnswered, which closes the page and reports the purchase if it succeeded.
 */
#include "game/bank/RefillGasTank.h"

#include <cmath>
#include <optional>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/bank/Bank.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/AnalyticsBuyingParameters.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpResponse.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/social/SocialSettings.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"

ENGINE_REGISTER_COMPONENT(RefillGasTank, "RefillGasTank");

namespace {

constexpr int EVENT_PRIORITY = 3;

// A missing price counts as 0 in the offer text, the gold check and the purchase record alike.
int32_t FullFuelAmount() {
    const std::optional<ProfileInfo::Price> price = GameDataOptions::FullFuelPrice();
    return price ? price->value : 0;
}

// Rounds to whole seconds, so 0.6 becomes 1; a value the conversion cannot represent becomes 0.
int32_t Rounded(double seconds) {
    return core::ConvertToInt32(seconds).value_or(0);
}

// The window's events carry the level and the gold the player holds at that moment.
void LogFuelEvent(AnalyticsEnums::Action action) {
    using namespace AnalyticsEnums;
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(Category::FuelBuying, Subject::None)
                                   .SetAction(action, Subject::None)
                                   .SetLabel(Subject::PlayerLevel, ProfileInfo::Level())
                                   .SetValue(ProfileInfo::Gold()));
}

// Runs after the server's answer, so the gold logged is what the purchase left: 7 after paying 3
// out of 10.
void ReportFuelBought() {
    LogFuelEvent(AnalyticsEnums::Action::Bought);
    AnalyticsWrapper::LogBuying(AnalyticsBuyingParameters()
                                    .SetId(0)
                                    .SetType(AnalyticsEnums::Category::FuelBuying)
                                    .SetAmount(1)
                                    .SetPrice(FullFuelAmount())
                                    .SetCurrency(ProfileInfo::PriceCurrency::Gold));
    // Live() gives null when the mobile analytics is not running; the other records are sent
    // regardless.
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::Buying)
            .Next(HVAppMetrica::ParameterLevel1::InGame)
            .Next(HVAppMetrica::ParameterLevel2::Fuel)
            .AddLevelInValue()
            .Send();
}

}  // namespace

void RefillGasTank::Fields(engine::FieldVisitor& f) {
    f("timer", timer);
    f("inviteBonusValue", inviteBonusValue);
    f("inviteBonus", inviteBonus);
    f("lblRefillAllGas", lblRefillAllGas);
    f("priceRenderer", priceRenderer);
    f("btnBuy", btnBuy);
    f("btnCancel", btnCancel);
    f("btnFriendInvite", btnFriendInvite);
}

void RefillGasTank::Awake() {
    instance.Take(this);
    for (const engine::Ref<engine::GameObject>& object : {btnBuy, btnCancel, btnFriendInvite})
        if (object)
            if (auto* button = object->GetComponent<engine::ui::Button>())
                button->clicked().Add(engine::MakeDelegate(this, &RefillGasTank::OnButton));
}

// Mirrors Awake: the same object and method make an equal delegate, which is how Remove finds the
// one added there. The instance slot is given up last.
void RefillGasTank::OnDestroy() {
    for (const engine::Ref<engine::GameObject>& object : {btnBuy, btnCancel, btnFriendInvite})
        if (object)
            if (auto* button = object->GetComponent<engine::ui::Button>())
                button->clicked().Remove(engine::MakeDelegate(this, &RefillGasTank::OnButton));
    instance.Release(this);
}

void RefillGasTank::OnEnable() {
    if (engine::ui::Label* label = inviteBonusValue.get())
        label->SetText("+" + std::to_string(ProfileInfo::MaxFuel()));
    Dispatcher::Subscribe<EventId::TimerTick, &RefillGasTank::OnTimerTick>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::FriendInviteSuccess, &RefillGasTank::OnFriendInviteSuccess>(
        this, EVENT_PRIORITY);
    SocialSettings::OnLastInviteChanged().Add(
        engine::MakeDelegate(this, &RefillGasTank::LastFriendInviteChanged));
    // Lets OnDisable do nothing when no OnEnable came before it, so nothing is removed that was
    // never added.
    subscribed = true;
    // Shows the current time at once; otherwise the label would keep its old text until the next
    // tick.
    UpdateFuel();
}

void RefillGasTank::OnDisable() {
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::TimerTick, &RefillGasTank::OnTimerTick>(this);
    Dispatcher::Unsubscribe<EventId::FriendInviteSuccess, &RefillGasTank::OnFriendInviteSuccess>(this);
    SocialSettings::OnLastInviteChanged().Remove(
        engine::MakeDelegate(this, &RefillGasTank::LastFriendInviteChanged));
    subscribed = false;
}

void RefillGasTank::ShowRefillGasTankWindow() {
    if (ProfileInfo::IsFullTank())
        return;
    const std::string offer = Localizer::GetText("lblRefillGasTank", FullFuelAmount());
    for (const engine::Ref<engine::ui::Label>& label : lblRefillAllGas)
        if (engine::ui::Label* shown = label.get())
            shown->SetText(offer);
    // Called by hand because a closed window is not subscribed and may have missed a change of the
    // invite state.
    LastFriendInviteChanged();
    if (PriceRenderer* price = priceRenderer.get())
        price->SetPrice(GameDataOptions::FullFuelPrice());
    GUIPager::SetActivePage(PAGE_NAME, false, -1);
}

void RefillGasTank::LastFriendInviteChanged() {
    if (engine::GameObject* bonus = inviteBonus.get())
        bonus->SetActive(isBonusForInviteAvailable());
}

void RefillGasTank::OnTimerTick(EventInfo_SimpleEvent&) {
    UpdateFuel();
}

// With 3.25 units of 10 and 60 seconds a unit, the next unit is 0.75 * 60 = 45 seconds away, shown
// as 0:45, and the full tank 6.75 * 60 = 405. For a full tank the timer shows 0:00, while the two
// stored remaining times keep their last values.
void RefillGasTank::UpdateFuel() {
    const double fuel = ProfileInfo::Fuel();
    const int32_t capacity = ProfileInfo::MaxFuel();
    int32_t shown = 0;
    if (fuel < capacity) {
        const double refuelling = GameDataOptions::refuellingTime;
        // A whole amount has no fraction, so it waits the full time: 0 units at 360 seconds each
        // show 6:00.
        refillSecondsRemainingCell = Rounded((1.0 - (fuel - std::floor(fuel))) * refuelling);
        RefillSecondsRemainingFull = SecondsUntilFull();
        shown = refillSecondsRemainingCell;
    }
    minutes = shown / 60;
    seconds = shown % 60;
    if (engine::ui::Label* label = timer.get())
        label->SetText(core::Format("{0:0}:{1:00}", minutes.live(), seconds.live()));
}

// Works from the profile and options alone, so it needs no window and, unlike the stored value,
// drops to 0 for a full tank.
int32_t RefillGasTank::SecondsUntilFull() {
    const double fuel = ProfileInfo::Fuel();
    const int32_t capacity = ProfileInfo::MaxFuel();
    return fuel < capacity ? Rounded((capacity - fuel) * GameDataOptions::refuellingTime) : 0;
}

void RefillGasTank::InviteFriends() {
    inviteFriend();
}

void RefillGasTank::OnFriendInviteSuccess(EventInfo_SimpleEvent&) {
    // Back acts on whichever page is active, so without this check an invitation could close some
    // other page.
    if (GUIPager::ActivePageName() == PAGE_NAME)
        Cancel();
}

void RefillGasTank::Cancel() {
    GUIPager::Back();
    LogFuelEvent(AnalyticsEnums::Action::ClosedWindow);
}

// Enough gold and room in the tank lead to a request, too little gold to the bank's gold tab, and
// enough gold with a full tank to nothing.
void RefillGasTank::BuyFuel() {
    const int32_t price = FullFuelAmount();
    if (ProfileInfo::Gold() >= price && !ProfileInfo::IsFullTank()) {
        if (m_isBusy)
            return;
        // Set before the call because the answer clears it: set afterwards, an answer delivered
        // during the call would leave the window busy for good.
        m_isBusy = true;
        Http::Manager::BuyFullFuel(engine::MakeDelegate(this, &RefillGasTank::OnBuyAnswered));
    } else if (ProfileInfo::Gold() < price) {
        Bank::GoToBank(Bank::Tab::Gold, true, true);
    }
}

void RefillGasTank::OnBuyAnswered(bool success, Http::Response&) {
    // Cleared before the result is looked at, so that after a refusal the page stays open and the
    // player can press again.
    m_isBusy = false;
    if (!success)
        return;
    GUIPager::Back();
    ReportFuelBought();
}

void RefillGasTank::OnButton(engine::GameObject* button) {
    // An unset button reference also yields null, so without this check a null argument could
    // match btnBuy and start a purchase.
    if (!button)
        return;
    if (button == btnBuy.get())
        BuyFuel();
    else if (button == btnCancel.get())
        Cancel();
    else if (button == btnFriendInvite.get())
        InviteFriends();
}
