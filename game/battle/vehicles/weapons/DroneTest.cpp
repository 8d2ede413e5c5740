/*
 * Tests drones from their data up to their behavior in a room. The first two tests need no room:
 * they check the stats worked out from effects and the stream record. The DroneTest fixture then
 * launches boats and helicopters through the room's spawn event and checks shooting, damage,
 * crash, expiry, replay and the change of master. Launch makes a drone, Settle lets the network
 * and the engine catch up with each other, and PlayerProperty reads what was published. Who runs a
 * drone's owner decides whether its copy here is simulated or replayed.
 */
#include "game/battle/vehicles/weapons/Drone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/Room.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/DroneCrashAnimation.h"
#include "game/battle/vehicles/weapons/DroneTestSupport.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"
#include "game/battle/vehicles/weapons/ShipDronesTB.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using namespace battle::testing;
using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;

constexpr int BOAT = 10;
constexpr int HELICOPTER = 12;
// Has to match the default armor in DroneEffects.
constexpr int MAX_ARMOR = 400;

// The armor is pasted into the JSON as it is, so it must be the text of a valid number.
std::string DroneEffects(const std::string& armor = "400") {
    return R"("effects": [{"parameter": "Armor", "modifier": "Fixed", "value": )" + armor +
           R"(, "duration": 0},
        {"parameter": "Attack", "modifier": "Fixed", "value": 60, "duration": 0},
        {"parameter": "Speed", "modifier": "Sum", "value": 37.9, "duration": 0},
        {"parameter": "RoF", "modifier": "Fixed", "value": 0.75, "duration": 0}])";
}

std::unique_ptr<ConsumableInfo> DroneConsumable(int id, const std::string& prefab,
                                                const std::string& effects = DroneEffects()) {
    return Consumable(id, "None", false,
                      R"("prefabName": ")" + prefab + R"(", )" + effects +
                          R"(, "item": {"enabled": true, "radius": 300, "flightDistance": 400})");
}

TEST(DroneDataTest, StatsComeFromTheEffectsOnTheOwnersInitialValues) {
    engine::testing::TestEngine t;
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<VehicleController>();
    owner->data = std::make_shared<TankData>();
    owner->data->initMaxArmor = 1000;
    // Worked on the owner's initial armor of 1000: the product with 0.5 gives 500. Attack appears
    // twice to show which one wins, and the speed of 37.9 is cut to 37, not rounded to 38.
    auto info = DroneConsumable(
        BOAT, "BoatTB",
        R"("effects": [{"parameter": "Armor", "modifier": "Product", "value": 0.5, "duration": 0},
        {"parameter": "Attack", "modifier": "Fixed", "value": 10, "duration": 0},
        {"parameter": "Attack", "modifier": "Fixed", "value": 60, "duration": 0},
        {"parameter": "Speed", "modifier": "Sum", "value": 37.9, "duration": 0},
        {"parameter": "RoF", "modifier": "Fixed", "value": 0.75, "duration": 0},
        {"parameter": "Regeneration", "modifier": "Fixed", "value": 9, "duration": 0}])");
    Drone::DroneData data;
    data.Init(*info, *owner);
    EXPECT_EQ(data.maxArmor, 500);
    // Init fills in the maximum only; the current armor is set elsewhere.
    EXPECT_EQ(data.armor, 0);
    EXPECT_EQ(data.attack, 60) << "a later effect of a type overwrites an earlier one";
    EXPECT_EQ(data.maxSpeed, 37) << "a whole number";
    EXPECT_FLOAT_EQ(data.rof, 0.75F);

    struct Case {
        int armor, maxArmor;
        float ratio;
    };
    // One third is expected as 0.3333, which is too far from 0.33333 for a float comparison, so
    // the ratio has to be rounded to four decimals. A maximum of 0 gives 0 instead of a division
    // by zero.
    for (const Case& c : {Case{1, 3, 0.3333F}, Case{400, 400, 1}, Case{5, 0, 0}, Case{0, 0, 0}}) {
        Drone::DroneData ratio;
        ratio.armor = c.armor;
        ratio.maxArmor = c.maxArmor;
        EXPECT_FLOAT_EQ(ratio.ArmorRatio(), c.ratio) << c.armor << "/" << c.maxArmor;
    }
}

