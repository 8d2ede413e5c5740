/*
 * Draws two aiming aids. The primary ray is reset to full length on each update and then cut back
 * to the first obstacle. The rocket arc works in LateUpdate: the stick picks the state and the
 * reach, a nearby enemy may capture the end point, and the result goes into shared storage, from
 * which PlaceCircle and ShapeArc read it. The end point must therefore be stored before those two
 * run.
 */
#include "game/battle/vehicles/weapons/RayController.h"

#include <algorithm>
#include <limits>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/InnerTransformEnum.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/controls/input/Input.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/VariablesCollectionData.h"
#include "game/data/VariablesCollectionEnums.h"
#include "game/effects/MeshController.h"

ENGINE_REGISTER_COMPONENT(PrimaryRayController, "PrimaryRayController");
ENGINE_REGISTER_COMPONENT(RocketRayController, "RocketRayController");

// Kept outside the controllers because the accessors are static: the end point can be read without
// an instance, and with several controllers the latest write wins.
struct RocketRayController::Shared {
    engine::Vector3 targetPosition;
};

namespace {

RocketRayController::Shared& shared() {
    return engine::Live<RocketRayController::Shared>();
}

constexpr float ARC_WIDTH = 50;
// Share of the remaining distance closed per second: a 0.1 s frame covers 30% of the gap.
constexpr float REACH_RATE = 3;
constexpr float BASE_HEIGHT = 0.5F;
constexpr float UNAVAILABLE_OFFSET = 2;
constexpr float STUCK_HEIGHT = 0.05F;

// Accepts null, so a template without one of the circles still works.
void Show(engine::Transform* transform, bool shown) {
    if (transform != nullptr)
        transform->gameObject()->SetActive(shown);
}

}  // namespace

void RayController::Fields(engine::FieldVisitor& f) {
    f("maxDistance", maxDistance);
    f("defaultColor", defaultColor);
    f("reloadColor", reloadColor);
}

void RayController::SetColor(engine::Color color) {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) {
        engine::Debug::Log("Mesh renderer is null");
        return;
    }
    engine::Material* material = renderer->material();
    if (material == nullptr) {
        engine::Debug::Log("Mesh material is null");
        return;
    }
    material->SetColor("_Mcolor", color);
    material->SetColor("_Bcolor", color);
}

void PrimaryRayController::Fields(engine::FieldVisitor& f) {
    RayController::Fields(f);
    f("meshController", meshController);
}

void PrimaryRayController::Start() {
    // Until this runs the mask is 0. Afterwards colliders on these two layers alone can shorten
    // the ray.
    hitMask = MiscTools::GetLayerMask({"Default", "Terrain"});
}

void PrimaryRayController::Update() {
    if (!gameObject()->activeInHierarchy() || !meshController)
        return;
    // Full length first, because CheckCollision can only shorten: at a maximum of 50, a wall at 18
    // gives 18, and once it is gone the strip is back to 50 on the next update.
    meshController->SetLength(maxDistance);
    meshController->SetWidth(1);
    CheckCollision();
}

void PrimaryRayController::CheckCollision() {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform()->position(), transform()->forward(), hit, maxDistance,
                                 hitMask) &&
        meshController)
        meshController->SetLength(hit.distance);
}

void RocketRayController::Fields(engine::FieldVisitor& f) {
    RayController::Fields(f);
    f("circleDefault", circleDefault);
    f("circleReload", circleReload);
    f("circleRadius", circleRadius);
}

// The state starts as On, so this change to Off is a real one and hides the object and its
// circles. True makes the search include inactive children.
void RocketRayController::Init() {
    rayMeshFilter = GetComponentInChildren<engine::MeshFilter>(true);
    cachedTransform = transform();
    SetState(States::Off);
}

void RocketRayController::On() {
    SetState(States::On);
}

void RocketRayController::Off() {
    SetState(States::Off);
}

// Available and Unavailable count as on, so from either of them this switches off.
void RocketRayController::SwitchOffOn() {
    SetState(state == States::Off ? States::On : States::Off);
}

// Stores a bare pointer without taking ownership; LateUpdate reads it while the stick is held, so
// the slot has to stay alive or be replaced by null.
void RocketRayController::SetConsumable(BattleConsumable* slot, int index) {
    consumable = slot;
    consumableIndex = index;
}

engine::Vector2 RocketRayController::ConsumableAxis() {
    return Halvo::Input::GetAxis("Consumable Axis X", "Consumable Axis Y");
}

engine::Vector3 RocketRayController::TargetPosition() {
    return shared().targetPosition;
}

void RocketRayController::SetTargetPosition(engine::Vector3 value) {
    shared().targetPosition = value;
}

// The work below belongs to entering a state and is skipped when nothing changes. On is a passing
// state: it activates the object, and LateUpdate then turns it into Available or Unavailable.
// Neither of those activates the object, so leaving Off has to go through On.
void RocketRayController::SetState(States value) {
    if (value == state)
        return;
    state = value;
    switch (value) {
        case States::Off:
            gameObject()->SetActive(false);
            Show(circleDefault.get(), false);
            Show(circleReload.get(), false);
            break;
        case States::Available:
            SetColor(defaultColor);
            circle = circleDefault;
            Show(circle.get(), true);
            Show(circleReload.get(), false);
            break;
        case States::Unavailable:
            // With the stick at rest the end point sits 2 units ahead of the turret; without an
            // owner or turret the previous point stays.
            if (const VehicleController* vehicle = owner.get())
                if (const engine::Transform* turret = vehicle->Turret())
                    SetTargetPosition(turret->position() + turret->forward() * UNAVAILABLE_OFFSET);
            SetColor(reloadColor);
            // Chosen before PlaceCircle, which moves whichever circle is current.
            circle = circleReload;
            Show(circleDefault.get(), false);
            Show(circleReload.get(), true);
            PlaceCircle();
            ShapeArc();
            break;
        case States::On:
            gameObject()->SetActive(true);
            break;
    }
}

