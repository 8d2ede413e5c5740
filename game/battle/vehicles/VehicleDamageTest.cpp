/*
 * Drives vehicle damage from message to outcome and checks hit points, bus messages, log lines and
 * the published room property. Most tests put a TankTakesDamage or ShellHit payload on the bus,
 * either sent directly, which counts as this client's own, or through FromActor, which gives it a
 * sender to be judged by. The room fixture's recorders are subscribed after the ships spawn and
 * collect what the handlers pass on. The crit zone tests need no room and build a vehicle from
 * boxes, while the line of fire tests reuse the room and put obstacles before a player and a bot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/VehicleDamage.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/VehicleInfo.h"

namespace {

using battle::testing::FromActor;
using battle::testing::SpawnCall;
using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;
using Type = GunShellInfo::ShellType;

// One client alone in an in-process room (actor 1, the master) with its own ship (player 1) and another
// player's ship (player 2); each ship's damage handlers subscribed as its spawn subscribes them.
class VehicleDamageTest : public battle::testing::TwoShipsInRoom<> {
protected:
    // Whole payloads of TankDamageApplied, copied because the message belongs to its sender and is
    // gone after the send.
    std::vector<Array> applied;
    // The three integers of each TankKilled: victim, attacker and the third item as sent.
    std::vector<std::vector<int>> killed;
    // Item 1 of each TankTakesDamage as a later handler sees it.
    std::vector<int> seenLater;

    // The ships must exist first, as every test works on them. A fatal failure inside SpawnBoth
    // only leaves that function, so it has to be asked about here before going on.
    void SetUp() override {
        SpawnBoth();
        if (HasFatalFailure())
            return;
        Dispatcher::Subscribe<EventId::TankTakesDamage>(Dispatcher::Handler<EventId::TankTakesDamage>(
            [this](EventInfo_U& info) { seenLater.push_back(info.objects[1].AsInt()); }));
        Dispatcher::Subscribe<EventId::TankDamageApplied>(Dispatcher::Handler<EventId::TankDamageApplied>(
            [this](EventInfo_U& info) { applied.push_back(info.objects); }));
        Dispatcher::Subscribe<EventId::TankKilled>(
            Dispatcher::Handler<EventId::TankKilled>([this](EventInfo_III& info) {
                killed.push_back({info.int1, info.int2, info.int3});
            }));
    }

    // Builds the six-item payload in the order ReadTakenDamage expects: victim, damage, attacker,
    // shell type, a count of 1 and the hit point. The damage is a Value rather than an int so that
    // a test can also pass an item of the wrong type, and a shot id can be appended as item 6.
    static Array Damage(int victim, Value damage, int attacker, Vector3 point = Vector3()) {
        return Array{std::int32_t{victim}, std::move(damage), std::int32_t{attacker},
                     std::int32_t{0},      std::int32_t{1},   BattleValues::FromVector3(point)};
    }

    // A missing "hl" or one that is not an integer gives nullopt, which compares unequal to every
    // expected number, so a wait on it simply goes on.
    std::optional<int> PublishedHealth() const {
        const StringTable properties = device->client.LocalPlayer().CustomProperties();
        const Value* found = properties.Find("hl");
        return found != nullptr && found->IsInt() ? std::optional(found->AsInt()) : std::nullopt;
    }
};

TEST_F(VehicleDamageTest, TheOwnerScalesTheDamageWritesItBackAndAnnouncesWhatItApplied) {
    struct Case {
        const char* name;
        float ratio;
        int armor;
        int damage;
        int expectedArmor;
        int expectedApplied;
        bool announced;
    };
    // The scaled damage loses its fraction: 7 * 0.5 = 3.5 becomes 3, leaving 697, and 1 * 0.9
    // becomes 0, which changes nothing and is not announced. The heal would take 880 to 930 but
    // ends at the maximum of 900, while the payload keeps the full -50.
    for (const Case& c : {Case{"half of 7", 0.5F, 700, 7, 697, 3, true},
                          Case{"1 at 0.9 is nothing", 0.9F, 700, 1, 700, 0, false},
                          Case{"whole", 1.0F, 700, 120, 580, 120, true},
                          Case{"a heal stops at the maximum", 1.0F, 880, -50, 900, -50, false}}) {
        SCOPED_TRACE(c.name);
        applied.clear();
        seenLater.clear();
        mine->SetTakenDamageRatio(c.ratio);
        mine->SetArmor(c.armor);
        // Sent directly rather than through FromActor, so it counts as this client's message; the
        // heal case depends on that, since a heal from a peer is dropped.
        EventInfo_U taken(Damage(1, std::int32_t{c.damage}, 2, Vector3(1, 2, 3)));
        Dispatcher::Send<EventId::TankTakesDamage>(taken);

        EXPECT_EQ(mine->Armor(), c.expectedArmor);
        // The payload object itself is changed by the handler, so the sender reads the scaled
        // damage from it after the send returns.
        EXPECT_EQ(taken.objects[1].AsInt(), c.expectedApplied);
        EXPECT_EQ(seenLater, std::vector<int>{c.expectedApplied})
            << "the later handlers see the scaled damage";
        if (c.announced) {
            ASSERT_EQ(applied.size(), 1u);
            EXPECT_EQ(applied[0].size(), 5u);
            EXPECT_EQ(applied[0][0].AsInt(), 1);
            EXPECT_EQ(applied[0][1].AsInt(), c.expectedApplied);
            EXPECT_EQ(applied[0][2].AsInt(), 2);
            EXPECT_EQ(BattleValues::ToVector3(applied[0][4]), Vector3(1, 2, 3));
        } else {
            EXPECT_TRUE(applied.empty());
        }
        // The property is not there as soon as the hit lands: the client has to be serviced while
        // the engine ticks until the new value shows.
        t.TickUntil([&] {
            device->client.Service();
            return PublishedHealth() == c.expectedArmor;
        });
        EXPECT_EQ(PublishedHealth(), c.expectedArmor) << "the hit points are published as \"hl\"";
    }
    EXPECT_TRUE(killed.empty());
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(VehicleDamageTest, AHitToZeroKillsOnceAndTheBattleExplodesTheVictim) {
    std::vector<int> requested;
    // Records the value asked for by each armor change, which can lie below zero although Armor()
    // itself stops at 0.
    mine->ArmorChanges.Subscribe([&](int, int value, int) { requested.push_back(value); });
    mine->SetTakenDamageRatio(1);
    mine->SetArmor(5);
    // Drops what the setup's own SetArmor may have reported, so that entry 0 belongs to the first
    // hit.
    requested.clear();
    // The first hit of 30 on 5 hit points asks for 5 - 30 = -25 and kills. The second meets a
    // vehicle already at 0 and must not produce another TankKilled.
    for (int hit = 0; hit < 2; ++hit) {
        EventInfo_U taken(Damage(1, std::int32_t{30}, 2));
        Dispatcher::Send<EventId::TankTakesDamage>(taken);
    }
    EXPECT_EQ(mine->Armor(), 0);
    ASSERT_FALSE(requested.empty());
    EXPECT_EQ(requested[0], -25) << "the requested value, before clamping";
    EXPECT_EQ(killed, (std::vector<std::vector<int>>{{1, 2, 0}}));
    EXPECT_FALSE(mine->IsAvailable());
    EXPECT_TRUE(log.Contains("Vehicle_1 killed by Vehicle_2"));
    EXPECT_TRUE(log.Contains("Vehicle_1 exploded."));
}

TEST_F(VehicleDamageTest, DamageIsAppliedOnlyOnTheOwnersCopyAndOnlyFromTheAttackersClient) {
    struct Case {
        const char* name;
        int sender;
        int victim;
        Array payload;
        bool appliedHere;
        const char* warning;
    };
    // The same payload with a seventh item, the shot id, which is the longest form the reader
    // accepts.
    const Array seven = [] {
        Array items = Damage(1, std::int32_t{10}, 2);
        items.emplace_back(std::int32_t{4});
        return items;
    }();
    // Each case starts both ships at 700, so an accepted hit of 10 leaves 690 and a dropped one
    // 700. The sender has to be the client that runs the attacker: actor 3 naming attacker 2 is
    // refused. The last case is a valid message without a warning, but its victim belongs to
    // another player, so this client leaves the hit points to that owner.
    for (const Case& c : {
             Case{"from the attacker", 2, 1, Damage(1, std::int32_t{10}, 2), true, nullptr},
             Case{"with the shot id of a ship shell", 2, 1, seven, true, nullptr},
             Case{"from another actor", 3, 1, Damage(1, std::int32_t{10}, 2), false,
                  "does not run attacker 2"},
             Case{"a heal from a peer", 2, 1, Damage(1, std::int32_t{-10}, 2), false,
                  "damage -10 from actor 2"},
             Case{"short", 2, 1, Array{std::int32_t{1}, std::int32_t{10}, std::int32_t{2}}, false, "3 items"},
             Case{"mistyped", 2, 1, Damage(1, 10.5F, 2), false, "an item of another type"},
             Case{"to the other player's ship", 1, 2, Damage(2, std::int32_t{10}, 1), false, nullptr},
         }) {
        SCOPED_TRACE(c.name);
        log.Clear();
        mine->SetTakenDamageRatio(1);
        other->SetTakenDamageRatio(1);
        mine->SetArmor(700);
        other->SetArmor(700);
        FromActor(c.sender, EventId::TankTakesDamage, std::make_shared<EventInfo_U>(c.payload));
        const VehicleController* victim = c.victim == 1 ? mine : other;
        EXPECT_EQ(victim->Armor(), c.appliedHere ? 690 : 700);
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning)) << log.Text();
        }
    }
}

TEST_F(VehicleDamageTest, ASixItemPayloadReadsWithoutAShotId) {
    // Sender 0 stands for a local send, so the attacker's owner plays no part here and only the
    // layout is tested. The fourth item, 0, reads as the usual shell type.
    auto six = VehicleDamage::ReadTakenDamage(EventInfo_U(Damage(1, std::int32_t{10}, 0)), 0);
    ASSERT_TRUE(six.has_value());
    EXPECT_EQ(six->shotId, -1);
    EXPECT_EQ(six->shellType, Type::Usual);
    Array withShot = Damage(1, std::int32_t{10}, 0);
    withShot.emplace_back(std::int32_t{12});
    auto seven = VehicleDamage::ReadTakenDamage(EventInfo_U(withShot), 0);
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(seven->shotId, 12);
}

TEST_F(VehicleDamageTest, AShellHitBecomesALocalDamageMessageInTheWorldFrame) {
    mine->SetTakenDamageRatio(1);
    mine->SetArmor(700);
    std::vector<Array> taken;
    Dispatcher::Subscribe<EventId::TankTakesDamage>(Dispatcher::Handler<EventId::TankTakesDamage>(
        [&](EventInfo_U& info) { taken.push_back(info.objects); }));
    // The hit point (0, 1, 5) is in the victim's local frame, and the damage message must carry it
    // through the victim's transform into the world. The shot id of -1 is still written as a
    // seventh item, because ships include it whatever its value.
    ShellHitDispatcher::ShellHit hit{1, 40, 2, Type::Usual, 3, Vector3(0, 1, 5), -1};
    FromActor(2, EventId::ShellHit, std::make_shared<EventInfo_U>(ShellHitDispatcher::ToPayload(hit)));

    ASSERT_EQ(taken.size(), 1u);
    ASSERT_EQ(taken[0].size(), 7u) << "a ship's damage message carries the hit's shot id";
    EXPECT_EQ(taken[0][6].AsInt(), -1);
    EXPECT_EQ(taken[0][1].AsInt(), 40);
    EXPECT_EQ(taken[0][4].AsInt(), 3);
    const Vector3 world = mine->transform()->TransformPoint(Vector3(0, 1, 5));
    EXPECT_EQ(BattleValues::ToVector3(taken[0][5]), world);
    EXPECT_EQ(mine->Armor(), 660);
    const std::string usual = GunShellInfo::UsualShell().shellPrefabName;
    // The explosion borrows a shell from the pool and gives it back later, so the test ticks until
    // exactly one lies idle. The pool may not exist yet on the first tries.
    ASSERT_TRUE(t.TickUntil([&] {
        const ShellPool* pool = ShellPoolManager::Pool(usual);
        return pool != nullptr && pool->IdleCount() == 1;
    })) << "the explosion's shell went back to its pool";

    // Actor 3 reports a hit in the name of attacker 2, whom it does not run. Neither the hit
    // points nor the number of damage messages may change, so the hit is refused before it becomes
    // a TankTakesDamage.
    ShellHitDispatcher::ShellHit fromThief{1, 40, 2, Type::Usual, 1, Vector3(), -1};
    FromActor(3, EventId::ShellHit, std::make_shared<EventInfo_U>(ShellHitDispatcher::ToPayload(fromThief)));
    EXPECT_EQ(mine->Armor(), 660);
    EXPECT_EQ(taken.size(), 1u);
}

TEST_F(VehicleDamageTest, OnlyAUsualShellHitShowsAnExplosion) {
    ShellHitDispatcher::ShellHit hit{1, 1, 2, Type::Missile_SACLOS, 1, Vector3(), -1};
    FromActor(2, EventId::ShellHit, std::make_shared<EventInfo_U>(ShellHitDispatcher::ToPayload(hit)));
    // Gives a delayed shell request time to show up; a null pool afterwards means that no shell of
    // this prefab was ever asked for.
    t.Tick(30);
    EXPECT_EQ(ShellPoolManager::Pool(GunShellInfo::GetShellInfoForType(Type::Missile_SACLOS).shellPrefabName),
              nullptr);
}

TEST_F(VehicleDamageTest, DamageFollowsTheRandomFactorTheRatiosAndTheNewbieFlag) {
    // A fixed seed makes the draws repeat from run to run, so the spread check below cannot fail
    // by chance.
    MiscTools::random->Seed(7);
    struct Case {
        const char* name;
        bool crit;
        bool ignoresCrits;
        bool newbie;
        int low;
        int high;
    };
    // The vehicle table and the newbie ratio are global and outlive this test, so their state is
    // noted here and put back at the end.
    const bool known = GameData::vehicleInfos->contains(other->id);
    const float newbieRatio = GameDataOptions::takenDamageRatio;
    for (const Case& c :
         {Case{"normal", false, false, false, 63, 78}, Case{"crit", true, false, false, 117, 144},
          Case{"crit on a kind that ignores crits", true, true, false, 63, 78},
          Case{"newbie at half", false, false, true, 31, 39}}) {
        SCOPED_TRACE(c.name);
        // Adds an entry only if the ship's id has none, so the at() that follows cannot throw.
        GameData::vehicleInfos->try_emplace(other->id, VehicleInfo(JsonPrefs(R"({"id": 6})")));
        GameData::vehicleInfos->at(other->id).isIgnoringCritHits = c.ignoresCrits;
        other->data->newbie = c.newbie;
        GameDataOptions::takenDamageRatio = 0.5F;
        int lowest = 1000;
        int highest = 0;
        for (int draw = 0; draw < 400; ++draw) {
            const int damage = other->CalcDamage(100, c.crit);
            lowest = std::min(lowest, damage);
            highest = std::max(highest, damage);
        }
        EXPECT_GE(lowest, c.low);
        EXPECT_LE(highest, c.high);
        // The bounds alone would also pass for a constant damage. For the normal case the 400
        // draws must differ by more than (78 - 63) / 2 = 7.
        EXPECT_GT(highest - lowest, (c.high - c.low) / 2) << "the random factor spreads the damage";
    }
    GameDataOptions::takenDamageRatio = newbieRatio;
    if (known)
        GameData::vehicleInfos->at(other->id).isIgnoringCritHits = false;
    else
        GameData::vehicleInfos->erase(other->id);
}

// A vehicle of boxes: a hull of 10 m around the origin under "Body" and, when asked, a crit zone.
class CritZoneTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;

    // Builds the vehicle without a spawn or a room, as collecting colliders needs only the object
    // tree. Without critY no object carries the CritZone tag. The "Off" collider is there in every
    // ship to show that disabled ones are skipped.
    VehicleController* Ship(std::optional<float> critY) {
        engine::GameObject* root = engine::GameObject::Create("Ship");
        auto* vehicle = root->AddComponent<VehicleController>();
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->transform()->SetParent(root->transform(), false);
        body->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 10, 10));
        if (critY) {
            engine::GameObject* crit = engine::GameObject::Create("Crit");
            crit->transform()->SetParent(body->transform(), false);
            crit->transform()->SetLocalPosition(Vector3(0, *critY, 0));
            crit->SetTag("CritZone");
            crit->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 2, 1));
        }
        engine::GameObject* off = engine::GameObject::Create("Off");
        off->transform()->SetParent(body->transform(), false);
        off->AddComponent<engine::BoxCollider>()->SetEnabled(false);
        return vehicle;
    }
};

TEST_F(CritZoneTest, TheCritZoneLiesInTheThirdItsBoundsTake) {
    struct Case {
        const char* name;
        std::optional<float> critY;
        BoundsVertZone place;
    };
    // The crit box is 2 m high, so it reaches 1 m either way from its centre. At 3 it spans 2 to
    // 4, wholly above the hull's centre; at -3 it spans -4 to -2, wholly below; at 0.5 it spans
    // -0.5 to 1.5 and crosses the centre.
    for (const Case& c : {Case{"above the centre", 3.0F, BoundsVertZone::Top},
                          Case{"below the centre", -3.0F, BoundsVertZone::Bottom},
                          Case{"straddling the centre", 0.5F, BoundsVertZone::Center},
                          Case{"none", std::nullopt, BoundsVertZone::None}}) {
        SCOPED_TRACE(c.name);
        VehicleController* ship = Ship(c.critY);
        ship->CollectBoundColliders();
        EXPECT_EQ(ship->critZonePlace, c.place);
        EXPECT_EQ(ship->boundColliders.size(), c.critY ? 2u : 1u) << "the disabled collider is left out";
    }
}

// The line of fire from a ship at x0 to a 10 m box 45 m ahead, with an obstacle half-way.
class LineOfFireTest : public VehicleDamageTest {
protected:
    std::vector<engine::GameObject*> scenery;

    engine::BoxCollider* Box(Vector3 centre, Vector3 size) {
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->transform()->SetPosition(centre);
        object->SetLayer(engine::LayerMask::NameToLayer("Water"));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        scenery.push_back(object);
        return box;
    }
    // Destroys at once, since no tick runs between the cases and a leftover box would stand in the
    // next line of fire.
    void Clear() {
        for (engine::GameObject* object : scenery)
            engine::Object::DestroyImmediate(object);
        scenery.clear();
    }
};

TEST_F(LineOfFireTest, APlayerShootsOverOrUnderCoverThatABotGivesUpAt) {
    // Brings the bot in through the room event that announces bots, then finds it by the player id
    // 905 from its record. It is only registered at this point, so the wait for IsInitialized
    // below has to come before it is used.
    VehicleController* bot = [&] {
        auto record = battle::testing::Record("Bot", 1);
        record->playerId = 905;
        Array data{std::string("01_DR_battle"),
                   Value::Custom(TankData::TYPE_CODE, *record),
                   std::int32_t{0},
                   0.0,
                   std::int32_t{1},
                   BattleValues::FromVector3(Vector3(200, 0, 0)),
                   BattleValues::FromQuaternion(engine::Quaternion::identity())};
        RoomEvents::CallEvent(2, StringTable{{"botPhotonId", std::int32_t{5}}, {"data", data}}, 0);
        return Vehicle(905);
    }();
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(t.TickUntil([&] { return bot->IsInitialized(); }, 600)) << log.Text();
    // Without a bot dispatcher in the scene the bot gets no layer of its own, and so no masks at spawn.
    bot->ResetMasks(true);
    ASSERT_NE(mine->HitMask(), 0) << "the masks are set a frame after the spawn";
    ASSERT_NE(bot->HitMask(), 0);
    struct Cover {
        const char* name;
        std::optional<std::pair<float, float>> span;  // lowest and highest y of the obstacle
        bool player;
        bool bot;
    };
    // Spans are heights relative to the muzzle, 25 m out. The target reaches 5 m above and below
    // it, so a line to its upper edge at 45 m passes 25 m at about 2.8 m, over the low cover's top
    // at 2. The overhang mirrors this below. Both still block the straight line, the only one the
    // bot is expected to try.
    for (const Cover& c : {Cover{"open water", std::nullopt, true, true},
                           Cover{"a wall", std::pair(-20.0F, 20.0F), false, false},
                           Cover{"low cover", std::pair(-10.0F, 2.0F), true, false},
                           Cover{"an overhang", std::pair(-2.0F, 10.0F), true, false}}) {
        SCOPED_TRACE(c.name);
        for (VehicleController* shooter : {mine, bot}) {
            // The ships stand far apart on x while the fire runs along z, so neither gets into the
            // other's line.
            shooter->transform()->SetPosition(Vector3(shooter == mine ? -300.0F : 300.0F, 0, 0));
            // The scene is laid out from the gun's muzzle, wherever the ship carries it.
            ASSERT_NE(shooter->ShotPoint(), nullptr);
            const Vector3 muzzle = shooter->ShotPoint()->position();
            // The target's centre is 50 m out and it is 10 m deep, so its near face lies at 45 m,
            // which is the point and distance given to the aimed hit below.
            engine::BoxCollider* target = Box(muzzle + Vector3(0, 0, 50), Vector3(10, 10, 10));
            if (c.span)
                Box(muzzle + Vector3(0, (c.span->first + c.span->second) / 2, 25),
                    Vector3(10, c.span->second - c.span->first, 1));
            // The ship and the boxes were just placed and no tick follows, so the physics must be
            // told of the new positions before CheckHitPoint casts.
            engine::Physics::SyncTransforms();
            engine::RaycastHit aimed;
            aimed.point = muzzle + Vector3(0, 0, 45);
            aimed.collider = target;
            aimed.distance = 45;
            VehicleController::AimPointInfo aimPoint;
            const bool reached = shooter->CheckHitPoint(aimed, aimPoint);
            EXPECT_EQ(reached, shooter == mine ? c.player : c.bot) << (shooter == mine ? "player" : "bot");
            // A refused point must leave the aim point without a collider, so that a caller cannot
            // take an old target from it.
            EXPECT_EQ(aimPoint.hit.collider, reached ? target : nullptr);
            if (reached) {
                // Only the depth is compared, because a shot over or under cover may meet the
                // target at another height than the one aimed at.
                EXPECT_NEAR(aimPoint.point.z, aimed.point.z, 0.01F);
            }
            Clear();
        }
    }
}

}  // namespace
