/*
 * Carries network objects, remote calls and view state between the clients of a room. Outgoing
 * work is packed into nested value arrays and raised as one of four event codes; Receive sends
 * each arriving code to a handler that checks the array's shape before using it. Objects made here
 * and objects announced by others both end in Spawn, which records them by their first view id,
 * and DestroyHere undoes that. Calls for a view that is not there yet wait in a list until the
 * view registers or their time runs out. Frame drives the periodic state updates and notices when
 * the room has been left.
 */
#include "engine/roomviews/RoomViews.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Connection.h"
#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/Wire.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/ViewRegistry.h"
#include "engine/scene/Clone.h"

namespace engine::rooms {
namespace {

struct CurrentViews {
    RoomViews* views = nullptr;
};

constexpr int IdsPerActor = 1000;
// The last id of the highest actor. Actor 3, for example, has the ids 3000 to 3999, because the
// owner is the id divided by 1000.
constexpr int MaxViewId = static_cast<int>(Wire::MaxActors) * IdsPerActor + IdsPerActor - 1;
// Calls that wait for their view are bounded in number as well as in time.
constexpr std::size_t MaxPendingCalls = 1000;

bool IsBuffered(RpcTarget target) {
    return target == RpcTarget::AllBuffered || target == RpcTarget::OthersBuffered ||
           target == RpcTarget::AllBufferedViaServer;
}

bool RunsHereAtOnce(RpcTarget target) {
    return target == RpcTarget::All || target == RpcTarget::AllBuffered;
}

Array VectorValue(const Vector3& v) {
    return {Value(v.x), Value(v.y), Value(v.z)};
}

Array RotationValue(const Quaternion& q) {
    return {Value(q.x), Value(q.y), Value(q.z), Value(q.w)};
}

// Fills out as it goes, so after a false result the first elements may already be written.
// Elements that are not floats are refused, not converted.
bool ReadFloats(const Value& value, std::size_t count, float* out) {
    const Array* array = value.Get<Array>();
    if (array == nullptr || array->size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!(*array)[i].IsFloat())
            return false;
        out[i] = (*array)[i].AsFloat();
    }
    return true;
}

// Tells the view's observers as they stand before the first is told: an observer may add or remove
// observers, and views. A view has a few, copied where they cost no allocation.
void TellObservers(const NetworkView& view, Stream& stream, const MessageInfo& info) {
    const std::vector<IStreamObserver*>& observed = view.Observed();
    std::array<IStreamObserver*, 4> held;
    if (observed.size() > held.size()) {
        for (IStreamObserver* observer : std::vector<IStreamObserver*>(observed))
            observer->OnSerializeView(stream, info);
        return;
    }
    // observed refers to the view's own list, which an observer may change, so both the count and
    // the pointers are taken before the first call. Two observers use two places of the array;
    // five take the path through the vector.
    const std::size_t count = observed.size();
    std::copy(observed.begin(), observed.end(), held.begin());
    for (std::size_t i = 0; i < count; ++i)
        held[i]->OnSerializeView(stream, info);
}

// The order of the result matters: Spawn gives ids to views by position, so the clone must list
// its views in the same order on every client.
std::vector<NetworkView*> ViewsOf(const GameObject& object) {
    return object.GetComponentsInChildren<NetworkView>(true);
}

// Two values moved in: a braced list would copy them, and a view's update is its whole state.
Array Pair(Value first, Value second) {
    Array pair;
    pair.reserve(2);
    pair.push_back(std::move(first));
    pair.push_back(std::move(second));
    return pair;
}

}  // namespace

struct RoomViews::Impl {
    struct PendingCall {
        int viewId;
        std::string method;
        Array args;
        MessageInfo info;
        double until;
    };

    // An object made by network instantiation, by its first view's id.
    struct Instantiated {
        Ref<GameObject> object;
        int owner = 0;
        std::vector<int> viewIds;
        // The event as the room caches it, so that its destruction can take it out of the cache.
        Value event;
    };

