#include "game/ui/PlayerStateVisualizer.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(PlayerStateVisualizer, "PlayerStateVisualizer");

void PlayerStateVisualizer::SetState(PlayerVisualState state) {
    playerState_ = state;
    StateVisualizer::SetState(state, States);
}

void PlayerStateVisualizer::Fields(engine::FieldVisitor& f) {
    StateVisualizer::Fields(f);
    f("States", States);
}
