/*
 * Delivers game events to subscribed handlers and carries them between the clients of a room.
 * Tables built at compile time from EVENT_ID_LIST tie each event id to a list position and a
 * payload class. A send first checks the payload against that class, then Route delivers it
 * locally, raises it to the room, or both; an event from the room passes the same check in
 * OnPhotonEvent before delivery. Handlers sit in lists by id and priority, and those removed
 * during a delivery leave holes that CompactAll sweeps later. SetRoomClient must have run with a
 * client before events can travel.
 */
#include "game/core/bus/Dispatcher.h"

#include <algorithm>
#include <typeinfo>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/rooms/Codec.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/ByteStream.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(Dispatcher, "Dispatcher");

// Pairs the type used for comparing payloads with the name spelled in the event list, which is
// readable in messages where type_info's own name may not be.
struct Dispatcher::NamedClass {
    const std::type_info* type = nullptr;
    const char* name = "";
};

namespace {

#define EVENT_ID_VALUE(name, value, Payload) value,
// The largest number in the list, which sizes the lookup table in PositionOfNumber.
constexpr int32_t MAX_EVENT_ID = std::max({EVENT_ID_LIST(EVENT_ID_VALUE)});
#undef EVENT_ID_VALUE

// Gives the zero-based place of Payload in the class list, so the second class yields 1. A class
// that is not listed yields the number of classes.
template <class Payload, class... Classes>
constexpr size_t IndexIn(EventInfoClassList<Classes...>) {
    constexpr bool same[] = {std::is_same_v<Payload, Classes>...};
    return static_cast<size_t>(std::find(std::begin(same), std::end(same), true) - std::begin(same));
}

}  // namespace

size_t Dispatcher::PositionOfNumber(EventId id) {
    // For each number up to the largest id, the position of its id in the list.
    static constexpr auto positions = [] {
        std::array<uint16_t, MAX_EVENT_ID + 1> numbers{};
        // Numbers that no event uses keep EVENT_ID_COUNT, which is one past the last position and
        // so means "not in the list".
        numbers.fill(EVENT_ID_COUNT);
#define EVENT_ID_AT(name, value, Payload) numbers[value] = PositionOf(EventId::name);
        EVENT_ID_LIST(EVENT_ID_AT)
#undef EVENT_ID_AT
        return numbers;
    }();
    static_assert(EVENT_ID_COUNT < UINT16_MAX);
    // As unsigned, a negative id becomes larger than any table index (-1 turns into 4294967295),
    // so one comparison covers both ends.
    const auto number = static_cast<uint32_t>(id);
    return number <= static_cast<uint32_t>(MAX_EVENT_ID) ? positions[number] : EVENT_ID_COUNT;
}

const Dispatcher::NamedClass* Dispatcher::ClassOf(EventId id) {
    // For each position in the list: the index in EventInfoClasses of the class the list names there.
    static constexpr auto classIndices = [] {
        // An index takes one byte, which gives the class list room for 256 entries.
        std::array<uint8_t, EVENT_ID_COUNT> indices{};
#define EVENT_ID_CLASS(name, value, Payload) \
    indices[PositionOf(EventId::name)] = IndexIn<Payload>(EventInfoClasses{});
        EVENT_ID_LIST(EVENT_ID_CLASS)
#undef EVENT_ID_CLASS
        return indices;
    }();
    static constexpr auto classes = [] {
        auto named = []<class... Payloads>(EventInfoClassList<Payloads...>) {
            // Names start empty and are filled in by the pass below. Events that share a class
            // write the same text to the same slot.
            return std::array<NamedClass, sizeof...(Payloads)>{NamedClass{&typeid(Payloads), ""}...};
        }(EventInfoClasses{});
#define EVENT_ID_CLASS_NAME(event, number, Payload) \
    named[IndexIn<Payload>(EventInfoClasses{})].name = #Payload;
        EVENT_ID_LIST(EVENT_ID_CLASS_NAME)
#undef EVENT_ID_CLASS_NAME
        return named;
    }();
    const size_t position = PositionOfNumber(id);
    return position < EVENT_ID_COUNT ? &classes[classIndices[position]] : nullptr;
}

