#pragma once

#include <map>

#include "engine/base/Object.h"
#include "game/battle/BattleController.h"

namespace hud {

// A secondary weapon used by or on the own player makes the other side's mark the main one among `items`
// (user's first, then target's); every other mark stops being main. A use between others changes nothing.
template <class Mark>
void ChooseMainMark(const std::map<int, engine::Ref<Mark>>& items, int userId, int targetId) {
    const int me = BattleController::MyPlayerId();
    if (userId != me && targetId != me)
        return;
    const auto find = [&](int id) -> Mark* {
        const auto found = items.find(id);
        return found != items.end() ? found->second.get() : nullptr;
    };
    Mark* chosen = find(userId);
    if (chosen == nullptr)
        chosen = find(targetId);
    if (chosen == nullptr)
        return;
    for (const auto& [id, mark] : items)
        if (Mark* other = mark.get())
            other->SetIsMain(false);
    chosen->SetIsMain(true);
}

}  // namespace hud
