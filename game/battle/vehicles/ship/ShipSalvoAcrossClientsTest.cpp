/*
 * Runs two clients of one room in lockstep and checks what a salvo, its aim points and the
 * auto-aiming choice look like on the side that does not own the ship. Code belonging to a client
 * runs inside clients.As with that client's index, and whatever one sends reaches the other only
 * after some ticks, hence the waits between an action and its check. SetUp must bring both into
 * the room, Ann first, before it builds the two copies of the ship. The last test needs no room
 * and checks only how the points are named.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/SystemInfo.h"
#include "engine/di/Container.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/ShellControllerTB.h"
#include "game/battle/vehicles/weapons/ShellTB.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"
#include "game/ui/Settings.h"

namespace {

using engine::Vector3;

// A power of two, so sums of frames are exact: 64 ticks make one second and 96 make 1.5 s.
constexpr double FRAME = 1.0 / 64;

// Two players' clients in one room: Ann's (actor 1, who owns ship 1) and Bob's (actor 2, with his copy of
// Ann's ship). Each copy has a gun that reloads in 10 s and fires one-shot salvos.
class ShipSalvoAcrossClientsTest : public ::testing::Test {
protected:
    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients{FRAME};
    // What one client has of its own. The ship and shells pointers are set by MakeShip and are not
    // owned here.
    struct Device {
        std::unique_ptr<engine::di::Container> container;
        std::unique_ptr<battle::testing::RoomDevice> room;
        // Held on the heap, so the raw pointer given to VehicleParameters stays valid even if the
        // Device is moved.
        std::unique_ptr<VariablesCollectionData> tuning;
        ShipController* ship = nullptr;
        ShellControllerTB* shells = nullptr;
    };
    std::vector<Device> devices;

    void SetUp() override {
        std::vector<std::shared_ptr<AssetBundles::AssetBundleLoadOperation>> bundles;
        for (int i = 0; i < 2; ++i) {
            clients.Add();
            Device device;
            device.container = std::make_unique<engine::di::Container>();
            bundles.push_back(battle::testing::StartBundles(*device.container));
            device.room = std::make_unique<battle::testing::RoomDevice>(server);
            device.room->client.ServiceEveryFrame();
            Settings::SetGraphicsLevel(1);
            devices.push_back(std::move(device));
        }
        ASSERT_TRUE(clients.TickUntil([&] { return bundles[0]->IsDone() && bundles[1]->IsDone(); }, 10));
        // An ASSERT inside the lambda leaves only the lambda. The wait after it is what ends SetUp
        // when the room was not entered.
        clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
        // Bob joins only once Ann is in, since the actor numbers follow the order of entry and the
        // ship has to belong to actor 1.
        clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).InRoom(); }); }));
        for (std::size_t i = 0; i < devices.size(); ++i)
            clients.As(i, [&] { MakeShip(devices[i]); });
        clients.Tick();
    }
    void TearDown() override {
        // Goes from the last client to the first, each as itself, and drops the room devices while
        // the server they refer to still exists. The decrement in the condition gives 1 and then 0
        // and ends without wrapping the unsigned index.
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                devices[i].room.reset();
            });
    }

    engine::rooms::RoomClient& Room(std::size_t i) { return devices[i].room->client; }

    static void MakeShip(Device& device) {
        device.tuning = std::make_unique<VariablesCollectionData>("Ship");
        device.tuning->floatsArray = {{VariablesCollectionFloatEnum::CountShootShell, 1},
                                      {VariablesCollectionFloatEnum::DelayShootShell, 325},
                                      {VariablesCollectionFloatEnum::MaxAimingDistance, 1000}};
        engine::GameObject* object = engine::GameObject::Create("Ship_1");
        // Both clients use the same view id, which ties the two copies together and makes the ship
        // Ann's on either side.
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1001);
        object->AddComponent<VehicleParameters>()->variablesCD = device.tuning.get();
        device.ship = object->AddComponent<ShipController>();
        device.shells = object->AddComponent<ShellControllerTB>();
        device.ship->data = std::make_shared<TankData>();
        device.ship->data->playerId = 1;
        // Six rounds a minute, which gives the reload of 60 / 6 = 10 s.
        device.ship->data->rof = 6;
        device.ship->SetIsAvailable(true);
        device.ship->weapons.insert_or_assign(GunShellInfo::ShellType::Usual,
                                              Weapon(*device.ship, GunShellInfo::ShellType::Usual));
        // Loads the gun at once and brings its progress up to date, so a test can fire without
        // first waiting out the ten seconds.
        device.ship->weapons.at(GunShellInfo::ShellType::Usual).InstantReload();
        device.ship->weapons.at(GunShellInfo::ShellType::Usual).UpdateReloadingProgress();
    }

    int ShotIdOn(std::size_t i) {
        return clients.As(i, [&] { return devices[i].ship->ShotId(); });
    }
};

// Only Ann's side calls StartBurst. The shot id on Bob's copy rising from 0 to 1 shows that the
// announcement arrived and was replayed there.
TEST_F(ShipSalvoAcrossClientsTest, AnotherClientReplaysAnAnnouncedSalvoATenthOfASecondLater) {
    ASSERT_TRUE(clients.As(0, [&] { return devices[0].ship->IsMine(); }));
    ASSERT_FALSE(clients.As(1, [&] { return devices[1].ship->IsMine(); }));
    clients.As(0, [&] { devices[0].ship->StartBurst(); });
    ASSERT_TRUE(clients.TickUntil([&] { return ShotIdOn(1) == 1; }, 120)) << log.Text();
    EXPECT_EQ(ShotIdOn(0), 0) << "the shooter ignores its own announcement";
    // The replay spends the copy's loaded round, so firing it again straight away has to fail.
    EXPECT_FALSE(clients.As(1, [&] { return devices[1].ship->PrimaryFire(); })) << "the copy's gun reloads";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(ShipSalvoAcrossClientsTest, ASalvoAnnouncedByAnotherThanTheShipsOwnerIsIgnored) {
    clients.As(1, [&] {
        // The event names player 1, whose ship it is, but is sent from Bob's client.
        EventInfo_II forged(1, 0);
        Dispatcher::Send<EventId::StartBurstFire>(forged, Dispatcher::EventTargetType::ToAll);
    });
    // 60 frames are about 0.94 s, well beyond the tenth of a second after which a replay would
    // have shown.
    clients.Tick(60);
    EXPECT_EQ(ShotIdOn(1), 0);
    EXPECT_EQ(ShotIdOn(0), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not its owner")) << log.Text();
}

TEST_F(ShipSalvoAcrossClientsTest, ReadersFlyToTheOwnersPublishedPointOnceAndTheOwnerToItsOwn) {
    const Vector3 aim(40, 0, 500);
    clients.As(0, [&] {
        devices[0].ship->SetAimingController(nullptr);
        devices[0].shells->SetProp(1, aim);
        Vector3 own;
        EXPECT_TRUE(devices[0].shells->GetProp(1, own))
            << "the owner has its point before the room echoes it";
        EXPECT_EQ(own, aim);
    });
    Vector3 read;
    // The wait ends with the first successful read, and that read uses the point up. The next call
    // must therefore fail, even though nothing else has changed.
    ASSERT_TRUE(clients.TickUntil(
        [&] { return clients.As(1, [&] { return devices[1].shells->GetProp(1, read); }); }, 10));
    EXPECT_EQ(read, aim);
    EXPECT_FALSE(clients.As(1, [&] { return devices[1].shells->GetProp(1, read); }))
        << "a used point is refused until another is published";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Uses shot order 2, so a refusal cannot come from the point of order 1 having been used
    // already.
    clients.As(0, [&] { devices[0].shells->SetProp(2, Vector3(nan, 0, 0)); });
    clients.Tick(5);
    EXPECT_FALSE(clients.As(1, [&] { return devices[1].shells->GetProp(2, read); })) << "not a finite point";
}

TEST_F(ShipSalvoAcrossClientsTest, APublishedPointIsClearedTwoSecondsAfterItsLastWrite) {
    // Looks at Ann's properties as Bob's client knows them, and at the presence of the key only,
    // whatever its value.
    auto published = [&] {
        return clients.As(1, [&] {
            const engine::rooms::Room* room = Room(1).CurrentRoom();
            for (const engine::rooms::Player& player : room->Players())
                if (player.ActorNumber() == 1)
                    return player.CustomProperties().Find("TargetPosition3") != nullptr;
            return false;
        });
    };
    const float start = clients.As(0, [] { return engine::Time::time(); });
    clients.As(0, [&] { devices[0].shells->SetProp(3, Vector3(1, 0, 400)); });
    // 96 frames are 1.5 s, less than the two seconds after which a point is cleared. They also let
    // the first write reach Bob, as otherwise the wait for its absence could end at once.
    clients.Tick(96);
    clients.As(0, [&] { devices[0].shells->SetProp(3, Vector3(2, 0, 400)); });
    ASSERT_TRUE(clients.TickUntil([&] { return !published(); }, 400));
    const float cleared = clients.As(0, [] { return engine::Time::time(); }) - start;
    // The second write at 1.5 s starts the two seconds anew, so the point goes at about 3.5 s and
    // not at 2 s. The upper bound leaves some six frames for the way to Bob.
    EXPECT_GT(cleared, 3.5F);
    EXPECT_LT(cleared, 3.6F);
}

TEST_F(ShipSalvoAcrossClientsTest, AnAutomaticallyAimingPlayersShotsLeadTheVictimByItsSpeed) {
    // The profile's choice is put back at the end, so the tests that run later do not inherit it.
    const AutoAimingType savedType = ProfileInfo::AutoAimingType();
    clients.As(0, [&] {
        engine::SystemInfo::SetDeviceType(engine::DeviceType::Handheld);
        ProfileInfo::SetAutoAimingType(AutoAimingType::DefaultAutoAiming);
        devices[0].ship->SetAutoAiming();
    });
    // The lead is computed on Bob's client, so Ann's choice has to arrive there first.
    ASSERT_TRUE(clients.TickUntil(
        [&] { return clients.As(1, [&] { return devices[1].ship->GetAutoAiming(); }); }, 10));
    clients.As(1, [&] {
        auto* victim = engine::GameObject::Create("Victim")->AddComponent<ShipController>();
        // A turn of 90 degrees points the victim's forward axis along +x, in line with its
        // velocity. At 10 m/s the expected lead of 50 m is five seconds of travel, and z stays as
        // aimed.
        victim->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        victim->correctVelocity = Vector3(10, 0, 0);
        devices[1].ship->SetTargetAimPoint(Vector3(0, 0, 500));
        const Vector3 led = ShellTB::CalculateTargetPos(*devices[1].ship, victim, 500, 0);
        EXPECT_NEAR(led.x, 50, 1e-3F) << "50 m along the victim's heading";
        EXPECT_NEAR(led.z, 500, 1e-3F);
    });
    ProfileInfo::SetAutoAimingType(savedType);
}

TEST(ShellControllerTBNames, APlayersPointsAreNamedByShotOrderAndABotsByItsIdAsWell) {
    // A player's key needs no id, as it is looked up among that player's own properties. A bot's
    // key carries the id to keep it apart.
    EXPECT_EQ(ShellControllerTB::TP::PropNameTP(3), "TargetPosition3");
    engine::testing::TestEngine t;
    auto* ship = engine::GameObject::Create("Bot")->AddComponent<ShipController>();
    ship->data = std::make_shared<TankData>();
    ship->data->playerId = 905;
    EXPECT_EQ(ShellControllerTB::TP::PropNameBotTP(*ship, 3), "Bot905_TargetPosition3");
}

}  // namespace
