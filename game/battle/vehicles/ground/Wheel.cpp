/*
 * Runs a vehicle's wheels: their ground contact, suspension travel and steering angle. Awake
 * measures the radius, records the rest position in the vehicle's frame and inserts wrapper
 * transforms for the track joint and the steering. Each Update then casts a ray down from that
 * rest position and, at the highest detail level, eases the wheel towards the target the ray gave.
 * Turn is driven from outside, and the helpers at the end answer questions about whole lists of
 * wheels.
 */
#include "game/battle/vehicles/ground/Wheel.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(Wheel, "Wheel");
ENGINE_REGISTER_COMPONENT(SmartWheelCV, "SmartWheelCV");

using engine::Vector3;

namespace {

bool HitsTerrain(const engine::RaycastHit& hit) {
    return hit.collider != nullptr && MiscTools::CheckIfLayerInMask(BattleRegistry::TerrainLayerMask(),
                                                                    hit.collider->gameObject()->layer());
}

}  // namespace

bool Wheel::TryGetGroundTouchHit(Vector3& point, Vector3& normal) const {
    // Both outputs are written even when the result is false, so callers use them just after a
    // true result. That needs terrain within suspension reach, not merely somewhere along the ray.
    point = hit.point;
    normal = hit.normal;
    return isHitGround && isTouchedSomething;
}

float Wheel::CalulateRayCastLenght() const {
    return radius + raycastLength + trackThickness;
}

bool Wheel::CheckMode(Mode value) const {
    // True when at least one flag is shared, so asking for two flags at once does not require
    // both.
    return (static_cast<int32_t>(mode) & static_cast<int32_t>(value)) != 0;
}

Vector3 Wheel::InitialCenter() const {
    // Follows the vehicle but not the suspension: the stored point is in the root's frame, so
    // moving the wheel doesn't shift the origin of its next ray.
    return rootTransform ? rootTransform->TransformPoint(initialCenterLocalToParent)
                         : initialCenterLocalToParent;
}

Vector3 Wheel::WheelEndPoint() const {
    return InitialCenter() - transform()->up() * radius;
}

void Wheel::Turn(float value) {
    // Compared with the last accepted value, not the last one offered, so a slow drift gets
    // through once it adds up to 0.01.
    if (std::fabs(value - storedTurnValue) < 0.01F)
        return;
    storedTurnValue = value;
    float turned = value;
    // On vehicles other than the main one an accepted call moves the angle by at most 0.05: a jump
    // from 0 to 0.2 stores 0.2 but steers 0.05.
    if (!tankController || !tankController->IsMain())
        turned = engine::Mathf::MoveTowards(currentTurnValue, value, 0.05F);
    currentTurnValue = turned;
    if (!CheckMode(Mode::Turning) || !steeringWrapper)
        return;
    // The angle is absolute, so the previous one is cleared first; otherwise the turns would add
    // up.
    steeringWrapper->SetLocalRotation(engine::Quaternion::identity());
    const engine::Transform* parent = steeringWrapper->parent();
    const Vector3 axis = parent ? parent->up() : Vector3::up();
    // The clamp keeps asin within its domain, outside which it gives NaN. A value of 0.5 makes 30
    // degrees before the ratio.
    const float angle = std::asin(engine::Mathf::Clamp(currentTurnValue, -1.0F, 1.0F)) *
                        engine::Mathf::Rad2Deg * STEERING_RATIO;
    steeringWrapper->SetRotation(engine::Quaternion::AngleAxis(angle, axis) * steeringWrapper->rotation());
}

bool Wheel::CheckHitBetweenOtherWheel(const Wheel& other) const {
    if (!raycastEnabled || !other.raycastEnabled)
        return false;
    const Vector3 from = WheelEndPoint();
    const Vector3 line = other.WheelEndPoint() - from;
    const float length = line.magnitude();
    // Wheels at the same point have no direction between them, and dividing by the length below
    // would be a division by zero.
    if (length <= 0)
        return false;
    engine::RaycastHit crossed;
    return engine::Physics::Raycast(from, line / length, crossed, length, BattleRegistry::TerrainLayerMask());
}

