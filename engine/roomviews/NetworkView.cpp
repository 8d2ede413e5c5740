/*
 * Keeps the map from view id to live view and gives each view its place in it. A view enters the
 * map in its wake-up or when SetViewID gives it an id, and leaves when it is destroyed or its id
 * changes. RoomViews is told of a view once it has both an id and a start, which releases the
 * calls held for it. Outgoing calls go through RoomViews::SendCall; incoming ones end in RunRpc,
 * which looks up the handler by name.
 */
#include "engine/roomviews/NetworkView.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/roomviews/ViewRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine::rooms {
namespace {

struct Views {
    std::map<int, NetworkView*> byId;
};

}  // namespace

ENGINE_REGISTER_COMPONENT(NetworkView, "NetworkView");

std::map<int, NetworkView*>& ViewsById() {
    return Live<Views>().byId;
}

NetworkView::~NetworkView() {
    Unregister();
}

void NetworkView::Awake() {
    Register();
}

void NetworkView::Start() {
    // A view still without an id is reported later, by Register, when SetViewID gives it one.
    if (registeredId_ == 0)
        return;
    if (RoomViews* views = RoomViews::Current())
        views->Registered(*this);
}

void NetworkView::OnDestroy() {
    Unregister();
}

void NetworkView::Fields(FieldVisitor& f) {
    f("viewId", viewId_);
}

void NetworkView::SetViewID(int viewId) {
    Unregister();
    viewId_ = viewId;
    Register();
}

void NetworkView::Register() {
    // Ids of zero and below never enter the map, so SetViewID(0) amounts to taking the view out.
    if (registeredId_ == viewId_ || viewId_ <= 0)
        return;
    Unregister();
    auto [at, added] = ViewsById().emplace(viewId_, this);
    if (!added) {
        Debug::LogWarning("NetworkView: a second view of id " + std::to_string(viewId_) +
                          " replaces the first");
        at->second = this;
    }
    registeredId_ = viewId_;
    RoomViews* views = RoomViews::Current();
    // During the wake-up started() is still false, and Start does the reporting instead.
    if (views != nullptr && started())
        views->Registered(*this);
}

void NetworkView::Unregister() {
    if (registeredId_ == 0)
        return;
    int id = registeredId_;
    // Cleared before the rest, so the destructor's call after OnDestroy returns at once.
    registeredId_ = 0;
    auto& byId = ViewsById();
    // A later view may have taken this id over; its entry must survive the end of the view it
    // replaced.
    if (auto at = byId.find(id); at != byId.end() && at->second == this)
        byId.erase(at);
    if (RoomViews* views = RoomViews::Current())
        views->Unregistered(id);
}

bool NetworkView::IsMine() const {
    const int owner = OwnerActorNr();
    RoomViews* views = RoomViews::Current();
    if (views == nullptr)
        return owner == 0;
    // An actor's view: the local number asks whether the client is in the room itself, and is -1 outside it.
    if (owner > 0)
        return views->client_.IsLocalActor(owner);
    if (!views->client_.InRoom())
        return owner == 0;
    if (owner == 0)
        return views->client_.IsMasterClient();
    return owner == views->client_.LocalActorNumber();
}

void NetworkView::RegisterRpc(std::string method, RpcMethod handler) {
    methods_[std::move(method)] = std::move(handler);
}

bool NetworkView::RPC(const std::string& method, RpcTarget target, Array args) {
    RoomViews* views = RoomViews::Current();
    if (views == nullptr) {
        Debug::LogWarning("RPC " + method + ": no room views");
        return false;
    }
    return views->SendCall(*this, method, target, std::move(args));
}

bool NetworkView::RunRpc(const std::string& method, const Array& args, const MessageInfo& info) const {
    auto found = methods_.find(method);
    if (found == methods_.end()) {
        Debug::LogWarning("RPC " + method + ": view " + std::to_string(viewId_) + " has no such method");
        return false;
    }
    found->second(args, info);
    return true;
}

void NetworkView::AddObserved(IStreamObserver& observer) {
    // Adding an observer twice leaves one entry, so it writes or reads its part of a stream once.
    if (std::find(observed_.begin(), observed_.end(), &observer) == observed_.end())
        observed_.push_back(&observer);
}

void NetworkView::RemoveObserved(IStreamObserver& observer) {
    std::erase(observed_, &observer);
}

}  // namespace engine::rooms
