/*
 * Flies shells through a small battle in fixed time steps and checks where they go, what they hit
 * and what they report. The fixture builds two ships that read one tuning object and gathers the
 * damage events; a test then aims a ship, activates a shell from where it stands and ticks the
 * engine. Results are read from the shell's transform, from the hit batched in ShellHitDispatcher
 * and from the gathered previews. Pools and event handlers are reached through static calls, so
 * teardown resets them between tests. Two helper scripts act from inside the frame update, for the
 * tests that depend on whose turn comes first.
 */
#include "game/battle/vehicles/weapons/ShellTB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/props/CollisionBase.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/ship/ShipDamage.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/data/VariablesCollectionData.h"

namespace {

using Type = GunShellInfo::ShellType;
using engine::Vector3;

// Compares axis by axis, so a failure shows which coordinate is off; `what` tells the cases of a
// loop apart.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3F) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3F) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3F) << what;
}

// An offline battle: the local player's ship (id 1) at the origin aiming 1000 m at most, arcing its shells
// beyond 300 m; an enemy ship (id 2) with a 10 m box 100 m ahead. Shells are made on an object named after
// the usual shell's pool, so that they go back to it.
// A ship that takes a hit's attack as its damage, so that the salvo's sharing shows alone.
class EvenDamage : public ShipDamage {
public:
    using ShipDamage::ShipDamage;
    // The attack comes back unchanged and the flag is ignored, so a batched damage can be compared
    // directly with the shell's share of the shot.
    int CalcDamage(int attack, bool) override { return attack; }
};

class EvenShip : public ShipController {
public:
    // The part is swapped in the constructor, so the ship never takes a hit with another damage
    // rule once AddComponent has returned it.
    EvenShip() { UsePart(std::make_unique<EvenDamage>(*this)); }
};

// A map prop that counts what reaches it.
class CountingProp : public CollisionBase {
public:
    // The isEnter value of each call in order; empty means nothing called CollisionAction.
    std::vector<bool> actions;
    void CollisionAction(bool isEnter) override { actions.push_back(isEnter); }
};

// Fires a shell from its frame update, as a ship's gun does.
class Gun : public engine::Script {
public:
    // Set between ticks by the test and cleared after firing, so one assignment makes one shot,
    // fired inside the next frame update.
    ShellTB* load = nullptr;
    ShipController* owner = nullptr;
    void Update() override {
        if (load == nullptr)
            return;
        // Activate takes no position, and a reused shell still lies where its last flight ended,
        // so it is put back at the muzzle first.
        load->SetPositionAndRotation(Vector3(), engine::Quaternion::identity());
        load->Activate(*owner, 100, BattleController::HitMask(), 0, 0, 100, 2, Type::Usual);
        load = nullptr;
    }
};

// Takes a shell out of the frame update and puts it back, from its own frame update.
class Juggler : public engine::Script {
public:
    ShellTB* shell = nullptr;
    // Both switches happen within one turn, so the shell leaves and rejoins the frame update in
    // the middle of a frame. Clearing the pointer makes it happen once.
    void Update() override {
        if (shell == nullptr)
            return;
        shell->gameObject()->SetActive(false);
        shell->gameObject()->SetActive(true);
        shell = nullptr;
    }
};

class ShellTBTest : public ::testing::Test {
protected:
    // Seconds of game time per tick. At the 500 m/s that MakeShell sets, a shell covers 10 m a
    // tick, which the distances and tick counts in the tests are built on.
    engine::testing::TestEngine t{0.02};
    engine::testing::LogCapture log;
    engine::di::Container container;
    // The fixture owns it and the ships point at it, so it must stay the same object while they
    // are in use.
    std::unique_ptr<VariablesCollectionData> tuning = std::make_unique<VariablesCollectionData>("Ship");
    ShipController* shooter = nullptr;
    ShipController* enemy = nullptr;
    // The items of each TankTakesDamage event, in the order raised. The tests read the damage at
    // index 1 and the shot id at index 6.
    std::vector<engine::rooms::Array> previews;