TEST(DroneSyncDataTest, ARecordTravelsInItsOrderAndABadOneLeavesTheLastInPlace) {
    Drone::SyncData sent{Vector3(1, 2, 3), Vector3(4, 5, 6), 7, 45};
    // A boat's record has a fourth value, additionalFloat. A helicopter's leaves it out, so the
    // reader keeps its default of 0 there.
    for (bool boat : {true, false}) {
        engine::rooms::Stream out(true);
        sent.ToStream(out, boat);
        EXPECT_EQ(out.Values().size(), boat ? 4u : 3u);
        engine::rooms::Stream in(out.Values());
        Drone::SyncData read;
        ASSERT_TRUE(read.FromStream(in, boat));
        EXPECT_EQ(read.position, sent.position);
        EXPECT_EQ(read.directionPoint, sent.directionPoint);
        EXPECT_EQ(read.speed, 7);
        EXPECT_EQ(read.additionalFloat, boat ? 45 : 0);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An empty record, one whose speed is not a number, and one with wrong types. The second is
    // the telling one: its position (9, 9, 9) is valid, yet it must not be taken, so a record is
    // checked in full before anything is stored.
    for (const Array& values : {Array{},
                                Array{BattleValues::FromVector3(Vector3(9, 9, 9)),
                                      BattleValues::FromVector3(Vector3()), Value(nan)},
                                Array{Value(1), Value(2), Value(3.0F)}}) {
        engine::rooms::Stream in(values);
        Drone::SyncData kept = sent;
        EXPECT_FALSE(kept.FromStream(in, false));
        EXPECT_EQ(kept.position, sent.position);
    }
    // The speed of 7 is not part of the text.
    EXPECT_EQ(sent.ToString(), "pos: (1.00, 2.00, 3.00); to: (4.00, 5.00, 6.00); additionalFloat: 45");
}

// One client, the master, with its own ship (player 1, team 0) and an enemy player's copy (player 2, team 1)
// 100 m ahead of it.
class DroneTest : public TwoShipsInRoom<VehicleController> {
protected:
    DroneHooksAnswerNone droneHooks;
    void SetUp() override {
        // The room's clock starts far enough from zero for a spawn record made seconds ago.
        server.SetClock([] { return std::int64_t{100000}; });
        ASSERT_TRUE(engine::ProjectLayers::Load());
        AddToCatalogue(DroneConsumable(BOAT, "BoatTB"));
        AddToCatalogue(DroneConsumable(HELICOPTER, "HelicopterTB"));
        SpawnBoth(0, 1);
        other->transform()->SetPosition(Vector3(10, 0, 120));
        StreamInPlay(*other);
        t.Tick();
    }

    // Raises the spawn event and ticks up to 120 frames until the view carries an initialized
    // drone. Kind must be the component of the consumable's prefab; otherwise the lookup finds
    // nothing and the result is null.
    template <class Kind = Drone::DroneBoatTB>
    Kind* Launch(int consumableId, int ownerId, int viewId, double initTime = -2) {
        const std::string prefab = consumableId == BOAT ? "BoatTB" : "HelicopterTB";
        // -2 stands for "made now". Any other value is a room time in seconds, which lets a test
        // launch a drone that is already some seconds old.
        const double made = initTime == -2 ? InstantiationDataConsumable::RoomTimeNow() : initTime;
        StringTable content{{"prefabName", prefab},
                            {"position", BattleValues::FromVector3(Vector3(10, 0, 20))},
                            {"rotation", BattleValues::FromQuaternion(engine::Quaternion::identity())},
                            {"photonId", std::int32_t{viewId}},
                            {"data", Array{ownerId, consumableId, 0, made}}};
        RoomEvents::CallEvent(4, content, 0);
        Kind* drone = nullptr;
        t.TickUntil(
            [&] {
                // Looked up anew on each tick, since the view does not exist until the drone has
                // been instantiated.
                engine::rooms::NetworkView* view = device->views->Find(viewId);
                drone = view ? view->gameObject()->GetComponent<Kind>() : nullptr;
                return drone != nullptr && drone->IsInitialized();
            },
            120);
        return drone;
    }

    // Services the client first, so that property changes still waiting are applied. Null means no
    // room, no such player or no such key, so a removed property can be told from one that is 0.
    const Value* PlayerProperty(int actor, const std::string& key) {
        device->client.Service();
        const engine::rooms::Room* room = device->client.CurrentRoom();
        const engine::rooms::Player* player = room ? room->GetPlayer(actor) : nullptr;
        return player ? player->CustomProperties().Find(key) : nullptr;
    }

    // Each frame services the network client and then ticks the engine, so a change can go out,
    // come back and be acted on within a few frames.
    void Settle(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            device->client.Service();
            t.Tick();
        }
    }
};

