#include "game/battle/BotDispatcher.h"

#include "engine/base/ClientState.h"

struct BotDispatcher::State {
    std::map<BotBehaviours, int> botTypePriorities;
};

decltype(BotDispatcher::botTypePriorities) BotDispatcher::botTypePriorities =
    engine::LiveState<BotDispatcher::State>::live.botTypePriorities;

namespace {
const bool stateRegistered = engine::RegisterClientState<BotDispatcher::State>();
}
