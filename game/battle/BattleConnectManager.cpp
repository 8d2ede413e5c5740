/*
 * Carries a battle client through the loss of its room link and, while it is master, keeps places
 * in the room for players who dropped out. Room client callbacks and bus events move one state
 * field, and the Reconnect and NormalDisconnect coroutines poll that field each frame instead of
 * being called back. Held places live in the room's custom properties, so a new master can go on
 * from what the former one wrote; disconnectDictionary is a local copy keyed by profile. Two sets,
 * normalDisconnect and kicked, mark departures that must not get a place, and the marks have to be
 * set before the player leaves. A separate list of message targets is served from the same client
 * events, independent of the manager instance.
 */
#include "game/battle/BattleConnectManager.h"

#include <algorithm>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/loop/Keyboard.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/BattleController.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(Disconnect::BattleConnectManager, "Disconnect.BattleConnectManager");

namespace Disconnect {

namespace {

constexpr core::InstanceSlot<BattleConnectManager> instance{};

// A registered listener. The raw pointer does not own it. A target that is no engine object has no
// owner id and counts as alive until it is removed, so it must unregister before it is destroyed.
struct Target {
    IPhotonMessageTarget* target = nullptr;
    // Set for an engine object, which may be destroyed while registered.
    std::optional<engine::ObjectId> owner;
};

}  // namespace

struct BattleConnectManager::State {
    // Empty until the first registration, which the functions that read or clear the list allow
    // for.
    std::optional<std::vector<Target>> targets;
    // The client that targetConnections belong to; a different client makes ConnectTargets
    // subscribe afresh.
    engine::rooms::RoomClient* targetsClient = nullptr;
    std::vector<engine::ScopedConnection> targetConnections;
};

namespace {

BattleConnectManager::State& S() {
    return engine::Live<BattleConnectManager::State>();
}

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

namespace Key = Halvo::Constants::PhotonPropertyKey;

// Both keys are written in one property change wherever the list is changed, so the count matches
// the list's length.
const std::string RESERVED_PLACES(Key::RESERVED_PLACES_ARRAY);
const std::string RESERVED_COUNT(Key::RESERVED_PLACES_COUNT);

// The held places of "bs" when it is a list of them; none when absent, null or holding anything else.
std::optional<std::vector<PlayerDisconnectInfo>> ReadPlaces(const engine::rooms::StringTable& properties) {
    const engine::rooms::Value* places = properties.Find(RESERVED_PLACES);
    if (!places || !places->IsArray())
        return std::nullopt;
    std::vector<PlayerDisconnectInfo> read;
    for (const engine::rooms::Value& place : *places->Get<engine::rooms::Array>()) {
        const auto* info = place.GetCustom<PlayerDisconnectInfo>();
        // One foreign element rejects the whole list, so a caller never writes back a list from
        // which unknown entries were silently dropped.
        if (!info)
            return std::nullopt;
        read.push_back(*info);
    }
    return read;
}

// The counterpart of ReadPlaces: each place is wrapped under the type code of
// PlayerDisconnectInfo, so it can be read back as a custom value.
engine::rooms::Value PlacesValue(const std::vector<PlayerDisconnectInfo>& places) {
    engine::rooms::Array array;
    for (const PlayerDisconnectInfo& place : places)
        array.push_back(engine::rooms::Value::Custom(PlayerDisconnectInfo::TYPE_CODE, place));
    return engine::rooms::Value(std::move(array));
}

// The battle record the controller keeps for a player id; null when it has none.
const TankData* RecordOf(int playerId) {
    const BattleRegistry::VehicleDataRegistry* records = BattleRegistry::VehicleData();
    if (!records)
        return nullptr;
    const auto record = records->find(playerId);
    // The registry keeps ownership, so the pointer is for use at once and must not be held across
    // frames.
    return record == records->end() ? nullptr : record->second.get();
}

std::string CauseName(engine::rooms::DisconnectCause cause) {
    return std::string(engine::EnumName(cause));
}

// Looks the owner up by id and never touches the pointer, which may already dangle for a destroyed
// engine object.
bool Alive(const Target& target) {
    return !target.owner || engine::ObjectTable::Find(*target.owner);
}

// The registered targets still alive, in order; the list may change while they are told.
std::vector<IPhotonMessageTarget*> LiveTargets() {
    std::vector<IPhotonMessageTarget*> live;
    if (!S().targets)
        return live;
    // Dead targets are dropped here, on the next event, rather than at the moment their object is
    // destroyed.
    std::erase_if(*S().targets, [](const Target& target) { return !Alive(target); });
    for (const Target& target : *S().targets)
        live.push_back(target.target);
    return live;
}

// Compares addresses without dereferencing the target, so it can be asked about one that has been
// destroyed meanwhile.
bool StillRegistered(IPhotonMessageTarget* target) {
    return S().targets && std::any_of(S().targets->begin(), S().targets->end(), [&](const Target& known) {
               return known.target == target && Alive(known);
           });
}

// Walks a copy of the list, since a handler may add or remove targets and would invalidate
// iterators of the list itself. A target added during the walk first hears the next event.
template <class Call>
void ForEachTarget(const Call& call) {
    for (IPhotonMessageTarget* target : LiveTargets()) {
        // Checked again just before each call: with targets A, B and C, a handler of A that
        // removes or destroys B must keep B from being called.
        if (StillRegistered(target))
            call(*target);
    }
}

void ConnectTargets() {
    auto* client = Client();
    // Repeated registrations with the same client stop here; otherwise each new target would add
    // another set of handlers and every event would be delivered several times.
    if (S().targetsClient == client)
        return;
    // The old connections go before the new client is recorded, so no target is told by two
    // clients. With no client the list stays, and a later registration connects it.
    S().targetConnections.clear();
    S().targetsClient = client;
    if (!client)
        return;
    S().targetConnections.push_back(
        client->OnRoomPropertiesUpdate().Add([](const engine::rooms::StringTable& changed) {
            ForEachTarget([&](IPhotonMessageTarget& target) { target.OnPhotonCustomRoomPropertiesChanged(changed); });
        }));
    S().targetConnections.push_back(client->OnPlayerPropertiesUpdate().Add(
        [](const engine::rooms::Player& player, const engine::rooms::StringTable& changed) {
            ForEachTarget(
                [&](IPhotonMessageTarget& target) { target.OnPhotonPlayerPropertiesChanged(player, changed); });
        }));
    S().targetConnections.push_back(client->OnRoomListUpdate().Add([](const std::vector<engine::rooms::RoomInfo>&) {
        ForEachTarget([](IPhotonMessageTarget& target) { target.OnPhotonRoomListUpdate(); });
    }));
    S().targetConnections.push_back(client->OnDisconnected().Add([](engine::rooms::DisconnectCause) {
        ForEachTarget([](IPhotonMessageTarget& target) { target.OnDisconnectedFromPhoton(); });
    }));
    S().targetConnections.push_back(client->OnJoinedRoom().Add(
        [] { ForEachTarget([](IPhotonMessageTarget& target) { target.OnJoinedRoom(); }); }));
    S().targetConnections.push_back(client->OnPlayerLeftRoom().Add([](const engine::rooms::Player& player) {
        // The local player's own departure is not passed on as another player's disconnect.
        if (!player.IsLocal())
            ForEachTarget([&](IPhotonMessageTarget& target) { target.OnPhotonPlayerDisconnected(player); });
    }));
}

}  // namespace

BattleConnectManager* BattleConnectManager::Instance() {
    return instance;
}

bool BattleConnectManager::IsMasterClient() {
    return BattleRegistry::IsMasterClient();
}

// Registering a target twice has no effect. Targets are told in the order of registration.
void BattleConnectManager::AddPhotonMessageTarget(IPhotonMessageTarget& target) {
    if (!S().targets)
        S().targets.emplace();
    ConnectTargets();
    if (StillRegistered(&target))
        return;
    Target entry{&target, std::nullopt};
    // The cast finds out whether the listener is an engine object, whose id lets later events
    // notice its destruction.
    if (const auto* object = dynamic_cast<const engine::Object*>(&target))
        entry.owner = object->Id();
    S().targets->push_back(entry);
}

void BattleConnectManager::RemovePhotonMessageTarget(IPhotonMessageTarget& target) {
    if (S().targets)
        std::erase_if(*S().targets, [&](const Target& known) { return known.target == &target; });
}

void BattleConnectManager::ClearPhotonMessageTargets() {
    if (S().targets)
        S().targets->clear();
}

// Picks the lowest actor number among the other players, or -1 when there is no room or nobody
// else in it. With the local player 1 and others 4, 2 and 7, next becomes 4, then 2, and stays 2.
int BattleConnectManager::GetNextMasterId() {
    auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!room)
        return -1;
    int next = -1;
    for (const engine::rooms::Player& player : room->Players()) {
        if (!player.IsLocal() && (next < 0 || player.ActorNumber() < next))
            next = player.ActorNumber();
    }
    return next;
}

