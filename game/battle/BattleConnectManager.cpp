#include "game/battle/BattleConnectManager.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/loop/Time.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/BattleController.h"
#include "game/battle/GameManager.h"
#include "game/battle/PhotonPropertyKey.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(Disconnect::BattleConnectManager, "Disconnect.BattleConnectManager");

namespace Disconnect {

namespace {

struct Target {
    IPhotonMessageTarget* target = nullptr;
    // Set for an engine object, which may be destroyed while registered.
    std::optional<engine::ObjectId> owner;
};

}  // namespace

struct BattleConnectManager::State {
    BattleConnectManager* instance = nullptr;
    std::optional<std::vector<Target>> targets;
    engine::rooms::RoomClient* targetsClient = nullptr;
    std::vector<engine::ScopedConnection> targetConnections;
};

namespace {

const bool stateRegistered = engine::RegisterClientState<BattleConnectManager::State>();
BattleConnectManager::State& S() {
    return engine::LiveState<BattleConnectManager::State>::live;
}

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

bool Alive(const Target& target) {
    return !target.owner || engine::ObjectTable::Find(*target.owner);
}

// The registered targets still alive, in order; the list may change while they are told.
std::vector<IPhotonMessageTarget*> LiveTargets() {
    std::vector<IPhotonMessageTarget*> live;
    if (!S().targets)
        return live;
    std::erase_if(*S().targets, [](const Target& target) { return !Alive(target); });
    for (const Target& target : *S().targets)
        live.push_back(target.target);
    return live;
}

bool StillRegistered(IPhotonMessageTarget* target) {
    return S().targets && std::any_of(S().targets->begin(), S().targets->end(), [&](const Target& known) {
               return known.target == target && Alive(known);
           });
}

void ConnectTargets() {
    auto* client = Client();
    if (S().targetsClient == client)
        return;
    S().targetConnections.clear();
    S().targetsClient = client;
    if (!client)
        return;
    S().targetConnections.push_back(
        client->OnRoomPropertiesUpdate().Add([](const engine::rooms::StringTable& changed) {
            for (IPhotonMessageTarget* target : LiveTargets()) {
                if (StillRegistered(target))
                    target->OnPhotonCustomRoomPropertiesChanged(changed);
            }
        }));
    S().targetConnections.push_back(client->OnPlayerPropertiesUpdate().Add(
        [](const engine::rooms::Player& player, const engine::rooms::StringTable& changed) {
            for (IPhotonMessageTarget* target : LiveTargets()) {
                if (StillRegistered(target))
                    target->OnPhotonPlayerPropertiesChanged(player, changed);
            }
        }));
}

}  // namespace

BattleConnectManager* BattleConnectManager::Instance() {
    return S().instance;
}

bool BattleConnectManager::IsMasterClient() {
    auto* client = Client();
    return client && client->IsConnected() && client->InRoom() && client->IsMasterClient();
}

void BattleConnectManager::AddPhotonMessageTarget(IPhotonMessageTarget& target) {
    if (!S().targets)
        S().targets.emplace();
    ConnectTargets();
    if (StillRegistered(&target))
        return;
    Target entry{&target, std::nullopt};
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

void BattleConnectManager::ToHangar(const std::string& disconnectCause) {
    MessageBox::HideHardMessage();
    MessageBox::Show(MessageBox::Type::Info, Localizer::GetText(GameManager::CONNECTION_ERROR_KEY));
    if (auto* reporter = Http::Manager::BattleServer())
        reporter->EndBattle(disconnectCause);
    GameManager::ReturnToHangar();
    EventInfo_S info(disconnectCause);
    Dispatcher::Send<EventId::PhotonDisconnectWithCause>(info);
}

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

engine::Routine BattleConnectManager::NormalDisconnect(std::function<void()> afterDisconnectCallback) {
    auto* client = Client();
    if (client && client->InRoom()) {
        EventInfo_I notice(client->LocalPlayer().ActorNumber());
        const int next = GetNextMasterId();
        if (IsMasterClient() && next > 0)
            Dispatcher::Send<EventId::NormalDisconnectNotice>(notice, Dispatcher::EventTargetType::ToSpecific,
                                                              next);
        else
            Dispatcher::Send<EventId::NormalDisconnectNotice>(notice, Dispatcher::EventTargetType::ToMaster);
        state = CatcherState::WaitingMasterResponse;
        const float asked = engine::Time::time();
        while (state != CatcherState::ForcedDisconnect &&
               engine::Time::time() - asked < MAX_MASTER_RESPONSE_WAITING)
            co_yield engine::WaitForNextFrame{};
    }
    state = CatcherState::ForcedDisconnect;
    if (auto* c = Client())
        c->Disconnect();
    if (afterDisconnectCallback)
        afterDisconnectCallback();
}

void BattleConnectManager::Awake() {
    if (S().instance && S().instance != this) {
        engine::Debug::LogError("BattleConnectManager: a second instance destroys itself.");
        Destroy(this);
        return;
    }
    S().instance = this;
    respawnAfterReconnect = false;
    firstConnect = true;
    lastRoomName.clear();
    myLastTankData.reset();
    Attach(Client());
    Dispatcher::Subscribe<EventId::MainTankAppeared, &BattleConnectManager::OnMainTankAppeared>(this);
    Dispatcher::Subscribe<EventId::NormalDisconnectNotice, &BattleConnectManager::OnDisconnectRequest>(this);
    Dispatcher::Subscribe<EventId::MasterDisconnectAnswer, &BattleConnectManager::OnMasterDisconnectResponse>(
        this);
}

void BattleConnectManager::OnDestroy() {
    connections.clear();
    if (S().instance != this)
        return;
    S().instance = nullptr;
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &BattleConnectManager::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::NormalDisconnectNotice, &BattleConnectManager::OnDisconnectRequest>(
        this);
    Dispatcher::Unsubscribe<EventId::MasterDisconnectAnswer,
                            &BattleConnectManager::OnMasterDisconnectResponse>(this);
}

void BattleConnectManager::OnApplicationQuit() {
    state = CatcherState::ForcedDisconnect;
}

void BattleConnectManager::Attach(engine::rooms::RoomClient* client) {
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
}

void BattleConnectManager::OnConnected() {
    state = CatcherState::Connected;
    if (auto* client = Client(); client && !client->InRoom() && !client->InLobby())
        client->JoinLobby();
}

void BattleConnectManager::OnJoinedRoom() {
    state = CatcherState::InRoom;
    if (auto* client = Client())
        playersCount = client->CurrentRoom() ? client->CurrentRoom()->PlayerCount() : 0;
    Dispatcher::Send<EventId::PhotonJoinedRoom>();
}

void BattleConnectManager::OnCreatedRoom() {
    EventInfo_B created(true);
    Dispatcher::Send<EventId::NowImMaster>(created);
}

void BattleConnectManager::OnJoinRoomFailed(engine::rooms::JoinError error, const std::string& message) {
    engine::Debug::LogWarning(
        core::Format("Joining the room failed ({0}): {1}", static_cast<int>(error), message));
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
    if (auto* client = Client(); client && client->CurrentRoom())
        playersCount = client->CurrentRoom()->PlayerCount();
    EventInfo_I info(player.ActorNumber());
    Dispatcher::Send<EventId::PlayerDisconnected>(info);
}

void BattleConnectManager::OnMainTankAppeared(EventInfo_SimpleEvent&) {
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
    Dispatcher::Send<EventId::MasterDisconnectAnswer>(Dispatcher::EventTargetType::ToSpecific, sender);
}

void BattleConnectManager::OnMasterDisconnectResponse(EventInfo_SimpleEvent&) {
    state = CatcherState::ForcedDisconnect;
}

}  // namespace Disconnect
