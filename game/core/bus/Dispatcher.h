#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Connection.h"
#include "engine/base/Delegate.h"
#include "engine/object/Script.h"
#include "game/core/bus/EventId.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"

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
    // This client's share of the statics below: what a delivery reads, and the rest.
    struct State {
        engine::rooms::RoomClient* roomClient = nullptr;
        engine::ScopedConnection roomEventHandler;
        std::function<bool()> isMasterClient = &Dispatcher::InRoomAsMaster;
    };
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

    // The typed forms: the id list names each id's payload class, so a payload or a handler of another
    // class does not compile.
    template <EventId id>
    static void Subscribe(Handler<id> handler, int order = NORMAL_PRIORITY) {
        Add(id, Made<&CallDelegate<id>>(Identity(std::in_place_type<Handler<id>>, std::move(handler))),
            order);
    }
    template <EventId id>
    static void Unsubscribe(const Handler<id>& handler) {
        Remove(id, Identity(std::in_place_type<Handler<id>>, handler));
    }
    // A member function named at compile time: the same subscription as Handler<id>::Bind(target,
    // Method), called directly rather than through the delegate.
    template <EventId id, auto Method, class T>
    static void Subscribe(T* target, int order = NORMAL_PRIORITY) {
        Entry entry(Identity(std::in_place_type<Handler<id>>, Handler<id>::Bind(target, Method)));
        if (target) {
            if constexpr (std::is_base_of_v<engine::Object, T>) {
                entry = Made<&CallLiveMember<id, T, Method>>(std::move(entry.identity));
                entry.owner = target->Id();
            } else {
                entry = Made<&CallMember<id, T, Method>>(std::move(entry.identity));
            }
            entry.target = target;
        }
        Add(id, std::move(entry), order);
    }
    template <EventId id, auto Method, class T>
    static void Unsubscribe(T* target) {
        Unsubscribe<id>(Handler<id>::Bind(target, Method));
    }
    template <EventId id>
    static void Send(EventInfoOf<id>& payload, EventTargetType target = EventTargetType::Local,
                     int specificId = 0) {
        if (target == EventTargetType::Local)
            DeliverWith(&handlers[POSITION<id>], id, &payload);
        else
            Route(id, &payload, target, specificId);
    }
    // An event whose class carries nothing is sent without a payload.
    template <EventId id>
    requires std::same_as<EventInfoOf<id>, EventInfo_SimpleEvent>
    static void Send(EventTargetType target = EventTargetType::Local, int specificId = 0) {
        EventInfo_SimpleEvent payload;
        Send<id>(payload, target, specificId);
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
    // Whether the room client is in a room as its master: what isMasterClient answers until replaced.
    static bool InRoomAsMaster();
    // Who sent the event being delivered: the actor number the room server stamped on an event from the
    // room, the local player's for a local send; 0 outside a room or a delivery. A payload's own ids
    // are no proof of its author.
    static int Sender();
    // Whether a sender as Sender() gives it is this client: outside a room, or the local player's actor.
    static bool IsThisClient(int sender);
    // Whether this client is the room's master and connected; the battle layer may replace it.
    static constexpr auto isMasterClient = engine::LiveField{&State::isMasterClient};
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
    struct IdentityOf;
    template <class... Payloads>
    struct IdentityOf<EventInfoClassList<Payloads...>> {
        using type = std::variant<EventSubscribeHandler, engine::Delegate<void(Payloads&)>...>;
    };
    // What a subscription is compared by: its delegate, untyped or typed with its id's payload class.
    using Identity = typename IdentityOf<EventInfoClasses>::type;
    struct Entry;
    struct Lists;
    // Every form of handler is called through one pointer. A call reads what it needs of the entry before
    // the handler runs, which may move it.
    using Call = void (*)(const Entry& entry, EventId id, EventInfo* payload);
    // Delivers to a list's entries from `position` on until a handler cancels or changes the lists, and
    // gives the position after the last entry it reached. A list whose entries all share one call is run
    // by that call's own run, which calls it directly: scripts of one class on one member make no indirect
    // call each.
    using Run = size_t (*)(Lists& lists, const Entry* entries, size_t position, size_t size, EventId id,
                           EventInfo* payload);
    struct Entry {
        explicit Entry(Identity identity = {}) : identity(std::move(identity)) {}
        // Null for the hole a removal during delivery leaves.
        Call call = nullptr;
        // The run of a list whose entries all share `call`.
        Run run = nullptr;
        // For a member named at compile time: called on `target` directly, unless it is an engine
        // object and `owner` is destroyed (as the identity's delegate would skip it).
        void* target = nullptr;
        engine::ObjectId owner;
        Identity identity;
    };
    template <EventId id, class T, auto Method>
    static void CallMember(const Entry& entry, EventId, EventInfo* payload) {
        (static_cast<T*>(entry.target)->*Method)(static_cast<EventInfoOf<id>&>(*payload));
    }
    // The check that the script still lives sits in the call, which keeps it off the delivery loop.
    template <EventId id, class T, auto Method>
    static void CallLiveMember(const Entry& entry, EventId, EventInfo* payload) {
        if (engine::ObjectTable::Alive(entry.owner))
            (static_cast<T*>(entry.target)->*Method)(static_cast<EventInfoOf<id>&>(*payload));
    }
    // The payload fits its id's class: sends check it, and a typed handler only subscribes to its own id.
    template <EventId id>
    static void CallDelegate(const Entry& entry, EventId, EventInfo* payload) {
        std::get<Handler<id>>(entry.identity)(static_cast<EventInfoOf<id>&>(*payload));
    }
    static void CallUntyped(const Entry& entry, EventId id, EventInfo* payload) {
        std::get<EventSubscribeHandler>(entry.identity)(id, payload);
    }
    // Calls `Shared` on each entry, or each entry's own call when it is null, passing over holes. A handler
    // may subscribe and so move the entries: an entry is not read after its handler starts, and the run
    // goes on only while the lists are as it found them.
    template <Call Shared>
    static size_t RunOf(Lists& lists, const Entry* entries, size_t position, size_t size, EventId id,
                        EventInfo* payload) {
        const uint64_t seen = lists.changes;
        do {
            const Entry& entry = entries[position];
            try {
                if (entry.call) {
                    if constexpr (Shared != nullptr)
                        Shared(entry, id, payload);
                    else
                        entry.call(entry, id, payload);
                }
            } catch (...) {
                LogHandlerFailure(id);
            }
            ++position;
        } while (!payload->Cancelled() && position < size && lists.changes == seen);
        return position;
    }
    // The run of a list whose entries differ in their calls.
    static constexpr Run EACH = &RunOf<nullptr>;
    template <Call Shared>
    static Entry Made(Identity identity) {
        Entry entry(std::move(identity));
        entry.call = Shared;
        entry.run = &RunOf<Shared>;
        return entry;
    }
    struct Lists {
        std::array<std::vector<Entry>, PRIORITY_COUNT> byPriority;
        // How each list is run: by the call its entries (holes aside) all share, or by each entry's own.
        std::array<Run, PRIORITY_COUNT> runs = [] {
            std::array<Run, PRIORITY_COUNT> each;
            each.fill(EACH);
            return each;
        }();
        // A bit for each priority whose list is not empty, so that a delivery skips the empty ones.
        unsigned occupied = 0;
        // Counts the changes that may move a list's storage or its end, which a delivery looks for.
        uint64_t changes = 0;
        bool holes = false;

        void Share(int priority) {
            Run run = nullptr;
            for (const Entry& entry : byPriority[priority]) {
                if (!entry.call)
                    continue;
                if (run && entry.run != run) {
                    run = nullptr;
                    break;
                }
                run = entry.run;
            }
            runs[priority] = run ? run : EACH;
        }
        void CountOccupied() {
            occupied = 0;
            for (int priority = 0; priority < PRIORITY_COUNT; ++priority)
                occupied |= byPriority[priority].empty() ? 0u : 1u << priority;
        }
    };
    struct NamedClass;

    static const NamedClass* ClassOf(EventId id);
    static bool Fits(EventId id, EventInfo*& payload, EventInfo_SimpleEvent& none);
    static void Add(EventId id, Entry entry, int order);
    static void Remove(EventId id, const Identity& identity);
    static void Route(EventId id, EventInfo* payload, EventTargetType target, int specificId);
    static void Deliver(EventId id, EventInfo* payload);
    static void LogLocalSend(EventId id, EventInfo* payload);
    // Logs the exception being handled, as a handler's failure.
    static void LogHandlerFailure(EventId id);
    static bool LogApplies(EventId id);
    static void Raise(const PhotonEventAdapter& adapter, bool toMaster, int targetActor);
    static void CompactAll();

    // The position of an id in the list, which indexes the table of lists; the count for a number
    // outside it.
    static constexpr size_t PositionOf(EventId id) {
        size_t position = 0;
#define EVENT_ID_POSITION(name, value, Payload) \
    if (id == EventId::name)                    \
        return position;                        \
    ++position;
        EVENT_ID_LIST(EVENT_ID_POSITION)
#undef EVENT_ID_POSITION
        return position;
    }
    static constexpr size_t EVENT_ID_COUNT = [] {
        size_t count = 0;
#define EVENT_ID_COUNTED(name, value, Payload) ++count;
        EVENT_ID_LIST(EVENT_ID_COUNTED)
#undef EVENT_ID_COUNTED
        return count;
    }();
    template <EventId id>
    static constexpr size_t POSITION = PositionOf(id);
    // The same for any number, through a table; the count for a number outside the list.
    static size_t PositionOfNumber(EventId id);
    static Lists* Find(EventId id) {
        const size_t position = PositionOfNumber(id);
        return position < EVENT_ID_COUNT ? &handlers[position] : nullptr;
    }

    // The local path stays in the header, so that a typed send finds its lists at a fixed place and
    // compiles into its caller. Removals during a delivery leave holes, swept when the outermost ends.
    static void DeliverWith(Lists* lists, EventId id, EventInfo* payload, int sender = LOCAL_SENDER) {
        if (instance && instance->showEventSent) [[unlikely]]
            LogLocalSend(id, payload);
        if (!lists)
            return;
        const int outerSender = std::exchange(currentSender.live(), sender);
        ++deliveryDepth;
        DeliverTo(*lists, id, payload);
        currentSender = outerSender;
        if (--deliveryDepth == 0 && !holed->empty()) [[unlikely]]
            CompactAll();
    }
    static void DeliverTo(Lists& lists, EventId id, EventInfo* payload) {
        // The occupied bits are read again after each list: a handler may fill a later one.
        for (int priority = 0; (lists.occupied >> priority) != 0; ++priority) {
            priority += std::countr_zero(lists.occupied >> priority);
            const auto& list = lists.byPriority[priority];
            // The storage is looked up again after each run: a handler may have moved it, or made the
            // list's calls differ. A list whose bit is set holds an entry.
            size_t position = 0;
            do {
                const Entry* entries = list.data();
                const size_t size = list.size();
                position = lists.runs[priority](lists, entries, position, size, id, payload);
                if (payload->Cancelled())
                    return;
            } while (position < list.size());
        }
    }

    // In the header, so that a send compiled into its caller reaches its state at a fixed place.
    struct Delivery {
        int currentSender = NO_SENDER;
        std::vector<Lists> handlers = std::vector<Lists>(EVENT_ID_COUNT);
        int deliveryDepth = 0;
        std::vector<Lists*> holed;
    };

    static constexpr core::InstanceSlot<Dispatcher> instance{};
    static constexpr auto roomClient = engine::LiveField{&State::roomClient};
    static constexpr auto roomEventHandler = engine::LiveField{&State::roomEventHandler};
    // The sender of the delivery running: LOCAL_SENDER for a local send, none outside a delivery.
    static constexpr int LOCAL_SENDER = -1;
    static constexpr int NO_SENDER = -2;
    static constexpr auto currentSender = engine::LiveField{&Delivery::currentSender};
    // By the position of its id in the list; EVENT_ID_COUNT of them. On the heap, so that a switch of the
    // current client moves the table as a whole, not each of its lists.
    static constexpr auto handlers = engine::LiveField{&Delivery::handlers};
    static constexpr auto deliveryDepth = engine::LiveField{&Delivery::deliveryDepth};
    static constexpr auto holed = engine::LiveField{&Delivery::holed};
};
