/*
 * Turns the controls into motion once per physics step and supplies what surrounds that drive: the
 * ground check, collision and explosion sounds, the burn mark, body outline points and the launch
 * of pooled shells. A step reads throttle and steering, works in the tank's local space and writes
 * velocities back to the rigidbody, or pulls the tank down when it has no footing. Collision
 * callbacks reach that step through the counters pressedAhead and pressedBehind, which hold back
 * the drive into scenery and run down by one per step. Child transforms are searched for by path
 * and kept in their own caches.
 */
#include "game/battle/vehicles/ground/TankController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/Script.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/ground/TankSpawn.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/decals/Decal.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(TankController, "TankController");

namespace {

// Slower than this the tank is asked to stand, and its forward speed is held at 0.
constexpr float STANDING_SPEED = 0.05F;
// A turn asked below this is left to the physics.
constexpr float TURN_THRESHOLD = 0.1F;
// Sideways drift survives only within this angle of the heading.
constexpr float DRIFT_ANGLE = 5;
// Scales the wanted turn to the yaw rate written to the body: top speed 10, qualifier 1.2 and a
// steering input of 1 want a turn of 12, which becomes 12 * 0.03 = 0.36.
constexpr float YAW_RATE_RATIO = 0.03F;
constexpr float ZOOM_ROTATION_RATIO = 0.5F;
// The turn's share in the engine noise. At top speed 10, a speed of 5 and a turn of 12 give 0.5 +
// 0.5 * 1.2 = 1.1, so the noise value can pass 1.
constexpr float TURN_NOISE_RATIO = 0.5F;
// Scenery presses the nose (or tail) when its contact faces the tank within about 37 degrees of it: a wall,
// not a ramp it could climb.
constexpr float PRESS_COSINE = 0.8F;
// A press counts this many physics steps on.
constexpr int PRESS_STEPS = 25;
// Airborne, the tank is pulled down this hard, and more the more it is tilted.
constexpr float AIRBORNE_PULL = 45;

}  // namespace

// Runs before the constructor body of a derived tank, so a spawn part that one hands over, as
// TankControllerBQ does, comes after this one.
TankController::TankController() {
    UsePart(std::make_unique<TankSpawn>(*this));
}

