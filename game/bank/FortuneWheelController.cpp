/*
 * Keeps the stored half of the wheel's waiting rule and draws the hangar button that leads to the
 * wheel. Timer ticks gather in timerCount and move into the stored settings once a minute, on
 * Start and on quitting; readers get the sum of both. The button holds no rule of its own: ticks,
 * profile loads and enabling make it ask FortunePage's static queries again. Its badge text in
 * turn is what IsRewardAvailable reads.
 */
#include "game/bank/FortuneWheelController.h"

#include <cstdio>

#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/bank/FortunePage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/time/DateTime.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/Indicator.h"
#include "game/ui/TweenBase.h"

ENGINE_REGISTER_COMPONENT(FortuneWheelController, "FortuneWheelController");
ENGINE_REGISTER_COMPONENT(ButtonOpenFortunePage, "ButtonOpenFortunePage");

namespace {

constexpr int EVENT_PRIORITY = 3;

// A player named Ann gets "Ann:Timeout". The name is read on every call, so after a change of
// player the same functions work on that player's values.
std::string Key(const char* name) {
    return core::Format("{0}:{1}", ProfileInfo::PlayerName(), name);
}

// Year first and zero-padded, so the texts sort in the order of their dates. A four-digit year
// takes 19 characters and the terminator.
std::string DateText(const core::DateTime& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.Year(), date.Month(), date.Day(),
                  date.Hour(), date.Minute(), date.Second());
    return text;
}

}  // namespace

int32_t FortuneWheelController::Timeout() {
    return engine::PlayerPrefs::GetInt(Key("Timeout"), 0);
}

void FortuneWheelController::SetTimeout(int32_t seconds) {
    engine::PlayerPrefs::SetInt(Key("Timeout"), seconds);
}

int32_t FortuneWheelController::TimeOnline() {
    return engine::PlayerPrefs::GetInt(Key("TimeOnline"), 0) + timerCount;
}

// Replaces only the stored part: with 5 ticks unsaved, setting 240 reads back as 245.
void FortuneWheelController::SetTimeOnline(int32_t seconds) {
    engine::PlayerPrefs::SetInt(Key("TimeOnline"), seconds);
}

// Without a stored date the answer is the present moment, as if the last spin were now; reading
// does not store it.
std::string FortuneWheelController::LastTimeSpin() {
    return engine::PlayerPrefs::GetString(Key("LastTimeSpin"),
                                          DateText(GameData::CurrentDateTime().ToUniversalTime()));
}

void FortuneWheelController::SetLastTimeSpin(const std::string& text) {
    engine::PlayerPrefs::SetString(Key("LastTimeSpin"), text);
}

// The server's "timeout" is on its clock: a changed device clock moves neither side of the difference.
void FortuneWheelController::RefreshTimeout() {
    const auto& params = ProfileInfo::roulettParams.live();
    const auto timeout = params.find("timeout");
    // A profile without the entry counts as 0, which gives a negative timeout and so no wait.
    const double serverTimeout = timeout == params.end() ? 0 : timeout->second;
    // The fraction is dropped: 1000 against 900.4 leaves 99. A timeout already passed is stored as
    // a negative number.
    SetTimeout(static_cast<int32_t>(serverTimeout - GameData::CurrentTimeStamp()));
}

void FortuneWheelController::SaveLastTimeSpin() {
    SetLastTimeSpin(DateText(GameData::CurrentDateTime().ToUniversalTime()));
}

void FortuneWheelController::ResetTimeOnline() {
    timerCount = 0;
    SetTimeOnline(0);
}

void FortuneWheelController::SaveTimeOnline() {
    SetTimeOnline(TimeOnline());
}

void FortuneWheelController::ResetTimer() {
    timerCount = 0;
}

void FortuneWheelController::Start() {
    SaveTimeOnline();
}

void FortuneWheelController::OnEnable() {
    Subscribe();
}

void FortuneWheelController::OnDisable() {
    Unsubscribe();
}

// Time in the background is not time online.
void FortuneWheelController::OnApplicationFocus(bool focused) {
    if (focused)
        Subscribe();
    else
        Unsubscribe();
}