// Lets through an id that is not in the list, as there is no class to compare with. A null payload
// is accepted only for events listed with EventInfo_SimpleEvent; it is then pointed at the
// caller's none, which must live until the delivery is over.
bool Dispatcher::Fits(EventId id, EventInfo*& payload, EventInfo_SimpleEvent& none) {
    const NamedClass* named = ClassOf(id);
    if (!named)
        return true;
    // Compares the exact class, so a payload derived from the listed class is refused too.
    if (payload ? typeid(*payload) == *named->type : *named->type == typeid(EventInfo_SimpleEvent)) {
        if (!payload)
            payload = &none;
        return true;
    }
    engine::Debug::LogError(
        core::Format("Dispatcher: event ({0}) carries {1}; a payload of another class is dropped",
                     engine::EnumName(id), named->name));
    return false;
}

void Dispatcher::Fields(engine::FieldVisitor& f) {
    f("eventsToLog", eventsToLog);
    f("showEventSent", showEventSent);
}

bool Dispatcher::InRoomAsMaster() {
    auto* client = RoomClient();
    return client && client->InRoom() && client->IsMasterClient();
}

void Dispatcher::Awake() {
    // A refused second instance returns before it can run the hook or rewire the room client.
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "Dispatcher: a second instance destroys itself."))
        return;
    if (onWake)
        onWake();
    // Connects a client that may have been set before this object woke; setting the same one again
    // is harmless because the old connection is dropped first.
    SetRoomClient(roomClient);
#ifdef NDEBUG
    // With this flag off LogApplies is false, whatever eventsToLog holds.
    showEventSent = false;
#endif
}

void Dispatcher::ResetForTests() {
    for (auto& lists : handlers)
        lists = Lists();
    // The pointers in holed refer to lists that were just emptied, so there is nothing left to
    // sweep.
    holed->clear();
}

void Dispatcher::OnDestroy() {
    instance.Release(this);
}

void Dispatcher::SetRoomClient(engine::rooms::RoomClient* client) {
    // Disconnecting comes first, even when the new client is null; otherwise the previous client's
    // events would keep arriving.
    roomEventHandler->Disconnect();
    roomClient = client;
    EventInfo_U::SetTypeRegistry(client ? &client->Types() : nullptr);
    if (!client)
        return;
    // The same client can be set more than once, so its type code is registered only the first
    // time.
    if (!client->Types().IsRegistered(ADAPTER_TYPE_CODE)) {
        client->RegisterType<PhotonEventAdapter>(ADAPTER_TYPE_CODE, &PhotonEventAdapter::SerializeAdapter,
                                                 &PhotonEventAdapter::DeserializeAdapter);
    }
    roomEventHandler = client->OnEvent().Add(
        [](const engine::rooms::EventData& e) { OnPhotonEvent(e.Code, e.Content, e.Sender); });
}

void Dispatcher::Subscribe(EventId id, EventSubscribeHandler handler, int order) {
    // The handler itself is stored as the identity, which is what Unsubscribe later compares with.
    Add(id, Made<&CallUntyped>(Identity(std::in_place_index<0>, std::move(handler))), order);
}

void Dispatcher::Unsubscribe(EventId id, const EventSubscribeHandler& handler) {
    Remove(id, Identity(std::in_place_index<0>, handler));
}

void Dispatcher::Add(EventId id, Entry entry, int order) {
    // The order serves as an array index and a bit position below, so it has to be within range
    // before either use.
    if (order < 0 || order >= PRIORITY_COUNT) {
        engine::Debug::LogError(core::Format("Dispatcher: incorrect subscribe priority ({0})!", order));
        return;
    }
    // An entry without a call would stay a hole that no compaction sweeps.
    if (!entry.call) {
        engine::Debug::LogError(
            core::Format("Dispatcher: a handler without a target for event id ({0}) is not subscribed.",
                         static_cast<int32_t>(id)));
        return;
    }
    Lists* lists = Find(id);
    if (!lists) {
        engine::Debug::LogError(core::Format("Dispatcher: unknown event id ({0})", static_cast<int32_t>(id)));
        return;
    }
    auto& list = lists->byPriority[order];
    // Copied now because the entry is moved from on the next line.
    const Run run = entry.run;
    list.push_back(std::move(entry));
    // While all entries of a priority share one run function, it is kept for the whole list. The
    // first entry sets it; one that differs switches the list to EACH, and further additions leave
    // it there.
    if (list.size() == 1)
        lists->runs[order] = run;
    else if (lists->runs[order] != run)
        lists->runs[order] = EACH;
    lists->occupied |= 1u << order;
    ++lists->changes;
}

