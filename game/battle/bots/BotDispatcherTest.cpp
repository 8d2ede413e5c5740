/*
 * Runs bot dispatchers on three clients that tick in lockstep and share one room, and checks when
 * bots enter, leave, respawn and pass to a new master. A hook replaces the creation of a bot with
 * a routine that raises the spawn event directly, counts it and notes its time. A test sets the
 * tunables first, then calls Start(), which opens the room, puts the master's ship into it and
 * sends the event that wakes the bot population. From there it advances the clock by ticks and
 * compares what the clients hold, what their dispatchers know and what the room's properties say.
 */
#include "game/battle/bots/BotDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"
#include "game/ui/Localizer.h"

namespace {

using engine::rooms::Array;
using engine::rooms::Value;

// Ticks per second of battle time, by which spans in seconds become tick counts: half a second is
// FPS / 2, or 30 ticks.
constexpr int FPS = 60;

// Stands in for BotDispatcher::createBot and runs in the context of whichever client calls it.
// Both parameters are references held across the yield, so the counter and the list must outlive
// the routine. Without room views or a positive view id it ends without announcing or counting
// anything.
engine::Routine AnnounceTestBot(int& created, std::vector<double>& times) {
    engine::rooms::RoomViews* views = engine::rooms::RoomViews::Current();
    const int viewId = views ? views->AllocateRoomViewId() : 0;
    if (viewId <= 0)
        co_return;
    auto record = battle::testing::Record("Bot " + std::to_string(viewId));
    // The player id is derived from the view id, so two bots with different view ids cannot
    // collide. The profile id is its negative.
    record->playerId = viewId + BotDispatcher::DEFAULT_BOT_ID;
    record->profileId = -record->playerId;
    // Spreads the bots 60 units apart along x in rows of eight: the first stands at 0, the eighth
    // at 420, and the ninth is back at 0.
    const float x = 60.0F * static_cast<float>(created % 8);
    // The elements are positional, so their order and their exact types matter: the integers are
    // given as 32-bit values and the fourth element as a double.
    Array data{std::string("06_DR_bot"),
               Value::Custom(TankData::TYPE_CODE, *record),
               static_cast<std::int32_t>(BotBehaviours::Fighter),
               100000.0,
               std::int32_t{6},
               BattleValues::FromVector3(engine::Vector3(x, 0, 600)),
               BattleValues::FromQuaternion(engine::Quaternion::identity()),
               Value()};
    // An announcement counts only when the event was really raised, so created and times stay
    // equal in length and times[i] belongs to the bot numbered i.
    if (BotSpawnEvent::Raise(viewId, std::move(data))) {
        ++created;
        times.push_back(engine::Time::timeAsDouble());
    }
    co_yield nullptr;
}

// The master (client 0, with its ship in play), a player in the room (1) and one who joins later (2), each
// with the battle scene's bot population.
class BotDispatcherTest : public battle::testing::BattleSceneClients {
protected:
    int created = 0;
    // The battle clock at each creation.
    std::vector<double> times;
    // Declared after created and times because its lambda uses them through this: members are
    // destroyed in reverse order, so the hook goes before the data it writes to.
    core::HookSwap<decltype(BotDispatcher::createBot)> creation{
        BotDispatcher::createBot, [this] { return AnnounceTestBot(created, times); }};

    struct Tunables {
        int minBots = 2;
        int maxBots = 4;
        int delay = 5;
        bool enabled = true;
    };
    // Read while the clients are being prepared, so a test has to change them before Start().
    // Later changes go straight to GameData inside the context of the client concerned.
    Tunables tunables;

