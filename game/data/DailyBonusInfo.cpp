/*
 * Fills one calendar day from a JSON object that also supplies the award; only the day number is
 * required.
 */
#include "game/data/DailyBonusInfo.h"

#include "game/core/collections/CollectionExtensions.h"

DailyBonusInfo::DailyBonusInfo(const core::JsonNode& dictionary) : entity(dictionary) {
    CollectionExtensions::Extract(dictionary, "day", day, true);
    CollectionExtensions::Extract(dictionary, "backColor", bgType, false);
}
