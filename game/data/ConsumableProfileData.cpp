/*
 * Reads one owned consumable from the player's profile, keeping it even when keys are missing.
 */
#include "game/data/ConsumableProfileData.h"

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/text/StringFormat.h"

ConsumableProfileData::ConsumableProfileData(const core::JsonNode& initDict) {
    bool read = CollectionExtensions::Extract(initDict, "id", id, true);
    read &= CollectionExtensions::Extract(initDict, "count", count, true);
    // The result is left out of `read`, so a missing expiry does not raise the error below.
    CollectionExtensions::Extract(initDict, "deathTime", deathTime, true);
    if (!read)
        engine::Debug::LogError(core::Format("Profile consumable parsing errors!!! consumable id = {0}", id));
}
