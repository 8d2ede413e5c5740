#include "game/battle/effects/CrashableVehicleShip.h"

#include <vector>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRecord.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BodyMain.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/effects/CrashTransformVehicle.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/Layer.h"

ENGINE_REGISTER_COMPONENT(CrashableVehicleShip, "CrashableVehicleShip");

namespace {

void SetLayerAll(engine::GameObject& root, int layer) {
    for (engine::Transform* part : root.GetComponentsInChildren<engine::Transform>(true))
        part->gameObject()->SetLayer(layer);
}

}  // namespace

void CrashableVehicleShip::Awake() {
    CrashableVehicleBase::Awake();
    shipController = GetComponent<ShipController>();
    crashObject = GetComponentInChildren<CrashTransformVehicle>(true);
    Invoke(
        "InitCrashObject", [this] { InitCrashObject(); }, INIT_CRASH_OBJECT_DELAY);
    Dispatcher::Subscribe<EventId::TankRespawned, &CrashableVehicleShip::OnTankRespawned>(this,
                                                                                          EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &CrashableVehicleShip::OnMainTankAppeared>(
        this, EVENT_PRIORITY);
    if (CrashTransformVehicle* wreck = crashObject.get()) {
        engine::Transform* model = wreck->transform();
        initialLocalPosition = model->localPosition();
        initialLocalRotation = model->localRotation();
        initialParent = model->parent();
    }
    Invoke(
        "InitMaterial", [this] { InitMaterial(); }, INIT_MATERIAL_DELAY);
}

void CrashableVehicleShip::OnDestroy() {
    CrashableVehicleBase::OnDestroy();
    Dispatcher::Unsubscribe<EventId::TankRespawned, &CrashableVehicleShip::OnTankRespawned>(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &CrashableVehicleShip::OnMainTankAppeared>(this);
    // A bot or a ship removed without its player leaving would otherwise leave its wreck for good.
    if (IsDetached())
        engine::Object::Destroy(crashObject->gameObject());
}

void CrashableVehicleShip::InitCrashObject() {
    if (CrashTransformVehicle* wreck = crashObject.get(); wreck != nullptr && vehicleController)
        wreck->Init(*vehicleController);
}

void CrashableVehicleShip::InitMaterial() {
    const VehicleController* vehicle = vehicleController.get();
    const ::VehicleParameters* parameters = vehicle != nullptr ? vehicle->VehicleParameters() : nullptr;
    if (parameters == nullptr || parameters->bodyMains.empty() || !crashObject)
        return;
    const BodyMain* body = parameters->bodyMains.back().get();
    auto* hull = body != nullptr ? dynamic_cast<engine::MeshRenderer*>(body->renderer.get()) : nullptr;
    auto* wreck = crashObject->GetComponentInChildren<engine::MeshRenderer>(true);
    if (hull == nullptr || wreck == nullptr)
        return;
    // What the hull draws with now, slot by slot, without making it copies of its own.
    wreck->SetSharedMaterials(hull->drawnMaterials());
    for (engine::Material* material : wreck->materials())
        if (material != nullptr)
            material->SetFloat(DAMAGE_PROPERTY, DAMAGE_AMOUNT);
}

void CrashableVehicleShip::OnTankKilled(EventInfo_III& info) {
    if (!IsKillOfThisVehicle(info))
        return;
    Crash();
    if (IsLocalPlayers(info.int1))
        Dispatcher::Send<EventId::DeathAnimationDone>();
}

void CrashableVehicleShip::Crash() {
    CrashTransformVehicle* wreck = crashObject.get();
    if (wreck == nullptr)
        return;
    engine::Transform* model = wreck->transform();
    model->SetParent(nullptr, true);
    if (wreck->turret && shipController)
        if (const engine::Transform* live = shipController->Turret())
            wreck->turret->SetLocalRotation(live->localRotation());
    SetLayerAll(*wreck->gameObject(), engine::LayerMask::NameToLayer(Halvo::Constants::Layer::IGNORE_SHOOT));
    for (engine::MeshRenderer* renderer : wreck->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->SetEnabled(true);
        engine::RenderRecord::Mark(*renderer, engine::RenderKind::Wreck);
    }
    wreck->gameObject()->SetActive(true);
    // The ship hides and shows what it holds; the wreck is no longer its own.
    if (vehicleController)
        vehicleController->RefreshRenderers();
    setSpecialObjectsActive(*gameObject(), false);
    destination = model->position() + engine::Vector3(0, -DESCENDING_DEPTH, 0);
    isDescending = true;
    const engine::Vector3 at = model->position();
    engine::Debug::Log(core::Format("[Wreck] Vehicle_{0} sinks at ({1:F1}, {2:F1})",
                                    vehicleController ? vehicleController->PlayerId() : 0, at.x, at.z));
}

void CrashableVehicleShip::Update() {
    if (!isDescending || !crashObject)
        return;
    engine::Transform* model = crashObject->transform();
    const float step = engine::Time::deltaTime();
    model->SetPosition(engine::Vector3::MoveTowards(model->position(), destination, DESCENDING_SPEED * step));
    model->Rotate(engine::Vector3(0, 0, ROTATION_SPEED * step), true);
    isDescending = engine::Vector3::Distance(model->position(), destination) > DISTANCE_COMPARISON_ACCURACY;
}

void CrashableVehicleShip::OnTankRespawned(EventInfo_I& info) {
    if (vehicleController && info.int1 == vehicleController->PlayerId())
        Restore();
}

void CrashableVehicleShip::OnMainTankAppeared(EventInfo_SimpleEvent& /*info*/) {
    if (vehicleController && vehicleController->IsMain())
        Restore();
}

bool CrashableVehicleShip::IsDetached() const {
    const CrashTransformVehicle* wreck = crashObject.get();
    return wreck != nullptr && wreck->transform()->parent() != initialParent.get();
}

void CrashableVehicleShip::Restore() {
    isDescending = false;
    CrashTransformVehicle* wreck = crashObject.get();
    if (wreck == nullptr)
        return;
    const bool shown = wreck->gameObject()->activeSelf();
    engine::Transform* model = wreck->transform();
    model->SetParent(initialParent.get(), false);
    model->SetLocalPosition(initialLocalPosition);
    model->SetLocalRotation(initialLocalRotation);
    SetLayerAll(*wreck->gameObject(), gameObject()->layer());
    if (wreck->turret)
        wreck->turret->SetLocalRotation(engine::Quaternion::identity());
    wreck->gameObject()->SetActive(false);
    setSpecialObjectsActive(*gameObject(), true);
    if (shown)
        engine::Debug::Log(core::Format("[Wreck] Vehicle_{0} raised",
                                        vehicleController ? vehicleController->PlayerId() : 0));
}
