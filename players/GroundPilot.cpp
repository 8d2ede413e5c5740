#include "players/GroundPilot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/cameras/BattleCamera.h"
#include "game/data/GameData.h"
#include "game/tutorials/core/BattleTutorial.h"
#include "players/HeadlessPlayer.h"
#include "players/ShipPilot.h"

namespace deepreign {
namespace {

constexpr std::string_view THROTTLE = "Move Forward/Backward";
constexpr std::string_view STEER = "Turn Left/Right";
constexpr std::string_view TURRET = "Turret Rotation";
constexpr std::string_view TURRET_Y = "Turret Rotation Y";
constexpr std::string_view FIRE = "Fire Primary";
constexpr std::string_view AIM_FIRE = "Aim Fire Primary";
constexpr std::string_view ROCKETS = "Fire1";
constexpr std::string_view CONSUMABLE_ATTACK = "Consumable Attack";
constexpr std::string_view AXES[] = {THROTTLE, STEER, TURRET, TURRET_Y};

// World yaw in degrees: 0 along +z, 90 along +x (a right turn seen from above).
float Yaw(engine::Vector3 direction) {
    return std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
}

float Flat(engine::Vector3 from, engine::Vector3 to) {
    return engine::Vector2(to.x - from.x, to.z - from.z).magnitude();
}

// Degrees to turn from `forward` to face `to` from `from`: positive to the right.
float TurnTowards(engine::Vector3 forward, engine::Vector3 from, engine::Vector3 to) {
    return engine::Mathf::DeltaAngle(Yaw(forward), Yaw(to - from));
}

float Proportion(float degrees, float full) {
    return std::clamp(degrees / full, -1.0F, 1.0F);
}

// A stick held fully over towards the world yaw, as the screen turned by the camera's yaw shows it.
engine::Vector2 StickTowards(float worldYaw, float cameraYaw) {
    const float angle = (worldYaw - cameraYaw) * engine::Mathf::Deg2Rad;
    return {std::sin(angle), std::cos(angle)};
}

}  // namespace

std::vector<engine::Vector3> GroundWay(engine::Vector3 from, engine::Vector3 to) {
    engine::NavMeshPath path;
    const int walkable = 1 << (engine::NavMesh::GetAreaFromName("Walkable") % 32);
    if (!engine::NavMesh::CalculatePath(from, to, walkable, path) || path.corners().empty()) {
        engine::NavMeshHit near;
        if (!engine::NavMesh::SamplePosition(to, near, OFF_MESH_REACH, walkable) ||
            !engine::NavMesh::CalculatePath(from, near.position, walkable, path) || path.corners().empty())
            return {};
    }
    return {path.corners().begin() + 1, path.corners().end()};
}

void PassCorners(std::vector<engine::Vector3>& way, engine::Vector3 at, float reached) {
    const auto ahead = std::find_if(
        way.begin(), way.end(), [&](const engine::Vector3& corner) { return Flat(at, corner) > reached; });
    way.erase(way.begin(), ahead);
}

GroundHandsKind GroundHandsOfTitle() {
    if (GameData::IsGame(Game::BeastQuarrels))
        return GroundHandsKind::Animal;
    if (GameData::IsGame(Game::RumbleDash))
        return GroundHandsKind::Car;
    return GroundHandsKind::Tank;
}

void GroundDriver::Drive(PilotHands& hands, const GroundSight& sight) {
    if (!sight.enemy) {
        closingIn_ = false;
        missingSince_.reset();
    }
    const bool onItsWay =
        sight.enemy ? Flat(sight.position, *sight.enemy) > EngageRange(sight) : sight.goal.has_value();
    if (BackingOff(sight, onItsWay)) {
        BackOut(hands, sight);
        return;
    }
    if (!sight.enemy) {
        if (sight.goal || sight.swingTurret || sight.fireAtWill)
            DriveFree(hands, sight);
        else
            Rest(hands);
        return;
    }
    switch (kind_) {
        case GroundHandsKind::Tank:
            DriveTank(hands, sight);
            break;
        case GroundHandsKind::Animal:
            DriveAnimal(hands, sight);
            break;
        case GroundHandsKind::Car:
            DriveCar(hands, sight);
            break;
    }
}

void GroundDriver::Rest(PilotHands& hands) {
    for (std::string_view axis : AXES)
        hands.SetAxis(axis, 0);
    for (std::string_view action : {FIRE, AIM_FIRE, ROCKETS, CONSUMABLE_ATTACK})
        hands.Release(action);
    pressed_ = false;
    rocketStep_ = 0;
}

float GroundDriver::EngageRange(const GroundSight& sight) const {
    switch (kind_) {
        case GroundHandsKind::Animal:
            return ANIMAL_RANGE;
        case GroundHandsKind::Car:
            // Facing an enemy that its gun does not see, from behind a crest, it would wait for good.
            return sight.aimBlocked ? CLOSE_RANGE : ENGAGE_RANGE;
        case GroundHandsKind::Tank:
            break;
    }
    return closingIn_ ? CLOSE_RANGE : ENGAGE_RANGE;
}

void GroundDriver::Steer(PilotHands& hands, const GroundSight& sight) const {
    if (Flat(sight.position, *sight.enemy) <= EngageRange(sight)) {
        // The car turns on the spot in range instead, which the reverse throttle would undo.
        const bool brake = kind_ == GroundHandsKind::Tank && sight.speed > BRAKE_SPEED;
        hands.SetAxis(THROTTLE, brake ? -1.0F : 0.0F);
        hands.SetAxis(STEER, 0);
        return;
    }
    const float error = TurnTowards(sight.forward, sight.position, sight.waypoint.value_or(*sight.enemy));
    hands.SetAxis(STEER, Proportion(error, FULL_STEER_DEGREES));
    hands.SetAxis(THROTTLE, std::abs(error) > CRAWL_DEGREES ? CRAWL_THROTTLE : 1.0F);
}

void GroundDriver::Tap(PilotHands& hands, std::string_view action, bool fire) {
    if (pressed_ || !fire) {
        hands.Release(action);
        pressed_ = false;
        return;
    }
    hands.Press(action);
    pressed_ = true;
}

void GroundDriver::DriveTank(PilotHands& hands, const GroundSight& sight) {
    const float aim = TurnTowards(sight.turretForward, sight.muzzle.value_or(sight.position), *sight.enemy);
    // A person whose shells, the turret turned onto the enemy, strike the bank before it or fly over it
    // drives on and tries from nearer, rather than fire on; towards an enemy ahead only: one off to the side
    // it waits for with its turret on it, as chasing it at a crawl's turn would circle after it, but not for
    // good: two that wait so for each other would stand until the battle sends them out for inactivity.
    if (sight.gunOnEnemy || !missingSince_)
        missingSince_ = sight.time;
    const bool waitedLong = sight.time - *missingSince_ >= SIDE_WAIT_SECONDS;
    const std::optional<float> way = AimError(sight);
    if (sight.gunOnEnemy || (way && std::abs(*way) > CRAWL_DEGREES && !waitedLong))
        closingIn_ = false;
    else if (std::abs(aim) <= TRUE_DEGREES)
        closingIn_ = true;
    // Nearer still its line would meet the same crest or pass over the enemy the same way: it tries from
    // another place.
    if (!closingIn_ || sight.gunOnEnemy || Flat(sight.position, *sight.enemy) > CLOSE_RANGE)
        standingSince_.reset();
    else if (!standingSince_)
        standingSince_ = sight.time;
    else if (sight.time - *standingSince_ >= SIDE_WAIT_SECONDS) {
        standingSince_.reset();
        backSteer_ = -backSteer_;
        const float until = sight.time + REPOSITION_SECONDS;
        StartBackingOff(sight, until, until);
        BackOut(hands, sight);
        return;
    }
    Steer(hands, sight);
    hands.SetAxis(TURRET, Proportion(aim, FULL_TURRET_DEGREES));
    Tap(hands, FIRE, sight.weaponReady && sight.gunOnEnemy);
}

// The animal turns to face the movement stick and runs once it does, and comes within its auto-aim's reach;
// there a tap of the fire stick spits at the nearest enemy, the head turning to it by itself, and in the
// last lesson its rocket goes instead.
void GroundDriver::DriveAnimal(PilotHands& hands, const GroundSight& sight) {
    const bool inRange = Flat(sight.position, *sight.enemy) <= ANIMAL_RANGE;
    engine::Vector2 move;
    if (!inRange)
        move = StickTowards(Yaw(sight.waypoint.value_or(*sight.enemy) - sight.position), sight.cameraYaw);
    hands.SetAxis(STEER, move.x);
    hands.SetAxis(THROTTLE, move.y);
    if (sight.useRocket && (rocketStep_ > 0 || (inRange && !sight.enemyImmortal))) {
        LaunchRocket(hands);
        return;
    }
    Tap(hands, FIRE, inRange && sight.weaponReady);
}

void GroundDriver::LaunchRocket(PilotHands& hands) {
    if (rocketStep_ == 0)
        hands.Press(CONSUMABLE_ATTACK);
    else
        hands.Release(CONSUMABLE_ATTACK);
    // A few frames' rest between two launches, while the head turns to the enemy.
    rocketStep_ = (rocketStep_ + 1) % ROCKET_CYCLE_FRAMES;
}

bool GroundDriver::BackingOff(const GroundSight& sight, bool onItsWay) {
    const std::optional<float> error = AimError(sight);
    if (backing_) {
        if (sight.time < backUntil_ || (kind_ != GroundHandsKind::Animal && sight.time < backLongest_ &&
                                        error && std::abs(*error) > CRAWL_DEGREES))
            return true;
        backing_ = false;
        // Which way the body turned tells how this vehicle turns reversing.
        const float turned = engine::Mathf::DeltaAngle(backYaw_, Yaw(sight.forward));
        if (std::abs(turned) >= SENSED_TURN_DEGREES)
            reverseTurn_ = turned * backSteer_ > 0 ? 1.0F : -1.0F;
    }
    if (!onItsWay) {
        StartWatch();
        meanBefore_.reset();
        return false;
    }
    if (places_ == 0)
        watchedSince_ = sight.time;
    placesSum_ = placesSum_ + sight.position;
    ++places_;
    if (sight.time - watchedSince_ < STUCK_SECONDS)
        return false;
    const engine::Vector3 mean = placesSum_ / static_cast<float>(places_);
    const bool stuck = meanBefore_ && Flat(*meanBefore_, mean) < STUCK_DISTANCE;
    StartWatch();
    meanBefore_ = stuck ? std::nullopt : std::optional(mean);
    if (!stuck)
        return false;
    const bool again = trap_ && Flat(*trap_, mean) < TRAP_DISTANCE;
    trapped_ = again ? std::min(trapped_ + 1, MOST_BACK_TRIES) : 1;
    trap_ = mean;
    const float back = BACK_SECONDS * static_cast<float>(trapped_);
    StartBackingOff(sight, sight.time + back, sight.time + std::max(LONGEST_BACK_SECONDS, back));
    // Reversing, the nose swings round towards the way on; with the way ahead, or in the same trap again,
    // backing off the same way as before would bring the vehicle back to the same spot.
    if (!again && error && std::abs(*error) > AHEAD_DEGREES)
        backSteer_ = *error * reverseTurn_ > 0 ? 1.0F : -1.0F;
    else
        backSteer_ = -backSteer_;
    return true;
}

void GroundDriver::StartBackingOff(const GroundSight& sight, float until, float longest) {
    backing_ = true;
    backUntil_ = until;
    backLongest_ = longest;
    backYaw_ = Yaw(sight.forward);
}

void GroundDriver::Forget() {
    closingIn_ = false;
    missingSince_.reset();
    standingSince_.reset();
    reversingOff_ = false;
    backing_ = false;
    StartWatch();
    meanBefore_.reset();
    trap_.reset();
    trapped_ = 0;
}

std::optional<float> GroundDriver::AimError(const GroundSight& sight) {
    const std::optional<engine::Vector3> aim = sight.waypoint ? sight.waypoint
                                               : sight.enemy  ? sight.enemy
                                                              : sight.goal;
    if (!aim)
        return std::nullopt;
    return TurnTowards(sight.forward, sight.position, *aim);
}

void GroundDriver::StartWatch() {
    placesSum_ = engine::Vector3::zero();
    places_ = 0;
}

// The car's gun fires by itself at the target it aims at; the rockets go when the bonnet points at the enemy.
void GroundDriver::DriveCar(PilotHands& hands, const GroundSight& sight) {
    const float distance = Flat(sight.position, *sight.enemy);
    if (!sight.aimBlocked || distance > ENGAGE_RANGE)
        reversingOff_ = false;
    else if (distance < NOSE_TO_NOSE)
        reversingOff_ = true;
    if (reversingOff_) {
        // Two cars that drove into each other would else stand there, each turning against the other.
        Rest(hands);
        hands.SetAxis(THROTTLE, -1);
        return;
    }
    Steer(hands, sight);
    const float bearing = TurnTowards(sight.forward, sight.position, *sight.enemy);
    const bool inRange = distance <= EngageRange(sight);
    // The gun looks where the car does: in range it turns on the spot to face the enemy (a car turns on the
    // spot only from about a third of the steering on).
    if (inRange) {
        const float steer = std::abs(bearing) <= LAID_DEGREES
                                ? 0.0F
                                : std::clamp(std::abs(bearing) / FULL_STEER_DEGREES, MIN_ON_THE_SPOT_STEER,
                                             MAX_ON_THE_SPOT_STEER);
        hands.SetAxis(STEER, bearing < 0 ? -steer : steer);
    }
    hands.SetAxis(TURRET, Proportion(TurnTowards(sight.turretForward, sight.position, *sight.enemy),
                                     FULL_TURRET_DEGREES));
    Tap(hands, ROCKETS,
        sight.weaponReady && std::abs(bearing) <= ROCKET_DEGREES &&
            Flat(sight.position, *sight.enemy) <= FIRE_RANGE);
}

void GroundDriver::BackOut(PilotHands& hands, const GroundSight& sight) {
    Rest(hands);
    if (kind_ == GroundHandsKind::Animal) {
        const engine::Vector2 stick = StickTowards(Yaw(sight.forward * -1.0F), sight.cameraYaw);
        hands.SetAxis(STEER, stick.x);
        hands.SetAxis(THROTTLE, stick.y);
        return;
    }
    // Full steering reverses at full throttle.
    hands.SetAxis(THROTTLE, -1);
    hands.SetAxis(STEER, backSteer_);
}

void GroundDriver::DriveFree(PilotHands& hands, const GroundSight& sight) {
    engine::Vector2 stick;
    float error = 0;
    if (sight.goal) {
        const engine::Vector3 next = sight.waypoint.value_or(*sight.goal);
        error = TurnTowards(sight.forward, sight.position, next);
        stick = StickTowards(Yaw(next - sight.position), sight.cameraYaw);
    }
    if (kind_ == GroundHandsKind::Animal) {
        hands.SetAxis(STEER, stick.x);
        hands.SetAxis(THROTTLE, stick.y);
        return;
    }
    hands.SetAxis(STEER, sight.goal ? Proportion(error, FULL_STEER_DEGREES) : 0.0F);
    hands.SetAxis(THROTTLE, !sight.goal ? 0.0F : std::abs(error) > CRAWL_DEGREES ? CRAWL_THROTTLE : 1.0F);
    hands.SetAxis(TURRET, sight.swingTurret ? 1.0F : 0.0F);
    Tap(hands, kind_ == GroundHandsKind::Car ? ROCKETS : FIRE, sight.fireAtWill && sight.weaponReady);
}

namespace {

// The training battle's lesson now, if one runs.
std::optional<BattleTutorial::BattleLessons> Lesson() {
    const BattleTutorial* tutorial = BattleTutorial::Instance();
    if (!tutorial)
        return std::nullopt;
    return tutorial->CurrentBattleLesson();
}

// Where the tutorial's arrow stands while it is shown.
std::optional<engine::Vector3> TutorialPointer() {
    const BattleTutorial* tutorial = BattleTutorial::Instance();
    const engine::Transform* arrow = tutorial ? tutorial->Arrow() : nullptr;
    if (!arrow || !arrow->gameObject()->activeInHierarchy())
        return std::nullopt;
    return arrow->position();
}

bool AloneInTheBattle(const VehicleController& vehicle) {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    return vehicles != nullptr && std::none_of(vehicles->begin(), vehicles->end(), [&](const auto& entry) {
               const VehicleController* other = entry.second.get();
               return other != nullptr && other != &vehicle;
           });
}

// Whether the gun's line, from the shot point along the barrel, meets an enemy within the pilot's fire range
// before anything else: a shell flies so, and so goes a shot with no target in the gunsight.
bool GunOnEnemy(const VehicleController& vehicle) {
    const engine::Transform* muzzle = vehicle.ShotPoint();
    if (muzzle == nullptr)
        return false;
    const engine::Transform* barrel = vehicle.CannonEnd();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(muzzle->position(), (barrel != nullptr ? barrel : muzzle)->forward(), hit,
                                  GroundDriver::FIRE_RANGE, vehicle.HitMask(),
                                  engine::QueryTriggerInteraction::Ignore))
        return false;
    const VehicleController* struck = hit.collider->GetComponentInParent<VehicleController>();
    return struck != nullptr && struck != &vehicle && struck->IsAvailable() &&
           !VehicleController::AreFriends(&vehicle, struck);
}

}  // namespace

