#pragma once

#include <optional>
#include <string>

#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "engine/ui/fwd.h"
#include "game/data/Clan.h"
#include "game/scores/PlayerMenuEntries.h"
#include "game/social/Player.h"
#include "game/ui/MenuBehaviour.h"

class IScoresController;
class FriendsManager;

// The context menu of a leaderboard row: opens at the clicked row, kept inside the visible scroll area.
class ScoresMenuBehaviour : public MenuBehaviour, public engine::di::Injectable {
public:
    IScoresController* scoresController = nullptr;
    engine::Ref<engine::ui::Layout> scoresScrollAreaUILayout;

    // The area the menu is kept inside from now on.
    void SetScrollArea(engine::ui::Layout* layout) { scoresScrollAreaUILayout = layout; }
    void SetContextMenuPosition(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout) override;

    void Inject(engine::di::Container& container) override;
    void Awake() override;
};

// The menu of a player row: friend requests and the player's card.
class ScoresMenuBehaviourPlayer : public ScoresMenuBehaviour {
public:
    static constexpr auto ADD_ENTRY = PlayerMenuEntries::ADD_ENTRY;
    static constexpr auto REMOVE_ENTRY = PlayerMenuEntries::REMOVE_ENTRY;
    static constexpr auto INFO_ENTRY = PlayerMenuEntries::INFO_ENTRY;

    // Given by the scene's installer; the process-wide manager when not.
    FriendsManager* friendsManager = nullptr;

    void ShowContextMenu(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout,
                         const HV::Models::Player& player);
    const std::optional<HV::Models::Player>& ScoresPlayer() const { return scoresPlayer_; }

    void OnAddToFriends(engine::GameObject* pressed = nullptr);
    void OnRemoveFromFriends(engine::GameObject* pressed = nullptr);
    void ShowPlayerInfo(engine::GameObject* pressed = nullptr);

    void Start() override;

private:
    FriendsManager* Friends() const;

    std::optional<HV::Models::Player> scoresPlayer_;
};

// The menu of a clan row: the clan's page and a request to join it.
class ScoresMenuBehaviourClan : public ScoresMenuBehaviour {
public:
    static constexpr char JOIN_ENTRY[] = "ClanJoin";
    static constexpr char INFO_ENTRY[] = "ClanInfo";

    void ShowContextMenu(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout,
                         const HV::Models::Clan& clan);
    const std::optional<HV::Models::Clan>& ScoresClan() const { return scoresClan_; }
    // Whether the player may ask `clan` in: in no clan, the clan not full, from the account level on.
    static bool CanAskToJoin(const HV::Models::Clan& clan);

    void ShowClanInfo(engine::GameObject* pressed = nullptr);
    // Asks whether to send the request; on Yes sends it from the join level on.
    void OnClanApplyToJoin(engine::GameObject* pressed = nullptr);

    void Start() override;

private:
    void SendJoinRequest(const HV::Models::Clan& clan);

    std::optional<HV::Models::Clan> scoresClan_;
};
