/*
 * Drives the battle's top panel: clock, nickname and flag, earned money and experience, the
 * gold-rush section, short notices and the offer to prolong the battle. Static setters act on the
 * panel held in the instance slot and do nothing while there is none. Awake takes that slot,
 * records the clock's colour and the nickname's place, and subscribes to events; OnDestroy undoes
 * the slot and the subscriptions. Update polls the battle for its remaining time. The criticalTime
 * flag governs the warning: ShowCriticalTime sets it and starts coroutines that run until it is
 * cleared.
 */
#include "game/hud/panels/TopPanelValues.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/BattleAnalytics.h"
#include "game/battle/rules/GoldRush.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/NamedButtons.h"

ENGINE_REGISTER_COMPONENT(TopPanelValues, "TopPanelValues");

struct TopPanelValues::State {
    // The nickname's local position before it is ever moved over the flag's place;
    // ApplyAvatarAndFlagOptions puts it back here when the flag returns.
    engine::Vector3 defNickLocPosition;
    // The time last read by Update, kept to rewrite the clock only when it changes.
    int prevTimeRemaining = 0;
    int minutes = 0;
    int seconds = 0;
    // The clock's colour as first found, needed to undo the red of the critical time.
    engine::Color normTimerColor;
};

namespace {

constexpr core::InstanceSlot<TopPanelValues> instance{};

constexpr int EVENT_PRIORITY = 3;
constexpr int MAIN_TANK_PRIORITY = 4;
constexpr const char* HIDE_NOTICE = "HideAdditionalNotice";
constexpr const char* PROLONG_BUTTON = "sprProlong";

TopPanelValues::State& state() {
    return engine::Live<TopPanelValues::State>();
}

// Accepts a null label, so a panel that leaves some of its labels unwired needs no checks at the
// calls.
void SetText(engine::ui::Label* label, const std::string& text) {
    if (label)
        label->SetText(text);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Cuts UTF-8 text after count characters without splitting one. Bytes of the form 10xxxxxx
// continue a character and are not counted; the cut falls where character count + 1 begins. With
// count 2, "aéb" takes the bytes 61 C3 A9 62: characters begin at 0, 1 and 3, so the first three
// bytes are returned. Shorter text comes back whole.
std::string FirstChars(const std::string& text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U && chars++ == count)
            return text.substr(0, i);
    return text;
}

bool Bq() {
    return GameData::IsGame(Game::BeastQuarrels);
}

}  // namespace

TopPanelValues* TopPanelValues::Instance() {
    return instance;
}

bool TopPanelValues::CriticalTime() {
    const TopPanelValues* panel = Instance();
    return panel && panel->criticalTime;
}

void TopPanelValues::Fields(engine::FieldVisitor& f) {
    f("earnedExperience", earnedExperience);
    f("earnedGold", earnedGold);
    f("earnedSilver", earnedSilver);
    f("timer", timer);
    f("goldRushSection", goldRushSection);
    f("goldRushAward", goldRushAward);
    f("goldRushTimer", goldRushTimer);
    f("btnProlongGame", btnProlongGame);
    f("sprProlongGame", sprProlongGame);
    f("prolongGameAnimation_minAlpha", prolongGameAnimation_minAlpha);
    f("prolongGameAnimation_maxAlpha", prolongGameAnimation_maxAlpha);
    f("lblProlongGamePrompt", lblProlongGamePrompt);
    f("lblProlongGamePrice", lblProlongGamePrice);
    f("sprProlong", sprProlong);
    f("prolongButtonBlinkTime", prolongButtonBlinkTime);
    f("countryFlag", countryFlag);
    f("nickName", nickName);
    f("nickPosFrozen", nickPosFrozen);
    f("additionalNotice", additionalNotice);
    f("lblAdditionalNotice", lblAdditionalNotice);
}

// Prefers the button's own object and falls back to that of the sprite, so a panel may wire
// either. The result is null if it has neither, which SetShown accepts.
engine::GameObject* TopPanelValues::BtnProlongGame() const {
    if (btnProlongGame)
        return btnProlongGame.get();
    return sprProlongGame ? sprProlongGame->gameObject() : nullptr;
}