void TankController::MovePlayer() {
    if (!IsMine() || !IsAvailable())
        return;
    // Without a body the step ends here, before EndPressStep, so the press counters stand still
    // too.
    engine::Rigidbody* rigidbody = Hull();
    if (rigidbody == nullptr)
        return;
    // Written at every step, so a changed centerOfMass takes effect at the next one.
    rigidbody->SetCenterOfMass(centerOfMass);
    const float maxSpeed = MaxSpeed();
    // The sign is kept: top speed 10 and an axis of -0.5 give -5, which DriveSpeed and the
    // inverted steering below read as backing.
    curSpeed = maxSpeed * YAxisControl();
    if (std::abs(curSpeed) > MOVEMENT_SPEED_THRESHOLD)
        MarkActivity("MovePlayer");
    // The turn is still the previous step's here. A tank without a top speed makes no noise rather than
    // one that is not a number.
    SetEngineNoise(maxSpeed == 0 ? 0.0F
                                 : std::abs(curSpeed / maxSpeed) +
                                       TURN_NOISE_RATIO * std::abs(curMaxRotationSpeed / maxSpeed));
    curMaxRotationSpeed = VehicleLinks::isCameraZoomed() ? ZoomRotationSpeed() : RotationSpeed();
    if (std::abs(curMaxRotationSpeed) > MOVEMENT_SPEED_THRESHOLD)
        MarkActivity("MovePlayer");

    engine::Transform* own = transform();
    // Both must hold: wheels with footing and a nose within the climbable pitch. A tank reared up
    // against a wall therefore takes the else branch, even with wheels touching, and is pulled
    // down instead of driven.
    if (IsOnGround() && !TooSteepToDrive(own->forward())) {
        // Only the owner's copy gets here, whose velocities are its body's.
        requiredLocalVelocity = own->InverseTransformDirection(rigidbody->velocity());
        // Replaces the forward part alone; the sideways and vertical parts stay as physics left
        // them. Below the standing speed it is set to 0, which keeps a resting tank from rolling
        // along its heading on a slope.
        requiredLocalVelocity.z =
            std::abs(curSpeed) > STANDING_SPEED ? DriveSpeed(curSpeed, requiredLocalVelocity.z) : 0.0F;
        // Compares the heading with the velocity as it was before this step's write. Backing
        // straight gives an angle near 180, so sideways speed is dropped then as well.
        if (engine::Vector3::Angle(own->forward(), rigidbody->velocity()) > DRIFT_ANGLE)
            requiredLocalVelocity.x = 0;
        rigidbody->SetVelocity(own->TransformDirection(requiredLocalVelocity));
        // Below the threshold no angular velocity is written, so a spin from a knock carries on by
        // itself.
        if (std::abs(curMaxRotationSpeed) > TURN_THRESHOLD) {
            // With the invert setting on, the yaw changes sign while backing; driving forward or
            // standing it is never flipped.
            const float direction = curSpeed < 0 && ProfileInfo::isInvert ? -1.0F : 1.0F;
            // Read first so that the pitch and roll rates survive; the next line replaces yaw
            // alone.
            requiredLocalAngularVelocity = own->InverseTransformDirection(rigidbody->angularVelocity());
            requiredLocalAngularVelocity.y = direction * curMaxRotationSpeed * YAW_RATE_RATIO;
            rigidbody->SetAngularVelocity(own->TransformDirection(requiredLocalAngularVelocity));
        }
    } else {
        // The sum is world down minus the tank's own up. Upright that gives 2 * 45 = 90 straight
        // down, on its side 45 down and 45 toward the belly, and fully overturned nothing.
        rigidbody->AddForce((engine::Vector3::down() - own->up()) * AIRBORNE_PULL,
                            engine::ForceMode::Acceleration);
    }
    // Comes after DriveSpeed has read the counters, so a press noted at 25 holds back 25 steps:
    // the first reads 25, the last reads 1. Airborne steps count too.
    EndPressStep();
    StoreVehiclePosition();
}

// The y of a unit heading is the sine of its pitch, so it is compared with the sine of the slope
// limit and no arcsine is needed; a pitch of 30 degrees gives 0.5. The limit is computed once, at
// the first call.
bool TankController::TooSteepToDrive(engine::Vector3 forward) {
    static const float steepest = std::sin(MapNavMesh::GROUND_SLOPE * engine::Mathf::Deg2Rad);
    return std::abs(forward.normalized().y) > steepest;
}

// Pressed ahead, wanted 10 and now 2 give 2, and now -1 gives 0, so the push back is not turned
// into a reverse drive. Backing mirrors it: wanted -10 and now -2 give -2. A press at the other
// end does not count, so a tank with its nose to a wall can back off at full speed.
float TankController::DriveSpeed(float wanted, float now) const {
    if (wanted > 0 && pressedAhead > 0)
        return std::min(wanted, std::max(now, 0.0F));
    if (wanted < 0 && pressedBehind > 0)
        return std::max(wanted, std::min(now, 0.0F));
    return wanted;
}

void TankController::EndPressStep() {
    pressedAhead = std::max(pressedAhead - 1, 0);
    pressedBehind = std::max(pressedBehind - 1, 0);
}

