/*
 * Reads built-in weapons from the options in two ways: the constructor takes one entry in full,
 * while FromList scans the whole list for a single reload time and leaves the other fields at
 * their defaults.
 */
#include "game/data/NonConsumableInfo.h"

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"

NonConsumableInfo::NonConsumableInfo(const core::JsonNode& dictionary) {
    using CE = CollectionExtensions;
    bool read = CE::Extract(dictionary, "id", id, true);
    // Unlike &&, &= still evaluates the right side after a failure, so each key is tried and one
    // bad key does not cost the later ones.
    read &= CE::Extract(dictionary, "name", name, true);
    read &= CE::Extract(dictionary, "prefabName", prefabName, true);
    read &= CE::Extract(dictionary, "interceptionProbability", interceptionProbability, true);
    read &= CE::Extract(dictionary, "flightDistance", flightDistance, true);
    read &= CE::Extract(dictionary, "flightSpeed", flightSpeed, true);
    read &= CE::Extract(dictionary, "captureTime", captureTime, true);
    read &= CE::Extract(dictionary, "reloadTime", reloadTime, true);
    read &= CE::Extract(dictionary, "duration", duration, true);
    if (!read)
        engine::Debug::LogError(
            core::Format("Hangar NON Consumable parsing errors!!! nonConsumable id = {0}", id));
}

NonConsumableInfo NonConsumableInfo::FromList(const core::JsonNode& list) {
    NonConsumableInfo info;
    if (!list.is_array())
        return info;
    for (const core::JsonNode& entry : list) {
        // The loop does not stop at a match, so a later "air_turn" entry overrides an earlier one,
        // even with 0 when its time is missing.
        if (CollectionExtensions::ExtractOrDefault(entry, "name", std::string()) == "air_turn")
            info.turnBackReloadTime = CollectionExtensions::ExtractOrDefault(entry, "reloadTime", 0);
    }
    return info;
}
