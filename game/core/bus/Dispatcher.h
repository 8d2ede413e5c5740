#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/object/Script.h"
#include "game/core/bus/EventId.h"
#include "game/core/bus/EventInfo.h"

namespace engine::rooms {
class RoomClient;
class Value;
}  // namespace engine::rooms

// The game-wide event bus: handlers by event id at five priorities (lower first), events
// delivered locally, to other members of the battle room, or both.
//
// Delivery contract: every handler present when its turn comes is called once; a handler
// removed during delivery is not called; one added during delivery runs in the same pass when
// its priority is still ahead; a handler may send events, which are delivered completely
// first; a cancelled event stops at once; a throwing handler is logged and delivery goes on.
class Dispatcher : public engine::Script {
public:
    // This client's share of the statics below.
    struct State;
    enum class EventTargetType : int32_t {
        ToNoone = 0,
        Local = 1,
        ToAll = 2,
        ToOthers = 3,
        ToSpecific = 4,
        ToMaster = 5
    };

    static constexpr int PRIORITY_COUNT = 5;
    static constexpr int NORMAL_PRIORITY = 3;
    static constexpr uint8_t DISPATCHER_EVENT_CODE = 1;
    static constexpr uint8_t ADAPTER_TYPE_CODE = 65;

    using EventSubscribeHandler = engine::Delegate<void(EventId, EventInfo*)>;
    // A handler of one event, called with the payload class the id list names for it.
    template <EventId id>
    using Handler = engine::Delegate<void(EventInfoOf<id>&)>;

    // The wire wrapper of one event: custom room type 65.
    struct PhotonEventAdapter {
        int32_t eventId = 0;
        std::shared_ptr<EventInfo> eventInfo;

        static std::vector<uint8_t> SerializeAdapter(const PhotonEventAdapter& adapter);
        static std::optional<PhotonEventAdapter> DeserializeAdapter(std::span<const uint8_t> buffer);
    };

    template <EventId id>
    static void Subscribe(Handler<id> handler, int order = NORMAL_PRIORITY) {
        Add(id, Entry(std::in_place_type<Handler<id>>, std::move(handler)), order);
    }
    template <EventId id>
    static void Unsubscribe(const Handler<id>& handler) {
        Remove(id, Entry(std::in_place_type<Handler<id>>, handler));
    }
    template <EventId id>
    static void Send(EventInfoOf<id>& payload, EventTargetType target = EventTargetType::Local,
                     int specificId = 0) {
        Route(id, &payload, target, specificId);
    }
    // An event whose class carries nothing is sent without a payload.
    template <EventId id>
    requires std::same_as<EventInfoOf<id>, EventInfo_SimpleEvent>
    static void Send(EventTargetType target = EventTargetType::Local, int specificId = 0) {
        EventInfo_SimpleEvent payload;
        Route(id, &payload, target, specificId);
    }

    // The untyped forms, for the wire and for code that treats many ids alike. A payload of another
    // class than its id names is refused with an error; none stands for an EventInfo_SimpleEvent.
    static void Subscribe(EventId id, EventSubscribeHandler handler, int order = NORMAL_PRIORITY);
    static void Unsubscribe(EventId id, const EventSubscribeHandler& handler);
    static void Send(EventId id, EventInfo* payload, EventTargetType target = EventTargetType::Local,
                     int specificId = 0);
    static void SendLocalEvent(EventId id, EventInfo* payload);
    static void OnPhotonEvent(uint8_t eventCode, const engine::rooms::Value& content, int senderId);

    // The room client the bus raises its events through; registers custom type 65 on it and
    // listens to its events exactly once. Null detaches.
    static void SetRoomClient(engine::rooms::RoomClient* client);
    static engine::rooms::RoomClient* RoomClient() { return roomClient; }
    // Whether this client is the room's master and connected; the battle layer may replace it.
    static std::function<bool()> isMasterClient;
    // Runs when the bus wakes as the instance; a second bus never runs it (the game data's one-time start).
    // A plain pointer: it is set by another library while the program starts, before or after
    // this one's own start-up code runs.
    static inline void (*onWake)() = nullptr;

    // Set when the bus wakes, cleared when it is destroyed; a second bus logs an error and destroys
    // itself, leaving the handlers alone. Handlers are never cleared by a bus waking.
    static Dispatcher* Instance() { return instance; }
    // Forgets every handler. Handlers outlive the bus object, so a test that subscribes ends with this.
    static void ResetForTests();

    std::vector<EventId> eventsToLog;
    bool showEventSent = false;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    template <class Classes>
    struct EntryOf;
    template <class... Payloads>
    struct EntryOf<EventInfoClassList<Payloads...>> {
        using type = std::variant<EventSubscribeHandler, engine::Delegate<void(Payloads&)>...>;
    };
    // One subscription: untyped, or typed with its id's payload class.
    using Entry = typename EntryOf<EventInfoClasses>::type;
    struct Lists;
    using Deliverer = void (*)(Lists& lists, EventId id, EventInfo* payload);
    struct Lists {
        std::array<std::vector<Entry>, PRIORITY_COUNT> byPriority;
        bool holes = false;
        Deliverer deliver = nullptr;
    };
    struct NamedClass;

    static const NamedClass* ClassOf(EventId id);
    static bool Fits(EventId id, EventInfo*& payload, EventInfo_SimpleEvent& none);
    template <class Payload>
    static void DeliverAs(Lists& lists, EventId id, EventInfo* payload);
    static void Add(EventId id, Entry entry, int order);
    static void Remove(EventId id, const Entry& entry);
    static Lists* Find(EventId id);
    static void Route(EventId id, EventInfo* payload, EventTargetType target, int specificId);
    static void Deliver(EventId id, EventInfo* payload);
    static bool LogApplies(EventId id);
    static void Raise(const PhotonEventAdapter& adapter, bool toMaster, int targetActor);
    static void CompactAll();

    static Dispatcher*& instance;
    static engine::rooms::RoomClient*& roomClient;
    static int& roomEventHandler;
    static std::vector<std::unique_ptr<Lists>>& handlers;
    static int& deliveryDepth;
    static std::vector<Lists*>& holed;
};
