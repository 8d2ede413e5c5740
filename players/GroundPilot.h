#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "players/PilotHands.h"

class VehicleController;

namespace deepreign {

// The controls a ground vehicle answers, by its kind: the tank titles' throttle, steering and turret axes
// and fire button; the animal title's two sticks in screen directions, whose fire stick tapped spits at the
// nearest enemy and whose consumable attack throws its rocket; the car's throttle and steering, whose gun
// fires by itself and whose rockets go on the fire button.
enum class GroundHandsKind { Tank, Animal, Car };
// The kind of the process's title.
GroundHandsKind GroundHandsOfTitle();

// What the player sees of its vehicle and of the nearest enemy, once a frame.
struct GroundSight {
    engine::Vector3 position;
    engine::Vector3 forward{0, 0, 1};
    // Metres a second along `forward`: a vehicle on wheels rolls on when let go.
    float speed = 0;
    // The turret's forward direction (the body's when it has none), and where the gun's line starts.
    engine::Vector3 turretForward{0, 0, 1};
    std::optional<engine::Vector3> muzzle;
    // The battle camera's world yaw in degrees: the animal title's sticks point in screen directions.
    float cameraYaw = 0;
    // The main gun is loaded; for the car, its rockets.
    bool weaponReady = false;
    std::optional<engine::Vector3> enemy;
    // The next corner of the way to the enemy over the navigation mesh; the enemy itself when none is known.
    std::optional<engine::Vector3> waypoint;
    // Where to drive with no enemy on the map: the nearest pick-up, or in the training battle the open
    // ground.
    std::optional<engine::Vector3> goal;
    // The training battle's turret and fire lessons: swing the turret round; fire whenever the gun is loaded.
    bool swingTurret = false;
    bool fireAtWill = false;
    // The animal title's last lesson: its gun does the bots no harm, its rocket does.
    bool useRocket = false;
    // The enemy shows the mark of the immortality a spawn gives: nothing harms it yet.
    bool enemyImmortal = false;
    // Seconds of the battle, which tell the car that it has been going nowhere.
    float time = 0;
    // The car's gun, which fires only at what it aims at, has no target in its aim (ground lies between).
    bool aimBlocked = false;
    // The tank gun's line, from the muzzle straight on, meets an enemy within FIRE_RANGE before anything
    // else: a shot now strikes it. Its gun rises and dips with the hull, so on a slope a gun turned onto
    // the enemy may still pass over or under it.
    bool gunOnEnemy = false;
};

// The player's decisions on a ground vehicle's controls: it drives to the nearest enemy by the way it is
// given, stops (braking) once within ENGAGE_RANGE, keeps the turret on the enemy and fires whenever the gun
// is loaded and its line meets the enemy; a tank whose gun, turned onto the enemy, still misses it closes in,
// and closed in, still missing, tries from another place.
class GroundDriver {
public:
    // The vehicle stops this close to the enemy, and fires from no farther than FIRE_RANGE.
    static constexpr float ENGAGE_RANGE = 35;
    static constexpr float FIRE_RANGE = 120;
    // Still rolling faster than this in range, a tank (the wheeled title's car among them) brakes on the
    // reverse throttle.
    static constexpr float BRAKE_SPEED = 1.5F;
    // The animal's auto-aim picks an enemy within 22 m; its spit, flying low, meets the ground on the way
    // over rolling ground from much farther: it spits and throws its rocket from close by.
    static constexpr float ANIMAL_RANGE = 8;
    static constexpr int ROCKET_CYCLE_FRAMES = 30;
    // Full steering (and a full turret turn) for an error of this many degrees; less in proportion.
    static constexpr float FULL_STEER_DEGREES = 30;
    static constexpr float FULL_TURRET_DEGREES = 20;
    // Beyond this heading error the vehicle turns at a crawl rather than run wide of its way.
    static constexpr float CRAWL_DEGREES = 60;
    static constexpr float CRAWL_THROTTLE = 0.3F;
    // The car faces the enemy within LAID_DEGREES; its rockets go when the bonnet points within
    // ROCKET_DEGREES of it. A tank's turret within TRUE_DEGREES of the enemy is turned onto it.
    static constexpr float LAID_DEGREES = 3;
    static constexpr float ROCKET_DEGREES = 10;
    static constexpr float TRUE_DEGREES = 1;
    // A vehicle on its way whose mean place over STUCK_SECONDS is less than STUCK_DISTANCE from its mean
    // place over the STUCK_SECONDS before (against a wall, short of a slope too steep) backs off turning for
    // BACK_SECONDS and tries again, with its way ahead turning the other way each time. Means, because a
    // vehicle pinned against a wall shakes by more than STUCK_DISTANCE.
    static constexpr float STUCK_DISTANCE = 1;
    static constexpr float STUCK_SECONDS = 2;
    static constexpr float BACK_SECONDS = 1.5F;
    // Facing more than AHEAD_DEGREES off its way, it backs off turning its nose towards it (as it has seen its
    // body turn reversing), on up to LONGEST_BACK_SECONDS until within CRAWL_DEGREES of it: a vehicle
    // short of turning round ahead of an obstacle would else drive back onto it.
    static constexpr float AHEAD_DEGREES = 30;
    static constexpr float LONGEST_BACK_SECONDS = 4;
    // Stuck again within TRAP_DISTANCE of where it last was, it is in the same trap (a wall's corner that its
    // way hugs): it backs off the other way than last time, and for as many BACK_SECONDS as it has been stuck
    // there, up to MOST_BACK_TRIES of them, so that it comes out farther each time.
    static constexpr float TRAP_DISTANCE = 6;
    static constexpr int MOST_BACK_TRIES = 3;
    static constexpr float SENSED_TURN_DEGREES = 5;
    // Steering beyond half would drive the car off at full throttle, and below about a third it does not
    // turn: it turns on the spot within these.
    static constexpr float MIN_ON_THE_SPOT_STEER = 0.35F;
    static constexpr float MAX_ON_THE_SPOT_STEER = 0.45F;
    // A car whose gun finds no aim at the enemy in range, and a tank whose gun turned onto it misses it,
    // drive on to this distance.
    static constexpr float CLOSE_RANGE = 12;
    // A tank whose gun has missed an enemy off to the side this long drives to it all the same; closed in and
    // standing, its gun still missing, it backs off turning for REPOSITION_SECONDS and comes at it again from
    // there (a crest or a rock between two such would else hold both until the battle sent one out for
    // inactivity).
    static constexpr float SIDE_WAIT_SECONDS = 5;
    static constexpr float REPOSITION_SECONDS = 3;
    // Nearer than this to an enemy its gun does not see, the car is nose to nose with it, under the line
    // its gun looks along: it reverses straight until its gun sees the enemy or it is out of ENGAGE_RANGE.
    static constexpr float NOSE_TO_NOSE = 6;

