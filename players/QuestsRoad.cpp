/*
 * Walks the daily quests page as a coroutine: open it from the menu button, log each task, take
 * the rewards on offer, go back. The helpers read the page and the balances, while Take presses
 * one button and waits for the outcome. Row pointers hold only until the page rebuilds its tasks,
 * so they are collected again before each reward. Failing to open the page fills the refusal; a
 * page that vanishes later just ends the walk.
 */
#include "players/QuestsRoad.h"

#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/quests/QuestsPage.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Indicator.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/UpDownButtons.h"
#include "players/Road.h"
#include "players/RoadReading.h"

namespace deepreign {
namespace {

constexpr double ANSWER_SECONDS = 10;

using road::Now;
using road::Text;

// Doubles as the change detector in Take: two of these strings differ as soon as either balance
// does.
std::string Balances() {
    return core::Format("{0} silver, {1} gold", ProfileInfo::Silver(), ProfileInfo::Gold());
}

// A button counts only when present, activated and visible in the hierarchy.
bool Offered(const engine::Ref<ActivatedUpDownButton>& button) {
    return button && button->Activated() && button->gameObject()->activeInHierarchy();
}

engine::ui::Button* ClickOf(const engine::Ref<ActivatedUpDownButton>& button) {
    return button ? button->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
}

std::string Badge() {
    const QuestsButton* button = QuestsButton::Instance();
    const Indicator* indicator = button ? button->questsIndicator.get() : nullptr;
    return indicator && indicator->lblValue && indicator->gameObject()->activeInHierarchy()
               ? indicator->lblValue->PlainText()
               : std::string("none");
}

// Keeps the factory's order and skips items of other kinds or without a quest, so callers may
// dereference each row's quest; empty when the page has no factory.
std::vector<QuestsItemQuest*> Rows(const QuestsPage& page) {
    std::vector<QuestsItemQuest*> rows;
    if (page.factory)
        for (IItem* item : page.factory->Items())
            if (auto* row = dynamic_cast<QuestsItemQuest*>(item); row && row->quest)
                rows.push_back(row);
    return rows;
}

// Presses a reward's button and waits for the server's answer, which rebuilds the page's tasks.
engine::Routine Take(engine::ui::Button* button, const std::string& what) {
    // Read before the click, so that a balance changed during the click itself still counts as a
    // change.
    const std::string before = Balances();
    button->Click();
    const double until = Now() + ANSWER_SECONDS;
    // With "100 silver, 5 gold" before, "150 silver, 5 gold" ends the wait; with no change the
    // deadline does, and the log then shows equal balances.
    co_yield engine::WaitUntil([&] { return Balances() != before || Now() >= until; });
    co_yield nullptr;
    Road.Log(
        core::Format("The player takes the reward of {0}: {1} before, {2} now.", what, before, Balances()));
}

}  // namespace

engine::Routine ReadQuests(std::string& refusal) {
    engine::Ref<QuestsButton> opener(QuestsButton::Instance());
    engine::ui::Button* click = opener ? opener->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    if (!click || !opener->gameObject()->activeInHierarchy()) {
        refusal = "the main menu shows no quests button";
        co_return;
    }
    // Read before the click, so the log gives the badge as it stood before the page opened.
    const std::string badge = Badge();
    click->Click();
    const double opened = Now() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        const QuestsPage* page = QuestsPage::Instance();
        return (page && page->IsActive() && GUIPager::ActivePageName() == QuestsPage::PAGE_NAME) ||
               Now() >= opened;
    });
    engine::Ref<QuestsPage> page(QuestsPage::Instance());
    // The wait also ends on timeout, so the page is checked again.
    if (!page || GUIPager::ActivePageName() != QuestsPage::PAGE_NAME) {
        refusal = "the quests button opens no quests page";
        co_return;
    }
    co_yield nullptr;
    std::vector<QuestsItemQuest*> rows = Rows(*page);
    Road.Log(core::Format("The daily quests page shows {0} tasks, new ones in {1}; the badge showed {2}.",
                          rows.size(), Text(page->timer), badge));
    for (const QuestsItemQuest* row : rows) {
        const HV::Models::Quest& quest = *row->quest;
        const PriceRenderer* price = row->reward.get();
        Road.Log(core::Format(
            "Quest {0}: '{1}', {2} of {3}, reward {4}{5}.", quest.SlotId, Text(row->info), quest.Progress,
            quest.Amount,
            price && price->Price() ? price->Price()->LocalizedValue() + " " +
                                          std::string(engine::EnumName(price->Price()->currency))
                                    : std::string("none"),
            quest.IsRewardReceived ? ", taken" : (Offered(row->btnReceiveReward) ? ", to take" : "")));
    }
    // The position, not the pointer, carries over between rewards: after taking row 0 of 3, the
    // fresh list is read at row 1, and a list that has shrunk to one row ends the loop.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows = Rows(*page);
        if (i >= rows.size())
            break;
        engine::Ref<QuestsItemQuest> row(rows[i]);
        if (Offered(row->btnReceiveReward))
            co_yield Take(ClickOf(row->btnReceiveReward), core::Format("quest {0}", row->quest->SlotId));
        // The page may have gone during the wait in Take.
        if (!page)
            co_return;
    }
    // Comes after the single rewards, since taking those may be what puts the whole set's reward
    // on offer.
    if (Offered(page->btnReceiveAllQuestsReward))
        co_yield Take(ClickOf(page->btnReceiveAllQuestsReward), std::string("all the day's quests"));
    if (!page)
        co_return;
    if (engine::ui::Button* back = page->btnBack.get())
        back->Click();
    else
        GUIPager::Back();
    co_yield nullptr;
}

}  // namespace deepreign
