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
const bool stateRegistered = engine::RegisterClientState<GameDataAppearance::State>();
}  // namespace

decltype(GameDataAppearance::decorationInfos) GameDataAppearance::decorationInfos{
    &GameDataAppearance::State::decorationInfos};
decltype(GameDataAppearance::patternEntities) GameDataAppearance::patternEntities{
    &GameDataAppearance::State::patternEntities};
decltype(GameDataAppearance::patternTextureParams) GameDataAppearance::patternTextureParams{
    &GameDataAppearance::State::patternTextureParams};
decltype(GameDataAppearance::decorationEntities) GameDataAppearance::decorationEntities{
    &GameDataAppearance::State::decorationEntities};
decltype(GameDataAppearance::decorationTextureParams) GameDataAppearance::decorationTextureParams{
    &GameDataAppearance::State::decorationTextureParams};
decltype(GameDataAppearance::decorationCollectionData) GameDataAppearance::decorationCollectionData{
    &GameDataAppearance::State::decorationCollectionData};
decltype(GameDataAppearance::decorationSortedByPosition) GameDataAppearance::decorationSortedByPosition{
    &GameDataAppearance::State::decorationSortedByPosition};

void GameDataAppearance::ResetAppearanceForTests() {
    engine::Live<GameDataAppearance::State>() = State{};
}
