#pragma once

#include <map>

#include "engine/base/Object.h"
#include "engine/loop/Time.h"
#include "game/battle/BattleController.h"
#include "game/hud/BattleChatPanelItemData.h"
#include "game/hud/HudPeers.h"
#include "game/hud/panels/Minimap.h"

// What the battle screen's marks of other ships do alike over their marks by player id.
namespace hud {

template <class Mark>
Mark* FindMark(const std::map<int, engine::Ref<Mark>>& items, int playerId) {
    const auto found = items.find(playerId);
    return found != items.end() ? found->second.get() : nullptr;
}

// A secondary weapon used by or on the own player makes the other side's mark the main one among `items`
// (user's first, then target's); every other mark stops being main. A use between others changes nothing.
template <class Mark>
void ChooseMainMark(const std::map<int, engine::Ref<Mark>>& items, int userId, int targetId) {
    const int me = BattleController::MyPlayerId();
    if (userId != me && targetId != me)
        return;
    Mark* chosen = FindMark(items, userId);
    if (chosen == nullptr)
        chosen = FindMark(items, targetId);
    if (chosen == nullptr)
        return;
    for (const auto& [id, mark] : items)
        if (Mark* other = mark.get())
            other->SetIsMain(false);
    chosen->SetIsMain(true);
}

// The quick-chat ping over its sender's mark, while that mark shows.
template <class Mark>
void PingChatMark(const std::map<int, engine::Ref<Mark>>& items, const ChatCommand& command) {
    Mark* mark = FindMark(items, command.senderId);
    if (mark != nullptr && mark->gameObject()->activeInHierarchy())
        mark->SetupChatMessage(BattleChatPanelItemData(
            command.senderId, static_cast<BattleChatCommands::CommandId>(command.commandId),
            engine::Time::realtimeSinceStartup()));
}

}  // namespace hud
