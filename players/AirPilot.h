#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "players/PilotHands.h"

class EventInfo;
class EventInfo_B;
class EventInfo_IB;
enum class EventId : int32_t;
class VehicleController;

namespace deepreign {

// The controls a flying vehicle answers, by its kind: the warplane's and the space ship's turn, climb and
// throttle axes, the helicopter's turn and forward axes with its climb.
enum class AirHandsKind { Aircraft, Helicopter, Spaceship };
// The kind of the process's title.
AirHandsKind AirHandsOfTitle();

// What the player sees of its flying vehicle and of the nearest enemy, once a frame.
struct AirSight {
    engine::Vector3 position;
    engine::Vector3 forward{0, 0, 1};
    engine::Vector3 up{0, 1, 0};
    std::optional<engine::Vector3> enemy;
    // Where a vehicle turned back heads, and whether the vehicle has left the map's warning box.
    engine::Vector3 mapCentre;
    bool outsideWarningBox = false;
    // The guided missile has locked on (the own vehicle's SACLOSAimed, true until it is launched).
    bool missileLocked = false;
    // A guided missile flies at the player: launched at it (warplanes) or a threat (helicopters).
    bool missileAtMe = false;
    // The throttle lever's position 0..1 when the battle screen has one: the accelerator then moves it.
    std::optional<float> throttle;
    // The consumable action of the first flare of the row.
    std::string_view flareAction = CONSUMABLE_ACTIONS[0];
    // Where to fly with no enemy on the map: in the training battle the bonus lesson's pick-up, or in the
    // move lesson a point abeam, which keeps the vehicle turning.
    std::optional<engine::Vector3> goal;
    // The training battle's fire lesson with no enemy about: the gun fires all the same.
    bool fireAtWill = false;
    // The training battle's lessons count missiles launched: a locked missile goes on a press even while the
    // gun bears on the enemy.
    bool missileFirst = false;
    // What the training battle's flight manoeuvres go by (see AirDriver::FlightManoeuvre); outside it they
    // stay unset, and the battles fly as they always have. The gun fires a shot a press (the space ship's),
    // so it is tapped rather than held.
    bool gunTapped = false;
    // The ground, the sea or a rock is near ahead or right below.
    bool groundNear = false;
    // For the space ship, which has no down among its rocks, the face of the rock found near: it steers off
    // along it rather than pulling its nose up, which under a rock drives it into the rock.
    std::optional<engine::Vector3> surfaceAway;
    // The enemy hardly moves: a bot the kill lesson has slowed down.
    bool enemyStill = false;
    // The nose is laid finely on an enemy near in the guns' cone: the space ship's shots fly at where the
    // aimed bot is, so a bot that circles is missed by the lag a gentle turn trails it by.
    bool fineAim = false;
    // The training battle's space ship closes in on the bot it chases (see AirDriver::CLOSE_IN_NEAR_RANGE).
    bool closeIn = false;
    // The battle's clock, in seconds.
    float time = 0;
};

// The player's decisions on a flying vehicle's controls: it flies at the nearest enemy, or with none at its
// goal (to the map's centre once outside the warning box heading out, with the warplane's turn-around), slows
// for a tight turn, fires its missile once locked, the guns of the ship and the warplane while the enemy is
// ahead, the helicopter its gun while aimed, and drops a flare at a missile coming for it.
class AirDriver {
public:
    // Full turn (and full climb) for an error of this many degrees; less in proportion.
    static constexpr float FULL_TURN_DEGREES = 30;
    // The same for an enemy near in the guns' cone while aiming finely.
    static constexpr float FINE_TURN_DEGREES = 5;
    // The throttle: full from FAR_RANGE, down to SLOW_THROTTLE at NEAR_RANGE; CRUISE_THROTTLE with nothing
    // to chase.
    static constexpr float FAR_RANGE = 800;
    static constexpr float NEAR_RANGE = 200;
    static constexpr float SLOW_THROTTLE = 0.25F;
    static constexpr float CRUISE_THROTTLE = 0.6F;
    // Closing in, the throttle is full from CLOSE_IN_FAR_RANGE down to SLOW_THROTTLE at CLOSE_IN_NEAR_RANGE:
    // the space ship's shots fly at where the bot is when fired, and from a few hundred metres a bot that
    // weaves has left that place by the time they arrive, so a chase held there lands next to no hits.
    static constexpr float CLOSE_IN_NEAR_RANGE = 100;
    static constexpr float CLOSE_IN_FAR_RANGE = 280;
    // An enemy further off the nose than this is turned to slowly, on the tightest circle.
    static constexpr float TIGHT_TURN_DEGREES = 60;
    // The accelerator's push on the lever per unit of throttle still to go.
    static constexpr float LEVER_GAIN = 4;
    // The guns of the ship and the warplanes fire with the enemy this far off the nose and this near.
    static constexpr float GUN_DEGREES = 20;
    static constexpr float GUN_RANGE = 600;
    // The helicopter closes to HOVER_RANGE, backs off within BACK_RANGE, and fires its gun with the enemy
    // this far off the nose.
    static constexpr float HOVER_RANGE = 300;
    static constexpr float BACK_RANGE = 100;
    static constexpr float HELICOPTER_AIM_DEGREES = 8;
    // A still enemy is broken off from within BREAK_OFF_RANGE, or within CLOSE_RANGE while off the guns'
    // cone, and the run in starts again from RUN_IN_RANGE, RUN_IN_HEIGHT above it.
    static constexpr float BREAK_OFF_RANGE = 80;
    static constexpr float CLOSE_RANGE = 250;
    static constexpr float RUN_IN_RANGE = 500;
    static constexpr float RUN_IN_HEIGHT = 60;
    // How far off a manoeuvre's aim point lies.
    static constexpr float MANOEUVRE_REACH = 200;
    // Two vehicles that chase each other round the tightest circle stay abeam for good: one held within
    // CLOSE_RANGE and off the guns' cone this long is broken off from, to come round for a run in.
    static constexpr float CIRCLING_SECONDS = 8;

