/*
 * Ends a battle item on all clients through a remote call on its view. The owning client runs
 * RemoveFromRoom, which tells the others and destroys the local copy; on the others the handler
 * registered by Listen checks the sender with SenderRunsOwner before it destroys theirs. A copy
 * can only react if Listen has run on it before the call arrives.
 */
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/vehicles/weapons/BattleItem.h"
#include "game/battle/base/BattleRoom.h"
#include "game/core/text/StringFormat.h"

namespace {

engine::rooms::NetworkView* ViewOf(const BattleItem& item) {
    return item.gameObject()->GetComponent<engine::rooms::NetworkView>();
}

}  // namespace

bool BattleItemRemoval::SenderRunsOwner(const BattleItem& item, int sender) {
    if (sender == 0)
        return true;
    if (const engine::rooms::NetworkView* view = ViewOf(item))
        if (sender == (view->OwnerActorNr() != 0 ? view->OwnerActorNr() : BattleRoom::MasterActor()))
            return true;
    if (!item.instantiationData)
        return false;
    // Covers a sender who is not the view's owner but runs the recorded vehicle now, such as a new
    // master removing the item of a bot.
    return BattleRoom::RunsVehicle(sender, item.instantiationData->OwnerId);
}

void BattleItemRemoval::Listen(BattleItem& item) {
    engine::rooms::NetworkView* view = ViewOf(item);
    if (view == nullptr)
        return;
    // The handler holds a Ref rather than a plain pointer, so a call that comes after the item has
    // gone finds it empty and does nothing.
    view->RegisterRpc(RPC_NAME, [alive = engine::Ref<BattleItem>(&item)](
                                    const engine::rooms::Array&, const engine::rooms::MessageInfo& info) {
        if (!alive)
            return;
        const engine::rooms::NetworkView* own = ViewOf(*alive);
        if (own == nullptr || !SenderRunsOwner(*alive, info.Sender)) {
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
    // Sent before the destruction, since the view belongs to the object destroyed next.
    if (BattleRoom::InRoom() && view->ViewID() != 0)
        view->RPC(RPC_NAME, engine::rooms::RpcTarget::Others, {});
    engine::Object::Destroy(item.gameObject());
    return true;
}
