#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "players/AirPilot.h"

namespace {

using deepreign::AirDriver;
using deepreign::AirHandsKind;
using deepreign::AirSight;
using engine::Vector3;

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

// Level at the origin heading north (+z), inside the map.
AirSight Level(std::optional<Vector3> enemy) {
    AirSight sight;
    sight.enemy = enemy;
    sight.mapCentre = Vector3(0, 250, 0);
    return sight;
}

TEST(AirDriverTest, TurnsAndClimbsTowardsTheEnemyAndOpensTheThrottleByItsDistance) {
    struct Case {
        const char* where;
        std::optional<Vector3> enemy;
        float turn;
        float climb;
        float throttle;
    };
    // The stick pulled back (-1) climbs; an enemy far off the nose is turned to slowly.
    for (const Case& c : {Case{"ahead", Vector3(0, 0, 500), 0, 0, 0.625F},
                          Case{"to the right", Vector3(500, 0, 0), 1, 0, AirDriver::SLOW_THROTTLE},
                          Case{"a little left", Vector3(-87.5F, 0, 1000), -0.1667F, 0, 1},
                          Case{"above", Vector3(0, 300, 300), 0, -1, 0.5303F},
                          Case{"below ahead", Vector3(0, -100, 1000), 0, 0.1903F, 1},
                          Case{"dead astern", Vector3(0, 0, -150), 1, 0, 0.25F},
                          Case{"none", std::nullopt, 0, 0, AirDriver::CRUISE_THROTTLE}}) {
        for (const AirHandsKind kind : {AirHandsKind::Aircraft, AirHandsKind::Spaceship}) {
            SCOPED_TRACE(c.where);
            AirDriver driver(kind);
            FakeHands hands;
            driver.Drive(hands, Level(c.enemy));
            EXPECT_NEAR(hands.Axis("Turn Left/Right"), c.turn, 1e-3F);
            EXPECT_NEAR(hands.Axis("Turn Up/Down"), c.climb, 1e-3F);
            EXPECT_NEAR(hands.Axis("Accelerator"), c.throttle, 1e-3F);
            EXPECT_EQ(hands.Axis("Move Forward/Backward"), 0);
        }
    }
}

// The turn and climb are in the vehicle's own frame: banked on its side, "up" is the world's right.
TEST(AirDriverTest, ReadsTheEnemysBearingInTheVehiclesOwnFrame) {
    AirDriver driver(AirHandsKind::Aircraft);
    FakeHands hands;
    AirSight sight = Level(Vector3(300, 0, 300));
    sight.up = Vector3(1, 0, 0);
    driver.Drive(hands, sight);
    EXPECT_NEAR(hands.Axis("Turn Up/Down"), -1, 1e-3F) << "a pull on the stick";
    EXPECT_NEAR(hands.Axis("Turn Left/Right"), 0, 1e-3F);
}

// The warplane taps its fire button while its missile is locked on (a press and a release on the next
// frame), and its flare's consumable at a missile launched at it; the ship and the warplane hold their guns
// with the enemy ahead and in range.
TEST(AirDriverTest, WarplanesLaunchOnceLockedAndFlareAtAMissileTheShipHoldsItsGuns) {
    AirDriver plane(AirHandsKind::Aircraft);
    FakeHands hands;
    AirSight sight = Level(Vector3(0, 0, 900));
    plane.Drive(hands, sight);
    EXPECT_FALSE(hands.GetButton("Fire Primary")) << "not locked yet, out of the gun's range";
    sight.missileLocked = true;
    plane.Drive(hands, sight);
    EXPECT_TRUE(hands.GetButton("Fire Primary"));
    plane.Drive(hands, sight);
    EXPECT_FALSE(hands.GetButton("Fire Primary")) << "let go the frame after";
    sight.missileLocked = false;
    sight.missileAtMe = true;
    sight.flareAction = deepreign::CONSUMABLE_ACTIONS[1];
    plane.Drive(hands, sight);
    EXPECT_TRUE(hands.GetButton("Use Consumable 2"));
    EXPECT_FALSE(hands.GetButton("Launch Flare")) << "the warplanes' flares are consumables";
    plane.Rest(hands);
    EXPECT_TRUE(hands.held.empty());

    struct Case {
        const char* where;
        Vector3 enemy;
        bool fires;
    };
    for (const Case& c :
         {Case{"ahead", Vector3(0, 0, 300), true}, Case{"15 degrees up", Vector3(0, 80, 300), true},
          Case{"40 degrees right", Vector3(250, 0, 300), false},
          Case{"out of range", Vector3(0, 0, 900), false}}) {
        for (const AirHandsKind kind : {AirHandsKind::Spaceship, AirHandsKind::Aircraft}) {
            AirDriver gunner(kind);
            FakeHands gunnerHands;
            gunner.Drive(gunnerHands, Level(c.enemy));
            gunner.Drive(gunnerHands, Level(c.enemy));
            EXPECT_EQ(gunnerHands.GetButton("Fire Primary"), c.fires) << c.where << ": held, not tapped";
        }
    }
}

// With a throttle lever on the screen the accelerator moves the lever: up while it is below the throttle
// wanted, down while above, and not at all once there.
TEST(AirDriverTest, TheAcceleratorMovesTheScreensLeverTowardsTheThrottleWanted) {
    struct Case {
        float lever;
        float accelerator;
    };
    for (const Case& c : {Case{0, 1}, Case{0.5F, 0.5F}, Case{0.625F, 0}, Case{0.75F, -0.5F}, Case{1, -1}}) {
        AirDriver driver(AirHandsKind::Aircraft);
        FakeHands hands;
        AirSight sight = Level(Vector3(0, 0, 500));
        sight.throttle = c.lever;
        driver.Drive(hands, sight);
        EXPECT_NEAR(hands.Axis("Accelerator"), c.accelerator, 1e-3F) << c.lever;
    }
}

// Outside the warning box and heading out, the warplane asks for its turn-around and steers to the centre;
// heading in, or inside, it chases the enemy.
TEST(AirDriverTest, TurnsAroundOnlyOutsideTheWarningBoxHeadingOut) {
    struct Case {
        const char* where;
        Vector3 position;
        bool outside;
        bool turnsAround;
    };
    for (const Case& c : {Case{"outside heading out", Vector3(0, 250, 850), true, true},
                          Case{"outside heading in", Vector3(0, 250, -850), true, false},
                          Case{"inside heading out", Vector3(0, 250, 700), false, false}}) {
        SCOPED_TRACE(c.where);
        AirDriver driver(AirHandsKind::Aircraft);
        FakeHands hands;
        AirSight sight = Level(c.position + Vector3(1000, 0, 0));
        sight.position = c.position;
        sight.outsideWarningBox = c.outside;
        driver.Drive(hands, sight);
        EXPECT_EQ(hands.GetButton("Turn Around"), c.turnsAround);
        EXPECT_NEAR(hands.Axis("Turn Left/Right"), 1, 1e-3F)
            << "the centre behind, or the enemy to the right";
        EXPECT_EQ(hands.Axis("Accelerator"),
                  c.turnsAround ? AirDriver::CRUISE_THROTTLE : AirDriver::SLOW_THROTTLE)
            << "the enemy to the right is turned to slowly";
    }
}

// The helicopter closes in and backs off on its forward axis, holds its gun while the enemy is in its
// sights or its missile locked, and launches a flare at a threat.
TEST(AirDriverTest, TheHelicopterHoversInRangeFiresWhileAimedAndFlaresAtAThreat) {
    struct Case {
        const char* where;
        Vector3 enemy;
        float forward;
        bool fires;
    };
    for (const Case& c :
         {Case{"far ahead", Vector3(0, 0, 800), 1, true}, Case{"in range", Vector3(0, 0, 200), 0, true},
          Case{"too near", Vector3(0, 0, 60), -0.5F, true},
          Case{"off the nose", Vector3(60, 0, 200), 0, false}}) {
        SCOPED_TRACE(c.where);
        AirDriver driver(AirHandsKind::Helicopter);
        FakeHands hands;
        driver.Drive(hands, Level(c.enemy));
        driver.Drive(hands, Level(c.enemy));
        EXPECT_EQ(hands.Axis("Move Forward/Backward"), c.forward);
        EXPECT_EQ(hands.GetButton("Fire Primary"), c.fires);
        EXPECT_EQ(hands.Axis("Accelerator"), 0) << "the helicopter has no throttle";
    }
    AirDriver driver(AirHandsKind::Helicopter);
    FakeHands hands;
    AirSight sight = Level(Vector3(60, 0, 200));
    sight.missileLocked = true;
    driver.Drive(hands, sight);
    EXPECT_TRUE(hands.GetButton("Fire Primary")) << "locked on";
    sight.missileAtMe = true;
    driver.Drive(hands, sight);
    EXPECT_TRUE(hands.GetButton("Launch Flare"));
    EXPECT_FALSE(hands.GetButton("Use Consumable 1"));
}

// In the training battle with no enemy the vehicle flies through its goal (the bonus lesson's pick-up, the
// move lesson's point abeam): the helicopter at full forward however near, the warplane and the ship on the
// throttle they chase an enemy with; an enemy on the map comes before the goal.
TEST(AirDriverTest, WithNoEnemyEveryKindFliesThroughItsGoal) {
    struct Case {
        const char* where;
        std::optional<Vector3> enemy;
        Vector3 goal;
        float turn;
        float forward;
        float throttle;
    };
    for (const Case& c :
         {Case{"far ahead", std::nullopt, Vector3(0, 0, 1000), 0, 1, 1},
          Case{"near ahead", std::nullopt, Vector3(0, 0, 50), 0, 1, AirDriver::SLOW_THROTTLE},
          Case{"abeam", std::nullopt, Vector3(500, 0, 0), 1, 1, AirDriver::SLOW_THROTTLE},
          Case{"enemy first", Vector3(-500, 0, 0), Vector3(500, 0, 0), -1, 1, AirDriver::SLOW_THROTTLE}}) {
        for (const AirHandsKind kind :
             {AirHandsKind::Aircraft, AirHandsKind::Spaceship, AirHandsKind::Helicopter}) {
            SCOPED_TRACE(c.where);
            AirDriver driver(kind);
            FakeHands hands;
            AirSight sight = Level(c.enemy);
            sight.goal = c.goal;
            driver.Drive(hands, sight);
            EXPECT_NEAR(hands.Axis("Turn Left/Right"), c.turn, 1e-3F);
            if (kind == AirHandsKind::Helicopter && !c.enemy) {
                EXPECT_EQ(hands.Axis("Move Forward/Backward"), c.forward);
            } else if (kind != AirHandsKind::Helicopter) {
                EXPECT_NEAR(hands.Axis("Accelerator"), c.throttle, 1e-3F);
            }
        }
    }
}

// The fire lesson with nothing to shoot at: the ship and the helicopter hold their guns all the same; the
// warplane, whose gun fires by itself at what it aims at, is taught its missile instead.
TEST(AirDriverTest, TheFireLessonsFreeFireHoldsTheGunsOfTheShipAndTheHelicopter) {
    for (const AirHandsKind kind :
         {AirHandsKind::Aircraft, AirHandsKind::Spaceship, AirHandsKind::Helicopter}) {
        AirDriver driver(kind);
        FakeHands hands;
        AirSight sight = Level(std::nullopt);
        driver.Drive(hands, sight);
        EXPECT_FALSE(hands.GetButton("Fire Primary"));
        sight.fireAtWill = true;
        driver.Drive(hands, sight);
        driver.Drive(hands, sight);
        EXPECT_EQ(hands.GetButton("Fire Primary"), kind != AirHandsKind::Aircraft);
    }
}

// A warplane whose gun bears on the enemy holds its fire button, and a missile that locks on meanwhile would
// wait for the button's release: where missiles count (the training battle) the lock lets go of the button
// and presses it again.
TEST(AirDriverTest, AMissileThatCountsIsLaunchedWhileTheGunBears) {
    for (const bool missileFirst : {false, true}) {
        SCOPED_TRACE(missileFirst);
        AirDriver driver(AirHandsKind::Aircraft);
        FakeHands hands;
        AirSight sight = Level(Vector3(0, 0, 300));
        sight.missileFirst = missileFirst;
        driver.Drive(hands, sight);
        EXPECT_TRUE(hands.GetButton("Fire Primary")) << "the gun bears";
        sight.missileLocked = true;
        std::string presses;
        for (int frame = 0; frame < 4; ++frame) {
            driver.Drive(hands, sight);
            presses += hands.GetButton("Fire Primary") ? '1' : '0';
        }
        EXPECT_EQ(presses, missileFirst ? "0101" : "1111");
    }
}

// The space ship's gun fires a shot a press: told so, the driver taps it, a press and a release, while the
// enemy is in the cone or the fire lesson asks for shots.
TEST(AirDriverTest, AGunThatFiresAShotAPressIsTapped) {
    for (const bool fireAtWill : {false, true}) {
        AirDriver driver(AirHandsKind::Spaceship);
        FakeHands hands;
        AirSight sight = Level(fireAtWill ? std::nullopt : std::optional<Vector3>(Vector3(0, 0, 300)));
        sight.fireAtWill = fireAtWill;
        sight.gunTapped = true;
        std::string presses;
        for (int frame = 0; frame < 4; ++frame) {
            driver.Drive(hands, sight);
            presses += hands.GetButton("Fire Primary") ? '1' : '0';
        }
        EXPECT_EQ(presses, "1010") << fireAtWill;
    }
}

// With the ground near ahead or below, the warplane and the space ship pull the nose up on a slow throttle,
// whatever they chase and however steeply they dive, and the guns still fire at an enemy in the cone.
TEST(AirDriverTest, PullsUpFromTheGroundNear) {
    struct Case {
        const char* where;
        std::optional<Vector3> enemy;
        Vector3 forward;
        Vector3 up;
        bool fires;
    };
    const Vector3 diving = Vector3(0, -0.94F, 0.34F).normalized();
    const Vector3 divingUp = Vector3::Cross(diving, Vector3(1, 0, 0)).normalized();
    for (const Case& c :
         {Case{"an enemy below", Vector3(0, -200, 300), Vector3(0, 0, 1), Vector3(0, 1, 0), false},
          Case{"an enemy ahead", Vector3(0, 0, 300), Vector3(0, 0, 1), Vector3(0, 1, 0), true},
          Case{"nose down into a hill", Vector3(0, -50, 120), diving, divingUp, false},
          Case{"no enemy", std::nullopt, diving, divingUp, false}}) {
        for (const AirHandsKind kind : {AirHandsKind::Aircraft, AirHandsKind::Spaceship}) {
            SCOPED_TRACE(c.where);
            AirDriver driver(kind);
            FakeHands hands;
            AirSight sight = Level(c.enemy);
            sight.forward = c.forward;
            sight.up = c.up;
            sight.groundNear = true;
            driver.Drive(hands, sight);
            EXPECT_NEAR(hands.Axis("Turn Up/Down"), -1, 1e-3F) << "the stick pulled back";
            EXPECT_NEAR(hands.Axis("Turn Left/Right"), 0, 1e-3F);
            EXPECT_NEAR(hands.Axis("Accelerator"), AirDriver::SLOW_THROTTLE, 1e-3F);
            EXPECT_EQ(hands.GetButton("Fire Primary"), c.fires);
        }
    }
}

// The space ship steers off along the face of the rock it finds near: under a rock it dives away, over one
// it climbs, beside one it turns away, where pulling its nose up would drive it into the rock above.
TEST(AirDriverTest, TheSpaceShipSteersOffTheRocksFace) {
    struct Case {
        const char* where;
        Vector3 away;
        float pitch;
        float turn;
    };
    for (const Case& c : {Case{"under a rock", Vector3(0, -1, 0), 1, 0}, Case{"over a rock", Vector3(0, 1, 0), -1, 0},
                          Case{"a rock on the right", Vector3(-1, 0, 0), 0, -1}}) {
        SCOPED_TRACE(c.where);
        AirDriver driver(AirHandsKind::Spaceship);
        FakeHands hands;
        AirSight sight = Level(std::nullopt);
        sight.groundNear = true;
        sight.surfaceAway = c.away;
        driver.Drive(hands, sight);
        if (c.pitch != 0) {
            EXPECT_NEAR(hands.Axis("Turn Up/Down"), c.pitch, 1e-3F);
        }
        if (c.turn != 0) {
            EXPECT_GT(hands.Axis("Turn Left/Right") * c.turn, 0.5F) << hands.Axis("Turn Left/Right");
        }
        EXPECT_NEAR(hands.Axis("Accelerator"), AirDriver::SLOW_THROTTLE, 1e-3F);
    }
}

// A plane that turns at 60 degrees a second circles an enemy that stands inside its turn and never brings
// its guns to bear; told the enemy is still, the driver flies off, comes round and makes straight runs at
// it, its guns firing on each.
TEST(AirDriverTest, BreaksOffFromAStillEnemyInsideItsTurnAndRunsAtIt) {
    const auto firingSeconds = [](bool still) {
        AirDriver driver(AirHandsKind::Aircraft);
        FakeHands hands;
        AirSight sight = Level(Vector3(40, 0, 0));
        sight.enemyStill = still;
        engine::Quaternion attitude = engine::Quaternion::identity();
        constexpr float kStep = 0.02F;
        float firing = 0;
        for (float seconds = 0; seconds < 60; seconds += kStep) {
            sight.forward = attitude * Vector3(0, 0, 1);
            sight.up = attitude * Vector3(0, 1, 0);
            driver.Drive(hands, sight);
            if (hands.GetButton("Fire Primary"))
                firing += kStep;
            const float yaw = hands.Axis("Turn Left/Right") * 60 * kStep;
            const float pitch = hands.Axis("Turn Up/Down") * 60 * kStep;
            attitude = attitude * engine::Quaternion::Euler(pitch, yaw, 0);
            // The throttle axis sets the speed between 40 and 100.
            const float speed = 40 + 60 * std::clamp(hands.Axis("Accelerator"), 0.0F, 1.0F);
            sight.position += sight.forward * (speed * kStep);
        }
        return firing;
    };
    EXPECT_EQ(firingSeconds(false), 0) << "circling";
    EXPECT_GT(firingSeconds(true), 5);
}

// Behind an enemy that circles at 23 degrees a second, a gentle turn trails it some degrees off the nose,
// which a shot fired at where the enemy is misses at this range; laid finely, the nose stays on it.
TEST(AirDriverTest, AFineAimKeepsTheNoseOnACirclingEnemy) {
    const auto trailingDegrees = [](bool fine) {
        AirDriver driver(AirHandsKind::Spaceship);
        FakeHands hands;
        AirSight sight = Level(std::nullopt);
        sight.fineAim = fine;
        sight.position = Vector3(-150, 0, -80);
        engine::Quaternion attitude = engine::Quaternion::identity();
        constexpr float kStep = 0.02F;
        constexpr float kRadius = 150;
        constexpr float kRate = 0.4F;
        float worst = 0;
        for (float seconds = 0; seconds < 40; seconds += kStep) {
            const float around = kRate * seconds;
            sight.enemy = Vector3(-kRadius * std::cos(around), 0, kRadius * std::sin(around));
            sight.forward = attitude * Vector3(0, 0, 1);
            sight.up = attitude * Vector3(0, 1, 0);
            driver.Drive(hands, sight);
            if (seconds > 20)
                worst = std::max(worst, Vector3::Angle(sight.forward, *sight.enemy - sight.position));
            const float yaw = hands.Axis("Turn Left/Right") * 60 * kStep;
            const float pitch = hands.Axis("Turn Up/Down") * 60 * kStep;
            attitude = attitude * engine::Quaternion::Euler(pitch, yaw, 0);
            const float speed = 40 + 60 * std::clamp(hands.Axis("Accelerator"), 0.0F, 1.0F);
            sight.position += sight.forward * (speed * kStep);
        }
        return worst;
    };
    EXPECT_GT(trailingDegrees(false), 8);
    EXPECT_LT(trailingDegrees(true), 3);
}

// Behind a bot that flies as fast as the ship does on a little over a third of its throttle, the chase settles
// where the throttle holds that speed: a few hundred metres back, or, closing in, near enough for shots that
// fly at where the bot was to find it there.
TEST(AirDriverTest, ClosingInTheChaseSettlesNearTheBot) {
    struct Case {
        bool closeIn;
        float nearest;
        float furthest;
    };
    for (const Case& c : {Case{false, 250, 350}, Case{true, 100, 160}}) {
        SCOPED_TRACE(c.closeIn ? "closing in" : "chasing");
        AirDriver driver(AirHandsKind::Spaceship);
        FakeHands hands;
        AirSight sight = Level(Vector3(0, 0, 600));
        sight.closeIn = c.closeIn;
        constexpr float kStep = 0.02F;
        constexpr float kBotSpeed = 62.5F;
        for (float seconds = 0; seconds < 90; seconds += kStep) {
            driver.Drive(hands, sight);
            const float speed = 40 + 60 * std::clamp(hands.Axis("Accelerator"), 0.0F, 1.0F);
            sight.position += sight.forward * (speed * kStep);
            *sight.enemy += Vector3(0, 0, kBotSpeed * kStep);
        }
        const float distance = (*sight.enemy - sight.position).magnitude();
        EXPECT_GT(distance, c.nearest);
        EXPECT_LT(distance, c.furthest);
    }
}

// Flown by a plane that turns and climbs at 60 degrees a second at full axis, the driver brings the nose
// round from dead astern onto an enemy a kilometre away and above within a few seconds.
TEST(AirDriverTest, BringsAPlaneRoundOntoTheEnemy) {
    AirDriver driver(AirHandsKind::Aircraft);
    FakeHands hands;
    AirSight sight = Level(Vector3(0, 200, -1000));
    engine::Quaternion attitude = engine::Quaternion::identity();
    constexpr float kStep = 0.02F;
    float seconds = 0;
    for (; seconds < 10; seconds += kStep) {
        sight.forward = attitude * Vector3(0, 0, 1);
        sight.up = attitude * Vector3(0, 1, 0);
        const Vector3 to = (*sight.enemy - sight.position).normalized();
        if (Vector3::Dot(sight.forward, to) > std::cos(5 * engine::Mathf::Deg2Rad))
            break;
        driver.Drive(hands, sight);
        const float yaw = hands.Axis("Turn Left/Right") * 60 * kStep;
        // A positive axis pitches the nose down, as the warplane's torque about its own x axis does.
        const float pitch = hands.Axis("Turn Up/Down") * 60 * kStep;
        attitude = attitude * engine::Quaternion::Euler(pitch, yaw, 0);
        sight.position += sight.forward * (100 * kStep);
    }
    EXPECT_LT(seconds, 6) << "still off the enemy after " << seconds << " s";
}

}  // namespace