    void SetUp() override {
        // Comes before the ships are made, because Ship looks its layers up by name.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        auto bundles = battle::testing::StartBundles(container);
        ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
        battle::testing::AddController();
        SetTuning(4);
        shooter = Ship(1, "Player", true, Vector3());
        BattleController::Instance()->SetMainVehicle(shooter);
        enemy = Ship(2, "Enemy", false, Vector3(0, 0, 100));
        enemy->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 10, 10));
        enemy->SetMaxArmor(1000);
        enemy->SetArmor(700);
        ShellPoolManager::PreloadShells();
        // The handler captures this fixture, so it must not outlive the test; TearDown resets the
        // dispatcher for that reason.
        Dispatcher::Subscribe<EventId::TankTakesDamage>(Dispatcher::Handler<EventId::TankTakesDamage>(
            [this](EventInfo_U& info) { previews.push_back(info.objects); }));
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        ShellPoolManager::ClearAllPools();
    }

    // Refills the array of the existing object rather than making a new one, so ships already
    // pointing at it see the new values. That lets a test change the salvo size after SetUp has
    // built its ships.
    void SetTuning(float countShootShell) {
        tuning->floatsArray = {{VariablesCollectionFloatEnum::MaxAimingDistance, 1000},
                               {VariablesCollectionFloatEnum::ShellDistanceDirectShot, 300},
                               {VariablesCollectionFloatEnum::ShellRatioOffsetArcFly, 0.5F},
                               {VariablesCollectionFloatEnum::CountShootShell, countShootShell}};
    }

    // Builds a ship and registers it under its player id, replacing a ship already listed there.
    // `own` picks the network view id, which is how a ship of this client is told from another's
    // here. The view and the parameters are added first, so they are on the object when the ship
    // component is made.
    ShipController* Ship(int id, const char* layer, bool own, Vector3 position) {
        auto* object = engine::GameObject::Create("Ship_" + std::to_string(id));
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(position);
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(own ? 5 : 2001);
        object->AddComponent<VehicleParameters>()->variablesCD = tuning.get();
        ShipController* ship = object->AddComponent<EvenShip>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = id;
        BattleController::AllVehicles()->insert_or_assign(id, engine::Ref<VehicleController>(ship));
        return ship;
    }

    // The shell is returned inactive, like one waiting for use, so nothing flies until the test
    // activates it. It has no tuning of its own and therefore flies at the speed set here.
    ShellTB* MakeShell(Vector3 position) {
        auto* object = engine::GameObject::Create("Shell_1");
        object->transform()->SetPosition(position);
        auto* shell = object->AddComponent<ShellTB>();
        shell->speed = 500;
        object->SetActive(false);
        return shell;
    }
};

TEST_F(ShellTBTest, TheStreakShowsATenthOfASecondAfterTheShellComesOutAndGoesWithIt) {
    engine::GameObject::Create("Routines")->AddComponent<CoroutineHelper>();
    ShellTB* shell = MakeShell(Vector3());
    auto* trail = shell->gameObject()->AddComponent<engine::TrailRenderer>();
    trail->SetEmitting(false);
    shell->trailRenderer = trail;
    shell->gameObject()->SetActive(true);
    // Four ticks are 0.08 s, just short of the tenth of a second; the two that follow make 0.12 s,
    // just past it.
    t.Tick(4);
    EXPECT_FALSE(trail->emitting()) << "still at the muzzle";
    t.Tick(2);
    EXPECT_TRUE(trail->emitting());

    shell->gameObject()->SetActive(false);
    t.Tick();
    EXPECT_FALSE(trail->emitting());
    shell->gameObject()->SetActive(true);
    // Only 0.04 s pass, so the switch on is still pending when the shell goes. The ten ticks after
    // that would have let it come due had it not been replaced.
    t.Tick(2);
    shell->gameObject()->SetActive(false);
    t.Tick(10);
    EXPECT_FALSE(trail->emitting()) << "the switch off replaced the pending switch on";

    shell->gameObject()->SetActive(true);
    // Destroyed with the switch on still pending; the ticks that follow run past its due time.
    engine::Object::DestroyImmediate(shell->gameObject());
    t.Tick(10);
    EXPECT_EQ(log.Errors(), 0) << "a shell gone before its switch leaves nothing to switch";
}

