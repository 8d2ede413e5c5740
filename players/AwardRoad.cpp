/*
 * Plays the part of the player in the hangar: opens what it offers, clicks its awards, spins the
 * wheel and logs the balances around each payment. The code is a set of coroutines that poll the
 * pager's active page and the profile's state once a frame. The award loop hands control to one
 * routine per page and looks again when that routine ends, while the wheel is a separate run that
 * reports failure through a string. Waits on the game are bounded by a deadline taken from the
 * clock, so after each one the state is tested again to tell an answer from a timeout.
 */
#include "players/AwardRoad.h"

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIItem.h"
#include "game/bank/DailyBonusPage.h"
#include "game/bank/FortunePage.h"
#include "game/bank/FortuneWheelController.h"
#include "game/bank/LevelUpAward.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/WeeklyAwards.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/UpDownButtons.h"
#include "players/Road.h"
#include "players/RoadReading.h"
#include "players/ScoreChangeRoad.h"

namespace deepreign {
namespace {

// Limits one wait for a page or a server answer; a routine may spread it over several steps.
constexpr double ANSWER_SECONDS = 10;
// How long the award loop goes on looking for a page that is queued or due. The span starts afresh
// after each page handled.
constexpr double QUEUE_SECONDS = 2;
// Covers the wheel's turning and the server's answer together.
constexpr double SPIN_SECONDS = 30;

using road::Now;
using road::Text;

bool Active(const char* page) {
    return GUIPager::ActivePageName() == page;
}

// True for a page that is queued behind another as well as for one already open, so the award loop
// does not leave between two pages.
bool AwardPageWaits() {
    return Active(DailyBonusPage::PAGE_NAME) || Active(LevelUpAward::PAGE_NAME) ||
           GUIPager::QueueContainsPage(DailyBonusPage::PAGE_NAME) ||
           GUIPager::QueueContainsPage(LevelUpAward::PAGE_NAME) || Active(WeeklyAwards::PAGE_NAME) ||
           GUIPager::QueueContainsPage(WeeklyAwards::PAGE_NAME);
}

// An award the profile holds whose page the hangar has not queued yet: the hangar looks for a new day once a
// second, so the day's bonus that a battle's end opened may reach the queue a moment after the hangar.
bool AwardDue() {
    // A level counts as due while the last one awarded is behind the profile's: last 6 at level 7
    // is due, 7 at level 7 is not. Each half also needs its page object to exist, since without it
    // there is nothing to wait for.
    return (ProfileInfo::dailyBonusIsAvailable && DailyBonusPage::Instance()) ||
           ((ProfileInfo::lastLevelUpAward < ProfileInfo::Level() || !ProfileInfo::goldKitAwardIsObtained ||
             ProfileInfo::AnyProKitAwardsAvailable()) &&
            engine::FindObjectOfType<LevelUpAward>());
}

std::string Balances() {
    return core::Format("{0} silver, {1} gold", ProfileInfo::Silver(), ProfileInfo::Gold());
}

engine::Routine TakeDailyBonus() {
    engine::Ref<DailyBonusPage> page(DailyBonusPage::Instance());
    const int32_t day = ProfileInfo::dailyBonusDay;
    std::string award;
    // If no entry matches the day, the award stays empty and the log line shows a blank.
    if (GameData::dailyBonusInfos)
        for (const DailyBonusInfo& info : *GameData::dailyBonusInfos)
            if (info.day == day)
                award = ProfileInfo::IsPlayerVIP() ? info.entity.VipText() : info.entity.Text();
    Road.Log(
        core::Format("The hangar shows the daily bonus: '{0}'; today is day {1} of {2} ({3} missed), its "
                     "award {4}.",
                     page ? Text(page->header) : std::string(), day,
                     GameData::dailyBonusInfos ? GameData::dailyBonusInfos->size() : 0,
                     ProfileInfo::dailyBonusMissed.live(), award));
    // Leaving for the main menu matters here: with the page still active, the award loop would
    // start this routine again.
    if (!ProfileInfo::dailyBonusIsAvailable || !page || !page->btnTakeBonus) {
        Road.Log("Today's bonus is taken already; the player goes back to the main menu.");
        GUIPager::ToMainMenu();
        co_return;
    }
    const std::string before = Balances();
    page->btnTakeBonus->Click();
    // Both waits below share this deadline: if the bonus is taken after 4 seconds, the page has 6
    // left to close.
    const double until = Now() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] { return !ProfileInfo::dailyBonusIsAvailable || Now() >= until; });
    co_yield engine::WaitUntil([&] { return !Active(DailyBonusPage::PAGE_NAME) || Now() >= until; });
    // The profile's flag decides, not the clock, so an answer that arrives just at the deadline
    // still counts as paid.
    if (ProfileInfo::dailyBonusIsAvailable)
        Road.Log("The server does not pay the daily bonus of day " + std::to_string(day) + ".");
    else
        Road.Log(core::Format("The server pays the daily bonus of day {0}: {1} before, {2} now.", day, before,
                              Balances()));
}