    void PrepareClient(std::size_t) override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        GameData::isBotsEnabled = tunables.enabled;
        GameData::minBotCount = tunables.minBots;
        GameData::maxBotCount = tunables.maxBots;
        // Both ends of the delay range get the same value, so the engage delay is known exactly
        // and the tests can put bounds on the gaps between bots.
        GameData::minBotEngageDelay = tunables.delay;
        GameData::maxBotEngageDelay = tunables.delay;
        // Ten places are more than the ships and the four bots of the default tunables need, so
        // the bot limits decide and not the size of the room. The test of the over-full room
        // lowers this on purpose.
        GameData::maxPlayers = 10;
        GameData::respawnTime = 3;
    }
    void PrepareScene(std::size_t) override {
        engine::GameObject* root = engine::GameObject::Create("SpawnPoints_D");
        // The root stays inactive until its four points exist, at x = 0, 150, 300 and 450, so that
        // SpawnPoints comes to life with its list complete.
        root->SetActive(false);
        engine::GameObject* list = engine::GameObject::Create("0", root->transform());
        for (int i = 0; i < 4; ++i)
            engine::GameObject::Create("Point" + std::to_string(i), list->transform())
                ->transform()
                ->SetPosition(engine::Vector3(150.0F * static_cast<float>(i), 0, 300));
        root->AddComponent<SpawnPoints>();
        root->SetActive(true);
        engine::GameObject::Create("BotDispatcher")->AddComponent<BotDispatcher>();
    }

    // Starts the clients with the tunables as set and puts the master's own ship into the battle.
    void Start() {
        // A fatal assertion in a called function ends only that function, so the wrapper is needed
        // to stop here as well when the clients or the room fail.
        ASSERT_NO_FATAL_FAILURE(StartClients(3));
        ASSERT_NO_FATAL_FAILURE(CreateRoom());
        // Client 1 enters the room without a ship of its own. Client 2 is started but stays
        // outside until a test joins it.
        Join(1);
        clients.As(0, [&] {
            const int viewId = devices[0].room->views->AllocateViewId();
            // The buffered target makes the room replay the spawn call to clients that join later,
            // so they build the master's ship too.
            EXPECT_TRUE(devices[0].controller->PhotonView()->RPC(
                VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered,
                battle::testing::SpawnCall(viewId, "Own").ToArgs()));
        });
        ASSERT_TRUE(clients.TickUntil([&] {
            return clients.As(0, [] { return BattleController::MyVehicle() != nullptr; });
        })) << log.Text();
        // The texts arrive after the ship here; the population starts with them.
        ASSERT_FALSE(clients.As(0, [] { return Localizer::Loaded(); }));
        // Only the master receives this event. Nothing ticks after it, so a test sees on return
        // just what the dispatcher did while handling it.
        clients.As(0, [] { Dispatcher::Send<EventId::AfterLocalizationLoad>(); });
    }
    void Join(std::size_t i) {
        // A failed assertion here leaves only the lambda. The wait below then fails in its turn,
        // as the client never gets into the room.
        clients.As(i, [&] { ASSERT_TRUE(Room(i).JoinRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(i).InRoom(); }));
    }
    // The product is cut to whole ticks: 1.5 seconds make 90.
    void TickSeconds(double seconds) { clients.Tick(static_cast<int>(seconds * FPS)); }

    // The bot vehicles a client holds, and those its population knows.
    std::vector<int> Bots(std::size_t i) {
        // The ids come in the order of the client's registry. The tests compare these lists
        // directly between clients, so they check the order as well as the content.
        return clients.As(i, [&] {
            std::vector<int> ids;
            if (const auto* vehicles = BattleController::AllVehicles())
                for (const auto& [id, vehicle] : *vehicles)
                    if (vehicle && vehicle->IsBot())
                        ids.push_back(id);
            return ids;
        });
    }
    // Asks the dispatcher for its own list, which may lag behind the vehicles in the registry.
    // Tests therefore wait on this count before they use the ids from Bots().
    std::size_t KnownBots(std::size_t i) {
        return clients.As(i, [] { return BotDispatcher::Instance()->AllBots().size(); });
    }
    // Gives -1 when the property is missing or is not an integer, so that neither case can pass
    // for a room with 0 bots.
    int BotCountProperty(std::size_t i) {
        return clients.As(i, [&] {
            const Value* count = Room(i).CurrentRoom()->CustomProperties().Find("bcn");
            return count && count->IsInt() ? count->AsInt() : -1;
        });
    }
    // The id must be in that client's registry. The pointer belongs to client i alone: the same
    // bot is another object on each client, so use it in the context of i.
    VehicleController* Vehicle(std::size_t i, int playerId) {
        return clients.As(i, [&] { return BattleController::AllVehicles()->at(playerId).get(); });
    }
};

