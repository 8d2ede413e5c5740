#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/rooms/RoomTypes.h"
#include "engine/rooms/Value.h"
#include "engine/routine/Routine.h"
#include "game/battle/base/BattleReconnect.h"
#include "game/battle/base/PlayerDisconnectInfo.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/core/bus/fwd.h"

namespace engine::rooms {
class Player;
class RoomClient;
}  // namespace engine::rooms

namespace Disconnect {

// What an object registered with the guard is told of the room: changed room properties (the changed
// entries), changed player properties (the player and the changed entries), its own joining and another
// player's leaving; of the service: a new room list in the lobby, and the end of the connection.
class IPhotonMessageTarget {
public:
    virtual ~IPhotonMessageTarget() = default;
    virtual void OnPhotonCustomRoomPropertiesChanged(const engine::rooms::StringTable& changed) = 0;
    virtual void OnPhotonPlayerPropertiesChanged(const engine::rooms::Player& player,
                                                 const engine::rooms::StringTable& changed) = 0;
    virtual void OnPhotonRoomListUpdate() {}
    virtual void OnDisconnectedFromPhoton() {}
    // This client joined a room; another player left the room.
    virtual void OnJoinedRoom() {}
    virtual void OnPhotonPlayerDisconnected(const engine::rooms::Player&) {}
};

// The battle scene's guard of the link to the room service: turns the service's callbacks into game events,
// tells battle code whether this client is the master, keeps what a rejoin reuses, and leaves the room
// announced to the master.
class BattleConnectManager : public engine::Script, public BattleReconnect {
public:
    // This client's share of the statics below.
    struct State;

    enum class CatcherState : int32_t {
        Sleep = 0,
        InBattle = 1,
        InRoom = 2,
        Connected = 3,
        Reconnecting = 4,
        ReconnectNeeded = 5,
        CannotConnect = 6,
        WaitingMasterResponse = 7,
        ForcedDisconnect = 8,
    };

    static constexpr std::string_view NORMAL_DISCONNECT_CAUSE = "NormalDisconnectForUserRequest";
    static constexpr std::string_view FAILURE_DISCONNECT_CAUSE = "FailureDisconnect";
    static constexpr float RECONNECT_TIMEOUT = 45.0f;
    static constexpr float RECONNECT_DELAY = 0.5f;
    static constexpr float RECONNECT_REPEAT_INTERVAL = 2.0f;
    static constexpr float MAX_MASTER_RESPONSE_WAITING = 3.0f;

    static BattleConnectManager* Instance();
    // True only when the room service says this client is the master and the client is connected.
    static bool IsMasterClient();

    // Objects told of room and player property changes of the bus's room client. An engine object is held
    // weakly: once destroyed it is skipped and forgotten.
    static void AddPhotonMessageTarget(IPhotonMessageTarget& target);
    static void RemovePhotonMessageTarget(IPhotonMessageTarget& target);
    static void ClearPhotonMessageTargets();
    // The smallest actor number among the other players of the room; -1 when there are none.
    static int GetNextMasterId();
    // Ends the battle after a lost link: the message, the end report with the cause and the return.
    static void ToHangar(const std::string& disconnectCause);

    CatcherState GetState() const { return state; }
    // Reconnects are allowed by the server's options and the room service is online.
    bool IsEnabled() const;
    bool InBattle() const { return state == CatcherState::InBattle; }
    bool Reconnecting() const {
        return state == CatcherState::Reconnecting || state == CatcherState::ReconnectNeeded;
    }

