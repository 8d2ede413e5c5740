#pragma once

#include <array>
#include <cstdint>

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
class PlayerStateVisualizer : public StateVisualizerOf<PlayerVisualState> {
public:
    PlayerVisualState PlayerState() const { return CurrentState(); }
};

// The look of a clan on a leaderboard row: the player's own clan or another one.
enum class ClanVisualState : int32_t { None = 1, Self = 2 };

// Shows whether a clan row is the player's own clan through the template's entries.
class ClanStateVisualizer : public StateVisualizerOf<ClanVisualState> {};