    std::function<const GameObject*(const std::string&)> resolveTemplate;
    int sendRate = 20;
    double nextSend = 0;
    // Stays true after the client has left until LeaveRoomState runs; Frame uses the difference to
    // notice the leaving.
    bool inRoom = false;
    // Ids handed out and not yet given back. It covers the time between allocation and
    // registration, when the view map does not know the id.
    std::set<int> allocated;
    int nextLocalId = 1;
    int nextRoomId = IdsPerActor - 1;
    // Oldest first, so the front is the one to drop when the list is full.
    std::vector<PendingCall> pending;
    // The views a send writes, kept from send to send for its room.
    std::vector<int> sending;
    std::map<int, Instantiated> instantiated;
    // This client's buffered calls by view id, as the room caches them.
    std::map<int, std::vector<Value>> bufferedCalls;
    ScopedConnection onEvent;
    ScopedConnection onJoined;
    ScopedConnection onPlayerLeft;
    ScopedConnection frameHook;
};

RoomViews::RoomViews(RoomClient& client) : client_(client), impl_(std::make_unique<Impl>()) {
    Live<CurrentViews>().views = this;
    // The handlers capture this, so their connections are held in impl_, which goes with this
    // object.
    impl_->onEvent = client_.OnEvent().Add([this](const EventData& event) { Receive(event); });
    impl_->onJoined = client_.OnJoinedRoom().Add([this] {
        // Clears what an earlier room left behind, in case the client joins again before a frame
        // has noticed that it left.
        LeaveRoomState();
        impl_->inRoom = true;
    });
    impl_->onPlayerLeft = client_.OnPlayerLeftRoom().Add([this](const Player& player) {
        // The ids are collected first because DestroyHere erases from the map this loop walks.
        std::vector<int> gone;
        for (const auto& [id, object] : impl_->instantiated) {
            if (object.owner == player.ActorNumber())
                gone.push_back(id);
        }
        for (int id : gone)
            DestroyHere(id);
    });
    impl_->frameHook = Engine::Current().AddFrameHook([this] { Frame(); });
}

RoomViews::~RoomViews() {
    // A newer RoomViews may have taken the place since; it must not be cleared by the end of an
    // older one.
    if (Live<CurrentViews>().views == this)
        Live<CurrentViews>().views = nullptr;
}

RoomViews* RoomViews::Current() {
    return Live<CurrentViews>().views;
}

// Gives ids from the local actor's own range, so clients can allocate without asking each other.
// For actor 3 these are 3001 to 3999; 3000 is not handed out. Returns 0 outside a room or when
// every id is taken.
int RoomViews::AllocateViewId() {
    if (!client_.InRoom()) {
        Debug::LogWarning("AllocateViewId: not in a room");
        return 0;
    }
    int base = client_.LocalActorNumber() * IdsPerActor;
    for (int tried = 0; tried < IdsPerActor - 1; ++tried) {
        int id = base + impl_->nextLocalId;
        // Counts 1 to 999 and round again: 998 % 999 + 1 is 999, and 999 % 999 + 1 is 1. A freed
        // id is thus not reused until the counter comes round to it.
        impl_->nextLocalId = impl_->nextLocalId % (IdsPerActor - 1) + 1;
        // Both tests are needed: allocated knows ids that have no view yet, and Find knows views
        // whose ids did not come from here.
        if (impl_->allocated.count(id) == 0 && Find(id) == nullptr) {
            impl_->allocated.insert(id);
            return id;
        }
    }
    Debug::LogWarning("AllocateViewId: every view id of the player is taken");
    return 0;
}

int RoomViews::AllocateRoomViewId() {
    // From the top, away from the low ids that scenes give their views by hand.
    for (int tried = 0; tried < IdsPerActor - 1; ++tried) {
        int id = impl_->nextRoomId;
        // Counts down from 999 to 1 and starts again at 999.
        impl_->nextRoomId = impl_->nextRoomId == 1 ? IdsPerActor - 1 : impl_->nextRoomId - 1;
        if (impl_->allocated.count(id) == 0 && Find(id) == nullptr) {
            impl_->allocated.insert(id);
            return id;
        }
    }
    Debug::LogWarning("InstantiateRoomObject: every view id of the room is taken");
    return 0;
}

void RoomViews::UnAllocateViewId(int viewId) {
    // An id that a view holds stays allocated; it is given back through Unregistered when the view
    // lets go of it.
    if (Find(viewId) == nullptr) impl_->allocated.erase(viewId);
}

NetworkView* RoomViews::Find(int viewId) const {
    auto found = ViewsById().find(viewId);
    return found == ViewsById().end() ? nullptr : found->second;
}

