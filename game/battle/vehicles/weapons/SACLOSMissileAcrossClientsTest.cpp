/*
 * Flies one launch as three missile copies, one per client of an in-process room, and checks that
 * the copies end alike while a hit costs armor just once. The fixture starts the room, spawns the
 * vehicles and records damage and launch events by client. A test then fires the copies, puts a
 * flare or a vehicle in their path or sends shell events by hand, and ticks the clients until the
 * outcome shows. Work on a client's objects runs inside clients.As with that client's index.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Document.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/FlareRegular.h"
#include "game/battle/vehicles/weapons/FlareSL.h"
#include "game/battle/vehicles/weapons/GuidedItemTestSupport.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/battle/vehicles/weapons/SACLOSMissile.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/OrderedMap.h"

namespace {

using namespace battle::testing;
using HitObject = SACLOSMissile::HitObject;
using Type = GunShellInfo::ShellType;
using engine::Vector3;

// Player ids, one above the index of the client that runs the player: Cal is player 3 on client 2.
// Helpers such as Move and ArmorOf take both numbers, index first.
constexpr int ANN = 1;
constexpr int BOB = 2;
constexpr int CAL = 3;
// All three helicopter copies get this id, because the shell events name a missile by it and a
// copy could not otherwise be matched to its sender's.
constexpr int SHELL_ID = 1223;
constexpr int HEAT_FLARE = 9;
constexpr std::size_t CLIENTS = 3;

// A factor of 1 here and 1 on the missile leaves nothing to chance, so clients that roll
// separately must still agree.
constexpr char FLARE_TEMPLATE[] = R"({"name": "Shell_Flare",
    "components": [
      {"type": "FlareRegular", "fields": {"speed": 20, "timer": 5, "interceptionProbability": 1}},
      {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 2}}]})";

// Ann's client (the master), Bob's and Cal's on one in-process room server, each player with a vehicle of
// its own: Ann's at the origin, Bob's 150 m ahead, Cal's off the line between them unless a test moves it.
// Every client flies its own copy of Ann's missile at Bob, fired in the same frame as the shooter's events
// would fire it; the sea lies 20 m down.
class SACLOSMissileAcrossClientsTest : public TwoClientsWithShips {
protected:
    std::unique_ptr<engine::Template> flareTemplate = engine::Template::Parse("Shell_Flare", FLARE_TEMPLATE);
    std::vector<std::unique_ptr<engine::Template>> missileTemplates;
    // Indexed by client, not by player id: slot 2 counts what reached Cal's client.
    std::array<int, CLIENTS> damageReports{};
    std::array<std::vector<EventInfo_IB>, CLIENTS> launchedNotices;

    void SetUp() override {
        catalogue = [] {
            AddToCatalogue(Consumable(HEAT_FLARE, "Friend", false,
                                      R"("item": {"enabled": true, "interceptionProbability": 1,
                                      "flightDistance": 0, "flightSpeed": 0})"));
            core::JsonNode record;
            std::string error;
            // One record serves both ways of looking it up: id 2 is
            // SACLOSMissileSL::MISSILE_RECORD_ID, and the name is the default of
            // shellNonConsumableName.
            EXPECT_TRUE(
                core::ParseJson(R"({"id": 2, "name": "rocket_regular", "prefabName": "Shell_SACLOSMissile",
                "interceptionProbability": 1, "flightDistance": 1000, "flightSpeed": 100, "captureTime": 4,
                "reloadTime": 3, "duration": 10})",
                                record, error))
                << error;
            GameData::nonConsumableInfos.live().emplace();
            GameData::nonConsumableInfos->try_emplace(2, NonConsumableInfo(record));
        };
        scene = [] { Solid("Sea", Vector3(0, -20, 75), Vector3(600, 1, 600), "Water"); };
        // The hook's present value is saved before the stub replaces it; the other way round the
        // stub itself would be saved.
        savedBodykit = ShieldItem::bodykitShowShield.Get();
        ShieldItem::bodykitShowShield = [](VehicleController&, bool, float) { return false; };
        // A fatal failure inside a helper leaves only that helper, so the wrapper is needed to
        // stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(StartClients(CLIENTS));
        ASSERT_NO_FATAL_FAILURE(CreateRoom());
        ASSERT_TRUE(Join(1));
        ASSERT_TRUE(Join(2));
        ASSERT_TRUE(SpawnOwn(0, "Ann", Vector3(0, 0, 0)));
        ASSERT_TRUE(SpawnOwn(1, "Bob", Vector3(0, 0, 150)));
        ASSERT_TRUE(SpawnOwn(2, "Cal", Vector3(60, 0, 75)));
        ASSERT_TRUE(AllInPlay(3));
        for (std::size_t i = 0; i < CLIENTS; ++i)
            clients.As(i, [&] {
                // The handlers outlive this loop, so they hold the index by value; a reference to
                // it would dangle.
                Dispatcher::Subscribe<EventId::TankTakesDamage>(Dispatcher::Handler<EventId::TankTakesDamage>(
                    [this, i](EventInfo_U&) { ++damageReports[i]; }));
                Dispatcher::Subscribe<EventId::SACLOSLaunched>(Dispatcher::Handler<EventId::SACLOSLaunched>(
                    [this, i](EventInfo_IB& info) { launchedNotices[i].push_back(info); }));
            });
    }

    int ArmorOf(std::size_t i, int playerId) {
        return clients.As(i, [&] { return Vehicle(i, playerId)->Armor(); });
    }

    // Moves a player's vehicle on its own client; the others see it there once its stream tells them.
    void Move(std::size_t owner, int playerId, Vector3 at) {
        clients.As(owner, [&] { Vehicle(owner, playerId)->transform()->SetPosition(at); });
        ASSERT_TRUE(clients.TickUntil(
            [&] {
                for (std::size_t i = 0; i < CLIENTS; ++i)
                    if (clients.As(i, [&] {
                            const VehicleController* seen = Vehicle(i, playerId);
                            // On the other clients the streamed position must agree too, not just
                            // the shown one. The owner is excused from that, since its vehicle was
                            // placed directly.
                            return Vector3::Distance(seen->transform()->position(), at) > 0.05F ||
                                   (i != owner && Vector3::Distance(seen->correctPosition, at) > 0.05F);
                        }))
                        return false;
                return true;
            },
            600));
    }

    // Each client's copy of Ann's missile of the kind, fired at Bob from 20 m ahead of her, looking at the
    // point it aims at there.
    template <class Missile>
    std::array<Missile*, CLIENTS> FireAtBob(const char* kind) {
        missileTemplates.push_back(engine::Template::Parse(
            "Shell_SACLOSMissile",
            std::string(R"({"name": "Shell_SACLOSMissile", "components": [{"type": ")") + kind +
                R"(", "fields": {"speed": 100, "maxDistance": 1000}}]})"));
        std::array<Missile*, CLIENTS> copies{};
        for (std::size_t i = 0; i < CLIENTS; ++i)
            clients.As(i, [&] {
                const Vector3 from(0, 1, 20);
                engine::GameObject* object =
                    engine::Instantiate(missileTemplates.back().get(), from, engine::Quaternion::identity());
                object->SetActive(false);
                Missile* missile = object->GetComponent<Missile>();
                // SACLOSMissileSL has neither SetID nor SetInterceptionProbability, so these calls
                // must be dropped at compile time; a plain if would not build for it.
                if constexpr (std::is_base_of_v<SACLOSMissileRQ, Missile>)
                    missile->SetID(SHELL_ID);
                missile->Activate(*Vehicle(i, ANN), 100, BattleController::HitMask(), BOB,
                                  Type::Missile_SACLOS);
                if constexpr (std::is_base_of_v<SACLOSMissile, Missile>)
                    missile->SetInterceptionProbability(1);
                // The final turn follows Activate because TargetPosition depends on the victim
                // handed over there.
                missile->SetPositionAndRotation(
                    from, engine::Quaternion::LookRotation(missile->TargetPosition() - from));
                copies[i] = missile;
            });
        return copies;
    }

    // A point three quarters of the way from the missile to its aim point, as this client sees them: clear of
    // the target's hull.
    template <class Missile>
    static Vector3 InThePath(Missile* missile) {
        // With the missile at z 20 and the aim point near z 150 this gives 20 + 130 * 0.75 =
        // 117.5, about 32 m short of Bob.
        const Vector3 from = missile->transform()->position();
        return from + (missile->TargetPosition() - from) * 0.75F;
    }

    // An inactive object counts as exploded whatever ended its flight, so the tests ask
    // LastHitObject for the cause afterwards.
    template <class Missile>
    bool AllExploded(const std::array<Missile*, CLIENTS>& copies) {
        for (std::size_t i = 0; i < CLIENTS; ++i)
            if (clients.As(i, [&] { return copies[i]->gameObject()->activeSelf(); }))
                return false;
        return true;
    }

    // The sender is the client whose As block makes the call. The event stays the caller's, so the
    // same one can be sent again from another client.
    static void SendFrom(EventId id, EventInfo& info) {
        Dispatcher::Send(id, &info, Dispatcher::EventTargetType::ToOthers);
    }
};

// The flare does not end this missile: it turns misguided, bends down and goes on until it meets
// the sea, hence HitObject::Other rather than Flare.
TEST_F(SACLOSMissileAcrossClientsTest, ASureFlareOfTheTargetDrawsTheHelicoptersMissileOffOnEveryClient) {
    const int bobsArmor = ArmorOf(1, BOB);
    auto missiles = FireAtBob<SACLOSMissileRQ>("SACLOSMissileRQ");
    for (std::size_t i = 0; i < CLIENTS; ++i)
        clients.As(i, [&] {
            engine::GameObject* object = engine::Instantiate(flareTemplate.get(), InThePath(missiles[i]),
                                                             engine::Quaternion::identity());
            object->SetActive(false);
            auto* flare = object->GetComponent<FlareRegular>();
            flare->Activate(*Vehicle(i, BOB), 0, BattleController::HitMask(), -1, Type::Flare);
            flare->InitByConsumableID(0);
        });
    ASSERT_TRUE(clients.TickUntil([&] { return AllExploded(missiles); }, 600)) << log.Text();
    for (std::size_t i = 0; i < CLIENTS; ++i)
        clients.As(i, [&] {
            SACLOSMissileRQ* missile = missiles[i];
            EXPECT_TRUE(missile->IsMisguided()) << "client " << i;
            EXPECT_EQ(missile->LastHitObject(), HitObject::Other) << "client " << i << ": it met the sea";
            EXPECT_LT(missile->transform()->position().y, -18) << "client " << i << ": it fell";
        });
    // Damage travels between clients, so its absence means something only after the room has had
    // time to deliver a late report.
    TickSeconds(0.5);
    EXPECT_EQ(ArmorOf(1, BOB), bobsArmor);
    EXPECT_EQ(damageReports, (std::array<int, CLIENTS>{0, 0, 0}));
    // The count is asserted fatally because the lines below index both entries.
    ASSERT_EQ(launchedNotices[1].size(), 2u) << "Bob's alarm starts and ends";
    EXPECT_TRUE(launchedNotices[1][0].bool1);
    EXPECT_EQ(launchedNotices[1][0].int1, BOB);
    EXPECT_FALSE(launchedNotices[1][1].bool1);
}

// Here the decoy ends the flight on the spot, unlike the helicopter title's missile, which falls
// away first.
TEST_F(SACLOSMissileAcrossClientsTest, ASureFlareOfTheTargetExplodesTheWarplanesMissileOnEveryClient) {
    const int bobsArmor = ArmorOf(1, BOB);
    auto missiles = FireAtBob<SACLOSMissileSL>("SACLOSMissileSL");
    for (std::size_t i = 0; i < CLIENTS; ++i)
        clients.As(i, [&] {
            auto* object = engine::GameObject::Create("Flare");
            object->transform()->SetPosition(InThePath(missiles[i]));
            auto* ball = object->AddComponent<engine::SphereCollider>();
            ball->SetIsTrigger(true);
            ball->SetRadius(2);
            auto* view = object->AddComponent<engine::rooms::NetworkView>();
            // Each client builds the flare by hand under the same view id, so the three objects
            // stand for one networked flare.
            view->SetViewID(1950);
            view->SetInstantiationData(engine::rooms::Array{BOB, HEAT_FLARE, 0, 0.0});
            object->AddComponent<FlareSL>()->OnNetworkInstantiate({0, 0, view});
        });
    ASSERT_TRUE(clients.TickUntil([&] { return AllExploded(missiles); }, 600)) << log.Text();
    for (std::size_t i = 0; i < CLIENTS; ++i)
        clients.As(i, [&] {
            EXPECT_EQ(missiles[i]->LastHitObject(), HitObject::Flare) << "client " << i;
            // The flare stands near z 117.5 and the missile started at z 20, so passing 100 shows
            // that it flew up to the flare rather than ending early.
            EXPECT_GT(missiles[i]->transform()->position().z, 100) << "client " << i << ": at the flare";
        });
    TickSeconds(0.5);
    EXPECT_EQ(ArmorOf(1, BOB), bobsArmor);
    EXPECT_EQ(damageReports, (std::array<int, CLIENTS>{0, 0, 0}));
}

TEST_F(SACLOSMissileAcrossClientsTest, TheHelicoptersMissileDamagesTheVehicleInItsPathOnceFromTheShooter) {
    // Cal now stands on the line from Ann to Bob, so the copies meet him before the vehicle they
    // were fired at.
    ASSERT_NO_FATAL_FAILURE(Move(2, CAL, Vector3(0, 0, 75)));
    const int bobsArmor = ArmorOf(1, BOB);
    const int calsArmor = ArmorOf(2, CAL);
    auto missiles = FireAtBob<SACLOSMissileRQ>("SACLOSMissileRQ");
    ASSERT_TRUE(clients.TickUntil([&] { return AllExploded(missiles); }, 600)) << log.Text();
    for (std::size_t i = 0; i < CLIENTS; ++i)
        clients.As(i, [&] {
            EXPECT_EQ(missiles[i]->LastHitObject(), HitObject::Target) << "client " << i;
            // Target() no longer names Bob, the victim given at launch, but the vehicle that was
            // touched.
            EXPECT_EQ(missiles[i]->Target(), Vehicle(i, CAL)) << "client " << i;
        });
    ASSERT_TRUE(clients.TickUntil([&] { return ArmorOf(2, CAL) < calsArmor; }, 60)) << log.Text();
    // Armor has already dropped once; the extra half second would let a second report from another
    // copy arrive and spoil the count below.
    TickSeconds(0.5);
    EXPECT_EQ(damageReports, (std::array<int, CLIENTS>{0, 0, 1})) << "one report, from Ann's copy to Cal";
    EXPECT_EQ(ArmorOf(1, BOB), bobsArmor);
}

TEST_F(SACLOSMissileAcrossClientsTest, OnlyTheShootersClientSteersTheOtherCopiesConeAndHit) {
    auto missiles = FireAtBob<SACLOSMissileRQ>("SACLOSMissileRQ");
    clients.Tick(2);
    const auto bobsCopy = [&](auto&& ask) { return clients.As(1, [&] { return ask(*missiles[1]); }); };
    ASSERT_TRUE(bobsCopy([](SACLOSMissileRQ& m) { return m.TargetInAttackRange(); }));

    // The false says that the target has left the attack cone. Both events carry the shell type
    // and id of the copies in flight, so the sender is all that differs between the two rounds.
    EventInfo_BIIII left(false, BOB, ANN, static_cast<int>(Type::Missile_SACLOS), SHELL_ID);
    EventInfo_II struck(static_cast<int>(Type::Missile_SACLOS), SHELL_ID);
    clients.As(2, [&] {
        SendFrom(EventId::ShellStateChanged, left);
        SendFrom(EventId::ShellExploded, struck);
    });
    clients.Tick(2);
    EXPECT_TRUE(bobsCopy([](SACLOSMissileRQ& m) { return m.TargetInAttackRange(); }))
        << "Cal does not run Ann";
    EXPECT_FALSE(bobsCopy([](SACLOSMissileRQ& m) { return m.IsExploding(); }));
    // Each of the two refused events must leave a line. The bound is a minimum because Cal's
    // events go to Ann's client as well as Bob's.
    EXPECT_GE(LinesWith("does not run the shooter 1 of shell 1223"), 2);

    // The very event refused from Cal is accepted from Ann, which shows that the refusal rested on
    // the sender and not on the contents.
    clients.As(0, [&] { SendFrom(EventId::ShellStateChanged, left); });
    clients.Tick(2);
    EXPECT_FALSE(bobsCopy([](SACLOSMissileRQ& m) { return m.TargetInAttackRange(); }))
        << "Ann runs the shooter";
    clients.As(0, [&] { SendFrom(EventId::ShellExploded, struck); });
    clients.Tick(2);
    EXPECT_TRUE(bobsCopy([](SACLOSMissileRQ& m) { return m.IsExploding(); }));
}

}  // namespace
