#include "engine/roomviews/RoomViews.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/ViewRegistry.h"

namespace engine::rooms {
namespace {

struct CurrentViews {
    RoomViews* views = nullptr;
};

const bool stateRegistered = RegisterClientState<CurrentViews>();

}  // namespace

struct RoomViews::Impl {
    std::function<const GameObject*(const std::string&)> resolveTemplate;
    int sendRate = 20;
};

RoomViews::RoomViews(RoomClient& client) : client_(client), impl_(std::make_unique<Impl>()) {
    Live<CurrentViews>().views = this;
}

RoomViews::~RoomViews() {
    if (Live<CurrentViews>().views == this)
        Live<CurrentViews>().views = nullptr;
}

RoomViews* RoomViews::Current() {
    return Live<CurrentViews>().views;
}

int RoomViews::AllocateViewId() {
    return 0;
}

NetworkView* RoomViews::Find(int viewId) const {
    auto found = ViewsById().find(viewId);
    return found == ViewsById().end() ? nullptr : found->second;
}

void RoomViews::SetTemplateResolver(std::function<const GameObject*(const std::string&)> resolver) {
    impl_->resolveTemplate = std::move(resolver);
}

GameObject* RoomViews::Instantiate(const std::string&, Vector3, Quaternion, Array) {
    return nullptr;
}

GameObject* RoomViews::InstantiateRoomObject(const std::string&, Vector3, Quaternion, Array) {
    return nullptr;
}

bool RoomViews::Destroy(NetworkView&) {
    return false;
}

void RoomViews::SetSendRate(int perSecond) {
    impl_->sendRate = perSecond;
}

int RoomViews::SendRate() const {
    return impl_->sendRate;
}

bool RoomViews::SendCall(NetworkView&, const std::string&, RpcTarget, Array) {
    return false;
}

void RoomViews::Registered(NetworkView&) {}

void RoomViews::Unregistered(int) {}

}  // namespace engine::rooms