void TopPanelValues::Awake() {
    State& s = state();
    SetShown(BtnProlongGame(), false);
    instance.Take(this);
    // Read here, before any blinking can turn the clock red.
    if (engine::ui::Label* clock = timer.get())
        s.normTimerColor = clock->color();
    if (!Bq())
        if (engine::ui::Label* nick = nickName.get())
            s.defNickLocPosition = nick->transform()->localPosition();
    // Update leaves the clock alone in the tutorial, so it is hidden and does not show a time that
    // stands still.
    if (ProfileInfo::IsBattleTutorial())
        if (engine::ui::Label* clock = timer.get())
            clock->gameObject()->SetActive(false);
    // Bound before the early return below, because the prolong button must work in Beast Quarrels
    // too.
    BindProlongButton(true);
    // In Beast Quarrels the panel takes no events, so experience, money, flag and gold rush are
    // not refreshed through the handlers below.
    if (Bq())
        return;
    using Self = TopPanelValues;
    Dispatcher::Subscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this, MAIN_TANK_PRIORITY);
    Dispatcher::Subscribe<EventId::ExperienceAcquired, &Self::SetEarnedExperience>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ProfileMoneyChange, &Self::OnProfileMoneyChange>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::FlagSettingsChanged, &Self::OnFlagSettingsChanged>(this, EVENT_PRIORITY);
}

void TopPanelValues::OnDestroy() {
    instance.Release(this);
    BindProlongButton(false);
    using Self = TopPanelValues;
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Self::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::ExperienceAcquired, &Self::SetEarnedExperience>(this);
    Dispatcher::Unsubscribe<EventId::ProfileMoneyChange, &Self::OnProfileMoneyChange>(this);
    Dispatcher::Unsubscribe<EventId::FlagSettingsChanged, &Self::OnFlagSettingsChanged>(this);
    criticalTime = false;
}

// Splits the seconds into minutes and the rest: 125 gives "02:05". Minutes do not roll over into
// hours, so 3725 gives "62:05". A negative value leaves the stored parts as they are, and the last
// valid time is returned again.
std::string TopPanelValues::ClockText(int secondsLeft) {
    State& s = state();
    if (secondsLeft >= 0) {
        s.minutes = secondsLeft / 60;
        s.seconds = secondsLeft - 60 * s.minutes;
    }
    return core::Format("{0:00}:{1:00}", s.minutes, s.seconds);
}

void TopPanelValues::Update() {
    if (ProfileInfo::IsBattleTutorial())
        return;
    const BattleController* battle = BattleController::Instance();
    if (!battle)
        return;
    State& s = state();
    const int t = battle->TimeRemaining();
    // The labels are written only when the time differs from the last reading, so a text given to
    // SetTimer from elsewhere stays until the remaining time changes.
    if (t != s.prevTimeRemaining)
        SetTimer(ClockText(t));
    s.prevTimeRemaining = t;
}

std::string TopPanelValues::Timer() {
    const TopPanelValues* panel = Instance();
    return panel && panel->timer ? panel->timer->text() : std::string();
}

// Writes the main clock and the one in the gold-rush section together, so that they cannot
// disagree; Timer() reads back only the main one.
void TopPanelValues::SetTimer(const std::string& text) {
    TopPanelValues* panel = Instance();
    if (!panel)
        return;
    SetText(panel->timer.get(), text);
    SetText(panel->goldRushTimer.get(), text);
}

std::string TopPanelValues::NickName() {
    const TopPanelValues* panel = Instance();
    return panel && panel->nickName ? panel->nickName->text() : std::string();
}

// Long names are cut by characters, not bytes, except in Beast Quarrels, where the whole name is
// shown.
void TopPanelValues::SetNickName(const std::string& name) {
    if (TopPanelValues* panel = Instance())
        SetText(panel->nickName.get(), Bq() ? name : FirstChars(name, NICK_MAX_CHARS));
}

void TopPanelValues::SetEarnedGold(int gold) {
    if (TopPanelValues* panel = Instance())
        SetText(panel->earnedGold.get(), MiscTools::GetCultureSpecificFormatOfNumber(gold));
}

void TopPanelValues::SetEarnedSilver(int silver) {
    if (TopPanelValues* panel = Instance())
        SetText(panel->earnedSilver.get(), MiscTools::GetCultureSpecificFormatOfNumber(silver));
}

void TopPanelValues::SetGoldRushAward(int award) {
    if (TopPanelValues* panel = Instance())
        SetText(panel->goldRushAward.get(), std::to_string(award));
}

