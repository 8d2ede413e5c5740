/*
 * Runs the machine gun and the grenade launcher in a simulated battle room where this client sails
 * ship 1 and ship 2 is the enemy. The fixture fills the catalogue, spawns both ships and then
 * raises the room's own spawn event, so an item goes through the same set-up as in a battle. Tests
 * advance time through the ticks of `t` and read the outcome from the ships' armor, the network
 * views still registered and the captured log. One separate test needs no room and checks only the
 * arithmetic of the grenade's throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/Grenade.h"
#include "game/battle/vehicles/weapons/GrenadeLauncher.h"
#include "game/battle/vehicles/weapons/MachineGun.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"

namespace {

using namespace battle::testing;
using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::StringTable;

constexpr int MACHINE_GUN = 21;
constexpr int GRENADE_LAUNCHER = 22;
// Equals the "value" in AddLauncher's item. The two must change together, because a test checks
// that the armor lost is a multiple of this number.
constexpr int BLAST_POWER = 40;

// `data` is the item's own payload, while the other keys describe the networked object. The tests
// find the item again by `viewId`, so each item in a test needs an id of its own.
StringTable SpawnContent(const std::string& prefabName, int viewId, Array data) {
    return StringTable{{"prefabName", prefabName},
                       {"position", BattleValues::FromVector3(Vector3(10, 0, 20))},
                       {"rotation", BattleValues::FromQuaternion(engine::Quaternion::identity())},
                       {"photonId", std::int32_t{viewId}},
                       {"data", std::move(data)}};
}

// One client with its own ship (player 1) and an enemy's (player 2), and the two super weapons in the
// catalogue with fixed powers, so that damage reads plainly.
class SuperWeaponsTest : public TwoShipsInRoom<VehicleController> {
protected:
    // The catalogue is filled before anything is spawned, since a spawn event names its consumable
    // only by id. A damage ratio of 1 on both ships makes the armor lost equal to the power sent.
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        AddToCatalogue(Consumable(MACHINE_GUN, "Enemy", true,
                                  R"("prefabName": "MachineGun", "item": {"enabled": true, "range": 150,
                                  "context": "None", "modifier": "Fixed", "parameter": "Damage", "value": 12})"));
        AddLauncher(0.5F);
        SpawnBoth(0, 1);
        MakeMainVehicle(mine);
        mine->SetTakenDamageRatio(1);
        other->SetTakenDamageRatio(1);
    }

    // A test may call this again before it spawns a launcher, to change how long the grenades take
    // to arm. The blast radius is 5 and the activation radius 2, different on purpose of the
    // checks, so a mix-up between them shows.
    static void AddLauncher(float activationTime) {
        AddToCatalogue(Consumable(GRENADE_LAUNCHER, "Enemy", true,
                                  R"("prefabName": "GrenadeLauncher", "item": {"enabled": true, "radius": 5,
                                  "range": 180, "activationTime": )" +
                                      std::to_string(activationTime) +
                                      R"(, "activationRadius": 2, "context": "None", "modifier": "Fixed",
                                  "parameter": "Damage", "value": 40})"));
    }

    // The room's spawn of an item as the sender raises it; `aim` in the target's space.
    template <class Item>
    Item* Spawn(int consumableId, int viewId, int ownerId, int targetId, Vector3 aim = Vector3(),
                int sender = 0) {
        const std::string prefab = consumableId == MACHINE_GUN ? "MachineGun" : "GrenadeLauncher";
        // The payload's order is fixed: owner, consumable, target, aim, then two values left at
        // zero. Items of player 2 are raised with sender 2, which makes them another client's
        // items here.
        RoomEvents::CallEvent(
            4,
            SpawnContent(prefab, viewId,
                         Array{ownerId, consumableId, targetId, BattleValues::FromVector3(aim), 0, 0.0}),
            sender);
        // The item may need several frames before it exists and is set up, so both are awaited. A
        // timeout gives null, which callers must check before they use the item. The battle runs
        // on during this wait, so a weapon may already be at work when Spawn returns.
        if (!t.TickUntil([&] { return Find<Item>(viewId) != nullptr && Find<Item>(viewId)->IsSetUp(); }, 120))
            return nullptr;
        return Find<Item>(viewId);
    }
    template <class Item>
    Item* Find(int viewId) const {
        // Looks the view up anew on each call, so an item that has been removed gives null instead
        // of a stale pointer.
        engine::rooms::NetworkView* view = device->views->Find(viewId);
        return view ? view->gameObject()->GetComponent<Item>() : nullptr;
    }
    // Ticks once before it looks, so that a removal asked for in the current frame can take
    // effect. Each call therefore also moves the battle on by a frame.
    bool Gone(int viewId) {
        t.Tick();
        return device->views->Find(viewId) == nullptr;
    }
    // The other ship's copy follows its owner's stream; this client's own ship goes where it is put.
    void MoveMine(Vector3 position) {
        // The physics world is synchronised by hand so that queries made during the tick already
        // see the hull at its new place.
        mine->transform()->SetPosition(position);
        engine::Physics::SyncTransforms();
        t.Tick();
    }
};

TEST_F(SuperWeaponsTest, TheMachineGunRidesTheShotPointAndFiresEveryQuarterSecondForItsDuration) {
    auto first = std::make_unique<engine::AudioClip>("first");
    auto more = std::make_unique<engine::AudioClip>("more");
    MachineGun* gun = Spawn<MachineGun>(MACHINE_GUN, 1050, 1, 2);
    ASSERT_NE(gun, nullptr) << log.Text();
    // Two known clips replace the prefab's sounds, so that the last sound can be compared by
    // pointer.
    gun->firstShotSounds = {first.get()};
    gun->moreShotSounds = {more.get()};
    EXPECT_EQ(gun->transform()->parent(), mine->ShotPoint());
    EXPECT_EQ(gun->transform()->localPosition(), Vector3::zero());
    EXPECT_FLOAT_EQ(gun->Duration(), 5);
    EXPECT_TRUE(gun->IsShooting());

    // The gun destroys itself during the loop. The Ref turns false at that moment, and it has to
    // be tested after each tick before `gun` is touched again.
    const engine::Ref<MachineGun> alive(gun);
    int shots = 0;
    // 24 steps of 0.25 s make 6 s, one second more than the gun's duration of 5 s, so the loop
    // sees the end of the burst.
    for (int step = 0; step < 4 * 5 + 4 && alive; ++step) {
        t.TickSeconds(0.25);
        if (!alive)
            break;
        if (gun->ShotCount() != shots) {
            shots = gun->ShotCount();
            EXPECT_EQ(gun->LastShotSound(),
                      shots <= MachineGun::FIRST_SHOTS_AMOUNT ? first.get() : more.get())
                << "shot " << shots;
        }
    }
    // 5 s at one shot per 0.25 s gives at most 20. The lower bound is looser because the loop
    // leaves before it reads the count of the step in which the gun vanished.
    EXPECT_GE(shots, 17);
    EXPECT_LE(shots, 20) << "one shot a quarter second over 5 s";
    t.Tick();
    EXPECT_TRUE(Gone(1050)) << "the owning client removes the gun after its duration";
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "[MachineGun] Burst of")) << log.Text();
}

TEST_F(SuperWeaponsTest, TheMachineGunsShellsHitTheVehicleAheadForItsPower) {
    // Low enough for the muzzle to face the other's hull, 40 m ahead of it.
    MoveMine(other->transform()->position() + Vector3(0, -6, -40));
    // Both values are read after the move, so that nothing but the gun's fire lies between them
    // and the checks. Only a drop is expected of the enemy, as the number of shells that land
    // within 2 s is not fixed.
    const int before = other->Armor();
    const int ownBefore = mine->Armor();
    MachineGun* gun = Spawn<MachineGun>(MACHINE_GUN, 1051, 1, 2);
    ASSERT_NE(gun, nullptr) << log.Text();
    t.TickSeconds(2);
    EXPECT_LT(other->Armor(), before) << log.Text();
    EXPECT_EQ(mine->Armor(), ownBefore) << "the gun does not hit its own ship";
}

TEST_F(SuperWeaponsTest, AnotherClientsGunAimsAtItsTargetOnlyWithinTheShootAngle) {
    // Owner, target and sender are swapped against the other tests: player 2's gun aims at this
    // client's ship, so the copy here has to work out its own direction.
    MachineGun* gun = Spawn<MachineGun>(MACHINE_GUN, 2050, 2, 1, Vector3(), 2);
    ASSERT_NE(gun, nullptr) << log.Text();
    const engine::Transform* muzzle = gun->transform();
    const Vector3 forward = muzzle->forward();
    // A level unit vector at right angles to the muzzle. Mixed with `forward` by cosine and sine
    // it gives a unit direction turned by that angle: 0.349 rad is 20 degrees and 0.698 rad is 40.
    // Times 50, each case puts the ship 50 m from the muzzle.
    const Vector3 side = Vector3::Cross(Vector3::up(), forward).normalized();
    struct Case {
        const char* what;
        Vector3 offset;
        bool aimed;
    };
    for (const Case& c :
         {Case{"straight ahead", forward * 50, true},
          Case{"20 degrees off", (forward * std::cos(0.349F) + side * std::sin(0.349F)) * 50, true},
          Case{"40 degrees off", (forward * std::cos(0.698F) + side * std::sin(0.698F)) * 50, false},
          Case{"behind", forward * -50, false}}) {
        // No tick runs between the move and the question, so the muzzle stays where it was and
        // `forward` remains valid for all cases. A target outside the angle must give the muzzle's
        // own direction, not a direction clamped to the limit.
        mine->transform()->SetPosition(muzzle->position() + c.offset);
        const Vector3 direction = gun->GetCloneShotDirection();
        const Vector3 expected = c.aimed ? c.offset.normalized() : forward;
        EXPECT_LT(Vector3::Distance(direction, expected), 1e-3F) << c.what;
    }
    gun->target = nullptr;
    EXPECT_EQ(gun->GetCloneShotDirection(), forward) << "no target";
}

TEST_F(SuperWeaponsTest, AShotWhosePoolAnswersAfterTheGunIsGoneIsNotFired) {
    // Without this, a pool filled by an earlier test could hand out a shell at once, and the shot
    // would not have to wait for its template.
    ShellPoolManager::ClearAllPools();
    MachineGun* gun = Spawn<MachineGun>(MACHINE_GUN, 1052, 1, 2);
    ASSERT_NE(gun, nullptr);
    // The shot is counted when it is asked for, before any shell exists. That opens the gap in
    // which the gun is destroyed below.
    ASSERT_TRUE(t.TickUntil([&] { return gun->ShotCount() == 1; }, 60));
    ASSERT_TRUE(engine::FindObjectsOfType<Shell>().empty()) << "the shell's template is still loading";
    engine::Object::Destroy(gun->gameObject());
    // An idle shell proves that the pending request has been answered. Without this wait the last
    // check would also pass while the template was still loading.
    ASSERT_TRUE(t.TickUntil(
        [] {
            const ShellPool* pool = ShellPoolManager::Pool("Shell_MachineGun");
            return pool != nullptr && pool->IdleCount() > 0;
        },
        120));
    EXPECT_TRUE(engine::FindObjectsOfType<Shell>().empty()) << "the late shell goes back to its pool unfired";
}

TEST_F(SuperWeaponsTest, ItemsWithoutAnOwnerAreRemoved) {
    // Player 7 has no ship in the room, though target 2 does. The events are raised directly
    // because Spawn would wait for an item that is never set up.
    RoomEvents::CallEvent(
        4, SpawnContent("MachineGun", 1053, Array{7, MACHINE_GUN, 2, BattleValues::FromVector3({}), 0, 0.0}),
        0);
    RoomEvents::CallEvent(4,
                          SpawnContent("GrenadeLauncher", 1054,
                                       Array{7, GRENADE_LAUNCHER, 2, BattleValues::FromVector3({}), 0, 0.0}),
                          0);
    t.TickSeconds(0.5);
    EXPECT_EQ(device->views->Find(1053), nullptr);
    EXPECT_EQ(device->views->Find(1054), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[MachineGun] No owner to carry the gun"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "[GrenadeLauncher] No owner to carry the launcher"));
}

TEST_F(SuperWeaponsTest, TheOwnersDeathShutsItsGunAndLauncherDown) {
    MachineGun* gun = Spawn<MachineGun>(MACHINE_GUN, 1055, 1, 2);
    GrenadeLauncher* launcher = Spawn<GrenadeLauncher>(GRENADE_LAUNCHER, 1056, 1, 2);
    MachineGun* othersGun = Spawn<MachineGun>(MACHINE_GUN, 2051, 2, 1, Vector3(), 2);
    ASSERT_TRUE(gun && launcher && othersGun) << log.Text();
    // The first number is the ship that died, so player 1's two items must go while player 2's gun
    // stays.
    EventInfo_III killed(1, 2, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_TRUE(Gone(1055));
    EXPECT_TRUE(Gone(1056));
    EXPECT_NE(device->views->Find(2051), nullptr) << "another player's gun is not ended by this client";
}

TEST(GrenadeThrowTest, TheThrowReachesItsTargetAfterItsFlightTimeEvenWithNoTimeAtAll) {
    struct Case {
        Vector3 origin, target;
        float time;
    };
    // The first case covers 30 m and 40 m on the level in 0.27 s, so it needs about 111 and 148
    // m/s, plus a vertical part that makes up for gravity and the drop of 2 m. The last two cases
    // have no time at all, one of them with no distance either, and must still give finite
    // numbers.
    for (const Case& c : {Case{{0, 2, 0}, {30, 0, 40}, 0.27F}, Case{{0, 0, 0}, {0, 10, 0}, 1},
                          Case{{5, 1, 5}, {5, 1, 5}, 0}, Case{{0, 0, 0}, {10, 0, 0}, 0}}) {
        const Vector3 v = Grenade::CalculateThrowForce(c.origin, c.target, c.time);
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        // A time of zero is replaced by the shortest flight time, which keeps the division by time
        // finite. The position is then checked at that moment instead.
        const float t = c.time > 0 ? c.time : Grenade::MIN_FLIGHT_TIME;
        const Vector3 reached = c.origin + v * t + Vector3(0, -0.5F * Grenade::GRAVITY * t * t, 0);
        EXPECT_LT(Vector3::Distance(reached, c.target), 1e-3F) << c.time;
    }
}

TEST_F(SuperWeaponsTest, GrenadesArmLateAndIgnoreTheOwnersLayerAndLayersOutsideTheirMask) {
    GrenadeLauncher* launcher = Spawn<GrenadeLauncher>(GRENADE_LAUNCHER, 1057, 1, 2);
    ASSERT_NE(launcher, nullptr) << log.Text();
    // The launcher throws its first grenade only once a frame has run.
    t.Tick();
    ASSERT_FALSE(launcher->ThrowedGrenades().empty());
    Grenade* grenade = launcher->ThrowedGrenades().front().get();
    ASSERT_NE(grenade, nullptr);
    // Held still, without gravity and far from both ships, the grenade meets nothing by itself
    // while its arming time runs.
    grenade->Body()->SetUseGravity(false);
    grenade->Body()->SetVelocity(Vector3::zero());
    grenade->transform()->SetPosition(Vector3(500, 300, 500));
    auto* probe = engine::GameObject::Create("Probe");
    auto* collider = probe->AddComponent<engine::SphereCollider>();
    // Hands the probe straight to the grenade's check, so the layer is the only thing that differs
    // between the calls.
    const auto on = [&](const char* layer) {
        probe->SetLayer(engine::LayerMask::NameToLayer(layer));
        return grenade->CheckExplosion(*collider);
    };
    EXPECT_FALSE(on("Enemy")) << "not armed yet";
    // 0.6 s is just over the 0.5 s of arming time set in SetUp. The same layer that was refused
    // before is now accepted.
    t.TickSeconds(0.6);
    ASSERT_TRUE(grenade->IsActivated());
    EXPECT_TRUE(on("Enemy"));
    EXPECT_TRUE(on("Water"));
    EXPECT_FALSE(on("Player")) << "the owner's own layer";
    EXPECT_FALSE(on("Bonus")) << "outside the hit mask";
    EXPECT_FLOAT_EQ(grenade->Trigger()->radius(), 2) << "the consumable's activation radius";
}

TEST_F(SuperWeaponsTest, ALauncherWithoutATargetThrowsAheadAndGrenadesThatTouchNothingEndInTime) {
    // No vehicle has the id 77, so the launcher finds no target and aims at a point 75 m ahead of
    // itself.
    GrenadeLauncher* launcher = Spawn<GrenadeLauncher>(GRENADE_LAUNCHER, 1058, 1, 77);
    ASSERT_NE(launcher, nullptr) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Cannot guide grenade launcher. Target is null!"));
    const engine::Transform* self = launcher->transform();
    EXPECT_LT(Vector3::Distance(launcher->AimPosition(), self->position() + self->forward() * 75), 1e-3F);
    // One second is enough for all three grenades to leave the launcher, and with nothing to touch
    // they are all still flying.
    t.TickSeconds(1);
    EXPECT_EQ(launcher->InitialGrenades(), 0u);
    EXPECT_EQ(launcher->ThrowedGrenades().size(), 3u) << "in flight over empty space";
    // The last grenade was thrown within the first second, so a further full lifetime outlasts
    // every one of them.
    t.TickSeconds(Grenade::MAX_LIFETIME);
    EXPECT_TRUE(Gone(1058)) << "the last grenade's end removes the launcher";
    EXPECT_TRUE(log.Contains("ends without a blast"));
}

TEST_F(SuperWeaponsTest, ThreeBlastsDamageEveryVehicleInReachOnceEachAndRemoveTheLauncher) {
    // Far enough for the grenades to arm on the way: 0.5 s at 185 m/s.
    MoveMine(other->transform()->position() + Vector3(0, 0, -120));
    const int ownBefore = mine->Armor();
    GrenadeLauncher* launcher = Spawn<GrenadeLauncher>(GRENADE_LAUNCHER, 1059, 1, 2);
    ASSERT_NE(launcher, nullptr) << log.Text();
    // At 185 m/s the 120 m take about 0.65 s, longer than the 0.5 s of arming. Three seconds leave
    // time for all the throws and blasts.
    t.TickSeconds(3);
    EXPECT_TRUE(Gone(1059)) << log.Text();
    EXPECT_TRUE(log.Contains("[GrenadeLauncher] Grenade blast of player 1")) << log.Text();
    // Reads as one victim, player 2, hit for 40. A blast that counted colliders instead of
    // vehicles would list the ship more than once.
    EXPECT_TRUE(log.Contains("1 victims (2: 40)"))
        << "the enemy once per blast, however many colliders it has";
    // The blast radius is 5 m and the ship lies 120 m away.
    EXPECT_EQ(mine->Armor(), ownBefore) << "its own ship was out of reach";
}

TEST_F(SuperWeaponsTest, TheOwnerIsNotSparedByItsOwnBlast) {
    // Armed at once, the grenades go off at the launcher, on the first thing they touch.
    AddLauncher(0);
    const int ownBefore = mine->Armor();
    GrenadeLauncher* launcher = Spawn<GrenadeLauncher>(GRENADE_LAUNCHER, 1060, 1, 2);
    ASSERT_NE(launcher, nullptr) << log.Text();
    t.TickSeconds(3);
    EXPECT_TRUE(log.Contains("1: 40")) << log.Text();
    EXPECT_GT(ownBefore - mine->Armor(), 0);
    // How many of the three blasts reach the ship is not fixed, so a loss of 40, 80 or 120 passes,
    // while a partial hit such as 50 leaves a remainder and fails.
    EXPECT_EQ((ownBefore - mine->Armor()) % BLAST_POWER, 0);
}

TEST_F(SuperWeaponsTest, AnotherClientsLauncherSendsNoDamageAndEndsOnlyOnItsOwnersWord) {
    const int ownBefore = mine->Armor();
    MoveMine(other->transform()->position() + Vector3(0, 0, -120));
    GrenadeLauncher* launcher = Spawn<GrenadeLauncher>(GRENADE_LAUNCHER, 2052, 2, 1, Vector3(), 2);
    ASSERT_NE(launcher, nullptr) << log.Text();
    t.TickSeconds(3);
    EXPECT_TRUE(launcher->ThrowedGrenades().empty()) << "its grenades blew up here too";
    EXPECT_EQ(mine->Armor(), ownBefore) << "only the owner's client sends the blasts";
    EXPECT_FALSE(Gone(2052)) << "this client does not own it";

    engine::rooms::NetworkView* view = device->views->Find(2052);
    // The first number of the message info is the sending actor. Actor 1 is this very client, yet
    // it is refused because player 2 owns the launcher. Only the same call from actor 2 removes
    // it.
    view->RunRpc(BattleItemRemoval::RPC_NAME, {}, {1, 0, view});
    EXPECT_FALSE(Gone(2052)) << "actor 1 does not run the launcher";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "who does not run it"));
    view->RunRpc(BattleItemRemoval::RPC_NAME, {}, {2, 0, view});
    EXPECT_TRUE(Gone(2052));
}

TEST_F(SuperWeaponsTest, RemoteBlastDamageIsTakenOnlyFromTheAttackersClientAndOnlyPositive) {
    // The payload starts with the ship hit, here this client's own, then the amount and the
    // attacker. The sending actor is not part of it and comes from FromActor, so the two can
    // disagree.
    const auto damage = [](int amount, int attacker) {
        return std::make_shared<EventInfo_U>(Array{1, amount, attacker, 6, 1, BattleValues::FromVector3({})});
    };
    struct Case {
        const char* what;
        int sender, amount, attacker;
        bool taken;
    };
    // The order matters for the last case: the first one has already taken armor away, so a heal
    // that got through would have something to restore.
    for (const Case& c : {Case{"from the attacker's client", 2, 30, 2, true},
                          Case{"posing as another attacker", 2, 30, 1, false},
                          Case{"for a bot from a client that is not the master", 2, 30, 905, false},
                          Case{"a heal from another client", 2, -30, 2, false}}) {
        // Read anew for each case, since an accepted hit lowers the armor for those that follow.
        const int before = mine->Armor();
        FromActor(c.sender, EventId::TankTakesDamage, damage(c.amount, c.attacker));
        EXPECT_EQ(mine->Armor() != before, c.taken) << c.what;
    }
}

}  // namespace
