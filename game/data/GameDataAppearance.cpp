#include "game/data/GameDataAppearance.h"

#include "engine/base/ClientState.h"

struct GameDataAppearance::State {
    OrderedMap<int32_t, DecorationsData> decorationInfos;
    OrderedMap<int32_t, PatternEntity> patternEntities;
    OrderedMap<int32_t, PatternTextureParams> patternTextureParams;
    OrderedMap<int32_t, DecorationEntity> decorationEntities;
    OrderedMap<int32_t, DecorationsTextureParams> decorationTextureParams;
    OrderedMap<std::string, DecorationCollectionData> decorationCollectionData;
    std::vector<const DecorationsData*> decorationSortedByPosition;
};

namespace {
using Live = engine::LiveState<GameDataAppearance::State>;
const bool stateRegistered = engine::RegisterClientState<GameDataAppearance::State>();
}  // namespace

decltype(GameDataAppearance::decorationInfos) GameDataAppearance::decorationInfos =
    Live::live.decorationInfos;
decltype(GameDataAppearance::patternEntities) GameDataAppearance::patternEntities =
    Live::live.patternEntities;
decltype(GameDataAppearance::patternTextureParams) GameDataAppearance::patternTextureParams =
    Live::live.patternTextureParams;
decltype(GameDataAppearance::decorationEntities) GameDataAppearance::decorationEntities =
    Live::live.decorationEntities;
decltype(GameDataAppearance::decorationTextureParams) GameDataAppearance::decorationTextureParams =
    Live::live.decorationTextureParams;
decltype(GameDataAppearance::decorationCollectionData) GameDataAppearance::decorationCollectionData =
    Live::live.decorationCollectionData;
decltype(GameDataAppearance::decorationSortedByPosition) GameDataAppearance::decorationSortedByPosition =
    Live::live.decorationSortedByPosition;

void GameDataAppearance::ResetAppearanceForTests() {
    Live::live = State{};
}
