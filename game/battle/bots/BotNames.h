#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/json/JsonFwd.h"

struct BotName {
    std::string Name;
    // Lower-case two-letter code; "xx" for the placeholder names.
    std::string Country;

    friend bool operator==(const BotName&, const BotName&) = default;
};

// The names handed to bots, in the order they are handed out; each handed name moves to the end.
class BotNames {
public:
    BotNames() = default;
    explicit BotNames(std::vector<BotName> botNames) : names(std::move(botNames)) {}
    // The "bots" / "names" list of the battle start reply, shuffled; a malformed element ends the reading and
    // keeps the names before it, unshuffled.
    explicit BotNames(const core::JsonNode& json);

    // The numbered placeholders: four in the battle tutorial, else one per seat of the room.
    static BotNames GetDummyNames();

    // None when the list is empty or, asked unique, when every name is already borne in the battle.
    std::optional<BotName> GetName(bool uniqueForBattle);
    // No vehicle of the battle bears the name.
    static bool CheckBotNameForUnique(const BotName& botName);

    std::vector<BotName> names;
};
