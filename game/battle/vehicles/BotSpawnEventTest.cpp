/*
 * Exercises bot announcements end to end with several clients ticking in lockstep against one
 * in-process server. Tests act as a chosen client through clients.As, tick until the bots show up
 * in that client's registry, and compare player ids, which are the view id plus 900. The cases
 * cover the room's cache for late joiners, the master check on both the sending and the receiving
 * side, and the shape of the data list.
 */
#include "game/battle/vehicles/BotSpawnEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/Scene.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"

namespace {

using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;

// Fills the eight slots in the order the receiver reads them, with the crew last and empty unless
// given. The record's player id is the view id plus 900, so view 77 becomes bot 977.
Array BotData(int botPhotonId, Value crew = Value()) {
    auto record = battle::testing::Record("Bot " + std::to_string(botPhotonId));
    record->playerId = botPhotonId + 900;
    return {std::string("01_DR_battle"),
            Value::Custom(TankData::TYPE_CODE, *record),
            static_cast<std::int32_t>(BotBehaviours::Fighter),
            100.0,
            std::int32_t{1},
            BattleValues::FromVector3(engine::Vector3(5, 0, 5)),
            BattleValues::FromQuaternion(engine::Quaternion::identity()),
            std::move(crew)};
}

// Up to three players' clients on one in-process room server, each in its battle scene: the room's creator
// (its master) first.
class BotSpawnEventTest : public battle::testing::BattleSceneClients {
protected:
    // Starts all three clients but puts only the creator in the room; a test calls Join when it
    // wants the others in, which is what makes them late joiners.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartClients(3));
        ASSERT_NO_FATAL_FAILURE(CreateRoom());
    }
    void Join(std::size_t i) {
        clients.As(i, [&] { ASSERT_TRUE(Room(i).JoinRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(i).InRoom(); }));
    }

    // A bot announced by the master; its view id.
    int Announce(std::size_t from) {
        return clients.As(from, [&] {
            const int viewId = devices[from].room->views->AllocateRoomViewId();
            EXPECT_TRUE(BotSpawnEvent::Raise(viewId, BotData(viewId)));
            return viewId;
        });
    }

    // Reads one client's own registry, so the same bot can be present for client 0 and absent for
    // client 1. The ids come in the registry's order, and a client without a registry gives an
    // empty list.
    std::vector<int> Bots(std::size_t i) {
        return clients.As(i, [&] {
            std::vector<int> ids;
            if (const auto* vehicles = BattleController::AllVehicles())
                for (const auto& [id, vehicle] : *vehicles)
                    if (vehicle && vehicle->IsBot())
                        ids.push_back(id);
            return ids;
        });
    }

    void DestroyBot(std::size_t i, int playerId) {
        clients.As(
            i, [&] { engine::Object::Destroy(BattleController::AllVehicles()->at(playerId)->gameObject()); });
    }
};

// Three bots reach both clients, but only the master's copies count as its own. After the middle
// one is destroyed, the third client must receive just the first and the last from the cache.
TEST_F(BotSpawnEventTest, EveryClientBuildsTheMastersBotsAndALateJoinerOnlyThoseStillThere) {
    Join(1);
    std::vector<int> views;
    for (int i = 0; i < 3; ++i)
        views.push_back(Announce(0));
    ASSERT_TRUE(clients.TickUntil([&] { return Bots(0).size() == 3 && Bots(1).size() == 3; })) << log.Text();
    EXPECT_TRUE(clients.As(0, [&] { return BattleController::AllVehicles()->at(views[0] + 900)->IsMine(); }));
    EXPECT_FALSE(
        clients.As(1, [&] { return BattleController::AllVehicles()->at(views[0] + 900)->IsMine(); }));

    // Removed in play, everywhere; only the owner's removal reaches the room's cache.
    DestroyBot(0, views[1] + 900);
    DestroyBot(1, views[1] + 900);
    // Lets the removal reach the server before the third client joins; otherwise the cache could
    // still replay the destroyed bot.
    clients.Tick(2);
    Join(2);
    ASSERT_TRUE(clients.TickUntil([&] { return Bots(2).size() == 2; })) << log.Text();
    // The wait above ends as soon as two bots exist. These further ticks give a wrongly cached
    // third one time to appear before the ids are compared.
    clients.Tick(30);
    EXPECT_EQ(Bots(2), (std::vector<int>{views[0] + 900, views[2] + 900}));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// Unloading the scene destroys the bot as well, yet RaiseRemoval sends nothing for a scene that is
// no longer loaded. The announcement therefore stays cached, and the client joining afterwards
// still builds the bot.
TEST_F(BotSpawnEventTest, ABotLostWithItsMastersSceneStaysAnnouncedForLaterJoiners) {
    const int view = Announce(0);
    ASSERT_TRUE(clients.TickUntil([&] { return Bots(0).size() == 1; })) << log.Text();
    clients.As(
        0, [&] { engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetActiveScene()->name()); });
    clients.Tick(2);
    Join(1);
    ASSERT_TRUE(clients.TickUntil([&] { return Bots(1).size() == 1; })) << log.Text();
    EXPECT_EQ(Bots(1).front(), view + 900);
}

