#include "game/battle/matchmaking/MatchmakerRule.h"

#include "game/core/json/JsonPrefs.h"

namespace Matchmaking {

const std::map<int, std::string>& MatchmakerRule::botChanceKey() {
    static const std::map<int, std::string> keys{{-2, "BeforeLastRoomChance"},
                                                 {-1, "LastRoomChance"},
                                                 {0, "NormalRoomChance"},
                                                 {1, "NextRoomChance"},
                                                 {2, "AfterNextRoomChance"}};
    return keys;
}

MatchmakerRule MatchmakerRule::FromDictionary(const JsonPrefs&) {
    return {};
}
std::string MatchmakerRule::ToString() const {
    return {};
}

}  // namespace Matchmaking