// Each pass reads the award shown, clicks OK and waits as that kind of award needs. One window can
// show several awards in turn, and they all share a single deadline.
engine::Routine TakeLevelUpAward() {
    engine::Ref<LevelUpAward> window(engine::FindObjectOfType<LevelUpAward>());
    if (!window) {
        GUIPager::ToMainMenu();
        co_return;
    }
    // Fixed before any click, as it is the yardstick for payment: with the last award at 6 this is
    // 7, and the award is paid once the profile's last award reaches 7.
    const int32_t level = ProfileInfo::lastLevelUpAward + 1;
    const std::string before = Balances();
    const double until = Now() + ANSWER_SECONDS;
    while (window && Active(LevelUpAward::PAGE_NAME) && Now() < until) {
        // Read before the click, which can move the window on to another award.
        const LevelUpAward::Award shown = window->CurrentAward();
        const engine::ui::Label* header =
            window->lblHeader ? window->lblHeader->gameObject()->GetComponent<engine::ui::Label>() : nullptr;
        Road.Log(core::Format("The level-up window shows '{0}': {1}.",
                              header ? header->PlainText() : std::string(), Text(window->levelUpAwardValue)));
        // The balance before this one award, whereas the one taken above the loop dates from the
        // window's opening.
        const std::string held = Balances();
        if (window->okBtn)
            window->okBtn->Click();
        // These awards do not end the routine: once saving is over, the loop looks at the window
        // again for a further award.
        if (shown == LevelUpAward::Award::GoldKit || shown == LevelUpAward::Award::Pro ||
            shown == LevelUpAward::Award::League) {
            co_yield engine::WaitUntil([&] { return !window || !window->IsSaving() || Now() >= until; });
            Road.Log(core::Format("The server answers the {0} award: {1} before, {2} now.",
                                  shown == LevelUpAward::Award::GoldKit ? "newbie gold kit's"
                                  : shown == LevelUpAward::Award::Pro   ? "kit's"
                                                                        : "new league's",
                                  held, Balances()));
            continue;
        }
        // This award ends the routine whether it is paid or refused.
        if (shown == LevelUpAward::Award::Fuel) {
            co_yield engine::WaitUntil([&] { return !window || !window->IsSaving() || Now() >= until; });
            if (ProfileInfo::lastLevelUpAward < level) {
                // The window would offer the refused award again at once; the next hangar start asks anew.
                Road.Log("The server does not pay the award of level " + std::to_string(level) +
                         "; the player goes back to the main menu.");
                GUIPager::ToMainMenu();
                co_return;
            }
            Road.Log(core::Format("The server pays the award of level {0}: {1} before, {2} now.", level,
                                  before, Balances()));
            co_return;
        }
        // Awards with no wait of their own get one frame here, so the window can change before it
        // is read and clicked again.
        co_yield nullptr;
    }
}

}  // namespace

// Runs until no award page is open, queued or due, or until the queue time passes with none
// opening. A page that opens after 1.5 seconds is still taken, and a full 2 seconds then count
// from the end of its routine.
engine::Routine TakeAwards() {
    double until = Now() + QUEUE_SECONDS;
    while (Now() < until) {
        if (Active(DailyBonusPage::PAGE_NAME)) {
            co_yield TakeDailyBonus();
            until = Now() + QUEUE_SECONDS;
        } else if (Active(LevelUpAward::PAGE_NAME)) {
            co_yield TakeLevelUpAward();
            until = Now() + QUEUE_SECONDS;
        } else if (Active(WeeklyAwards::PAGE_NAME)) {
            co_yield TakeWeeklyAwards();
            until = Now() + QUEUE_SECONDS;
        } else if (!AwardPageWaits() && !AwardDue()) {
            // Nothing is waiting or due, so the routine ends without sitting out the rest of the
            // queue time.
            co_return;
        }
        co_yield nullptr;
    }
}