// Called on entering and on staying in contact. Anything with a rigidbody, such as another
// vehicle, is left out, as is terrain, since neither should limit the drive.
void TankController::NotePress(const engine::Collision& collision) {
    if (collision.rigidbody != nullptr || collision.gameObject == nullptr ||
        collision.gameObject->layer() == terrainLayer)
        return;
    const engine::Vector3 forward = transform()->forward();
    for (const engine::ContactPoint& contact : collision.contacts) {
        // The normal points from the scenery toward the tank, so a wall dead ahead gives -1 and
        // one behind gives 1. A wall met at 45 degrees gives about -0.71 and is not noted.
        const float facing = engine::Vector3::Dot(contact.normal, forward);
        // Refills the counter rather than adding to it, so several contacts or long contact never
        // hold the tank for more than the set steps.
        if (facing < -PRESS_COSINE)
            pressedAhead = PRESS_STEPS;
        if (facing > PRESS_COSINE)
            pressedBehind = PRESS_STEPS;
    }
}

// The base's cached body comes first. The fallback keeps what it finds, searches again while it
// has nothing, and can still return null, which callers must test.
engine::Rigidbody* TankController::Hull() {
    if (engine::Rigidbody* cached = CachedRigidbody())
        return cached;
    if (!hull)
        hull = GetComponent<engine::Rigidbody>();
    return hull.get();
}

bool TankController::IsOnGround() {
    if (cachedIsOnGround.IsUpdated())
        return cachedIsOnGround.LastValue();
    // The argument is evaluated before the call, so the early return above is what spares the
    // wheel checks on later reads.
    return cachedIsOnGround.GetUpdatedValue(CheckIsOnGround());
}

bool TankController::CheckIsOnGround() {
    return !IsMine() || WheelExtensions::CheckHits(wheels, true);
}

engine::AudioClip* TankController::CollisionSound() {
    if (collisionSounds.empty())
        return nullptr;
    // A cosmetic pick: it draws on the presentation's numbers, not the battle's.
    const int index = MiscTools::presentationRandom->Next(0, static_cast<int>(collisionSounds.size()));
    return collisionSounds[static_cast<std::size_t>(index)].get();
}

// Follows the top speed, not the current one, so a standing tank can turn on the spot.
float TankController::RotationSpeed() {
    return MaxSpeed() * rotationSpeedQualifier * XAxisControl();
}

// Goes through the virtual RotationSpeed, so a tank that overrides that one has its zoomed turn
// halved as well.
float TankController::ZoomRotationSpeed() {
    return RotationSpeed() * ZOOM_ROTATION_RATIO;
}

void TankController::PlayCollisionSound(const engine::Collision& collision) {
    if (collision.relativeVelocity.magnitude() <= COLLISION_SOUND_SPEED || collision.gameObject == nullptr ||
        !MiscTools::CheckIfLayerInMask(OthersLayerMask(), collision.gameObject->layer()))
        return;
    if (engine::AudioClip* clip = CollisionSound())
        AudioDispatcher::PlayClipAtPosition(clip, transform()->position(), 1.0F, nullptr);
}

void TankController::Explode() {
    // Once a life, as the explosion itself.
    if (setDecalOnExplode && IsAvailable()) {
        if (HV::DecalSystem::Decal* decal = destroyDecal.get())
            if (engine::GameObject* mark = decal->Build())
                HV::DecalSystem::FadeAndDestroy(mark, static_cast<float>(GameDataOptions::meshDamageFadeOut));
    }
    // Runs whether or not a mark was made, and after it, so the test above sees the availability
    // from before the base explosion.
    VehicleController::Explode();
}

// A child that was not found is not remembered as missing: the cache stays empty and the next call
// searches again. The caches are mutable so that the const getters can fill them.
engine::Transform* TankController::Child(engine::Ref<engine::Transform>& cache, std::string_view path) const {
    if (!cache)
        cache = transform()->Find(std::string(path));
    return cache.get();
}

engine::Transform* TankController::Turret() const {
    return turret ? turret.get() : Child(turretFound, "Body/Turret");
}

engine::Transform* TankController::ShotPoint() const {
    if (engine::Transform* set = ShotPointField())
        return set;
    return Child(shotPointFound, "Body/Turret/ShotPoint");
}