// Reconnecting needs the game setting and an online client; in offline mode there is no link to
// restore.
bool BattleConnectManager::IsEnabled() const {
    const auto* client = Client();
    return GameData::isReconnectEnabled && client && !client->OfflineMode();
}

// Returns false and leaves the caller's value untouched when nothing is stored under the name.
bool BattleConnectManager::GetStoredValue(const std::string& valueName, std::any& value) const {
    const auto found = storeForReconnect.find(valueName);
    if (found == storeForReconnect.end())
        return false;
    value = found->second;
    return true;
}

void BattleConnectManager::StoreValue(const std::string& valueName, std::any value) {
    // A second value under the same name replaces the first.
    storeForReconnect[valueName] = std::move(value);
}

// The common end of a failed join, a failed connect and a reconnect that timed out or was
// cancelled. The same cause text goes to the battle server reporter, if there is one, and to the
// listeners of the bus event.
void BattleConnectManager::ToHangar(const std::string& disconnectCause) {
    MessageBox::HideHardMessage();
    MessageBox::Show(MessageBox::Type::Info, Localizer::GetText(GameManager::CONNECTION_ERROR_KEY));
    if (auto* reporter = Http::Manager::BattleServer())
        reporter->EndBattle(disconnectCause);
    GameManager::ReturnToHangar();
    EventInfo_S info(disconnectCause);
    Dispatcher::Send<EventId::PhotonDisconnectWithCause>(info);
}

