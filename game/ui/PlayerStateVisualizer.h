#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/EnumNames.h"
#include "game/ui/StateVisualizer.h"

// The look of a player on a row or an avatar: flags that combine.
enum class PlayerVisualState : int32_t { None = 1, Self = 2, Online = 4, Offline = 8, Vip = 16 };

constexpr auto EnumNameTable(PlayerVisualState) {
    using enum PlayerVisualState;
    return std::to_array<engine::EnumEntry<PlayerVisualState>>(
        {{None, "None"}, {Self, "Self"}, {Online, "Online"}, {Offline, "Offline"}, {Vip, "Vip"}});
}

// Shows a player's state (self, online, offline, VIP) through the template's entries.
class PlayerStateVisualizer : public StateVisualizer {
public:
    std::vector<VisualState<PlayerVisualState>> States;

    PlayerVisualState PlayerState() const { return playerState_; }
    void SetState(PlayerVisualState state);

    void Fields(engine::FieldVisitor& f) override;

private:
    PlayerVisualState playerState_ = PlayerVisualState::None;
};