// With the default tunables two bots come at once and two more follow about 5 seconds apart.
TEST_F(BotDispatcherTest, TheMasterFillsTheRoomToTheMinimumAtOnceThenOneByOneToTheMaximumAndNoFurther) {
    ASSERT_NO_FATAL_FAILURE(Start());
    TickSeconds(1);
    EXPECT_EQ(created, 2) << "the check makes the minimum at once" << log.Text();
    ASSERT_TRUE(clients.TickUntil([&] { return KnownBots(0) == 2; }, 5 * FPS)) << log.Text();
    clients.Tick(3);
    EXPECT_EQ(BotCountProperty(0), 2);

    // Two gaps of at most 6.5 seconds take 13, so 30 seconds leave ample time for a fifth bot to
    // show up if the maximum did not hold.
    TickSeconds(30);
    ASSERT_EQ(created, 4) << "up to the maximum and no further" << log.Text();
    EXPECT_LT(times[1] - times[0], 0.5) << "the minimum one after another";
    // The upper bound is the delay of 5, up to 1 second until the next test of the clock and half
    // a second of slack. The third bot may come half a second early, which is the spread allowed
    // between the first two.
    for (std::size_t i : {2u, 3u}) {
        // The battle clock's delay, tested once a second.
        EXPECT_GE(times[i] - times[i - 1], i == 2 ? 4.5 : 5.0) << i;
        EXPECT_LE(times[i] - times[i - 1], 6.5) << i;
    }
    EXPECT_EQ(Bots(0).size(), 4u);
    EXPECT_EQ(Bots(1), Bots(0)) << "every client builds them";
    EXPECT_EQ(KnownBots(1), 4u);
    EXPECT_EQ(BotCountProperty(1), 4);
    const int first = Bots(0).front();
    EXPECT_TRUE(clients.As(0, [&] { return BotDispatcher::IsPlayerBot(first); }));
    EXPECT_FALSE(clients.As(1, [&] { return BotDispatcher::IsPlayerBot(first); }))
        << "only the master runs them";

    Join(2);
    ASSERT_TRUE(clients.TickUntil([&] { return KnownBots(2) == 4; }, 10 * FPS)) << log.Text();
    EXPECT_EQ(Bots(2), Bots(0)) << "a late joiner builds every bot from the room's cache";
    TickSeconds(10);
    EXPECT_EQ(created, 4);
}

// A minimum of 0 leaves the single bot to the entry loop. With the event in Start() the loop is
// asked to start three times, and a loop per event could let in more than the one bot allowed.
TEST_F(BotDispatcherTest, StartingTheEntryLoopAgainLeavesTheRunningOneSoTheMaximumHolds) {
    tunables = {.minBots = 0, .maxBots = 1, .delay = 1, .enabled = true};
    ASSERT_NO_FATAL_FAILURE(Start());
    clients.As(0, [] {
        Dispatcher::Send<EventId::AfterLocalizationLoad>();
        Dispatcher::Send<EventId::AfterLocalizationLoad>();
    });
    EXPECT_TRUE(clients.As(0, [] { return BotDispatcher::Instance()->BotEnterLoopRunning(); }));
    TickSeconds(15);
    EXPECT_EQ(created, 1) << log.Text();
    EXPECT_EQ(Bots(0).size(), 1u);
    EXPECT_EQ(BotCountProperty(0), 1);
}