TEST_F(ShellTBTest, TargetPointsSpreadOverFivePointsByShotOrder) {
    enemy->SetTargetAimPoint(Vector3(100, 0, 600));
    const Vector3 p(100, 0, 600);
    struct Case {
        int ord;
        Vector3 expected;
    };
    // At 500 m the points lie 15 m from the aim point, and the order wraps after five: 5 lands
    // like 0 and 6 like 1. Negative orders get no offset.
    for (const Case& c : {Case{0, p}, Case{1, p + Vector3(0, 0, 15)}, Case{2, p + Vector3(15, 0, 0)},
                          Case{3, p + Vector3(0, 0, -15)}, Case{4, p + Vector3(-15, 0, 0)}, Case{5, p},
                          Case{6, p + Vector3(0, 0, 15)}, Case{-1, p}, Case{-6, p}})
        ExpectNear(ShellTB::CalculateTargetPos(*enemy, shooter, 500, c.ord), c.expected,
                   "ord " + std::to_string(c.ord));
    // Twice the distance gives twice the offset, 30 m against 15 m, so the spread is 3% of the
    // initial distance.
    ExpectNear(ShellTB::CalculateTargetPos(*enemy, shooter, 1000, 2), p + Vector3(30, 0, 0),
               "the spread grows with the distance");
    EXPECT_FALSE(enemy->GetAutoAiming()) << "no lead without the player's property";
}

TEST_F(ShellTBTest, ShellsArcFromTheDirectShotDistanceAndFlyStraightBelowIt) {
    struct Case {
        float initDistance;
        bool direct;
    };
    // The tuned limit is 300 m, and 300 itself already arcs. The distance passed in only picks the
    // kind of flight: the cases at 300 and 600 expect the same circle, which comes from the muzzle
    // and the target point.
    for (const Case& c : {Case{299.9F, true}, Case{300, false}, Case{600, false}}) {
        shooter->data->attack = 100;
        ShellTB* shell = MakeShell(Vector3(0, 10, 0));
        enemy->SetTargetAimPoint(Vector3(0, 10, 400));
        // A hit mask of 0 leaves the cast no layer to meet, so the path can be followed without a
        // hit ending it.
        shell->Activate(*enemy, 100, 0, 0, 7, c.initDistance, -1, Type::Usual);
        EXPECT_EQ(shell->IsDirectShot(), c.direct) << c.initDistance;
        EXPECT_EQ(shell->ShotId(), 7);
        if (c.direct) {
            ExpectNear(shell->transform()->forward(), Vector3(0, 0, 1), "straight at the target");
            continue;
        }
        // Muzzle and target are 400 m apart. The 0.5 ratio puts the centre 200 m below the
        // midpoint, at y = 10 - 200 = -190, and the radius is the diagonal of 200 by 200, about
        // 282.8 m.
        EXPECT_NEAR(shell->Radius(), std::sqrt(200.0F * 200.0F * 2), 0.05F);
        ExpectNear(shell->CenterArc(), Vector3(0, -190, 200), "200 m below the midpoint");
        // The tangent at the muzzle climbs at 45 degrees, so y is about 0.71.
        EXPECT_GT(shell->transform()->forward().y, 0.5F) << "leaves upward along the tangent";
        // The arc to the target is a quarter circle, about 444 m. Thirty ticks fly 300 m, past the
        // top at 222 m but still above the line; the next loop covers the rest.
        for (int i = 0; i < 30; ++i) {
            t.Tick();
            EXPECT_NEAR(Vector3::Distance(shell->transform()->position(), shell->CenterArc()),
                        shell->Radius(), 0.05F)
                << "stays on the circle";
        }
        EXPECT_GT(shell->transform()->position().y, 10) << "above the line to the target";
        float closest = Vector3::Distance(shell->transform()->position(), Vector3(0, 10, 400));
        for (int i = 0; i < 40 && shell->gameObject()->activeSelf(); ++i) {
            t.Tick();
            closest =
                std::min(closest, Vector3::Distance(shell->transform()->position(), Vector3(0, 10, 400)));
        }
        // Positions are sampled every 10 m, so the nearest sample can be up to 5 m from a point
        // the path goes through.
        EXPECT_LT(closest, 6) << "comes down through the target point";
        engine::Object::DestroyImmediate(shell->gameObject());
    }
}