// Reads the room properties directly rather than disconnectDictionary, which is filled just on the
// client that edits the list as master. Unlike ReadPlaces it skips foreign elements instead of
// rejecting the list.
std::optional<PlayerDisconnectInfo> BattleConnectManager::GetDisconnectInfoForPlayer(
    int32_t profileId) const {
    auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!room)
        return std::nullopt;
    const engine::rooms::Value* places = room->CustomProperties().Find(
        std::string(Halvo::Constants::PhotonPropertyKey::RESERVED_PLACES_ARRAY));
    if (!places || !places->IsArray())
        return std::nullopt;
    // A later record of the same profile replaces an earlier one.
    std::optional<PlayerDisconnectInfo> found;
    for (const engine::rooms::Value& place : *places->Get<engine::rooms::Array>()) {
        const auto* info = place.GetCustom<PlayerDisconnectInfo>();
        if (info && info->InnerId == profileId)
            found = *info;
    }
    return found;
}

void BattleConnectManager::ForcedDisconnect(std::function<void()> afterDisconnectCallback) {
    StartCoroutine(NormalDisconnect(std::move(afterDisconnectCallback)));
}

// Announces the leave, waits for the answer for a limited time and then closes the link, so the
// remaining master can tell this departure from a lost link. Outside a room there is nobody to
// tell and it disconnects at once.
engine::Routine BattleConnectManager::NormalDisconnect(std::function<void()> afterDisconnectCallback) {
    auto* client = Client();
    if (client && client->InRoom()) {
        EventInfo_I notice(client->LocalPlayer().ActorNumber());
        const int next = GetNextMasterId();
        // A leaving master addresses the player with the next lowest actor number, as its own mark
        // would leave with it. GetNextMasterId gives -1 when it is alone, so the notice then goes
        // to itself.
        const bool handOver = IsMasterClient() && next > 0;
        if (handOver) {
            // Must be set before the send, because OnMasterDisconnectResponse accepts an answer
            // from this actor alone.
            noticeTarget = next;
        } else {
            const std::optional<engine::rooms::Player> master = client->MasterClient();
            noticeTarget = master ? master->ActorNumber() : client->LocalPlayer().ActorNumber();
        }
        // A master alone is its own addressee: its answer comes back before the send returns, so the
        // client waits for it before asking.
        state = CatcherState::WaitingMasterResponse;
        if (handOver)
            Dispatcher::Send<EventId::NormalDisconnectNotice>(notice, Dispatcher::EventTargetType::ToSpecific,
                                                              next);
        else
            Dispatcher::Send<EventId::NormalDisconnectNotice>(notice, Dispatcher::EventTargetType::ToMaster);
        const float asked = engine::Time::time();
        // The answer sets ForcedDisconnect and ends the wait; without one the client leaves anyway
        // after MAX_MASTER_RESPONSE_WAITING.
        while (state != CatcherState::ForcedDisconnect &&
               engine::Time::time() - asked < MAX_MASTER_RESPONSE_WAITING)
            co_yield engine::WaitForNextFrame{};
    }
    // Set before Disconnect, also when the wait timed out, so that OnLinkLost sees a deliberate
    // leave and does not start a reconnect.
    state = CatcherState::ForcedDisconnect;
    // The client is fetched again because frames may have passed since the first look.
    if (auto* c = Client())
        c->Disconnect();
    if (afterDisconnectCallback)
        afterDisconnectCallback();
}

