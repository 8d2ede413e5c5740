/*
 * Uses the hangar's leaderboard as a player would and logs what it shows: its boards, the menus of
 * its rows, the player's card, the clan join question and the friend list. The public routines
 * first wait for the server's boards, except for the one on row menus, which expects an open
 * panel. They then unfold the panel where they need it, scroll a row into view, click it and press
 * an entry of its menu. A failure travels through the shared refusal string: a helper fills it in,
 * and its caller stops when it is no longer empty. Objects of the hangar can disappear at any
 * co_yield, so many are held in engine::Ref and tested again afterwards.
 */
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
#include "game/social/Avatar.h"
#include "game/social/FriendsManager.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/GUIPager.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PanelSwitch.h"
#include "game/ui/UpDownButtons.h"
#include "players/Road.h"

namespace deepreign {
namespace {

// Upper bounds for waits in real seconds. A notice that may legitimately stay away gets the
// shorter NOTICE_SECONDS, so that its absence costs less time.
constexpr double ANSWER_SECONDS = 20;
constexpr std::size_t FIRST_ROWS = 3;
constexpr double NOTICE_SECONDS = 6;
// A board's key is its period and its area joined by an underscore. AddFriend switches to
// "allTime" and "world" and then reads the page under this key.
constexpr char ALL_TIME_WORLD[] = "allTime_world";

// The row's real type decides the form: "3. Nick 1200" for a player or a clan, the league's name
// in brackets for a header, and a question mark for other kinds. A missing score is written as 0.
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
    // Lists object names rather than captions, since those are what Press compares with. An entry
    // counts as shown only if it and all its parents are active.
    std::string entries;
    if (const HV::ContextMenu* context = menu.contextMenu.get())
        for (const engine::Ref<ContextMenuItem>& item : context->menuItems)
            if (item && item->gameObject()->activeInHierarchy())
                entries += (entries.empty() ? "" : ", ") + item->gameObject()->name();
    return entries.empty() ? std::string("nothing") : entries;
}

// Presses the shown entry of that name; false when the menu does not show it.
bool Press(const MenuBehaviour& menu, const std::string& entry) {
    // The name alone is not enough, because a hidden entry keeps its object in the list. The
    // result is that of the click itself, so a button that does not take the click also gives
    // false.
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
    // The result goes into the caller's variable, which has to live until the routine ends. It is
    // null from the start, so every early return means that no row was found.
    found = nullptr;
    if (page == nullptr)
        co_return;
    // The cast passes over rows of other kinds, such as league headers. A row without a UI item is
    // skipped too, because callers click it through that item.
    for (const engine::Ref<ScoresItem>& ref : page->PageItems())
        if (auto* row = dynamic_cast<Row*>(ref.get());
            row != nullptr && row->UiItem() != nullptr && wanted(*row)) {
            found = row;
            break;
        }
    if (found == nullptr)
        co_return;
    // The row can be destroyed while the routine waits, so from here on it is followed through a
    // Ref rather than the plain pointer.
    const engine::Ref<Row> row(found);
    if (engine::ui::ScrollArea* area = page->scrollArea.get())
        area->SetValue(found->ScrollPosition());
    // A row outside the visible window is inactive, so becoming active shows that the scrolling
    // has reached it. A row that is already in view ends the wait at once.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        return !row || row->gameObject()->activeInHierarchy() ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    // A row that went away or did not come into view in time is reported as not found.
    found = row && row->gameObject()->activeInHierarchy() ? row.get() : nullptr;
}

// Why the clan menu hides its join entry for this player and clan.
std::string JoinHiddenBecause(const HV::Models::Clan& clan) {
    // The reasons are tried in turn and the first that fits is given. The level is not tested: it
    // is the reason left when the player has no clan and the clan has room.
    if (ProfileInfo::Clan() != nullptr)
        return "the player is in a clan";
    if (clan.membersCount >= GameDataOptions::maxClanMembers)
        return core::Format("the clan is full ({0} members)", clan.membersCount);
    return core::Format("level {0} is below the account level {1}", ProfileInfo::Level(),
                        static_cast<int32_t>(GameDataOptions::accountManagementMinLevel));
}

// The text the message box shows now, or showed last.
std::string MessageText() {
    // While a message is shown its data holds the text; afterwards the label still carries the
    // last one. With no message box the text is empty.
    const MessageBox* box = MessageBox::Instance();
    if (const MessageBox::Data* shown = box != nullptr ? box->data() : nullptr)
        return shown->text;
    const engine::ui::Label* text = box != nullptr ? box->textMesh.get() : nullptr;
    return text != nullptr ? text->text() : std::string();
}

// Logs, under `whats`, each message that comes after `before`, until as many came or `seconds` are over.
engine::Routine LogMessages(std::string before, std::vector<std::string> whats, double seconds) {
    // The texts are taken by value because the routine is suspended between frames and must own
    // what it reads later.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    std::vector<std::string> texts;
    // A message is recognised by a change of text. With "A" before, the readings A, B, B, C give
    // the two messages B and C, while the same text twice in a row counts as one.
    co_yield engine::WaitUntil([&] {
        const std::string text = MessageText();
        if (!text.empty() && text != (texts.empty() ? before : texts.back()))
            texts.push_back(text);
        return texts.size() >= whats.size() || engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    // Messages are matched to their names by order of arrival, and each name without a message is
    // logged as "none came".
    for (std::size_t i = 0; i < whats.size(); ++i)
        Road.Log(
            core::Format("{0}: '{1}'.", whats[i], i < texts.size() ? texts[i] : std::string("none came")));
    // The box is given the rest of the same deadline to close, so that the next step does not
    // begin underneath it.
    co_yield engine::WaitUntil(
        [&] { return !MessageBox::IsShown() || engine::Time::realtimeSinceStartupAsDouble() >= until; });
}

// The row's click opens its menu, whose card entry opens the player's window; refused when it does not open.
engine::Routine OpenPlayerCard(ScoresItemPlayer& row, ScoresMenuBehaviourPlayer& menu, std::string& refusal) {
    // The player is copied and the menu put in a Ref before the click, since neither the row nor
    // the menu is sure to survive the frames that follow. The row is not touched after its click.
    const HV::Models::Player player = row.Player();
    const engine::Ref<ScoresMenuBehaviourPlayer> live(&menu);
    row.UiItem()->Click();
    co_yield nullptr;
    if (!live) {
        refusal = "the player menu went with the hangar";
        co_return;
    }
    Road.Log(core::Format("The player clicks the row of {0}: the menu offers {1}.", player.NickName(),
                          Entries(*live)));
    // The menu offers its entries only after the click has taken a frame, so the press has to come
    // after the yield above.
    if (!Press(*live, ScoresMenuBehaviourPlayer::INFO_ENTRY)) {
        refusal = "the player menu has no entry for the player's card";
        co_return;
    }
    // A message box also ends the wait, because it may appear in place of the card. The check
    // below then decides by the page actually shown.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        return GUIPager::ActivePageName() == PlayerInfo::PAGE_NAME || MessageBox::IsShown() ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    if (PlayerInfo::Instance() == nullptr || GUIPager::ActivePageName() != PlayerInfo::PAGE_NAME)
        refusal = "the player's card did not open";
}

// Waits, bounded, for the hangar's leaderboard to hold the server's boards; refused when none come.
engine::Routine WaitForBoards(std::string& refusal) {
    // The refusal is left alone on success, so callers only need to ask whether it is still empty.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    co_yield engine::WaitUntil([&] {
        const ScoresController* controller = ScoresController::Instance();
        return (controller != nullptr && controller->IsScoresReceived()) ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    // The controller is fetched again after the wait, since the one seen during it may have gone
    // with its scene.
    const ScoresController* controller = ScoresController::Instance();
    if (controller == nullptr || !controller->IsScoresReceived())
        refusal = "the leaderboard shows no boards: the server's answer has not come";
}

// The row of the player of that name on the all-time world board, which holds every player of the server.
ScoresItemPlayer* WorldRow(const std::string& nick) {
    // Finds the row without scrolling to it, which suffices for a caller that only needs the
    // player's id. Names are compared in their plain form, so decoration around a nickname does
    // not prevent a match.
    const ScoresController* controller = ScoresController::Instance();
    const ScoresPage* world = controller != nullptr ? controller->Page(ALL_TIME_WORLD) : nullptr;
    if (world != nullptr)
        for (const engine::Ref<ScoresItem>& ref : world->PageItems())
            if (auto* row = dynamic_cast<ScoresItemPlayer*>(ref.get());
                row != nullptr && ScoresItem::PlainName(row->Player().NickName()) == nick)
                return row;
    return nullptr;
}

std::string StatusName(HV::Models::FriendStatus status) {
    // There is no default case, so a compiler can warn when a status is added. A value outside the
    // enumeration falls through to "unknown".
    switch (status) {
        case HV::Models::FriendStatus::STATUS_PENDING:
            return "pending";
        case HV::Models::FriendStatus::STATUS_ACCEPTED:
            return "accepted";
        case HV::Models::FriendStatus::STATUS_DECLINED:
            return "declined";
        case HV::Models::FriendStatus::STATUS_BLOCKED:
            return "blocked";
    }
    return "unknown";
}

// Waits, bounded, until the friends manager is taking no answer, so that the list read is the last one.
engine::Routine FriendListSettled() {
    // Running out of time is not reported, so a caller that depends on the list has to check it
    // afterwards, as ReadFriends does.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    // One frame passes first, so that an update that was only just asked for can begin before its
    // progress is tested.
    co_yield nullptr;
    co_yield engine::WaitUntil([&] {
        const FriendsManager* friends = FriendsManager::Instance();
        return (friends != nullptr && friends->Friends().has_value() && !friends->UpdateInProgress()) ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
}

// Opens the folded panel by its toggle once the windows the hangar queued after a battle (the score change,
// an award) no longer cover it; `open` says whether the panel is open then. A panel a hangar tutorial hides
// stays folded, as for a person, without a refusal.
engine::Routine UnfoldPanel(std::string& refusal, bool& open) {
    // There are three outcomes: the panel is open, a refusal is given, or neither, when a tutorial
    // hides the panel. Clearing the flag first makes each early return mean "not open".
    open = false;
    const engine::Ref<ScoresController> live(ScoresController::Instance());
    if (!live) {
        refusal = "the hangar has no leaderboard";
        co_return;
    }
    // An open panel must not be clicked, because the toggle would fold it again.
    if (live->IsOpen()) {
        open = true;
        co_return;
    }
    const double covered = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    // A missing arrow, or a controller that has gone, ends the wait at once; the checks below tell
    // these cases apart.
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
    // This has to come before the general check for an inactive toggle, which would otherwise turn
    // the tutorial's hidden panel into a refusal.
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
    // The state is read from the panel a frame after the click, so a click without effect is
    // logged as still folded and leaves the flag false.
    open = live && live->IsOpen();
    Road.Log(core::Format("The player unfolds the leaderboard panel: {0}.", open ? "open" : "still folded"));
}

}  // namespace

// Works through two menus in turn: a player's row up to the card, then a clan's row up to the
// question about joining. A folded or missing panel ends it quietly, without a refusal.
engine::Routine UseRowMenus(std::string& refusal) {
    ScoresController* controller = ScoresController::Instance();
    if (controller == nullptr || !controller->IsOpen())
        co_return;
    const engine::Ref<ScoresController> live(controller);
    const engine::Ref<ScoresMenuBehaviourPlayer> playerMenu = controller->playerMenuBehaviour;
    ScoresItemPlayer* other = nullptr;
    // The highlighted row is the player's own, so the first row without the highlight belongs to
    // someone else.
    co_yield ScrollToRow<ScoresItemPlayer>(
        controller->Page(controller->CurrentKey()),
        [](const ScoresItemPlayer& row) { return !row.IsHighlightedItem(); }, other);
    if (!live)
        co_return;
    if (other == nullptr || !playerMenu) {
        Road.Log("The leaderboard shows no other player's row to click.");
    } else {
        co_yield OpenPlayerCard(*other, *playerMenu, refusal);
        PlayerInfo* card = PlayerInfo::Instance();
        if (!refusal.empty() || card == nullptr)
            co_return;
        // The deadline is taken before the second spent on the pictures, so that second counts
        // towards it.
        const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
        Road.Log(core::Format("The player info window opens: {0}, {1}, {2}, {3}; battles {4}.",
                              LabelText(card->nicknameValueLabel), LabelText(card->levelValueLabel),
                              LabelText(card->countryValueLabel), LabelText(card->regionValueLabel),
                              LabelText(card->battlesCountValueLabel)));
        // Long enough on screen for the pictures.
        co_yield engine::WaitForSeconds(1);
        // Closing the card has to bring back the main menu before the clans' board can be used;
        // the wait gives up at the deadline.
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
    // The switch gets two frames to take effect before the current key and its rows are read.
    co_yield nullptr;
    co_yield nullptr;
    const engine::Ref<ScoresMenuBehaviourClan> clanMenu = live ? live->clanMenuBehaviour : nullptr;
    ScoresItemClan* clanRow = nullptr;
    if (live)
        co_yield ScrollToRow<ScoresItemClan>(
            live->Page(live->CurrentKey()),
            [](const ScoresItemClan& row) {
                // A full clan offers no join entry, so the search passes over it and takes the
                // first clan that still has room.
                return row.Clan().membersCount < GameDataOptions::maxClanMembers;
            },
            clanRow);
    if (clanRow == nullptr || !clanMenu) {
        Road.Log("The clans' board shows no clan with room to click.");
        co_return;
    }
    // Copied before the click, because the log lines below still need the clan after the row may
    // have changed.
    const HV::Models::Clan clan = clanRow->Clan();
    clanRow->UiItem()->Click();
    co_yield nullptr;
    Road.Log(core::Format("The player clicks the row of clan {0} on {1}: the menu offers {2}.", clan.name,
                          live ? live->CurrentKey() : std::string(), Entries(*clanMenu)));
    // The old text has to be read before the press; read later, it could already be the question,
    // which would then not count as new.
    const std::string before = MessageText();
    // When joining is not offered, the clan's information is opened instead, so the menu is still
    // put to use.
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

// Logs the boards from their data, which works with the panel folded. Only when unfolding is asked
// for does it go on to the panel and its menus.
engine::Routine LogLeaderboard(std::string& refusal, bool unfold) {
    co_yield WaitForBoards(refusal);
    ScoresController* controller = ScoresController::Instance();
    if (!refusal.empty() || controller == nullptr)
        co_return;
    for (const auto& [key, ref] : controller->Pages()) {
        const ScoresPage* page = ref.get();
        if (page == nullptr)
            continue;
        std::string rows;
        std::size_t shown = 0;
        // Rows are counted as they are written, so empty references do not use up one of the three
        // places. The counter is still 0 at the first row, which therefore gets no comma in front.
        for (const engine::Ref<ScoresItem>& row : page->PageItems()) {
            if (!row || shown == FIRST_ROWS)
                continue;
            rows += (shown++ ? ", " : "") + RowText(*row);
        }
        // A board without a highlighted row does not hold the player, and the own place is then
        // logged as "none".
        const ScoresItem* own = page->HighlightedItem();
        Road.Log(core::Format("Leaderboard {0}: {1} rows, first {2}; own place {3}.", key,
                              page->PageItems().size(), rows.empty() ? std::string("none") : rows,
                              own != nullptr ? std::to_string(own->Place()) : std::string("none")));
    }
    // The board every player shares, whole, so that players on one server can compare their order.
    if (const ScoresPage* world = controller->Page(ALL_TIME_WORLD)) {
        std::string ranks;
        // Rows that are not players are left out, so the ranks contain nothing but names and
        // scores in the board's order.
        for (const engine::Ref<ScoresItem>& row : world->PageItems())
            if (const auto* player = dynamic_cast<const ScoresItemPlayer*>(row.get()))
                ranks += (ranks.empty() ? "" : ", ") +
                         core::Format("{0} {1}", player->Player().NickName(), player->Score().value_or(0));
        Road.Log("Leaderboard allTime_world ranks: " + (ranks.empty() ? std::string("none") : ranks) + ".");
    }
    const std::optional<int32_t> place = controller->MyPlace();
    Road.Log(core::Format("The leaderboard opens on {0}; own place {1}.", controller->CurrentKey(),
                          place ? std::to_string(*place) : std::string("none")));
    // The friends' board is fetched through its own accessor, and its line is left out when there
    // is no such page.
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
    bool open = false;
    // If a tutorial hides the panel, the refusal stays empty and the flag false, so the menus are
    // passed over without an error.
    co_yield UnfoldPanel(refusal, open);
    if (open)
        co_yield UseRowMenus(refusal);
}

// Goes the whole way through the interface: all-time world board, the player's row, the menu, the
// card and its add button. Each step that fails names its reason in the refusal, except where the
// hangar's card disappears after the request was taken.
engine::Routine AddFriend(std::string nick, std::string& refusal) {
    co_yield WaitForBoards(refusal);
    bool open = false;
    if (refusal.empty())
        co_yield UnfoldPanel(refusal, open);
    if (!refusal.empty())
        co_return;
    // A panel hidden by a tutorial is a refusal here, unlike in LogLeaderboard, because the
    // request cannot be made without a row to click.
    if (!open) {
        refusal = "the leaderboard panel stays folded";
        co_return;
    }
    const engine::Ref<ScoresController> live(ScoresController::Instance());
    // The board has to be the one on show, since ScrollToRow accepts only a row that is active on
    // screen.
    if (PanelSwitch* periods = live ? live->leftSwitcher.get() : nullptr)
        periods->SwitchTo("allTime");
    if (PanelSwitch* areas = live ? live->topSwitcher.get() : nullptr)
        areas->SwitchTo("world");
    co_yield nullptr;
    co_yield nullptr;
    ScoresItemPlayer* row = nullptr;
    if (live)
        co_yield ScrollToRow<ScoresItemPlayer>(
            live->Page(ALL_TIME_WORLD),
            [&](const ScoresItemPlayer& item) {
                return ScoresItem::PlainName(item.Player().NickName()) == nick;
            },
            row);
    const engine::Ref<ScoresMenuBehaviourPlayer> menu = live ? live->playerMenuBehaviour : nullptr;
    if (row == nullptr || !menu) {
        refusal = "the all-time world board shows no player " + nick;
        co_return;
    }
    co_yield OpenPlayerCard(*row, *menu, refusal);
    const engine::Ref<PlayerInfo> card(PlayerInfo::Instance());
    if (!refusal.empty() || !card)
        co_return;
    // The button's activated state tells whether the card offers the request; its mere presence
    // does not.
    ActivatedUpDownButton* add = card->btnFriend.get();
    auto* button = add != nullptr ? add->GetComponent<engine::ui::Button>() : nullptr;
    if (button == nullptr || !add->Activated()) {
        refusal = "the window of " + nick + " offers no add-to-friends button";
        co_return;
    }
    // Read before the click, so that the notice can be told from an older message.
    const std::string before = MessageText();
    button->Click();
    Road.Log(core::Format("The player taps add on the window of {0}: the add button {1}.", nick,
                          card && card->btnFriend->Activated() ? "stays active" : "greys"));
    std::vector<std::string> notices{std::string("The friend request notice")};
    co_yield LogMessages(before, std::move(notices), ANSWER_SECONDS);
    // An unchanged text means that no notice came in time, and it is treated like the notice of
    // failure.
    if (MessageText() == "Failed to add friend" || MessageText() == before) {
        refusal = "the server does not take the request to befriend " + nick;
        co_return;
    }
    const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    // The remove button becomes active once the card has taken in the new friendship state, so the
    // final state is logged only after that or at the deadline.
    co_yield engine::WaitUntil([&] {
        return !card || (card->btnUnfriend && card->btnUnfriend->Activated()) ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    if (!card)
        co_return;
    // The entry is looked up by the id of the player the card shows. It stays "none" if there is
    // no list or the player is not in it.
    std::string listed = "none";
    if (const FriendsManager* friends = FriendsManager::Instance(); friends != nullptr && friends->Friends())
        if (const auto entry = friends->Friends()->find(card->ShownPlayer().Id());
            entry != friends->Friends()->end())
            listed = StatusName(entry->second.Status());
    Road.Log(
        core::Format("The window of {0} now offers: add {1}, remove {2}; the friend list holds it as {3}.",
                     nick, card->btnFriend && card->btnFriend->Activated() ? "active" : "grey",
                     card->btnUnfriend && card->btnUnfriend->Activated() ? "active" : "grey", listed));
    // Long enough on screen for the pictures.
    co_yield engine::WaitForSeconds(1);
    if (card)
        card->Close();
    co_yield engine::WaitUntil([&] {
        return GUIPager::ActivePageName() == "MainMenu" ||
               engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
}

// Answers through the friends manager, not through clicks, so the panel may stay folded. The board
// serves only to turn the nickname into an id.
engine::Routine AnswerFriend(std::string nick, bool accept, std::string& refusal) {
    co_yield WaitForBoards(refusal);
    if (!refusal.empty())
        co_return;
    const ScoresItemPlayer* row = WorldRow(nick);
    FriendsManager* friends = FriendsManager::Instance();
    if (row == nullptr || friends == nullptr) {
        refusal = "the all-time world board shows no player " + nick;
        co_return;
    }
    // Only the id is kept from the row, so nothing depends on the row once the waiting starts.
    const int32_t id = row->Player().Id();
    // The chat's request item answers here once the chat is built; the manager's request is the same.
    auto answered = std::make_shared<std::optional<bool>>();
    // The state is empty until an answer comes, then true or false. It is shared with the
    // callbacks because an answer may arrive after the deadline, when this routine and its local
    // variables are gone.
    auto taken = [answered] { *answered = true; };
    auto refused = [answered] { *answered = false; };
    if (accept)
        friends->AcceptFriendshipRequest(id, taken, refused);
    else
        friends->DeclineFriendshipRequest(id, taken, refused);
    const double until = engine::Time::realtimeSinceStartupAsDouble() + ANSWER_SECONDS;
    co_yield engine::WaitUntil(
        [&] { return answered->has_value() || engine::Time::realtimeSinceStartupAsDouble() >= until; });
    // No answer and a refusal both end here; the text adds "no answer came" only for the first.
    if (!answered->has_value() || !**answered) {
        refusal = core::Format("the server does not take the answer to the friend request of {0}{1}", nick,
                               answered->has_value() ? "" : ": no answer came");
        co_return;
    }
    // The list may be refreshed after the answer, so the success is logged only once that has
    // settled or its time is up.
    co_yield FriendListSettled();
    Road.Log(core::Format("The player {0} the friend request of {1}: the server takes it.",
                          accept ? "accepts" : "declines", nick));
}

// Combines two sources: the friends' board gives the rows, and the manager's list gives the state
// of each friendship by player id.
engine::Routine ReadFriends(std::string& refusal) {
    co_yield WaitForBoards(refusal);
    if (!refusal.empty())
        co_return;
    co_yield FriendListSettled();
    const FriendsManager* friends = FriendsManager::Instance();
    // The settling wait can end without a list, so its presence is tested here before anything is
    // unfolded.
    if (friends == nullptr || !friends->Friends()) {
        refusal = "the friend list has not come";
        co_return;
    }
    bool open = false;
    co_yield UnfoldPanel(refusal, open);
    if (!refusal.empty())
        co_return;
    const engine::Ref<ScoresController> live(ScoresController::Instance());
    // The area is switched only on an open panel. With a folded one the rows are still read, and
    // the last line says so.
    if (PanelSwitch* areas = open && live ? live->topSwitcher.get() : nullptr)
        areas->SwitchTo(std::string(scores::friendsPageKey));
    co_yield nullptr;
    // Each row's avatar and state have been set; the pictures show the board.
    co_yield engine::WaitForSeconds(1);
    const FriendsScoresPage* page = live ? live->FriendsScoresPageOf() : nullptr;
    // The manager and its list are fetched again, because the waits above may have replaced them.
    friends = FriendsManager::Instance();
    if (page == nullptr || friends == nullptr || !friends->Friends()) {
        refusal = "the leaderboard has no friends' board";
        co_return;
    }
    std::size_t others = 0;
    for (const engine::Ref<ScoresItem>& ref : page->PageItems()) {
        const auto* row = dynamic_cast<const ScoresItemPlayer*>(ref.get());
        // The highlighted row is the player's own, so neither it nor a row of another kind counts
        // as a friend.
        if (row == nullptr || row->IsHighlightedItem())
            continue;
        ++others;
        const HV::Models::Player& player = row->Player();
        // A row can be on the board without an entry in the list, for example when the two were
        // updated at different moments; it is then logged as "not listed".
        const auto entry = friends->Friends()->find(player.Id());
        // The avatar has three states: no widget at all, a widget with its picture, and a widget
        // that still shows the placeholder.
        const Avatar* picture = row->avatar.get();
        Road.Log(
            core::Format("Friend {0}: {1}, {2}, avatar {3}.", ScoresItem::PlainName(player.NickName()),
                         entry != friends->Friends()->end() ? StatusName(entry->second.Status())
                                                            : std::string("not listed"),
                         player.IsOnline() ? "online" : "offline",
                         picture == nullptr ? "none" : (picture->HasPicture() ? "picture" : "placeholder")));
    }
    Road.Log(core::Format("The friends' board shows {0} other players{1}.", others,
                          open ? "" : " (the panel stays folded)"));
}

}  // namespace deepreign