// Gives 0 without an owner, a table or the key. A zero sticking radius turns sticking off in
// NearestEnemy, and a zero arc height flattens the arc.
float RocketRayController::OwnerTuning(VariablesCollectionFloatEnum key) const {
    const VariablesCollectionData* tuning = owner ? owner->VariablesCD() : nullptr;
    return VariablesCollectionData::Has(tuning, key) ? tuning->Item(key, 0) : 0;
}

VehicleController* RocketRayController::NearestEnemy(engine::Vector3 centre, float radius) const {
    if (!owner || radius <= 0)
        return nullptr;
    VehicleController* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(centre, radius, owner->EnemyLayerMask())) {
        auto* vehicle = collider ? collider->GetComponentInParent<VehicleController>() : nullptr;
        if (vehicle == nullptr || vehicle == owner.get() || !vehicle->IsAvailable() || !vehicle->IsVisible())
            continue;
        // Measured to the ship's position, although the overlap test works on colliders. A ship
        // with several colliders may come up repeatedly, which changes nothing as only a smaller
        // distance replaces the best.
        const float distance = engine::Vector3::Distance(centre, vehicle->transform()->position());
        if (distance < best) {
            best = distance;
            nearest = vehicle;
        }
    }
    return nearest;
}

void RocketRayController::LateUpdate() {
    if (state == States::Off || !owner)
        return;
    const engine::Vector2 axis = ConsumableAxis();
    SetState(axis.magnitude() > 0 ? States::Available : States::Unavailable);
    if (state == States::Available) {
        // The tilt sets the goal and the offset eases towards it: tilt 0.5 with flight distance 80
        // aims for 40, and from 0 a 0.1 s frame moves it to 12, the next to 20.4. The clamp to 1
        // stops a long frame from overshooting.
        const float reach = consumable ? axis.magnitude() * consumable->Info().flightDistance : 0;
        offsetRay =
            offsetRay + (reach - offsetRay) * std::clamp(engine::Time::deltaTime() * REACH_RATE, 0.0F, 1.0F);
    } else {
        // The next aim grows out from the ship again instead of resuming at the old reach.
        offsetRay = 0;
    }
    const ::VehicleParameters* parameters = owner->VehicleParameters();
    const engine::Transform* cannon = parameters ? (*parameters)[InnerTransformEnum::RocketCannon] : nullptr;
    if (cannon == nullptr)
        cannon = owner->transform();
    engine::Vector3 base = cannon->position();
    // Height comes from the ship and not from the cannon, and the forward vector loses its y, so
    // the aim point moves on a level plane.
    base.y = owner->transform()->position().y + BASE_HEIGHT;
    engine::Vector3 flat = cannon->forward();
    flat.y = 0;
    mouseWorldPosition = base + flat * offsetRay;
    if (VehicleController* enemy = NearestEnemy(
            mouseWorldPosition, OwnerTuning(VariablesCollectionFloatEnum::RocketStickingRadius))) {
        // Takes the enemy's place on the map but a fixed height, so the circle does not follow the
        // ship's own y.
        engine::Vector3 stuck = enemy->transform()->position();
        stuck.y = STUCK_HEIGHT;
        SetTargetPosition(stuck);
    } else {
        SetTargetPosition(mouseWorldPosition);
    }
    PlaceCircle();
    ShapeArc();
}

// There is no current circle until the state has first become Available or Unavailable.
void RocketRayController::PlaceCircle() {
    engine::Transform* end = circle.get();
    if (end == nullptr)
        return;
    end->SetPosition(TargetPosition());
    end->SetLocalScale(engine::Vector3(circleRadius, 1, circleRadius));
}

// The arc is brought to the target's height before the distance is taken, so its length is the
// level distance: from (0, 3, 0) to (30, 0.5, 40) it is 50. Its own transform serves if Init has
// not cached one.
void RocketRayController::ShapeArc() {
    engine::Transform* arc = cachedTransform ? cachedTransform.get() : transform();
    engine::Vector3 position = arc->position();
    position.y = TargetPosition().y;
    arc->SetPosition(position);
    arc->SetLocalScale(engine::Vector3(ARC_WIDTH, OwnerTuning(VariablesCollectionFloatEnum::RocketArcHeight),
                                       engine::Vector3::Distance(arc->position(), TargetPosition())));
}

// Projects the mouse onto the horizontal plane through this object. Zero is returned without a
// battle camera or when the ray misses the plane, so a caller cannot tell these cases from a hit
// at the origin.
engine::Vector3 RocketRayController::GetWorldPoint() const {
    engine::Transform* cameraTransform = VehicleLinks::battleCamera();
    const engine::Camera* camera =
        cameraTransform ? cameraTransform->GetComponent<engine::Camera>() : nullptr;
    if (camera == nullptr)
        return engine::Vector3::zero();
    const engine::Vector2 mouse = engine::Input::mousePosition();
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(mouse.x, mouse.y, 0));
    const engine::Plane ground(engine::Vector3::up(), transform()->position());
    float enter = 0;
    return ground.Raycast(ray, enter) ? ray.GetPoint(enter) : engine::Vector3::zero();
}