void BattleConnectManager::Awake() {
    // A second instance leaves before it registers or subscribes to anything, so events are not
    // handled twice.
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "BattleConnectManager: a second instance destroys itself."))
        return;
    BattleRegistry::SetReconnect(this, this);
    respawnAfterReconnect = false;
    firstConnect = true;
    lastRoomName.clear();
    myLastTankData.reset();
    myLastPlayerStat.reset();
    Attach(Client());
    Dispatcher::Subscribe<EventId::MainTankAppeared, &BattleConnectManager::OnMainTankAppeared>(this);
    Dispatcher::Subscribe<EventId::NormalDisconnectNotice, &BattleConnectManager::OnDisconnectRequest>(this);
    Dispatcher::Subscribe<EventId::MasterDisconnectAnswer, &BattleConnectManager::OnMasterDisconnectResponse>(
        this);
    Dispatcher::Subscribe<EventId::NowImMaster, &BattleConnectManager::OnImMaster>(this, 3);
    Dispatcher::Subscribe<EventId::TankJoinedBattle, &BattleConnectManager::OnTankConnected>(this, 3);
}

void BattleConnectManager::OnDestroy() {
    // The handlers capture this, so they must be cut off before the object goes, for a second
    // instance too.
    connections.clear();
    // A second instance being destroyed must not empty the slot that the first one still holds.
    if (instance != this)
        return;
    instance.Reset();
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &BattleConnectManager::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::NormalDisconnectNotice, &BattleConnectManager::OnDisconnectRequest>(
        this);
    Dispatcher::Unsubscribe<EventId::MasterDisconnectAnswer,
                            &BattleConnectManager::OnMasterDisconnectResponse>(this);
    Dispatcher::Unsubscribe<EventId::NowImMaster, &BattleConnectManager::OnImMaster>(this);
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &BattleConnectManager::OnTankConnected>(this);
}

void BattleConnectManager::Update() {
    // The value freezes when the link drops, which leaves the last measured round trip for the
    // message in OnLinkLost.
    if (const auto* client = Client(); client && client->IsConnected())
        lastPing = client->LastRoundTripTime();
}

void BattleConnectManager::OnApplicationQuit() {
    // Marks the coming loss of the link as intended, so that OnLinkLost does not try to reconnect
    // while the application closes.
    state = CatcherState::ForcedDisconnect;
}

void BattleConnectManager::Attach(engine::rooms::RoomClient* client) {
    // Dropping the former connections first lets this be called again without doubling the
    // handlers.
    connections.clear();
    if (!client)
        return;
    connections.push_back(client->OnConnectedToMaster().Add([this] { OnConnected(); }));
    connections.push_back(client->OnJoinedRoom().Add([this] { OnJoinedRoom(); }));
    connections.push_back(client->OnCreatedRoom().Add([this] { OnCreatedRoom(); }));
    connections.push_back(
        client->OnJoinRoomFailed().Add([this](engine::rooms::JoinError error, const std::string& message) {
            OnJoinRoomFailed(error, message);
        }));
    connections.push_back(client->OnMasterClientSwitched().Add(
        [this](const engine::rooms::Player& master) { OnMasterClientSwitched(master); }));
    connections.push_back(client->OnRoomListUpdate().Add(
        [this](const std::vector<engine::rooms::RoomInfo>&) { OnRoomListUpdate(); }));
    connections.push_back(client->OnPlayerEnteredRoom().Add(
        [this](const engine::rooms::Player& player) { OnPlayerEntered(player); }));
    connections.push_back(client->OnPlayerLeftRoom().Add(
        [this](const engine::rooms::Player& player) { OnPlayerLeft(player); }));
    connections.push_back(
        client->OnDisconnected().Add([this](engine::rooms::DisconnectCause) { OnLinkLost(); }));
    connections.push_back(client->OnFailedToConnect().Add(
        [this](engine::rooms::DisconnectCause cause) { OnFailedToConnect(cause); }));
    connections.push_back(client->OnConnectionFail().Add(
        [this](engine::rooms::DisconnectCause cause) { OnConnectionFail(cause); }));
}

