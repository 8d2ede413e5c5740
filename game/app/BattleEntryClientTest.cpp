#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/TankData.h"
#include "game/battle/matchmaking/IMatchMaker.h"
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

constexpr int kRoadFrames = 600;

// Gives every newcomer the same team and remembers whose records it was asked about.
class FixedTeamMatchMaker : public Matchmaking::IMatchMaker {
public:
    explicit FixedTeamMatchMaker(int team) : team(team) {}
    const std::optional<std::string>& PreviousRoom() const override { return previous; }
    void SetPreviousRoom(std::optional<std::string> room) override { previous = std::move(room); }
    int GetTeamForNewPlayer(const TankData& playerData) override {
        asked.push_back(playerData.playerId);
        return team;
    }
    std::optional<std::string> SelectExistingRoom(const std::string& selectedRoom) override {
        return selectedRoom;
    }
    std::optional<std::string> SelectNewRoom(MapId, bool, int& playersCount, int) override {
        playersCount = -1;
        return std::nullopt;
    }

    int team;
    std::vector<int> asked;
    std::optional<std::string> previous;
};

// Two whole clients in the hangar, each with a battle entry that uses its own matchmaker; in this fixture
// both are in one room, whose master is the first.
class BattleEntryClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartClients();
        for (std::size_t client : {first, second}) {
            lockstep().As(client, [&] { ASSERT_TRUE(clients.Room(client).JoinOrCreateRoom("battle")); });
            ASSERT_TRUE(lockstep().Tick(2));
        }
        AddBattleEntries();
    }

    void StartClients() {
        first = clients.Add();
        second = clients.Add();
        auto done = [&] {
            return clients.Root(first).RoadCompleted() && clients.Root(second).RoadCompleted();
        };
        ASSERT_TRUE(lockstep().TickUntil(done, kRoadFrames)) << log.Text();
    }
    void AddBattleEntries() {
        for (std::size_t client : {first, second}) {
            lockstep().As(client, [&] {
                auto* object = engine::GameObject::Create("GameManager");
                object->AddComponent<Disconnect::BattleConnectManager>();
                auto* manager = object->AddComponent<GameManager>();
                engine::di::Container container;
                container.BindInstance<Matchmaking::IMatchMaker>(&matchMakers[client]);
                manager->Inject(container);
            });
        }
        ASSERT_TRUE(lockstep().Tick(2));
    }

    engine::testing::Lockstep& lockstep() { return clients.Clients(); }
    int MatchedTeam(std::size_t client) {
        return lockstep().As(client, [] { return GameManager::MatchedTeam(); });
    }
    int Actor(std::size_t client) {
        return lockstep().As(client, [&] { return clients.Room(client).LocalPlayer().ActorNumber(); });
    }
    void RequestTeam(std::size_t client, int claimedPlayerId) {
        lockstep().As(client, [&] {
            TankData record;
            record.playerId = claimedPlayerId;
            EventInfo_U request(Array{Value::Custom(TankData::TYPE_CODE, record)});
            Dispatcher::Send<EventId::FirstRequestToMaster>(request, Dispatcher::EventTargetType::ToMaster);
        });
        ASSERT_TRUE(lockstep().Tick(4));
    }
    void SendTeam(std::size_t from, std::size_t to, int team) {
        const int target = Actor(to);
        lockstep().As(from, [&] {
            EventInfo_I answer(team);
            Dispatcher::Send<EventId::TakeYourTeamId>(answer, Dispatcher::EventTargetType::ToSpecific,
                                                      target);
        });
        ASSERT_TRUE(lockstep().Tick(4));
    }

    LogCapture log;
    deepreign::testing::TestClients clients;
    std::size_t first = 0;
    std::size_t second = 0;
    FixedTeamMatchMaker matchMakers[2] = {FixedTeamMatchMaker(1), FixedTeamMatchMaker(0)};
};