void RoomViews::SetTemplateResolver(std::function<const GameObject*(const std::string&)> resolver) {
    impl_->resolveTemplate = std::move(resolver);
}

GameObject* RoomViews::Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                                   Array data) {
    return InstantiateFor(false, templateName, position, rotation, std::move(data));
}

GameObject* RoomViews::InstantiateRoomObject(const std::string& templateName, Vector3 position,
                                             Quaternion rotation, Array data) {
    return InstantiateFor(true, templateName, position, rotation, std::move(data));
}

// Checks, allocates one id for each view of the template, announces the object and only then makes
// it here. Each failure before the announcement returns null and leaves no object and no id
// behind.
GameObject* RoomViews::InstantiateFor(bool roomObject, const std::string& templateName, Vector3 position,
                                      Quaternion rotation, Array data) {
    std::string prefix = (roomObject ? "InstantiateRoomObject " : "Instantiate ") + templateName + ": ";
    if (!client_.InRoom()) {
        Debug::LogWarning(prefix + "not in a room");
        return nullptr;
    }
    if (roomObject && !client_.IsMasterClient()) {
        Debug::LogWarning(prefix + "only the master client makes room objects");
        return nullptr;
    }
    const GameObject* original = Template(templateName);
    if (original == nullptr)
        return nullptr;
    std::size_t viewCount = ViewsOf(*original).size();
    if (viewCount == 0) {
        Debug::LogWarning(prefix + "the template has no network view");
        return nullptr;
    }
    IntArray ids;
    for (std::size_t i = 0; i < viewCount; ++i) {
        int id = roomObject ? AllocateRoomViewId() : AllocateViewId();
        if (id == 0) {
            // Gives back the ids already taken for the earlier views, since no view will ever
            // register and release them.
            for (int given : ids)
                impl_->allocated.erase(given);
            return nullptr;
        }
        ids.push_back(id);
    }
    MessageInfo info{client_.LocalActorNumber(), client_.ServerTimestamp(), nullptr};
    // The six elements, in this order, are what ReceiveInstantiation checks for: name, position,
    // rotation, ids, data and timestamp.
    Value event(Array{Value(templateName), Value(VectorValue(position)), Value(RotationValue(rotation)),
                      Value(ids), Value(data), Value(info.Timestamp)});
    // A room object belongs to whichever client is master, so its event goes to the global cache;
    // a player's object uses the ordinary room cache.
    RaiseEventOptions options{ReceiverGroup::Others,
                              {},
                              roomObject ? EventCaching::AddToRoomCacheGlobal : EventCaching::AddToRoomCache};
    // Raised before Spawn, so that calls made by the new object's components follow the
    // announcement, and a refused event leaves nothing to undo but the ids.
    if (!client_.RaiseEvent(InstantiateEvent, event, options)) {
        for (int given : ids)
            impl_->allocated.erase(given);
        return nullptr;
    }
    return Spawn(*original, position, rotation, ids, std::move(data), info, roomObject ? 0 : info.Sender,
                 std::move(event));
}

// Destroys the whole object, whichever of its views is given. With views 3001 and 3002, both carry
// the instantiation id 3001, under which the record is kept.
bool RoomViews::Destroy(NetworkView& view) {
    std::string prefix = "Destroy of view " + std::to_string(view.ViewID()) + ": ";
    auto found = impl_->instantiated.find(view.InstantiationId());
    // An object the game made and announced itself has no record here. It is recognised by its
    // runtime flag and by a view whose instantiation id equals its own positive view id.
    const bool madeByGame = found == impl_->instantiated.end() && view.IsRuntimeInstantiated() &&
                            view.InstantiationId() == view.ViewID() && view.ViewID() > 0;
    if ((found == impl_->instantiated.end() && !madeByGame) || !view.IsRuntimeInstantiated()) {
        Debug::LogWarning(prefix + "not made by network instantiation");
        return false;
    }
    if (!client_.InRoom()) {
        Debug::LogWarning(prefix + "not in a room");
        return false;
    }
    if (!view.IsMine()) {
        Debug::LogWarning(prefix + "only its owner destroys it");
        return false;
    }
    if (madeByGame) {
        // The game's own announcement made it; the game trims that announcement from the cache itself.
        const int id = view.ViewID();
        client_.RaiseEvent(DestroyEvent, Value(id));
        DestroyMadeByGame(view);
        return true;
    }
    const Impl::Instantiated& object = found->second;
    RaiseEventOptions remove{ReceiverGroup::Others, {}, EventCaching::RemoveFromRoomCache};
    // The cached announcement and this client's cached calls are taken out first; otherwise a
    // player who joins later would be sent an object that is gone. The stored content is passed
    // again so that the room can match it.
    client_.RaiseEvent(InstantiateEvent, object.event, remove);
    for (int id : object.viewIds) {
        auto calls = impl_->bufferedCalls.find(id);
        if (calls == impl_->bufferedCalls.end())
            continue;
        for (const Value& call : calls->second)
            client_.RaiseEvent(CallEvent, call, remove);
        impl_->bufferedCalls.erase(calls);
    }
    // Tells the clients now in the room. The local object goes last, because DestroyHere erases
    // the record that object and found refer to.
    client_.RaiseEvent(DestroyEvent, Value(found->first));
    DestroyHere(found->first);
    return true;
}

