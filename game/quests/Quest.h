#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/json/JsonFwd.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace HV::Models {

// One of the day's tasks as the server gives it; the server counts its progress and pays its reward.
class Quest {
public:
    enum class QuestAction : int32_t {
        EarnFuel = 0,
        EarnReloadSpeedBooster = 1,
        EarnSpeedBooster = 2,
        EarnAttackBooster = 3,
        EarnHeal = 4,
        EarnMine = 5,
        Move = 6,
        Fly = 7,
        Pass = 8,
        Play = 9,
        PlayDeathmatch = 10,
        PlayTeam = 11,
        PlayShotless = 12,
        PlayMoveless = 13,
        Win = 14,
        PlayNeverDie = 15,
        Shoot = 16,
        Hit = 17,
        Die = 18,
        Kill = 19,
        Revenge = 20,
        EarnSilver = 21,
        EarnExperience = 22,
        Prolong = 23,
        BuyFuel = 24,
        BuyModule = 25,
        BuyCamouflage = 26,
        BuyDecal = 27,
        UseConsumable = 28,
        EarnCoins = 29,
        BuyBooster = 30,
        BuyLevelTank = 31,
        BuyLevelCrew = 32,
    };

    struct QuestReward {
        std::optional<ProfileInfo::Price> Base;
        std::optional<ProfileInfo::Price> VIP;
        // The price a player of this VIP state is shown and paid.
        const std::optional<ProfileInfo::Price>& For(bool vip) const { return vip ? VIP : Base; }
    };

    int32_t SlotId = 0;
    QuestAction Action = QuestAction::EarnFuel;
    float Progress = 0;
    int32_t Amount = 0;
    int64_t ExpirationTime = 0;
    std::optional<QuestReward> Reward;
    bool IsRewardReceived = false;

    // A task of "tasks" in slot `slot`, in the title `game`'s terms (a move is shown in thousands).
    static Quest Read(const core::JsonNode& element, int32_t slot, Game game = GameData::CurrentGame());
    static std::string_view ActionName(QuestAction action);
    bool Completed() const { return Progress >= static_cast<float>(Amount); }
    bool Expired(double now) const { return now >= static_cast<double>(ExpirationTime); }
};

// The day's set of tasks, with the reward for finishing all of them.
class QuestsModel {
public:
    int64_t ExpirationTime = 0;
    ProfileInfo::Price Reward = ProfileInfo::Price::Silver(0);
    bool IsRewardReceived = false;
    std::optional<std::vector<Quest>> Quests;

    // The profile's "DailyTasks"; a missing or non-object section gives no task list.
    static QuestsModel Read(const core::JsonNode* section, Game game = GameData::CurrentGame());
};

// The reward for the whole set as the server's options announce it.
class QuestsOptionsModel {
public:
    std::optional<ProfileInfo::Price> Reward;
    static QuestsOptionsModel Read(const core::JsonNode* section);
};

// What the quests button counts: tasks done and not yet paid, the set's reward when it is due, and tasks
// the player has not seen on the page (`seen` holds the identities of the tasks last shown, by position).
int32_t BadgeNumber(const QuestsModel* model, const std::optional<std::vector<std::string>>& seen,
                    double now);
// A task's identity while its action and expiry stay the same.
std::optional<std::string> GetQuestHash(const Quest* quest);
// Whether every task's reward was taken (an empty list counts as all taken); false with no list.
bool IsRewardForEachQuestReceived(const QuestsModel* model);
bool IsAllQuestsExpired(const QuestsModel* model, double now);
// Seconds to the next day, a time already passed rolled on by whole days.
int64_t SecondsToNextDay(double nextDayServerTime, double now);

}  // namespace HV::Models
