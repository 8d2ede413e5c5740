/*
 * Runs a real battle controller inside an in-process room and checks what it registers, drops,
 * announces and reports. The fixture loads the bundles, joins the room as actor 1 and then adds
 * the controller; the tests drive it through direct calls, raised room events and dispatcher
 * messages. They read the outcome back from the controller's statics, the vehicles, the captured
 * log and the fixture's event counters. A derived fixture adds a local game server and a started
 * battle, so that the reports of a battle's end can be counted. Statics, hooks and dispatcher
 * subscriptions outlive a single test, so whatever a test replaces there has to be put back. The
 * clock arithmetic is checked last, with tables of numbers and no scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/UICamera.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/rules/BattleRulesLinks.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/LoggersInstaller.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ModuleType.h"
#include "game/data/VehicleUpgrades.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using battle::testing::FromActor;
using battle::testing::SpawnCall;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;

// A battle scene's controller on one client that is alone in an in-process room (actor 1, the master),
// with the title's bundles loaded.
class BattleControllerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    // Declared before the device that is built on it, so the room server is destroyed after its
    // client even if TearDown does not run to its end.
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    // The counters below are raised by the dispatcher handlers of this fixture, so a test can tell
    // how often an event was sent and not merely that it was.
    int mainTankAppeared = 0;
    int roomPropertiesEvents = 0;
    int exits = 0;
    // Player ids taken from the VehicleExploded events, in the order of their arrival.
    std::vector<int> exploded;

    // The order matters: bundles first, because the controller takes its templates from them, then
    // the room, then the subscriptions, and the controller last so that nothing it sends is
    // missed. Each wait is an ASSERT, which ends SetUp at the stage that failed.
    void SetUp() override {
        battle::testing::PastTheTutorial();
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        auto bundles = battle::testing::StartBundles(container);
        ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
        device = std::make_unique<battle::testing::RoomDevice>(server);
        ASSERT_TRUE(device->client.CreateRoom("battle"));
        // The room client moves on when it is serviced, so the wait services it itself on each
        // check; no controller exists yet at this point.
        ASSERT_TRUE(t.TickUntil([&] {
            device->client.Service();
            return device->client.InRoom();
        }));
        Dispatcher::Subscribe<EventId::MainTankAppeared>(
            engine::MakeDelegate(this, &BattleControllerTest::OnMain));
        Dispatcher::Subscribe<EventId::PhotonRoomCustomPropertiesChanged>(
            engine::MakeDelegate(this, &BattleControllerTest::OnRoomProperties));
        Dispatcher::Subscribe<EventId::OnExitToHangar>(
            engine::MakeDelegate(this, &BattleControllerTest::OnExit));
        Dispatcher::Subscribe<EventId::VehicleExploded>(
            engine::MakeDelegate(this, &BattleControllerTest::OnExploded));
        controller = battle::testing::AddController();
        // Templates load over several frames and a spawn needs them, so no test body starts before
        // the controller reports ready. On a time-out the captured log is printed to show why.
        ASSERT_TRUE(t.TickUntil([&] { return controller->IsReady(); })) << log.Text();
    }
    // The subscriptions hold pointers to this fixture, so the dispatcher is reset while the
    // fixture still exists; the device goes afterwards, and the room server it was built on is
    // still alive then.
    void TearDown() override {
        Dispatcher::ResetForTests();
        device.reset();
    }

    void OnMain(EventInfo_SimpleEvent&) { ++mainTankAppeared; }
    void OnExit(EventInfo_SimpleEvent&) { ++exits; }
    void OnExploded(EventInfo_I& info) { exploded.push_back(info.int1); }
    void OnRoomProperties(EventInfo_SimpleEvent&) { ++roomPropertiesEvents; }

    // Looks up by player id, not by view id. Null stands both for a registry that is absent, as it
    // is without a controller, and for an id that is not registered.
    VehicleController* Vehicle(int playerId) const {
        const auto* vehicles = BattleController::AllVehicles();
        if (vehicles == nullptr || !vehicles->contains(playerId))
            return nullptr;
        return vehicles->at(playerId).get();
    }

    // Spawns as the remote call would and waits for the spawn to finish. The owner's number is the
    // view id divided by 1000, so 2001 gives player 2, and 1001 and 1002 both give player 1. The
    // result is whatever the registry holds under that player, hence null after a failed spawn.
    VehicleController* Spawn(int viewId, const std::string& name, int teamId = 0) {
        // A true result says that the arguments held the right layout, not that a vehicle came of
        // them; an unknown template also returns true.
        EXPECT_TRUE(controller->VehicleSpawn(SpawnCall(viewId, name, teamId).ToArgs()));
        battle::testing::FinishSpawns(t);
        return Vehicle(viewId / 1000);
    }

    // Builds the content of room event 2. The order and the exact types of the array's elements
    // are the layout the receiver checks. The bot is registered under the record's player id, here
    // botId, while the view id is 5 for each bot made this way, so a test should have no more than
    // one of them alive at a time.
    static Value BotSpawnContent(int botId, BotBehaviours behaviour) {
        auto record = battle::testing::Record("Bot", 1);
        record->playerId = botId;
        Array data{std::string("01_DR_battle"),
                   Value::Custom(TankData::TYPE_CODE, *record),
                   static_cast<std::int32_t>(behaviour),
                   0.0,
                   std::int32_t{1},
                   BattleValues::FromVector3(engine::Vector3(5, 0, 5)),
                   BattleValues::FromQuaternion(engine::Quaternion::identity())};
        return StringTable{{"botPhotonId", std::int32_t{5}}, {"data", data}};
    }
};

// Uses no fixture, since the point is the state with no controller awake: the player id is -1, the
// team 0, and the registries are null rather than empty.
TEST(BattleControllerStatics, KeepTheirValuesWithoutAController) {
    EXPECT_EQ(BattleController::Instance(), nullptr);
    EXPECT_EQ(BattleController::MyVehicle(), nullptr);
    EXPECT_EQ(BattleController::MyPlayerId(), -1);
    EXPECT_EQ(BattleController::MyPlayerTeamId(), 0);
    EXPECT_FALSE(BattleController::PlayerInBattle());
    EXPECT_EQ(BattleController::AllVehicles(), nullptr);
    EXPECT_EQ(BattleController::VehicleData(), nullptr);
    // The result tells whether a handler was there to take the event, not whether the content was
    // accepted.
    EXPECT_FALSE(RoomEvents::CallEvent(2, Value(), 0)) << "nobody listens to raised events";
    // Has no expectation of its own: without a controller the call has to return quietly.
    BattleController::ExitToHangar(true);
}

// The nickname carries a line break followed by a copy of a genuine log line, and an escape
// character. Printed raw, it would yield two lines containing "Spawned"; escaped, the break
// becomes the two characters \n and the whole name stays within one line.
TEST_F(BattleControllerTest, APlayersNameWithControlCharactersCannotForgeALineOfTheProgramsLog) {
    std::ostringstream printed;
    // This listens to the text as printed, since the escaping is a matter of the printed form; the
    // fixture's own log capture is used here for the failure message.
    const int sink = engine::Debug::AddSink(engine::Debug::Printer(printed));
    VehicleController* vehicle = Spawn(1001, "Evil\n[BattleController] Spawned Vehicle_9 (X)\x1b[2J", 1);
    // Removed before the first ASSERT, which may return from the test: the sink writes into a
    // local stream that would be gone by then.
    engine::Debug::RemoveSink(sink);
    ASSERT_NE(vehicle, nullptr) << log.Text();

    EXPECT_EQ(printed.str().find('\x1b'), std::string::npos) << printed.str();
    std::vector<std::string> spawned;
    std::istringstream lines(printed.str());
    // Splitting at real line breaks is what exposes a forged line, as it would be collected here
    // as an entry of its own.
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Spawned") != std::string::npos)
            spawned.push_back(line);
    }
    EXPECT_EQ(spawned, (std::vector<std::string>{
                           "[BattleController] Spawned Vehicle_1001 (Evil\\n[BattleController] Spawned "
                           "Vehicle_9 (X)\\x1b[2J)."}));
}

// Before the spawn the id is -1 and the armour is absent, not zero, so a report can tell "no
// vehicle yet" from a vehicle with no armour left.
TEST_F(BattleControllerTest, ReportsTheOwnPlayerAndItsVehiclesArmourOnceItIsInTheBattle) {
    Http::BattleServer::BattleFacts before = BattleController::ReportedFacts();
    EXPECT_EQ(before.myPlayerId, -1);
    EXPECT_FALSE(before.armor);
    ASSERT_NE(Spawn(1001, "Ann", 1), nullptr) << log.Text();
    // A value other than the full armour shows that the report reads the vehicle's present state
    // and not its template or record.
    BattleController::MyVehicle()->SetArmor(650);
    Http::BattleServer::BattleFacts facts = BattleController::ReportedFacts();
    EXPECT_EQ(facts.myPlayerId, 1);
    EXPECT_EQ(facts.armor, 650.0);
    EXPECT_GE(facts.ping, 0);
}

// Of three spawns only the first may reach the top strip: the second belongs to the same player,
// whose main vehicle is already set, and the third to someone else.
TEST_F(BattleControllerTest, PutsTheOwnPlayersNicknameOnTheTopStripOnceItsVehicleIsTheMainOne) {
    std::vector<std::string> shown;
    // The hook is static and shared by the whole process, and its replacement captures a local
    // vector. The former connection is therefore kept and put back before the test ends.
    const auto connected = BattleRulesLinks::showOwnPlayer.Get();
    BattleRulesLinks::showOwnPlayer = [&](const std::string& nickName, std::int32_t, std::int32_t) {
        shown.push_back(nickName);
    };
    Spawn(1001, "Ann", 1);
    Spawn(1002, "Ann again", 0);
    Spawn(2001, "Bob");
    BattleRulesLinks::showOwnPlayer = connected;
    EXPECT_EQ(shown, std::vector<std::string>{"Ann"});
}

// Ties the catalogue of the game server to the client's bundles: a ship added to the options
// without a battle template fails here under its own name.
TEST_F(BattleControllerTest, LoadsABattleTemplateOfEveryShipOfTheCatalogue) {
    std::ifstream file(std::filesystem::path(engine::Content::Root()) / "server" / "options.json");
    const auto options = nlohmann::json::parse(file);
    int ships = 0;
    for (const auto& ship : options["TanksData"]["tanks"]) {
        // The id is padded to two digits, so ship 6 is looked up as "06_DR_battle".
        const std::string name = core::Format("{0:D2}_DR_battle", ship["id"].get<int>());
        ++ships;
        EXPECT_NE(controller->VehicleTemplate(name), nullptr) << name;
        // An ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(controller->VehicleBounds(name)) << name;
        EXPECT_GT(controller->VehicleBounds(name)->extents().z, 0) << name;
    }
    // Guards against an empty catalogue, with which the loop above would check nothing and still
    // pass.
    EXPECT_GT(ships, 0);
    EXPECT_EQ(controller->VehicleTemplate("Nope"), nullptr);
}

// Follows three spawns in a row: the own first vehicle, a second one of the same player, and
// another player's. It separates what each spawn changes in the registry from what only the first
// own spawn may set, namely the main vehicle.
TEST_F(BattleControllerTest, SpawnsAVehicleByItsObjectNameAndMakesTheFirstOwnOneTheMainVehicle) {
    // As a hangar list leaves it.
    engine::ui::UICamera::SetMultiTouchEnabled(false);
    VehicleController* first = Spawn(1001, "Ann", 1);
    ASSERT_NE(first, nullptr) << log.Text();
    EXPECT_EQ(first->gameObject()->name(), "Vehicle_1001");
    EXPECT_TRUE(log.Contains("[BattleController] Spawned Vehicle_1001 (Ann)."));
    EXPECT_EQ(first->PlayerId(), 1) << "a player's vehicle goes under its owner's actor number";
    EXPECT_EQ(first->PhotonView()->ViewID(), 1001);
    EXPECT_EQ(first->Armor(), first->MaxArmor()) << "the own vehicle enters its first battle whole";
    EXPECT_FLOAT_EQ(first->transform()->position().x, 10);
    EXPECT_FLOAT_EQ(first->transform()->position().z, 20);
    // The tolerance of one unit leaves room for the height to settle on the water while the spawn
    // is being finished.
    EXPECT_NEAR(first->transform()->position().y, 0, 1) << "afloat at its spawn point";
    // The registry of records and the vehicle share one record object, so a change made through
    // either is seen through both.
    EXPECT_EQ(BattleController::VehicleData()->at(1), first->data);
    EXPECT_EQ(BattleController::MyVehicle(), first);
    EXPECT_EQ(BattleController::MyPlayerId(), 1);
    EXPECT_EQ(BattleController::MyPlayerTeamId(), 1);
    EXPECT_TRUE(BattleController::PlayerInBattle());
    EXPECT_TRUE(engine::ui::UICamera::multiTouchEnabled()) << "a battle is played with several fingers";

    // View 1002 again gives player 1, so the registry entry is replaced with a warning, while the
    // main vehicle and its event are left as they were.
    VehicleController* second = Spawn(1002, "Ann again", 0);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(log.Contains("Vehicle with ID '1' already exist in allVehicles. Replace with new one!"));
    EXPECT_EQ(BattleController::MyVehicle(), first) << "the main vehicle stays the first one";
    EXPECT_EQ(mainTankAppeared, 1);

    VehicleController* other = Spawn(2001, "Bob");
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->IsMine());
    EXPECT_EQ(mainTankAppeared, 1);
}

// Two different refusals: a well-formed call with an unknown template returns true and logs an
// error, while a call of another layout returns false. Neither may leave an entry in the registry.
TEST_F(BattleControllerTest, DropsSpawnsOfUnknownTemplatesAndOfAnotherLayout) {
    VehicleSpawnCall unknown = SpawnCall(1001, "Ann");
    unknown.vehiclePrefabName = "Nope";
    EXPECT_TRUE(controller->VehicleSpawn(unknown.ToArgs()));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "The given prefab name key 'Nope' was not present in the dictionary."));

    // Each case starts from a copy of this valid call and changes one element, so a refusal can be
    // put down to that element alone.
    const Array good = SpawnCall(1001, "Ann").ToArgs();
    struct Case {
        const char* what;
        std::size_t index;
        Value replacement;
    };
    // Types are matched exactly: a 64-bit view id is refused although 1001 would fit in 32 bits,
    // and so is a vehicle id given as 6.0. Right types are not enough either, as a position with
    // an infinite coordinate is refused as well.
    const std::vector<Case> cases{
        {"template name not a string", 0, std::int32_t{6}},
        {"position of two floats", 2, Array{1.0f, 2.0f}},
        {"position not finite", 2, Array{1.0f, std::numeric_limits<float>::infinity(), 2.0f}},
        {"rotation of three floats", 3, Array{0.0f, 0.0f, 0.0f}},
        {"view id as a long", 4, std::int64_t{1001}},
        {"record not a battle record", 5, std::string("record")},
        {"vehicle id missing its type", 7, 6.0},
    };
    for (const Case& c : cases) {
        Array args = good;
        args[c.index] = c.replacement;
        EXPECT_FALSE(controller->VehicleSpawn(args)) << c.what;
    }
    // A call one element short has to be refused for its length, before an element that does not
    // exist is read.
    Array shortArgs = good;
    shortArgs.pop_back();
    EXPECT_FALSE(controller->VehicleSpawn(shortArgs));
    // Checked once at the end, this covers every call above, the one with the unknown template
    // included.
    EXPECT_TRUE(BattleController::AllVehicles()->empty());
}

// Each short key is a room property that lands in one value of the vehicle or its record. The
// numbers all differ, so two keys swapped by mistake would show.
TEST_F(BattleControllerTest, AppliesPlayerPropertiesToTheRegisteredVehicle) {
    VehicleController* mine = Spawn(1001, "Ann");
    VehicleController* other = Spawn(2001, "Bob");
    ASSERT_TRUE(mine && other);
    // The unknown key "zz" travels along to show that it is passed over and does not stop the
    // others from being applied.
    controller->OnPlayerPropertiesChanged(1, StringTable{{"hl", std::int32_t{450}},
                                                         {"mar", std::int32_t{1200}},
                                                         {"at", std::int32_t{33}},
                                                         {"ra", std::int32_t{44}},
                                                         {"sp", 17.5f},
                                                         {"rf", 2.5f},
                                                         {"ir", 3.5f},
                                                         {"rg", std::int32_t{6}},
                                                         {"sh", std::int32_t{7}},
                                                         {"tdr", 0.75f},
                                                         {"zz", std::int32_t{1}}});
    EXPECT_EQ(mine->Armor(), 450);
    EXPECT_EQ(mine->MaxArmor(), 1200);
    EXPECT_EQ(mine->data->attack, 33);
    EXPECT_EQ(mine->data->rocketAttack, 44);
    EXPECT_FLOAT_EQ(mine->MaxSpeedPure(), 17.5f);
    EXPECT_FLOAT_EQ(mine->ROF(), 2.5f);
    EXPECT_FLOAT_EQ(mine->FlareROF(), 3.5f);
    EXPECT_EQ(mine->Regeneration(), 6);
    EXPECT_EQ(mine->Shield(), 7);
    EXPECT_FLOAT_EQ(mine->TakenDamageRatio(), 0.75f);

    // Both entries have to be skipped, for different reasons: the vehicle is not this client's
    // own, and the armour arrives as a string where an integer is expected. The 700 is the armour
    // it had from its spawn.
    controller->OnPlayerPropertiesChanged(2, StringTable{{"rg", std::int32_t{9}}, {"hl", std::string("1")}});
    EXPECT_EQ(other->Regeneration(), 0) << "regeneration is only the owner's";
    EXPECT_EQ(other->Armor(), 700) << "a value of another type is ignored";
    // Player 3 has no vehicle. Properties may concern a player who is not registered, and the call
    // must then simply return.
    controller->OnPlayerPropertiesChanged(3, StringTable{{"hl", std::int32_t{1}}});
}

// The status holds the nickname and the hidden flag in one string. A nickname may contain commas
// itself, so the split is made at the last separator: "Ann, Jr, True" gives "Ann, Jr" and a hidden
// flag. Without a separator the whole text is the name and the flag counts as shown.
TEST_F(BattleControllerTest, ReadsTheNicknameAndFlagOfStatusUpToTheLastSeparator) {
    VehicleController* vehicle = Spawn(2001, "Bob");
    ASSERT_NE(vehicle, nullptr);
    struct Case {
        const char* status;
        const char* nickname;
        bool hidden;
    };
    for (const Case& c : std::vector<Case>{{"Ann, True", "Ann", true},
                                           {"Ann, False", "Ann", false},
                                           {"Ann, Jr, True", "Ann, Jr", true},
                                           {"Ann,Jr, False ", "Ann,Jr", false},
                                           {"Plain", "Plain", false}}) {
        // Set to the opposite of the expected value first, so that the check passes only if the
        // call really wrote the flag.
        vehicle->data->hideMyFlag = !c.hidden;
        controller->OnPlayerPropertiesChanged(2, StringTable{{"st", std::string(c.status)}});
        EXPECT_EQ(vehicle->data->playerName, c.nickname) << c.status;
        EXPECT_EQ(vehicle->data->hideMyFlag, c.hidden) << c.status;
    }
    // Still "Plain" from the last case of the table: an empty status must not wipe the name.
    controller->OnPlayerPropertiesChanged(2, StringTable{{"st", std::string()}});
    EXPECT_EQ(vehicle->data->playerName, "Plain") << "an empty status changes nothing";
}

// The bot's whole path: raised event, registration under the record's id, then changes through
// room properties, whose keys join a prefix and the bot's id, as in "bthl" and 905.
TEST_F(BattleControllerTest, SpawnsABotFromItsEventAndAppliesItsRoomKeys) {
    // Sender 0 is accepted here although the master is actor 1; the next test shows that another
    // actor's number is not.
    ASSERT_TRUE(RoomEvents::CallEvent(2, BotSpawnContent(905, BotBehaviours::Fighter), 0));
    battle::testing::FinishSpawns(t);
    VehicleController* bot = Vehicle(905);
    ASSERT_NE(bot, nullptr) << log.Text();
    EXPECT_EQ(bot->gameObject()->name(), "Ship_905_Fighter (bot)");
    EXPECT_TRUE(bot->IsBot());
    EXPECT_TRUE(bot->IsMine()) << "the master runs the bots";
    EXPECT_EQ(bot->Armor(), 900) << "placed with its life restored";
    EXPECT_EQ(bot->KeyForHealth(), "bthl905");

    controller->OnPhotonCustomRoomPropertiesChanged(StringTable{{"bthl905", std::int32_t{321}}});
    EXPECT_EQ(bot->Armor(), 321);
    EXPECT_EQ(roomPropertiesEvents, 1);
    // Both keys have the prefix of a bot's key but no readable id after it: one ends right after
    // the prefix, the other goes on with "9x". Each costs one error, which makes the two counted
    // below.
    controller->OnPhotonCustomRoomPropertiesChanged(
        StringTable{{"bthl", std::int32_t{1}}, {"bthl9x", std::int32_t{1}}});
    EXPECT_EQ(log.Count(engine::LogType::Error), 2) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Incorrect bot playedId"));
    controller->OnPhotonCustomRoomPropertiesChanged(StringTable{{"mp", std::int32_t{1001}}});
    // The count is read after the malformed change as well, so that one raised no event either;
    // the single event is from the valid key.
    EXPECT_EQ(roomPropertiesEvents, 1) << "a change without bot keys tells the bots nothing";
}

// Goes through the refusals one by one: a sender who is not the master, an unknown behaviour, a
// table without the needed entries, and content that is no table at all.
TEST_F(BattleControllerTest, SpawnsBotsOnlyFromTheMasterAndOfTheirLayout) {
    // True although the bot is refused: the handler took the event and then dropped it. The
    // registry is the place to look for the outcome.
    EXPECT_TRUE(RoomEvents::CallEvent(2, BotSpawnContent(905, BotBehaviours::Target), 7));
    EXPECT_EQ(Vehicle(905), nullptr) << "actor 7 is not the master";
    Value wrongBehaviour = BotSpawnContent(906, static_cast<BotBehaviours>(9));
    RoomEvents::CallEvent(2, wrongBehaviour, 0);
    RoomEvents::CallEvent(2, StringTable{{"data", Array{}}}, 0);
    RoomEvents::CallEvent(2, std::int32_t{3}, 0);
    EXPECT_TRUE(BattleController::AllVehicles()->empty());
    // The content is a valid bot, so the event code alone decides that nothing is spawned.
    RoomEvents::CallEvent(9, BotSpawnContent(907, BotBehaviours::Target), 0);
    EXPECT_EQ(Vehicle(907), nullptr) << "other codes are not spawns";
}

// The item must end up as a view under the id named in the event, with the event's position and
// data, as if the room had created it.
TEST_F(BattleControllerTest, SpawnsABattleItemFromItsEventAsARoomObjectWithItsData) {
    // The catalogue entry makes a ship's template pass as a consumable's, which the event handler
    // requires; a ship serves because its bundle is already loaded.
    battle::testing::AddToCatalogue(
        battle::testing::Consumable(5, "None", false, R"("prefabName": "02_DR_battle")"));
    const Value position = BattleValues::FromVector3(engine::Vector3(1, 2, 3));
    const Value rotation = BattleValues::FromQuaternion(engine::Quaternion::identity());
    ASSERT_TRUE(RoomEvents::CallEvent(4,
                                      StringTable{{"prefabName", std::string("02_DR_battle")},
                                                  {"position", position},
                                                  {"rotation", rotation},
                                                  {"photonId", std::int32_t{17}},
                                                  {"data", Array{std::int32_t{5}}}},
                                      0));
    // Dropped with an error: position, rotation and data are absent, and the id is a double
    // instead of an integer. The good event before it must still go through.
    RoomEvents::CallEvent(4, StringTable{{"prefabName", std::string("02_DR_battle")}, {"photonId", 18.0}}, 0);
    engine::rooms::NetworkView* view = nullptr;
    ASSERT_TRUE(t.TickUntil([&] { return (view = device->views->Find(17)) != nullptr; }, 30)) << log.Text();
    // A separate wait, because the view can be found by its id before its instantiation data has
    // been set.
    ASSERT_TRUE(t.TickUntil([&] { return view->InstantiationData() == Array{std::int32_t{5}}; }, 5));
    EXPECT_EQ(view->InstantiationId(), 17);
    EXPECT_TRUE(view->IsRuntimeInstantiated());
    EXPECT_EQ(view->transform()->position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(device->views->Find(18), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "A battle item spawn event of another layout"));
}

// Ann is this client's player, in team 0 with Cid, while Bob is in team 1. In a deathmatch the
// second set is therefore 1, 2 and 3, in a team battle 1 and 3. The bot is left out of both sets.
TEST_F(BattleControllerTest, ListsPlayersOfTheSetAskedFor) {
    using Set = BattleController::VehiclesSet;
    struct Case {
        GameData::GameMode mode;
        std::vector<int> allOrOwnTeam;
    };
    for (const Case& c :
         {Case{GameData::GameMode::Deathmatch, {1, 2, 3}}, Case{GameData::GameMode::Team, {1, 3}}}) {
        // The old controller has to be gone before the next is added, since a second one beside it
        // stays inert; the tick carries out the destruction. The mode is set in between so that
        // the new controller starts with it.
        engine::Object::Destroy(controller->gameObject());
        t.Tick();
        GameData::SetMode(c.mode);
        controller = battle::testing::AddController();
        ASSERT_TRUE(t.TickUntil([&] { return controller->IsReady(); }));
        Spawn(1001, "Ann", 0);
        Spawn(2001, "Bob", 1);
        Spawn(3001, "Cid", 0);
        RoomEvents::CallEvent(2, BotSpawnContent(905, BotBehaviours::Fighter), 0);
        // Three players and the bot. No frame has run since the bot's event, so the bot is
        // registered within the event call itself.
        ASSERT_EQ(BattleController::AllVehicles()->size(), 4u);
        EXPECT_EQ(controller->GetVehiclesIdList(Set::AllExcludeBots), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(controller->GetVehiclesIdList(Set::AllInDeathMatchOrYourTeamExcludeBots), c.allOrOwnTeam);
        // A value outside the enumeration yields an empty list, not everyone.
        EXPECT_TRUE(controller->GetVehiclesIdList(static_cast<Set>(2)).empty());
    }
}

// An effect begins as a request without an id; the owner's client gives it one and announces it,
// and the others apply it under that id. The test plays the owner for vehicle 1 and the receiver
// for vehicle 2.
TEST_F(BattleControllerTest, StampsAndAnnouncesEffectsOfItsOwnVehiclesAndTakesAnnouncementsOnlyFromTheOwner) {
    VehicleController* mine = Spawn(1001, "Ann");
    VehicleController* other = Spawn(2001, "Bob");
    ASSERT_TRUE(mine && other);
    auto effect = std::make_shared<VehicleEffect>(0, VehicleEffect::ParameterType::Speed,
                                                  VehicleEffect::ModifierType::Sum, 2, 5, 0,
                                                  BonusItem::BonusType::Boost, IECellIcons::IEIcon::Boost, 0);
    EventInfo_IE request(1, effect);
    Dispatcher::Send<EventId::TankEffectRequest>(request);
    ASSERT_EQ(mine->Effects().size(), 1u);
    const int id = mine->Effects().begin()->first;
    // The effect was made with id 0, so a positive id shows that it was stamped on the way.
    EXPECT_GT(id, 0);

    EventInfo_IE notMine(2, effect);
    Dispatcher::Send<EventId::TankEffectRequest>(notMine);
    EXPECT_TRUE(other->Effects().empty()) << "only the owner stamps an effect";

    // A copy, so that setting id 40 leaves the shared effect of the requests above untouched.
    VehicleEffect announced = *effect;
    announced.SetId(40);
    // The same announcement is sent twice with different senders, so the sender is the only thing
    // that can make the difference.
    FromActor(3, EventId::TankEffectApply,
              std::make_shared<EventInfo_IE>(2, std::make_shared<VehicleEffect>(announced)));
    EXPECT_TRUE(other->Effects().empty()) << "actor 3 does not own vehicle 2";
    FromActor(2, EventId::TankEffectApply,
              std::make_shared<EventInfo_IE>(2, std::make_shared<VehicleEffect>(announced)));
    EXPECT_EQ(other->Effects().count(40), 1u);

    // A cancellation names the vehicle and the effect's id, which is why all clients must know the
    // effect under the same id.
    EventInfo_II cancelled(2, 40);
    Dispatcher::Send<EventId::TankEffectCancelled>(cancelled);
    EXPECT_TRUE(other->Effects().empty());
}

// The event carries type, amount and taker. Actor 3 is neither the master nor the owner of vehicle
// 2, so its word is dropped; this client, being the master, may send for anyone, even for a
// vehicle that turns out not to be registered.
TEST_F(BattleControllerTest, HandsATakenBonusToItsTakerOnlyFromTheMasterOrTheTakersOwner) {
    VehicleController* other = Spawn(2001, "Bob");
    ASSERT_NE(other, nullptr);
    const auto health = static_cast<std::int32_t>(BonusItem::BonusType::Health);
    FromActor(3, EventId::ItemTaken, std::make_shared<EventInfo_IIII>(health, 100, 2, 0));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Dropped a bonus for vehicle 2 from actor 3"));

    VehicleController* mine = Spawn(1001, "Ann");
    EventInfo_IIII taken(health, 100, 1, 0);
    Dispatcher::Send<EventId::ItemTaken>(taken);
    EXPECT_EQ(mine->Armor(), 900) << "health is given back on the owner's client";

    // Vehicle 42 does not exist. The warning gives the bonus type by name, so the number has to be
    // turned back into its enumerator's name.
    EventInfo_IIII unknown(static_cast<std::int32_t>(BonusItem::BonusType::Gold), 5, 42, 0);
    Dispatcher::Send<EventId::ItemTaken>(unknown);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Got network event TakeBonus with type 'Gold' but vehicle not registered."));
}

// Hears the bonuses that reach the listeners after the battle controller.
struct TakenHeard {
    std::vector<int> amounts;
    // The second integer of the event is the amount, the first being the bonus type.
    void OnTaken(EventInfo_IIII& info) { amounts.push_back(info.int2); }
};

// Dropping a bonus has to stop the event itself, not just the controller's own handling, because
// later listeners would otherwise count what was never granted.
TEST_F(BattleControllerTest, ATakenBonusOutOfBoundsOrFromAnotherAuthorReachesNoLaterListener) {
    VehicleController* mine = Spawn(1001, "Ann");
    ASSERT_NE(mine, nullptr);
    TakenHeard heard;
    // The trailing 3 places this listener behind the controller's; ahead of it, the listener would
    // hear the bonuses before they could be dropped.
    Dispatcher::Subscribe<EventId::ItemTaken>(engine::MakeDelegate(&heard, &TakenHeard::OnTaken), 3);
    const auto experience = static_cast<std::int32_t>(BonusItem::BonusType::Experience);
    // One value below the range and one just above it, 1000001. The limit itself is still
    // accepted, as the last event of this test shows.
    for (int amount : {-5, BattleController::MAX_TAKEN_AMOUNT + 1}) {
        EventInfo_IIII taken(experience, amount, 1, 0);
        Dispatcher::Send<EventId::ItemTaken>(taken);
        EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                                 core::Format("Dropped a bonus of {0} for vehicle 1 from actor", amount)))
            << amount;
    }
    // The amount is fair this time, so the sender is the sole reason for dropping it.
    FromActor(3, EventId::ItemTaken, std::make_shared<EventInfo_IIII>(experience, 10, 1, 0));
    EXPECT_TRUE(heard.amounts.empty()) << "neither the report nor the statistics count a dropped bonus";

    EventInfo_IIII fair(experience, BattleController::MAX_TAKEN_AMOUNT, 1, 0);
    Dispatcher::Send<EventId::ItemTaken>(fair);
    EXPECT_EQ(heard.amounts, std::vector<int>{BattleController::MAX_TAKEN_AMOUNT});
    // The delegate points at a local object, so it is withdrawn before that object goes out of
    // scope.
    Dispatcher::Unsubscribe<EventId::ItemTaken>(engine::MakeDelegate(&heard, &TakenHeard::OnTaken));
}

// Two ways out of the registry: one player leaving takes his own entries along, while a coming
// reconnect clears all of them, the own vehicle's included, because everyone is spawned afresh
// afterwards.
TEST_F(BattleControllerTest, ForgetsALeavingPlayerAndEmptiesTheRegistryBeforeAReconnect) {
    VehicleController* mine = Spawn(1001, "Ann");
    VehicleController* other = Spawn(2001, "Bob");
    ASSERT_TRUE(mine && other);
    EventInfo_I left(2);
    Dispatcher::Send<EventId::TankLeftTheGame>(left);
    EXPECT_EQ(Vehicle(2), nullptr);
    EXPECT_FALSE(BattleController::VehicleData()->contains(2));
    // The registry no longer holds this vehicle, but no frame has run since, so its object can
    // still be asked.
    EXPECT_FALSE(other->IsAvailable()) << "the leaver's vehicle explodes";

    Dispatcher::Send<EventId::BeforeReconnecting>();
    EXPECT_TRUE(BattleController::AllVehicles()->empty());
    EXPECT_TRUE(BattleController::VehicleData()->empty());
    EXPECT_EQ(BattleController::MyVehicle(), nullptr);
    EXPECT_FALSE(BattleController::PlayerInBattle());
    Spawn(1001, "Ann");
    EXPECT_NE(BattleController::MyVehicle(), nullptr)
        << "the own vehicle becomes main again after a reconnect";
    // One for each time a main vehicle was set. Without the clearing, a further spawn of the own
    // player would have left the count at 1.
    EXPECT_EQ(mainTankAppeared, 2);
}

// After the controller's destruction the statics must give the same answers as before any battle,
// and the room's raised events must find no handler.
TEST_F(BattleControllerTest, LeavesDefinedValuesWhenTheSceneGoes) {
    Spawn(1001, "Ann");
    ASSERT_EQ(BattleController::MyPlayerId(), 1);
    engine::Object::Destroy(controller->gameObject());
    // Destruction is carried out by the tick, so the statics are read after it.
    t.Tick();
    EXPECT_EQ(BattleController::Instance(), nullptr);
    EXPECT_EQ(BattleController::MyPlayerId(), -1);
    EXPECT_EQ(BattleController::MyVehicle(), nullptr);
    EXPECT_EQ(BattleController::AllVehicles(), nullptr);
    EXPECT_FALSE(RoomEvents::CallEvent(2, BotSpawnContent(905, BotBehaviours::Fighter), 0));
    EXPECT_TRUE(log.Contains("BattleController.OnDestroy. Now MyVehicle is NULL..."));
}

// Runs the abnormal exit first and the normal one second, so the flag is seen to follow each call
// and not to keep its first value.
TEST_F(BattleControllerTest, LeavesForTheHangarTellingTheBattleWhetherTheExitWasNormal) {
    Spawn(1001, "Ann");
    for (bool normal : {false, true}) {
        BattleController::ExitToHangar(normal);
        EXPECT_EQ(BattleController::NormalDisconnect(), normal);
    }
    EXPECT_EQ(exits, 2);
    // Player id 1 appears twice because each exit announces the vehicle again.
    EXPECT_EQ(exploded, (std::vector<int>{1, 1})) << "the own vehicle is told gone to every member";
    EXPECT_TRUE(log.Contains("!!! EXIT BATTLE !!!"));
}

// The same battle, registered with the stand-in game server by the battle reporter.
class BattleExitTest : public BattleControllerTest {
protected:
    gameserver::LocalServer gameServer;
    // Owned by the HTTP manager; the pointer holds until TearDown resets it.
    Http::BattleServer* reporter = nullptr;
    std::vector<std::string> answers;

    // Builds on the base fixture and brings the battle to the point where the server has accepted
    // its start. Without a started battle there would be none to report the end of.
    void SetUp() override {
        BattleControllerTest::SetUp();
        std::string error;
        ASSERT_TRUE(gameServer.Start({}, error)) << error;
        auto* loggers = engine::GameObject::Create("Loggers");
        loggers->SetActive(false);
        // The loggers are bound by calling the installer directly, and this has to come before the
        // manager below is injected from the same container.
        loggers->AddComponent<HV::DI::LoggersInstaller>()->InstallInto(container);
        // Kept across scenes, as the project context keeps it.
        auto* http = engine::GameObject::Create("HTTP Manager");
        engine::Object::DontDestroyOnLoad(http);
        container.Inject(*http->AddComponent<Http::Manager>());
        Http::Manager::SetCurrentServer(gameServer.Url());
        Http::Manager::SetAuthenticationKey(gameServer.Key());
        // Plain default facts, so the reports do not depend on the scene; a test that needs the
        // real ones connects the controller's own function instead.
        Http::BattleServer::battleFacts = [] { return Http::BattleServer::BattleFacts{}; };
        reporter = Http::Manager::BattleServer();
        reporter->PrepareToBattle();
        Http::BattleServer::Room room;
        room.name = "battle";
        room.maxPlayers = 8;
        room.isOpen = true;
        room.mapId = 1001;
        reporter->StartBattle(room, VehicleUpgrades(6, 0, std::nullopt, ModuleType{}, 0, 0, 0),
                              {{VehicleInfo::VehicleParameter::Armor, 900.0F}}, {}, true, false,
                              [this](bool ok) { answers.push_back(ok ? "start:ok" : "start:failed"); });
        // The start is answered asynchronously, so the callback's entry is awaited; then its text
        // tells acceptance from refusal.
        ASSERT_TRUE(t.TickUntil([&] { return !answers.empty(); })) << log.Text();
        ASSERT_EQ(answers.back(), "start:ok") << log.Text();
    }
    // The facts function and the HTTP manager are process-wide, so both are cleared here to keep
    // the next test from reporting to a server that has gone.
    void TearDown() override {
        BattleControllerTest::TearDown();
        Http::BattleServer::battleFacts = nullptr;
        Http::Manager::ResetForTests();
    }

    // Counts over all battles of the server, so a second end is noticed wherever it was filed. A
    // record without a path reads as an empty one and is not counted.
    int EndRecords() const {
        int ends = 0;
        for (const auto& battle : gameServer.Server()->Battles())
            for (const auto& record : battle.records)
                ends += record.value("path", "") == Http::BattleServer::pathEnd ? 1 : 0;
        return ends;
    }
};

// The second exit comes while the first one's report is still unanswered, the moment at which a
// repeated report would be easiest to send.
TEST_F(BattleExitTest, ANormalExitReportsTheEndOnceAndTheReturnWaitsForItsAnswer) {
    Spawn(1001, "Ann");
    BattleController::ExitToHangar(true);
    EXPECT_TRUE(reporter->IsWaitingForBattleEnd()) << "the hangar waits for the end's answer";
    BattleController::ExitToHangar(true);
    ASSERT_TRUE(t.TickUntil([&] { return !reporter->IsWaitingForBattleEnd(); })) << log.Text();
    // A few more frames after the answer give a late duplicate the chance to arrive before the
    // count.
    t.Tick(5);
    EXPECT_EQ(EndRecords(), 1) << "the battle's end is reported once";
}

// Uses the controller's real facts and two players, so the record shows what a battle that ran its
// full time tells the server: a proper end, no lost connection, and enough players.
TEST_F(BattleExitTest, TheEndRecordOfAFullTimeEndTellsItWithEnoughPlayers) {
    Http::BattleServer::battleFacts = &BattleController::ReportedFacts;
    Spawn(1001, "Ann");
    Spawn(2001, "Bob");
    BattleController::EndBattle(BattleController::EndBattleCause::Timeouted);
    ASSERT_TRUE(t.TickUntil([&] { return !reporter->IsWaitingForBattleEnd(); })) << log.Text();
    EXPECT_EQ(EndRecords(), 1);
    // The last battle is the one SetUp started, and its end is the last thing recorded in it.
    const auto records = gameServer.Server()->Battles().back().records;
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back()["isProperBattleEnd"], 1);
    EXPECT_EQ(records.back()["isPhotonDisconnect"], 0);
    EXPECT_EQ(records.back()["isEnoughPlayers"], true);
    EXPECT_TRUE(log.Contains("End battle! Cause = Timeouted;"));
}

// The counterpart of the normal exit: here the call must neither send an end nor make the hangar
// wait. The ticks leave time for an unwanted report to show up.
TEST_F(BattleExitTest, AnExitAfterAFailureLeavesTheEndToWhoReportsTheFailure) {
    BattleController::ExitToHangar(false);
    EXPECT_FALSE(reporter->IsWaitingForBattleEnd());
    t.Tick(5);
    EXPECT_EQ(EndRecords(), 0);
}

// Covers both halves of being inert: the second controller does not take over while it lives, and
// its destruction does not clear the statics that belong to the first.
TEST_F(BattleControllerTest, ASecondControllerStaysInert) {
    auto* object = engine::GameObject::Create("BattleController (2)");
    BattleController* second = object->AddComponent<BattleController>();
    t.Tick(3);
    EXPECT_EQ(BattleController::Instance(), controller);
    EXPECT_FALSE(second->IsReady());
    engine::Object::Destroy(second->gameObject());
    t.Tick();
    EXPECT_EQ(BattleController::Instance(), controller);
    EXPECT_NE(BattleController::AllVehicles(), nullptr);
}

}  // namespace

namespace {

TEST(BattleClock, TheSecondsLeftRoundHalfToEvenAndStayInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double duration, elapsed;
        int32_t left;
    };
    // The range is treated unevenly: too large a result, such as 5e9, stops at the 32-bit maximum,
    // but one too far below gives 0 and not the minimum, as does a result that is no number.
    const Case cases[] = {
        {300, 299.5, 0},
        {300, 298.5, 2},
        {300, 0, 300},
        {300, 310, -10},
        {inf, 12, std::numeric_limits<int32_t>::max()},  // the battle tutorial never ends by time
        {std::nan(""), 0, 0},
        {-inf, 0, 0},
        {5e9, 0, std::numeric_limits<int32_t>::max()},
        {-5e9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " - " << c.elapsed);
        EXPECT_EQ(BattleController::SecondsLeft(c.duration, c.elapsed), c.left);
    }
}

// All cases use a limit of 45. A step equal to the limit still counts, a longer one gives 0, and
// so does a clock that runs backwards, as from 1000 to 940. A negative previous value means that
// there was no reading yet.
TEST(BattleClock, TheServiceClockAddsItsStepsButNoJumpLongerThanAReconnect) {
    struct Case {
        double previous, now;
        double step;
    };
    const Case cases[] = {
        {-1, 1000, 0},                            // no reading yet
        {1000, 1000.25, 0.25}, {1000, 1045, 45},  // as long as the reconnect time-out still counts
        {1000, 1060, 0},                          // a longer jump adds nothing
        {1000, 940, 0},        {1e6, 1e6 + 1.0 / 60, 1.0 / 60},  // a large clock still resolves one frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.now);
        // The tolerance has to be far below one frame. At 1e6 neighbouring floats lie 0.0625
        // apart, so a frame of 1/60, about 0.0167, would vanish in a float; in double it survives
        // well within 1e-9.
        EXPECT_NEAR(BattleController::PhotonDelta(c.previous, c.now, 45), c.step, 1e-9);
    }
}

}  // namespace
