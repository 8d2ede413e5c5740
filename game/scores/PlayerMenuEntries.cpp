/*
 * Decides which friend entries a player's menu shows and carries out the entry chosen. The menu,
 * the manager and the player come in with each call, and nothing is kept here between calls. In
 * the three actions the request and the closing are tested separately, so a missing menu doesn't
 * stop the request.
 */
#include "game/scores/PlayerMenuEntries.h"

#include "game/achievements/PlayerInfo.h"
#include "game/social/FriendsManager.h"
#include "game/ui/ContextMenu.h"

namespace PlayerMenuEntries {

void ShowFriendEntries(HV::ContextMenu* menu, const FriendsManager* friends, int32_t playerId) {
    if (menu == nullptr)
        return;
    // Without a manager both answers are false, so both entries are hidden rather than left as an
    // earlier call set them.
    const bool canAdd = friends != nullptr && friends->CanShowAddToFriendsButton(playerId);
    const bool canRemove = friends != nullptr && friends->CanShowRemoveFromFriendsButton(playerId);
    canAdd ? menu->ShowMenuItem(ADD_ENTRY) : menu->HideMenuItem(ADD_ENTRY);
    canRemove ? menu->ShowMenuItem(REMOVE_ENTRY) : menu->HideMenuItem(REMOVE_ENTRY);
}

void AddToFriends(HV::ContextMenu* menu, FriendsManager* friends,
                  const std::optional<HV::Models::Player>& player) {
    if (friends != nullptr && player)
        friends->AddToFriends(*player);
    if (menu != nullptr)
        menu->HideContextMenu();
}

void RemoveFromFriends(HV::ContextMenu* menu, FriendsManager* friends,
                       const std::optional<HV::Models::Player>& player) {
    if (friends != nullptr && player)
        friends->RemoveFromFriends(player->Id());
    if (menu != nullptr)
        menu->HideContextMenu();
}

void ShowPlayerInfo(HV::ContextMenu* menu, const std::optional<HV::Models::Player>& player) {
    // With no window instance the card is skipped and the menu still closes.
    if (PlayerInfo* window = PlayerInfo::Instance(); window != nullptr && player)
        window->Show(player->Id(), player->NickName());
    if (menu != nullptr)
        menu->HideContextMenu();
}

}  // namespace PlayerMenuEntries
