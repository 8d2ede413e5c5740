#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/core/json/fwd.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedDecoration.h"

// The owned state of one crew. The level-up time is on the game clock's scale (from 1971).
class CrewUpgrades {
public:
    int32_t crewId = 0;
    // The level that the training in progress leads to.
    int32_t awaitedLevel = 0;
    // 0 when no training was ever started.
    double levelUpTime = 0;
    std::optional<std::map<int32_t, PurchasedDecoration>> ownedDecorations;

    // A crew record of the profile's "Crews": "crewId", "level", "awaitedLevel", "levelUpTime" and
    // "ownedDecorations" are required; `parsed` tells whether all of them read.
    CrewUpgrades(const JsonPrefs& prefs, bool& parsed);
    // A crew at level 1 with nothing in training.
    explicit CrewUpgrades(int32_t crewId) : crewId(crewId) {}

    // The owned crews of the profile's "Crews" object by crew id, in its order; a record that does not parse
    // is left out. The crew manager's reader, kept with the record it reads until that manager exists.
    static std::map<int32_t, CrewUpgrades> GetCrewUpgradesDictFromJson(const core::JsonNode& crews);

    int32_t Level() const { return level; }
    void SetLevel(int32_t value) { level = value; }
    void LevelUp() { ++level; }

    bool IsWaitingForLevelUp() const { return LevelUpDeliveryRemainingTimeInSecondsFloat() > 0; }
    // The ready time as Unix seconds; 0 when no training was started.
    double LevelUpReadyTime() const;
    int64_t LevelUpReadyTimeCeiling() const;
    float LevelUpDeliveryRemainingTimeInSecondsFloat() const;
    int32_t LevelUpDeliveryRemainingTimeInSecondsCeilingInt() const;
    float LevelUpDeliveryRemainingTimeInMinutes() const {
        return LevelUpDeliveryRemainingTimeInSecondsFloat() / 60;
    }
    // The share of the awaited level's training still to run; 0 when the times lack that level.
    float AwaitedLevelUpDeliveryProgress() const;
    // Gold for finishing the training now; 0 when none is running.
    ProfileInfo::Price GetQuickDeliveryPrice() const;
    // Gold for `minutes` of training, at the rate of the first bracket of the speed-up tables that holds
    // them, or of the last one; 0 without tables or for a bracket of no time.
    static int32_t GetQuickDeliveryPrice(float minutes);
    // Empty unless in training.
    std::string GetRemainingTimeString() const;
    // The level after this one, held at the crew's last level; a crew missing from the catalogue has none
    // above level 0.
    int32_t NextLevel() const;
    bool IsCrewUpgradedMaximally() const;

private:
    int32_t MaxLevel() const;

    int32_t level = 1;
};
