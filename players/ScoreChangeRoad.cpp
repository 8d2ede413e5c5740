#include "players/ScoreChangeRoad.h"

#include <string>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/text/StringFormat.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/WeeklyAwards.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/MoneyWidgets.h"
#include "players/Road.h"

namespace deepreign {
namespace {

constexpr double PAGE_SECONDS = 5;

double Now() {
    return engine::Time::realtimeSinceStartupAsDouble();
}

std::string Text(const engine::Ref<engine::ui::Label>& label) {
    return label ? label->PlainText() : std::string();
}

std::string Text(const engine::Ref<LabelLocalizationAgent>& agent) {
    const engine::ui::Label* label = agent ? agent->gameObject()->GetComponent<engine::ui::Label>() : nullptr;
    return label ? label->PlainText() : std::string();
}

std::string Prize(const HV::Models::AwardForPlace& row) {
    const bool gold = row.moneyIcon && row.moneyIcon->IsGold();
    return core::Format("{0} {1} {2}", Text(row.awardPlace), Text(row.awardAmount), gold ? "gold" : "silver");
}

engine::Routine LogPrizes() {
    WeeklyAwardsInfo* info = WeeklyAwardsInfo::Instance();
    const HV::Models::League league = ProfileInfo::League();
    const bool leagues = HV::Models::Leagues::Enabled();
    if (!info || !info->ShowWeeklyAwardsInfoPage(std::nullopt, "world", "",
                                                 leagues ? std::optional(league) : std::nullopt)) {
        Road.Log("The weekly prizes of the world do not open.");
        co_return;
    }
    co_yield nullptr;
    std::string prizes;
    for (const HV::Models::AwardForPlace& row : info->awardsForPlaces)
        if (row.awardContainer && row.awardContainer->activeSelf())
            prizes += (prizes.empty() ? "" : ", ") + Prize(row);
    Road.Log(core::Format("The weekly prizes page shows '{0}' '{1}': {2}.", Text(info->selectedArea),
                          Text(info->lblLeague), prizes));
    info->OnOKButtonPress();
    co_yield nullptr;
}

}  // namespace

engine::Routine TakeWeeklyAwards() {
    engine::Ref<WeeklyAwards> window(WeeklyAwards::Instance());
    const double until = Now() + PAGE_SECONDS;
    int taken = 0;
    while (window && GUIPager::ActivePageName() == WeeklyAwards::PAGE_NAME && Now() < until) {
        Road.Log(core::Format("The weekly awards window shows '{0}' '{1}': {2}; {3} silver, {4} gold held.",
                              Text(window->awardLabel), Text(window->regionLabel),
                              Prize(window->awardForPlace), ProfileInfo::Silver(), ProfileInfo::Gold()));
        const std::size_t left = window->Queue().size();
        if (window->btnTake)
            window->btnTake->Click();
        ++taken;
        co_yield engine::WaitUntil([&] {
            return !window || window->Queue().size() < left ||
                   GUIPager::ActivePageName() != WeeklyAwards::PAGE_NAME || Now() >= until;
        });
        co_yield nullptr;
    }
    Road.Log(core::Format("The player takes {0} weekly award(s).", taken));
    if (taken > 0)
        co_yield LogPrizes();
}

}  // namespace deepreign
