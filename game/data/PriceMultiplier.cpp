/*
 * Reads one price multiplier band from a JSON object and logs a single error if any key fails.
 */
#include "game/data/PriceMultiplier.h"

#include "engine/base/Debug.h"
#include "game/core/collections/CollectionExtensions.h"

PriceMultiplier::PriceMultiplier(const core::JsonNode& dictionary) {
    bool read = CollectionExtensions::Extract(dictionary, "multiplier", multiplier, true);
    // &= evaluates its right side even after a failure, so the later keys are still read.
    read &= CollectionExtensions::Extract(dictionary, "maxExperience", maxExperience, true);
    read &= CollectionExtensions::Extract(dictionary, "minExperience", minExperience, true);
    if (!read)
        engine::Debug::LogError("Hangar PriceMultiplier parsing errors!!!");
}