// Being connected does not end a reconnect: the loop in Reconnect keeps waiting, within its
// timeout, until the state becomes InRoom or InBattle.
void BattleConnectManager::OnConnected() {
    state = CatcherState::Connected;
    if (auto* client = Client(); client && !client->InRoom() && !client->InLobby())
        client->JoinLobby();
}

void BattleConnectManager::OnJoinedRoom() {
    // This state is what lets a running Reconnect finish and take down its message and waiting
    // indicator.
    state = CatcherState::InRoom;
    inRoom = true;
    if (auto* client = Client())
        playersCount = client->CurrentRoom() ? client->CurrentRoom()->PlayerCount() : 0;
    Dispatcher::Send<EventId::PhotonJoinedRoom>();
}

void BattleConnectManager::OnCreatedRoom() {
    // The flag is true for the room's creator and false for a client that took the role over.
    // OnImMaster ignores it and watches the held places in both cases.
    EventInfo_B created(true);
    Dispatcher::Send<EventId::NowImMaster>(created);
}

void BattleConnectManager::OnJoinRoomFailed(engine::rooms::JoinError error, const std::string& message) {
    engine::Debug::LogWarning(
        core::Format("Joining the room failed ({0}): {1}", static_cast<int>(error), message));
    // The flag stays true until Reconnect clears it, so it separates a first join from a return to
    // a lost room.
    if (firstConnect)
        Dispatcher::Send<EventId::JoinRoomFailed>();
    else
        MessageBox::Show(MessageBox::Type::Hard, Localizer::GetText("NoRoomForReconnect"));
    ToHangar("RoomWasDestroyedWhileReconnecting");
}

void BattleConnectManager::OnMasterClientSwitched(const engine::rooms::Player& master) {
    if (!master.IsLocal())
        return;
    EventInfo_B handedOver(false);
    Dispatcher::Send<EventId::NowImMaster>(handedOver);
}

void BattleConnectManager::OnRoomListUpdate() {
    Dispatcher::Send<EventId::PhotonRoomListReceived>();
}

void BattleConnectManager::OnPlayerEntered(const engine::rooms::Player& player) {
    if (player.IsLocal())
        return;
    if (auto* client = Client(); client && client->CurrentRoom())
        playersCount = client->CurrentRoom()->PlayerCount();
    EventInfo_I info(player.ActorNumber());
    Dispatcher::Send<EventId::NewPlayerConnected>(info);
}

void BattleConnectManager::OnPlayerLeft(const engine::rooms::Player& player) {
    if (player.IsLocal())
        return;
    // Kept current because OnLinkLost reads this count when the room itself may be gone.
    if (auto* client = Client(); client && client->CurrentRoom())
        playersCount = client->CurrentRoom()->PlayerCount();
    if (IsEnabled()) {
        const TankData* record = RecordOf(player.ActorNumber());
        if (!record)
            return;
        // The place is reserved before listeners hear of the departure.
        CatchOthersDisconnect(*record);
    }
    EventInfo_I info(player.ActorNumber());
    Dispatcher::Send<EventId::PlayerDisconnected>(info);
}

