#include "players/ScoresRoad.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UIItem.h"
#include "game/achievements/PlayerInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresMenuBehaviour.h"
#include "game/scores/ScoresPage.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/GUIPager.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PanelSwitch.h"
#include "players/Road.h"

namespace deepreign {
namespace {

constexpr double ANSWER_SECONDS = 20;
constexpr std::size_t FIRST_ROWS = 3;
constexpr double NOTICE_SECONDS = 6;

std::string RowText(const ScoresItem& row) {
    if (const auto* player = dynamic_cast<const ScoresItemPlayer*>(&row))
        return core::Format("{0}. {1} {2}", row.Place(), player->Player().NickName(),
                            player->Score().value_or(0));
    if (const auto* clan = dynamic_cast<const ScoresItemClan*>(&row))
        return core::Format("{0}. {1} {2}", row.Place(), clan->Clan().name, clan->Score().value_or(0));
    if (const auto* header = dynamic_cast<const ScoresItemLeagueHeader*>(&row))
        return core::Format("[{0}]", engine::EnumName(header->league));
    return "?";
}

std::string LabelText(const engine::Ref<engine::ui::Label>& label) {
    return label ? label->text() : std::string();
}

// The entries the menu shows, in order.
std::string Entries(const MenuBehaviour& menu) {
    std::string entries;
    if (const HV::ContextMenu* context = menu.contextMenu.get())
        for (const engine::Ref<ContextMenuItem>& item : context->menuItems)
            if (item && item->gameObject()->activeInHierarchy())
                entries += (entries.empty() ? "" : ", ") + item->gameObject()->name();
    return entries.empty() ? std::string("nothing") : entries;
}

// Presses the shown entry of that name; false when the menu does not show it.
bool Press(const MenuBehaviour& menu, const std::string& entry) {
    if (const HV::ContextMenu* context = menu.contextMenu.get())
        for (const engine::Ref<ContextMenuItem>& item : context->menuItems)
            if (item && item->gameObject()->name() == entry && item->gameObject()->activeInHierarchy())
                if (auto* button = item->gameObject()->GetComponent<engine::ui::Button>())
                    return button->Click();
    return false;
}

// The first row of the page that passes `wanted`, scrolled into the page's window as a person would.
template <class Row, class Wanted>
engine::Routine ScrollToRow(ScoresPage* page, Wanted wanted, Row*& found) {
    found = nullptr;
    if (page == nullptr)
        co_return;
    for (const engine::Ref<ScoresItem>& ref : page->PageItems())
        if (auto* row = dynamic_cast<Row*>(ref.get());
            row != nullptr && row->UiItem() != nullptr && wanted(*row)) {
            found = row;
            break;
        }
    if (found == nullptr)
        co_return;
    const engine::Ref<Row> row(found);
    if (engine::ui::ScrollArea* area = page->scrollArea.get())
        area->SetValue(found->ScrollPosition());
    const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        return !row || row->gameObject()->activeInHierarchy() ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    found = row && row->gameObject()->activeInHierarchy() ? row.get() : nullptr;
}

// Why the clan menu hides its join entry for this player and clan.
std::string JoinHiddenBecause(const HV::Models::Clan& clan) {
    if (ProfileInfo::Clan() != nullptr)
        return "the player is in a clan";
    if (clan.membersCount >= GameDataOptions::maxClanMembers)
        return core::Format("the clan is full ({0} members)", clan.membersCount);
    return core::Format("level {0} is below the account level {1}", ProfileInfo::Level(),
                        static_cast<int32_t>(GameDataOptions::accountManagementMinLevel));
}

// The text the message box shows now, or showed last.
std::string MessageText() {
    const MessageBox* box = MessageBox::Instance();
    if (const MessageBox::Data* shown = box != nullptr ? box->data() : nullptr)
        return shown->text;
    const engine::ui::Label* text = box != nullptr ? box->textMesh.get() : nullptr;
    return text != nullptr ? text->text() : std::string();
}

// Logs, under `whats`, each message that comes after `before`, until as many came or `seconds` are over.
engine::Routine LogMessages(std::string before, std::vector<std::string> whats, double seconds) {
    const double until = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    std::vector<std::string> texts;
    co_yield engine::WaitUntil([&] {
        const std::string text = MessageText();
        if (!text.empty() && text != (texts.empty() ? before : texts.back()))
            texts.push_back(text);
        return texts.size() >= whats.size() || engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    for (std::size_t i = 0; i < whats.size(); ++i)
        Road.Log(
            core::Format("{0}: '{1}'.", whats[i], i < texts.size() ? texts[i] : std::string("none came")));
    co_yield engine::WaitUntil(
        [&] { return !MessageBox::IsShown() || engine::Time::realtimeSinceStartupAsDouble() >= until; });
}

}  // namespace

engine::Routine UseRowMenus(std::string& refusal) {
    ScoresController* controller = ScoresController::Instance();
    if (controller == nullptr || !controller->IsOpen())
        co_return;
    const engine::Ref<ScoresController> live(controller);
    const engine::Ref<ScoresMenuBehaviourPlayer> playerMenu = controller->playerMenuBehaviour;
    ScoresItemPlayer* other = nullptr;
    co_yield ScrollToRow<ScoresItemPlayer>(
        controller->Page(controller->CurrentKey()),
        [](const ScoresItemPlayer& row) { return !row.IsHighlightedItem(); }, other);
    if (!live)
        co_return;
    if (other == nullptr || !playerMenu) {
        Road.Log("The leaderboard shows no other player's row to click.");
    } else {
        const HV::Models::Player player = other->Player();
        other->UiItem()->Click();
        co_yield nullptr;
        Road.Log(core::Format("The player clicks the row of {0}: the menu offers {1}.", player.NickName(),
                              Entries(*playerMenu)));
        if (!Press(*playerMenu, ScoresMenuBehaviourPlayer::INFO_ENTRY)) {
            refusal = "the player menu has no entry for the player's card";
            co_return;
        }
        const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
        co_yield engine::WaitUntil([&] {
            return GUIPager::ActivePageName() == PlayerInfo::PAGE_NAME || MessageBox::IsShown() ||
                   engine::Time::realtimeSinceStartupAsDouble() >= until;
        });
        PlayerInfo* card = PlayerInfo::Instance();
        if (card == nullptr || GUIPager::ActivePageName() != PlayerInfo::PAGE_NAME) {
            refusal = "the player's card did not open";
            co_return;
        }
        Road.Log(core::Format("The player info window opens: {0}, {1}, {2}, {3}; battles {4}.",
                              LabelText(card->nicknameValueLabel), LabelText(card->levelValueLabel),
                              LabelText(card->countryValueLabel), LabelText(card->regionValueLabel),
                              LabelText(card->battlesCountValueLabel)));
        // Long enough on screen for the pictures.
        co_yield engine::WaitForSeconds(1);
        card->Close();
        co_yield engine::WaitUntil([&] {
            return GUIPager::ActivePageName() == "MainMenu" ||
                   engine::Time::realtimeSinceStartupAsDouble() >= until;
        });
    }
    if (!live)
        co_return;
    // The clans' board of the period shown.
    if (PanelSwitch* areas = live->topSwitcher.get())
        areas->SwitchTo("clans");
    co_yield nullptr;
    co_yield nullptr;
    const engine::Ref<ScoresMenuBehaviourClan> clanMenu = live ? live->clanMenuBehaviour : nullptr;
    ScoresItemClan* clanRow = nullptr;
    if (live)
        co_yield ScrollToRow<ScoresItemClan>(
            live->Page(live->CurrentKey()),
            [](const ScoresItemClan& row) {
                return row.Clan().membersCount < GameDataOptions::maxClanMembers;
            },
            clanRow);
    if (clanRow == nullptr || !clanMenu) {
        Road.Log("The clans' board shows no clan with room to click.");
        co_return;
    }
    const HV::Models::Clan clan = clanRow->Clan();
    clanRow->UiItem()->Click();
    co_yield nullptr;
    Road.Log(core::Format("The player clicks the row of clan {0} on {1}: the menu offers {2}.", clan.name,
                          live ? live->CurrentKey() : std::string(), Entries(*clanMenu)));
    const std::string before = MessageText();
    if (!Press(*clanMenu, ScoresMenuBehaviourClan::JOIN_ENTRY)) {
        Road.Log("The clan menu hides ClanJoin: " + JoinHiddenBecause(clan) + ".");
        Press(*clanMenu, ScoresMenuBehaviourClan::INFO_ENTRY);
        co_return;
    }
    std::vector<std::string> messages{std::string("The clan asks")};
    // Only a Yes goes on to the request and its notice.
    if (static_cast<MessageBox::Answer>(MessageBox::automaticAnswer) == MessageBox::Answer::Yes)
        messages.emplace_back("The clan join notice");
    // A refused request shows nothing, so the notice is not awaited for long.
    co_yield LogMessages(before, std::move(messages), NOTICE_SECONDS);
}

engine::Routine LogLeaderboard(std::string& refusal, bool unfold) {
    const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        const ScoresController* controller = ScoresController::Instance();
        return (controller != nullptr && controller->IsScoresReceived()) ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    ScoresController* controller = ScoresController::Instance();
    if (controller == nullptr || !controller->IsScoresReceived()) {
        refusal = "the leaderboard shows no boards: the server's answer has not come";
        co_return;
    }
    for (const auto& [key, ref] : controller->Pages()) {
        const ScoresPage* page = ref.get();
        if (page == nullptr)
            continue;
        std::string rows;
        std::size_t shown = 0;
        for (const engine::Ref<ScoresItem>& row : page->PageItems()) {
            if (!row || shown == FIRST_ROWS)
                continue;
            rows += (shown++ ? ", " : "") + RowText(*row);
        }
        const ScoresItem* own = page->HighlightedItem();
        Road.Log(core::Format("Leaderboard {0}: {1} rows, first {2}; own place {3}.", key,
                              page->PageItems().size(), rows.empty() ? std::string("none") : rows,
                              own != nullptr ? std::to_string(own->Place()) : std::string("none")));
    }
    // The board every player shares, whole, so that players on one server can compare their order.
    if (const ScoresPage* world = controller->Page("allTime_world")) {
        std::string ranks;
        for (const engine::Ref<ScoresItem>& row : world->PageItems())
            if (const auto* player = dynamic_cast<const ScoresItemPlayer*>(row.get()))
                ranks += (ranks.empty() ? "" : ", ") +
                         core::Format("{0} {1}", player->Player().NickName(), player->Score().value_or(0));
        Road.Log("Leaderboard allTime_world ranks: " + (ranks.empty() ? std::string("none") : ranks) + ".");
    }
    const std::optional<int32_t> place = controller->MyPlace();
    Road.Log(core::Format("The leaderboard opens on {0}; own place {1}.", controller->CurrentKey(),
                          place ? std::to_string(*place) : std::string("none")));
    if (const FriendsScoresPage* friends = controller->FriendsScoresPageOf()) {
        const ScoresItem* own = friends->HighlightedItem();
        Road.Log(core::Format("Leaderboard friends: {0} rows; own place {1}.", friends->PageItems().size(),
                              own != nullptr ? std::to_string(own->Place()) : std::string("none")));
    }
    const engine::ui::Label* timer = controller->timer.get();
    Road.Log(core::Format("The leaderboard panel shows {0}; weekly timer '{1}'.",
                          controller->IsOpen() ? "open" : "folded", timer ? timer->text() : std::string()));
    if (!unfold)
        co_return;
    if (controller->IsOpen()) {
        co_yield UseRowMenus(refusal);
        co_return;
    }
    // A window the hangar queued after the battle (the score change, an award) covers the main menu and its
    // panel until the player closes it.
    const engine::Ref<ScoresController> live(controller);
    const double covered = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        engine::GameObject* arrow = live ? live->btnToggleArrow.get() : nullptr;
        return arrow == nullptr || arrow->activeInHierarchy() ||
               engine::Time::realtimeSinceStartupAsDouble() >= covered;
    });
    if (!live) {
        refusal = "the leaderboard went with the hangar before it could be opened";
        co_return;
    }
    engine::GameObject* toggle = live->btnToggleArrow.get();
    auto* button = toggle != nullptr ? toggle->GetComponent<engine::ui::Button>() : nullptr;
    if (button != nullptr && !toggle->activeInHierarchy() && !live->PanelHiders().empty()) {
        // As for a person: the panel comes back once the tutorial is followed.
        Road.Log("The leaderboard panel stays hidden while a hangar tutorial shows.");
        co_return;
    }
    if (button == nullptr || !toggle->activeInHierarchy()) {
        refusal = "the leaderboard panel has no toggle to open it";
        co_return;
    }
    button->Click();
    co_yield nullptr;
    Road.Log(core::Format("The player unfolds the leaderboard panel: {0}.",
                          live && live->IsOpen() ? "open" : "still folded"));
    co_yield UseRowMenus(refusal);
}

}  // namespace deepreign