TEST_F(ShellTBTest, AShellTurnedTowardsItsTargetKeepsToTheArcsUprightPlaneAllTheWay) {
    ShellTB* shell = MakeShell(Vector3(0, 10, 0));
    // The target lies along x, so the shell has to turn a quarter way round; a mistake in joining
    // heading and pitch would show as drift in z.
    enemy->SetTargetAimPoint(Vector3(400, 10, 0));
    shell->Activate(*enemy, 100, 0, 0, 7, 400, -1, Type::Usual);
    ASSERT_FALSE(shell->IsDirectShot());
    // Up from the muzzle, over the top and down past the target: the pitch turns through both poles.
    for (int i = 0; i < 150; ++i) {
        t.Tick();
        const Vector3 at = shell->transform()->position();
        EXPECT_NEAR(at.z, 0, 0.01F) << i;
        EXPECT_NEAR(shell->transform()->forward().z, 0, 1e-3F) << i;
        EXPECT_NEAR(Vector3::Distance(at, shell->CenterArc()), shell->Radius(), 0.05F) << i;
    }
    // At 10 m a tick, 150 ticks make 1500 m of a circle about 1777 m round, some 304 degrees. The
    // shell is below the centre's height from 135 to 315 degrees of travel.
    EXPECT_LT(shell->transform()->position().y, shell->CenterArc().y)
        << "over the top and round under the centre";
}

TEST_F(ShellTBTest, AnArcingShellTurnedByOtherCodeBetweenFramesCastsAlongItsNewHeading) {
    shooter->data->attack = 100;
    shooter->SetTargetAimPoint(Vector3(0, 10, 400));
    ShellTB* shell = MakeShell(Vector3(0, 10, 0));
    shell->Activate(*shooter, 100, BattleController::HitMask(), 0, 0, 400, -1, Type::Usual);
    ASSERT_FALSE(shell->IsDirectShot());
    // One arc step first, so the shell holds a remembered heading that the turn from outside must
    // make it drop.
    t.Tick();
    ASSERT_TRUE(shell->gameObject()->activeSelf());
    // Set 7 m short of the enemy's box, facing it: its arc's heading, still climbing, would pass over it.
    shell->SetPositionAndRotation(Vector3(0, 0, 88), engine::Quaternion::identity());
    // The box's near face is at z = 95, and a 10 m step from 88 along the new heading reaches it.
    t.Tick();
    EXPECT_FALSE(shell->gameObject()->activeSelf());
    EXPECT_NE(ShellHitDispatcher::Batched(1, 2, Type::Usual), nullptr);
}