engine::Transform* TankController::CannonEnd() const {
    return Child(cannonEnd, "Body/Turret/CannonEnd");
}

engine::Transform* TankController::IndicatorPoint() const {
    return Child(indicatorPoint, "IndicatorPoint");
}

engine::Transform* TankController::CritZones() const {
    return Child(critZones, "CritZones");
}

engine::GameObject* TankController::Bumper() const {
    engine::Transform* found = Child(bumper, "Body/Bumper");
    return found ? found->gameObject() : nullptr;
}

engine::GameObject* TankController::Shadow() const {
    engine::Transform* found = Child(shadow, "Shadow");
    return found ? found->gameObject() : nullptr;
}

float TankController::SpeedRatioLegacy() const {
    return SpeedRatioLegacy(GameData::CurInterface());
}

// Takes the title as an argument, so a ratio can be asked for a title other than the running one.
// A new tank title needs its own case, or the call throws.
float TankController::SpeedRatioLegacy(Interface title) {
    switch (title) {
        case Interface::CinderVale:
            return CV_SPEED_RATIO;
        case Interface::NovaRidge:
            return NR_SPEED_RATIO;
        case Interface::JollyGrove:
            return JG_SPEED_RATIO;
        case Interface::Velmora:
            return VM_SPEED_RATIO;
        case Interface::GrimHammer:
            return GH_SPEED_RATIO;
        case Interface::BeastQuarrels:
            return 12;
        default:
            throw std::out_of_range(engine::EnumName(title) +
                                    " case is not defined in TankController.SpeedRatioLegacy!");
    }
}

void TankController::CollectBodyBoundPoints() {
    engine::Transform* mesh = BodyMeshTransform();
    const auto* renderer = mesh ? mesh->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    // Without a mesh or renderer a default box stands in, so the list still ends up with eight
    // points.
    const engine::Bounds bounds = renderer ? renderer->meshBounds() : engine::Bounds();
    const engine::Vector3 min = bounds.min();
    const engine::Vector3 max = bounds.max();
    const engine::Vector3 centre = bounds.center();
    const float y = centre.y;
    // A box from (-1, 0, -2) to (1, 2, 2) has its centre at (0, 1, 0) and gives the corners (-1,
    // 1, -2), (-1, 1, 2), (1, 1, 2), (1, 1, -2), then (-1, 1, 0), (1, 1, 0), (0, 1, -2), (0, 1,
    // 2). Callers may rely on this order, so keep it.
    bodyBoundPoints = {{min.x, y, min.z},    {min.x, y, max.z},    {max.x, y, max.z},
                       {max.x, y, min.z},    {min.x, y, centre.z}, {max.x, y, centre.z},
                       {centre.x, y, min.z}, {centre.x, y, max.z}};
}

void TankController::BoundPointsToList(std::vector<engine::Vector3>& points) {
    points.clear();
    engine::Transform* body = Body();
    // Without a body the points are handed on as stored, not in world space.
    for (const engine::Vector3& point : bodyBoundPoints)
        points.push_back(body ? body->TransformPoint(point) : point);
}

void TankController::Fields(engine::FieldVisitor& f) {
    // The base's fields are visited first. The strings below are separate from the members, so
    // renaming a member does not change the name its value goes by.
    VehicleController::Fields(f);
    f("tankHitPrefab", tankHitPrefab);
    f("terrainHitPrefab", terrainHitPrefab);
    f("collisionSounds", collisionSounds);
    f("destroyDecal", destroyDecal);
    f("centerOfMass", centerOfMass);
    f("rotationSpeedQualifier", rotationSpeedQualifier);
    f("shotPrefab", shotPrefab);
    f("hitPrefab", hitPrefab);
    f("shootEffectPoints", shootEffectPoints);
    f("shotSound", shotSound);
    f("blowSound", blowSound);
    f("shotCorrection", shotCorrection);
}

