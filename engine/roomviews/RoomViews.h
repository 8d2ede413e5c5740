#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/rooms/RoomTypes.h"
#include "engine/rooms/Value.h"
#include "engine/roomviews/ViewTypes.h"

namespace engine::rooms {

class RoomClient;
class NetworkView;

// The network views of one room client: view ids, remote calls, network instantiation and state streams,
// carried by the room's raised events of the codes below (the game's own codes stay under 200).
class RoomViews {
public:
    static constexpr std::uint8_t CallEvent = 200;
    static constexpr std::uint8_t StreamEvent = 201;
    static constexpr std::uint8_t InstantiateEvent = 202;
    static constexpr std::uint8_t DestroyEvent = 204;
    // How long a call for a view that is not there waits for it, in seconds.
    static constexpr double PendingCallSeconds = 10.0;

    explicit RoomViews(RoomClient& client);
    ~RoomViews();
    RoomViews(const RoomViews&) = delete;
    RoomViews& operator=(const RoomViews&) = delete;

    // The client's one, or nullptr.
    static RoomViews* Current();

    // A free id of the local player: actor × 1000 + 1..999, not handed out again while its view lives; 0,
    // with a warning, outside a room or when all are taken.
    int AllocateViewId();
    // A free id of the room's own (1..999, from the top), for objects the master places by its own events;
    // 0, with a warning, when all are taken.
    int AllocateRoomViewId();
    // Gives back an allocated id that no view took, so that it can be handed out again.
    void UnAllocateViewId(int viewId);
    NetworkView* Find(int viewId) const;

    // Where network instantiation finds the object a template name stands for.
    void SetTemplateResolver(std::function<const GameObject*(const std::string&)> resolver);
    // Makes a copy of the template on every client of the room, owned by the local player; players who
    // join later make theirs too. Nullptr, with a warning, when it cannot.
    GameObject* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                            Array data = {});
    // The same, owned by the room (the master's); only the master may.
    GameObject* InstantiateRoomObject(const std::string& templateName, Vector3 position, Quaternion rotation,
                                      Array data = {});
    // Destroys an object made by network instantiation, on every client; only its owner may. So too an
    // object the game made on every client from its own announcement, when its view is runtime-instantiated
    // with its view id as instantiation id.
    bool Destroy(NetworkView& view);

    // State updates per second that owners send.
    void SetSendRate(int perSecond);
    int SendRate() const;

private:
    friend class NetworkView;
    struct Impl;

    // See NetworkView::RPC.
    bool SendCall(NetworkView& view, const std::string& method, RpcTarget target, Array args);
    // A view took an id, or gave one up.
    void Registered(NetworkView& view);
    void Unregistered(int viewId);

    GameObject* InstantiateFor(bool roomObject, const std::string& templateName, Vector3 position,
                               Quaternion rotation, Array data);
    const GameObject* Template(const std::string& name) const;
    GameObject* Spawn(const GameObject& original, Vector3 position, Quaternion rotation, const IntArray& ids,
                      Array data, MessageInfo info, int owner, Value event);
    void DestroyHere(int instantiationId);
    void DestroyMadeByGame(NetworkView& view);
    void LeaveRoomState();
    void Frame();
    void SendStreams();
    // Whether the sender acts for the owner of a view (0: the room, run by the master).
    bool MayAct(int sender, int owner) const;
    void Receive(const EventData& event);
    void ReceiveCall(const EventData& event);
    void ReceiveStreams(const EventData& event);
    void ReceiveInstantiation(const EventData& event);
    void ReceiveDestruction(const EventData& event);

    RoomClient& client_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::rooms