TEST_F(BotDispatcherTest, ABotOnItsWayKeepsItsPlaceUntilItJoinsOrTheReserveRunsOut) {
    // The check's bot holds its place from its announcement until its ship has joined, as the room's
    // vehicles and the population's bots do not count it while it loads.
    tunables = {.minBots = 1, .maxBots = 1, .delay = 1, .enabled = true};
    ASSERT_NO_FATAL_FAILURE(Start());
    // No tick has passed since the event in Start(), so the place is reserved while the event is
    // being handled and not when the ship arrives.
    EXPECT_EQ(clients.As(0, [] { return BotDispatcher::ReserveBotCount(); }), 1) << log.Text();
    TickSeconds(10);
    EXPECT_EQ(created, 1) << log.Text();
    EXPECT_EQ(Bots(0).size(), 1u);
    EXPECT_EQ(clients.As(0, [] { return BotDispatcher::ReserveBotCount(); }), 0) << "released as it joined";

    // A reservation whose bot never comes goes when the timer runs out: the engage delay and a second.
    clients.As(0, [] { BotDispatcher::ReserveBotCountIncrease(); });
    // The timer runs for 1 + 1 = 2 seconds. The reservation must still stand after 1.5 and be gone
    // after 2.5.
    TickSeconds(1.5);
    EXPECT_EQ(clients.As(0, [] { return BotDispatcher::ReserveBotCount(); }), 1);
    TickSeconds(1);
    EXPECT_EQ(clients.As(0, [] { return BotDispatcher::ReserveBotCount(); }), 0);
}

TEST_F(BotDispatcherTest, ARemovedBotLeavesEveryClientAndTheRoomsCacheAndTheCheckRefillsTheMinimum) {
    // The maximum equals the minimum of 2, so the entry loop has no place to fill above the
    // minimum and the new bot is the work of the check.
    tunables.maxBots = 2;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(clients.TickUntil([&] { return KnownBots(0) == 2 && KnownBots(1) == 2; }, 10 * FPS))
        << log.Text();
    const int gone = Bots(0).front();
    const std::string healthKey = "bthl" + std::to_string(gone);
    // The key has to exist beforehand, or its absence after the removal would prove nothing.
    ASSERT_NE(clients.As(0, [&] { return Room(0).CurrentRoom()->CustomProperties().Find(healthKey); }),
              nullptr);

    log.Clear();
    // Two calls that must be refused: client 1 is not the master, and the master's own ship is not
    // a bot. Both leave a warning and the ship stays.
    clients.As(1, [&] { BotDispatcher::RemoveBot(gone); });
    clients.As(0, [&] { BotDispatcher::RemoveBot(*BattleController::MyVehicle(), false); });
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Only master can add/remove bots"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Trying to remove player as a bot! Cancelled."));
    EXPECT_NE(clients.As(0, [] { return BattleController::MyVehicle(); }), nullptr);

    // The same overload as in the refused call, now on the master and with a real bot.
    clients.As(0, [&] { BotDispatcher::RemoveBot(*Vehicle(0, gone), false); });
    clients.Tick(3);
    for (std::size_t i : {0u, 1u}) {
        const std::vector<int> bots = Bots(i);
        EXPECT_EQ(std::count(bots.begin(), bots.end(), gone), 0) << i;
    }
    // A removed property may be missing or may remain as a null value, and either counts as gone.
    EXPECT_TRUE(clients.As(1, [&] {
        const Value* health = Room(1).CurrentRoom()->CustomProperties().Find(healthKey);
        return health == nullptr || health->IsNull();
    })) << "its statistics leave the room";
    ASSERT_TRUE(clients.TickUntil([&] { return KnownBots(0) == 2 && Bots(1).size() == 2; }, 10 * FPS))
        << "the check brings the minimum back" << log.Text();
    // Two bots at the start and one replacement. The last checks also need the replacement to
    // carry another id than the removed one.
    EXPECT_EQ(created, 3);

    Join(2);
    ASSERT_TRUE(clients.TickUntil([&] { return KnownBots(2) == 2; }, 10 * FPS)) << log.Text();
    const std::vector<int> late = Bots(2);
    EXPECT_EQ(std::count(late.begin(), late.end(), gone), 0) << "the removed bot is out of the cache";
    EXPECT_EQ(late, Bots(0));
}

