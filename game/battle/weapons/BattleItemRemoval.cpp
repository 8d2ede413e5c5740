/*
 * Takes a networked battle item out of the room on every client. The client that owns the item's
 * view sends a removal call to the others and destroys its own copy directly. A receiver destroys
 * its copy only after checking that the sender runs the view. A copy answers the call only once
 * Listen has run on it, so items register while they wake.
 */
#include "game/battle/weapons/BattleItemRemoval.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/weapons/BattleItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"

namespace {

engine::rooms::NetworkView* ViewOf(const BattleItem& item) {
    return item.gameObject()->GetComponent<engine::rooms::NetworkView>();
}

bool InRoom() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client != nullptr && client->InRoom();
}

// The actor that may end the view: its owner, or the master for an id of the room's own.
bool RunsView(const engine::rooms::NetworkView& view, int sender) {
    // With owner 2, only sender 2 passes. With owner 0 and actor 1 as master, only sender 1
    // passes, and outside a room nobody does.
    if (view.OwnerActorNr() != 0)
        return sender == view.OwnerActorNr();
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    auto master = client != nullptr && client->InRoom() ? client->MasterClient() : std::nullopt;
    return master && master->ActorNumber() == sender;
}

}  // namespace

void BattleItemRemoval::Listen(BattleItem& item) {
    engine::rooms::NetworkView* view = ViewOf(item);
    if (view == nullptr)
        return;
    // The handler holds a Ref and tests it on each call, so a call that arrives after the item is
    // gone does nothing.
    view->RegisterRpc(RPC_NAME, [alive = engine::Ref<BattleItem>(&item)](
                                    const engine::rooms::Array&, const engine::rooms::MessageInfo& info) {
        if (!alive)
            return;
        const engine::rooms::NetworkView* own = ViewOf(*alive);
        if (own == nullptr || !RunsView(*own, info.Sender)) {
            engine::Debug::LogWarning(
                core::Format("[{0}] Removal of view {1} from actor {2}, who does not run it: "
                             "ignored.",
                             alive->ClassName(), own ? own->ViewID() : 0, info.Sender));
            return;
        }
        engine::Object::Destroy(alive->gameObject());
    });
}

bool BattleItemRemoval::IsOwnedHere(const BattleItem& item) {
    const engine::rooms::NetworkView* view = ViewOf(item);
    return view != nullptr && view->IsMine();
}

bool BattleItemRemoval::RemoveFromRoom(BattleItem& item) {
    engine::rooms::NetworkView* view = ViewOf(item);
    if (view == nullptr || !view->IsMine())
        return false;
    // The call goes to Others because the local copy is destroyed just below. Outside a room, or
    // with view id 0, only the local copy goes.
    if (InRoom() && view->ViewID() != 0)
        view->RPC(RPC_NAME, engine::rooms::RpcTarget::Others, {});
    engine::Object::Destroy(item.gameObject());
    return true;
}
