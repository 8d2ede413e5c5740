/*
 * Drives bot creation end to end on in-process clients and checks what room event 2 then carries,
 * with a few direct checks of the dispatcher's static helpers at the end. The fixture has client 0
 * create the room and spawn a ship and has client 1 join; client 2 stays outside until a test lets
 * it in. A test sets up state inside clients.As for the client concerned, calls CreateOne, which
 * runs the creation coroutine on client 0 while ticking all clients, and reads the result from
 * ears, which the event handlers fill. Handlers must be connected before a creation starts, and
 * ears is cleared between creations when a test counts them one at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/base/Connection.h"
#include "engine/di/Container.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/bots/BotNames.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/bots/ShipBotController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/HookSwap.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserVehicle.h"
#include "game/ui/Localizer.h"

namespace {

using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;

// The sample options document, read as the start-up reads it.
void LoadOptions() {
    std::string text;
    ASSERT_TRUE(engine::Content::ReadFile("server/options.json", text));
    auto reply = std::make_shared<core::JsonNode>(core::JsonNode::object());
    std::string error;
    // The file holds the bare options, so they are parsed into an "options" member to match the
    // group opened below.
    ASSERT_TRUE(core::ParseJson(text, (*reply)["options"], error)) << error;
    JsonPrefs prefs{std::shared_ptr<const core::JsonNode>(reply)};
    prefs.BeginGroup("options");
    // Both hooks are replaced by functions that do nothing while the options load. The swaps are
    // locals, so they must be declared before the load and stay in scope until it returns.
    core::HookSwap rules(GameDataOptions::setMatchmakerRules, [](const core::JsonNode*) {});
    core::HookSwap pages(GameDataOptions::disableDynamicPage, [](std::string_view) {});
    ASSERT_TRUE(GameData::LoadServerOptions(prefs));
}

// A deathmatch map's spawn points: one list of points along x, one for each bot a test creates, since a bot
// waits for a free point.
void SpawnPointsOfTheMap() {
    engine::GameObject* root = engine::GameObject::Create("SpawnPoints_D");
    // The root stays inactive until the list, its points and the component are all in place, so
    // activation meets a finished tree.
    root->SetActive(false);
    engine::GameObject* list = engine::GameObject::Create("0", root->transform());
    // Point i sits at x = 300 * i, so indexes 0 to 7 cover 0 to 2100 and index 8 is the first one
    // past the list. Tests identify a chosen point by this position.
    for (int i = 0; i < 8; ++i)
        engine::GameObject::Create("Point" + std::to_string(i), list->transform())
            ->transform()
            ->SetPosition(engine::Vector3(300.0F * static_cast<float>(i), 0, 400));
    root->AddComponent<SpawnPoints>();
    root->SetActive(true);
}

// What one client heard of room event 2.
struct Heard {
    int botPhotonId = 0;
    // The tests read these elements by index: 0 is the bot's prefab-style name, 1 the TankData
    // record, 2 the behaviour, 3 the end time on the room's clock, 4 the vehicle id, 5 the
    // position and 7 the crew, null when crews are off.
    Array data;
    // Actor number of the client that raised the event.
    int sender = -1;
};

// Three players' clients on one in-process room server with the sample options, each in its battle scene
// with the map's spawn points: the master (with its own ship), a player in the room, and one who joins later.
class BotCreationTest : public battle::testing::BattleSceneClients {
protected:
    // What each client heard of room event 2.
    struct Ears {
        std::vector<Heard> heard;
        engine::ScopedConnection events;
    };
    // The size sets how many clients SetUp starts. Each handler keeps a reference to its element,
    // so the vector must not be resized while handlers are connected.
    std::vector<Ears> ears = std::vector<Ears>(3);

    void PrepareClient(std::size_t) override { LoadOptions(); }
    void PrepareScene(std::size_t i) override {
        SpawnPointsOfTheMap();
        ears[i].events = RoomEvents::AddEventHandler([&ear = ears[i]](std::uint8_t code, const Value& content,
                                                                      int sender) {
            const StringTable* table = content.Get<StringTable>();
            const Value* id = table ? table->Find("botPhotonId") : nullptr;
            const Value* data = table ? table->Find("data") : nullptr;
            // The pointers are tested before they are dereferenced, so an event with another code,
            // content that is not a table, or a missing key is ignored.
            if (code == BotSpawnEvent::CODE && id && data && data->Get<Array>())
                ear.heard.push_back({id->AsInt(), *data->Get<Array>(), sender});
        });
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartClients(ears.size()));
        ASSERT_NO_FATAL_FAILURE(CreateRoom());
        Join(1);
        clients.As(0, [&] {
            const int viewId = devices[0].room->views->AllocateViewId();
            VehicleSpawnCall call = battle::testing::SpawnCall(viewId, "Own");
            // This is the only player ship in the room, so its level alone decides the mean that a
            // bot's record is expected to carry.
            call.vehicleData->playerLevel = 7;
            // AllBuffered also keeps the call for clients that join later, so client 2 receives
            // this ship as well.
            EXPECT_TRUE(devices[0].controller->PhotonView()->RPC(
                VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered, call.ToArgs()));
        });
        ASSERT_TRUE(clients.TickUntil([&] {
            return clients.As(0, [] { return BattleController::MyVehicle() != nullptr; });
        })) << log.Text();
    }
    void TearDown() override {
        // Each connection is dropped as its own client and before the base class tears the clients
        // down. The decrement sits in the condition so that the unsigned index visits 2, 1, 0 and
        // stops without wrapping.
        for (std::size_t i = ears.size(); i-- > 0;)
            clients.As(i, [&] { ears[i].events = engine::ScopedConnection(); });
        BattleSceneClients::TearDown();
    }
    void Join(std::size_t i) {
        clients.As(i, [&] { ASSERT_TRUE(Room(i).JoinRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(i).InRoom(); }));
    }
    void SetRoomLevel(int level) {
        clients.As(0, [&] { Room(0).SetRoomProperties(StringTable{{"lv", std::int32_t{level}}}); });
        // The property travels through the room server, so a creation should not start before
        // these ticks have passed.
        clients.Tick(2);
    }

    // Runs one creation of the population's kind on the master to its end.
    void CreateOne() {
        bool done = false;
        clients.As(0, [&] {
            // The flag is a coroutine parameter, not a capture: the lambda object is a temporary
            // that dies after this statement, while parameters are kept in the coroutine's frame.
            // The reference points at done, which lives on while the wait below runs.
            devices[0].controller->StartCoroutine([](bool& finished) -> engine::Routine {
                co_yield BotDispatcher::CreateBotForCurrentProject();
                // Reached when the creation has ended, whether or not it produced a bot, so tests
                // that expect no bot can use CreateOne too.
                finished = true;
            }(done));
        });
        ASSERT_TRUE(clients.TickUntil([&] { return done; }, 30)) << log.Text();
        // The extra ticks let the event reach the clients after the coroutine is done.
        clients.Tick(3);
    }

    // Element 1 must be a custom value that holds a TankData, since both lookups are dereferenced
    // directly. The record is returned as a copy.
    static TankData Record(const Heard& heard) {
        return *heard.data[1].Get<engine::rooms::CustomValue>()->object.Get<TankData>();
    }
};

TEST_F(BotCreationTest, TheMastersBotIsAnnouncedToEveryClientAndToALaterJoinerFromTheCache) {
    SetRoomLevel(2);
    BotDispatcher::botTypePriorities = {};
    // With one weighted entry the draw can only give Fighter, which the behaviour and camouflage
    // checks below depend on.
    clients.As(0, [] { BotDispatcher::botTypePriorities = {{BotBehaviours::Fighter, 1}}; });
    const double before = clients.As(0, [&] { return Room(0).ServiceTime(); });
    CreateOne();
    ASSERT_EQ(ears[0].heard.size(), 1u) << log.Text();
    ASSERT_EQ(ears[1].heard.size(), 1u);
    // Client 2 enters only after the announcement was sent, so what it hears must come from the
    // room's cache.
    Join(2);
    ASSERT_TRUE(clients.TickUntil([&] { return ears[2].heard.size() == 1; })) << log.Text();

    const Heard& sent = ears[0].heard.front();
    for (const Ears& ear : ears) {
        EXPECT_EQ(ear.heard.front().botPhotonId, sent.botPhotonId);
        EXPECT_EQ(ear.heard.front().data, sent.data);
    }
    ASSERT_EQ(sent.data.size(), BotSpawnEvent::DATA_LENGTH);
    const int vehicleId = sent.data[4].AsInt();
    EXPECT_TRUE(vehicleId == 2 || vehicleId == 3) << "a vehicle of group 2: " << vehicleId;
    // D2 pads to two digits, so vehicle 2 gives "02_DR_bot".
    EXPECT_EQ(sent.data[0], Value(core::Format("{0:D2}_DR_bot", vehicleId)));
    EXPECT_EQ(sent.data[2], Value(static_cast<std::int32_t>(BotBehaviours::Fighter)));
    // The clock was read before the creation began, so the upper bound also has to take in the
    // time the creation itself uses.
    EXPECT_GE(sent.data[3].AsDouble(), before + 270);
    EXPECT_LE(sent.data[3].AsDouble(), before + 301);
    EXPECT_TRUE(sent.data[7].IsNull()) << "crews are off";

    const TankData record = Record(sent);
    // A bot with photon id 5 would get player id 905 and profile id -905.
    EXPECT_EQ(record.playerId, sent.botPhotonId + 900);
    EXPECT_EQ(record.profileId, -record.playerId);
    EXPECT_EQ(record.playerLevel, 7) << "the players' mean";
    EXPECT_EQ(record.playerName, Localizer::GetText("tutorialBotName") + " 1") << "no server names here";
    EXPECT_EQ(record.country, "xx");
    EXPECT_FALSE(record.newbie);
    EXPECT_FALSE(record.hideMyFlag) << "a deathmatch";
    EXPECT_EQ(record.takenDamageRatio, 1.0F);
    EXPECT_TRUE(record.patternId == 1 || record.patternId == 2) << "the fighter loadout's camouflage";
    EXPECT_TRUE(record.decalId == 1 || record.decalId == 2);
    EXPECT_GT(record.maxArmor, 0);
    // The cached event still names the master as its sender, even for a client that joined
    // afterwards.
    EXPECT_EQ(ears[2].heard.front().sender,
              clients.As(0, [&] { return Room(0).LocalPlayer().ActorNumber(); }));
    for (std::size_t i = 0; i < ears.size(); ++i)
        EXPECT_TRUE(clients.As(i, [&] {
            const auto* vehicles = BattleController::AllVehicles();
            return vehicles != nullptr && vehicles->contains(record.playerId) &&
                   dynamic_cast<ShipBotController*>(vehicles->at(record.playerId).get()) != nullptr;
        })) << "client " << i << " builds the bot ship from its template";
}

TEST_F(BotCreationTest, TheRoomsLevelGroupChoosesTheVehicleGroupOrTheNearestThePoolHas) {
    struct Case {
        int level;
        std::set<int> vehicles;
    };
    // Vehicles 1 and 6 form group 1, 2 and 3 group 2, and 4 and 5 group 3. Levels 0 and 7 match no
    // group and fall to the nearest end, groups 1 and 3.
    for (const Case& c :
         {Case{100, {1, 6}}, Case{999, {4, 5}}, Case{0, {1, 6}}, Case{3, {4, 5}}, Case{7, {4, 5}}}) {
        SetRoomLevel(c.level);
        // Cleared each round so that the size check counts this creation alone.
        ears[0].heard.clear();
        CreateOne();
        ASSERT_EQ(ears[0].heard.size(), 1u) << c.level << log.Text();
        EXPECT_TRUE(c.vehicles.contains(ears[0].heard.front().data[4].AsInt())) << c.level;
    }
    clients.As(0, [] {
        // Moving both vehicles of group 3 to group 4 leaves level 3 equally far from groups 2 and
        // 4, which tests the tie: the lower group wins, so vehicle 2 or 3 is expected. The change
        // is made on client 0 because that client chooses the vehicle.
        GameData::vehicleInfos->at(4).vehicleGroup = 4;
        GameData::vehicleInfos->at(5).vehicleGroup = 4;
    });
    SetRoomLevel(3);
    ears[0].heard.clear();
    // Without this, a warning left by an earlier round could satisfy the check below.
    log.Clear();
    CreateOne();
    ASSERT_EQ(ears[0].heard.size(), 1u) << "groups 1, 2 and 4: the nearer lower one" << log.Text();
    EXPECT_TRUE((std::set<int>{2, 3}).contains(ears[0].heard.front().data[4].AsInt()));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "has no group 3"));
}

TEST_F(BotCreationTest, ABotWithoutANameIsNotAnnouncedAndGivesItsViewIdBack) {
    clients.As(0, [&] {
        // The limit of one player and the own ship bearing the name that ends in 1 together leave
        // the creation no free name.
        GameData::maxPlayers = 1;
        BattleController::MyVehicle()->data->playerName = Localizer::GetText("tutorialBotName") + " 1";
        engine::rooms::RoomViews* views = devices[0].room->views.get();
        int last = 0;
        // Takes room view ids until 0 reports that none is left, then returns the last one.
        // Exactly one id is free for the creation, so the final allocation can be nonzero only if
        // the failed creation gave it back.
        for (int id = views->AllocateRoomViewId(); id != 0; id = views->AllocateRoomViewId())
            last = id;
        views->UnAllocateViewId(last);
    });
    log.Clear();
    CreateOne();
    EXPECT_TRUE(ears[0].heard.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "<color=yellow>[BotDispatcher][CreateBot] Error! BotName is null! </color>"));
    EXPECT_NE(clients.As(0, [&] { return devices[0].room->views->AllocateRoomViewId(); }), 0)
        << "the id the creation took came back";
}

TEST_F(BotCreationTest, ATutorialBotTakesTheFirstVehicleWithoutUpgradesAndStaysLong) {
    // With no tutorial marked as accomplished the client counts as being in the battle tutorial,
    // which the next line confirms.
    clients.As(0, [] { ProfileInfo::accomplishedTutorials->clear(); });
    ASSERT_TRUE(clients.As(0, [] { return ProfileInfo::IsBattleTutorial(); }));
    const double before = clients.As(0, [&] { return Room(0).ServiceTime(); });
    CreateOne();
    ASSERT_EQ(ears[0].heard.size(), 1u) << log.Text();
    const Heard& sent = ears[0].heard.front();
    EXPECT_EQ(sent.data[4], Value(std::int32_t{1}));
    EXPECT_EQ(sent.data[2], Value(static_cast<std::int32_t>(BotBehaviours::Tutorial)));
    EXPECT_GE(sent.data[3].AsDouble(), before + 100000);
    const TankData record = Record(sent);
    EXPECT_EQ(record.playerName, Localizer::GetText("tutorialBotName") + " 1");
    EXPECT_TRUE(record.patternId == 11 || record.patternId == 1) << "the target loadout's camouflage";
    // The lambda returns the vehicle info by value, so this is a copy that stays valid outside the
    // client's turn.
    const VehicleInfo& first = clients.As(0, [] { return GameData::vehicleInfos->at(1); });
    const auto armor = std::find_if(first.baseParams.begin(), first.baseParams.end(), [](const auto& p) {
        return p.first == VehicleInfo::VehicleParameter::Armor;
    });
    // The base armour is cut to a whole number before the comparison; any upgrade that raised it
    // by a point or more would show here.
    EXPECT_EQ(record.maxArmor, static_cast<int>(armor->second)) << "no module upgrades";
}

// The animal title's battle tutorial hands its bots a run of spawn points of their team's list.
class BotCreationUnderBeastQuarrels : public BotCreationTest {};

TEST_F(BotCreationUnderBeastQuarrels, ATutorialBotTakesThePointTheTutorialGivesAndOnePastTheListIsNoBot) {
    clients.As(0, [] { ProfileInfo::accomplishedTutorials->clear(); });
    // Indexes 5 and 3 exist and give x = 1500 and x = 900; 8 is one past the last point. The hook
    // removes an entry on every call, so there must be one for each time it is asked.
    std::vector<int> given{5, 3, 8};
    core::HookSwap tutorialPoint(VehicleLinks::battleTutorialSpawnIndexBQ, [&given]() -> std::optional<int> {
        const int next = given.front();
        given.erase(given.begin());
        return next;
    });
    for (int i = 0; i < 3; ++i)
        CreateOne();
    // Three creations give two announcements: the one given index 8 ends with a log entry and no
    // event.
    ASSERT_EQ(ears[0].heard.size(), 2u) << log.Text();
    EXPECT_EQ(BattleValues::ToVector3(ears[0].heard[0].data[5]), engine::Vector3(1500, 0, 400));
    EXPECT_EQ(BattleValues::ToVector3(ears[0].heard[1].data[5]), engine::Vector3(900, 0, 400));
    EXPECT_TRUE(log.Contains("team 0 has no spawn point 8")) << log.Text();
}

TEST_F(BotCreationTest, ModulesRiseByTheSharesOfThePersonalities) {
    clients.As(0, [] {
        const VehicleInfo& vehicle = GameData::vehicleInfos->at(2);
        const UserVehicle bot(2, nullptr);
        const int top = vehicle.moduleUpgradesMaxLevel.at(ModuleType::Armor);
        // The shares need more than one level to work with.
        ASSERT_GT(top, 1);
        // Gives the armour that a base of 100 reaches at a given level through ApplyModule, as the
        // reference for the randomly drawn results.
        const auto armorAt = [&](int level) {
            BotDispatcher::BotVehicleParams parameters{{VehicleInfo::VehicleParameter::Armor, 100.0F}};
            bot.ApplyModule(parameters, ModuleType::Armor, level, true);
            return parameters.front().second;
        };
        struct Case {
            BotBehaviours behaviour;
            int lowest;
            int highest;
        };
        // The casts cut fractions off. Were the top level 10, Fighter would span levels 4 to 5 and
        // Agressor 6 to 9, so neither reaches the top. Target and Tutorial stay at level 0.
        for (const Case& c :
             {Case{BotBehaviours::Target, 0, 0},
              Case{BotBehaviours::Fighter, static_cast<int>(0.40F * top), static_cast<int>(0.59F * top)},
              Case{BotBehaviours::Agressor, static_cast<int>(0.60F * top), static_cast<int>(0.99F * top)},
              Case{BotBehaviours::Tutorial, 0, 0}}) {
            std::set<float> seen;
            for (std::uint32_t seed = 0; seed < 30; ++seed) {
                // A fixed seed for each round makes the draws repeatable.
                MiscTools::random->Seed(seed);
                BotDispatcher::BotVehicleParams parameters{{VehicleInfo::VehicleParameter::Armor, 100.0F}};
                BotDispatcher::GiveModuleForBot(bot, parameters, ModuleType::Armor, c.behaviour);
                seen.insert(parameters.front().second);
            }
            std::set<float> allowed;
            for (int level = c.lowest; level <= c.highest; ++level)
                allowed.insert(level == 0 ? 100.0F : armorAt(level));
            // Checks that no draw leaves the allowed range; it does not require every allowed
            // level to turn up.
            for (float armor : seen)
                EXPECT_TRUE(allowed.contains(armor)) << static_cast<int>(c.behaviour) << ": " << armor;
        }
    });
}

TEST(BotDispatcher, TheAveragePlayerLevelRoundsHalvesToEvenAndIsOneWithoutPlayers) {
    engine::testing::TestEngine t;
    engine::GameObject::Create("BattleController")->AddComponent<BattleController>();
    EXPECT_EQ(BotDispatcher::GetAveragePlayerLevel(), 1) << "no players";
    struct Case {
        std::vector<int> levels;
        int average;
    };
    // 3 and 4 average 3.5 and give 4, while 2 and 3 average 2.5 and give 2, so both halves land on
    // the even neighbour.
    for (const Case& c : {Case{{3, 4}, 4}, Case{{2, 3}, 2}, Case{{5, 6, 7}, 6}, Case{{9}, 9}}) {
        // The vehicle map outlasts a round, so players of the previous case would otherwise count
        // in the mean.
        BattleController::AllVehicles()->clear();
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            auto* vehicle = engine::GameObject::Create("Player")->AddComponent<VehicleController>();
            vehicle->data = std::make_shared<TankData>();
            vehicle->data->playerLevel = c.levels[i];
            BattleController::AllVehicles()->insert_or_assign(static_cast<int>(i) + 1,
                                                              engine::Ref<VehicleController>(vehicle));
        }
        EXPECT_EQ(BotDispatcher::GetAveragePlayerLevel(), c.average);
    }
}

TEST(BotDispatcher, APersonalityIsDrawnByItsWeight) {
    // Needs the static weights to be empty when the test begins.
    EXPECT_EQ(BotDispatcher::SelectRandomBotType(), BotBehaviours::Target) << "no weights";
    // Target is both the result without weights and the entry of weight 0, so drawing Agressor for
    // every seed shows that the weight of 3 was used and the zero entry was passed over.
    BotDispatcher::botTypePriorities = {{BotBehaviours::Target, 0}, {BotBehaviours::Agressor, 3}};
    for (std::uint32_t seed = 0; seed < 10; ++seed) {
        MiscTools::random->Seed(seed);
        EXPECT_EQ(BotDispatcher::SelectRandomBotType(), BotBehaviours::Agressor);
    }
}

}  // namespace