void BattleConnectManager::OnLinkLost() {
    // The exchange stands first so that inRoom is cleared on every loss of the link, while
    // LeftRoom is sent just for a deliberate leave from a room.
    if (std::exchange(inRoom, false) && state == CatcherState::ForcedDisconnect)
        Dispatcher::Send<EventId::LeftRoom>();
    // Reconnecting needs at least two players by the last count; a client that was alone goes on
    // to the plain disconnect below.
    if (IsEnabled() && state != CatcherState::ForcedDisconnect && playersCount >= 2) {
        VehicleController* mine = BattleRegistry::MyVehicle();
        if (state != CatcherState::InBattle || mine == nullptr)
            return;
        engine::Debug::LogWarning("<color=yellow>Disconnected from Photon! Try reconnect! </color>");
        // Position, tank data and statistics are copied now, before the vehicle can go away, and
        // before BeforeReconnect, which may change the armor in the copy.
        myLastPosition = mine->transform()->position();
        myLastRotation = mine->transform()->rotation();
        if (mine->data)
            myLastTankData = *mine->data;
        if (const PlayerStat* row = mine->Statistics())
            myLastPlayerStat = *row;
        BeforeReconnect();
        Dispatcher::Send<EventId::BeforeReconnecting>();
        // Must come after BeforeReconnect, whose StopAllCoroutines would otherwise stop this
        // coroutine as well.
        StartCoroutine(Reconnect());
        return;
    }
    if (BattleController::NormalDisconnect())
        return;
    StopAllCoroutines();
    CancelInvoke();
    engine::Debug::LogWarning(core::Format(
        "<color=yellow>Disconnected from Photon! Disconnect due to communication problems! Last ping = {0} "
        "</color>",
        lastPing));
    EventInfo_S cause("Disconnect due to communication problems");
    Dispatcher::Send<EventId::PhotonDisconnectWithCause>(cause);
    Dispatcher::Send<EventId::TroubleDisconnect>();
}

void BattleConnectManager::OnFailedToConnect(engine::rooms::DisconnectCause cause) {
    if (state == CatcherState::Reconnecting) {
        // Hands the failure to the running Reconnect loop, which waits and asks again, instead of
        // giving up the battle.
        state = CatcherState::ReconnectNeeded;
        return;
    }
    engine::Debug::LogWarning(
        core::Format("<color=yellow>Failed to connect to Photon! Cause={0};  Cannot connect "
                     "to Photon cloud. Returning to hangar.</color>",
                     CauseName(cause)));
    ToHangar(CauseName(cause));
}

void BattleConnectManager::OnConnectionFail(engine::rooms::DisconnectCause cause) {
    Http::Manager::ReportStats(
        "battle", "ConnectionFail",
        {{"tankId", std::to_string(GameManager::mainVehicleId)}, {"DisconnectCause", CauseName(cause)}});
}

// Decides whether the player comes back in the same vehicle or respawns, and clears the pending
// calls and coroutines of the lost session, the watch over held places included.
void BattleConnectManager::BeforeReconnect() {
    const VehicleController* mine = BattleRegistry::MyVehicle();
    if (mine && mine->IsAvailable()) {
        respawnAfterReconnect = false;
    } else {
        respawnAfterReconnect = true;
        // A respawn starts with full armor: saved data with armor 0 and maxArmor 300 is stored as
        // 300. Without saved data there is nothing to refill.
        if (myLastTankData)
            myLastTankData->armor = myLastTankData->maxArmor;
    }
    CancelInvoke();
    StopAllCoroutines();
}

// A loop over the state that the client callbacks change: ReconnectNeeded asks for a connection,
// Reconnecting waits for its outcome, and InRoom or InBattle ends it. A failed attempt returns to
// ReconnectNeeded through OnFailedToConnect.
engine::Routine BattleConnectManager::Reconnect() {
    MessageBox::Show(MessageBox::Type::Hard, Localizer::GetText("PhotonReconnect"),
                     [](MessageBox::Answer) {});
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
    firstConnect = false;
    state = CatcherState::ReconnectNeeded;
    co_yield engine::WaitForSeconds(RECONNECT_DELAY);
    // The clock starts after the first delay, so RECONNECT_DELAY does not count towards the
    // timeout.
    const float start = engine::Time::time();
    while (true) {
        // Checked once per pass, so a wait of RECONNECT_REPEAT_INTERVAL already under way can
        // carry the end past the timeout by about that long.
        if (engine::Time::time() - start > GameData::reconnectTimeout) {
            state = CatcherState::CannotConnect;
            ToHangar("Reconnection failed");
            co_return;
        }
        switch (state) {
            case CatcherState::InBattle:
            case CatcherState::InRoom:
                MessageBox::HideHardMessage();
                HalvoSplashScreen::SetActiveWaitingIndicator(false);
                co_return;
            case CatcherState::Reconnecting:
                // Cancelling is read while an attempt is under way, and the wait is one frame long
                // because a key press is reported just in the frame it happens.
                if (engine::Keyboard::GetKeyDown(engine::KeyCode::Escape)) {
                    state = CatcherState::CannotConnect;
                    ToHangar("Reconnection cancelled");
                    co_return;
                }
                co_yield engine::WaitForNextFrame{};
                break;
            case CatcherState::ReconnectNeeded: {
                co_yield engine::WaitForSeconds(RECONNECT_REPEAT_INTERVAL);
                // Fetched after the wait, as a pointer taken before it could be out of date.
                auto* client = Client();
                // A request the service refuses at once is tried again after the same wait.
                if (client && client->ConnectToBestRegion(GameManager::PhotonRoomVersion()))
                    state = CatcherState::Reconnecting;
                break;
            }
            default:
                co_yield engine::WaitForNextFrame{};
                break;
        }
    }
}