void RoomViews::SetSendRate(int perSecond) {
    // Frame divides by the rate, so zero must never be stored; the old rate stays in force.
    if (perSecond <= 0) {
        Debug::LogWarning("SetSendRate: " + std::to_string(perSecond) + " is not a rate");
        return;
    }
    impl_->sendRate = perSecond;
}

int RoomViews::SendRate() const {
    return impl_->sendRate;
}

// Runs or sends a call according to its target. All goes to the others and runs here at once;
// AllViaServer goes to everyone, and the sender runs it only when the event comes back through
// ReceiveCall. False means that it was not sent, or that the master's own call found no such
// method.
bool RoomViews::SendCall(NetworkView& view, const std::string& method, RpcTarget target, Array args) {
    std::string prefix = "RPC " + method + ": ";
    if (view.ViewID() <= 0) {
        Debug::LogWarning(prefix + "the view has no id");
        return false;
    }
    if (!client_.InRoom()) {
        Debug::LogWarning(prefix + "not in a room");
        return false;
    }
    MessageInfo here{client_.LocalActorNumber(), client_.ServerTimestamp(), &view};
    // The master calling the master needs no event, and nothing is cached.
    if (target == RpcTarget::MasterClient && client_.IsMasterClient())
        return view.RunRpc(method, args, here);
    // The four elements are in the order ReceiveCall expects: view id, method, arguments and
    // timestamp.
    Value call(Array{Value(view.ViewID()), Value(method), Value(args), Value(here.Timestamp)});
    RaiseEventOptions options;
    switch (target) {
        case RpcTarget::MasterClient:
            options.Receivers = ReceiverGroup::MasterClient;
            break;
        case RpcTarget::AllViaServer:
        case RpcTarget::AllBufferedViaServer:
            options.Receivers = ReceiverGroup::All;
            break;
        default:
            options.Receivers = ReceiverGroup::Others;
            break;
    }
    if (IsBuffered(target))
        options.CachingOption = EventCaching::AddToRoomCache;
    if (!client_.RaiseEvent(CallEvent, call, options))
        return false;
    // Recorded before the method runs here: the method may destroy the object, and Destroy must
    // then find this call to take it out of the cache.
    if (IsBuffered(target))
        impl_->bufferedCalls[view.ViewID()].push_back(std::move(call));
    if (RunsHereAtOnce(target))
        view.RunRpc(method, args, here);
    return true;
}

// Delivers the calls that waited for this view, in the order they arrived.
void RoomViews::Registered(NetworkView& view) {
    int id = view.ViewID();
    std::vector<Impl::PendingCall> due;
    // Due calls leave the list before the first one runs, because a method may register other
    // views and so change the list again.
    std::erase_if(impl_->pending, [&](Impl::PendingCall& call) {
        if (call.viewId != id)
            return false;
        due.push_back(std::move(call));
        return true;
    });
    for (Impl::PendingCall& call : due) {
        // Looked up for every call, since the one before may have taken the view's id away or put
        // another view in its place. If no view has the id any more, the remaining calls are
        // dropped.
        NetworkView* target = Find(id);
        if (target == nullptr)
            break;
        call.info.View = target;
        target->RunRpc(call.method, call.args, call.info);
    }
}

void RoomViews::Unregistered(int viewId) {
    impl_->allocated.erase(viewId);
}

