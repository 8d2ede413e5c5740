#pragma once

#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/battle/BattleConnectManager.h"
#include "game/core/bus/fwd.h"
#include "game/core/time/DateTime.h"

class MapSelection;

// Keeps the map selection's player counts alive: while the page is open the client stays connected to the
// room service and every room list, mode change or vehicle change asks the cards for their counts again.
class RoomInfoManager : public engine::Script, public Disconnect::IPhotonMessageTarget {
public:
    // This client's share of the statics below.
    struct State {
        bool isReceivedRoomListUpdate = false;
    };

    static constexpr float MAP_SELECT_TIMEOUT = 40.0f;

    // A room list arrived since the last disconnection from the room service.
    static bool IsReceivedRoomListUpdate();
    // Seconds the map selection opened at that server time stays connected: the time-out, cut at the end of
    // the server's day.
    static float MapSelectTimeoutDelay(const core::DateTime& serverTime);

    // Refreshes the cards only while the map selection is the active page.
    void RefreshInfo();
    // Refreshes the cards on any page.
    void FillInfo();
    void MapSelectTimeout();

    void OnPhotonCustomRoomPropertiesChanged(const engine::rooms::StringTable&) override {}
    void OnPhotonPlayerPropertiesChanged(const engine::rooms::Player&,
                                         const engine::rooms::StringTable&) override {}
    void OnPhotonRoomListUpdate() override;
    void OnDisconnectedFromPhoton() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<MapSelection> mapSelection;

private:
    void OnGameModeChanged(EventInfo_SimpleEvent&);
    void OnVehicleInstalled(EventInfo_I&);
    void OnPageChange(std::string previous, std::string current);

    static constexpr auto isReceivedRoomListUpdate = engine::LiveField{&State::isReceivedRoomListUpdate};

    // The map selection opened this connection and has not closed it yet.
    bool pageConnected = false;
};