TEST_F(ShellTBTest, EachShellOfASalvoDealsTheShotsDamageSharedByTheShellsPerSalvo) {
    struct Case {
        float countShootShell;
        int expected;
    };
    int victimId = 10;
    // The count is cut to a whole number before dividing, and the share is rounded down: 103 / 4
    // gives 25, and 3.9 counts as 3, giving 34 rather than 26. A count of 0 deals 0.
    for (const Case& c : {Case{4, 25}, Case{3.9F, 34}, Case{1, 103}, Case{0, 0}}) {
        SCOPED_TRACE(c.countShootShell);
        previews.clear();
        engine::Object::DestroyImmediate(enemy->gameObject());
        // Batches are looked up by shooter, victim and shell type, so a new victim id keeps one
        // case's hit from being read as the next one's.
        enemy = Ship(++victimId, "Enemy", false, Vector3(0, 0, 100));
        enemy->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 10, 10));
        enemy->SetMaxArmor(1000);
        enemy->SetArmor(700);
        SetTuning(c.countShootShell);
        shooter->SetTargetAimPoint(Vector3(0, 0, 100));
        ShellTB* shell = MakeShell(Vector3());
        shell->Activate(*shooter, 103, BattleController::HitMask(), 0, 3, 100, victimId, Type::Usual);
        ASSERT_TRUE(t.TickUntil([&] { return !shell->gameObject()->activeSelf(); }, 30));
        const ShellHitDispatcher::ShellHitInfo* batched =
            ShellHitDispatcher::Batched(1, victimId, Type::Usual);
        ASSERT_NE(batched, nullptr);
        EXPECT_EQ(batched->Damage, c.expected);
        EXPECT_EQ(batched->Id, 3) << "the salvo's shot id";
        ASSERT_EQ(previews.size(), 1u);
        ASSERT_EQ(previews[0].size(), 7u) << "the shot id rides as a seventh item";
        EXPECT_EQ(previews[0][1].AsInt(), c.expected);
        EXPECT_EQ(previews[0][6].AsInt(), 3);
        EXPECT_EQ(enemy->Armor(), 700) << "no local health prediction";
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(ShellTBTest, AShellHittingAFriendOrFlownForAnotherClientsShipReportsNothing) {
    ShipController* other = Ship(3, "Enemy", false, Vector3(50, 0, 0));
    struct Case {
        const char* name;
        bool friends;
        ShipController* owner;
    };
    for (const Case& c : {Case{"friend", true, shooter}, Case{"another client's ship", false, other}}) {
        SCOPED_TRACE(c.name);
        // Both ships get the same clan name in either case. Only the shared name that is not empty
        // makes them friends; the second case empties it, so the shell's owner is what keeps the
        // hit unreported.
        shooter->data->clanName = enemy->data->clanName = c.friends ? "Tide" : "";
        c.owner->SetTargetAimPoint(Vector3(0, 0, 100));
        ShellTB* shell = MakeShell(Vector3());
        shell->Activate(*c.owner, 100, BattleController::HitMask(), 0, 0, 100, 2, Type::Usual);
        ASSERT_TRUE(t.TickUntil([&] { return !shell->gameObject()->activeSelf(); }, 30));
        EXPECT_EQ(ShellHitDispatcher::Batched(c.owner->PlayerId(), 2, Type::Usual), nullptr);
        EXPECT_TRUE(previews.empty());
    }
}

TEST_F(ShellTBTest, AShellThatHitsAMapPropExplodesThereAndLeavesThePropsOwnReactionAlone) {
    auto* wall = engine::GameObject::Create("Buoy");
    wall->transform()->SetPosition(Vector3(0, 0, 50));
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 10, 2));
    auto* prop = wall->AddComponent<CountingProp>();
    shooter->SetTargetAimPoint(Vector3(0, 0, 100));
    ShellTB* shell = MakeShell(Vector3());
    shell->Activate(*shooter, 100, BattleController::HitMask(), 0, 0, 100, 2, Type::Usual);
    ASSERT_TRUE(t.TickUntil([&] { return !shell->gameObject()->activeSelf(); }, 30));
    EXPECT_TRUE(prop->actions.empty());
    // The prop's near face is at z = 49 and the enemy's at 95, so a flight under 60 m cannot have
    // ended at the enemy.
    EXPECT_LT(shell->FlightDistance(), 60) << "it ended at the prop";
    EXPECT_EQ(ShellHitDispatcher::Batched(shooter->PlayerId(), 2, Type::Usual), nullptr)
        << "the prop took it";
}