TEST_F(DroneTest, TheOwnersDroneIsShownAtOnceBesideItsOwnerWithItsArmorPublished) {
    auto* boat = Launch(BOAT, 1, 1050);
    ASSERT_NE(boat, nullptr) << log.Text();
    EXPECT_TRUE(boat->Active());
    EXPECT_EQ(boat->gameObject()->name(), "Boat_drone_1_1050");
    EXPECT_EQ(boat->Armor(), MAX_ARMOR);
    EXPECT_EQ(boat->gameObject()->layer(), mine->OwnLayer()) << "on its owner's layer";
    EXPECT_FALSE(boat->GetComponent<engine::Rigidbody>()->isKinematic()) << "simulated here";
    // Measured in the owner's local frame, so the expected 20 along x does not depend on where the
    // ship stands or heads.
    const Vector3 offset = mine->transform()->InverseTransformPoint(boat->transform()->position());
    EXPECT_NEAR(offset.x, 20, 0.5F) << "no walkable mesh: at the spawn offset";
    EXPECT_NEAR(offset.y, 0, 0.2F);
    Settle();
    // The key is built from the owner's id, the view's id and the kind of property: owner 1 and
    // view 1050 give "drone_1_1050_armor".
    const Value* armor = PlayerProperty(1, "drone_1_1050_armor");
    ASSERT_NE(armor, nullptr);
    EXPECT_EQ(armor->AsInt(), MAX_ARMOR);
    EXPECT_TRUE(log.Contains("[DroneBoatTB] drone_1_1050 launched by 1 with armor 400")) << log.Text();
    EXPECT_EQ(boat->NetworkPropertyNameWithType(Drone::NetworkPropertyType::victim), "drone_1_1050_victim");
}

TEST_F(DroneTest, TheBoatTakesTheEnemyNearItsOwnerShootsItAndReloads) {
    int attacks = 0;
    Vector3 hitPoint;
    // The notice names the victim (2), the owner (1) and the drone's view (1050), and carries the
    // point that was hit.
    Dispatcher::Subscribe<EventId::DroneAttack>(
        Dispatcher::Handler<EventId::DroneAttack>([&](EventInfo_IIIV& info) {
            ++attacks;
            EXPECT_EQ(info.int1, 2);
            EXPECT_EQ(info.int2, 1);
            EXPECT_EQ(info.int3, 1050);
            hitPoint = info.vector;
        }));
    auto* boat = Launch(BOAT, 1, 1050);
    ASSERT_NE(boat, nullptr) << log.Text();
    ASSERT_TRUE(t.TickUntil([&] { return boat->Victim() == other; }, 10)) << log.Text();
    EXPECT_TRUE(log.Contains("[DroneBoatTB] drone_1_1050 chose victim 2"));
    ASSERT_TRUE(t.TickUntil([&] { return attacks == 1; }, 120)) << log.Text();
    EXPECT_NEAR(hitPoint.z, 120, 25) << "on the victim's hull";
    EXPECT_TRUE(log.Contains("[DroneBoatTB] drone_1_1050 hit 2 for 60"));
    // Half a second after the first shot the 0.75 s reload is still running. At one second the
    // second shot has been fired, and the third is not due before 1.5 s.
    t.TickSeconds(0.5);
    EXPECT_EQ(attacks, 1) << "the gun reloads for 0.75 s";
    t.TickSeconds(0.5);
    EXPECT_EQ(attacks, 2);
    Settle();
    const Value* victim = PlayerProperty(1, "drone_1_1050_victim");
    ASSERT_NE(victim, nullptr);
    EXPECT_EQ(victim->AsInt(), 2);

    // Player 2 stops being available. The drone drops it inside the event itself, with no tick in
    // between.
    EventInfo_II unavailable(2, 0);
    Dispatcher::Send<EventId::TankAvailabilityChanged>(unavailable);
    EXPECT_EQ(boat->Victim(), nullptr) << "a lost victim sends the drone back to its owner";
}

