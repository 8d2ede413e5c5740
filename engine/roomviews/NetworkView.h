#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/Script.h"
#include "engine/rooms/Value.h"
#include "engine/roomviews/ViewTypes.h"

namespace engine::rooms {

// An object's identity in the room: clients that hold a view of the same id mean the same object, so remote
// calls and state updates for that id reach it. Ids below 1000 belong to the room (placed in scenes, or
// room objects); actor × 1000 + n belongs to that actor.
class NetworkView : public Script {
public:
    using RpcMethod = std::function<void(const Array& args, const MessageInfo& info)>;

    ~NetworkView() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;

    int ViewID() const { return viewId_; }
    // Registers the view under its new id. Calls that waited for the id are delivered once the view has
    // started, so that every component of its object has registered its methods in its wake-up.
    void SetViewID(int viewId);
    int InstantiationId() const { return instantiationId_; }
    void SetInstantiationId(int id) { instantiationId_ = id; }
    bool IsSceneView() const { return viewId_ < 1000; }
    // 0: the room's, run by the master.
    int OwnerActorNr() const { return viewId_ / 1000; }
    // The owner is the local player; a room's view is the master's, and any client's offline or outside a
    // room.
    bool IsMine() const;
    bool IsRuntimeInstantiated() const { return runtimeInstantiated_; }
    void SetRuntimeInstantiated(bool runtime) { runtimeInstantiated_ = runtime; }
    const Array& InstantiationData() const { return instantiationData_; }
    void SetInstantiationData(Array data) { instantiationData_ = std::move(data); }
    bool HasAwoken() const { return awoken(); }

    // Components register their remote methods in Awake; a later registration of a name replaces it.
    void RegisterRpc(std::string method, RpcMethod handler);
    // False, with a warning, when the call cannot be sent (not in a room, no id, values that do not encode).
    bool RPC(const std::string& method, RpcTarget target, Array args);
    // Runs a registered method here; false, with a warning, when none has that name.
    bool RunRpc(const std::string& method, const Array& args, const MessageInfo& info) const;

    // An observer that goes before its view takes itself out.
    void AddObserved(IStreamObserver& observer);
    void RemoveObserved(IStreamObserver& observer);
    const std::vector<IStreamObserver*>& Observed() const { return observed_; }

private:
    void Register();
    void Unregister();

    int viewId_ = 0;
    int registeredId_ = 0;
    int instantiationId_ = 0;
    bool runtimeInstantiated_ = false;
    Array instantiationData_;
    std::map<std::string, RpcMethod, std::less<>> methods_;
    std::vector<IStreamObserver*> observed_;
};

}  // namespace engine::rooms
