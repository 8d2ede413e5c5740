/*
 * Runs several whole game clients in one process against a test server and checks what happens to
 * a player's place in a battle room when the player's link drops, the player leaves, or the room
 * is too full. The fixture takes each client to the hangar and into battle, then advances all of
 * them frame by frame until a condition holds or a frame limit runs out. Client state is read or
 * changed inside lockstep().As(player, ...), which picks the client it belongs to. Results are
 * judged from the room properties "bs" and "rp", the server's reports and the log, which all
 * clients share.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/PlayerDisconnectInfo.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/MessageBox.h"

namespace {

using Disconnect::BattleConnectManager;
using Disconnect::PlayerDisconnectInfo;
using engine::rooms::Value;
using engine::testing::LogCapture;

constexpr int kRoadFrames = 600;

// Each search restarts one character after the last hit, so overlapping matches count as well:
// "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Whole clients that went the road to the hangar and then into one battle on map 4: the first creates the
// room (and is its master), the others join it.
class ConnectionGuardClientTest : public ::testing::Test {
protected:
    // Stays void because ASSERT_TRUE returns from the enclosing function without a value; the same
    // goes for MeetInBattle. Players are indexed in the order they are added here.
    void StartPlayers(int count) {
        // Held places run out on the room service's clock; on the frames' clock their time passes with the
        // frames, whatever the machine's load.
        clients.RunOnFrameClock();
        for (int i = 0; i < count; ++i)
            players.push_back(clients.Add());
        ASSERT_TRUE(lockstep().TickUntil(
            [&] {
                for (std::size_t player : players)
                    if (!clients.Root(player).RoadCompleted())
                        return false;
                return true;
            },
            kRoadFrames))
            << log.Text();
    }

    // The matchmaker decides the player's part: with `creating` it opens the room, with `joining`
    // it enters the one already there. The creator therefore has to enter first.
    void Enter(std::size_t player, Matchmaking::IMatchMaker& matchMaker) {
        lockstep().As(player, [&] {
            // The battle connects under the title's room version, as a reconnect does; the harness's own
            // connection is under another.
            clients.Room(player).Disconnect();
            deepreign::testing::EnterBattle(MapId::scnb_dr_map_04, matchMaker);
        });
    }

    // Both players in one battle, each seeing both ships.
    void MeetInBattle() {
        StartPlayers(2);
        Enter(master(), creating);
        // The creator must be in its battle before the second player looks for a room to join.
        ASSERT_TRUE(lockstep().TickUntil([&] { return Spawns() == 1; }, 1200)) << log.Text();
        Enter(other(), joining);
        // Four lines in the shared log: one from the master's own start, then the newcomer's ship
        // on both clients and the master's ship on the newcomer's client, 1 + 2 + 1.
        ASSERT_TRUE(lockstep().TickUntil([&] { return Spawns() == 4; }, 1800)) << log.Text();
        // The log lines alone don't show that a client already has its own vehicle, and the tests
        // dereference MyVehicle() right after this.
        ASSERT_TRUE(lockstep().TickUntil([&] { return OwnShip(master()) && OwnShip(other()); }, 600))
            << "each ship's spawn is done";
    }
    bool OwnShip(std::size_t player) {
        return lockstep().As(player, [] { return BattleController::MyVehicle() != nullptr; });
    }

    engine::testing::Lockstep& lockstep() { return clients.Clients(); }
    // Valid only after StartPlayers, since at() throws on an index not yet added. The role comes
    // from the tests letting player 0 enter with `creating`, not from the index itself.
    std::size_t master() const { return players.at(0); }
    std::size_t other() const { return players.at(1); }
    // A running total over all clients since the log began. It never falls when a ship goes, so
    // later waits look for a higher total rather than for the number of ships present.
    std::size_t Spawns() { return Count(log.Text(), "Spawned Vehicle_"); }

    // The held places of the room as the player's client sees them; none when "bs" is no list of them.
    std::optional<std::vector<PlayerDisconnectInfo>> HeldPlaces(std::size_t player) {
        return lockstep().As(player, [&]() -> std::optional<std::vector<PlayerDisconnectInfo>> {
            const auto* room = clients.Room(player).CurrentRoom();
            const Value* places = room ? room->CustomProperties().Find("bs") : nullptr;
            if (!places || !places->IsArray())
                return std::nullopt;
            std::vector<PlayerDisconnectInfo> read;
            for (const Value& place : *places->Get<engine::rooms::Array>())
                if (const auto* info = place.GetCustom<PlayerDisconnectInfo>())
                    read.push_back(*info);
            return read;
        });
    }
    // Reads the separately stored number of held places. A missing or null "rp" gives no value,
    // which equals neither 0 nor 1, so a wait for 0 needs a written zero.
    std::optional<int> HeldCount(std::size_t player) {
        return lockstep().As(player, [&]() -> std::optional<int> {
            const auto* room = clients.Room(player).CurrentRoom();
            const Value* count = room ? room->CustomProperties().Find("rp") : nullptr;
            if (!count || count->IsNull())
                return std::nullopt;
            return count->AsInt();
        });
    }
    int ProfileId(std::size_t player) {
        return lockstep().As(player, [] { return static_cast<int>(ProfileInfo::profileId); });
    }
    std::string RoomName(std::size_t player) {
        return lockstep().As(player, [&] {
            const auto* room = clients.Room(player).CurrentRoom();
            return room ? room->Name() : std::string();
        });
    }
    void LoseLink(std::size_t player) {
        lockstep().As(player, [&] { clients.Room(player).SimulateConnectionLoss(); });
    }
    // Looks through the shared log, so it tells that some client has left its battle but not which
    // one. Once true it stays true for the rest of the test.
    bool BackInHangar() { return log.Text().find("!!! EXIT BATTLE !!!") != std::string::npos; }
    std::vector<std::string> EndCauses() { return deepreign::testing::BattleEndCauses(clients.Server()); }

    // Declared first so that it is constructed before the clients and destroyed after them, and
    // their start and shutdown lines fall within its life.
    LogCapture log;
    deepreign::testing::TestClients clients;
    std::vector<std::size_t> players;
    deepreign::testing::CreatingMatchMaker creating;
    deepreign::testing::JoiningMatchMaker joining;
};

TEST_F(ConnectionGuardClientTest,
       ALostLinkInBattleRejoinsTheRoomWhileTheMasterHoldsThePlaceAndRespawnsWhereTheShipWas) {
    MeetInBattle();
    // Room, profile and team are taken while the link is still up, to be compared with the held
    // place and the rejoined room later.
    const std::string room = RoomName(master());
    const int profile = ProfileId(other());
    const int team = lockstep().As(other(), [] { return BattleController::MyVehicle()->data->teamId; });
    LoseLink(other());

    ASSERT_TRUE(lockstep().TickUntil([&] { return HeldCount(master()) == 1; }, 120)) << log.Text();
    const auto held = HeldPlaces(master());
    ASSERT_TRUE(held && held->size() == 1u);
    EXPECT_EQ(held->front().InnerId, profile);
    EXPECT_EQ(held->front().TeamId, team);
    // The clock is read some frames after the place was written, so `now` is slightly later than
    // the time the place was reckoned from; the tolerance of 1 absorbs that gap.
    const float now =
        lockstep().As(master(), [&] { return static_cast<float>(clients.Room(master()).ServiceTime()); });
    EXPECT_NEAR(held->front().ReconnectTill, now + GameData::reconnectTimeout, 1.0f);
    lockstep().As(other(), [] {
        auto* guard = BattleConnectManager::Instance();
        ASSERT_NE(guard, nullptr);
        EXPECT_TRUE(guard->Reconnecting());
        EXPECT_FALSE(guard->FirstConnect());
        EXPECT_TRUE(MessageBox::IsShown());
    });
    EXPECT_NE(log.Text().find("Disconnected from Photon! Try reconnect!"), std::string::npos);

    // Rejoined: the newcomer's ship appears on both clients and the master's again on the rejoined one.
    ASSERT_TRUE(lockstep().TickUntil([&] { return Spawns() == 7; }, 1200)) << log.Text();
    ASSERT_TRUE(lockstep().TickUntil([&] { return OwnShip(other()); }, 600)) << "the ship's spawn is done";
    EXPECT_EQ(RoomName(other()), room);
    ASSERT_TRUE(lockstep().TickUntil([&] { return HeldCount(master()) == 0; }, 120)) << log.Text();
    const auto after = HeldPlaces(master());
    ASSERT_TRUE(after.has_value()) << "a consumed place leaves an empty list, not null";
    EXPECT_TRUE(after->empty());
    lockstep().As(other(), [] {
        auto* guard = BattleConnectManager::Instance();
        EXPECT_TRUE(guard->InBattle());
        const VehicleController* mine = BattleController::MyVehicle();
        ASSERT_NE(mine, nullptr);
        engine::Vector3 saved = guard->MyLastPosition();
        saved.y = 0;
        // Only x and z are compared with the saved position; the height at which the ship comes
        // back is not checked.
        const engine::Vector3 at = mine->transform()->position();
        EXPECT_NEAR(at.x, saved.x, 1e-3);
        EXPECT_NEAR(at.z, saved.z, 1e-3);
        EXPECT_FALSE(MessageBox::IsShown()) << "the reconnect message goes once the room is joined again";
    });
    // One start for each of the two players from MeetInBattle; a third entry would mean the rejoin
    // was counted as a new battle.
    EXPECT_EQ(clients.Server().Battles().size(), 2u) << "a rejoin reports no second start";
    EXPECT_FALSE(BackInHangar());
}

TEST_F(ConnectionGuardClientTest,
       APlayerAloneInTheRoomWhoseLinkDropsEndsTheBattleAsAFailureAndGoesToTheHangar) {
    StartPlayers(1);
    Enter(master(), creating);
    ASSERT_TRUE(lockstep().TickUntil([&] { return Spawns() == 1; }, 1200)) << log.Text();
    LoseLink(master());
    ASSERT_TRUE(lockstep().TickUntil([&] { return BackInHangar(); }, 600)) << log.Text();
    const std::string text = log.Text();
    EXPECT_NE(text.find("Disconnect due to communication problems"), std::string::npos) << text;
    EXPECT_EQ(text.find("Try reconnect"), std::string::npos) << "alone, nothing is kept to come back to";
    // The server's record may come after the hangar line, so it gets a wait of its own. The
    // comparison then demands exactly one cause, so a second report of the end would fail too.
    ASSERT_TRUE(lockstep().TickUntil([&] { return !EndCauses().empty(); }, 600)) << log.Text();
    EXPECT_EQ(EndCauses(), (std::vector<std::string>{"FailureDisconnect"}));
    // Counted only after the extra frames above, which give a repeated load time to show in the
    // log.
    EXPECT_EQ(Count(log.Text(), "!!! EXIT BATTLE !!!"), 1u) << "the hangar loads once";
}

// Places held for players who do not come back are trimmed by the master's check once their time is out;
// a player who leaves through the exit holds no place.
TEST_F(ConnectionGuardClientTest, AnUnclaimedPlaceIsTrimmedWhenItsTimeIsOutAndANormalLeaveHoldsNone) {
    MeetInBattle();
    // Shortened on the master's client, which writes the place, and before the link is lost,
    // because a place carries its end time from the moment it is written.
    lockstep().As(master(), [] { GameData::reconnectTimeout = 1; });
    // Without reconnects the dropped player goes to the hangar; the master still holds its place.
    lockstep().As(other(), [] { GameData::isReconnectEnabled = false; });
    LoseLink(other());
    ASSERT_TRUE(lockstep().TickUntil([&] { return HeldCount(master()) == 1; }, 120)) << log.Text();
    // The place's time runs on the room service's clock: the frames go on until it is out.
    const double heldTill = HeldPlaces(master()).value().front().ReconnectTill;
    const auto serviceTime = [&] {
        return lockstep().As(master(), [&] { return clients.Room(master()).ServiceTime(); });
    };
    // The huge limit is only a backstop: the wait ends by the service's clock, not after a known
    // number of frames. The next wait then gives the master's check time to come round.
    ASSERT_TRUE(lockstep().TickUntil([&] { return serviceTime() > heldTill; }, 1'000'000));
    ASSERT_TRUE(lockstep().TickUntil([&] { return HeldCount(master()) == 0; }, 400)) << log.Text();
    // The count was just seen as 0, so "rp" is a number while "bs" is null. After a rejoin the
    // count is 0 as well, but "bs" is an empty list.
    EXPECT_FALSE(HeldPlaces(master()).has_value()) << "trimming the last place writes null";
    lockstep().As(master(),
                  [] { EXPECT_TRUE(BattleConnectManager::Instance()->DisconnectDictionary().empty()); });

    // A third player comes and leaves through the battle's exit.
    players.push_back(clients.Add());
    const std::size_t third = players.back();
    ASSERT_TRUE(lockstep().TickUntil([&] { return clients.Root(third).RoadCompleted(); }, kRoadFrames));
    deepreign::testing::JoiningMatchMaker joiningAgain;
    // Taken before the third player enters, as earlier lines stay in the log. The dropped player
    // is out of the room, so three lines are added: the newcomer's ship on two clients and the
    // master's on the newcomer's. From 4 the wait runs to 7.
    const std::size_t before = Spawns();
    Enter(third, joiningAgain);
    ASSERT_TRUE(lockstep().TickUntil([&] { return Spawns() == before + 3; }, 1800)) << log.Text();
    lockstep().As(third, [] { BattleController::ExitToHangar(true); });
    ASSERT_TRUE(lockstep().TickUntil(
        [&] {
            return lockstep().As(master(),
                                 [&] { return clients.Room(master()).CurrentRoom()->PlayerCount(); }) == 1;
        },
        600));
    // A place wrongly held for the leaver could appear shortly after the player count falls, so a
    // few frames pass before the count is checked.
    lockstep().Tick(10);
    EXPECT_EQ(HeldCount(master()), 0) << "the announced leave holds no place";
}

// A leave answer from a player who was not asked, or while nobody leaves, would stop the guard's watch of
// the room: it is dropped.
TEST_F(ConnectionGuardClientTest, ALeaveAnswerFromAPlayerWhoWasNotAskedIsDropped) {
    MeetInBattle();
    const int masterActor =
        lockstep().As(master(), [&] { return clients.Room(master()).LocalPlayer().ActorNumber(); });
    // The other player sends the master an answer it never asked for. If the master took it, its
    // guard would no longer report InBattle() after the frames that follow.
    lockstep().As(other(), [&] {
        Dispatcher::Send<EventId::MasterDisconnectAnswer>(Dispatcher::EventTargetType::ToSpecific,
                                                          masterActor);
    });
    lockstep().Tick(5);
    EXPECT_TRUE(lockstep().As(master(), [] { return BattleConnectManager::Instance()->InBattle(); }))
        << log.Text();
    EXPECT_NE(log.Text().find("a leave answer from actor"), std::string::npos);

    // The asked player's answer still ends the wait of a normal leave.
    lockstep().As(other(), [] { BattleController::ExitToHangar(true); });
    ASSERT_TRUE(lockstep().TickUntil([&] { return BackInHangar(); }, 600)) << log.Text();
}

TEST_F(ConnectionGuardClientTest, TheMasterClosesANewcomerWhoWouldOverfillARoomWithHeldPlaces) {
    // Has to be set before Enter, because the room gets its size when it is created.
    creating.maxPlayers = 2;
    StartPlayers(2);
    Enter(master(), creating);
    ASSERT_TRUE(lockstep().TickUntil([&] { return Spawns() == 1; }, 1200)) << log.Text();
    ASSERT_TRUE(lockstep().TickUntil([&] { return OwnShip(master()); }, 600)) << "the ship's spawn is done";
    // A place held for somebody else fills the room's second seat.
    lockstep().As(master(), [&] {
        // Both properties go in one table so that list and count agree. The room has 2 seats: the
        // master and this place fill them, and a newcomer makes 3. The service sees only one
        // player present and lets the newcomer in, so closing it falls to the master. The end time
        // of 1e6 keeps the place from being trimmed during the test.
        engine::rooms::StringTable held;
        held.Set("bs", Value(engine::rooms::Array{Value::Custom(PlayerDisconnectInfo::TYPE_CODE,
                                                                PlayerDisconnectInfo(424242, 1e6f, 1))}));
        held.Set("rp", Value(static_cast<std::int32_t>(1)));
        clients.Room(master()).SetRoomProperties(held);
    });
    lockstep().Tick(2);
    // With reconnects on, the closed player could try to come back instead of going to the hangar,
    // which the test waits for below.
    lockstep().As(other(), [] { GameData::isReconnectEnabled = false; });
    Enter(other(), joining);
    const auto kicked = [&] {
        for (const auto& report : clients.Server().Reports())
            if (report.action == "KickedByMaster")
                return true;
        return false;
    };
    ASSERT_TRUE(lockstep().TickUntil(kicked, 1800)) << log.Text();
    ASSERT_TRUE(lockstep().TickUntil([&] { return BackInHangar(); }, 600)) << log.Text();
    const int newcomer = ProfileId(other());
    // The wait above has made sure that at least one such report exists, so the checks in this
    // loop do run. Every matching report must name the newcomer, whose profile id is sent as
    // "tankId".
    for (const auto& report : clients.Server().Reports())
        if (report.action == "KickedByMaster") {
            EXPECT_EQ(report.location, "battle");
            EXPECT_EQ(report.query,
                      (std::vector<std::pair<std::string, std::string>>{
                          {"tankId", std::to_string(newcomer)}, {"DisconnectCause", "Excess in room"}}));
        }
    // Leaves time for a place to be written for the closed player; the one entry expected
    // afterwards is the place put in by hand above.
    lockstep().Tick(10);
    const auto held = HeldPlaces(master());
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->size(), 1u) << "the closed newcomer holds no place of its own";
}

}  // namespace
