/*
 * Builds a rule of matchmaking weights from its JSON dictionary and prints the level weights for
 * logs. The bot weights are read by keys put together from a behaviour's name and a delta's name,
 * so the table of delta names and the list of behaviours decide which keys are looked up.
 */
#include "game/battle/matchmaking/MatchmakerRule.h"

#include <cctype>

#include "game/battle/bots/BotDispatcher.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"

namespace Matchmaking {
namespace {

constexpr BotBehaviours chancedBehaviours[] = {BotBehaviours::Target, BotBehaviours::Fighter,
                                               BotBehaviours::Agressor};

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
std::string LowerName(BotBehaviours behaviour) {
    std::string name(engine::EnumName(behaviour));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

const std::map<int, std::string>& MatchmakerRule::botChanceKey() {
    static const std::map<int, std::string> keys{{-2, "BeforeLastRoomChance"},
                                                 {-1, "LastRoomChance"},
                                                 {0, "NormalRoomChance"},
                                                 {1, "NextRoomChance"},
                                                 {2, "AfterNextRoomChance"}};
    return keys;
}

MatchmakerRule MatchmakerRule::FromDictionary(const JsonPrefs& dictionary) {
    MatchmakerRule rule;
    rule.battlesLimit = dictionary.ValueInt("battlesLimit");
    rule.beforeLastChance = dictionary.ValueInt("beforeLastRoomChance");
    rule.lastChance = dictionary.ValueInt("lastRoomChance");
    rule.normalChance = dictionary.ValueInt("normalRoomChance");
    rule.nextChance = dictionary.ValueInt("nextRoomChance");
    rule.afterNextChance = dictionary.ValueInt("afterNextRoomChance");
    // Delta -1 with Agressor reads "agressorBotLastRoomChance". Each delta gets an entry for each
    // listed behaviour, 0 when its key is missing, so later lookups need not handle gaps. A
    // renamed enumerator would silently change the key and read as 0.
    for (const auto& [delta, deltaName] : botChanceKey()) {
        std::map<BotBehaviours, int>& chances = rule.botTypeChances[delta];
        for (BotBehaviours behaviour : chancedBehaviours)
            chances[behaviour] = dictionary.ValueInt(LowerName(behaviour) + "Bot" + deltaName);
    }
    return rule;
}

std::string MatchmakerRule::ToString() const {
    return core::Format("battlesLimit={0}, beforeLast={1}, last={2}, normal={3}, next={4}, afterNext={5}",
                        battlesLimit, beforeLastChance, lastChance, normalChance, nextChance,
                        afterNextChance);
}

}  // namespace Matchmaking