// Takes out at most one match per priority, so a handler subscribed twice with the same order
// needs two calls. An unknown id is ignored without a message.
void Dispatcher::Remove(EventId id, const Identity& identity) {
    Lists* lists = Find(id);
    if (!lists)
        return;
    for (int priority = 0; priority < PRIORITY_COUNT; ++priority) {
        auto& list = lists->byPriority[priority];
        auto found = std::find_if(list.begin(), list.end(),
                                  [&](const Entry& entry) { return entry.identity == identity; });
        if (found == list.end())
            continue;
        if (deliveryDepth > 0) {
            // Positions must not move under a running delivery; the hole is swept afterwards.
            *found = Entry();
            // Checking the flag first puts each set of lists into holed once, however many holes
            // it gets.
            if (!lists->holes)
                holed->push_back(lists);
            lists->holes = true;
        } else {
            list.erase(found);
            lists->Share(priority);
            ++lists->changes;
        }
    }
    lists->CountOccupied();
}

// Sweeps the holes left by Remove. This moves positions, so it must not run while a delivery is
// walking the lists.
void Dispatcher::CompactAll() {
    for (Lists* lists : holed) {
        for (int priority = 0; priority < PRIORITY_COUNT; ++priority) {
            // A default identity marks a hole, since Remove overwrites the entry with an empty
            // one.
            std::erase_if(lists->byPriority[priority],
                          [](const Entry& entry) { return entry.identity == Identity(); });
            lists->Share(priority);
        }
        lists->CountOccupied();
        // Remove does not count a change when it leaves a hole; the change is counted here, when
        // positions really move.
        ++lists->changes;
        lists->holes = false;
    }
    holed->clear();
}

bool Dispatcher::LogApplies(EventId id) {
    return instance && instance->showEventSent &&
           std::find(instance->eventsToLog.begin(), instance->eventsToLog.end(), id) !=
               instance->eventsToLog.end();
}

// Must be called from inside a catch block: it rethrows the exception being handled to find out
// its type, and with none active the bare throw ends the program.
void Dispatcher::LogHandlerFailure(EventId id) {
    try {
        throw;
    } catch (const std::exception& e) {
        engine::Debug::LogError(core::Format("Dispatcher event exception ({0}).\n{1}\n{2}",
                                             engine::EnumName(id), e.what(),
                                             engine::Debug::ExceptionTypeName(e)));
    } catch (...) {
        engine::Debug::LogError(core::Format("Dispatcher event exception ({0}).\n{1}\n{2}",
                                             engine::EnumName(id), "unknown exception", ""));
    }
}

void Dispatcher::LogLocalSend(EventId id, EventInfo* payload) {
    // Leaving early also saves building the payload's text for events that are not logged.
    if (!LogApplies(id))
        return;
    engine::Debug::Log(core::Format("<color=\"green\">Sending Event ({0}). EventInfo = {1} at {2}</color>",
                                    engine::EnumName(id), payload ? payload->ToString() : std::string(),
                                    engine::Time::realtimeSinceStartup()));
}

void Dispatcher::Deliver(EventId id, EventInfo* payload) {
    DeliverWith(Find(id), id, payload);
}

void Dispatcher::SendLocalEvent(EventId id, EventInfo* payload) {
    // Stands in for a missing payload and lives on this stack frame, so it lasts through the
    // delivery.
    EventInfo_SimpleEvent none;
    if (Fits(id, payload, none))
        Deliver(id, payload);
}

void Dispatcher::Send(EventId id, EventInfo* payload, EventTargetType target, int specificId) {
    EventInfo_SimpleEvent none;
    // ToNoone is tested before Fits, so such a send does not even report a payload of the wrong
    // class.
    if (target != EventTargetType::ToNoone && Fits(id, payload, none))
        Route(id, payload, target, specificId);
}

