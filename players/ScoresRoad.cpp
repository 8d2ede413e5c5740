#include "players/ScoresRoad.h"

#include <cstddef>
#include <optional>
#include <string>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/text/StringFormat.h"
#include "game/scores/ScoresController.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"
#include "players/Road.h"

namespace deepreign {
namespace {

constexpr double ANSWER_SECONDS = 20;
constexpr std::size_t FIRST_ROWS = 3;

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

}  // namespace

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
    if (!unfold || controller->IsOpen())
        co_return;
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
}

}  // namespace deepreign