// Tries a false announcement first through Raise, which refuses it, and then past it. The second
// half checks that a genuine announcement is still accepted on replay, although its sender has
// left and another client is master by then.
TEST_F(BotSpawnEventTest, OnlyTheMastersAnnouncementsCountAlsoWhenReplayedAfterItLeft) {
    Join(1);
    EXPECT_FALSE(clients.As(1, [&] { return BotSpawnEvent::Raise(77, BotData(77)); }));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Only the master announces bots."));
    clients.As(1, [&] {
        // Calls the room client directly to get round the check in Raise, so that the receivers'
        // own check is what has to drop the event. It is not cached, which keeps bot 978 out of
        // the later join.
        Room(1).RaiseEvent(BotSpawnEvent::CODE,
                           StringTable{{"botPhotonId", std::int32_t{78}}, {"data", BotData(78)}},
                           {engine::rooms::ReceiverGroup::All, {}, engine::rooms::EventCaching::DoNotCache});
    });
    clients.Tick(10);
    EXPECT_TRUE(Bots(0).empty()) << "a player posing as the master";
    EXPECT_TRUE(Bots(1).empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Dropped a bot spawn from actor 2"));

    const int view = Announce(0);
    ASSERT_TRUE(clients.TickUntil([&] { return Bots(1).size() == 1; })) << log.Text();
    clients.As(0, [&] { Room(0).LeaveRoom(); });
    // The third client should join only once mastership has passed on, so that the replayed event
    // comes from an actor who is no longer master.
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).IsMasterClient(); }); }));
    // From here the log text printed on a failure covers the late join alone.
    log.Clear();
    Join(2);
    ASSERT_TRUE(clients.TickUntil([&] { return Bots(2).size() == 1; })) << log.Text();
    EXPECT_EQ(Bots(2).front(), view + 900) << "the departed master's bot";
}

TEST_F(BotSpawnEventTest, TheCrewSlotMayBeEmptyAndIsReadOnlyWhileCrewsAreOn) {
    struct Case {
        bool crewsEnabled;
        Value crew;
    };
    // The two cases use views 500 and 501, so bots 1400 and 1401. Distinct ids keep the second
    // wait from being met by the first case's bot.
    int view = 500;
    for (const Case& c : {Case{true, Value()}, Case{false, Value(std::string("Crew_1_crew_battle"))}}) {
        clients.As(0, [&] {
            // With crews on the slot is empty; with crews off it holds a name. Both must build a
            // bot without logging an error.
            GameDataOptions::isCrewsEnabled = c.crewsEnabled;
            ASSERT_TRUE(RoomEvents::CallEvent(
                BotSpawnEvent::CODE,
                StringTable{{"botPhotonId", std::int32_t{view}}, {"data", BotData(view, c.crew)}}, 0));
        });
        ASSERT_TRUE(clients.TickUntil([&] {
            const std::vector<int> bots = Bots(0);
            return std::find(bots.begin(), bots.end(), view + 900) != bots.end();
        })) << c.crewsEnabled
            << log.Text();
        ++view;
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    // Three events that must build nothing: a number in the crew slot, nine entries instead of
    // eight, and no data at all. The first two log one error each, while the third reads as a
    // removal, hence two errors and still two bots.
    clients.As(0, [&] {
        RoomEvents::CallEvent(
            BotSpawnEvent::CODE,
            StringTable{{"botPhotonId", std::int32_t{600}}, {"data", BotData(600, Value(3))}}, 0);
        Array tooLong = BotData(601);
        tooLong.push_back(Value(1));
        RoomEvents::CallEvent(BotSpawnEvent::CODE,
                              StringTable{{"botPhotonId", std::int32_t{601}}, {"data", tooLong}}, 0);
        RoomEvents::CallEvent(BotSpawnEvent::CODE, StringTable{{"botPhotonId", std::int32_t{602}}}, 0);
    });
    clients.Tick(10);
    EXPECT_EQ(Bots(0).size(), 2u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2)
        << "a crew slot of another type and a longer list; the removal form is quiet\n"
        << log.Text();
}

}  // namespace
