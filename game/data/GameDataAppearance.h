#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/AppearanceEntities.h"
#include "game/data/DecorationsData.h"
#include "game/data/OrderedMap.h"

class JsonPrefs;

// The appearance catalogues: the server's decorations and what the loading scene reads from the bundles.
// GameData derives from this class, so they read as GameData::name.
class GameDataAppearance {
public:
    // The current client's share of this class's statics.
    struct State {
        OrderedMap<int32_t, DecorationsData> decorationInfos;
        OrderedMap<int32_t, PatternEntity> patternEntities;
        OrderedMap<int32_t, PatternTextureParams> patternTextureParams;
        OrderedMap<int32_t, DecorationEntity> decorationEntities;
        OrderedMap<int32_t, DecorationsTextureParams> decorationTextureParams;
        OrderedMap<DecorationsData::DecorationsTarget, DecorationCollectionData> decorationCollectionData;
        std::vector<const DecorationsData*> decorationSortedByPosition;
    };
    static constexpr auto decorationInfos = engine::LiveField{&State::decorationInfos};
    static constexpr auto patternEntities = engine::LiveField{&State::patternEntities};
    static constexpr auto patternTextureParams = engine::LiveField{&State::patternTextureParams};
    static constexpr auto decorationEntities = engine::LiveField{&State::decorationEntities};
    static constexpr auto decorationTextureParams = engine::LiveField{&State::decorationTextureParams};
    // By decoration target.
    static constexpr auto decorationCollectionData = engine::LiveField{&State::decorationCollectionData};
    static constexpr auto decorationSortedByPosition = engine::LiveField{&State::decorationSortedByPosition};

    // The decoration catalogue of the options' "TanksData" object, read by the project's appearance manager;
    // none without one.
    static inline core::Hook<std::optional<OrderedMap<int32_t, DecorationsData>>(core::JsonNode& tanksData,
                                                                                 const JsonPrefs& options)>
        readDecorations{"GameData::readDecorations"};

    // The decoration discounts of "DiscountOfferItems/DecorationOffers".
    static void LoadDecorationOffersInfos(const JsonPrefs& options);
    // A decoration the installed vehicle does not own has an active discount.
    static bool IsDecorationSaleGoing();
    // Percent; 0 when no decoration counts for the sale.
    static int32_t MaxDecorationDiscount();

    static void ResetAppearanceForTests();
};
