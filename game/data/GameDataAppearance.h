#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "game/data/AppearanceEntities.h"
#include "game/data/DecorationsData.h"
#include "game/data/OrderedMap.h"

// The appearance catalogues: the server's decorations and what the loading scene reads from the bundles.
// GameData derives from this class, so they read as GameData::name.
class GameDataAppearance {
public:
    // The current client's share of this class's statics.
    struct State;
    static const engine::LiveField<State, OrderedMap<int32_t, DecorationsData>> decorationInfos;
    static const engine::LiveField<State, OrderedMap<int32_t, PatternEntity>> patternEntities;
    static const engine::LiveField<State, OrderedMap<int32_t, PatternTextureParams>> patternTextureParams;
    static const engine::LiveField<State, OrderedMap<int32_t, DecorationEntity>> decorationEntities;
    static const engine::LiveField<State, OrderedMap<int32_t, DecorationsTextureParams>> decorationTextureParams;
    // By decoration target.
    static const engine::LiveField<State, OrderedMap<std::string, DecorationCollectionData>> decorationCollectionData;
    static const engine::LiveField<State, std::vector<const DecorationsData*>> decorationSortedByPosition;

    static void ResetAppearanceForTests();
};
