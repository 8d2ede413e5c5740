/*
 * Finds a vehicle's wreck, listens for kills, respawns and the local player's appearance, and
 * moves the wreck out of the vehicle's hierarchy and back. Awake records the wreck's parent and
 * local pose; PutBackCrashObject restores them and IsDetached compares against the parent, so
 * Awake has to run before any detach. Subclasses supply Crash and Restore and may override the
 * handlers: the subscriptions name virtual methods, so the overriding versions are the ones
 * called.
 */
#include "game/battle/effects/CrashableVehicleBase.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRecord.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

void CrashableVehicleBase::Awake() {
    vehicleController = GetComponent<VehicleController>();
    // The flag includes inactive children, without which the hidden wreck would not be found.
    crashObject = GetComponentInChildren<CrashTransformVehicle>(true);
    if (CrashTransformVehicle* wreck = crashObject.get()) {
        engine::Transform* model = wreck->transform();
        initialLocalPosition = model->localPosition();
        initialLocalRotation = model->localRotation();
        initialParent = model->parent();
    }
    Dispatcher::Subscribe<EventId::TankKilled, &CrashableVehicleBase::OnTankKilled>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankRespawned, &CrashableVehicleBase::OnTankRespawned>(this,
                                                                                          EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &CrashableVehicleBase::OnMainTankAppeared>(
        this, EVENT_PRIORITY);
}

void CrashableVehicleBase::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankKilled, &CrashableVehicleBase::OnTankKilled>(this);
    Dispatcher::Unsubscribe<EventId::TankRespawned, &CrashableVehicleBase::OnTankRespawned>(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &CrashableVehicleBase::OnMainTankAppeared>(this);
    // A bot or a vehicle removed without its player leaving would otherwise leave its wreck for good.
    if (IsDetached())
        engine::Object::Destroy(crashObject->gameObject());
}

// Leaves the wreck without a player when either side is missing. Subclasses choose when to call
// it, since the id can be copied only once the vehicle has its data.
void CrashableVehicleBase::InitCrashObject() {
    if (CrashTransformVehicle* wreck = crashObject.get(); wreck != nullptr && vehicleController)
        wreck->Init(*vehicleController);
}

// info.int1 is the victim's player id, but a matching id isn't enough: AcceptedKillVictim must
// return this very vehicle for the event's sender. Because it reads Dispatcher::Sender(), call it
// only while the kill event is being handled.
bool CrashableVehicleBase::IsKillOfThisVehicle(const EventInfo_III& info) const {
    const VehicleController* vehicle = vehicleController.get();
    // The battle controller tells of a forged kill.
    return vehicle != nullptr && info.int1 == vehicle->PlayerId() &&
           VehicleController::AcceptedKillVictim(info, Dispatcher::Sender(), false) == vehicle;
}

bool CrashableVehicleBase::IsLocalPlayers(int playerId) const {
    const VehicleController* vehicle = vehicleController.get();
    return vehicle != nullptr && playerId == vehicle->PlayerId() &&
           playerId == BattleController::MyPlayerId();
}

// Gives 0 without a vehicle. IsLocalPlayers checks for the vehicle itself, so that 0 can't pass
// for a local player's id.
int CrashableVehicleBase::VehiclePlayerId() const {
    return vehicleController ? vehicleController->PlayerId() : 0;
}

void CrashableVehicleBase::SendDeathAnimationDoneIfLocal() {
    if (IsLocalPlayers(VehiclePlayerId()))
        Dispatcher::Send<EventId::DeathAnimationDone>();
}

// Reports the end without calling Crash, so a subclass that shows its wreck at the kill has to
// override this.
void CrashableVehicleBase::OnTankKilled(EventInfo_III& info) {
    if (IsKillOfThisVehicle(info) && IsLocalPlayers(info.int1))
        Dispatcher::Send<EventId::DeathAnimationDone>();
}

void CrashableVehicleBase::OnTankRespawned(EventInfo_I& info) {
    if (vehicleController && info.int1 == vehicleController->PlayerId())
        Restore();
}

void CrashableVehicleBase::OnMainTankAppeared(EventInfo_SimpleEvent& /*info*/) {
    if (vehicleController && vehicleController->IsMain())
        Restore();
}

void CrashableVehicleBase::SetLayerAll(engine::GameObject& root, int layer) {
    for (engine::Transform* part : root.GetComponentsInChildren<engine::Transform>(true))
        part->gameObject()->SetLayer(layer);
}

void CrashableVehicleBase::DetachCrashObject(int layer) {
    CrashTransformVehicle* wreck = crashObject.get();
    if (wreck == nullptr)
        return;
    // Keeps the world pose, so the wreck appears where the vehicle was hit and not at its local
    // offset from the scene's origin.
    wreck->transform()->SetParent(nullptr, true);
    SetLayerAll(*wreck->gameObject(), layer);
    // Inactive parts are included because the wreck itself is activated only after this loop.
    for (engine::MeshRenderer* renderer : wreck->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->SetEnabled(true);
        engine::RenderRecord::Mark(*renderer, engine::RenderKind::Wreck);
    }
    wreck->gameObject()->SetActive(true);
    // The vehicle hides and shows what it holds; the wreck is no longer its own.
    if (vehicleController)
        vehicleController->RefreshRenderers();
}

bool CrashableVehicleBase::PutBackCrashObject() {
    CrashTransformVehicle* wreck = crashObject.get();
    if (wreck == nullptr)
        return false;
    // Read before the wreck is hidden below, or the answer would be false each time.
    const bool shown = wreck->gameObject()->activeSelf();
    engine::Transform* model = wreck->transform();
    // The world pose reached in the fall is dropped here; the recorded local pose then puts the
    // wreck back at its place, wherever the vehicle is now.
    model->SetParent(initialParent.get(), false);
    model->SetLocalPosition(initialLocalPosition);
    model->SetLocalRotation(initialLocalRotation);
    wreck->gameObject()->SetActive(false);
    return shown;
}

// OnDestroy relies on this: a wreck still under its first parent goes with the vehicle, while one
// that was moved away has to be destroyed separately.
bool CrashableVehicleBase::IsDetached() const {
    const CrashTransformVehicle* wreck = crashObject.get();
    return wreck != nullptr && wreck->transform()->parent() != initialParent.get();
}