const GameObject* RoomViews::Template(const std::string& name) const {
    // Without a resolver every name counts as unknown, with the same warning.
    const GameObject* original = impl_->resolveTemplate ? impl_->resolveTemplate(name) : nullptr;
    if (original == nullptr)
        Debug::LogWarning("Instantiate " + name + ": no such template");
    return original;
}

// Makes the object for local and received instantiations alike. The ids must not be empty, as the
// first one names the record. Returns null when the number of ids does not match the views of the
// clone.
GameObject* RoomViews::Spawn(const GameObject& original, Vector3 position, Quaternion rotation,
                             const IntArray& ids, Array data, MessageInfo info, int owner, Value event) {
    GameObject* object = ObjectCloner::Instantiate(original, nullptr, &position, &rotation);
    std::vector<NetworkView*> views = ViewsOf(*object);
    if (views.size() != ids.size()) {
        Debug::LogWarning("Instantiate " + original.name() + ": " + std::to_string(ids.size()) +
                          " view ids for " + std::to_string(views.size()) + " views");
        Object::DestroyImmediate(object);
        return nullptr;
    }
    // A repeated first id replaces the earlier object. That object goes before the new views
    // register, so its views have already left the map.
    if (auto old = impl_->instantiated.find(ids.front()); old != impl_->instantiated.end()) {
        Debug::LogWarning("Instantiate " + original.name() + ": replaces the object of view " +
                          std::to_string(ids.front()));
        DestroyHere(ids.front());
    }
    impl_->instantiated[ids.front()] = {
        Ref<GameObject>(object), owner, {ids.begin(), ids.end()}, std::move(event)};
    for (std::size_t i = 0; i < views.size(); ++i) {
        views[i]->SetInstantiationId(ids.front());
        views[i]->SetRuntimeInstantiated(true);
        views[i]->SetInstantiationData(data);
        // The id is set last: it makes the view findable, and by then its instantiation id, flag
        // and data are in place.
        views[i]->SetViewID(ids[i]);
    }
    info.View = views.front();
    // Told only after every view has its id, so a component can already send calls through any of
    // them.
    for (IOnInstantiate* told : object->GetComponentsInChildren<IOnInstantiate>(true))
        told->OnNetworkInstantiate(info);
    return object;
}

// Removes the object on this client only and raises no event. An unknown id does nothing.
void RoomViews::DestroyHere(int instantiationId) {
    auto found = impl_->instantiated.find(instantiationId);
    if (found == impl_->instantiated.end())
        return;
    // Taken out of the map before the views are touched, so a nested call for the same id finds
    // nothing and returns.
    Impl::Instantiated object = std::move(found->second);
    impl_->instantiated.erase(found);
    for (int id : object.viewIds)
        impl_->bufferedCalls.erase(id);
    GameObject* live = object.object.get();
    // The object may have ended by other means already; then only the record had to go.
    if (live == nullptr)
        return;
    // Nothing reaches the views between now and the object's end at the close of the frame.
    for (NetworkView* view : ViewsOf(*live))
        view->SetViewID(0);
    Object::Destroy(live);
}

void RoomViews::DestroyMadeByGame(NetworkView& view) {
    GameObject* live = view.gameObject();
    // Must come before the loop, which sets this view's id to 0 as well.
    impl_->bufferedCalls.erase(view.ViewID());
    for (NetworkView* each : ViewsOf(*live))
        each->SetViewID(0);
    Object::Destroy(live);
}

void RoomViews::LeaveRoomState() {
    for (const Impl::PendingCall& call : impl_->pending) {
        Debug::LogWarning("RPC " + call.method + " for view " + std::to_string(call.viewId) +
                          " dropped: the room was left");
    }
    impl_->pending.clear();
    // Starts from the beginning each time, because DestroyHere erases the entry; iterating over
    // the map would leave a dangling iterator.
    while (!impl_->instantiated.empty())
        DestroyHere(impl_->instantiated.begin()->first);
    impl_->bufferedCalls.clear();
    impl_->allocated.clear();
    impl_->inRoom = false;
}

