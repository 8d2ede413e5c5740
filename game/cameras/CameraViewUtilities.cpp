/*
 * Three camera helpers that work independently of each other. The first asks physics each frame
 * what lies within a radius, switches off the mesh renderers found there and switches them on
 * again once their colliders are outside. The second learns the own vehicle from the
 * MainTankAppeared event and toggles its visibility from trigger callbacks. The third copies pose
 * and lens between cameras on request.
 */
#include "game/cameras/CameraViewUtilities.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"

ENGINE_REGISTER_COMPONENT(CameraObstacleController, "CameraObstacleController");
ENGINE_REGISTER_COMPONENT(VehicleCameraCollision, "VehicleCameraCollision");
ENGINE_REGISTER_COMPONENT(EasyCamera, "EasyCamera");

void CameraObstacleController::Fields(engine::FieldVisitor& f) {
    f("radius", radius);
    f("hideOnlyNameContains", hideOnlyNameContains);
}

void CameraObstacleController::Update() {
    HideObjects();
}

// Each frame splits the remembered colliders into those still inside and those now outside. With
// the palm stored and the rock found, the palm is shown, the rock is hidden and both stay stored;
// the next empty sphere shows both and forgets them.
void CameraObstacleController::HideObjects() {
    const std::vector<engine::Collider*> found =
        engine::Physics::OverlapSphere(transform()->position(), radius, engine::Physics::AllLayers);
    // Dropping what is found again keeps the list free of duplicates when `found` is appended
    // below, and dropping empty refs keeps null out of `outside`.
    std::erase_if(storedColliders, [&](const engine::Ref<engine::Collider>& stored) {
        return !stored || std::ranges::find(found, stored.get()) != found.end();
    });
    std::vector<engine::Collider*> outside;
    for (const engine::Ref<engine::Collider>& stored : storedColliders)
        outside.push_back(stored.get());
    SetRenderersEnabled(found, false);
    SetRenderersEnabled(outside, true);
    // Until the sphere is empty, colliders that left stay stored and are switched on again every
    // frame, even if something else has hidden them.
    if (found.empty()) {
        storedColliders.clear();
        return;
    }
    for (engine::Collider* collider : found)
        storedColliders.emplace_back(collider);
}

void CameraObstacleController::SetRenderersEnabled(const std::vector<engine::Collider*>& colliders,
                                                   bool enabled) const {
    for (const engine::Collider* collider : colliders) {
        if (collider == nullptr || CheckExcluded(collider))
            continue;
        for (engine::MeshRenderer* renderer :
             collider->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (renderer->enabled() != enabled)
                renderer->SetEnabled(enabled);
        }
    }
}

// The match is a case-sensitive substring: "Palm" takes in "BigPalm" but not "palm". An empty list
// excludes nothing.
bool CameraObstacleController::CheckExcluded(const engine::Collider* collider) const {
    if (hideOnlyNameContains.empty())
        return false;
    if (collider == nullptr)
        return true;
    const std::string& name = collider->gameObject()->name();
    return std::ranges::none_of(
        hideOnlyNameContains, [&](const std::string& part) { return name.find(part) != std::string::npos; });
}

void VehicleCameraCollision::Awake() {
    Dispatcher::Subscribe<EventId::MainTankAppeared, &VehicleCameraCollision::OnMainTankAppeared>(
        this, MAIN_TANK_APPEARED_PRIORITY);
}

void VehicleCameraCollision::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &VehicleCameraCollision::OnMainTankAppeared>(this);
}

void VehicleCameraCollision::OnMainTankAppeared(EventInfo_SimpleEvent& /*info*/) {
    myVehicle = BattleController::MyVehicle();
}

bool VehicleCameraCollision::IsVehiclePart(const engine::Collider* other) const {
    const VehicleController* vehicle = myVehicle.get();
    if (vehicle == nullptr || other == nullptr)
        return false;
    const engine::Transform* parent = other->transform()->parent();
    // The null check matters for a vehicle without a turret: a root collider's null parent would
    // otherwise equal the null turret.
    return parent != nullptr && (parent == vehicle->transform() || parent == vehicle->Turret());
}

void VehicleCameraCollision::OnTriggerEnter(engine::Collider* other) {
    // IsVehiclePart is true only with a vehicle set, so `myVehicle` can be used without another
    // check.
    if (IsVehiclePart(other) && myVehicle->IsVisible())
        myVehicle->SetIsVisible(false);
}

void VehicleCameraCollision::OnTriggerExit(engine::Collider* other) {
    if (IsVehiclePart(other) && !myVehicle->IsVisible())
        myVehicle->SetIsVisible(true);
}

void EasyCamera::Set(const engine::Camera* source) {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) {
        engine::Debug::LogError(gameObject()->name() + " doesn't contain Camera component!");
        return;
    }
    // A null source leaves the camera as it was; a missing camera has already been logged by then,
    // whatever the source.
    if (source == nullptr)
        return;
    camera->transform()->SetPositionAndRotation(source->transform()->position(),
                                                source->transform()->rotation());
    camera->SetFieldOfView(source->fieldOfView());
    camera->SetOrthographic(source->orthographic());
}