TEST_F(DroneTest, DamageNoticesAreTakenFromTheAttackersClientAndKillTheDroneOnce) {
    auto* boat = Launch(BOAT, 1, 1050);
    ASSERT_NE(boat, nullptr) << log.Text();
    // Tells after the kill whether the object is gone; the raw pointer must not be used from then
    // on.
    engine::Ref<Drone::DroneBoatTB> alive(boat);
    int kills = 0;
    int destroyed = 0;
    boat->KillEvent +=
        engine::Event<const engine::Template*>::Handler([&](const engine::Template*) { ++kills; });
    boat->DestroyEvent += engine::Event<>::Handler([&] { ++destroyed; });

    struct Case {
        const char* what;
        int sender, attacker, owner, instance, damage;
        int armor;
    };
    // The cases share one boat, so the armor runs on from one to the next: it stays at 400 through
    // the four refused notices, then 400 - 150 = 250 and 250 - 49 = 201. The bot's shot counts
    // because actor 1 is the master, which runs the bots.
    for (const Case& c :
         {Case{"another drone's", 2, 2, 1, 1051, 50, MAX_ARMOR},
          Case{"from a client that does not run the attacker", 2, 3, 1, 1050, 50, MAX_ARMOR},
          Case{"not positive", 2, 2, 1, 1050, 0, MAX_ARMOR}, Case{"negative", 2, 2, 1, 1050, -500, MAX_ARMOR},
          Case{"from the attacker", 2, 2, 1, 1050, 150, MAX_ARMOR - 150},
          Case{"a bot's from the master", 1, 905, 1, 1050, 49, MAX_ARMOR - 199}}) {
        FromActor(c.sender, EventId::DroneTakesDamage,
                  std::make_shared<EventInfo_IIII>(c.attacker, c.owner, c.instance, c.damage));
        EXPECT_EQ(boat->Armor(), c.armor) << c.what;
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "[DroneBoatTB] Dropped damage 0 to drone_1_1050"));
    // 201 - 200 leaves exactly 1, the lowest armor at which a drone still lives.
    boat->TakesDamage(2, 200);
    EXPECT_EQ(boat->Armor(), 1) << "armor 1 survives";
    EXPECT_EQ(kills, 0);
    boat->TakesDamage(2, 5);
    // Hits a drone that is already dead but not yet removed; it must not raise KillEvent again.
    boat->TakesDamage(2, 5);
    EXPECT_EQ(kills, 1) << "a drone is killed once";
    EXPECT_FALSE(boat->Active());
    Settle(2);
    EXPECT_FALSE(alive) << "the owner's kill removes it";
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(log.Contains("[DroneBoatTB] drone_1_1050 destroyed"));
}

TEST_F(DroneTest, AKilledDroneOfEitherKindFallsWhereItWasAndExplodesAfterItsCrashClip) {
    struct Case {
        int consumableId, viewId;
        const char* name;
        float clipLength;
    };
    for (const Case& c : {Case{BOAT, 1050, "drone_1_1050", 1.2F}, Case{HELICOPTER, 1051, "drone_1_1051", 2}}) {
        // The cast gives both branches a common type, since Launch returns a different pointer for
        // each kind.
        Drone::Drone* drone = c.consumableId == BOAT ? static_cast<Drone::Drone*>(Launch(BOAT, 1, c.viewId))
                                                     : Launch<Drone::DroneHelicopterTB>(HELICOPTER, 1, c.viewId);
        ASSERT_NE(drone, nullptr) << log.Text();
        auto* crash = drone->GetComponentInChildren<Drone::DroneCrashAnimation>();
        ASSERT_NE(crash, nullptr) << c.name;
        engine::Ref<engine::GameObject> part(crash->gameObject());
        engine::Ref<Drone::Drone> alive(drone);
        // Read before the kill, because the drone is gone when the crash part's position is
        // compared with it.
        const Vector3 where = drone->transform()->position();
        drone->TakesDamage(2, MAX_ARMOR);
        EXPECT_TRUE(crash->IsCrashing()) << c.name;
        Settle(2);
        EXPECT_FALSE(alive) << c.name;
        ASSERT_TRUE(part) << c.name << ": the crash outlives the drone";
        EXPECT_EQ(part->transform()->position(), where) << c.name;
        // The settled frames already belong to the fall, so a wait of the clip's full length
        // carries past its end.
        t.TickSeconds(c.clipLength);
        EXPECT_FALSE(part) << c.name;
        EXPECT_TRUE(log.Contains(std::string("[DroneCrashAnimation] ") + c.name + " crashed.")) << log.Text();
    }
}

