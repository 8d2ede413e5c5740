/*
 * Runs a shield that rides on its user for a set time. OnInstantiate attaches it, starts its
 * sounds and arms two ends, a timer and the kill event; both lead to Disappearing, as does a
 * missing user. Announce tells the rest of the battle which view is gone, by the id stored at the
 * start.
 */
#include "game/battle/vehicles/weapons/ShieldCV.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(Consumables::BattleItems::ShieldCV, "Consumables.BattleItems.ShieldCV");

namespace Consumables::BattleItems {

void ShieldCV::Awake() {
    BattleItemRemoval::Listen(*this);
}

void ShieldCV::OnInstantiate(double timestamp) {
    BattleItem::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    const engine::rooms::NetworkView* view = View();
    // Kept as a plain number, so that Announce needs no view when it runs from OnDestroy; 0 if
    // there was none.
    viewId = view ? view->ViewID() : 0;
    VehicleController* user = owner.get();
    // Without its user there is nothing to ride on.
    if (user == nullptr) {
        Disappearing();
        return;
    }
    if (!ownerAsControllerCV)
        ownerAsControllerCV = dynamic_cast<TankController*>(user);
    const TankController* tank = ownerAsControllerCV.get();
    engine::Transform* bottom = tank ? tank->MiddleBottomPoint() : nullptr;
    engine::Transform* self = transform();
    // A user that is no tank, or a tank without a bottom point, carries the shield on its body.
    // The local values are set after the parent, since they are relative to it.
    self->SetParent(bottom ? bottom : user->Body(), false);
    self->SetLocalPosition(engine::Vector3());
    self->SetLocalRotation(engine::Quaternion::identity());
    self->SetLocalScale(engine::Vector3(1, 1, 1));
    gameObject()->SetActive(true);
    if (BattleItemRemoval::IsOwnedHere(*this)) {
        AudioDispatcher::PlayClipAtPosition(shieldOnSound.get(), self->position());
        // The source is kept so that Disappearing can stop it; on clients that do not own the
        // shield it stays empty.
        workSound = AudioDispatcher::PlayClipAtPosition(shieldWorkSound.get(), Settings::SoundVolume(),
                                                        AudioDispatcher::Channel::Master, self->position(),
                                                        self, true);
    }
    engine::Debug::Log(core::Format("[ShieldCV] Up on player {0} for {1:F1} s.", user->PlayerId(),
                                    consumableInfo->duration));
    Invoke(
        "Disappearing", [this] { Disappearing(); }, consumableInfo->duration);
    Dispatcher::Subscribe<EventId::TankKilled, &ShieldCV::OnVehicleKilled>(this, EVENT_PRIORITY);
    subscribed = true;
}

// The timer, the kill and a missing user can each call this, and the ended flag lets only the
// first call through. Removal from the room comes last, after everything that still uses this
// object.
void ShieldCV::Disappearing() {
    if (ended)
        return;
    ended = true;
    const bool ownedHere = BattleItemRemoval::IsOwnedHere(*this);
    if (ownedHere)
        AudioDispatcher::PlayClipAtPosition(shieldOffSound.get(), transform()->position());
    if (engine::AudioSource* source = workSound.get())
        source->Stop();
    gameObject()->SetActive(false);
    engine::Debug::Log(core::Format("[ShieldCV] Down on player {0}.", instantiationData->OwnerId));
    Announce();
    if (ownedHere)
        BattleItemRemoval::RemoveFromRoom(*this);
}

void ShieldCV::OnVehicleKilled(EventInfo_III& info) {
    if (instantiationData && info.int1 == instantiationData->OwnerId)
        Disappearing();
}

void ShieldCV::Announce() {
    EventInfo_I destroyed(viewId);
    Dispatcher::Send<EventId::CachedBattleConsumableDestroyed>(destroyed);
}

// The timer and the subscription both hold this object and must go with it. A shield that found no
// user never subscribed, hence the flag. Announcing here covers a shield destroyed before it
// ended.
void ShieldCV::OnDestroy() {
    CancelInvoke();
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::TankKilled, &ShieldCV::OnVehicleKilled>(this);
    subscribed = false;
    if (IsSetUp())
        Announce();
}

void ShieldCV::Fields(engine::FieldVisitor& f) {
    f("shieldOnSound", shieldOnSound);
    f("shieldWorkSound", shieldWorkSound);
    f("shieldOffSound", shieldOffSound);
}

}  // namespace Consumables::BattleItems