    explicit AirDriver(AirHandsKind kind) : kind_(kind) {}
    // Sets the hands for this frame; a press of a button is let go the frame after.
    void Drive(PilotHands& hands, const AirSight& sight);
    // Lets go of everything.
    void Rest(PilotHands& hands);

private:
    // Where a flight manoeuvre steers, and on what throttle; no aim while none is flown.
    struct Manoeuvre {
        std::optional<engine::Vector3> aim;
        float throttle = 0;
    };
    // The warplane's and the space ship's manoeuvres: pulling up from the ground near, and against a still
    // enemy, which a chase would circle inside its turn, breaking off to come round for a straight run.
    Manoeuvre FlightManoeuvre(const AirSight& sight);
    // Presses the action when `press` holds and its last press has been let go; lets go otherwise.
    void Tap(PilotHands& hands, std::string_view action, bool press);
    void Hold(PilotHands& hands, std::string_view action, bool hold);

    AirHandsKind kind_;
    // Why the vehicle breaks off, if it does: a still enemy too near or off the nose, or a circling one.
    enum class BreakOff { None, Still, Circling };
    BreakOff breakingOff_ = BreakOff::None;
    std::optional<float> circlingSince_;
    float breakOffAt_ = 0;
};

// The player's thumbs on the own flying vehicle: the driver's decisions on the controls a script drives,
// with the own missile's lock and the missiles coming for it heard from the battle's events.
class AirPilot : public engine::Script {
public:
    // The move lesson's point abeam, this far to the right.
    static constexpr float MOVE_LESSON_TURN_RADIUS = 500;
    // The ground is near within this far along the nose or this far below.
    static constexpr float GROUND_LOOK_AHEAD = 150;
    static constexpr float GROUND_CLEARANCE = 15;
    // An enemy that moves slower than this over a sample is still.
    static constexpr float STILL_SPEED = 5;
    static constexpr float STILL_SAMPLE_SECONDS = 0.5F;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    // The player plays through the battle screen's controls, or its keys and mouse on a desktop, where they
    // give one, rather than hold every control straight.
    void SetThroughScreen(bool through);
    void OnDestroy() override;

private:
    PilotHands& Hands();
    // What the training battle's lesson now asks of the sight; nothing outside it.
    void TakeLesson(AirSight& sight, const VehicleController& vehicle);
    // What the other flight manoeuvres go by, seen in the training battle: the gun's kind and whether the
    // enemy moves.
    void SeeForManoeuvres(AirSight& sight, const VehicleController& vehicle, const VehicleController* enemy);
    // The ground, the sea or a rock ahead or close by.
    static void SeeObstacles(AirSight& sight);
    void Listen(bool on);
    void OnSACLOSAimed(EventInfo_IB& info);
    // The event's declared payload is empty; a missile's names its victim and whether it starts or ends.
    void OnSACLOSLaunched(EventId id, EventInfo* payload);
    void OnMissileThreat(EventInfo_B& info);

    std::optional<AirDriver> driver_;
    std::optional<PlayingHands> hands_;
    bool throughScreen_ = false;
    bool listening_ = false;
    bool locked_ = false;
    // Missiles launched at the own vehicle and not yet ended; a helicopter's threat.
    int incoming_ = 0;
    bool threat_ = false;
    // The bonus lesson's pick-up, kept while it stays.
    std::optional<engine::Vector3> bonus_;
    // The enemy's place when last sampled, to tell whether it moves.
    struct EnemyTrack {
        int id = 0;
        engine::Vector3 at;
        float time = 0;
        bool still = false;
    };
    EnemyTrack enemyTrack_;
};

}  // namespace deepreign