// Result 0 means no work, 1 the ground ray alone, 2 the ray and the moving wheel. Level 2 is
// decided first, so it applies even when raycastEnabled is off.
int Wheel::SuspensionPerformance() const {
    if (!tankController || !tankController->IsMine())
        return 0;
    const int damped = GameData::IsGame(Game::NovaRidge) ? 2 : 3;
    if (Settings::GraphicsLevel() > damped && tankController->IsMain())
        return 2;
    return raycastEnabled ? 1 : 0;
}

void Wheel::GroundRay() {
    const float length = CalulateRayCastLenght();
    const Vector3 origin = InitialCenter();
    const Vector3 up = rootTransform ? rootTransform->up() : Vector3::up();
    const int mask =
        tankController ? tankController->HitExceptSelfLayer() : engine::Physics::DefaultRaycastLayers;
    engine::RaycastHit found;
    // A length of zero or less counts as a miss without casting.
    const bool any = length > 0 && engine::Physics::Raycast(origin, -up, found, length, mask);
    // A miss clears the old hit, so no earlier contact point lingers.
    hit = any ? found : engine::RaycastHit{};
    isHitGround = any && HitsTerrain(hit);
    // With radius 0.4, suspension 0.2 and track 0.1 the reach is 0.7. Ground 0.6 below the centre
    // puts the target 0.1 below it; beyond the reach the wheel hangs the full 0.2 below. The ray
    // may be longer than this, so terrain can be hit without being touched.
    const float reach = suspensionLength + radius + trackThickness;
    isTouchedSomething = any && (hit.point - origin).sqrMagnitude() < reach * reach;
    targetPosition =
        isTouchedSomething ? hit.point + up * (radius + trackThickness) : origin - up * suspensionLength;
}

void Wheel::Damping() {
    // Such a wheel is its own reference frame. Moving it would move the ray's origin too, and in
    // the air it would sink further each frame.
    if (useMyTransform)
        return;
    transform()->SetPosition(
        Vector3::Lerp(transform()->position(), targetPosition, dampSmoothing * engine::Time::deltaTime()));
    // The joint's wrapper is not a child of the wheel, so it has to be carried along by hand.
    if (caterpillarJointWrapper)
        caterpillarJointWrapper->SetPosition(transform()->position());
}

engine::Transform* Wheel::Wrap(engine::Transform& wrapped, engine::Transform& placeAt,
                               const std::string& prefix) {
    engine::Transform* parent = wrapped.parent();
    engine::Transform* wrapper =
        engine::GameObject::Create(prefix + wrapped.gameObject()->name())->transform();
    // Being a child of placeAt for a moment gives the wrapper that transform's position and
    // rotation. It must move out to the old parent before wrapped goes under it, because for
    // steering wrapped and placeAt are the same transform and would otherwise contain each other.
    wrapper->SetParent(&placeAt, false);
    wrapper->SetLocalPosition(Vector3::zero());
    wrapper->SetLocalRotation(engine::Quaternion::identity());
    wrapper->SetParent(parent, true);
    wrapped.SetParent(wrapper, true);
    return wrapper;
}

void Wheel::WrapNearestJoint() {
    engine::Transform* joints = rootTransform ? rootTransform->Find(SUSPENSION_JOINTS_PATH) : nullptr;
    if (!joints)
        return;
    engine::Transform* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < joints->childCount(); ++i) {
        engine::Transform* joint = joints->GetChild(i);
        const std::string& name = joint->gameObject()->name();
        // A wrapper keeps the joint's name after its prefix, digit included, so it has to be
        // skipped by prefix. A joint already wrapped is no longer a direct child, so two wheels
        // can't claim the same one.
        if (name.starts_with(JOINT_WRAPPER_PREFIX) || name.empty() ||
            !std::isdigit(static_cast<unsigned char>(name.back())))
            continue;
        const float distance = (joint->position() - transform()->position()).magnitude();
        // The strict comparison lets the earlier child win a tie.
        if (distance < nearestDistance) {
            nearest = joint;
            nearestDistance = distance;
        }
    }
    // Wrapping waits until the loop is over, since it changes the child list being walked.
    if (nearest)
        caterpillarJointWrapper = Wrap(*nearest, *transform(), JOINT_WRAPPER_PREFIX);
    hasCaterpillars = nearest != nullptr;
}