void TopPanelValues::SwitchGoldRush(bool show) {
    if (TopPanelValues* panel = Instance())
        SetShown(panel->goldRushSection.get(), show);
}

// Price and prompt are refreshed at every call, also when the warning is already on. Turning it on
// starts the coroutines, and turning it off restores the clock and lets them run out.
void TopPanelValues::ShowCriticalTime(bool showCritTime, int displayedPrice, bool startTimerAnimation) {
    TopPanelValues* panel = Instance();
    if (!panel)
        return;
    SetText(panel->lblProlongGamePrice.get(), std::to_string(displayedPrice));
    // The addition is in seconds and the cast drops a part of a minute: 90 seconds are announced
    // as 1 minute.
    const int minutes = static_cast<int>(GameDataOptions::ProlongTimeAddition() / 60);
    std::string prompt =
        Localizer::GetText("lblProlongGamePrompt", minutes, Localizer::GetText("TimeMinutes"));
    if (Bq())
        std::replace(prompt.begin(), prompt.end(), '\n', ' ');
    SetText(panel->lblProlongGamePrompt.get(), prompt);
    if (showCritTime) {
        // A repeated call stops here, since a second pair of coroutines would toggle the clock and
        // change the button's alpha alongside the first.
        if (panel->criticalTime)
            return;
        // Set before the coroutines start, because both loop only while it holds and would end at
        // their first check.
        panel->criticalTime = true;
        if (startTimerAnimation)
            panel->StartCoroutine(panel->ShowingCriticalTime());
        panel->StartCoroutine(panel->ShowingCriticalTimeButton());
        return;
    }
    if (engine::ui::Label* clock = panel->timer.get()) {
        // Blinking works by switching the label off and on, so it may be off at this moment and
        // has to be enabled again.
        clock->SetEnabled(true);
        clock->SetColor(state().normTimerColor);
    }
    panel->criticalTime = false;
}

// Turns the clock red and toggles its visibility every BLINK_SECONDS. The normal colour is not
// restored here but in ShowCriticalTime.
engine::Routine TopPanelValues::ShowingCriticalTime() {
    if (engine::ui::Label* clock = timer.get())
        clock->SetColor(GameData::IsGame(Game::CinderVale) ? engine::Color(0.776F, 0.004F, 0.004F, 1)
                                                           : engine::Color(1, 0, 0, 1));
    while (criticalTime) {
        if (engine::ui::Label* clock = timer.get())
            clock->SetEnabled(!clock->enabled());
        co_yield engine::WaitForSeconds(BLINK_SECONDS);
    }
}

// Shows the prolong button, changes its alpha each frame while the time is critical, and hides it
// when the flag is cleared.
engine::Routine TopPanelValues::ShowingCriticalTimeButton() {
    SetShown(BtnProlongGame(), true);
    // When btnProlongGame is wired, the sprite may sit on another object, which the line above
    // does not switch on.
    if (sprProlongGame)
        sprProlongGame->gameObject()->SetActive(true);
    float phase = prolongGameAnimation_minAlpha;
    // In these four titles the price and its sprite keep their own alpha while the button's sprite
    // pulses.
    const bool priceFollows =
        !GameData::IsGame(Game::Velmora | Game::GrimHammer | Game::HoverLance | Game::RotorQuarrel);
    while (criticalTime) {
        // The phase grows by 1 in prolongButtonBlinkTime seconds. A time of zero or less adds
        // nothing, which avoids the division and leaves the alpha steady.
        phase += prolongButtonBlinkTime > 0 ? engine::Time::deltaTime() / prolongButtonBlinkTime : 0;
        const float alpha =
            prolongGameAnimation_minAlpha + engine::Mathf::PingPong(phase, prolongGameAnimation_maxAlpha);
        if (engine::ui::Sprite* sprite = sprProlongGame.get())
            sprite->SetAlpha(alpha);
        if (priceFollows) {
            if (engine::ui::Label* price = lblProlongGamePrice.get())
                price->SetAlpha(alpha);
            if (engine::ui::Sprite* sprite = sprProlong.get())
                sprite->SetColor(engine::Color(1, 1, 1, alpha));
        }
        co_yield nullptr;
    }
    SetShown(BtnProlongGame(), false);
}

// One table serves both binding and unbinding, so what Awake binds is what OnDestroy releases.
void TopPanelValues::BindProlongButton(bool bind) {
    const NamedButton<TopPanelValues> buttons[] = {{PROLONG_BUTTON, &TopPanelValues::OnProlongButton}};
    BindNamedButtons(*transform(), this, buttons, bind);
}

