#pragma once

#include <cstdint>
#include <optional>

#include "game/social/Player.h"

class FriendsManager;
namespace HV {
class ContextMenu;
}

// What every menu opened on another player's name offers alike, on a leaderboard row or a chat name:
// friend requests and the player's card.
namespace PlayerMenuEntries {

inline constexpr char ADD_ENTRY[] = "AddToFriends";
inline constexpr char REMOVE_ENTRY[] = "RemoveFromFriends";
inline constexpr char INFO_ENTRY[] = "PlayerInfo";

// Shows the add and remove entries exactly when the friends manager's button rules allow them.
void ShowFriendEntries(HV::ContextMenu* menu, const FriendsManager* friends, int32_t playerId);
// Each closes the menu after its request; without a player or a manager only the menu closes.
void AddToFriends(HV::ContextMenu* menu, FriendsManager* friends,
                  const std::optional<HV::Models::Player>& player);
void RemoveFromFriends(HV::ContextMenu* menu, FriendsManager* friends,
                       const std::optional<HV::Models::Player>& player);
void ShowPlayerInfo(HV::ContextMenu* menu, const std::optional<HV::Models::Player>& player);

}  // namespace PlayerMenuEntries