void RoomViews::Frame() {
    if (impl_->inRoom && !client_.InRoom())
        LeaveRoomState();
    double now = Time::realtimeSinceStartupAsDouble();
    std::erase_if(impl_->pending, [&](const Impl::PendingCall& call) {
        // A call is kept while its deadline lies ahead; one whose deadline is exactly now is
        // dropped.
        if (call.until > now)
            return false;
        Debug::LogWarning("RPC " + call.method + " for view " + std::to_string(call.viewId) +
                          " dropped: no such view appeared");
        return true;
    });
    if (!client_.InRoom() || now < impl_->nextSend)
        return;
    // Keeps an even pace without making up for missed sends. At 20 a second, a send due at 10.00
    // that happens at 10.02 puts the next at 10.05, not 10.07. After a stall until 10.30 the next
    // is due at 10.30, not at the times that passed.
    impl_->nextSend = std::max(impl_->nextSend + 1.0 / impl_->sendRate, now);
    SendStreams();
}

void RoomViews::SendStreams() {
    MessageInfo info{client_.LocalActorNumber(), client_.ServerTimestamp(), nullptr};
    std::vector<int>& ids = impl_->sending;
    ids.clear();
    for (const auto& [id, view] : ViewsById()) {
        // Only views this client runs are written, so each view's state has one source.
        if (!view->Observed().empty() && view->IsMine())
            ids.push_back(id);
    }
    Array updates;
    updates.reserve(ids.size());
    // Observers may make or destroy views and observers while they write.
    for (int id : ids) {
        NetworkView* view = Find(id);
        if (view == nullptr)
            continue;
        Stream stream(true);
        info.View = view;
        TellObservers(*view, stream, info);
        // One entry for each view, as id and values. The event holds the timestamp and the list of
        // entries: [t, [[3001, [...]], [3002, [...]]]].
        updates.push_back(Value(Pair(Value(id), Value(stream.TakeValues()))));
    }
    if (updates.empty())
        return;
    client_.RaiseEvent(StreamEvent, Value(Pair(Value(info.Timestamp), Value(std::move(updates)))), {},
                       SendOptions{false});
}

// An actor may act on what it owns; what belongs to the room (owner 0) only the present master may
// act on. Actor 3 passes for owner 3, and for owner 0 only while it is master.
bool RoomViews::MayAct(int sender, int owner) const {
    if (owner != 0)
        return sender == owner;
    return client_.CurrentRoom() != nullptr && client_.CurrentRoom()->MasterClientId() == sender;
}

void RoomViews::Receive(const EventData& event) {
    switch (event.Code) {
        case CallEvent:
            ReceiveCall(event);
            break;
        case StreamEvent:
            ReceiveStreams(event);
            break;
        case InstantiateEvent:
            ReceiveInstantiation(event);
            break;
        case DestroyEvent:
            ReceiveDestruction(event);
            break;
        // Other codes are left to whoever else listens to the client's events.
        default:
            break;
    }
}

void RoomViews::ReceiveCall(const EventData& event) {
    const Array* call = event.Content.Get<Array>();
    if (call == nullptr || call->size() != 4 || !(*call)[0].IsInt() || !(*call)[1].IsString() ||
        !(*call)[2].IsArray() || !(*call)[3].IsInt()) {
        Debug::LogWarning("A remote call from actor " + std::to_string(event.Sender) + " is malformed");
        return;
    }
    int viewId = (*call)[0].AsInt();
    const std::string& method = (*call)[1].AsString();
    MessageInfo info{event.Sender, (*call)[3].AsInt(), Find(viewId)};
    if (info.View != nullptr) {
        info.View->RunRpc(method, *(*call)[2].Get<Array>(), info);
        return;
    }
    // Reached only when no view has the id. One outside the possible range could never be
    // delivered and would only take up a place in the list.
    if (viewId <= 0 || viewId > MaxViewId) {
        Debug::LogWarning("RPC " + method + " from actor " + std::to_string(event.Sender) + " names view " +
                          std::to_string(viewId) + ", which cannot exist");
        return;
    }
    if (impl_->pending.size() >= MaxPendingCalls) {
        const Impl::PendingCall& oldest = impl_->pending.front();
        // The warning comes before the erase, because oldest refers into the list.
        Debug::LogWarning("RPC " + oldest.method + " for view " + std::to_string(oldest.viewId) +
                          " dropped: too many calls wait for their views");
        impl_->pending.erase(impl_->pending.begin());
    }
    // The view in info is still null here; Registered fills it in at delivery.
    impl_->pending.push_back({viewId, method, *(*call)[2].Get<Array>(), info,
                              Time::realtimeSinceStartupAsDouble() + PendingCallSeconds});
}