void GroundPilot::OnEnable() {
    DriveWithPilotHands(throughScreen_);
}

void GroundPilot::SetThroughScreen(bool through) {
    throughScreen_ = through;
    if (isActiveAndEnabled())
        SetPilotHandsThroughScreen(through);
}

PilotHands& GroundPilot::Hands() {
    if (!hands_)
        hands_.emplace(*gameObject(), HeadlessPlayer::Controls());
    return hands_->Choose(throughScreen_);
}

GroundSight GroundPilot::Sight(VehicleController& vehicle, const VehicleController* enemy) {
    GroundSight sight;
    const engine::Transform* body = vehicle.transform();
    sight.position = body->position();
    sight.forward = body->forward();
    // A tracked tank's script moves its kinematic body and stops it; wheels roll on under the physics.
    if (const engine::Rigidbody* rigidbody = vehicle.CachedRigidbody();
        rigidbody && !rigidbody->isKinematic())
        sight.speed = engine::Vector3::Dot(rigidbody->velocity(), sight.forward);
    const engine::Transform* turret = vehicle.Turret();
    sight.turretForward = turret ? turret->forward() : sight.forward;
    if (const engine::Transform* muzzle = vehicle.ShotPoint())
        sight.muzzle = muzzle->position();
    if (const engine::Camera* camera = BattleCamera::Cam())
        sight.cameraYaw = Yaw(camera->transform()->forward());
    const auto shell = GroundHandsOfTitle() == GroundHandsKind::Car ? GunShellInfo::ShellType::Missile_Med
                                                                    : GunShellInfo::ShellType::Usual;
    const auto weapon = vehicle.weapons.find(shell);
    sight.weaponReady = weapon != vehicle.weapons.end() && weapon->second.IsReloaded();
    sight.aimBlocked = GroundHandsOfTitle() == GroundHandsKind::Car && !vehicle.TargetAimed();
    sight.time = engine::Time::time();
    const std::optional<BattleTutorial::BattleLessons> lesson = Lesson();
    sight.useRocket = GroundHandsOfTitle() == GroundHandsKind::Animal &&
                      lesson == BattleTutorial::BattleLessons::useSuperWeapon;
    if (!enemy) {
        // In the training battle a pick-up is the bonus lesson's; the way the tutorial's arrow points is the
        // lesson's goal.
        if (!lesson || lesson == BattleTutorial::BattleLessons::pickUpBonus) {
            bonus_ = ChosenBonus(sight.position, bonus_);
            sight.goal = bonus_;
        }
        if (!sight.goal && lesson)
            sight.goal = TutorialPointer();
        // The move lesson counts the ground covered: away from the middle, else on ahead; so goes a player
        // that roams alone.
        if (!sight.goal && (lesson || (roamsAlone_ && AloneInTheBattle(vehicle)))) {
            const engine::Vector3 middle = engine::Vector3::zero();
            sight.goal = Flat(sight.position, middle) > OPEN_GROUND_REACHED
                             ? middle
                             : sight.position + sight.forward * OPEN_GROUND_REACHED;
        }
        sight.swingTurret = lesson == BattleTutorial::BattleLessons::turret;
        sight.fireAtWill = lesson == BattleTutorial::BattleLessons::fire;
    } else {
        sight.enemy = enemy->transform()->position();
        sight.gunOnEnemy = GunOnEnemy(vehicle);
        const auto* animal = dynamic_cast<const TankControllerBQ*>(enemy);
        sight.enemyImmortal = animal != nullptr && animal->IsImmortal();
    }
    const std::optional<engine::Vector3> target = sight.enemy ? sight.enemy : sight.goal;
    if (!target) {
        path_.clear();
        return sight;
    }
    const float now = engine::Time::time();
    if (now >= pathAt_ + PATH_SECONDS) {
        pathAt_ = now;
        // From inside the vehicle's own hole in the mesh no way leads anywhere.
        engine::NavMeshObstacle* obstacle = vehicle.SelfObstacle();
        const bool carving = obstacle != nullptr && obstacle->enabled();
        if (carving)
            obstacle->SetEnabled(false);
        path_ = GroundWay(sight.position, *target);
        if (carving)
            obstacle->SetEnabled(true);
    }
    PassCorners(path_, sight.position, WAYPOINT_REACHED);
    if (!path_.empty())
        sight.waypoint = path_.front();
    return sight;
}

void GroundPilot::Update() {
    PilotHands& hands = Hands();
    if (!driver_)
        driver_.emplace(GroundHandsOfTitle());
    VehicleController* vehicle = BattleController::MyVehicle();
    if (!vehicle || !vehicle->IsAvailable()) {
        driver_->Rest(hands);
        driver_->Forget();
        hands.Step();
        path_.clear();
        return;
    }
    driver_->Drive(hands, Sight(*vehicle, NearestEnemy(*vehicle)));
    hands.Step();
}

void GroundPilot::OnDisable() {
    if (driver_ && hands_)
        for (PilotHands* hands : hands_->Played()) {
            driver_->Rest(*hands);
            hands->Step();
        }
    StopDrivingWithPilotHands();
}

}  // namespace deepreign