    bool FirstConnect() const override { return firstConnect; }
    void SetFirstConnect(bool value) { firstConnect = value; }
    // Empty until the local vehicle appeared in a room.
    const std::string& LastRoomName() const { return lastRoomName; }
    void SetLastRoomName(std::string value) { lastRoomName = std::move(value); }
    const engine::Vector3& MyLastPosition() const { return myLastPosition; }
    void SetMyLastPosition(engine::Vector3 value) { myLastPosition = value; }
    const engine::Quaternion& MyLastRotation() const { return myLastRotation; }
    void SetMyLastRotation(engine::Quaternion value) { myLastRotation = value; }
    const std::optional<TankData>& MyLastTankData() const { return myLastTankData; }
    void SetMyLastTankData(std::optional<TankData> value) { myLastTankData = std::move(value); }
    const std::optional<PlayerStat>& MyLastPlayerStat() const override { return myLastPlayerStat; }
    void SetMyLastPlayerStat(std::optional<PlayerStat> value) { myLastPlayerStat = std::move(value); }
    bool RespawnAfterReconnect() const { return respawnAfterReconnect; }
    void SetRespawnAfterReconnect(bool value) { respawnAfterReconnect = value; }
    int LastMasterId() const { return lastMasterId; }
    void SetLastMasterId(int value) { lastMasterId = value; }

    // The held place of a profile id, as the room's "bs" list gives it; none when no place is held.
    std::optional<PlayerDisconnectInfo> GetDisconnectInfoForPlayer(int32_t profileId) const override;
    // The held places by profile id as this client last wrote or trimmed them.
    const std::map<int, PlayerDisconnectInfo>& DisconnectDictionary() const { return disconnectDictionary; }

    // Named values kept across a reconnect.
    bool GetStoredValue(const std::string& valueName, std::any& value) const override;
    void StoreValue(const std::string& valueName, std::any value) override;

    // Leaves the room after announcing it to the master (or to the next master when this client is the
    // master), waiting at most MAX_MASTER_RESPONSE_WAITING for the answer; then runs the callback, if any.
    void ForcedDisconnect(std::function<void()> afterDisconnectCallback = {}) override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    engine::Routine NormalDisconnect(std::function<void()> afterDisconnectCallback);
    engine::Routine Reconnect();
    engine::Routine CheckReservedList();
    void Attach(engine::rooms::RoomClient* client);
    void BeforeReconnect();
    // The master holds the place of a player whose link dropped.
    void CatchOthersDisconnect(const TankData& data);
    void FillDisconnectDictionary(const std::vector<PlayerDisconnectInfo>& places);

    void OnConnected();
    void OnJoinedRoom();
    void OnCreatedRoom();
    void OnJoinRoomFailed(engine::rooms::JoinError error, const std::string& message);
    void OnMasterClientSwitched(const engine::rooms::Player& master);
    void OnRoomListUpdate();
    void OnPlayerEntered(const engine::rooms::Player& player);
    void OnPlayerLeft(const engine::rooms::Player& player);
    void OnLinkLost();
    void OnFailedToConnect(engine::rooms::DisconnectCause cause);
    void OnConnectionFail(engine::rooms::DisconnectCause cause);

    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnDisconnectRequest(EventInfo_I& info);
    void OnMasterDisconnectResponse(EventInfo_SimpleEvent& info);
    void OnImMaster(EventInfo_B& info);
    void OnTankConnected(EventInfo_I& info);

    CatcherState state = CatcherState::Sleep;
    int playersCount = 0;
    bool firstConnect = true;
    std::string lastRoomName;
    engine::Vector3 myLastPosition;
    engine::Quaternion myLastRotation;
    std::optional<TankData> myLastTankData;
    std::optional<PlayerStat> myLastPlayerStat;
    bool respawnAfterReconnect = false;
    int lastMasterId = 0;
    // The player asked to answer this client's leave notice.
    int noticeTarget = 0;
    std::set<int> kicked;
    std::set<int> normalDisconnect;
    std::map<std::string, std::any> storeForReconnect;
    std::map<int, PlayerDisconnectInfo> disconnectDictionary;
    bool inRoom = false;
    // The room service forgets the round trip with the link, so the last one seen is kept for the log.
    int lastPing = 0;
    std::vector<engine::ScopedConnection> connections;
};

}  // namespace Disconnect
