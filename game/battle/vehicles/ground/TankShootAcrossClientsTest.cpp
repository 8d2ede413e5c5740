/*
 * Plays a whole shot through three simulated clients joined to one in-process room server, and
 * checks what each client is told and whose armor changes. The fixture gives each client its own
 * registry, event recorder and copies of both tanks; code meant for a client has to run inside As,
 * which selects whose state is in use. Tests fire Ann's gun or send a raw Shoot call, tick until
 * the recorders have seen it or enough time has passed, then compare events and armor.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/aiming/AimingController.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameDataOptions.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// What one client's bus told of shots.
struct ShotEvents {
    std::vector<EventInfo_U> taken;
    std::vector<EventInfo_II> missed;
    void OnTaken(EventInfo_U& info) { taken.push_back(info); }
    void OnMissed(EventInfo_II& info) { missed.push_back(info); }
};

// Three players' clients in one room: Ann (actor 1, tank 1 at the origin, facing Bob), Bob (actor 2, tank 2
// twenty metres ahead, on the other team) and Cid (actor 3, who only watches). Every client has a copy of
// both tanks, its own on "Player" and the other on "Enemy".
class TankShootAcrossClientsUnderCinderVale : public ::testing::Test {
protected:
    battle::testing::ShipHooksAnswerNone hooks;
    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients{1.0 / 50};
    struct Device {
        std::unique_ptr<battle::testing::RoomDevice> room;
        TankController* ann = nullptr;
        TankController* bob = nullptr;
        // On the heap because the bus delegates keep its address, which has to stay the same when
        // the Device is moved.
        std::unique_ptr<ShotEvents> events = std::make_unique<ShotEvents>();
    };
    // Declared last and so destroyed first, while the server the rooms were built on still exists.
    std::vector<Device> devices;

    void SetUp() override {
        for (std::size_t i = 0; i < 3; ++i) {
            clients.Add();
            ASSERT_TRUE(engine::ProjectLayers::Load());
            Device device;
            device.room = std::make_unique<battle::testing::RoomDevice>(server);
            device.room->client.ServiceEveryFrame();
            devices.push_back(std::move(device));
        }
        // One client at a time, each waiting until it is in the room: the actor numbers follow
        // this order, and tanks 1 and 2 have to belong to clients 0 and 1.
        clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return clients.As(0, [&] { return Room(0).InRoom(); }); }));
        for (std::size_t i = 1; i < 3; ++i) {
            clients.As(i, [&] { ASSERT_TRUE(Room(i).JoinRoom("battle")); });
            ASSERT_TRUE(clients.TickUntil([&] { return clients.As(i, [&] { return Room(i).InRoom(); }); }));
        }
        for (std::size_t i = 0; i < devices.size(); ++i)
            clients.As(i, [&] {
                BattleRegistry::Open(GameObject::Create("Battle"), nullptr,
                                     engine::LayerMask::GetMask({"Player", "Friend", "Enemy", "Terrain"}));
                // MakeTank enters its tank through AllVehicles, so the map has to exist before the
                // first one is made.
                BattleRegistry::Current().allVehicles.emplace();
                Device& d = devices[i];
                d.ann = MakeTank(1, Vector3(0, 0, 0), i == 0);
                d.bob = MakeTank(2, Vector3(0, 0, 20), i == 1);
                for (TankController* tank : {d.ann, d.bob}) {
                    tank->Subscriptions();
                    tank->ResetMasks(true);
                    // Without an aiming controller ChooseShotHit has to use its ray; the test of
                    // an aimed target installs one on Ann's client.
                    tank->SetAimingController(nullptr);
                }
                Dispatcher::Subscribe<EventId::TankTakesDamage>(
                    engine::MakeDelegate(d.events.get(), &ShotEvents::OnTaken));
                Dispatcher::Subscribe<EventId::TankShotMissed>(
                    engine::MakeDelegate(d.events.get(), &ShotEvents::OnMissed));
            });
        clients.Tick();
    }
    void TearDown() override {
        // Testing i before lowering it visits 2, 1 and 0 without wrapping the unsigned index. The
        // bus is cleared while the recorders its delegates point to are still alive.
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                devices[i].room.reset();
            });
    }

    // A tank of player `id` on view id x 1000 + 1, its gun along its forward axis.
    static TankController* MakeTank(int id, Vector3 position, bool own) {
        auto* object = GameObject::Create("Tank_" + std::to_string(id));
        object->SetLayer(engine::LayerMask::NameToLayer(own ? "Player" : "Enemy"));
        object->transform()->SetPosition(position);
        // Four metres long and centred, so Bob's near side lies at 20 - 2 = 18, which is where the
        // hit is expected.
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 4));
        // View 1001 belongs to actor 1 and 2001 to actor 2, which the handler's check of the
        // sender relies on. The view goes on before the tank, since RegisterShootCall gives up
        // without one.
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(id * 1000 + 1);
        auto* tank = object->AddComponent<TankController>();
        auto* turret =
            GameObject::Create("Turret", GameObject::Create("Body", object->transform())->transform());
        GameObject::Create("ShotPoint", turret->transform())
            ->transform()
            ->SetLocalPosition(Vector3(0, 0.5F, 1.5F));
        GameObject::Create("CannonEnd", turret->transform())
            ->transform()
            ->SetLocalPosition(Vector3(0, 0.5F, 2.5F));
        if (id == 1)
            tank->transform()->LookAt(Vector3(0, 0, 20));
        tank->data = std::make_shared<TankData>();
        tank->data->playerId = id;
        // Tanks 1 and 2 get teams 0 and 1; as friends, Shoot would stop before the damage event.
        tank->data->teamId = id - 1;
        tank->data->attack = 100;
        // Below the maximum, so that healing by a negative damage would show.
        tank->data->armor = 500;
        tank->data->maxArmor = 900;
        tank->data->takenDamageRatio = 1;
        tank->SetOwnLayer(object->layer());
        tank->weapons.insert_or_assign(GunShellInfo::ShellType::Usual,
                                       Weapon(*tank, GunShellInfo::ShellType::Usual));
        tank->weapons.at(GunShellInfo::ShellType::Usual).InstantReload();
        tank->weapons.at(GunShellInfo::ShellType::Usual).UpdateReloadingProgress();
        BattleRegistry::AllVehicles()->insert_or_assign(id, engine::Ref<VehicleController>(tank));
        return tank;
    }

    engine::rooms::RoomClient& Room(std::size_t i) { return devices[i].room->client; }
    template <class Action>
    decltype(auto) As(std::size_t i, Action&& action) {
        return clients.As(i, [&] { return action(devices[i]); });
    }
    bool Fire() {
        return As(0, [](Device& d) { return d.ann->PrimaryFire(); });
    }
    // Ticks until every client has seen `count` shots told of, by damage or by a miss.
    bool Seen(std::size_t count) {
        // True once the clients have at least this many, so tests that need an exact number check
        // it themselves; false if 60 ticks pass first.
        return clients.TickUntil(
            [&] {
                for (std::size_t i = 0; i < devices.size(); ++i)
                    if (As(i, [](Device& d) { return d.events->taken.size() + d.events->missed.size(); }) <
                        count)
                        return false;
                return true;
            },
            60);
    }
    // Bob's health as his client published it, read on client i.
    std::optional<int> PublishedHealth(std::size_t i) {
        // Empty while Bob or his property has not reached that client, so comparing it with a
        // number inside TickUntil stays false until it arrives.
        return As(i, [&](Device&) -> std::optional<int> {
            const engine::rooms::Player* bob = Room(i).CurrentRoom()->GetPlayer(2);
            const engine::rooms::Value* hl = bob ? bob->CustomProperties().Find("hl") : nullptr;
            return hl && hl->IsInt() ? std::optional<int>(hl->AsInt()) : std::nullopt;
        });
    }
    // Goes through that client's copy of Ann's tank and past PrimaryFire, so there is no reload or
    // choice of target, and the sender is actor from + 1.
    void SendShoot(std::size_t from, int victimId, engine::rooms::Value position, int damage) {
        As(from, [&](Device& d) {
            d.ann->PhotonView()->RPC(TankController::SHOOT_METHOD, engine::rooms::RpcTarget::All,
                                     {victimId, position, damage});
        });
    }
};

TEST_F(TankShootAcrossClientsUnderCinderVale,
       AHitIsToldEverywhereAndOnlyTheVictimsOwnerLowersAndPublishesIt) {
    ASSERT_TRUE(Fire());
    EXPECT_FALSE(Fire()) << "the gun reloads";
    ASSERT_TRUE(Seen(1)) << log.Text();
    // The damage is rolled, so the test takes the first client's number and holds the others to
    // it.
    std::optional<int> damage;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        As(i, [&](Device& d) {
            ASSERT_EQ(d.events->taken.size(), 1U) << "client " << i;
            const EventInfo_U& taken = d.events->taken.front();
            ASSERT_EQ(taken.objects.size(), 6U);
            EXPECT_EQ(taken.objects[0].AsInt(), 2);
            EXPECT_EQ(taken.objects[2].AsInt(), 1);
            EXPECT_EQ(taken.objects[3].AsInt(), static_cast<int>(GunShellInfo::ShellType::Usual));
            EXPECT_EQ(taken.objects[4].AsInt(), 1);
            const auto point = BattleValues::ToVector3(taken.objects[5]);
            ASSERT_TRUE(point);
            EXPECT_NEAR(point->z, 18, 1e-3F) << "on Bob's front, in the world";
            if (!damage)
                damage = taken.objects[1].AsInt();
            EXPECT_EQ(taken.objects[1].AsInt(), *damage) << "the shooter's damage on every client";
        });
    }
    ASSERT_TRUE(damage && *damage > 0);
    EXPECT_EQ(As(1, [](Device& d) { return d.bob->Armor(); }), 500 - *damage);
    EXPECT_EQ(As(0, [](Device& d) { return d.bob->Armor(); }), 500) << "a copy's armor waits for the owner";
    EXPECT_EQ(As(2, [](Device& d) { return d.bob->Armor(); }), 500);
    // Read on Cid's client, so the new health has to travel through the room, which can take
    // further ticks.
    EXPECT_TRUE(clients.TickUntil([&] { return PublishedHealth(2) == 500 - *damage; }, 30));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(TankShootAcrossClientsUnderCinderVale, AShotIsAMissWhenNothingOfTheBattleStandsBackTowardsTheGun) {
    // Ann's body off the battle's layers: the check ray from Bob back to her gun meets nothing.
    As(0, [](Device& d) { d.ann->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Default")); });
    // The forward ray still reaches Bob; what fails is the check back. The layer is changed on
    // Ann's client alone, since that is where the hit is chosen.
    ASSERT_TRUE(Fire());
    ASSERT_TRUE(Seen(1)) << log.Text();
    for (std::size_t i = 0; i < devices.size(); ++i)
        As(i, [&](Device& d) {
            EXPECT_TRUE(d.events->taken.empty()) << "client " << i;
            ASSERT_EQ(d.events->missed.size(), 1U);
            EXPECT_EQ(d.events->missed.front().int1, 1);
        });
    EXPECT_EQ(As(1, [](Device& d) { return d.bob->Armor(); }), 500);
}

TEST_F(TankShootAcrossClientsUnderCinderVale, AnAimedTargetIsHitWithoutARayAndANewbiesDamageIsCut) {
    As(0, [](Device& d) {
        // A wall between the tanks would stop any ray.
        auto* wall = GameObject::Create("Wall");
        wall->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
        wall->transform()->SetPosition(Vector3(0, 0, 10));
        wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 10, 1));
        AimingController::Setup setup;
        d.ann->SetAimingController(std::make_unique<AimingController>(*d.ann, setup));
        // Target() now gives Bob, so ChooseShotHit returns before it casts a ray and the wall
        // plays no part.
        d.ann->GetAimingController()->SetTarget(d.bob);
        d.ann->data->newbie = true;
        d.ann->data->attack = 7;
        GameDataOptions::givenDamageRatio = 0.5F;
    });
    // The first seed whose damage roll is odd, so that halving it cuts.
    std::uint32_t seed = 0;
    int full = 0;
    // full starts even, so at least one seed is tried; after 100 without an odd roll the assertion
    // below fails.
    while (full % 2 == 0 && seed < 100)
        full = As(0, [&](Device& d) {
            MiscTools::random->Seed(++seed);
            return d.bob->CalcDamage(d.ann->data->attack, false);
        });
    ASSERT_EQ(full % 2, 1);
    // Put back to the same seed so that the roll inside PrimaryFire repeats the one just measured.
    As(0, [&](Device&) { MiscTools::random->Seed(seed); });
    ASSERT_TRUE(Fire());
    ASSERT_TRUE(Seen(1)) << log.Text();
    As(2, [&](Device& d) {
        ASSERT_EQ(d.events->taken.size(), 1U);
        // Read on Cid's client, where Ann's copy is not marked as a newbie, so the cut has to come
        // with the call: a roll of 7 would arrive as 3.
        EXPECT_EQ(d.events->taken.front().objects[1].AsInt(), static_cast<int>(full * 0.5F))
            << "truncated from " << full;
    });
}

TEST_F(TankShootAcrossClientsUnderCinderVale, OnlyTheShootersClientMayTellItsShotsAndAnUnknownVictimIsAMiss) {
    SendShoot(2, 2, BattleValues::FromVector3(Vector3(0, 0, -2)), 400);
    // Nothing is expected to arrive, so there is no event to wait for and a fixed number of ticks
    // has to do.
    clients.Tick(20);
    // Cid's client is left out, as the handler there accepts that client's own call.
    for (std::size_t i : {0U, 1U})
        As(i, [&](Device& d) {
            EXPECT_TRUE(d.events->taken.empty() && d.events->missed.empty()) << "client " << i;
        });
    EXPECT_EQ(As(1, [](Device& d) { return d.bob->Armor(); }), 500);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Dropped Shoot of vehicle 1 from actor 3"))
        << log.Text();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto seenOnBob = [&] {
        return As(1, [](Device& d) { return d.events->taken.size() + d.events->missed.size(); });
    };
    // Sent by the rightful owner, so the check of the sender passes and the point alone is what
    // gets it dropped.
    SendShoot(0, 2, BattleValues::FromVector3(Vector3(nan, 0, 0)), 400);
    clients.Tick(20);
    EXPECT_EQ(seenOnBob(), 0U) << "a point that is none is no shot";
    // No tank has id 77, so KnownVehicle finds none and Shoot reports a miss; the -400 in the next
    // call is raised to 0 and still gives a damage event.
    SendShoot(0, 77, BattleValues::FromVector3(Vector3(0, 0, -2)), 400);
    SendShoot(0, 2, BattleValues::FromVector3(Vector3(0, 0, -2)), -400);
    ASSERT_TRUE(clients.TickUntil([&] { return seenOnBob() == 2; }, 60)) << log.Text();
    As(1, [&](Device& d) {
        ASSERT_EQ(d.events->missed.size(), 1U) << "an unknown victim is a miss";
        ASSERT_EQ(d.events->taken.size(), 1U);
        EXPECT_EQ(d.events->taken.front().objects[1].AsInt(), 0) << "no negative damage heals";
        EXPECT_EQ(d.bob->Armor(), 500);
    });
}

}  // namespace
