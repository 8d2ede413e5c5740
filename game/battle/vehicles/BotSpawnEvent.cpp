/*
 * Announces a bot to the room and withdraws the announcement again. Raise packs the view id and
 * the bot's data under two keys, then either sends them through the room client or, without a
 * room, hands them straight to the local handlers. RaiseRemoval sends the same event code with the
 * id alone, which serves as the filter for the cached announcement.
 */
#include "game/battle/vehicles/BotSpawnEvent.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"

using engine::rooms::EventCaching;
using engine::rooms::ReceiverGroup;
using engine::rooms::StringTable;
using engine::rooms::Value;

namespace {

constexpr const char* BOT_PHOTON_ID = "botPhotonId";

bool Online(const engine::rooms::RoomClient* client) {
    return client != nullptr && !client->OfflineMode() && client->InRoom();
}

}  // namespace

bool BotSpawnEvent::Raise(int botPhotonId, engine::rooms::Array data) {
    const Value content = StringTable{{BOT_PHOTON_ID, std::int32_t{botPhotonId}}, {"data", std::move(data)}};
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    // Without a room there is no master to check, and true says only that the event was handed
    // over, not that a bot was built.
    if (!Online(client)) {
        RoomEvents::CallEvent(CODE, content, 0);
        return true;
    }
    if (!client->IsMasterClient()) {
        engine::Debug::LogWarning("[BotSpawnEvent] Only the master announces bots.");
        return false;
    }
    return client->RaiseEvent(CODE, content, {ReceiverGroup::All, {}, EventCaching::AddToRoomCacheGlobal});
}

void BotSpawnEvent::RaiseRemoval(const VehicleController& bot) {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::Scene* scene = bot.gameObject()->scene();
    if (!bot.IsBot() || !bot.data || !bot.IsMine() || !Online(client) || scene == nullptr ||
        !scene->isLoaded())
        return;
    // Undoes the offset between view id and player id, since the cached event carries the view id.
    // With an offset of 900, bot 977 gives 77. A filter with another id would leave the
    // announcement in the cache.
    const Value filter =
        StringTable{{BOT_PHOTON_ID, std::int32_t{bot.data->playerId - BattleRegistry::FIRST_BOT_ID}}};
    client->RaiseEvent(CODE, filter, {ReceiverGroup::All, {}, EventCaching::RemoveFromRoomCache});
}
