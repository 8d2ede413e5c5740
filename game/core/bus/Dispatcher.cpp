#include "game/core/bus/Dispatcher.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/rooms/Codec.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/ByteStream.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(Dispatcher, "Dispatcher");

struct Dispatcher::State {
    Dispatcher* instance = nullptr;
    engine::rooms::RoomClient* roomClient = nullptr;
    engine::ScopedConnection roomEventHandler;
    std::unordered_map<int32_t, Lists> handlers;
    int deliveryDepth = 0;
    bool anyHoles = false;
};

namespace {
const bool stateRegistered = engine::RegisterClientState<Dispatcher::State>();
}  // namespace

decltype(Dispatcher::instance) Dispatcher::instance = engine::LiveState<Dispatcher::State>::live.instance;
decltype(Dispatcher::roomClient) Dispatcher::roomClient =
    engine::LiveState<Dispatcher::State>::live.roomClient;
decltype(Dispatcher::roomEventHandler) Dispatcher::roomEventHandler =
    engine::LiveState<Dispatcher::State>::live.roomEventHandler;
decltype(Dispatcher::handlers) Dispatcher::handlers = engine::LiveState<Dispatcher::State>::live.handlers;
decltype(Dispatcher::deliveryDepth) Dispatcher::deliveryDepth =
    engine::LiveState<Dispatcher::State>::live.deliveryDepth;
decltype(Dispatcher::anyHoles) Dispatcher::anyHoles = engine::LiveState<Dispatcher::State>::live.anyHoles;

std::function<bool()> Dispatcher::isMasterClient = [] {
    auto* client = Dispatcher::RoomClient();
    return client && client->InRoom() && client->IsMasterClient();
};

void Dispatcher::Fields(engine::FieldVisitor& f) {
    f("eventsToLog", eventsToLog);
    f("showEventSent", showEventSent);
}

void Dispatcher::Awake() {
    instance = this;
    if (onWake)
        onWake();
    SetRoomClient(roomClient);
    handlers.clear();
    handlers.reserve(32);
#ifdef NDEBUG
    showEventSent = false;
#endif
}

void Dispatcher::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void Dispatcher::SetRoomClient(engine::rooms::RoomClient* client) {
    roomEventHandler.Disconnect();
    roomClient = client;
    EventInfo_U::SetTypeRegistry(client ? &client->Types() : nullptr);
    if (!client)
        return;
    if (!client->Types().IsRegistered(ADAPTER_TYPE_CODE)) {
        client->RegisterType<PhotonEventAdapter>(ADAPTER_TYPE_CODE, &PhotonEventAdapter::SerializeAdapter,
                                                 &PhotonEventAdapter::DeserializeAdapter);
    }
    roomEventHandler = client->OnEvent().Add(
        [](const engine::rooms::EventData& e) { OnPhotonEvent(e.Code, e.Content, e.Sender); });
}

void Dispatcher::Subscribe(EventId id, EventSubscribeHandler handler, int order) {
    if (order < 0 || order >= PRIORITY_COUNT) {
        engine::Debug::LogError(core::Format("Dispatcher: incorrect subscribe priority ({0})!", order));
        return;
    }
    handlers[static_cast<int32_t>(id)].byPriority[order].push_back(std::move(handler));
}

void Dispatcher::Unsubscribe(EventId id, const EventSubscribeHandler& handler) {
    auto it = handlers.find(static_cast<int32_t>(id));
    if (it == handlers.end())
        return;
    for (auto& list : it->second.byPriority) {
        auto found = std::find(list.begin(), list.end(), handler);
        if (found == list.end())
            continue;
        if (deliveryDepth > 0) {
            // Positions must not move under a running delivery; the hole is swept afterwards.
            *found = EventSubscribeHandler();
            it->second.holes = true;
            anyHoles = true;
        } else {
            list.erase(found);
        }
    }
}

void Dispatcher::CompactAll() {
    for (auto& [id, lists] : handlers) {
        if (!lists.holes)
            continue;
        for (auto& list : lists.byPriority) {
            std::erase_if(list, [](const EventSubscribeHandler& h) { return h == EventSubscribeHandler(); });
        }
        lists.holes = false;
    }
    anyHoles = false;
}

bool Dispatcher::LogApplies(EventId id) {
    return instance && instance->showEventSent &&
           std::find(instance->eventsToLog.begin(), instance->eventsToLog.end(), id) !=
               instance->eventsToLog.end();
}

void Dispatcher::SendLocalEvent(EventId id, EventInfo* payload) {
    if (LogApplies(id)) {
        engine::Debug::Log(core::Format(
            "<color=\"green\">Sending Event ({0}). EventInfo = {1} at {2}</color>", engine::EnumName(id),
            payload ? payload->ToString() : std::string(), engine::Time::realtimeSinceStartup()));
    }
    auto it = handlers.find(static_cast<int32_t>(id));
    if (it == handlers.end())
        return;
    Lists& lists = it->second;
    ++deliveryDepth;
    bool cancelled = false;
    for (int priority = 0; priority < PRIORITY_COUNT && !cancelled; ++priority) {
        auto& list = lists.byPriority[priority];
        for (size_t position = 0; position < list.size(); ++position) {
            // A delegate reads its target before it calls, so a subscription that moves the
            // list's storage during the call is harmless; the reference is not used after it.
            const EventSubscribeHandler& handler = list[position];
            if (handler) {
                try {
                    handler(id, payload);
                } catch (const std::exception& e) {
                    engine::Debug::LogError(core::Format("Dispatcher event exception ({0}).\n{1}\n{2}",
                                                         engine::EnumName(id), e.what(),
                                                         engine::Debug::ExceptionTypeName(e)));
                } catch (...) {
                    engine::Debug::LogError(core::Format("Dispatcher event exception ({0}).\n{1}\n{2}",
                                                         engine::EnumName(id), "unknown exception", ""));
                }
            }
            if (payload && payload->Cancelled()) {
                cancelled = true;
                break;
            }
        }
    }
    if (--deliveryDepth == 0 && anyHoles)
        CompactAll();
}

