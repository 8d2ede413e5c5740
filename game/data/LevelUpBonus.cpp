/*
 * Builds a level's awards from one JSON record, making an Entity from each element of "awards" in
 * list order.
 */
#include "game/data/LevelUpBonus.h"

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"

LevelUpBonus::LevelUpBonus(const core::JsonNode& dictionary) {
    int32_t readLevel = 0;
    core::JsonListRef awards;
    if (!CollectionExtensions::Extract(dictionary, "level", readLevel, true) ||
        !CollectionExtensions::Extract(dictionary, "awards", awards, true) || awards.node == nullptr) {
        engine::Debug::LogError("LevelUpBonus parsing errors!!!");
        return;
    }
    // Set only after both reads succeed, so a record with a level but no awards keeps level 0.
    level = readLevel;
    for (const core::JsonNode& award : *awards.node)
        entities.emplace_back(award);
}
