#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"
#include "players/GroundPilot.h"

namespace {

using deepreign::GroundDriver;
using deepreign::GroundHandsKind;
using deepreign::GroundSight;

constexpr float kStep = 0.02F;

class FakeHands final : public deepreign::PilotHands {
public:
    void Press(std::string_view action) override { held.insert(std::string(action)); }
    void Release(std::string_view action) override { held.erase(std::string(action)); }
    bool GetButton(std::string_view action) const override { return held.contains(std::string(action)); }
    void SetAxis(std::string_view axis, float value) override {
        axes[std::string(axis)] = std::clamp(value, -1.0F, 1.0F);
    }
    float Axis(const std::string& axis) const {
        const auto found = axes.find(axis);
        return found == axes.end() ? 0.0F : found->second;
    }
    std::map<std::string, float> axes;
    std::set<std::string> held;
};

engine::Vector3 Heading(float yaw) {
    const float radians = yaw * engine::Mathf::Deg2Rad;
    return {std::sin(radians), 0, std::cos(radians)};
}

float YawOf(engine::Vector3 direction) {
    return std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
}

// A vehicle on flat ground that answers the hands as each kind's controller does, in simple form: the tank
// and the car turn by the steering and run by the throttle, their turret turns by its axis with the body; the
// animal turns to the movement stick's screen direction and runs once it faces it, and its head turns to the
// enemy its auto-aim picks. A shot goes off as its kind fires (a press of the fire button, a tap of the fire
// stick within the auto-aim's reach, the rockets' button), when loaded; it reloads in two seconds. The tank's
// gun line meets the enemy when it passes within the enemy's half width, unless the hull's tilt lifts it over
// the enemy beyond `gunLevelWithin`.
struct FakeVehicle {
    static constexpr float HALF_WIDTH = 1.5F;

    explicit FakeVehicle(GroundHandsKind kind) : kind(kind) {}

    void Step(const FakeHands& hands) {
        const auto held = [&](const char* action) { return hands.GetButton(action); };
        if (kind == GroundHandsKind::Animal) {
            const engine::Vector2 move(hands.Axis("Turn Left/Right"), hands.Axis("Move Forward/Backward"));
            speed = 0;
            if (move.magnitude() > 0) {
                const float wanted = YawOf({move.x, 0, move.y}) + cameraYaw;
                const float turn = engine::Mathf::DeltaAngle(yaw, wanted);
                yaw += std::clamp(turn, -180 * kStep, 180 * kStep);
                if (std::abs(turn) < 15)
                    speed = 8;
            }
            // A tap of the fire stick turns the head to the nearest enemy within the auto-aim's reach.
            if (wasHeld && !held("Fire Primary") && engine::Vector3::Distance(position, enemy) <= 22) {
                turretYaw = YawOf(enemy - position);
                Shoot();
            }
            wasHeld = held("Fire Primary");
        } else {
            const float turn = hands.Axis("Turn Left/Right") * 90 * kStep;
            yaw += turn;
            turretYaw += turn + hands.Axis("Turret Rotation") * 60 * kStep;
            speed = hands.Axis("Move Forward/Backward") * 8;
            const char* fire = kind == GroundHandsKind::Car ? "Fire1" : "Fire Primary";
            if (held(fire) && !wasHeld)
                Shoot();
            wasHeld = held(fire);
        }
        position += Heading(yaw) * (speed * kStep);
        reload = std::max(0.0F, reload - kStep);
    }

    void Shoot() {
        if (reload > 0) {
            ++emptyPulls;
            return;
        }
        reload = 2;
        if (kind == GroundHandsKind::Tank && !GunOnEnemy())
            ++misses;
        const engine::Vector3 to = enemy - position;
        const float bearing =
            engine::Mathf::DeltaAngle(kind == GroundHandsKind::Car ? yaw : turretYaw, YawOf(to));
        worstShot = std::max(worstShot, std::abs(bearing));
        ++shots;
    }

    bool GunOnEnemy() const {
        const engine::Vector3 to = enemy - position;
        const float off = engine::Mathf::DeltaAngle(turretYaw, YawOf(to)) * engine::Mathf::Deg2Rad;
        return std::abs(off) < 90 && std::abs(std::sin(off)) * to.magnitude() <= HALF_WIDTH &&
               to.magnitude() <= std::min(gunLevelWithin, GroundDriver::FIRE_RANGE) &&
               std::abs(position.x - enemy.x) >= crestHalfWidth;
    }

