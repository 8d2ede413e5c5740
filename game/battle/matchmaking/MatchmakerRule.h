#pragma once

#include <map>
#include <string>

#include "game/battle/base/InstantiationData.h"
#include "game/core/json/fwd.h"

namespace Matchmaking {

// One rule of the options' "MatchmakerSettings/rules": the weights of the room levels around the player's own
// group, and of the bots' kinds by room-level delta, for players whose vehicle has fewer battles than the
// limit.
struct MatchmakerRule {
    // Room-level delta (-2 to 2) to its key part: the bots' kind weights of a delta are read from
    // "<behaviour in lower case>Bot<name>".
    static const std::map<int, std::string>& botChanceKey();

    int battlesLimit = 0;
    int beforeLastChance = 0;
    int lastChance = 0;
    int normalChance = 0;
    int nextChance = 0;
    int afterNextChance = 0;
    // Delta to the weight of each bot kind but the tutorial's.
    std::map<int, std::map<BotBehaviours, int>> botTypeChances;

    // Missing keys read as 0.
    static MatchmakerRule FromDictionary(const JsonPrefs& dictionary);

    std::string ToString() const;

    friend bool operator==(const MatchmakerRule&, const MatchmakerRule&) = default;
};

}  // namespace Matchmaking
