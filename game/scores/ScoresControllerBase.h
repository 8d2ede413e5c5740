#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/LeaguesSettings.h"
#include "game/scores/IScoresController.h"
#include "game/scores/ScoresBoards.h"
#include "game/scores/ScoresItem.h"
#include "game/scores/ScoresPage.h"

class ScoresMenuBehaviourPlayer;
class ScoresMenuBehaviourClan;

// What every title's leaderboard controller holds and does alike: the scroll area, the friends page and the
// row templates its pages are made from, the filling of a page, and the weekly countdown that starts with
// the hangar.
class ScoresControllerBase : public engine::Script, public IScoresController {
public:
    engine::Ref<engine::GameObject> mainLayout;
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    engine::Ref<engine::ui::Layout> scrollAreaBackground;
    engine::Ref<FriendsScoresPage> friendsScores;
    engine::Ref<ScoresItemPlayer> playerItemPrefab;
    engine::Ref<ScoresItemClan> clanItemPrefab;
    engine::Ref<ScoresItemCreateClan> createClanItemPrefab;
    engine::Ref<ScoresItemLeagueHeader> scoresItemLeagueHeader;
    int32_t minPlaceForNextPanelSwitch = 5;
    float spaceBetweenItems = 8;
    engine::Ref<engine::ui::Label> timer;
    // The project's league colours, for the header rows' cups; given by the scene's installer.
    const HV::Models::Leagues::Settings* leaguesSettings = nullptr;
    // The context menus of player rows and of clan rows; given by the scene's installer.
    engine::Ref<ScoresMenuBehaviourPlayer> playerMenuBehaviour;
    engine::Ref<ScoresMenuBehaviourClan> clanMenuBehaviour;

    // Refreshes the weekly countdown; asks the server for the next end once the week is over.
    virtual void ScoresWeeklyBonus() = 0;
    bool TournamentRequestInFlight() const { return *tournamentRequestInFlight_; }

    ScoresItemPlayer* PlayerItemPrefab() const override { return playerItemPrefab.get(); }
    ScoresItemClan* ClanItemPrefab() const override { return clanItemPrefab.get(); }
    ScoresItemCreateClan* CreateClanItemPrefab() const override { return createClanItemPrefab.get(); }
    ScoresItemLeagueHeader* ScoresItemLeagueHeaderPrefab() const override {
        return scoresItemLeagueHeader.get();
    }
    FriendsScoresPage* FriendsScoresPageOf() const override { return friendsScores.get(); }
    engine::ui::Layout* ScoresScrollAreaUILayout() const override { return scrollAreaBackground.get(); }
    engine::ui::Layout* MainUILayout() const override;

protected:
    // The page made before, cleared; else a new hidden one (`made` set), null without a scroll area.
    ScoresPage* ClearedOrNewPage(ScoresPage* existing, const std::string& objectName, bool clans, bool& made);
    // Fills a cleared page a row a frame; the error lines name the board as `period`, `separator`, `area`.
    engine::Routine FillPage(ScoresPage* page, const core::JsonNode& areaDict, std::string period,
                             std::string area, std::string separator, std::function<void(ScoresItem*)> own);
    // The countdown's text, the server asked for the next end once the week is over.
    std::string WeeklyCountdown() { return scores::WeeklyCountdown(tournamentRequestInFlight_); }
    // The countdown runs every second from the hangar's start and follows language changes.
    void SubscribeCountdown(int priority);
    void UnsubscribeCountdown();

private:
    scores::PageTemplates Templates() const;
    void OnAfterHangarInit(EventInfo_SimpleEvent&);
    void OnTimerTick(EventInfo_SimpleEvent&);
    void OnLanguageChange(EventInfo_SimpleEvent&);

    bool hangarInitialised_ = false;
    int countdownPriority_ = 0;
    std::shared_ptr<bool> tournamentRequestInFlight_ = std::make_shared<bool>(false);
};