void FortuneWheelController::OnApplicationQuit() {
    // Ticks since the last full minute live only in memory and would be lost with the process.
    SaveTimeOnline();
    Unsubscribe();
}

void FortuneWheelController::Subscribe() {
    // Enabling and regaining focus both lead here; without the flag a second subscription could
    // count every tick twice.
    if (subscribed)
        return;
    Dispatcher::Subscribe<EventId::TimerTick, &FortuneWheelController::OnTimerTick>(this, EVENT_PRIORITY);
    subscribed = true;
}

void FortuneWheelController::Unsubscribe() {
    if (!subscribed)
        return;
    Dispatcher::Unsubscribe<EventId::TimerTick, &FortuneWheelController::OnTimerTick>(this);
    subscribed = false;
}

void FortuneWheelController::OnTimerTick(EventInfo_SimpleEvent&) {
    timerCount = timerCount + 1;
    if (timerCount < SAVE_EVERY_TICKS)
        return;
    // The order matters: resetting first would save the old total and lose the 60 ticks, while
    // saving without the reset would count them twice.
    SaveTimeOnline();
    ResetTimer();
}

// Answers from what the badge shows, not from the rules, so it is as recent as the last
// UpdateElements. A missing button, badge or label gives false.
bool ButtonOpenFortunePage::IsRewardAvailable() {
    const ButtonOpenFortunePage* button = instance;
    const Indicator* badge = button ? button->indicator.get() : nullptr;
    const engine::ui::Label* label = badge ? badge->lblValue.get() : nullptr;
    return label && badge->gameObject()->activeSelf() && !label->text().empty();
}

void ButtonOpenFortunePage::Awake() {
    instance.Take(this);
    if (engine::ui::Label* label = lblTime.get())
        label->gameObject()->SetActive(false);
    if (engine::ui::Button* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked() += engine::MakeDelegate(this, &ButtonOpenFortunePage::OnClick);
    // These subscriptions last until OnDestroy, so events also reach a hidden button;
    // UpdateElements ignores them and OnEnable catches up.
    Dispatcher::Subscribe<EventId::TimerTick, &ButtonOpenFortunePage::OnTimerTick>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &ButtonOpenFortunePage::OnProfileLoaded>(
        this, EVENT_PRIORITY);
}

void ButtonOpenFortunePage::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TimerTick, &ButtonOpenFortunePage::OnTimerTick>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &ButtonOpenFortunePage::OnProfileLoaded>(
        this);
}

void ButtonOpenFortunePage::OnEnable() {
    UpdateElements();
}

void ButtonOpenFortunePage::OnTimerTick(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void ButtonOpenFortunePage::OnProfileLoaded(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void ButtonOpenFortunePage::UpdateElements() {
    if (!gameObject()->activeInHierarchy() || !HangarPage::isHangarControllerInitialized())
        return;
    if (engine::ui::Label* label = lblTime.get()) {
        const bool counting = !FortunePage::IsAllAttemptsUsed() && FortunePage::IsWaitingForNextAttempt();
        label->SetText(counting ? Clock::GetTimerString(FortunePage::TimeToNextAttempt(), false)
                                : std::string());
        label->gameObject()->SetActive(!label->text().empty());
    }
    if (TweenBase* pulse = tweenAlphaScript.get()) {
        // A prize not yet collected keeps the pulse going even while the next spin has to wait.
        if (FortunePage::Sector() != 0 || FortunePage::CanSpinTheRoulett())
            pulse->Play();
        else
            pulse->Stop();
    }
    Indicator* badge = indicator.get();
    // Checked last, so a missing badge does not stop the countdown and the pulse from being
    // updated.
    if (!badge) {
        engine::Debug::LogError("<color=yellow>Indicator not found</color>");
        return;
    }
    badge->SetValue(FortunePage::CanSpinTheRoulett() ? "!" : "");
}

void ButtonOpenFortunePage::OnClick(engine::GameObject*) {
    GUIPager::SetActivePage(PAGE_NAME, true, -1);
}

void ButtonOpenFortunePage::Fields(engine::FieldVisitor& f) {
    f("indicator", indicator);
    f("lblTime", lblTime);
    f("tweenAlphaScript", tweenAlphaScript);
}