TEST_F(DroneTest, ADronesShotIsTakenOnlyFromItsOwnersClientAndOnlyWhenItHurts) {
    mine->data->takenDamageRatio = 1;
    const int before = mine->Armor();
    // Builds a hit on ship 1, with the damage and the attacker left open so that each case changes
    // one thing.
    auto shot = [](int damage, int attacker) {
        return std::make_shared<EventInfo_U>(
            Array{1, damage, attacker, 8, 1, BattleValues::FromVector3(Vector3())});
    };
    FromActor(2, EventId::TankTakesDamage, shot(0, 2));
    // The damage is good, but actor 3 does not run attacker 2, so the notice is refused.
    FromActor(3, EventId::TankTakesDamage, shot(40, 2));
    EXPECT_EQ(mine->Armor(), before);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "damage 0 from actor 2"));
    // Differs from the refused notice only in its sender, which shows that the sender was the
    // reason.
    FromActor(2, EventId::TankTakesDamage, shot(40, 2));
    EXPECT_LT(mine->Armor(), before) << "the drone's owner's own client";
}

TEST_F(DroneTest, EveryCopyExpiresWithTheOwnersCountedFromTheSpawnRecord) {
    int cachedGone = 0;
    Dispatcher::Subscribe<EventId::CachedBattleConsumableDestroyed>(
        Dispatcher::Handler<EventId::CachedBattleConsumableDestroyed>(
            [&](EventInfo_I& info) { cachedGone += info.int1 == 1050 ? 1 : 0; }));
    engine::Ref<Drone::DroneBoatTB> fresh(Launch(BOAT, 1, 1050));
    ASSERT_TRUE(fresh) << log.Text();
    const double now = InstantiationDataConsumable::RoomTimeNow();
    // Recorded as made 3 s ago. Of its 5 s about 2 are left, so it is gone after 2.2 s while the
    // boat launched just before it lives on.
    engine::Ref<Drone::DroneHelicopterTB> late(
        Launch<Drone::DroneHelicopterTB>(HELICOPTER, 2, 2050, now - 3));
    ASSERT_TRUE(late) << log.Text();
    t.TickSeconds(2.2);
    EXPECT_FALSE(late) << "made 3 s before this copy, its 5 s were nearly over";
    EXPECT_TRUE(fresh);
    // 2.2 + 3 = 5.2 s, just past the boat's own 5 s.
    t.TickSeconds(3);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(cachedGone, 1);
    EXPECT_TRUE(log.Contains("[DroneBoatTB] drone_1_1050 expired"));
    Settle();
    EXPECT_EQ(PlayerProperty(1, "drone_1_1050_armor"), nullptr) << "its properties go with it";
}