TEST_F(ShellTBTest, ShellsThatMeetInOneFrameHitInTheOrderTheFrameUpdateTakesThem) {
    // With one shell per salvo nothing is shared out, so the damages 100, 200 and 300 tell which
    // shell hit.
    SetTuning(1);
    shooter->SetTargetAimPoint(Vector3(0, 0, 100));
    std::vector<ShellTB*> shells = {MakeShell(Vector3()), MakeShell(Vector3()), MakeShell(Vector3())};
    const auto salvo = [&](const std::vector<int>& order) {
        previews.clear();
        for (int i : order) {
            // Shells of the second salvo ended at the enemy, so they are set back to the muzzle.
            // The same start and speed bring the three to the box in the same frame.
            shells[i]->SetPositionAndRotation(Vector3(), engine::Quaternion::identity());
            shells[i]->Activate(*shooter, 100 * (i + 1), BattleController::HitMask(), 0, 0, 100, 2, Type::Usual);
        }
        EXPECT_TRUE(t.TickUntil([&] { return !shells[order.back()]->gameObject()->activeSelf(); }, 30));
        std::vector<int> dealt;
        for (const engine::rooms::Array& preview : previews)
            dealt.push_back(preview[1].AsInt());
        return dealt;
    };
    EXPECT_EQ(salvo({0, 1, 2}), (std::vector<int>{100, 200, 300})) << "first flights, in the order fired";
    // The shells were created as 0, 1, 2, so this fails if hits follow creation order instead of
    // the order of this firing.
    EXPECT_EQ(salvo({2, 0, 1}), (std::vector<int>{300, 100, 200})) << "fired again in another order";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(ShellTBTest, AShellFiredDuringTheFrameUpdateFliesFromTheNextFrameWhileTheOthersFlyOn) {
    auto* gun = engine::GameObject::Create("Gun")->AddComponent<Gun>();
    gun->owner = shooter;
    shooter->SetTargetAimPoint(Vector3(0, 0, 100));
    ShellTB* again = MakeShell(Vector3());
    again->Activate(*shooter, 100, BattleController::HitMask(), 0, 0, 100, 2, Type::Usual);
    // Flown to its end first, so the gun later fires a reused shell rather than one on its first
    // flight.
    ASSERT_TRUE(t.TickUntil([&] { return !again->gameObject()->activeSelf(); }, 30));
    ShellTB* flying = MakeShell(Vector3());
    flying->Activate(*shooter, 100, BattleController::HitMask(), 0, 0, 100, 2, Type::Usual);
    t.Tick();
    const float before = flying->transform()->position().z;
    gun->load = again;
    t.Tick();
    EXPECT_GT(flying->transform()->position().z, before) << "in flight";
    EXPECT_EQ(again->transform()->position(), Vector3()) << "fired after its turn in this frame";
    t.Tick();
    EXPECT_GT(again->transform()->position().z, 0) << "on its way";
    EXPECT_LT(again->transform()->position().z, flying->transform()->position().z) << "behind the other";
    const float flown = flying->transform()->position().z;
    // Called directly between ticks, with no pass running, so the shell has to take a step of its
    // own.
    flying->Update();
    EXPECT_GT(flying->transform()->position().z, flown) << "asked outside the frame update, it flies at once";
}

TEST_F(ShellTBTest, AShellFlownAtAnothersTurnThenTakenOutAndBackFliesOnlyWhenAskedOutsideTheFrameUpdate) {
    shooter->SetTargetAimPoint(Vector3(0, 0, 100));
    ShellTB* first = MakeShell(Vector3());
    first->Activate(*shooter, 100, BattleController::HitMask(), 0, 0, 100, 2, Type::Usual);
    t.Tick();
    // Between the two in the frame update: the second flies at the first's turn, before the juggler's.
    auto* juggler = engine::GameObject::Create("Juggler")->AddComponent<Juggler>();
    // A tick after each creation lets that object take its place in the frame update before the
    // next one is made, giving the order first, juggler, second.
    t.Tick();
    ShellTB* second = MakeShell(Vector3());
    second->Activate(*shooter, 100, BattleController::HitMask(), 0, 0, 100, 2, Type::Usual);
    t.Tick();
    const float start = second->transform()->position().z;
    juggler->shell = second;
    // The first shell is still in flight here, at most 40 m out with the box at 95, so its turn
    // opens the pass and carries the second along before the juggler acts.
    t.Tick();
    const float passed = second->transform()->position().z;
    EXPECT_GT(passed, start) << "flown at the first shell's turn";
    second->Update();
    EXPECT_GT(second->transform()->position().z, passed) << "back past its turn: asked, it flies";
    const float asked = second->transform()->position().z;
    t.Tick();
    // Compares with the single step measured above: a shell listed twice after rejoining would
    // move two steps, and one that lost its place would not move.
    EXPECT_NEAR(second->transform()->position().z - asked, passed - start, 1e-3F) << "then one step a frame";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