    explicit GroundDriver(GroundHandsKind kind)
        : kind_(kind), reverseTurn_(kind == GroundHandsKind::Car ? -1.0F : 1.0F) {}
    // Sets the hands for this frame; a press of a fire button is let go the frame after.
    void Drive(PilotHands& hands, const GroundSight& sight);
    // Lets go of everything.
    void Rest(PilotHands& hands);
    // The vehicle is gone: what the driver learnt of its place and of its gun's line on the enemy went with it.
    void Forget();

private:
    void DriveTank(PilotHands& hands, const GroundSight& sight);
    void DriveAnimal(PilotHands& hands, const GroundSight& sight);
    void DriveCar(PilotHands& hands, const GroundSight& sight);
    // Back off turning (the animal: the stick away from its heading), the guns quiet.
    void BackOut(PilotHands& hands, const GroundSight& sight);
    // No enemy on the map: to the goal, with the lessons' turret swing and free fire.
    void DriveFree(PilotHands& hands, const GroundSight& sight);
    // Throttle and steering towards the waypoint, or standing once within EngageRange of the enemy.
    void Steer(PilotHands& hands, const GroundSight& sight) const;
    // How near the enemy the vehicle drives before it stands; farther, it is on its way.
    float EngageRange(const GroundSight& sight) const;
    // Presses the fire action when `fire` holds and the last press has been let go; lets go otherwise.
    void Tap(PilotHands& hands, std::string_view action, bool fire);
    // The rocket of the first consumable slot at the auto-aimed nearest enemy: the consumable attack button
    // tapped launches it once the head has turned to the enemy.
    void LaunchRocket(PilotHands& hands);