TEST_F(DroneTest, AReplayedCopyWaitsHiddenForItsOwnersStreamAndFollowsIt) {
    // Owner 2 is not run by this client, so this is a replayed copy: kinematic, and hidden at
    // first.
    auto* copy = Launch<Drone::DroneHelicopterTB>(HELICOPTER, 2, 2050);
    ASSERT_NE(copy, nullptr) << log.Text();
    EXPECT_FALSE(copy->Active());
    EXPECT_TRUE(copy->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(copy->gameObject()->name(), "Helicopter_drone_2_2050");
    const Vector3 start = copy->transform()->position();
    t.TickSeconds(1);
    EXPECT_EQ(copy->transform()->position(), start) << "no record yet: it does not drift to the origin";
    EXPECT_FALSE(copy->Active());
    // 1 + 1.1 = 2.1 s, just past the 2 s after which a copy is shown even without a stream record.
    t.TickSeconds(1.1);
    EXPECT_TRUE(copy->Active()) << "shown 2 s after its instantiation";

    Drone::SyncData record{Vector3(60, 25, 20), Vector3(60, 25, 120), 12, 0};
    // Written to one stream and read from another, so the copy gets the values in the same form
    // and order as from its owner.
    engine::rooms::Stream out(true);
    record.ToStream(out, false);
    engine::rooms::Stream in(out.Values());
    copy->OnSerializeView(in, {2, 0, copy->GetComponent<engine::rooms::NetworkView>()});
    // Time for the copy to glide to the record. The direction point lies 100 straight ahead along
    // z, so the nose should end up with a forward z of 1.
    t.TickSeconds(2);
    EXPECT_NEAR((copy->transform()->position() - record.position).magnitude(), 0, 0.5F);
    EXPECT_NEAR(copy->transform()->forward().z, 1, 0.05F);
    EXPECT_NEAR(copy->currentSpeed, 12, 0.5F);
}

TEST_F(DroneTest, ABotsDroneKeepsItsVictimAcrossAMasterHandOver) {
    auto record = Record("Bot", 1);
    // The bot's own id, which its drone's owner field and property names use in place of a
    // player's.
    record->playerId = 905;
    Array botData{std::string("01_DR_battle"),
                  Value::Custom(TankData::TYPE_CODE, *record),
                  std::int32_t{1},
                  0.0,
                  std::int32_t{1},
                  BattleValues::FromVector3(Vector3(200, 0, 20)),
                  BattleValues::FromQuaternion(engine::Quaternion::identity())};
    ASSERT_TRUE(
        RoomEvents::CallEvent(2, StringTable{{"botPhotonId", std::int32_t{905}}, {"data", botData}}, 0));
    FinishSpawns(t);
    VehicleController* bot = Vehicle(905);
    ASSERT_NE(bot, nullptr) << log.Text();
    auto* heli = Launch<Drone::DroneHelicopterTB>(HELICOPTER, 905, 990);
    ASSERT_NE(heli, nullptr) << log.Text();
    Settle();
    // The victim of a bot's drone is kept in the room's properties, not in a player's, so a new
    // master can pick it up.
    StringTable victim{{"drone_905_990_victim", std::int32_t{2}}};
    device->client.SetRoomProperties(victim);
    Settle();

    // Giving up the master role makes the copy kinematic at once. Taking it back resumes the
    // simulation and reads victim 2 from the room, so the drone does not have to choose again.
    Dispatcher::Send<EventId::SwitchMasterFromMe>();
    EXPECT_TRUE(heli->GetComponent<engine::Rigidbody>()->isKinematic());
    EventInfo_B master(false);
    Dispatcher::Send<EventId::NowImMaster>(master);
    EXPECT_FALSE(heli->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(heli->Victim(), other) << "the victim the room names";
}

TEST_F(DroneTest, TheHelicoptersNoseDipsAtMost40DegreesAndItsGunsAlternate) {
    auto* heli = Launch<Drone::DroneHelicopterTB>(HELICOPTER, 1, 1050);
    ASSERT_NE(heli, nullptr) << log.Text();
    // Almost straight down, about 89 degrees, so the limit of 40 applies.
    heli->targetDirection = Vector3(0, -100, 1);
    heli->CalculateRotation();
    EXPECT_NEAR(heli->targetRotation.eulerAngles().x, 40, 0.01F);
    // A climb of about 6 degrees. Euler angles run from 0 to 360, so nose up reads as about 354,
    // hence the check for more than 300.
    heli->targetDirection = Vector3(0, 10, 100);
    heli->CalculateRotation();
    EXPECT_GT(heli->targetRotation.eulerAngles().x, 300) << "climbing is not limited";
    ASSERT_EQ(heli->shotTransforms.size(), 2u);
    // The index moves on before the shot is placed: the first notice takes it from 0 to 1, and the
    // next wraps it back to 0.
    EXPECT_EQ(heli->indexShotTransform, 0);
    EventInfo_IIIV shot(2, 1, 1050, Vector3(10, 2, 120));
    Dispatcher::Send<EventId::DroneAttack>(shot, Dispatcher::EventTargetType::ToAll);
    EXPECT_EQ(heli->indexShotTransform, 1) << "the second gun fires first";
    Dispatcher::Send<EventId::DroneAttack>(shot, Dispatcher::EventTargetType::ToAll);
    EXPECT_EQ(heli->indexShotTransform, 0);
    // Same victim and owner but view 1051, so only the view id tells the two drones apart.
    EventInfo_IIIV otherDrones(2, 1, 1051, Vector3());
    Dispatcher::Send<EventId::DroneAttack>(otherDrones);
    EXPECT_EQ(heli->indexShotTransform, 0) << "another drone's notice";
}

TEST_F(DroneTest, AStrayBoatIsPutBackOnTheWater) {
    auto* boat = Launch(BOAT, 1, 1050);
    ASSERT_NE(boat, nullptr) << log.Text();
    // Lifted half a unit off the water; a single tick has to bring it back.
    boat->transform()->SetPosition(boat->transform()->position() + Vector3(0, 0.5F, 0));
    t.Tick();
    EXPECT_NEAR(boat->transform()->position().y, 0, 0.1F);
}

}  // namespace