void Dispatcher::Send(EventId id, EventInfo* payload, EventTargetType target, int specificId) {
    switch (target) {
        case EventTargetType::Local:
            SendLocalEvent(id, payload);
            return;
        case EventTargetType::ToAll:
            SendLocalEvent(id, payload);
            [[fallthrough]];
        case EventTargetType::ToOthers: {
            Raise({static_cast<int32_t>(id), std::shared_ptr<EventInfo>(payload, [](EventInfo*) {})}, false,
                  0);
            if (LogApplies(id)) {
                engine::Debug::Log(core::Format(
                    "<color=\"green\">Sending Event TO OTHER CLIENTS: ({0}). EventInfo = {1}</color>",
                    static_cast<int32_t>(id), payload ? payload->ToString() : std::string()));
            }
            return;
        }
        case EventTargetType::ToSpecific: {
            auto* client = roomClient;
            if (client && client->InRoom() && specificId == client->LocalPlayer().ActorNumber()) {
                SendLocalEvent(id, payload);
                return;
            }
            auto master = client && client->InRoom() ? client->MasterClient() : std::nullopt;
            PhotonEventAdapter adapter{static_cast<int32_t>(id),
                                       std::shared_ptr<EventInfo>(payload, [](EventInfo*) {})};
            if (master && specificId == master->ActorNumber()) {
                Raise(adapter, true, 0);
                return;
            }
            Raise(adapter, false, specificId);
            if (LogApplies(id)) {
                engine::Debug::Log(core::Format(
                    "<color=\"green\">Sending Event TO CLIENT#{0}: ({1}). EventInfo = {2} at {3}</color>",
                    specificId, static_cast<int32_t>(id), payload ? payload->ToString() : std::string(),
                    engine::Time::realtimeSinceStartup()));
            }
            return;
        }
        case EventTargetType::ToMaster:
            if (isMasterClient && isMasterClient()) {
                SendLocalEvent(id, payload);
            } else {
                Raise({static_cast<int32_t>(id), std::shared_ptr<EventInfo>(payload, [](EventInfo*) {})},
                      true, 0);
            }
            return;
        case EventTargetType::ToNoone:
            return;
    }
}

void Dispatcher::Raise(const PhotonEventAdapter& adapter, bool toMaster, int targetActor) {
    if (!roomClient)
        return;
    engine::rooms::RaiseEventOptions options;
    if (targetActor != 0) {
        options.TargetActors = {targetActor};
    } else {
        options.Receivers =
            toMaster ? engine::rooms::ReceiverGroup::MasterClient : engine::rooms::ReceiverGroup::Others;
    }
    roomClient->RaiseEvent(DISPATCHER_EVENT_CODE, engine::rooms::Value::Custom(ADAPTER_TYPE_CODE, adapter),
                           options, engine::rooms::SendOptions{true});
}

void Dispatcher::OnPhotonEvent(uint8_t eventCode, const engine::rooms::Value& content, int /*senderId*/) {
    if (eventCode != DISPATCHER_EVENT_CODE)
        return;
    const auto* adapter = content.GetCustom<PhotonEventAdapter>();
    if (!adapter || !adapter->eventInfo)
        return;
    const auto id = static_cast<EventId>(adapter->eventId);
    if (LogApplies(id))
        engine::Debug::Log("FROM NETWORK:");
    SendLocalEvent(id, adapter->eventInfo.get());
}

std::vector<uint8_t> Dispatcher::PhotonEventAdapter::SerializeAdapter(const PhotonEventAdapter& adapter) {
    std::vector<uint8_t> payload =
        adapter.eventInfo ? adapter.eventInfo->Serialize() : std::vector<uint8_t>{};
    std::vector<uint8_t> bytes(4 + payload.size());
    core::ByteWriter w(bytes);
    w.WriteInt32LE(adapter.eventId);
    w.WriteBytes(payload);
    return bytes;
}

std::optional<Dispatcher::PhotonEventAdapter> Dispatcher::PhotonEventAdapter::DeserializeAdapter(
    std::span<const uint8_t> buffer) {
    core::ByteReader r(buffer);
    auto id = r.ReadInt32LE();
    if (!id)
        return std::nullopt;
    std::unique_ptr<EventInfo> info = EventInfo::CommonDeserialize(*id, buffer, 4);
    if (!info)
        return std::nullopt;
    return PhotonEventAdapter{*id, std::shared_ptr<EventInfo>(std::move(info))};
}
