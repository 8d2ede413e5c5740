#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/json/JsonFwd.h"
#include "game/data/DecorationsData.h"
#include "game/data/OrderedMap.h"

class JsonPrefs;

// Reads the decoration catalogue of the options and filters it by target; holds no state.
class DecorationsManager {
public:
    // The decorations of the options' "TanksData" object, which loses its "decorations" list, with the
    // discounts of "DiscountOfferItems/DecorationOffers". An entry that does not parse, and a second entry of
    // an id, are left out with an error; the others load.
    OrderedMap<int32_t, DecorationsData> FromJsonToPropertyData(core::JsonNode& tanksData,
                                                                const JsonPrefs& options) const;

    // The catalogue's entries for the target kind in catalogue order; with an id, only those made for that
    // target or for every target of the kind.
    static std::vector<const DecorationsData*> GetFiltredDecorationInfos(
        DecorationsData::DecorationsTarget target, std::optional<int32_t> targetId = std::nullopt);
};
