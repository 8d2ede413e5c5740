#include "game/data/GameDataAppearance.h"

#include "engine/base/ClientState.h"

void GameDataAppearance::ResetAppearanceForTests() {
    engine::Live<GameDataAppearance::State>() = State{};
}
