/*
 * Connects the client to the room service when the map selection page opens and disconnects it
 * when the page closes, times out or is destroyed. Events from the room service, the bus and the
 * pager end in FillInfo, which asks the cards to update their counts. A flag shared by the
 * client's managers tells the cards whether to show a count or to wait for the first room list.
 */
#include "game/hangar/RoomInfoManager.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "engine/base/Delegate.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/GameManager.h"
#include "game/battle/matchmaking/IMatchMakable.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(RoomInfoManager, "RoomInfoManager");

namespace {

constexpr const char* MAP_SELECTION_PAGE = "MapSelection";
constexpr const char* TIMEOUT_CALL = "MapSelectTimeout";
// 23:59:59 counted in seconds from midnight: 24 * 3600 - 1.
constexpr int LAST_SECOND_OF_DAY = 86'399;

void DisconnectFromService() {
    if (engine::rooms::RoomClient* client = Dispatcher::RoomClient())
        client->Disconnect();
}
}  // namespace

bool RoomInfoManager::IsReceivedRoomListUpdate() {
    return isReceivedRoomListUpdate;
}

// At 23:59:30 the day is 86370 seconds old, so 86399 - 86370 = 29 seconds remain. At noon 43199
// remain and the limit of 40 applies. The last second of the day gives 0, never a negative delay.
float RoomInfoManager::MapSelectTimeoutDelay(const core::DateTime& serverTime) {
    const int secondsLeft =
        LAST_SECOND_OF_DAY - (serverTime.Hour() * 3600 + serverTime.Minute() * 60 + serverTime.Second());
    return std::min(MAP_SELECT_TIMEOUT, static_cast<float>(secondsLeft));
}

void RoomInfoManager::Awake() {
    // A disconnection while no map selection listened went unseen: only a client still in the lobby keeps the
    // list it had.
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client || !client->InLobby())
        isReceivedRoomListUpdate = false;
    Disconnect::BattleConnectManager::AddPhotonMessageTarget(*this);
    Dispatcher::Subscribe<EventId::GameModeChanged, &RoomInfoManager::OnGameModeChanged>(this, 4);
    Dispatcher::Subscribe<EventId::VehicleInstalled, &RoomInfoManager::OnVehicleInstalled>(this, 3);
    GUIPager::OnPageChange().Add(engine::MakeDelegate(this, &RoomInfoManager::OnPageChange));
}

void RoomInfoManager::OnDestroy() {
    // The hangar goes with the page open, the player off to battle: the page's connection closes with the
    // page, so the battle starts on a connection and a room list of its own.
    if (pageConnected) {
        DisconnectFromService();
        // Cleared by hand, because this object stops listening just below and cannot count on
        // hearing of the disconnection.
        isReceivedRoomListUpdate = false;
    }
    Disconnect::BattleConnectManager::RemovePhotonMessageTarget(*this);
    Dispatcher::Unsubscribe<EventId::GameModeChanged, &RoomInfoManager::OnGameModeChanged>(this);
    Dispatcher::Unsubscribe<EventId::VehicleInstalled, &RoomInfoManager::OnVehicleInstalled>(this);
    GUIPager::OnPageChange().Remove(engine::MakeDelegate(this, &RoomInfoManager::OnPageChange));
}

void RoomInfoManager::OnPhotonRoomListUpdate() {
    // Set before the refresh, since FillInfo passes its negation on: the other way round, the
    // first list would leave the cards waiting.
    isReceivedRoomListUpdate = true;
    RefreshInfo();
}

void RoomInfoManager::OnDisconnectedFromPhoton() {
    isReceivedRoomListUpdate = false;
}

void RoomInfoManager::RefreshInfo() {
    if (GUIPager::ActivePageName() == MAP_SELECTION_PAGE)
        FillInfo();
}

// Does nothing without a page. Cards that do not implement IMatchMakable are skipped by the cast.
void RoomInfoManager::FillInfo() {
    const MapSelection* page = mapSelection.get();
    if (!page)
        return;
    for (const engine::Ref<MapSelectorItem>& card : page->MapSelectors()) {
        if (auto* counted = dynamic_cast<Matchmaking::IMatchMakable*>(card.get()))
            counted->UpdateRoomStatus(!isReceivedRoomListUpdate);
    }
}

// The page change also reaches OnPageChange, which clears pageConnected, so OnDestroy will not
// disconnect a later connection.
void RoomInfoManager::MapSelectTimeout() {
    DisconnectFromService();
    GUIPager::SetActivePage("MainMenu", true, -1);
}

void RoomInfoManager::OnGameModeChanged(EventInfo_SimpleEvent&) {
    RefreshInfo();
}

void RoomInfoManager::OnVehicleInstalled(EventInfo_I&) {
    FillInfo();
}

// Opening refreshes the cards before connecting, so they can show that they wait. Leaving must
// cancel the timer, or it would throw the player out of a later page.
void RoomInfoManager::OnPageChange(std::string previous, std::string current) {
    if (current == MAP_SELECTION_PAGE) {
        pageConnected = true;
        RefreshInfo();
        GameManager::ConnectToPhoton();
        Invoke(
            TIMEOUT_CALL, [this] { MapSelectTimeout(); }, MapSelectTimeoutDelay(GameData::ServerTime()));
    } else if (previous == MAP_SELECTION_PAGE) {
        pageConnected = false;
        DisconnectFromService();
        CancelInvoke(TIMEOUT_CALL);
    }
}

void RoomInfoManager::Fields(engine::FieldVisitor& f) {
    f("mapSelection", mapSelection);
}