// Reserves a place for a player whose link was lost. The master alone does this, so that several
// clients do not each add a place for the same departure.
void BattleConnectManager::CatchOthersDisconnect(const TankData& data) {
    auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!IsMasterClient() || !room || data.playerId == lastMasterId)
        return;
    // Erasing tests and uses up the mark in one step, so a mark covers one departure and a later
    // lost link of the same player is treated as such. The first set is keyed by player id, the
    // second by profile id.
    if (normalDisconnect.erase(data.playerId) > 0 || kicked.erase(data.profileId) > 0)
        return;
    engine::rooms::Array places;
    if (const engine::rooms::Value* held = room->CustomProperties().Find(RESERVED_PLACES);
        held && held->IsArray())
        places = *held->Get<engine::rooms::Array>();
    // The place expires at an absolute service time, which a later master can judge as well: with
    // a timeout of 60 and a service time of 1000 it is held until 1060.
    const PlayerDisconnectInfo place(
        data.profileId, GameData::reconnectTimeout + static_cast<float>(client->ServiceTime()), data.teamId);
    places.push_back(engine::rooms::Value::Custom(PlayerDisconnectInfo::TYPE_CODE, place));
    // Only the held places change: the room's other properties are their writers' to set.
    engine::rooms::StringTable change;
    // Taken before the move on the next line, after which the array's size can no longer be relied
    // on.
    const auto count = static_cast<std::int32_t>(places.size());
    change.Set(RESERVED_PLACES, engine::rooms::Value(std::move(places)));
    change.Set(RESERVED_COUNT, engine::rooms::Value(count));
    // Read back from the change, since the array was moved into it. An unreadable list empties the
    // dictionary.
    FillDisconnectDictionary(ReadPlaces(change).value_or(std::vector<PlayerDisconnectInfo>{}));
    client->SetRoomProperties(change);
}

// Replaces the whole dictionary. When a profile occurs twice, its later place wins, as in
// GetDisconnectInfoForPlayer.
void BattleConnectManager::FillDisconnectDictionary(const std::vector<PlayerDisconnectInfo>& places) {
    disconnectDictionary.clear();
    for (const PlayerDisconnectInfo& place : places)
        disconnectDictionary.insert_or_assign(place.InnerId, place);
}

void BattleConnectManager::OnImMaster(EventInfo_B&) {
    StartCoroutine(CheckReservedList());
}

// Removes expired places at intervals for as long as this client is master of a room. The checks
// are made anew in every round because the room or the role may change during the waits.
engine::Routine BattleConnectManager::CheckReservedList() {
    co_yield engine::WaitForSeconds(RECONNECT_DELAY);
    while (true) {
        auto* client = Client();
        const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
        if (!room)
            co_return;
        // A master that handed the room on leaves the held places to the new one.
        if (!IsMasterClient())
            co_return;
        if (auto places = ReadPlaces(room->CustomProperties())) {
            const double now = client->ServiceTime();
            const std::size_t before = places->size();
            // A place is dropped once its time lies strictly in the past: one held until 1060
            // stays at 1060 and goes at 1060.5.
            std::erase_if(*places,
                          [&](const PlayerDisconnectInfo& place) { return place.ReconnectTill < now; });
            // Nothing is written when no place expired, which spares the room a property update in
            // every round.
            if (places->size() != before) {
                FillDisconnectDictionary(*places);
                engine::rooms::StringTable change;
                // An emptied list is stored as an empty value rather than an empty array;
                // ReadPlaces then reports no list.
                change.Set(RESERVED_PLACES, places->empty() ? engine::rooms::Value() : PlacesValue(*places));
                change.Set(RESERVED_COUNT, engine::rooms::Value(static_cast<std::int32_t>(places->size())));
                client->SetRoomProperties(change);
                Dispatcher::Send<EventId::RoomBusyListTrimmed>();
            }
        }
        co_yield engine::WaitForSeconds(RECONNECT_REPEAT_INTERVAL);
    }
}