// The first half kills a bot and waits for its return; the second takes away a place and sees
// which bot has to go.
TEST_F(BotDispatcherTest, AnOverFullRoomLosesItsLowestScoringBotsAndAKilledBotComesBack) {
    tunables = {.minBots = 3, .maxBots = 3, .delay = 5, .enabled = true};
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(clients.TickUntil([&] { return KnownBots(0) == 3; }, 10 * FPS)) << log.Text();
    const std::vector<int> bots = Bots(0);

    // Killed: back after the respawn time.
    VehicleController* victim = Vehicle(0, bots[0]);
    // Explode() puts the ship out of action, and the event then tells the dispatcher of the kill,
    // naming the victim and the master's player. The respawn time is 3 seconds, so a wait of 5 is
    // enough.
    clients.As(0, [&] {
        victim->Explode();
        EventInfo_III killed(bots[0], BattleController::MyPlayerId(), 0);
        Dispatcher::Send<EventId::TankKilled>(killed);
    });
    clients.Tick(2);
    EXPECT_FALSE(clients.As(0, [&] { return victim->IsAvailable(); }));
    ASSERT_TRUE(
        clients.TickUntil([&] { return clients.As(0, [&] { return victim->IsAvailable(); }); }, 5 * FPS))
        << log.Text();

    // A place too many: the lowest score goes, the earlier one on a tie.
    clients.As(0, [&] {
        Vehicle(0, bots[0])->Statistics()->score = 50;
        Vehicle(0, bots[1])->Statistics()->score = 10;
        Vehicle(0, bots[2])->Statistics()->score = 10;
        // The master's ship and three bots make four vehicles for three places, as client 1 has no
        // ship. One bot must go: 50 is kept, and of the two with 10 the one listed first, bots[1],
        // leaves.
        GameData::maxPlayers = 3;
        Dispatcher::Send<EventId::RoomBusyListTrimmed>();
    });
    ASSERT_TRUE(clients.TickUntil([&] { return Bots(1).size() == 2; }, 5 * FPS)) << log.Text();
    EXPECT_EQ(Bots(1), (std::vector<int>{bots[0], bots[2]}));
    EXPECT_EQ(Bots(0), (std::vector<int>{bots[0], bots[2]}));
    clients.Tick(5);
    EXPECT_EQ(BotCountProperty(1), 2);
    // Twice the engage delay. Two bots are below the minimum of 3, but with the master's ship they
    // fill the three places, so the room's size wins over the minimum.
    TickSeconds(10);
    EXPECT_EQ(created, 3) << "a full room gets no bot back";
}

TEST_F(BotDispatcherTest, TheNewMasterKeepsTheBotsRespawnsTheDeadAtOnceAndItsEntryLoopCarriesOn) {
    tunables.maxBots = 2;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(clients.TickUntil([&] { return KnownBots(1) == 2; }, 10 * FPS)) << log.Text();
    const std::vector<int> bots = Bots(1);
    // Raised on client 1 alone: the old master stays at its maximum of 2, and the third place
    // opens only when client 1 takes over.
    clients.As(1, [] { GameData::maxBotCount = 3; });
    // Dead on the old master: nobody respawns it there before the hand-over.
    clients.As(0, [] { GameData::respawnTime = 1000; });
    clients.As(0, [&] { Vehicle(0, bots[1])->Explode(); });
    // The death has to reach client 1 before the master leaves, or the new master would find a
    // living bot and have nothing to respawn.
    ASSERT_TRUE(clients.TickUntil(
        [&] { return !clients.As(1, [&] { return Vehicle(1, bots[1])->IsAvailable(); }); }, 5 * FPS))
        << log.Text();

    clients.As(0, [&] { Room(0).LeaveRoom(); });
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).IsMasterClient(); }); }));
    clients.Tick(5);
    EXPECT_EQ(Bots(1), bots) << "the bots stay";
    EXPECT_TRUE(clients.As(1, [&] {
        return BotDispatcher::IsPlayerBot(bots[0]) && BotDispatcher::IsPlayerBot(bots[1]);
    })) << "the new master runs them";
    EXPECT_EQ(BotCountProperty(1), 2);
    // Half a second is far below the 3 seconds of respawn time on client 1, so the bot's return
    // cannot be the end of an ordinary wait.
    EXPECT_TRUE(clients.TickUntil(
        [&] { return clients.As(1, [&] { return Vehicle(1, bots[1])->IsAvailable(); }); }, FPS / 2))
        << "the dead bot respawns at once" << log.Text();
    // Client 1 never received the localization event, so its loop was started by the change of
    // master.
    EXPECT_TRUE(clients.As(1, [] { return BotDispatcher::Instance()->BotEnterLoopRunning(); }));

    ASSERT_TRUE(clients.TickUntil([&] { return KnownBots(1) == 3; }, 10 * FPS))
        << "the new master's loop lets another bot in" << log.Text();
    clients.Tick(3);
    EXPECT_EQ(BotCountProperty(1), 3);
}