void Dispatcher::Route(EventId id, EventInfo* payload, EventTargetType target, int specificId) {
    switch (target) {
        case EventTargetType::Local:
            Deliver(id, payload);
            return;
        case EventTargetType::ToAll:
            // This client is served directly and first; the raise that follows goes to the Others
            // group, so the event is not sent back here.
            Deliver(id, payload);
            [[fallthrough]];
        case EventTargetType::ToOthers: {
            // The empty deleter leaves the payload with the caller: the pointer only borrows it,
            // and the payload must outlive every copy.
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
            engine::rooms::RoomClient* client = roomClient;
            // An event addressed to this client's own actor number is delivered directly, without
            // going through the room.
            if (client && client->InRoom() && specificId == client->LocalActorNumber()) {
                Deliver(id, payload);
                return;
            }
            const std::optional<int> master =
                client && client->InRoom() ? client->MasterActorNumber() : std::nullopt;
            PhotonEventAdapter adapter{static_cast<int32_t>(id),
                                       std::shared_ptr<EventInfo>(payload, [](EventInfo*) {})};
            // The master is addressed through its receiver group instead of its number, and this
            // path returns before the log line below.
            if (master && specificId == *master) {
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
            // Without the isMasterClient hook this client does not count as master, and the event
            // is raised to the room.
            if (isMasterClient && isMasterClient()) {
                Deliver(id, payload);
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
    // Outside a room there is no one to reach: the end of a battle leaves the room before its last events.
    if (!roomClient || !roomClient->InRoom())
        return;
    engine::rooms::RaiseEventOptions options;
    // A targetActor other than 0 takes precedence over toMaster; 0 means a group is chosen
    // instead.
    if (targetActor != 0) {
        options.TargetActors = {targetActor};
    } else {
        options.Receivers =
            toMaster ? engine::rooms::ReceiverGroup::MasterClient : engine::rooms::ReceiverGroup::Others;
    }
    roomClient->RaiseEvent(DISPATCHER_EVENT_CODE, engine::rooms::Value::Custom(ADAPTER_TYPE_CODE, adapter),
                           options, engine::rooms::SendOptions{true});
}

// Sender 0 counts as this client, which matches Sender returning 0 when no actor number applies.
bool Dispatcher::IsThisClient(int sender) {
    return sender == 0 ||
           (roomClient && roomClient->InRoom() && sender == roomClient->LocalActorNumber());
}

int Dispatcher::Sender() {
    // A number from the room, such as 3, is returned as it is. NO_SENDER gives 0, and other
    // negative values stand for this client, whose actor number exists only inside a room.
    if (currentSender >= 0)
        return currentSender;
    if (currentSender == NO_SENDER || !roomClient || !roomClient->InRoom())
        return 0;
    return roomClient->LocalActorNumber();
}

void Dispatcher::OnPhotonEvent(uint8_t eventCode, const engine::rooms::Value& content, int senderId) {
    if (eventCode != DISPATCHER_EVENT_CODE)
        return;
    const auto* adapter = content.GetCustom<PhotonEventAdapter>();
    // An event of another kind, or one whose payload is absent, is dropped without a message.
    if (!adapter || !adapter->eventInfo)
        return;
    const auto id = static_cast<EventId>(adapter->eventId);
    if (LogApplies(id))
        engine::Debug::Log("FROM NETWORK:");
    EventInfo* payload = adapter->eventInfo.get();
    EventInfo_SimpleEvent none;
    // Sender numbers below 1 are passed on as 0, so a negative one cannot be mistaken for the
    // special values that Sender tests.
    if (Fits(id, payload, none))
        DeliverWith(Find(id), id, payload, senderId > 0 ? senderId : 0);
}

std::vector<uint8_t> Dispatcher::PhotonEventAdapter::SerializeAdapter(const PhotonEventAdapter& adapter) {
    std::vector<uint8_t> payload =
        adapter.eventInfo ? adapter.eventInfo->Serialize() : std::vector<uint8_t>{};
    // Four little-endian bytes of id, then the payload: id 5 with three payload bytes gives 05 00
    // 00 00 and those three, seven in all. The exact size means both writes fit.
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
    // The whole buffer is passed along with offset 4, the place where the payload starts after the
    // id.
    std::unique_ptr<EventInfo> info = EventInfo::CommonDeserialize(*id, buffer, 4);
    if (!info)
        return std::nullopt;
    // Here the pointer really owns the payload, unlike the borrowed ones made when sending.
    return PhotonEventAdapter{*id, std::shared_ptr<EventInfo>(std::move(info))};
}