TEST_F(BattleEntryClientTest, TheMasterAnswersATeamRequestToItsSenderWhateverTheRecordClaims) {
    // The record names the master itself as the requester: the answer must still reach the sender.
    RequestTeam(second, Actor(first));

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
        const std::size_t receiver = c.fromMaster ? second : first;
        EXPECT_EQ(MatchedTeam(receiver), c.expected) << c.what;
    }
    EXPECT_NE(log.Text().find("who is not the master"), std::string::npos) << log.Text();
}

TEST_F(BattleEntryClientTest, ARoomNeverListedOpenSendsThePlayerToTheHangarWithTheConnectionMessage) {
    const std::string message = lockstep().As(second, [] {
        MessageBox::duplicateToConsole = true;
        GameManager::Instance()->JoinRoom("nowhere");
        return "Message Box: " + Localizer::GetText(GameManager::CONNECTION_ERROR_KEY);
    });
    const int lookupFrames =
        static_cast<int>(GameManager::JOIN_LOOKUP_LIMIT / lockstep().frameSeconds()) - 120;
    ASSERT_TRUE(lockstep().Tick(lookupFrames));
    EXPECT_EQ(log.Text().find("!!! EXIT BATTLE !!!"), std::string::npos) << "still looking for the room";

    ASSERT_TRUE(lockstep().TickUntil(
        [&] { return log.Text().find("!!! EXIT BATTLE !!!") != std::string::npos; }, 240));
    EXPECT_NE(log.Text().find(message), std::string::npos) << log.Text();
    EXPECT_EQ(lockstep().As(second, [] { return Loading::SceneToLoad(); }),
              lockstep().As(second, [] { return GameData::HangarSceneName(); }));
}

TEST_F(BattleEntryClientTest, ALeaveAnnouncedToTheMasterIsAnsweredAndTheClientDisconnectsWithoutWaitingOut) {
    bool left = false;
    lockstep().As(second, [&] {
        Disconnect::BattleConnectManager::Instance()->ForcedDisconnect([&] { left = true; });
    });
    ASSERT_TRUE(lockstep().TickUntil([&] { return left; }, 30)) << "the answer ends the wait at once";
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
    ASSERT_TRUE(lockstep().Tick(6));
    EXPECT_NE(log.Text().find("announced the leave of actor"), std::string::npos) << log.Text();
    lockstep().As(second, [&] {
        EXPECT_NE(Disconnect::BattleConnectManager::Instance()->GetState(),
                  Disconnect::BattleConnectManager::CatcherState::ForcedDisconnect);
    });
}

TEST(BattleEntryTest, EnteringABattleKeepsTheBattleVehicleAndLoadsTheMapsScene) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    const std::size_t client = clients.Add();
    ASSERT_TRUE(
        clients.Clients().TickUntil([&] { return clients.Root(client).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    for (const bool inTutorial : {true, false}) {
        clients.Clients().As(client, [&] {
            ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = !inTutorial;
            int wentToBattle = 0;
            Dispatcher::Handler<EventId::WentToBattle> handler(
                [&](EventInfo_SimpleEvent&) { ++wentToBattle; });
            Dispatcher::Subscribe<EventId::WentToBattle>(handler);
            GameManager::BattleEntering(static_cast<std::int32_t>(MapId::scnb_dr_map_03), {});
            Dispatcher::Unsubscribe<EventId::WentToBattle>(handler);

            EXPECT_EQ(wentToBattle, 1);
            EXPECT_EQ(clients.Room(client).OfflineMode(), inTutorial)
                << "the tutorial's battle is played offline";
            const int vehicle =
                inTutorial ? GameData::CurrentTutorialVehicleId() : ProfileInfo::InstalledVehicle();
            EXPECT_EQ(GameManager::mainVehicleId, vehicle) << inTutorial;
            const VehicleInfo& info = GameData::vehicleInfos.at(vehicle);
            EXPECT_EQ(GameManager::vehiclePrefabName, info.PrefabNameBattle());
            EXPECT_EQ(GameManager::vehicleGroup, info.vehicleGroup);
            EXPECT_FALSE(GameManager::mainVehicleParameters.empty());
            EXPECT_EQ(Loading::SceneToLoad(), "scnb_dr_map_03");
        });
    }
}

}  // namespace
