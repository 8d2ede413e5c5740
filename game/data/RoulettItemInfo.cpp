/*
 * Fills one wheel sector from a single JSON object, which also supplies the prize's own data.
 */
#include "game/data/RoulettItemInfo.h"

#include "game/core/collections/CollectionExtensions.h"

RoulettItemInfo::RoulettItemInfo(const core::JsonNode& dictionary) : entity(dictionary) {
    CollectionExtensions::Extract(dictionary, "sector", sector, true);
    CollectionExtensions::Extract(dictionary, "backColor", bgType, false);
}