void TankController::LaunchPooledShell(const std::string& prefab, engine::Vector3 position,
                                       engine::Quaternion rotation, ShellDamage damage) {
    constexpr float SHOT_VOLUME = 1.1F;
    // The callback may run after this method has returned, so it holds a reference it can test
    // instead of a bare this; the damage kind is copied in.
    engine::Ref<TankController> self(this);
    ShellPoolManager::GetShell(prefab, position, rotation, [self, damage](Shell* shell) {
        TankController* tank = self.get();
        if (shell == nullptr || tank == nullptr || tank->IsDestroyed())
            return;
        if (engine::Animation* animation = tank->shootAnimation.get())
            animation->Play();
        engine::Transform* cannonEnd = tank->CannonEnd();
        if (cannonEnd != nullptr && tank->shotPrefab)
            EffectPoolDispatcher::GetFromPool(tank->shotPrefab.get(), cannonEnd->position(),
                                              cannonEnd->rotation(), true, cannonEnd);
        // Must precede Activate, which sends the shell off. The speed is the tank's when the shell
        // is ready, not when it was asked for.
        shell->SetOwnerSpeed(tank->ShellOwnerSpeed());
        tank->continuousFire = false;
        // A tank without a record fires a recorded shell with 0 damage rather than reading through
        // null.
        const int attack = damage == ShellDamage::WithEffects ? tank->Attack()
                           : tank->data                       ? tank->data->attack
                                                              : 0;
        shell->Activate(*tank, attack, tank->HitMask(), -1, GunShellInfo::ShellType::Usual);
        if (engine::Transform* point = tank->ShotPoint())
            AudioDispatcher::PlayClipAtPosition(tank->shotSound.get(), point->position(), SHOT_VOLUME,
                                                nullptr);
    });
}

void TankController::AnnounceBurstToAll() {
    if (!data)
        return;
    // The first number is the player id that ReplaysBurst matches; the second is the shell type as
    // an integer.
    EventInfo_II info(PlayerId(), static_cast<int>(primaryShellInfo.type));
    Dispatcher::Send<EventId::StartBurstFire>(info, Dispatcher::EventTargetType::ToAll);
}

// The owner's own copy is turned away because it fired the burst itself. A matching id is not
// enough: a burst for a tank owned by actor 3 but sent by actor 5 is logged and dropped.
bool TankController::ReplaysBurst(const EventInfo_II& info) {
    if (!data || info.int1 != PlayerId() || IsMine())
        return false;
    if (Dispatcher::Sender() != OwnerId()) {
        engine::Debug::LogWarning(
            core::Format("A shot of tank {0} announced by actor {1}, not its owner {2}, is ignored.",
                         PlayerId(), Dispatcher::Sender(), OwnerId()));
        return false;
    }
    return IsMain() || Settings::GraphicsLevel() > 0;
}

void TankController::PlayBlowSound(EventInfo_U& info) {
    constexpr float BLOW_VOLUME = 1.2F;
    // The event may concern any tank, so the first object must be this tank's id. Emptiness and
    // type are tested before the value is read.
    const bool mine =
        !info.objects.empty() && info.objects[0].IsInt() && info.objects[0].AsInt() == PlayerId();
    if (!mine)
        return;
    const auto hit = ShellHitDispatcher::ReadShellHit(info, Dispatcher::Sender());
    if (!hit)
        return;
    // The hit position is in the tank's local space, so the clip sounds at the struck spot
    // wherever this copy stands now.
    AudioDispatcher::PlayClipAtPosition(blowSound.get(), transform()->TransformPoint(hit->position),
                                        BLOW_VOLUME, nullptr);
}

void TankController::PlayExplosionSoundHere() {
    constexpr float EXPLOSION_VOLUME = 1.2F;
    engine::Transform* at = IsMain() ? VehicleLinks::battleCamera() : transform();
    if (at != nullptr)
        AudioDispatcher::PlayClipAtPosition(explosionSound.get(), at->position(), EXPLOSION_VOLUME, at);
}
