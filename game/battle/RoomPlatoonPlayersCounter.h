#pragma once

#include <set>
#include <string>

#include "engine/di/Container.h"
#include "engine/object/Script.h"
#include "game/battle/BattleConnectManager.h"
#include "game/core/bus/fwd.h"
#include "game/core/debug/fwd.h"

namespace HV::Platoons {

class PlatoonsController;

// Keeps the platoon room's "plc", the number of the platoon's members in the room, on the master client:
// members announce their arrival to the master, the master counts departures, and a new master recounts.
class RoomPlatoonPlayersCounter : public engine::Script,
                                  public engine::di::Injectable,
                                  public Disconnect::IPhotonMessageTarget {
public:
    bool JoinedRoomEventFired() const { return joinedRoomEventFired; }

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    void OnJoinedRoom() override;
    void OnPhotonPlayerDisconnected(const engine::rooms::Player& player) override;
    void OnPhotonCustomRoomPropertiesChanged(const engine::rooms::StringTable&) override {}
    void OnPhotonPlayerPropertiesChanged(const engine::rooms::Player& player,
                                         const engine::rooms::StringTable& changed) override;

private:
    void OnChangeRoomPlatoonCount(EventInfo_B& info);
    void OnImMaster(EventInfo_B& info);
    // Counts the sender's arrival once it is a member in the room; whether it did.
    bool CountArrival(const engine::rooms::Player& player, int platoonId);
    void WriteCount(int count);
    void Verbose(std::string_view text) const;

    PlatoonsController* platoonsController = nullptr;
    const HV::ILogger* logger = nullptr;
    bool joinedRoomEventFired = false;
    // The members this master has counted: an arrival counts once, and only a counted member's departure
    // lowers the count.
    std::set<int> counted;
    // Arrivals announced before the sender's platoons reached this client, which its properties may still
    // bring.
    std::set<int> pending;
};

}  // namespace HV::Platoons