void RoomViews::ReceiveStreams(const EventData& event) {
    const Array* content = event.Content.Get<Array>();
    if (content == nullptr || content->size() != 2 || !(*content)[0].IsInt() || !(*content)[1].IsArray())
        return;
    MessageInfo info{event.Sender, (*content)[0].AsInt(), nullptr};
    for (const Value& entry : *(*content)[1].Get<Array>()) {
        const Array* update = entry.Get<Array>();
        // A malformed entry is skipped by itself, and the entries after it are still read.
        if (update == nullptr || update->size() != 2 || !(*update)[0].IsInt() || !(*update)[1].IsArray())
            continue;
        NetworkView* view = Find((*update)[0].AsInt());
        // State for a view this client runs is ignored, and so is state from an actor that does
        // not own the view.
        if (view == nullptr || view->IsMine() || !MayAct(event.Sender, view->OwnerActorNr()))
            continue;
        info.View = view;
        // The observers wrote one after another into one stream, so they read it on from one another.
        Stream stream((*update)[1].Get<Array>());
        TellObservers(*view, stream, info);
    }
}

void RoomViews::ReceiveInstantiation(const EventData& event) {
    const Array* content = event.Content.Get<Array>();
    float position[3];
    float rotation[4];
    // The order of the tests matters: each element's type is checked before its content is read,
    // and the id list must have an element because its first one is used below.
    if (content == nullptr || content->size() != 6 || !(*content)[0].IsString() ||
        !ReadFloats((*content)[1], 3, position) || !ReadFloats((*content)[2], 4, rotation) ||
        !(*content)[3].IsIntArray() || (*content)[3].Get<IntArray>()->empty() || !(*content)[4].IsArray() ||
        !(*content)[5].IsInt()) {
        Debug::LogWarning("An instantiation from actor " + std::to_string(event.Sender) + " is malformed");
        return;
    }
    const std::string& name = (*content)[0].AsString();
    const IntArray& ids = *(*content)[3].Get<IntArray>();
    // The first id decides the owner and the others must agree. 3001 and 3002 give owner 3; 3001
    // and 4002 are refused, as 4002 / 1000 is 4. Ids below 1000 give 0, the room.
    int owner = ids.front() / IdsPerActor;
    bool idsFit = std::all_of(ids.begin(), ids.end(),
                              [&](int id) { return id > 0 && id <= MaxViewId && id / IdsPerActor == owner; });
    // A room object replayed from the cache may come from a master who has left since.
    bool mayMake = owner != 0
                       ? owner == event.Sender
                       : MayAct(event.Sender, 0) || client_.CurrentRoom()->GetPlayer(event.Sender) == nullptr;
    if (!idsFit || !mayMake) {
        Debug::LogWarning("Instantiate " + name + " from actor " + std::to_string(event.Sender) +
                          ": view ids that are not the sender's");
        return;
    }
    const GameObject* original = Template(name);
    if (original == nullptr)
        return;
    // The received content is kept with the object, so that a client that later becomes master can
    // take a room object's announcement out of the cache.
    Spawn(*original, Vector3(position[0], position[1], position[2]),
          Quaternion(rotation[0], rotation[1], rotation[2], rotation[3]), ids, *(*content)[4].Get<Array>(),
          MessageInfo{event.Sender, (*content)[5].AsInt(), nullptr}, owner, event.Content);
}

void RoomViews::ReceiveDestruction(const EventData& event) {
    if (!event.Content.IsInt())
        return;
    auto found = impl_->instantiated.find(event.Content.AsInt());
    if (found == impl_->instantiated.end()) {
        // No record, so this may be an object the game made itself; the conditions match those by
        // which Destroy recognises one.
        NetworkView* view = Find(event.Content.AsInt());
        if (view != nullptr && view->IsRuntimeInstantiated() && view->InstantiationId() == view->ViewID() &&
            MayAct(event.Sender, view->OwnerActorNr()))
            DestroyMadeByGame(*view);
        return;
    }
    // Judged by the owner recorded at instantiation.
    if (!MayAct(event.Sender, found->second.owner)) {
        Debug::LogWarning("Destroy of view " + std::to_string(found->first) + " from actor " +
                          std::to_string(event.Sender) + ", who does not own it: ignored");
        return;
    }
    DestroyHere(found->first);
}

}  // namespace engine::rooms
