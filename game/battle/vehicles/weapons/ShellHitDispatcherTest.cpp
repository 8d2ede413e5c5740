/*
 * Feeds shell hits into the dispatcher's static batch and checks what comes back over the event
 * bus after a flush. The fixture subscribes to ShellHit before it creates the dispatcher, reads
 * each event through ReadShellHit and appends it to `received`; a test then accumulates damage,
 * lets a flush interval pass and compares. Other tests call the salvo correction and the payload
 * decoder directly. The bus, the batch and the dispatcher instance are reached through statics, so
 * what a test sees depends on the order of its calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using Type = GunShellInfo::ShellType;
using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::Value;
using Hit = ShellHitDispatcher::ShellHit;

// One client alone in an in-process room (actor 1, the master) with its own ship (1), two bots it runs (901,
// 902) and another player's ship (2), and the battle scene's dispatcher flushing every 0.3 s. The batch holds
// what this client decides: its own and its bots' hits.
class ShellHitDispatcherTest : public ::testing::Test {
protected:
    // Declared first, so it is built before and destroyed after the log, container, room and
    // device below it.
    engine::testing::TestEngine t{0.05};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    ShellHitDispatcher* dispatcher = nullptr;
    std::vector<Hit> received;

    void SetUp() override {
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        Vehicle(1);
        Vehicle(2);
        Bot(901);
        Bot(902);
        // An ASSERT inside this handler leaves only the handler: an unreadable event adds a
        // failure and is not pushed, and the test goes on to its own size checks.
        Dispatcher::Subscribe<EventId::ShellHit>(
            Dispatcher::Handler<EventId::ShellHit>([this](EventInfo_U& info) {
                auto hit = ShellHitDispatcher::ReadShellHit(info, Dispatcher::Sender());
                ASSERT_TRUE(hit) << log.Text();
                received.push_back(*hit);
            }));
        dispatcher = engine::GameObject::Create("ShellHitDispatcher")->AddComponent<ShellHitDispatcher>();
        t.Tick();
    }
    // The handler captures this fixture, so the bus is reset here, before the fixture is
    // destroyed.
    void TearDown() override { Dispatcher::ResetForTests(); }

    static void Vehicle(int id) { battle::testing::OfflineVehicle(id, false, engine::Vector3()); }

    // The view must carry its id and the bot's data before OnPhotonInstantiate, which is handed
    // them only through the view. IsBot then confirms that the data was taken as a bot's.
    void Bot(int id) {
        auto* object = engine::GameObject::Create("Bot_" + std::to_string(id));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(id);
        auto record = std::make_shared<TankData>();
        record->playerId = id;
        view->SetInstantiationData(
            InstantiationDataBot::Create(record, BotBehaviours::Agressor, 0, 0, 1)->GetObjectArray());
        auto* vehicle = object->AddComponent<VehicleController>();
        ASSERT_TRUE(vehicle->OnPhotonInstantiate({0, 0, view}));
        ASSERT_TRUE(vehicle->IsBot());
    }

    // Longer than the 0.3 s flush period, so at least one flush falls within each call.
    void Interval() { t.TickSeconds(0.35); }
};

TEST_F(ShellHitDispatcherTest, HitsOfAnIntervalGoAsOneMessagePerAttackerVictimAndKind) {
    // Five hits make three messages: the three Usual hits of 902 on 1 merge, while the machine gun
    // and the second victim each get a message of their own.
    ShellHitDispatcher::AccumulateDamage(1, 902, 40, Vector3(1, 0, 0), Type::Usual, 7);
    ShellHitDispatcher::AccumulateDamage(1, 902, 40, Vector3(2, 0, 0), Type::Usual, 7);
    ShellHitDispatcher::AccumulateDamage(1, 902, 25, Vector3(3, 0, 0), Type::Usual, 8);
    ShellHitDispatcher::AccumulateDamage(1, 902, 9, Vector3(4, 0, 0), Type::MachineGun, -1);
    // Shot 9 differs from shots 7 and 8 of the same attacker, so this hit on a second victim is
    // not withheld as part of a salvo already credited to victim 1.
    ShellHitDispatcher::AccumulateDamage(901, 902, 11, Vector3(5, 0, 0), Type::Usual, 9);
    EXPECT_TRUE(received.empty());
    Interval();
    ASSERT_EQ(received.size(), 3u) << log.Text();
    EXPECT_EQ(received[0].victimId, 1);
    EXPECT_EQ(received[0].attackerId, 902);
    // 40 + 40 + 25 = 105 over three hits; the position and shot id are those of the last hit, not
    // of the first.
    EXPECT_EQ(received[0].damage, 105);
    EXPECT_EQ(received[0].hits, 3);
    EXPECT_EQ(received[0].position, Vector3(3, 0, 0));
    EXPECT_EQ(received[0].shotId, 8);
    EXPECT_EQ(received[1].shellType, Type::MachineGun);
    EXPECT_EQ(received[1].damage, 9);
    EXPECT_EQ(received[2].victimId, 901) << "a bot's hits reach the master, here at once";
    EXPECT_EQ(ShellHitDispatcher::Batched(902, 1, Type::Usual), nullptr) << "the flush empties the batch";
    // Nothing new was accumulated, so a second interval must send nothing and the count stays at
    // three.
    Interval();
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(ShellHitDispatcherTest, HitsOnAVictimThatLeftAreDroppedAndOutsideARoomTheBatchWaits) {
    // No vehicle 77 was created. The hit is neither sent nor kept for a later flush: its entry is
    // gone after one interval.
    ShellHitDispatcher::AccumulateDamage(77, 902, 40, Vector3(), Type::Usual, 1);
    Interval();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(ShellHitDispatcher::Batched(902, 77, Type::Usual), nullptr);

    // The client leaves the room before the hit is accumulated, and the flush is called by hand so
    // that the check does not depend on its timer. Here the entry has to survive, unlike the one
    // for victim 77 above.
    device->client.Disconnect();
    t.Tick(2);
    ShellHitDispatcher::AccumulateDamage(1, 902, 40, Vector3(), Type::Usual, 2);
    dispatcher->SyncShellHits();
    EXPECT_NE(ShellHitDispatcher::Batched(902, 1, Type::Usual), nullptr);
}

// CorrectHits takes attacker, victim and shot id; true means the hit on that victim is withheld,
// as the next test shows through the bus. A call can also record a credit, so the order of the
// lines is part of the test.
TEST_F(ShellHitDispatcherTest, ASalvoIsCreditedToTheFirstVictimItsHitsWereSentFor) {
    // Salvo 12 hits A (1) in one flush, then A and B (2); salvo 13 hits only B.
    EXPECT_FALSE(dispatcher->CorrectHits(5, 1, 12));
    EXPECT_FALSE(dispatcher->CorrectHits(5, 1, 12));
    // Salvo 12 already stands for victim 1, so victim 2 is refused it.
    EXPECT_TRUE(dispatcher->CorrectHits(5, 2, 12));
    EXPECT_FALSE(dispatcher->CorrectHits(5, 2, 13));
    EXPECT_TRUE(dispatcher->CorrectHits(5, 1, 13)) << "13 stands for B";
    // Once A is credited with a newer salvo, a late batch of 12 on B is sent and credited there.
    EXPECT_FALSE(dispatcher->CorrectHits(5, 1, 14));
    EXPECT_FALSE(dispatcher->CorrectHits(5, 2, 12));
    EXPECT_FALSE(dispatcher->CorrectHits(6, 1, 13)) << "each attacker's salvos are its own";
}

TEST_F(ShellHitDispatcherTest, OnlyUsualShellsAreCorrected) {
    // Attacker 902 hits 1 and 901 with the same shot id 12. The Usual hit on 901 is withheld
    // because 12 was credited to 1, yet the MachineGun hit with that id passes, so two of the
    // three arrive.
    ShellHitDispatcher::AccumulateDamage(1, 902, 40, Vector3(), Type::Usual, 12);
    ShellHitDispatcher::AccumulateDamage(901, 902, 40, Vector3(), Type::Usual, 12);
    ShellHitDispatcher::AccumulateDamage(901, 902, 40, Vector3(), Type::MachineGun, 12);
    Interval();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].victimId, 1);
    EXPECT_EQ(received[1].shellType, Type::MachineGun);
}

TEST_F(ShellHitDispatcherTest, ASecondDispatcherIsRefusedAndTheBatchGoesWithTheFirst) {
    engine::GameObject::Create("Second")->AddComponent<ShellHitDispatcher>();
    t.Tick();
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "There is more than one ShellHitDispatcher on scene. Last found deleted."));
    EXPECT_EQ(ShellHitDispatcher::Instance(), dispatcher);
    // Vehicles 1 and 2 both exist, so this entry is not dropped for a missing victim; the
    // dispatcher's destruction accounts for its absence below.
    ShellHitDispatcher::AccumulateDamage(1, 2, 40, Vector3(), Type::Usual, 3);
    engine::Object::Destroy(dispatcher->gameObject());
    t.Tick();
    // `dispatcher` points to a destroyed component from here on, so only static members are used.
    EXPECT_EQ(ShellHitDispatcher::Instance(), nullptr);
    EXPECT_EQ(ShellHitDispatcher::Batched(2, 1, Type::Usual), nullptr) << "no hit lands in the next battle";
    Interval();
    EXPECT_TRUE(received.empty());
}

TEST_F(ShellHitDispatcherTest, APayloadIsReadOnlyWhenWhole) {
    // The seven items are victim, damage, attacker, shell type, hits, point and shot id, at
    // indices 0 to 6. The attacker is 2, so rows that must fail for their contents are sent by
    // actor 2: the sender is then right and only the altered item can be the cause.
    const Array whole =
        ShellHitDispatcher::ToPayload({1, 50, 2, Type::Usual, 2, Vector3(1, 2, 3), 4}).objects;
    struct Case {
        const char* name;
        Array items;
        int sender;
        bool read;
    };
    // Copies the whole payload and changes one item, so a row built with it differs from the good
    // payload in one place.
    auto with = [&](std::size_t index, Value value) {
        Array items = whole;
        items[index] = std::move(value);
        return items;
    };
    Array shorter = whole;
    shorter.pop_back();
    Array longer = whole;
    longer.push_back(0);
    // 901 is a bot run by the master, actor 1, so its hits are accepted from 1 and refused from 2.
    Array fromBot = with(2, 901);
    const Case cases[] = {
        {"whole, from the attacker", whole, 2, true},
        {"this client's own send", whole, 0, true},
        {"six items", shorter, 2, false},
        {"eight items", longer, 2, false},
        {"a damage of another type", with(1, 50.0F), 2, false},
        {"a negative damage", with(1, -1), 2, false},
        {"no hits", with(4, 0), 2, false},
        {"an unknown shell type", with(3, 9), 2, false},
        {"a point of two numbers", with(5, Array{1.0F, 2.0F}), 2, false},
        {"a point that is not a number", with(5, BattleValues::FromVector3(Vector3(NAN, 0, 0))), 2, false},
        {"a shot id of another type", with(6, "4"), 2, false},
        {"from an actor who is not the attacker", whole, 3, false},
        {"a bot's hit from the master", fromBot, 1, true},
        {"a bot's hit from another actor", fromBot, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log keeps growing over the rows, so the count is taken anew; a refused payload must
        // add exactly one warning and an accepted one none.
        const int warnings = log.Count(engine::LogType::Warning);
        const auto hit = ShellHitDispatcher::ReadShellHit(EventInfo_U(c.items), c.sender);
        EXPECT_EQ(hit.has_value(), c.read);
        EXPECT_EQ(log.Count(engine::LogType::Warning), warnings + (c.read ? 0 : 1));
    }
    // Five items end at index 4, so the point at 5 and the shot id at 6 are both missing.
    // DecodeHit gets no sender and judges the contents alone.
    Array five = shorter;
    five.pop_back();
    EXPECT_FALSE(ShellHitDispatcher::DecodeHit(EventInfo_U(five))) << "decoded without reading past the end";
    EXPECT_FALSE(ShellHitDispatcher::DecodeHit(EventInfo_U(longer)));
    const auto hit = ShellHitDispatcher::ReadShellHit(EventInfo_U(whole), 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->damage, 50);
    EXPECT_EQ(hit->hits, 2);
    EXPECT_EQ(hit->position, Vector3(1, 2, 3));
    EXPECT_EQ(hit->shotId, 4);
}

}  // namespace
