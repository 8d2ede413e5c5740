#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/scores/animation/LeaderboardDelta.h"
#include "game/ui/GUIPager.h"

class IScoresController;

namespace Halvo::Scores::Animation {

class ScoresAnimationController;

// After a battle, compares the player's places with those of the last comparison and queues the page
// "ScoresAnimation" for the one climb worth replaying.
class ScoresAnimationManager : public engine::Script, public IQueueablePage {
public:
    static constexpr char PAGE_NAME[] = "ScoresAnimation";
    static constexpr char ClassName[] = "ScoresAnimationManager";
    static constexpr int32_t EVENT_PRIORITY = 3;
    static constexpr int32_t LEADER_BOARD_WINDOW_VOICE = 43;
    static constexpr int32_t LEADER_BOARD_WINDOW_VIP_VOICE = 67;

    using SavedItems = std::map<std::string, std::map<std::string, LeaderboardItem>>;

    // This client's places of the last comparison, which outlive the hangar scene.
    struct State {
        std::optional<SavedItems> oldLeaderboardItemByAreaByTime;
        std::optional<LeaderboardItem> oldFriendsLeaderboardItem;
    };

    // The window, kept in the scene under the anchor and reused.
    engine::Ref<ScoresAnimationController> scoresAnimationController;
    bool debug = false;
    std::optional<LeaderboardDelta> deltaToShow;
    bool safeToSaveOldLeaderboardItems = false;
    bool scoresHighlightedItemsReady = false;
    bool friendsScoresHighlightedItemReady = false;
    // The leaderboard; the hangar's controller unless a test gives another.
    IScoresController* scoresController = nullptr;

    static ScoresAnimationManager* Instance() { return instance; }
    static bool Dbg();
    static const std::optional<SavedItems>& OldLeaderboardItemByAreaByTime();
    static const std::optional<LeaderboardItem>& OldFriendsLeaderboardItem();
    // The friends board's rows, the friends list's last answer; null before it.
    static const core::JsonNode* FriendsScoresData();
    static void ResetForTests();

    void OnScoresHighlightedItemsReady(EventInfo_SimpleEvent&);
    void OnFriendsScoresHighlightedItemReady(EventInfo_SimpleEvent&);
    void SaveOldLeaderboardItems();
    void SaveOldLeaderboardItemByAreaByTime();
    void SaveOldFriendsLeaderboardItem();
    std::optional<std::vector<LeaderboardDelta>> LeaderboardDeltas() const;
    // The changes worth showing, the best first; none without friends' rows.
    std::optional<std::vector<LeaderboardDelta>> GetDeltasToShow(
        const std::optional<std::vector<LeaderboardDelta>>& deltas, const core::JsonNode* scoresData,
        const core::JsonNode* friendsData) const;
    bool CheckScoresDataForDelta(const LeaderboardDelta& delta, const core::JsonNode* scoresData,
                                 const core::JsonNode* friendsData) const;
    void CheckBothReady();

    void BeforeActivation() override {}
    void Activated() override;
    void Init();
    void Show();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Ready();
    // The preferred board's keys; none when the leaderboard offers none.
    std::optional<std::pair<std::optional<std::string>, std::string>> PreferredBoard() const;

    static constexpr core::InstanceSlot<ScoresAnimationManager> instance{};
};

// The rows of a change's board: the friends' rows, or the document's list under its period and area;
// none when the friends' rows are missing, and an empty list for anything that is not one.
std::optional<core::JsonNode> BoardRows(const LeaderboardDelta& delta, const core::JsonNode* scoresData,
                                        const core::JsonNode* friendsData);

}  // namespace Halvo::Scores::Animation