void TopPanelValues::OnProlongButton(engine::GameObject*) {
    OnProlongGameClick();
}

void TopPanelValues::OnProlongGameClick() {
    BattleController* battle = BattleController::Instance();
    if (!battle)
        return;
    // The report and the purchase record carry what the player paid, not the raised next price; a price the
    // player cannot pay buys nothing.
    const int paid = battle->CurrentProlongPrice();
    if (!ProfileInfo::CanBuy(ProfileInfo::Price::Gold(paid)))
        return;
    battle->ProlongGameForMoney();
    // Without a battle server the prolongation is still carried out and reported; only the
    // server's record is skipped.
    if (Http::BattleServer* server = Http::Manager::BattleServer())
        server->BuyGameProlongation(paid);
    BattleAnalytics::ReportBattlePurchase(AnalyticsEnums::Category::GameProlongationBuying,
                                          HVAppMetrica::ParameterLevel2::GameProlongation, GameManager::CurrentMap(),
                                          paid);
    engine::Debug::Log(core::Format("[TopPanelValues] The player prolongs the battle for {0} gold.", paid));
}

void TopPanelValues::OnProfileMoneyChange(EventInfo_II& info) {
    SetEarnedGold(info.int1);
    SetEarnedSilver(info.int2);
}

// The event carries a gain, not a total, so the panel sums them: 120 and then 30 shows 150.
void TopPanelValues::SetEarnedExperience(EventInfo_I& info) {
    earnedExperienceInt += info.int1;
    SetText(earnedExperience.get(), MiscTools::GetCultureSpecificFormatOfNumber(earnedExperienceInt));
}

// The gold-rush section is shown only if the own player leads the rush at this moment; otherwise
// it is hidden, although the award is written either way.
void TopPanelValues::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    ApplyAvatarAndFlagOptions();
    SetGoldRushAward(GoldRush::TotalStake());
    SwitchGoldRush(GoldRush::Leader() == BattleController::MyPlayerId());
}

void TopPanelValues::OnFlagSettingsChanged(EventInfo_I&) {
    ApplyAvatarAndFlagOptions();
}

// With the flag hidden, the nickname moves left to where the flag began, so that no gap remains;
// otherwise it returns to its recorded place and the flag gets the profile's sprite. A panel with
// nickPosFrozen keeps the nickname where it is in both cases.
void TopPanelValues::ApplyAvatarAndFlagOptions() {
    engine::ui::Sprite* flag = countryFlag.get();
    engine::ui::Label* nick = nickName.get();
    if (ProfileInfo::isHideMyFlag || ProfileInfo::AvatarOption() == ::AvatarOption::showOnlyAvatars) {
        if (!nickPosFrozen && nick && flag) {
            engine::Vector3 position = nick->transform()->position();
            // Only x is replaced, in world coordinates, as the flag's bounds are given in the
            // world and not relative to the nickname's parent.
            position.x = flag->WorldBounds().min().x;
            nick->transform()->SetPosition(position);
        }
        SetShown(flag ? flag->gameObject() : nullptr, false);
        return;
    }
    if (!nickPosFrozen && nick)
        nick->transform()->SetLocalPosition(state().defNickLocPosition);
    if (flag) {
        flag->gameObject()->SetActive(true);
        flag->SetSprite(ProfileInfo::FlagSprite());
    }
}

void TopPanelValues::ShowAdditionalNotice(const std::string& message) {
    TopPanelValues* panel = Instance();
    if (!panel)
        return;
    SetShown(panel->additionalNotice.get(), true);
    // The message may be a localization key or finished text; what is not a known key is shown as
    // it stands.
    SetText(panel->lblAdditionalNotice.get(),
            Localizer::ContainsKey(message) ? Localizer::GetText(message) : message);
    // Drops the hiding still pending from an earlier notice, which would otherwise take the new
    // one away before its NOTICE_SECONDS are over.
    panel->CancelInvoke(HIDE_NOTICE);
    panel->Invoke(
        HIDE_NOTICE, [panel] { panel->HideAdditionalNotice(); }, NOTICE_SECONDS);
}

void TopPanelValues::HideAdditionalNotice() {
    SetShown(additionalNotice.get(), false);
}
