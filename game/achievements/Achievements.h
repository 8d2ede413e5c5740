#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/routine/Routine.h"
#include "engine/sdk/PlayGames.h"
#include "game/achievements/AchievementsIds.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/Titles.h"

// Decides which achievements the player has earned from the profile and the lifetime statistics, keeps
// them in the profile's "Achievements" (false: earned, not yet confirmed; true: confirmed by the service)
// and reports the unconfirmed ones to the platform game service after each start of the hangar.
class Achievements : public engine::Script {
public:
    // Level achievements go up to here in this title, to ReachedLevel40 in the animal title.
    static constexpr int32_t LEVEL_CAP = 36;
    static constexpr int32_t LEVEL_CAP_BQ = 40;
    // How long the full report waits for the service's answers before it saves what it has.
    static constexpr double REPORT_TIMEOUT_SECONDS = 30;

    // This client's share of the statics, which outlive the hangar scene.
    struct State {
        // Names whose report has been started and not yet answered.
        std::vector<std::string> achievementsToReport;
        // Counts the full reports, so that a replaced one leaves the save to its successor.
        int reports = 0;
    };

    // The title whose rules the component follows; the build's own unless a test says otherwise.
    Game game = Game::DeepReign;

    static Achievements* Instance() { return instance; }
    static AchievementId ReplaceIdByGame(AchievementId id, Game game);
    static const std::vector<std::string>& AchievementsToReport();

    void AfterHangarInit(EventInfo_SimpleEvent&);
    void CheckForDeadAchievementIds();
    void CheckForCompletedAchievements();
    void DeleteUnearnedAchievements();
    void AddAchievement(AchievementId id);

    void CheckBattleCountAchievment(int32_t count);
    void CheckKillsInARowAchievment(int32_t count);
    void CheckTimeAchievment(int32_t seconds);
    void CheckDaysInARowAchievment(int32_t days);
    void CheckMileageAchievment(int32_t mileage);
    void CheckBattlesSurvivedAchievement(int32_t count);
    void CheckTankCountAchievement(int32_t count);
    void CheckUpgradesCountAchievement(int32_t count);
    void CheckDeliveriesCountAchievement(int32_t count);
    void CheckCrewCountAchievement(int32_t count);
    void CheckCrewUpgradesCountAchievement(int32_t count);
    void CheckDecorationCountAchievement(int32_t count);
    void CheckAmmunitionsCountAchievement(int32_t count);
    void CheckBoostsCountAchievement(int32_t count);
    void CheckGiftsCountAchievement(int32_t count);
    void CheckCompletedQuestsAchievement(int32_t count);
    void CheckTournamentsAchievement(int32_t count);
    void CheckGemsCountAchievement(int32_t count);
    void CheckCoinsCountAchievement(int32_t count);
    void CheckSurvivorAchievment();
    void CheckReachedLevelAchievement();

    // Signs in to the service when allowed; `callback` learns the outcome unless the build may not sign in.
    void AuthenticateIfNeeded(std::function<void(bool)> callback = {});
    void OnSuccessfullAuthentication();
    void ProcessLoadedAchievements(const std::vector<engine::sdk::PlayGames::Achievement>& loaded);
    engine::Routine ReportAllAchievements();
    void ReportAchievement(const std::string& name);
    void ShowMyLeaderboard(engine::GameObject* pressed);
    void ShowMyAchievments(engine::GameObject* pressed);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using Tier = std::pair<int32_t, AchievementId>;
    // Adds the highest tier the count reaches and every tier below it, highest first.
    void AddTiers(int32_t count, const std::vector<Tier>& tiers);
    void CheckFamily(int32_t count, AchievementId first, const std::vector<int32_t>& thresholds);
    bool IsAnimalTitle() const;

    static constexpr core::InstanceSlot<Achievements> instance{};
};