// The bots of a team battle steer for the teams' epicentres: a new master, which never computed them
// before, computes them from the battle as it finds it.
TEST_F(BotDispatcherTest, ANewMasterOfATeamBattleComputesTheTeamsEpicentres) {
    tunables.minBots = 1;
    tunables.maxBots = 1;
    ASSERT_NO_FATAL_FAILURE(Start());
    // Both x and z are positive, which the last two checks rely on.
    const engine::Vector3 own(300, 0, 200);
    clients.As(1, [&] {
        VehicleSpawnCall call =
            battle::testing::SpawnCall(devices[1].room->views->AllocateViewId(), "Second");
        call.spawnPosition = own;
        EXPECT_TRUE(devices[1].controller->PhotonView()->RPC(
            VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered, call.ToArgs()));
    });
    ASSERT_TRUE(clients.TickUntil([&] {
        return clients.As(1, [] {
            const VehicleController* mine = BattleController::MyVehicle();
            return mine != nullptr && mine->IsAvailable();
        });
    })) << log.Text();
    ASSERT_TRUE(clients.TickUntil([&] { return KnownBots(1) == 1; }, 10 * FPS)) << log.Text();
    // The mode is switched only once the ships and the bot are in play, and on both clients, since
    // each has its own game data.
    for (std::size_t i = 0; i < 2; ++i)
        clients.As(i, [] {
            GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
            GameData::SetMode(GameData::GameMode::Team);
            ASSERT_TRUE(GameData::IsTeamMode());
        });
    // Still zero, as client 1 is not the master yet. This shows that the value read later was
    // computed after the hand-over.
    EXPECT_EQ(clients.As(1, [] { return BotDispatcher::FriendsEpicenter(); }), engine::Vector3::zero());

    clients.As(0, [&] { Room(0).LeaveRoom(); });
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).IsMasterClient(); }); }));
    clients.Tick(5);
    const engine::Vector3 friends = clients.As(1, [] { return BotDispatcher::FriendsEpicenter(); });
    EXPECT_NE(friends, engine::Vector3::zero()) << "the mean of the new master's ship and its friends";
    // The ship spawned at (300, 0, 200) and the bot was announced at (0, 0, 600). If both are
    // friends the mean is near (150, 0, 400), otherwise the ship's own place counts, so x and z
    // are positive either way.
    EXPECT_GT(friends.x, 0);
    EXPECT_GT(friends.z, 0);
}

// The default minimum of 2 would bring bots at once, and 15 seconds cover several engage delays,
// so the count of 0 is due to the switch alone.
TEST_F(BotDispatcherTest, NoBotEntersWhenTheOptionsSwitchThemOff) {
    tunables.enabled = false;
    ASSERT_NO_FATAL_FAILURE(Start());
    TickSeconds(15);
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(Bots(0).empty());
    EXPECT_FALSE(clients.As(0, [] { return BotDispatcher::Instance()->BotEnterLoopRunning(); }));
}

}  // namespace