// Opens the wheel, swipes it, waits for the prize and collects it. The refusal is written only on
// failure, so the caller should pass it in empty, and the string must outlive the coroutine, which
// holds it by reference.
engine::Routine SpinWheel(std::string& refusal) {
    engine::Ref<ButtonOpenFortunePage> button(ButtonOpenFortunePage::Instance());
    engine::ui::Button* opener = button ? button->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    // The opener is null whenever the button is, so testing it first keeps the second test from
    // dereferencing a null button.
    if (!opener || !button->gameObject()->activeInHierarchy()) {
        refusal = "the hangar shows no fortune wheel button";
        co_return;
    }
    opener->Click();
    const double opened = Now() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        const FortunePage* page = FortunePage::Instance();
        return (page && page->IsActive() && GUIPager::ActivePageName() == FortunePage::PAGE_NAME) ||
               Now() >= opened;
    });
    engine::Ref<FortunePage> page(FortunePage::Instance());
    // The wait also ends on a timeout, so the page is tested again here.
    if (!page || GUIPager::ActivePageName() != FortunePage::PAGE_NAME) {
        refusal = "the fortune wheel page does not open";
        co_return;
    }
    Road.Log(core::Format(
        "The fortune wheel shows {0} sectors, spin '{1}', the lock '{2}' '{3}'.",
        page->roulettFactory ? page->roulettFactory->Items().size() : 0, Text(page->lblUseNumber),
        page->roulettLock && page->roulettLock->gameObject()->activeSelf() ? Text(page->roulettLockText)
                                                                           : std::string(),
        Text(page->roulettLockTime)));
    if (!FortunePage::CanSpinTheRoulett()) {
        refusal = FortunePage::IsAllAttemptsUsed()
                      ? std::string("the wheel has no spin left")
                      : "the wheel's next spin is due in " +
                            Clock::GetTimerString(FortunePage::TimeToNextAttempt(), false);
        GUIPager::Back();
        co_return;
    }
    engine::ui::UIItem* area = page->swipeUIItem.get();
    if (!area) {
        refusal = "the wheel has nothing to swipe";
        co_return;
    }
    // The swipe runs at mid height from 30% to 80% of the screen's width: from 576 to 1536 pixels
    // on a screen 1920 wide.
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    engine::Input::SetMousePosition({width * 0.3F, height * 0.5F});
    co_yield nullptr;
    area->Press();
    engine::Input::SetMousePosition({width * 0.8F, height * 0.5F});
    // The frames between press and release let code that runs once a frame see the pointer moved
    // while it is held down.
    co_yield nullptr;
    co_yield nullptr;
    area->Release();
    // Tested in the same frame as the release, so it relies on the release itself starting the
    // rotation.
    if (page->State() != FortunePage::RoulettState::Rotate) {
        refusal = "the swipe does not spin the wheel";
        co_return;
    }
    const double spun = Now() + SPIN_SECONDS;
    // A stopped wheel is not enough: the server's answer must be in too. The page may also go away
    // meanwhile, hence the test of the reference first.
    co_yield engine::WaitUntil([&] {
        return !page ||
               (page->State() == FortunePage::RoulettState::Stop && !page->IsWaitingServerAnswer()) ||
               Now() >= spun;
    });
    // Zero means no prize is pending. The number is copied because the page's own value is
    // expected to be zero again once the prize is collected.
    const int32_t sector = FortunePage::Sector();
    const RoulettItem* target = page ? page->TargetItem() : nullptr;
    if (!page || sector == 0 || !target || !target->Data) {
        refusal = "the wheel stops on no prize";
        co_return;
    }
    // The angle serves the log only; -1 there marks a wheel without a sprite.
    const float angle = page->roulettSprite ? page->roulettSprite->localEulerAngles().z : -1;
    Road.Log(
        core::Format("The server rolls sector {0}; the wheel stops at {1:F0} degrees on the prize {2} "
                     "('{3}' on the Award tab); {4} spins left.",
                     sector, angle, target->Data->entity.Text(), Text(page->awardWindowText),
                     FortunePage::AttemptsLeft()));
    engine::ui::Button* take =
        page->btnTakeAward ? page->btnTakeAward->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    if (!take) {
        refusal = "the Award tab has no button to collect the prize";
        co_return;
    }
    const std::string before = Balances();
    take->Click();
    // Where the ads service has a video ready, the prize is collected once it has played.
    const engine::sdk::AdNetwork& network = engine::sdk::AdNetwork::Current();
    if (network.IsShowing())
        Road.Log("The fortune wheel plays a rewarded video before the prize is collected.");
    const double collected = Now() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        return !page || (!page->IsWaitingServerAnswer() && !network.IsShowing()) || Now() >= collected;
    });
    // A sector that is still set means the prize was not collected, whether the server refused it
    // or the wait ran out.
    if (FortunePage::Sector() != 0) {
        refusal = "the server does not pay the prize of sector " + std::to_string(sector);
        co_return;
    }
    Road.Log(core::Format("The server pays the prize of sector {0}: {1} before, {2} now.", sector, before,
                          Balances()));
    GUIPager::ToMainMenu();
    // Gives the pager a frame to act on the change of page before the caller goes on.
    co_yield nullptr;
}

}  // namespace deepreign