    GroundSight Sight(std::optional<engine::Vector3> waypoint) const {
        GroundSight sight;
        sight.position = position;
        sight.forward = Heading(yaw);
        sight.turretForward = Heading(turretYaw);
        sight.cameraYaw = cameraYaw;
        sight.weaponReady = reload <= 0;
        sight.enemy = enemy;
        sight.gunOnEnemy = kind == GroundHandsKind::Tank && GunOnEnemy();
        sight.waypoint = waypoint;
        return sight;
    }

    GroundHandsKind kind;
    engine::Vector3 position;
    float yaw = 0;
    float turretYaw = 0;
    float speed = 0;
    float cameraYaw = 0;
    float reload = 0;
    bool wasHeld = false;
    engine::Vector3 enemy{60, 0, 120};
    int shots = 0;
    int emptyPulls = 0;
    float worstShot = 0;
    float gunLevelWithin = 1e9F;
    // A crest on the enemy's side, across the line x = enemy.x: the gun's line meets the enemy only from
    // farther than this off that line.
    float crestHalfWidth = 0;
    // The tank's shots whose line missed the enemy.
    int misses = 0;
};

// Each kind drives round a corner of its way to the enemy, stops in range with the gun laid on it and fires,
// each shot loaded and on the enemy. The animal's sticks are turned by the camera's yaw.
TEST(GroundPilotTest, EachKindDrivesByItsWayToTheEnemyStopsInRangeAndFiresLaidOnIt) {
    const engine::Vector3 corner(-40, 0, 40);
    for (const GroundHandsKind kind :
         {GroundHandsKind::Tank, GroundHandsKind::Animal, GroundHandsKind::Car}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FakeVehicle vehicle(kind);
        vehicle.cameraYaw = kind == GroundHandsKind::Animal ? 35.0F : 0.0F;
        GroundDriver driver(kind);
        FakeHands hands;
        bool turned = false;
        float nearestToCorner = 1e9F;
        for (int frame = 0; frame < 60 * 50; ++frame) {
            nearestToCorner = std::min(nearestToCorner, engine::Vector3::Distance(vehicle.position, corner));
            turned = turned || engine::Vector3::Distance(vehicle.position, corner) < 5;
            driver.Drive(hands,
                         vehicle.Sight(turned ? std::nullopt : std::optional<engine::Vector3>(corner)));
            vehicle.Step(hands);
        }
        EXPECT_LT(nearestToCorner, 5) << "the way's corner comes first";
        const float range = engine::Vector3::Distance(vehicle.position, vehicle.enemy);
        const float engage =
            kind == GroundHandsKind::Animal ? GroundDriver::ANIMAL_RANGE : GroundDriver::ENGAGE_RANGE;
        EXPECT_LE(range, engage + 2);
        EXPECT_GT(range, engage - 10) << "it stops at range, short of ramming";
        EXPECT_EQ(vehicle.speed, 0) << "standing at the end";
        EXPECT_GE(vehicle.shots, 5) << "a shot every reload once laid";
        EXPECT_EQ(vehicle.emptyPulls, 0) << "it fires only when loaded";
        EXPECT_EQ(vehicle.misses, 0) << "the tank fires only with its gun's line on the enemy";
        EXPECT_LE(vehicle.worstShot, kind == GroundHandsKind::Car ? GroundDriver::ROCKET_DEGREES
                                                                  : GroundDriver::LAID_DEGREES + 1);
    }
}

// A tank fires only when its gun's line meets the enemy: not with the turret a few degrees off a distant
// enemy, nor with the turret on it but the line passing over it (the hull tilted on a slope). Then it closes
// in, and fires from where its line meets the enemy.
TEST(GroundPilotTest, ATankFiresOnlyWithItsGunsLineOnTheEnemyAndClosesInWhenItMisses) {
    GroundDriver driver(GroundHandsKind::Tank);
    FakeHands hands;
    GroundSight sight;
    sight.enemy = engine::Vector3(0, 0, 100);
    sight.turretForward = Heading(2.5F);
    sight.weaponReady = true;
    for (int frame = 0; frame < 10; ++frame) {
        driver.Drive(hands, sight);
        EXPECT_FALSE(hands.GetButton("Fire Primary")) << "2.5 degrees off is 4 m wide of it at 100 m";
    }
    sight.gunOnEnemy = true;
    driver.Drive(hands, sight);
    EXPECT_TRUE(hands.GetButton("Fire Primary"));

    FakeVehicle vehicle(GroundHandsKind::Tank);
    vehicle.enemy = {0, 0, 100};
    vehicle.gunLevelWithin = 20;
    GroundDriver closing(GroundHandsKind::Tank);
    FakeHands thumbs;
    for (int frame = 0; frame < 40 * 50; ++frame) {
        closing.Drive(thumbs, vehicle.Sight(std::nullopt));
        vehicle.Step(thumbs);
    }
    const float range = engine::Vector3::Distance(vehicle.position, vehicle.enemy);
    EXPECT_LE(range, vehicle.gunLevelWithin) << "it closed in past the range its line passed over";
    EXPECT_GE(range, GroundDriver::CLOSE_RANGE - 2) << "short of ramming";
    EXPECT_GE(vehicle.shots, 5);
    EXPECT_EQ(vehicle.misses, 0);

    // An enemy off to the side whose line the gun misses: it stands, its turret on it, rather than circle;
    // but not for good, or two such would stand until the battle sent them out for inactivity.
    GroundDriver waiting(GroundHandsKind::Tank);
    GroundSight side;
    side.enemy = engine::Vector3(25, 0, 0);
    side.turretForward = Heading(90);
    for (int frame = 0; frame < 10; ++frame) {
        side.time = GroundDriver::SIDE_WAIT_SECONDS * static_cast<float>(frame) / 10;
        waiting.Drive(thumbs, side);
        EXPECT_EQ(thumbs.Axis("Move Forward/Backward"), 0);
    }
    side.time = GroundDriver::SIDE_WAIT_SECONDS;
    waiting.Drive(thumbs, side);
    EXPECT_GT(thumbs.Axis("Move Forward/Backward"), 0) << "it drives to the enemy after a wait";
    EXPECT_GT(thumbs.Axis("Turn Left/Right"), 0) << "turning towards it";
    // Its line on the enemy, it stands again and waits anew.
    side.gunOnEnemy = true;
    waiting.Drive(thumbs, side);
    side.gunOnEnemy = false;
    side.time += 1;
    waiting.Drive(thumbs, side);
    EXPECT_EQ(thumbs.Axis("Move Forward/Backward"), 0);
}

// Closed in on an enemy beyond a crest that its gun's line still meets, a tank does not stand for good: it
// backs off turning, comes at the enemy again from elsewhere, and fires once its line meets it.
TEST(GroundPilotTest, ATankClosedInWhoseGunStillMissesTriesFromAnotherPlace) {
    FakeVehicle vehicle(GroundHandsKind::Tank);
    vehicle.enemy = {0, 0, 100};
    vehicle.crestHalfWidth = 4;
    GroundDriver driver(GroundHandsKind::Tank);
    FakeHands hands;
    float stillSince = 0;
    float longestStill = 0;
    float firstShot = -1;
    for (int frame = 0; frame < 90 * 50; ++frame) {
        GroundSight sight = vehicle.Sight(std::nullopt);
        sight.time = static_cast<float>(frame) * kStep;
        driver.Drive(hands, sight);
        vehicle.Step(hands);
        if (vehicle.shots > 0 && firstShot < 0)
            firstShot = sight.time;
        if (firstShot >= 0)
            break;
        if (vehicle.speed != 0)
            stillSince = sight.time;
        longestStill = std::max(longestStill, sight.time - stillSince);
    }
    EXPECT_GE(firstShot, 0) << "its line met the enemy from another place";
    EXPECT_EQ(vehicle.misses, 0);
    EXPECT_LE(longestStill, GroundDriver::SIDE_WAIT_SECONDS + 1) << "it never stood long";
}

// Back from a death, a tank waits again for an enemy off to the side: its gun's misses were of its last life.
TEST(GroundPilotTest, ATankBackFromADeathForgetsItsLastLifesMisses) {
    GroundDriver driver(GroundHandsKind::Tank);
    FakeHands hands;
    GroundSight side;
    side.enemy = engine::Vector3(25, 0, 0);
    side.turretForward = Heading(90);
    driver.Drive(hands, side);
    side.time = GroundDriver::SIDE_WAIT_SECONDS;
    driver.Drive(hands, side);
    ASSERT_GT(hands.Axis("Move Forward/Backward"), 0) << "it had waited long enough in its last life";
    driver.Forget();
    side.time += 1;
    driver.Drive(hands, side);
    EXPECT_EQ(hands.Axis("Move Forward/Backward"), 0) << "it waits anew";
}

// In the animal title's last lesson the animal closes in and throws the rocket of its first slot, a tap of
// the consumable attack again and again; its gun keeps quiet, and while the enemy is
// immortal after its spawn the rocket waits.
TEST(GroundPilotTest, TheAnimalThrowsItsRocketInTheLastLesson) {
    FakeVehicle vehicle(GroundHandsKind::Animal);
    GroundDriver driver(GroundHandsKind::Animal);
    FakeHands hands;
    std::vector<std::string> presses;
    std::set<std::string> before;
    for (int frame = 0; frame < 60 * 50; ++frame) {
        GroundSight sight = vehicle.Sight(std::nullopt);
        sight.useRocket = true;
        driver.Drive(hands, sight);
        for (const std::string& action : hands.held)
            if (!before.contains(action))
                presses.push_back(action);
        before = hands.held;
        vehicle.Step(hands);
    }
    EXPECT_LE(engine::Vector3::Distance(vehicle.position, vehicle.enemy), GroundDriver::ANIMAL_RANGE + 2);
    ASSERT_GE(presses.size(), 2U);
    EXPECT_EQ(presses[0], "Consumable Attack");
    EXPECT_EQ(presses[1], "Consumable Attack") << "and again";
    EXPECT_EQ(vehicle.shots, 0);

    GroundDriver waiting(GroundHandsKind::Animal);
    FakeHands still;
    GroundSight sight = vehicle.Sight(std::nullopt);
    sight.useRocket = true;
    sight.enemyImmortal = true;
    for (int frame = 0; frame < 50; ++frame) {
        waiting.Drive(still, sight);
        EXPECT_FALSE(still.held.contains("Consumable Attack"))
            << "no rocket at an enemy nothing harms yet";
    }
}

TEST(GroundPilotTest, WithoutAnEnemyOrALoadedGunTheHandsHoldFire) {
    for (const GroundHandsKind kind :
         {GroundHandsKind::Tank, GroundHandsKind::Animal, GroundHandsKind::Car}) {
        SCOPED_TRACE(static_cast<int>(kind));
        GroundDriver driver(kind);
        FakeHands hands;
        FakeVehicle vehicle(kind);
        vehicle.enemy = {0, 0, 20};
        GroundSight sight = vehicle.Sight(std::nullopt);
        sight.weaponReady = false;
        for (int frame = 0; frame < 10; ++frame) {
            driver.Drive(hands, sight);
            EXPECT_FALSE(hands.GetButton("Fire Primary") || hands.GetButton("Fire1")) << "not loaded";
        }
        sight.enemy.reset();
        driver.Drive(hands, sight);
        EXPECT_TRUE(hands.held.empty());
        for (const auto& [axis, value] : hands.axes)
            EXPECT_EQ(value, 0) << axis << ": nothing to drive to";
    }
}

// With no enemy on the map the vehicle drives to its goal (a pick-up, or open ground in the training battle),
// swings its turret in the turret lesson and fires at will in the fire lesson, only when loaded.
TEST(GroundPilotTest, WithoutAnEnemyItDrivesToItsGoalAndPlaysTheLessons) {
    for (const GroundHandsKind kind : {GroundHandsKind::Tank, GroundHandsKind::Car}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FakeVehicle vehicle(kind);
        GroundDriver driver(kind);
        FakeHands hands;
        const engine::Vector3 goal(-50, 0, 50);
        float nearest = 1e9F;
        for (int frame = 0; frame < 20 * 50; ++frame) {
            GroundSight sight = vehicle.Sight(std::nullopt);
            sight.enemy.reset();
            sight.goal = goal;
            driver.Drive(hands, sight);
            vehicle.Step(hands);
            nearest = std::min(nearest, engine::Vector3::Distance(vehicle.position, goal));
        }
        EXPECT_LT(nearest, 5) << "it reaches the goal";
        EXPECT_EQ(vehicle.shots + vehicle.emptyPulls, 0) << "no shot without the fire lesson";

        GroundSight lesson = vehicle.Sight(std::nullopt);
        lesson.enemy.reset();
        lesson.swingTurret = true;
        driver.Drive(hands, lesson);
        EXPECT_EQ(hands.Axis("Turret Rotation"), 1) << "the turret lesson's swing";
        EXPECT_EQ(hands.Axis("Move Forward/Backward"), 0) << "no goal: it stands";

        lesson.swingTurret = false;
        lesson.fireAtWill = true;
        const char* fire = kind == GroundHandsKind::Car ? "Fire1" : "Fire Primary";
        lesson.weaponReady = false;
        driver.Drive(hands, lesson);
        EXPECT_FALSE(hands.GetButton(fire)) << "not loaded";
        lesson.weaponReady = true;
        driver.Drive(hands, lesson);
        EXPECT_TRUE(hands.GetButton(fire)) << "the fire lesson's shot";
        EXPECT_EQ(hands.Axis("Turret Rotation"), 0);
    }
}

// A tank still rolling as it comes within range (the wheeled title's car rolls on when let go) brakes on the
// reverse throttle, and lets go of it once nearly standing; the car title's car turns on the spot instead.
TEST(GroundPilotTest, ATankStillRollingInRangeBrakesUntilItNearlyStands) {
    for (const GroundHandsKind kind : {GroundHandsKind::Tank, GroundHandsKind::Car}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const float brake = kind == GroundHandsKind::Tank ? -1.0F : 0.0F;
        GroundDriver driver(kind);
        FakeHands hands;
        FakeVehicle vehicle(kind);
        vehicle.enemy = {0, 0, GroundDriver::ENGAGE_RANGE - 5};
        GroundSight sight = vehicle.Sight(std::nullopt);
        const struct {
            float speed;
            float throttle;
        } cases[] = {{8, brake},
                     {GroundDriver::BRAKE_SPEED + 0.1F, brake},
                     {GroundDriver::BRAKE_SPEED - 0.1F, 0},
                     {0, 0},
                     {-3, 0}};
        for (const auto& c : cases) {
            sight.speed = c.speed;
            driver.Drive(hands, sight);
            EXPECT_EQ(hands.Axis("Move Forward/Backward"), c.throttle) << "at " << c.speed << " m/s";
        }
        sight.enemy = engine::Vector3(0, 0, GroundDriver::ENGAGE_RANGE + 20);
        sight.speed = 8;
        driver.Drive(hands, sight);
        EXPECT_EQ(hands.Axis("Move Forward/Backward"), 1) << "out of range it drives on";
    }
}

// A car in range stops to let its gun fire, unless its gun finds no aim at the enemy: then it drives on
// towards it, and stops once close or once its gun has it.
TEST(GroundPilotTest, ACarWhoseGunFindsNoAimInRangeClosesIn) {
    struct Case {
        float distance;
        bool aimBlocked;
        bool drives;
    };
    for (const Case c : {Case{30, false, false}, Case{30, true, true},
                         Case{GroundDriver::CLOSE_RANGE - 1, true, false}, Case{50, false, true}}) {
        GroundDriver driver(GroundHandsKind::Car);
        FakeHands hands;
        GroundSight sight;
        sight.enemy = engine::Vector3(0, 0, c.distance);
        sight.aimBlocked = c.aimBlocked;
        driver.Drive(hands, sight);
        EXPECT_EQ(hands.Axis("Move Forward/Backward"), c.drives ? 1 : 0)
            << c.distance << " m, aim blocked " << c.aimBlocked;
    }
}

// A car that has driven nose to nose with an enemy its gun does not see reverses straight, on until its gun
// sees the enemy or it is out of the usual range; then it drives as before.
TEST(GroundPilotTest, ACarNoseToNoseWithAnEnemyItsGunDoesNotSeeReversesOff) {
    struct Step {
        float distance;
        bool aimBlocked;
        float throttle;
    };
    const Step road[] = {
        {GroundDriver::NOSE_TO_NOSE + 1, true, 0},  {GroundDriver::NOSE_TO_NOSE - 2, true, -1},
        {GroundDriver::CLOSE_RANGE + 5, true, -1},  {GroundDriver::ENGAGE_RANGE + 1, true, 1},
        {GroundDriver::NOSE_TO_NOSE - 2, true, -1}, {GroundDriver::CLOSE_RANGE + 5, false, 0}};
    GroundDriver driver(GroundHandsKind::Car);
    FakeHands hands;
    for (const Step& step : road) {
        GroundSight sight;
        sight.enemy = engine::Vector3(0, 0, step.distance);
        sight.aimBlocked = step.aimBlocked;
        driver.Drive(hands, sight);
        EXPECT_EQ(hands.Axis("Move Forward/Backward"), step.throttle)
            << step.distance << " m, aim blocked " << step.aimBlocked;
        EXPECT_EQ(hands.Axis("Turn Left/Right"), 0) << step.distance << " m";
    }
}

// A tank or a car held against a wall on its way backs off turning, then tries again, the other way at its
// next try; so does one pinned there that shakes by more than the distance it should come; one that gets on,
// even slowly, or stands in range, never does.
TEST(GroundPilotTest, AVehicleGoingNowhereOnItsWayBacksOffTurningAndTriesAgain) {
    constexpr float kFrame = 0.1F;
    for (const GroundHandsKind kind : {GroundHandsKind::Tank, GroundHandsKind::Car}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FakeHands hands;
        FakeVehicle vehicle(kind);
        vehicle.enemy = {0, 0, 200};
        const GroundSight standing = vehicle.Sight(std::nullopt);
        // Drives from `from` seconds on, at the places `place` gives, until it backs off; the time it does.
        const auto backsOffAt = [&](GroundDriver& driver, float from, float until, auto place) {
            for (float time = from; time < until; time += kFrame) {
                GroundSight sight = standing;
                sight.time = time;
                sight.position = place(time);
                driver.Drive(hands, sight);
                if (hands.Axis("Move Forward/Backward") < 0)
                    return std::optional(time);
                EXPECT_EQ(hands.Axis("Move Forward/Backward"), 1) << "on towards the enemy at " << time;
            }
            return std::optional<float>();
        };
        const auto still = [&](float) { return standing.position; };
        const auto shaking = [&](float time) {
            const int frame = static_cast<int>(std::lround(time / kFrame));
            return standing.position + engine::Vector3(frame % 2 ? 1.5F : -1.5F, 0, frame % 3 ? 0.8F : -0.8F);
        };

        for (const auto& [what, place] :
             {std::pair<const char*, std::function<engine::Vector3(float)>>{"against a wall", still},
              {"pinned and shaking", shaking}}) {
            SCOPED_TRACE(what);
            GroundDriver driver(kind);
            const std::optional<float> first = backsOffAt(driver, 0, 10, place);
            ASSERT_TRUE(first) << "stuck: it backs off";
            EXPECT_GE(*first, GroundDriver::STUCK_SECONDS) << "not before it has watched a while";
            EXPECT_LE(*first, 2 * GroundDriver::STUCK_SECONDS + 2 * kFrame);
            EXPECT_EQ(hands.Axis("Turn Left/Right"), 1) << "turning";
            const float tryAgain = *first + GroundDriver::BACK_SECONDS + kFrame;
            GroundSight sight = standing;
            sight.time = tryAgain - 2 * kFrame;
            driver.Drive(hands, sight);
            EXPECT_EQ(hands.Axis("Move Forward/Backward"), -1) << "still backing off";
            const std::optional<float> second = backsOffAt(driver, tryAgain, tryAgain + 10, place);
            ASSERT_TRUE(second) << "and tries again, stuck again";
            EXPECT_EQ(hands.Axis("Turn Left/Right"), -1) << "turning the other way";
        }

        GroundDriver slow(kind);
        EXPECT_FALSE(backsOffAt(slow, 0, 20, [&](float time) {
            return engine::Vector3(time * 0.8F, 0, 0) + shaking(time) * 0.5F;
        })) << "getting on slowly, shaking";
        GroundDriver inRange(kind);
        for (int i = 0; i < 100; ++i) {
            GroundSight sight = standing;
            sight.time = i * kFrame;
            sight.position = {0, 0, 190};
            // Its gun's line on the enemy: a tank whose line misses there tries from elsewhere (below).
            sight.gunOnEnemy = kind == GroundHandsKind::Tank;
            inRange.Drive(hands, sight);
            ASSERT_EQ(hands.Axis("Move Forward/Backward"), 0) << "standing in range at " << sight.time;
        }
    }
}

// Stuck again and again in the same trap (a wall's corner its way hugs), a vehicle backs off longer each
// time, up to its most, the other way each time; stuck somewhere else, it starts over.
TEST(GroundPilotTest, AVehicleStuckAgainInTheSameTrapBacksOffLongerEachTime) {
    constexpr float kFrame = 0.1F;
    GroundDriver driver(GroundHandsKind::Tank);
    FakeHands hands;
    GroundSight sight;
    sight.enemy = engine::Vector3(0, 0, 200);
    sight.waypoint = engine::Vector3(0, 0, 20);
    // The seconds and the steering of the next back-off from `at`, which the vehicle never leaves.
    const auto backOff = [&](float& time, engine::Vector3 at) {
        sight.position = at;
        sight.enemy = at + engine::Vector3(0, 0, 200);
        sight.waypoint = at + engine::Vector3(0, 0, 20);
        for (; hands.Axis("Move Forward/Backward") >= 0; time += kFrame) {
            sight.time = time;
            driver.Drive(hands, sight);
        }
        const float steer = hands.Axis("Turn Left/Right");
        const float from = time;
        for (; hands.Axis("Move Forward/Backward") < 0; time += kFrame) {
            sight.time = time;
            driver.Drive(hands, sight);
        }
        return std::pair(time - from, steer);
    };
    float time = 0;
    const engine::Vector3 trap(5, 0, 5);
    std::vector<float> seconds;
    std::vector<float> steers;
    for (int i = 0; i < 4; ++i) {
        const auto [lasted, steer] = backOff(time, trap + engine::Vector3(i * 0.5F, 0, 0));
        seconds.push_back(lasted);
        steers.push_back(steer);
    }
    const float b = GroundDriver::BACK_SECONDS;
    for (std::size_t i = 0; i < seconds.size(); ++i)
        EXPECT_NEAR(seconds[i], b * static_cast<float>(std::min<std::size_t>(i + 1, 3)), 2 * kFrame) << i;
    for (std::size_t i = 1; i < steers.size(); ++i)
        EXPECT_EQ(steers[i], -steers[i - 1]) << "the other way each time: " << i;
    EXPECT_NEAR(backOff(time, trap + engine::Vector3(50, 0, 0)).first, b, 2 * kFrame) << "a new trap";
}

// A vehicle that drives on inside the usual range (a car whose gun finds no aim, a tank whose gun turned onto
// the enemy misses it, the animal on its way to its short reach) and goes nowhere there backs off too.
TEST(GroundPilotTest, AVehicleClosingInWithinTheUsualRangeBacksOffWhenStuck) {
    struct Case {
        GroundHandsKind kind;
        float distance;
    };
    for (const Case c : {Case{GroundHandsKind::Car, 25}, Case{GroundHandsKind::Tank, 25},
                         Case{GroundHandsKind::Animal, 20}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GroundDriver driver(c.kind);
        FakeHands hands;
        GroundSight sight;
        sight.enemy = engine::Vector3(0, 0, c.distance);
        sight.aimBlocked = true;
        bool drove = false;
        std::optional<float> backedOff;
        for (float time = 0; time < 10 && !backedOff; time += 0.1F) {
            sight.time = time;
            driver.Drive(hands, sight);
            drove = drove || hands.Axis("Move Forward/Backward") > 0;
            if (hands.Axis("Move Forward/Backward") < 0)
                backedOff = time;
        }
        EXPECT_TRUE(drove) << "it closes in";
        ASSERT_TRUE(backedOff) << "stuck: it backs off";
        EXPECT_LE(*backedOff, 2 * GroundDriver::STUCK_SECONDS + 0.5F);
    }
}

// Held against an obstacle with its way off to one side, a vehicle backs off swinging its nose round towards
// it (a tracked body turns reversing as it steers, a car the other way), as long as it takes to face its way
// within the crawl's angle, up to its longest back-off.
TEST(GroundPilotTest, AVehicleStuckWithItsWayToOneSideBacksOffSwingingTowardsIt) {
    for (const GroundHandsKind kind : {GroundHandsKind::Tank, GroundHandsKind::Car}) {
        for (const float side : {1.0F, -1.0F}) {
            SCOPED_TRACE(static_cast<int>(kind) * 10 + static_cast<int>(side));
            GroundDriver driver(kind);
            FakeHands hands;
            GroundSight sight;
            sight.enemy = engine::Vector3(0, 0, 200);
            sight.waypoint = engine::Vector3(side * 8, 0, -1);
            float time = 0;
            for (; time < 10 && hands.Axis("Move Forward/Backward") >= 0; time += 0.1F) {
                sight.time = time;
                driver.Drive(hands, sight);
            }
            ASSERT_LT(time, 10) << "stuck: it backs off";
            const float reverseTurn = kind == GroundHandsKind::Car ? -1.0F : 1.0F;
            EXPECT_EQ(hands.Axis("Turn Left/Right"), side * reverseTurn) << "its nose swings towards its way";
            sight.time = time + GroundDriver::BACK_SECONDS + 0.5F;
            driver.Drive(hands, sight);
            EXPECT_EQ(hands.Axis("Move Forward/Backward"), -1) << "on while it does not face its way";
            sight.time = time + GroundDriver::LONGEST_BACK_SECONDS + 0.1F;
            driver.Drive(hands, sight);
            EXPECT_GE(hands.Axis("Move Forward/Backward"), 0) << "no longer than its longest back-off";
        }
    }
}

// A navigation mesh over flat terrain round one obstacle box (`at`, `size`), for a ground vehicle 4 wide and
// 3 high.
void BuildMeshAround(engine::Vector3 at, engine::Vector3 size) {
    constexpr int terrain = 12;
    const auto box = [](int layer, engine::Vector3 centre, engine::Vector3 extent) {
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->SetLayer(layer);
        object->transform()->SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->SetSize(extent);
    };
    box(terrain, {0, -0.5F, 0}, {200, 1, 200});
    box(0, at, size);
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = 2;
    settings.agentHeight = 3;
    settings.cellSize = 0.5F;
    settings.tileSize = 200;
    settings.walkableLayers = 1 << terrain;
    settings.obstacleLayers = 1;
    ASSERT_TRUE(engine::NavMesh::Build(*engine::SceneManager::GetActiveScene(), settings).built);
}

// The way to the enemy goes round a wall on the ground over the navigation mesh, corner by corner,
// each one dropped once the vehicle has come to it.
TEST(GroundPilotTest, TheWayGoesRoundAWallCornerByCorner) {
    engine::testing::TestEngine t;
    ASSERT_NO_FATAL_FAILURE(BuildMeshAround({0, 2, 0}, {60, 4, 2}));

    const engine::Vector3 from(10, 0, -40);
    const engine::Vector3 enemy(10, 0, 40);
    std::vector<engine::Vector3> way = deepreign::GroundWay(from, enemy);
    ASSERT_GE(way.size(), 2U) << "a corner round the wall, then the enemy";
    EXPECT_GT(way.front().x, 30) << "round the wall's nearer end";
    EXPECT_LT(way.front().z, 0);
    EXPECT_LT(engine::Vector3::Distance(way.back(), enemy), 1);

    deepreign::PassCorners(way, from, deepreign::GroundPilot::WAYPOINT_REACHED);
    EXPECT_GE(way.size(), 2U) << "nothing passed at the start";
    const engine::Vector3 reached = way.front();
    deepreign::PassCorners(way, reached, deepreign::GroundPilot::WAYPOINT_REACHED);
    ASSERT_FALSE(way.empty()) << "the enemy is still ahead";
    EXPECT_GT(engine::Vector3::Distance(way.front(), reached), deepreign::GroundPilot::WAYPOINT_REACHED)
        << "the corners come to are dropped";
    EXPECT_LT(engine::Vector3::Distance(way.back(), enemy), 1);
    engine::NavMesh::RemoveAllNavMeshData();
    EXPECT_TRUE(deepreign::GroundWay(from, enemy).empty())
        << "no mesh, no way: the vehicle heads straight on";
}

// An enemy pushed up a house's wall stands off the mesh, where no way ends: the way leads round the house to
// the mesh's nearest point below it, and an enemy farther off than OFF_MESH_REACH has none.
TEST(GroundPilotTest, AnEnemyOffTheMeshIsComeAtFromTheMeshsNearestPoint) {
    engine::testing::TestEngine t;
    ASSERT_NO_FATAL_FAILURE(BuildMeshAround({0, 2.5F, 0}, {8, 7, 12}));

    const engine::Vector3 from(0, 0, -30);
    const engine::Vector3 onTheWall(0, 4.5F, 4);
    const std::vector<engine::Vector3> way = deepreign::GroundWay(from, onTheWall);
    ASSERT_FALSE(way.empty()) << "a way to below the enemy";
    EXPECT_GT(way.back().z, 6) << "below the north wall it stands on";
    EXPECT_LT(engine::Vector3::Distance(way.back(), onTheWall), deepreign::OFF_MESH_REACH);
    EXPECT_TRUE(deepreign::GroundWay(from, {0, 30, 0}).empty()) << "high over the roof, beyond reach";
    engine::NavMesh::RemoveAllNavMeshData();
}

}  // namespace