// Runs on the master for each tank that joins: a player with a held place gives it back by
// returning, and another joiner may stay just as long as the held places still fit in the room.
void BattleConnectManager::OnTankConnected(EventInfo_I& info) {
    auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    // A bot holds no seat of the room and has no link to close.
    if (!IsMasterClient() || !IsEnabled() || !room || BotDispatcher::IsBotId(info.int1))
        return;
    const auto places = ReadPlaces(room->CustomProperties());
    if (!places || places->empty())
        return;
    const TankData* record = RecordOf(info.int1);
    if (!record)
        return;
    const TankData& joined = *record;
    // Filtered in a copy, so that comparing the sizes shows whether the joiner had a place. Every
    // place of that profile goes, duplicates included.
    std::vector<PlayerDisconnectInfo> remaining = *places;
    std::erase_if(remaining,
                  [&](const PlayerDisconnectInfo& place) { return place.InnerId == joined.profileId; });
    if (remaining.size() != places->size()) {
        engine::rooms::StringTable change;
        change.Set(RESERVED_PLACES, PlacesValue(remaining));
        change.Set(RESERVED_COUNT, engine::rooms::Value(static_cast<std::int32_t>(remaining.size())));
        client->SetRoomProperties(change);
        FillDisconnectDictionary(remaining);
        return;
    }
    // A room without a player limit (0) is never overfilled.
    if (room->MaxPlayers() > 0 &&
        room->MaxPlayers() < room->PlayerCount() + static_cast<int>(places->size())) {
        // With a limit of 10, 9 players and 2 held places make 11 and the joiner is removed; 8
        // players make 10 and it stays. The mark precedes the closing so that
        // CatchOthersDisconnect reserves no place for this departure.
        kicked.insert(joined.profileId);
        client->CloseConnection(info.int1);
        Http::Manager::ReportStats(
            "battle", "KickedByMaster",
            {{"tankId", std::to_string(joined.profileId)}, {"DisconnectCause", "Excess in room"}});
    }
}

void BattleConnectManager::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    // From here on a lost link can lead to a reconnect, because OnLinkLost demands this state.
    state = CatcherState::InBattle;
    auto* client = Client();
    if (const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr) {
        lastRoomName = room->Name();
        playersCount = room->PlayerCount();
    }
}

void BattleConnectManager::OnDisconnectRequest(EventInfo_I& info) {
    const int sender = Dispatcher::Sender();
    // A leave is announced by the leaving player only.
    if (sender != info.int1) {
        engine::Debug::LogWarning(core::Format(
            "BattleConnectManager: actor {0} announced the leave of actor {1}; dropped.", sender, info.int1));
        return;
    }
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    // An actor without a vehicle in the battle gets no mark and no answer; its own wait then ends
    // by timeout.
    if (!vehicles || !vehicles->contains(info.int1))
        return;
    // The mark comes before the answer, because the answer lets the player disconnect and the mark
    // must be there when it leaves.
    normalDisconnect.insert(info.int1);
    Dispatcher::Send<EventId::MasterDisconnectAnswer>(Dispatcher::EventTargetType::ToSpecific, sender);
}

void BattleConnectManager::OnMasterDisconnectResponse(EventInfo_SimpleEvent&) {
    // Only the player the notice went to answers it, and only while this client waits for the answer.
    const int sender = Dispatcher::Sender();
    if (state != CatcherState::WaitingMasterResponse || sender != noticeTarget) {
        engine::Debug::LogWarning(core::Format(
            "BattleConnectManager: a leave answer from actor {0}, who was not asked; dropped.", sender));
        return;
    }
    // Ends the wait in NormalDisconnect, which closes the link when it next resumes.
    state = CatcherState::ForcedDisconnect;
}

}  // namespace Disconnect