    // Whether the vehicle backs off now; adds its place to the mean of the time it was on its way.
    bool BackingOff(const GroundSight& sight, bool onItsWay);
    void StartBackingOff(const GroundSight& sight, float until, float longest);
    void StartWatch();
    // Degrees from the vehicle's heading to where it makes for; none with nowhere to go.
    static std::optional<float> AimError(const GroundSight& sight);

    GroundHandsKind kind_;
    bool pressed_ = false;
    // The sum and count of the places seen since `watchedSince_`, and the mean of the span before.
    engine::Vector3 placesSum_;
    int places_ = 0;
    float watchedSince_ = 0;
    std::optional<engine::Vector3> meanBefore_;
    bool backing_ = false;
    // The tank's gun turned onto the enemy has missed it since; it closes in until its line meets it.
    bool closingIn_ = false;
    // Since when the tank's gun has not met the enemy it sees.
    std::optional<float> missingSince_;
    // Since when the tank, closed in, has stood with its gun missing.
    std::optional<float> standingSince_;
    // The car reverses from an enemy nose to nose with it.
    bool reversingOff_ = false;
    int rocketStep_ = 0;
    float backUntil_ = 0;
    float backLongest_ = 0;
    float backYaw_ = 0;
    float backSteer_ = -1;
    std::optional<engine::Vector3> trap_;
    int trapped_ = 0;
    // A tracked body turns reversing as its steering; the car's wheels turn it the other way.
    float reverseTurn_;
};

// The way from `from` to `to` over the map's navigation mesh, as the corners still ahead (the start left
// out); none without a mesh or a way there. A `to` off the mesh (a vehicle pushed up a wall) is come at by
// the way to the mesh's nearest point within OFF_MESH_REACH of it.
constexpr float OFF_MESH_REACH = 10;
std::vector<engine::Vector3> GroundWay(engine::Vector3 from, engine::Vector3 to);
// Drops the corners of the way that `at` has come within `reached` of, in order; the next one is its front.
void PassCorners(std::vector<engine::Vector3>& way, engine::Vector3 at, float reached);

// The player's thumbs on the own ground vehicle: the driver's decisions on the controls a script drives,
// with the way to the nearest enemy from the map's navigation mesh.
class GroundPilot : public engine::Script {
public:
    // Seconds between two searches of the way; a waypoint this near is passed.
    static constexpr float PATH_SECONDS = 1;
    static constexpr float WAYPOINT_REACHED = 4;
    // In the training battle with nothing to drive to, the vehicle makes for the map's middle until this
    // near it, then drives on ahead.
    static constexpr float OPEN_GROUND_REACHED = 25;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    // The player plays through the battle screen's controls, or its keys and mouse on a desktop, where they
    // give one, rather than hold every control straight.
    void SetThroughScreen(bool through);
    // Alone in its battle (the car title has no bots), the player drives about the map so as to meet whoever
    // comes; battlesim's pilots, whose peers come a few frames apart, wait for them instead.
    void SetRoamsAlone(bool roams) { roamsAlone_ = roams; }

private:
    PilotHands& Hands();
    GroundSight Sight(VehicleController& vehicle, const VehicleController* enemy);

    std::optional<GroundDriver> driver_;
    std::optional<PlayingHands> hands_;
    bool throughScreen_ = false;
    std::vector<engine::Vector3> path_;
    float pathAt_ = -PATH_SECONDS;
    std::optional<engine::Vector3> bonus_;
    bool roamsAlone_ = false;
};

}  // namespace deepreign