void Wheel::Awake() {
    engine::Transform* root = transform()->root();
    tankController = root->gameObject()->GetComponentInParent<TankController>();
    rootTransform = tankController ? tankController->transform() : root;
    const auto* renderer = GetComponentInChildren<engine::MeshRenderer>();
    // Half the height of the renderer's world bounds, taken once at waking; without a renderer the
    // default applies.
    radius = renderer ? renderer->WorldBounds().extents().y : DEFAULT_RADIUS;
    initialCenterLocalToParent = rootTransform->InverseTransformPoint(transform()->position());
    WrapNearestJoint();
    if (CheckMode(Mode::Turning))
        steeringWrapper = Wrap(*transform(), *transform(), STEERING_WRAPPER_PREFIX);
    // Comes last because the joint search above needs the vehicle's root. From here the wheel is
    // its own root and its centre is its current position.
    if (useMyTransform) {
        rootTransform = transform();
        initialCenterLocalToParent = rootTransform->InverseTransformPoint(transform()->position());
    }
}

void Wheel::Update() {
    if (GameData::IsGame(Game::CinderVale))
        return;
    const int level = SuspensionPerformance();
    // At level 0 the contact flags keep whatever they last held.
    if (level >= 1)
        GroundRay();
    if (level == 2)
        Damping();
}

void Wheel::Fields(engine::FieldVisitor& f) {
    f("mode", mode);
    f("raycastEnabled", raycastEnabled);
    f("raycastLength", raycastLength);
    f("suspensionLength", suspensionLength);
    f("trackThickness", trackThickness);
    f("dampSmoothing", dampSmoothing);
    f("useMyTransform", useMyTransform);
}

void SmartWheelCV::CalculateMutationLevel(float time) {
    mutationLevel = mutationOverTimeWithoutGroun.Evaluate(time);
}

float SmartWheelCV::CalulateRayCastLenght() const {
    const float length = Wheel::CalulateRayCastLenght();
    // A level of 0.25 leaves a quarter of the ray. At 0 the length is 0, and outside 0 to 1 the
    // error is logged and the full length used.
    if (mutationLevel >= 0 && mutationLevel <= 1)
        return length * mutationLevel;
    engine::Debug::LogError("Uncorrect mutation curve in " + gameObject()->name());
    return length;
}

void SmartWheelCV::Fields(engine::FieldVisitor& f) {
    // The base fields go first; without this call the mode and suspension settings would not be
    // visited for this type.
    Wheel::Fields(f);
    f("mutationOverTimeWithoutGroun", mutationOverTimeWithoutGroun);
    f("mutationLevel", mutationLevel);
}

namespace SmartWheelCVExtensions {

void ReloadMutationLevel(const std::vector<engine::Ref<SmartWheelCV>>& wheels, float time) {
    for (const engine::Ref<SmartWheelCV>& wheel : wheels)
        if (wheel)
            wheel->CalculateMutationLevel(time);
}

}  // namespace SmartWheelCVExtensions

namespace WheelExtensions {

bool CheckHits(const std::vector<engine::Ref<Wheel>>& wheels, bool needCheckBetweenWheels) {
    // The cheap pass comes first: it uses the wheels' stored results and casts no new rays.
    for (const engine::Ref<Wheel>& wheel : wheels)
        if (wheel && wheel->IsHitGround())
            return true;
    if (wheels.empty() || !needCheckBetweenWheels)
        return false;
    // Catches a ridge that rises between wheels which all hang free. Pairs are tried in both
    // directions, so four wheels may cost up to twelve rays before the answer is no.
    for (std::size_t i = 0; i < wheels.size(); ++i)
        for (std::size_t j = 0; j < wheels.size(); ++j)
            if (i != j && wheels[i] && wheels[j] && wheels[i]->CheckHitBetweenOtherWheel(*wheels[j]))
                return true;
    return false;
}

}  // namespace WheelExtensions
