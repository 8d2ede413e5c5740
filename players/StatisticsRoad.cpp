/*
 * Clicks from the main menu to the statistics page, logs what its labels show and leaves the page
 * again. Both waits give up after ANSWER_SECONDS, so a silent server delays the routine but cannot
 * hold it.
 */
#include "players/StatisticsRoad.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/achievements/Statistics.h"
#include "game/core/text/StringFormat.h"
#include "game/ui/GUIPager.h"
#include "players/Road.h"
#include "players/RoadReading.h"

namespace deepreign {
namespace {

constexpr double ANSWER_SECONDS = 10;

using road::Now;
using road::Text;

// Null when the object is gone, hidden by itself or a parent, or has no Button.
engine::ui::Button* ClickOf(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy() ? object->GetComponent<engine::ui::Button>() : nullptr;
}

}  // namespace

// `refusal` is a reference kept across the waits, so the caller's string must outlive the routine.
engine::Routine ReadStatistics(std::string& refusal) {
    // Held as a Ref and tested again after each wait, as the page may be destroyed meanwhile.
    engine::Ref<Statistics> page(Statistics::Instance());
    engine::ui::Button* open = page ? ClickOf(page->btnStatistics) : nullptr;
    if (!open) {
        refusal = "the main menu shows no statistics button";
        co_return;
    }
    open->Click();
    const double opened = Now() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        return (page && page->IsActive() && GUIPager::ActivePageName() == Statistics::PAGE_NAME) ||
               Now() >= opened;
    });
    // The wait also ends at its deadline, so this tells which of the two happened.
    if (!page || GUIPager::ActivePageName() != Statistics::PAGE_NAME) {
        refusal = "the statistics button opens no statistics page";
        co_return;
    }
    // The country and region come with the server's answer.
    const double answered = Now() + ANSWER_SECONDS;
    // A country still empty at the deadline is no refusal; it is logged as ''.
    co_yield engine::WaitUntil([&] { return !page || !Text(page->lblCountry).empty() || Now() >= answered; });
    if (!page)
        co_return;
    Road.Log(core::Format(
        "The statistics page shows battles {0}, damage {1}, shots {2}, hits {3}, accuracy {4}, sunk {5}, "
        "distance {6}, lost {7}.",
        Text(page->battlesCount), Text(page->givenDamage), Text(page->shoots), Text(page->hits),
        Text(page->accuracy), Text(page->frags), Text(page->mileage), Text(page->deaths)));
    Road.Log(core::Format("The statistics page shows {0} at level {1}, country '{2}', region '{3}'.",
                          Text(page->lblNickname), Text(page->lblLevel), Text(page->lblCountry),
                          Text(page->lblRegion)));
    if (engine::ui::Button* ok = ClickOf(page->btnOk))
        ok->Click();
    else
        GUIPager::Back();
    co_yield nullptr;
}

}  // namespace deepreign
