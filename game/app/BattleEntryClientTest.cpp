/*
 * Runs whole game clients in lockstep against one room service and checks how a player gets into a
 * battle and out again. Work for a client happens inside As(client, ...), where the static game
 * calls, such as GameManager and Dispatcher, answer for that client; Tick and TickUntil then let
 * frames pass so that messages travel between clients. Results are read back from client state,
 * from the matchmakers the tests own, and from one log that all clients of a test share. The
 * fixture tests put a battle entry into hangar clients by hand, while most of the stand-alone
 * tests go through the loaded battle scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/SystemInfo.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/rooms/RoomClient.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/services/Loading.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

namespace {

using engine::rooms::Array;
using engine::rooms::Value;
using engine::testing::LogCapture;
using deepreign::testing::CreatingMatchMaker;
using deepreign::testing::FixedTeamMatchMaker;
using deepreign::testing::JoiningMatchMaker;

// Upper bound in frames for a client's start-up; TickUntil gives up and returns false when it is
// reached, and the test then prints the log.
constexpr int kRoadFrames = 600;

// Two whole clients in the hangar, each with a battle entry that uses its own matchmaker; in this fixture
// both are in one room, whose master is the first.
class BattleEntryClientTest : public ::testing::Test {
protected:
    // The clients join one after the other with two frames between, so the first call creates the
    // room and its caller becomes master, and the second call joins it. Swapping the order would
    // swap the roles every test of this fixture relies on.
    void SetUp() override {
        StartClients();
        for (std::size_t client : {first, second}) {
            lockstep().As(client, [&] { ASSERT_TRUE(clients.Room(client).JoinOrCreateRoom("battle")); });
            ASSERT_TRUE(lockstep().Tick(2));
        }
        AddBattleEntries();
    }

    // Kept apart from the room join so that the lobby fixture can start the same two clients
    // without entering a room.
    void StartClients() {
        first = clients.Add();
        second = clients.Add();
        auto done = [&] {
            return clients.Root(first).RoadCompleted() && clients.Root(second).RoadCompleted();
        };
        ASSERT_TRUE(lockstep().TickUntil(done, kRoadFrames)) << log.Text();
    }
    // Builds by hand what a battle scene would bring: one object with the connect manager and the
    // game manager. The matchmaker is injected in the same call that adds the manager, before a
    // frame has run.
    void AddBattleEntries() {
        for (std::size_t client : {first, second}) {
            lockstep().As(client, [&] {
                auto* object = engine::GameObject::Create("GameManager");
                object->AddComponent<Disconnect::BattleConnectManager>();
                auto* manager = object->AddComponent<GameManager>();
                engine::di::Container container;
                // The client's number indexes the array, so this works for clients numbered 0 and
                // 1. The container gets a pointer, and the matchmaker stays the fixture's own,
                // which lets a test read what it was asked.
                container.BindInstance<Matchmaking::IMatchMaker>(&matchMakers[client]);
                manager->Inject(container);
            });
        }
        ASSERT_TRUE(lockstep().Tick(2));
    }

    engine::testing::Lockstep& lockstep() { return clients.Clients(); }
    // Gives -1 as long as the client has no team.
    int MatchedTeam(std::size_t client) {
        return lockstep().As(client, [] { return GameManager::MatchedTeam(); });
    }
    // The number the room gave this player, which is what messages are addressed by; it is not the
    // client's index in the test.
    int Actor(std::size_t client) {
        return lockstep().As(client, [&] { return clients.Room(client).LocalPlayer().ActorNumber(); });
    }
    // Sends a team request whose record may name any player, whoever really sends it. The four
    // frames cover the way to the master and the answer's way back.
    void RequestTeam(std::size_t client, int claimedPlayerId) {
        lockstep().As(client, [&] {
            TankData record;
            record.playerId = claimedPlayerId;
            EventInfo_U request(Array{Value::Custom(TankData::TYPE_CODE, record)});
            Dispatcher::Send<EventId::FirstRequestToMaster>(request, Dispatcher::EventTargetType::ToMaster);
        });
        ASSERT_TRUE(lockstep().Tick(4));
    }
    // Sends a team answer directly, without a request before it. The sender is free to choose, so
    // a test can also let a member that is not the master hand out a team.
    void SendTeam(std::size_t from, std::size_t to, int team) {
        const int target = Actor(to);
        lockstep().As(from, [&] {
            EventInfo_I answer(team);
            Dispatcher::Send<EventId::TakeYourTeamId>(answer, Dispatcher::EventTargetType::ToSpecific,
                                                      target);
        });
        ASSERT_TRUE(lockstep().Tick(4));
    }

    // Declared before the clients, so it is built first and destroyed last and catches their lines
    // from start to end.
    LogCapture log;
    deepreign::testing::TestClients clients;
    std::size_t first = 0;
    std::size_t second = 0;
    // The two matchmakers give different teams, so the team a client ends up with tells whose
    // matchmaker chose it: 1 is the master's choice, 0 the other's.
    FixedTeamMatchMaker matchMakers[2] = {FixedTeamMatchMaker(1), FixedTeamMatchMaker(0)};
};

TEST_F(BattleEntryClientTest, TheMasterAnswersATeamRequestToItsSenderWhateverTheRecordClaims) {
    // The record names the master itself as the requester: the answer must still reach the sender.
    RequestTeam(second, Actor(first));

    // The matchmaker is asked about the player written in the record, here the master, while the
    // answer goes by the sender the room reports. So the second client gets team 1 although its
    // number was never asked about.
    EXPECT_EQ(matchMakers[first].asked, std::vector<int>{Actor(first)}) << "the master's matchmaker chose";
    EXPECT_TRUE(matchMakers[second].asked.empty()) << "only the master answers team requests";
    EXPECT_EQ(MatchedTeam(second), 1) << log.Text();
    EXPECT_EQ(MatchedTeam(first), -1) << "the claimed actor got no answer";
}

TEST_F(BattleEntryClientTest, TheMastersOwnRequestIsAnsweredAtOnce) {
    lockstep().As(first, [&] {
        TankData record;
        record.playerId = Actor(first);
        EventInfo_U request(Array{Value::Custom(TankData::TYPE_CODE, record)});
        Dispatcher::Send<EventId::FirstRequestToMaster>(request, Dispatcher::EventTargetType::ToMaster);
        // No frame passes between the send and this check: a message to the master sent by the
        // master runs its handler within Send, and so does the answer to it.
        EXPECT_EQ(GameManager::MatchedTeam(), 1) << "request and answer are delivered locally";
    });
}

TEST_F(BattleEntryClientTest, ATeamIdIsTakenOnlyFromTheMasterAndOnlyWhenItIsATeam) {
    struct Case {
        const char* what;
        bool fromMaster;
        int team;
        int expected;
    };
    // The cases share one pair of clients, and a team stays until the next accepted answer, so
    // their order matters. The second client stays at -1 through 2 and -7, takes 1, goes back to
    // -1 and then takes 0. Taking -1 shows only because a 1 stood before it.
    const Case cases[] = {
        {"from another member", false, 0, -1},
        {"beyond the teams", true, 2, -1},
        {"below no place", true, -7, -1},
        {"a team", true, 1, 1},
        {"no place", true, -1, -1},
        {"a later team", true, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.fromMaster)
            SendTeam(first, second, c.team);
        else
            SendTeam(second, first, c.team);
        // The answer always crosses to the other client, so the receiver is the one that did not
        // send.
        const std::size_t receiver = c.fromMaster ? second : first;
        EXPECT_EQ(MatchedTeam(receiver), c.expected) << c.what;
    }
    // This line comes from the first case, the one answer here that the master did not send.
    EXPECT_NE(log.Text().find("who is not the master"), std::string::npos) << log.Text();
}

TEST_F(BattleEntryClientTest, ARoomNeverListedOpenSendsThePlayerToTheHangarWithTheConnectionMessage) {
    const std::string message = lockstep().As(second, [] {
        // Copies the message box's text to the log, where the test can look for it.
        MessageBox::duplicateToConsole = true;
        GameManager::Instance()->JoinRoom("nowhere");
        return "Message Box: " + Localizer::GetText(GameManager::CONNECTION_ERROR_KEY);
    });
    // Turns the lookup limit from seconds into frames and stops 120 frames short of it. With a
    // limit of 10 seconds and frames of 1/60 second, for example, that would be 600 - 120 = 480
    // frames.
    const int lookupFrames =
        static_cast<int>(GameManager::JOIN_LOOKUP_LIMIT / lockstep().frameSeconds()) - 120;
    ASSERT_TRUE(lockstep().Tick(lookupFrames));
    EXPECT_EQ(log.Text().find("!!! EXIT BATTLE !!!"), std::string::npos) << "still looking for the room";

    // The 240 frames reach from 120 before the limit to about 120 after it, so giving up much
    // later than the limit fails too.
    ASSERT_TRUE(lockstep().TickUntil(
        [&] { return log.Text().find("!!! EXIT BATTLE !!!") != std::string::npos; }, 240));
    EXPECT_NE(log.Text().find(message), std::string::npos) << log.Text();
    EXPECT_EQ(lockstep().As(second, [] { return Loading::SceneToLoad(); }),
              lockstep().As(second, [] { return GameData::HangarSceneName(); }));
}

// The master answers only for a ship it knows (the guard's tests see the answer in battle); unanswered, the
// leaving client still goes once its wait is out.
TEST_F(BattleEntryClientTest, ALeaveOfAPlayerWithoutAShipIsNotAnsweredAndTheClientDisconnectsAfterItsWait) {
    bool left = false;
    lockstep().As(second, [&] {
        Disconnect::BattleConnectManager::Instance()->ForcedDisconnect([&] { left = true; });
    });
    // The two bounds bracket the wait: not gone after 30 frames, since no answer came to release
    // the client, but gone within 200 more.
    ASSERT_FALSE(lockstep().TickUntil([&] { return left; }, 30));
    ASSERT_TRUE(lockstep().TickUntil([&] { return left; }, 200));
    lockstep().As(second, [&] {
        EXPECT_FALSE(clients.Room(second).IsConnected());
        EXPECT_EQ(Disconnect::BattleConnectManager::Instance()->GetState(),
                  Disconnect::BattleConnectManager::CatcherState::ForcedDisconnect);
    });
}

TEST_F(BattleEntryClientTest, ALeaveAnnouncedForAnotherActorIsNotAnswered) {
    const int master = Actor(first);
    lockstep().As(second, [&] {
        EventInfo_I notice(master);
        Dispatcher::Send<EventId::NormalDisconnectNotice>(notice, Dispatcher::EventTargetType::ToMaster);
    });
    // Two frames more than a team request and its answer get, so an answer to the notice would
    // have had time to arrive.
    ASSERT_TRUE(lockstep().Tick(6));
    EXPECT_NE(log.Text().find("announced the leave of actor"), std::string::npos) << log.Text();
    lockstep().As(second, [&] {
        EXPECT_NE(Disconnect::BattleConnectManager::Instance()->GetState(),
                  Disconnect::BattleConnectManager::CatcherState::ForcedDisconnect);
    });
}

// The list of senders is the proof: the outer handler notes the second client's number, the local
// send inside it notes the first's, and after that send the outer handler sees the second's again.
// A dispatcher that did not restore the sender after a nested delivery would fail on the third
// entry.
TEST_F(BattleEntryClientTest, AHandlerLearnsTheRoomSenderAndALocalSendInsideItIsTheLocalPlayers) {
    std::vector<int> senders;
    Dispatcher::Handler<EventId::RevengeDone> inner(
        [&](EventInfo_I&) { senders.push_back(Dispatcher::Sender()); });
    Dispatcher::Handler<EventId::TankOutOfTime> outer([&](EventInfo_I&) {
        senders.push_back(Dispatcher::Sender());
        EventInfo_I local(0);
        // Without a target type the event stays in this client, and its handler has run by the
        // time Send returns; the order of the list depends on that.
        Dispatcher::Send<EventId::RevengeDone>(local);
        senders.push_back(Dispatcher::Sender());
    });
    lockstep().As(first, [&] {
        Dispatcher::Subscribe<EventId::RevengeDone>(inner);
        Dispatcher::Subscribe<EventId::TankOutOfTime>(outer);
        EXPECT_EQ(Dispatcher::Sender(), 0) << "no delivery runs";
    });
    lockstep().As(second, [&] {
        EventInfo_I info(5);
        Dispatcher::Send<EventId::TankOutOfTime>(info, Dispatcher::EventTargetType::ToMaster);
    });
    ASSERT_TRUE(lockstep().Tick(4));
    EXPECT_EQ(senders, (std::vector<int>{Actor(second), Actor(first), Actor(second)}));
    // The handlers are locals of the test, while the clients live on in the fixture, so the
    // subscriptions end here.
    lockstep().As(first, [&] {
        Dispatcher::Unsubscribe<EventId::RevengeDone>(inner);
        Dispatcher::Unsubscribe<EventId::TankOutOfTime>(outer);
    });
}

TEST(BattleEntryTest, EnteringABattleKeepsTheBattleVehicleAndLoadsTheMapsScene) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    const std::size_t client = clients.Add();
    ASSERT_TRUE(
        clients.Clients().TickUntil([&] { return clients.Root(client).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    // One client enters twice, first as a tutorial player and then as one past it, so the second
    // pass also shows that offline mode and the tutorial's vehicle do not stick.
    for (const bool inTutorial : {true, false}) {
        clients.Clients().As(client, [&] {
            // The flag says the tutorial is done, hence the negation.
            ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = !inTutorial;
            int wentToBattle = 0;
            Dispatcher::Handler<EventId::WentToBattle> handler(
                [&](EventInfo_SimpleEvent&) { ++wentToBattle; });
            // Subscribed only around the call, so the count covers this entry alone; the event
            // must be sent before BattleEntering returns.
            Dispatcher::Subscribe<EventId::WentToBattle>(handler);
            GameManager::BattleEntering(static_cast<std::int32_t>(MapId::scnb_dr_map_03), {});
            Dispatcher::Unsubscribe<EventId::WentToBattle>(handler);

            EXPECT_EQ(wentToBattle, 1);
            EXPECT_EQ(clients.Room(client).OfflineMode(), inTutorial)
                << "the tutorial's battle is played offline";
            const int vehicle =
                inTutorial ? GameData::CurrentTutorialVehicleId() : ProfileInfo::InstalledVehicle();
            EXPECT_EQ(GameManager::mainVehicleId, vehicle) << inTutorial;
            const VehicleInfo& info = GameData::vehicleInfos->at(vehicle);
            EXPECT_EQ(GameManager::vehiclePrefabName, info.PrefabNameBattle());
            EXPECT_EQ(GameManager::vehicleGroup, info.vehicleGroup);
            EXPECT_FALSE(GameManager::mainVehicleParameters->empty());
            // No frame has run since the entry, so this is the scene chosen for loading, not one
            // already loaded.
            EXPECT_EQ(Loading::SceneToLoad(), "scnb_dr_map_03");
        });
    }
}

TEST(BattleEntryTest, ABattleSceneWithoutAMatchmakerGoesBackToTheHangar) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    const std::size_t client = clients.Add();
    auto& lockstep = clients.Clients();
    ASSERT_TRUE(deepreign::testing::RoadEnds(clients, client, kRoadFrames))
        << log.Text();
    lockstep.As(client, [] {
        // With the tutorial done the entry takes the ordinary way, not the offline one.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameManager::BattleEntering(static_cast<std::int32_t>(MapId::scnb_dr_map_02), {});
    });
    // Nothing here adds a manager by hand: it comes with the battle scene, and no matchmaker is
    // injected into it.
    ASSERT_TRUE(lockstep.TickUntil([] { return GameManager::Instance() != nullptr; }, 600)) << log.Text();
    lockstep.As(client, [] { EXPECT_EQ(GameManager::CurrentMap(), MapId::scnb_dr_map_02); });
    ASSERT_TRUE(
        lockstep.TickUntil([&] { return log.Text().find("!!! EXIT BATTLE !!!") != std::string::npos; }, 120));
    EXPECT_NE(log.Text().find("No matchmaker was given"), std::string::npos);
}

TEST(BattleEntryTest, AloneThePlayerCreatesTheRoomReportsTheStartOpensTheRoomAndSpawnsItsVehicle) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    const std::size_t client = clients.Add();
    auto& lockstep = clients.Clients();
    ASSERT_TRUE(deepreign::testing::RoadEnds(clients, client, kRoadFrames))
        << log.Text();
    CreatingMatchMaker matchMaker;
    lockstep.As(client, [&] {
        deepreign::testing::EnterBattle(MapId::scnb_dr_map_02, matchMaker);
    });
    // The spawn is the last step the test waits for; the join, the opened room and the start
    // report are checked once it has shown up in the log.
    const auto spawned = [&] { return log.Text().find("Spawned Vehicle_") != std::string::npos; };
    ASSERT_TRUE(lockstep.TickUntil(spawned, 1200)) << log.Text();
    EXPECT_EQ(matchMaker.created, 1) << "one room for one connection, whatever the lists that follow";
    const std::string text = log.Text();
    EXPECT_NE(text.find("[GameManager] Joined room '"), std::string::npos) << text;
    EXPECT_NE(text.find("' on map scnb_dr_map_02."), std::string::npos) << text;
    lockstep.As(client, [&] {
        const auto* room = clients.Room(client).CurrentRoom();
        ASSERT_NE(room, nullptr);
        EXPECT_TRUE(room->IsOpen()) << "the accepted start opens the room";
        // The room's time stamp, which the lobby tests compare with the service's time.
        EXPECT_NE(room->CustomProperties().Find("ct"), nullptr);
        EXPECT_TRUE(GameManager::BattleOptionsReceived());
        EXPECT_EQ(GameManager::MatchedTeam(), 0);
    });
    EXPECT_EQ(clients.Server().Battles().size(), 1u) << "one start report";
}

// Once the battle controller is ready and the client connects, a device that is not hand-held solves the
// battle's contacts with 24 iterations; a hand-held one keeps the engine's default.
TEST(BattleEntryTest, TheBattlesSolverIterationsFollowTheDevice) {
    struct Case {
        engine::DeviceType device;
        int iterations;
    };
    // Each device gets its own log and clients, so neither the joined line nor the solver setting
    // of one pass can count for the next.
    for (const Case& c : {Case{engine::DeviceType::Handheld, 10}, Case{engine::DeviceType::Desktop, 24}}) {
        LogCapture log;
        deepreign::testing::TestClients clients;
        const std::size_t client = clients.Add();
        auto& lockstep = clients.Clients();
        ASSERT_TRUE(deepreign::testing::RoadEnds(clients, client, kRoadFrames))
            << log.Text();
        CreatingMatchMaker matchMaker;
        lockstep.As(client, [&] {
            engine::SystemInfo::SetDeviceType(c.device);
            // Read after the device is set and before the battle: choosing a device alone changes
            // nothing, so a later 24 comes from the battle.
            EXPECT_EQ(engine::Physics::defaultSolverIterations(), 10);
            deepreign::testing::EnterBattle(MapId::scnb_dr_map_02, matchMaker);
        });
        const auto joined = [&] {
            return log.Text().find("[GameManager] Joined room '") != std::string::npos;
        };
        ASSERT_TRUE(lockstep.TickUntil(joined, 1200)) << log.Text();
        lockstep.As(client, [&] {
            EXPECT_EQ(engine::Physics::defaultSolverIterations(), c.iterations) << static_cast<int>(c.device);
        });
    }
}

// Two players meet in one battle room and each spawns both vehicles; in team mode the newcomer's team comes
// from the master's matchmaker, which also answered the master's own request.
class BattleEntryModeTest : public ::testing::TestWithParam<GameData::GameMode> {};

TEST_P(BattleEntryModeTest, TwoPlayersMeetInOneBattleRoomAndEachSeesTheOthersVehicle) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    auto& lockstep = clients.Clients();
    const std::size_t first = clients.Add();
    const std::size_t second = clients.Add();
    ASSERT_TRUE(lockstep.TickUntil(
        [&] { return clients.Root(first).RoadCompleted() && clients.Root(second).RoadCompleted(); },
        kRoadFrames))
        << log.Text();
    CreatingMatchMaker creating;
    JoiningMatchMaker joining;
    // The mode is set for each client by itself and before the entry, so that both go looking for
    // the same kind of battle.
    const auto enter = [&](std::size_t client, Matchmaking::IMatchMaker& matchMaker) {
        lockstep.As(client, [&] {
            GameData::SetMode(GetParam());
            deepreign::testing::EnterBattle(MapId::scnb_dr_map_04, matchMaker);
        });
    };
    // Counts the spawn lines of both clients together, as they write to one log.
    const auto spawns = [&] {
        const std::string text = log.Text();
        int count = 0;
        for (std::size_t at = text.find("Spawned Vehicle_"); at != std::string::npos;
             at = text.find("Spawned Vehicle_", at + 1))
            ++count;
        return count;
    };
    enter(first, creating);
    // The second client may enter only now: its matchmaker joins a room and creates none, so the
    // first client's room has to be there already.
    ASSERT_TRUE(lockstep.TickUntil([&] { return spawns() == 1; }, 1200)) << log.Text();
    enter(second, joining);
    // The creator spawns the newcomer's vehicle, the newcomer both.
    ASSERT_TRUE(lockstep.TickUntil([&] { return spawns() == 4; }, 1800)) << log.Text();

    // A client outside a room counts as 0 players, which fails the checks below instead of reading
    // a null room.
    const auto players = [&](std::size_t client) {
        return lockstep.As(client, [&] {
            const auto* room = clients.Room(client).CurrentRoom();
            return room ? room->PlayerCount() : 0;
        });
    };
    EXPECT_EQ(players(first), 2);
    EXPECT_EQ(players(second), 2);
    EXPECT_EQ(creating.created, 1);
    EXPECT_EQ(clients.Server().Battles().size(), 2u) << "each player reports its start";
    EXPECT_TRUE(joining.asked.empty()) << "only the master gives teams";
    if (GetParam() == GameData::GameMode::Team) {
        const int newcomer =
            lockstep.As(second, [&] { return clients.Room(second).LocalPlayer().ActorNumber(); });
        const int master =
            lockstep.As(first, [&] { return clients.Room(first).LocalPlayer().ActorNumber(); });
        // Both requests end at the creator's matchmaker, in the order of entry: the master's own
        // first, then the newcomer's.
        EXPECT_EQ(creating.asked, (std::vector<int>{master, newcomer}));
        EXPECT_EQ(lockstep.As(second, [] { return GameManager::MatchedTeam(); }), creating.team);
    } else {
        EXPECT_TRUE(creating.asked.empty()) << "no team request in a deathmatch";
        // In a deathmatch everyone stays on team 0 without anybody being asked.
        EXPECT_EQ(lockstep.As(second, [] { return GameManager::MatchedTeam(); }), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BattleEntryModeTest,
                         ::testing::Values(GameData::GameMode::Deathmatch, GameData::GameMode::Team),
                         [](const ::testing::TestParamInfo<GameData::GameMode>& mode) {
                             // Gives the tests readable endings, Team and Deathmatch, in place of
                             // running numbers.
                             return mode.param == GameData::GameMode::Team ? "Team" : "Deathmatch";
                         });

// The same clients in the lobby, not yet in a room, under their players' names.
class BattleEntryLobbyTest : public BattleEntryClientTest {
protected:
    // The battle entries are added before any room is joined, the other way round from the base
    // fixture, so that the game managers witness the joins themselves.
    void SetUp() override {
        StartClients();
        AddBattleEntries();
        for (std::size_t client : {first, second})
            lockstep().As(client, [&] { GameManager::Instance()->ConnectToPhoton(); });
        ASSERT_TRUE(lockstep().Tick(2));
    }

    // A battle room of the first map created by the first client, with the service's name for it.
    std::string CreateRoom(engine::rooms::RoomOptions options) {
        // The map travels as a number among the room's properties; the joined line in the log
        // names the map that belongs to it.
        options.CustomRoomProperties.Set("mp", Value(static_cast<std::int32_t>(MapId::scnb_dr_map_01)));
        lockstep().As(first, [&] { EXPECT_TRUE(clients.Room(first).CreateRoom("", options)); });
        EXPECT_TRUE(lockstep().Tick(3));
        // An empty name means that the first client is in no room.
        return lockstep().As(first, [&] {
            const auto* room = clients.Room(first).CurrentRoom();
            return room ? room->Name() : std::string();
        });
    }
    std::string Nick(std::size_t client) {
        return lockstep().As(client, [&] { return clients.Room(client).NickName(); });
    }
};

TEST_F(BattleEntryLobbyTest, AJoinWaitsWhileTheRoomIsClosedAndEachClientLogsTheRoomAndItsPlayers) {
    engine::rooms::RoomOptions closed;
    closed.IsOpen = false;
    const std::string name = CreateRoom(closed);
    ASSERT_FALSE(name.empty()) << log.Text();
    EXPECT_NE(log.Text().find("[GameManager] Joined room '" + name + "' on map scnb_dr_map_01."),
              std::string::npos)
        << "the creator enters its room itself\n"
        << log.Text();

    lockstep().As(second, [&] { GameManager::Instance()->JoinRoom(name); });
    // A closed room is neither an error nor a refusal at this point: the client keeps looking for
    // these 180 frames.
    ASSERT_TRUE(lockstep().Tick(180));
    EXPECT_FALSE(lockstep().As(second, [&] { return clients.Room(second).InRoom(); }))
        << "the room is closed";

    // JoinRoom is not called again; the waiting join has to notice the change by itself.
    lockstep().As(first, [&] { clients.Room(first).SetRoomOpen(true); });
    ASSERT_TRUE(lockstep().TickUntil(
        [&] { return lockstep().As(second, [&] { return clients.Room(second).InRoom(); }); }, 180));
    ASSERT_TRUE(lockstep().Tick(3));
    const std::string both = "[GameManager] Players in room: " + Nick(first) + ", " + Nick(second);
    const std::string text = log.Text();
    // The first and the last place of the line differ only if it was logged at least twice, once
    // for each client.
    EXPECT_NE(text.find("[GameManager] Joined room '" + name + "' on map scnb_dr_map_01."),
              text.rfind("[GameManager] Joined room '" + name + "' on map scnb_dr_map_01."))
        << "both clients log the join\n"
        << text;
    EXPECT_NE(text.find(both), text.rfind(both)) << "the joiner at its join, the creator at the entry\n"
                                                 << text;

    lockstep().As(second, [&] { clients.Room(second).LeaveRoom(); });
    ASSERT_TRUE(lockstep().Tick(3));
    EXPECT_NE(log.Text().rfind("[GameManager] Players in room: " + Nick(first) + "\n"), std::string::npos)
        << log.Text();
}

TEST_F(BattleEntryLobbyTest, TheCreatorStampsItsRoomAndANewMasterClosesARoomStampedInTheFuture) {
    // Set on both clients, since the second one becomes master later and then judges the room's
    // age by its own setting.
    for (std::size_t client : {first, second})
        lockstep().As(client, [] { GameData::SetBattleRoomLifetime(1); });
    const std::string name = CreateRoom(engine::rooms::RoomOptions());
    ASSERT_FALSE(name.empty());
    lockstep().As(second, [&] { GameManager::Instance()->JoinRoom(name); });
    ASSERT_TRUE(lockstep().Tick(10));
    // Read as the first client throughout, even after it has handed the room over, so the last
    // check sees the new master's change as it comes through the room.
    const auto visibleAndOpen = [&] {
        return lockstep().As(first, [&] {
            const auto* room = clients.Room(first).CurrentRoom();
            return room && room->IsVisible() && room->IsOpen();
        });
    };
    lockstep().As(first, [&] {
        const Value* stamp = clients.Room(first).CurrentRoom()->CustomProperties().Find("ct");
        ASSERT_NE(stamp, nullptr) << log.Text();
        EXPECT_TRUE(stamp->IsDouble());
    });
    ASSERT_TRUE(lockstep().Tick(120));
    EXPECT_TRUE(visibleAndOpen()) << "a young room stays listed and open";

    const int heir = Actor(second);
    lockstep().As(first, [&] {
        engine::rooms::StringTable future;
        // The age is the service's time less the stamp, so this stamp makes the room about -600
        // seconds old.
        future.Set("ct", Value(clients.Room(first).ServiceTime() + 600.0));
        clients.Room(first).SetRoomProperties(future);
    });
    // Lets the new stamp reach the second client before it becomes master and checks the room.
    ASSERT_TRUE(lockstep().Tick(3));
    lockstep().As(first, [&] { clients.Room(first).SetMasterClient(heir); });
    ASSERT_TRUE(lockstep().Tick(6));
    EXPECT_FALSE(visibleAndOpen()) << "the new master hides and closes a room of negative age";
}

TEST_F(BattleEntryLobbyTest, AFailedJoinSendsThePlayerToTheHangarOnceWithoutAskingAgain) {
    engine::rooms::RoomOptions single;
    // The creator alone fills the room, so the room exists and is open, yet the service refuses
    // the second player.
    single.MaxPlayers = 1;
    const std::string name = CreateRoom(single);
    lockstep().As(second, [&] {
        MessageBox::duplicateToConsole = true;
        GameManager::Instance()->JoinRoom(name);
    });
    ASSERT_TRUE(lockstep().TickUntil(
        [&] { return log.Text().find("!!! EXIT BATTLE !!!") != std::string::npos; }, 180))
        << log.Text();
    // Leaves ample time for a second attempt; equal first and last places then mean that the
    // failure was not logged twice.
    ASSERT_TRUE(lockstep().Tick(600));
    const std::string text = log.Text();
    EXPECT_EQ(text.find("Joining the room failed"), text.rfind("Joining the room failed")) << text;
    EXPECT_FALSE(lockstep().As(second, [&] { return clients.Room(second).InRoom(); }));
}

}  // namespace
