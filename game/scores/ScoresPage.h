#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Connection.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"

class ScoresItem;
class ScoresItemPlayer;
class ScoresItemClan;
class ScoresItemCreateClan;
class ScoresMenuBehaviour;
namespace HV::Models {
class Player;
}

enum class LeaderboardTimeSpan : int32_t { AllTime = 0, Week = 1 };
enum class LeaderboardLocation : int32_t { Friends = 0, Clans = 1, World = 2, Country = 3, Region = 4 };

constexpr auto EnumNameTable(LeaderboardTimeSpan) {
    using enum LeaderboardTimeSpan;
    return std::to_array<engine::EnumEntry<LeaderboardTimeSpan>>({{AllTime, "AllTime"}, {Week, "Week"}});
}
constexpr auto EnumNameTable(LeaderboardLocation) {
    using enum LeaderboardLocation;
    return std::to_array<engine::EnumEntry<LeaderboardLocation>>(
        {{Friends, "Friends"}, {Clans, "Clans"}, {World, "World"}, {Country, "Country"}, {Region, "Region"}});
}

// One board shown in the leaderboard's scroll area: a column of rows, the player's own among them.
class ScoresPage : public engine::Script {
public:
    // This client's share of the statics below.
    struct State {
        bool isScrolling = false;
    };
    // True while a finger is down on the background of any page's scroll area; the hangar camera keeps still.
    static constexpr auto IsScrolling = engine::LiveField{&State::isScrolling};

    bool scrollToHighlightedItem = false;
    float contentLength = 0;
    float itemHeight = 0;
    float spaceBetweenItems = 8;
    std::string placeKey;
    LeaderboardTimeSpan period = LeaderboardTimeSpan::AllTime;
    LeaderboardLocation location = LeaderboardLocation::World;
    engine::Ref<engine::ui::ScrollArea> scrollArea;
    engine::Ref<ScoresItem> scoresItemPrefab;
    // The context menu the page's rows open.
    engine::Ref<ScoresMenuBehaviour> scoresMenuBehaviour;

    const std::vector<engine::Ref<ScoresItem>>& PageItems() const { return pageItems_; }
    // The rows themselves, for an animation that reorders them.
    std::vector<engine::Ref<ScoresItem>>& MutablePageItems() { return pageItems_; }
    ScoresItem* HighlightedItem() const { return highlightedItem_.get(); }
    float ContentLength() const { return contentLength; }
    float ItemHeight() const { return itemHeight; }

    // A row object of the server's board; nothing on a plain page.
    virtual void AddItem(const core::JsonNode* row);
    // A row made elsewhere (a league header), appended as it is.
    virtual void AddItem(int32_t key, ScoresItem* row);
    // Lays the rows out from the top and answers the player's own row, or null.
    virtual ScoresItem* Reposition();
    virtual void UpdatePlayer(const HV::Models::Player& player);
    // Forgets the rows and destroys every child object.
    virtual void Clear();
    // Measures a row of the template and clears the page.
    virtual void Init();

    // A copy of the template under the page, at its origin.
    template <class Row>
    Row* CreateRow(const Row& rowTemplate);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    engine::GameObject* CopyUnder(const engine::GameObject& original);
    // Moves the page by the scroll area's value and shows only the rows inside its window.
    void FollowScroll();
    // The scroll value that centres a row whose top is at `y`.
    float ScrollPositionAt(float y) const;

    std::vector<engine::Ref<ScoresItem>> pageItems_;
    engine::Ref<ScoresItem> highlightedItem_;

private:
    void OnScrollDown() { IsScrolling = true; }
    void OnScrollRelease() { IsScrolling = false; }

    engine::Connection scrollDown_;
    engine::Connection scrollRelease_;
};

class ScoresPagePlayers : public ScoresPage {
public:
    // "place" and "countryCode" beside the player's record; the flag only on the world's board.
    void AddItem(const core::JsonNode* row) override;
    using ScoresPage::AddItem;
    void UpdatePlayer(const HV::Models::Player& player) override;
    // Also follows the player's renames.
    void Init() override;
    void ChangePlayersNickName(EventInfo_SimpleEvent&);

    void OnDestroy() override;
};

class ScoresPageClans : public ScoresPage {
public:
    // The row that invites a player without a clan, from the account level on, to found one.
    engine::Ref<ScoresItemCreateClan> createClanItemPrefab;

    void AddItem(const core::JsonNode* row) override;
    using ScoresPage::AddItem;
    ScoresItem* Reposition() override;
};

template <class Row>
Row* ScoresPage::CreateRow(const Row& rowTemplate) {
    engine::GameObject* copy = CopyUnder(*rowTemplate.gameObject());
    return copy != nullptr ? copy->GetComponent<Row>() : nullptr;
}

// The board of the player's friends, placed in the panel rather than made per answer; the friends list
// fills it.
class FriendsScoresPage : public ScoresPagePlayers {
public:
    // The row that invites the player's social-network friends into the game, below the last friend.
    engine::Ref<engine::GameObject> invitePrefab;
    float inviteItemHeight = 0;

    bool Initialized() const { return initialized_; }
    engine::GameObject* InviteItem() const { return inviteItem_.get(); }
    // Once per page; the rows open the leaderboard's player menu.
    void InitFriendsScoresPage();
    // Takes a friend-list answer into the hangar leaderboard's friends page, a row a frame, and hands its
    // rows to the friends manager; nothing without that page.
    static engine::Routine TakeFriendsList(core::JsonNode answer);

    // The invitation row follows the friends while a social network is logged in.
    ScoresItem* Reposition() override;
    void Clear() override;

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool initialized_ = false;
    engine::Ref<engine::GameObject> inviteItem_;
};
