/*
 * Turns the server's JSON for the daily tasks into models and derives from them the badge count,
 * task identities and the countdown. Reading is lenient: a missing or wrongly typed member gives a
 * default instead of an error. Quest::Read takes the raw values first and only then rewrites them
 * for the title, and QuestsModel::Read calls it for each task. The functions after the readers
 * work on a finished model and on times passed in, and keep no state.
 */
#include "game/quests/Quest.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/core/json/Json.h"

namespace HV::Models {
namespace {

// The index is the enum value, so the order must follow QuestAction: "Kill" stands at 19. A name
// left out would shift those after it and leave an empty entry at the end, which an empty action
// text would then match.
constexpr std::array<std::string_view, 33> actionNames{"EarnFuel",
                                                       "EarnReloadSpeedBooster",
                                                       "EarnSpeedBooster",
                                                       "EarnAttackBooster",
                                                       "EarnHeal",
                                                       "EarnMine",
                                                       "Move",
                                                       "Fly",
                                                       "Pass",
                                                       "Play",
                                                       "PlayDeathmatch",
                                                       "PlayTeam",
                                                       "PlayShotless",
                                                       "PlayMoveless",
                                                       "Win",
                                                       "PlayNeverDie",
                                                       "Shoot",
                                                       "Hit",
                                                       "Die",
                                                       "Kill",
                                                       "Revenge",
                                                       "EarnSilver",
                                                       "EarnExperience",
                                                       "Prolong",
                                                       "BuyFuel",
                                                       "BuyModule",
                                                       "BuyCamouflage",
                                                       "BuyDecal",
                                                       "UseConsumable",
                                                       "EarnCoins",
                                                       "BuyBooster",
                                                       "BuyLevelTank",
                                                       "BuyLevelCrew"};

// The casts to unsigned char are needed because std::tolower is undefined for negative char
// values.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The result points into `object` and is valid only as long as that node. A member that is present
// but null comes back as a non-null pointer, so callers still test the type.
const core::JsonNode* Member(const core::JsonNode& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Anything that is not a number gives 0, and a fraction is cut toward zero: 12.9 gives 12.
int64_t Integer(const core::JsonNode& object, const char* name) {
    const core::JsonNode* value = Member(object, name);
    if (!value || !value->is_number())
        return 0;
    if (value->is_number_integer())
        return value->get<int64_t>();
    const double number = value->get<double>();
    // Converting a double outside the int64_t range is undefined; 9e18 lies just below the limit
    // of about 9.22e18.
    return std::isfinite(number) && std::abs(number) < 9e18 ? static_cast<int64_t>(number) : 0;
}

// Only a JSON true counts; 1 or "true" read as false.
bool Boolean(const core::JsonNode& object, const char* name) {
    const core::JsonNode* value = Member(object, name);
    return value && value->is_boolean() && value->get<bool>();
}

// Accepts the enum value or its name in any letter case, so 19 and "kill" both give Kill. A number
// outside the table, a fractional number or an unknown name ends at EarnFuel, which is also the
// default of a Quest.
Quest::QuestAction ReadAction(const core::JsonNode* value) {
    if (value && value->is_number_integer()) {
        const int64_t number = value->get<int64_t>();
        if (number >= 0 && number < static_cast<int64_t>(actionNames.size()))
            return static_cast<Quest::QuestAction>(number);
    }
    if (value && value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        for (std::size_t i = 0; i < actionNames.size(); ++i)
            if (SameLetters(actionNames[i], text))
                return static_cast<Quest::QuestAction>(i);
    }
    return Quest::QuestAction::EarnFuel;
}

std::optional<ProfileInfo::Price> ReadPrice(const core::JsonNode* value) {
    if (!value || !value->is_object())
        return std::nullopt;
    return ProfileInfo::Price::FromDictionary(value);
}

// A plain cast would keep only the low 32 bits and turn 4294967297 into 1; clamped, it becomes
// 2147483647.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// A value outside the table gives an empty name instead of reading past the end.
std::string_view Quest::ActionName(QuestAction action) {
    const auto index = static_cast<std::size_t>(action);
    return index < actionNames.size() ? actionNames[index] : std::string_view();
}

Quest Quest::Read(const core::JsonNode& element, int32_t slot, Game game) {
    Quest quest;
    quest.SlotId = slot;
    quest.Action = ReadAction(Member(element, "action"));
    quest.ExpirationTime = Integer(element, "expirationTime");
    quest.IsRewardReceived = Boolean(element, "isRewardReceived");
    quest.Amount = Clamp32(Integer(element, "amount"));
    if (const core::JsonNode* progress = Member(element, "progress"); progress && progress->is_number()) {
        const double value = progress->get<double>();
        // A NaN would make Completed() false whatever the amount, so a value that is not finite
        // becomes 0.
        quest.Progress = std::isfinite(value) ? static_cast<float>(value) : 0.0F;
    }
    // Tests the action as the server sent it, before any renaming, so a task sent as "Fly" or
    // "Pass" is not divided. Progress is a float and keeps its fraction (12500 gives 12.5), while
    // Amount is divided as an integer (1999 gives 1). Titles not named below keep Move.
    if (quest.Action == QuestAction::Move) {
        quest.Progress /= 1000;
        quest.Amount /= 1000;
        if (GameData::IsGame(game, static_cast<Game>(static_cast<int32_t>(Game::SkyLancer) |
                                                     static_cast<int32_t>(Game::HoverLance))))
            quest.Action = QuestAction::Fly;
        else if (GameData::IsGame(game, Game::DeepReign))
            quest.Action = QuestAction::Pass;
    }
    // The switch looks at the action once, so a replacement is never mapped a second time. Actions
    // without a case stay as read.
    if (GameData::IsGame(game, Game::BeastQuarrels)) {
        switch (quest.Action) {
            case QuestAction::EarnFuel:
                quest.Action = QuestAction::BuyLevelCrew;
                break;
            case QuestAction::EarnSilver:
                quest.Action = QuestAction::EarnCoins;
                break;
            case QuestAction::BuyModule:
                quest.Action = QuestAction::BuyLevelTank;
                break;
            case QuestAction::BuyDecal:
                quest.Action = QuestAction::BuyBooster;
                break;
            default:
                break;
        }
    }
    // No "reward" member leaves Reward empty. One that is present but malformed, such as {"base":
    // 5}, gives a Reward whose prices are empty, so both levels need a test before use.
    if (const core::JsonNode* reward = Member(element, "reward")) {
        QuestReward read;
        if (reward->is_object()) {
            read.Base = ReadPrice(Member(*reward, "base"));
            read.VIP = ReadPrice(Member(*reward, "vip"));
        }
        quest.Reward = read;
    }
    return quest;
}

QuestsModel QuestsModel::Read(const core::JsonNode* section, Game game) {
    QuestsModel model;
    if (!section || !section->is_object())
        return model;
    model.ExpirationTime = Integer(*section, "expirationTime");
    // The price's members sit directly in the section beside "tasks", not in an object of their
    // own.
    model.Reward = ProfileInfo::Price::FromDictionary(section);
    model.IsRewardReceived = Boolean(*section, "isRewardReceived");
    if (const core::JsonNode* tasks = Member(*section, "tasks"); tasks && tasks->is_array()) {
        // Created before the loop, so that an empty array gives an empty list and not a missing
        // one. IsRewardForEachQuestReceived answers true for the first and false for the second.
        model.Quests.emplace();
        int32_t slot = 0;
        // The slot advances for each element, even one that is not an object and reads as a
        // default quest, so SlotId equals the index in Quests.
        for (const core::JsonNode& element : *tasks)
            model.Quests->push_back(Quest::Read(element, slot++, game));
    }
    return model;
}

QuestsOptionsModel QuestsOptionsModel::Read(const core::JsonNode* section) {
    QuestsOptionsModel model;
    // The capital R matters: member names are matched exactly, and a task's own member is
    // "reward".
    if (section && section->is_object())
        model.Reward = ReadPrice(Member(*section, "Reward"));
    return model;
}

// Folds the expiry's two halves together and mixes in the action times 33. For Kill and 2^32 + 5
// the halves 1 and 5 give 4, and 627 ^ 4 gives "631". Unsigned arithmetic keeps wrapping defined,
// and the final cast makes the text negative when the top bit is set. Amount and progress play no
// part, so progress does not make a task look new.
std::optional<std::string> GetQuestHash(const Quest* quest) {
    if (!quest)
        return std::nullopt;
    const auto expiry = static_cast<uint64_t>(quest->ExpirationTime);
    const uint32_t e = static_cast<uint32_t>(expiry) ^ static_cast<uint32_t>(expiry >> 32);
    const auto a = static_cast<uint32_t>(quest->Action);
    const uint32_t h = ((a << 5) + a) ^ e;
    return std::to_string(static_cast<int32_t>(h));
}

bool IsRewardForEachQuestReceived(const QuestsModel* model) {
    if (!model || !model->Quests)
        return false;
    return std::all_of(model->Quests->begin(), model->Quests->end(),
                       [](const Quest& quest) { return quest.IsRewardReceived; });
}

bool IsAllQuestsExpired(const QuestsModel* model, double now) {
    return model && now >= static_cast<double>(model->ExpirationTime);
}

int32_t BadgeNumber(const QuestsModel* model, const std::optional<std::vector<std::string>>& seen,
                    double now) {
    // An empty list must leave here, because it counts as all rewards taken and would otherwise
    // add a point for the set.
    if (!model || !model->Quests || model->Quests->empty())
        return 0;
    const std::vector<Quest>& quests = *model->Quests;
    int32_t number = 0;
    for (const Quest& quest : quests)
        number += quest.Completed() && !quest.Expired(now) && !quest.IsRewardReceived ? 1 : 0;
    // The set's point needs each task's reward taken first, so it never appears together with a
    // task still to collect.
    if (!model->IsRewardReceived && IsRewardForEachQuestReceived(model) && !IsAllQuestsExpired(model, now))
        ++number;
    // With nothing seen each task counts as new, on top of any point it has for collecting: three
    // tasks, one of them ready to collect, give 4.
    if (!seen || seen->empty())
        return number + static_cast<int32_t>(quests.size());
    for (std::size_t i = 0; i < quests.size(); ++i)
        number += i >= seen->size() || GetQuestHash(&quests[i]) != (*seen)[i] ? 1 : 0;
    return number;
}

int64_t SecondsToNextDay(double nextDayServerTime, double now) {
    const double difference = nextDayServerTime - now;
    int64_t seconds =
        std::isfinite(difference) && std::abs(difference) < 9e18 ? static_cast<int64_t>(difference) : 0;
    constexpr int64_t day = 86'400;
    // The remainder keeps the sign of the dividend, so adding a day gives 1 to 86400: -100 becomes
    // 86300, and exactly one day late gives a full day, not 0. A difference of zero or more is
    // returned unwrapped and may exceed a day.
    if (seconds < 0)
        seconds = seconds % day + day;
    return seconds;
}

}  // namespace HV::Models
