/*
 * Checks VehicleController at two levels. The plain tests fill a vehicle's record by hand and call
 * its methods directly, with no room behind it. The fixture tests run a battle in an in-process
 * room, spawn players and bots into it, and then look at layers, masks, dispatcher events and the
 * properties that reach the room. Time moves only when a test ticks the engine, so a check often
 * has to follow a tick or a round of network service. The game mode, options and profile are
 * static state, so tests set them before the calls that read them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/GameManager.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/rules/BattleRulesLinks.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/EnumExtensions.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/services/AnalyticsTestSupport.h"

namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;
using Mode = GameData::GameMode;
using Parameter = VehicleEffect::ParameterType;

// One bit per named layer, so results combine with | and compare directly with masks built as 1 <<
// layer.
int Mask(std::initializer_list<std::string_view> names) {
    return LayerMask::GetMask(names);
}

// The list of modes is filled first, so the choice does not depend on what an earlier test left in
// that static.
void SetMode(Mode mode) {
    GameData::gameModes = {Mode::Deathmatch, Mode::Team};
    GameData::SetMode(mode);
}

// A vehicle that never spawned: a record of its own and no network view, so it is a clone of nobody.
VehicleController* Standalone(const std::string& name, int teamId = 0, const std::string& clan = "") {
    auto* vehicle = GameObject::Create(name)->AddComponent<VehicleController>();
    vehicle->data = std::make_shared<TankData>();
    vehicle->data->teamId = teamId;
    vehicle->data->clanName = clan;
    // The armour starts below its maximum, 200 of 300, which leaves room to see a write go up as
    // well as down.
    vehicle->data->maxArmor = 300;
    vehicle->data->armor = 200;
    return vehicle;
}

TEST(VehicleTeams, FriendsAndClanmatesFollowTheModeAndNeverIncludeTheVehicleItself) {
    engine::testing::TestEngine t;
    battle::testing::PastTheTutorial();
    VehicleController* a = Standalone("A", 0, "Sharks");
    VehicleController* sameClanOtherTeam = Standalone("B", 1, "Sharks");
    VehicleController* noClanSameTeam = Standalone("C", 0);
    VehicleController* otherClanSameTeam = Standalone("D", 0, "Rays");
    // Each row asks both questions about one ordered pair. In Team the team id makes friends: A
    // and C share team 0, while A and B share only the clan and are clanmates but not friends. In
    // Deathmatch the clan decides friendship as well: A and B are friends across teams 0 and 1, A
    // and D are not although both are in team 0, and C and E, both made without a clan, do not
    // count as sharing one. Null on either side gives false.
    struct Case {
        Mode mode;
        const VehicleController* first;
        const VehicleController* second;
        bool friends;
        bool clanmates;
    } cases[] = {
        {Mode::Team, a, noClanSameTeam, true, false},
        {Mode::Team, a, sameClanOtherTeam, false, true},
        {Mode::Team, a, a, false, false},
        {Mode::Team, a, nullptr, false, false},
        {Mode::Team, nullptr, a, false, false},
        {Mode::Deathmatch, a, sameClanOtherTeam, true, true},
        {Mode::Deathmatch, a, otherClanSameTeam, false, false},
        {Mode::Deathmatch, noClanSameTeam, Standalone("E", 0), false, false},
        {Mode::Deathmatch, a, a, false, false},
    };
    for (const Case& c : cases) {
        // The mode is not an argument of the two questions but static state, so it has to be in
        // place before they are asked for the row.
        SetMode(c.mode);
        // The rows with nullptr need a name of their own here, since the label is built before the
        // calls it describes.
        const std::string label = std::string(c.first ? c.first->gameObject()->name() : "none") + "/" +
                                  (c.second ? c.second->gameObject()->name() : "none");
        EXPECT_EQ(VehicleController::AreFriends(c.first, c.second), c.friends) << label;
        EXPECT_EQ(VehicleController::AreClanmates(c.first, c.second), c.clanmates) << label;
    }
}

TEST(VehicleVisibility, AvailabilityHidesTheRenderersOnceAndDropsDestroyedOnes) {
    engine::testing::TestEngine t;
    GameObject* ship = GameObject::Create("Ship");
    std::vector<engine::MeshRenderer*> parts;
    // The renderers sit on children and none on the ship itself, so the count of 3 below shows
    // that the search goes down the hierarchy.
    for (const char* name : {"Hull", "Deck", "Mast"}) {
        GameObject* part = GameObject::Create(name);
        part->transform()->SetParent(ship->transform());
        parts.push_back(part->AddComponent<engine::MeshRenderer>());
    }
    auto* vehicle = ship->AddComponent<VehicleController>();
    ASSERT_EQ(vehicle->Renderers().size(), 3U);
    EXPECT_TRUE(vehicle->IsAvailable()) << "available until the spawn decides";
    EXPECT_TRUE(vehicle->IsVisible());
    // After the tick parts[1] points to a destroyed component, so the checks below use only
    // indexes 0 and 2.
    engine::Object::Destroy(parts[1]->gameObject());
    t.Tick();

    // One write has several effects: the remaining renderers go off, and the vehicle counts as
    // invisible, exploded and invalid. The list is also pruned here, from 3 entries to 2, so the
    // destroyed renderer is not touched.
    vehicle->SetIsAvailable(false);
    EXPECT_EQ(vehicle->Renderers().size(), 2U) << "exactly the destroyed renderer is dropped";
    EXPECT_FALSE(parts[0]->enabled());
    EXPECT_FALSE(parts[2]->enabled());
    EXPECT_FALSE(vehicle->IsVisible());
    EXPECT_TRUE(vehicle->IsExploded());
    EXPECT_TRUE(VehicleController::IsInvalid(vehicle));
    EXPECT_TRUE(VehicleController::IsInvalid(nullptr));

    // Switching one renderer on behind the vehicle's back makes a second write visible: had the
    // repeated false been applied again, parts[0] would be off.
    parts[0]->SetEnabled(true);
    vehicle->SetIsAvailable(false);
    EXPECT_TRUE(parts[0]->enabled()) << "writing the current value leaves the renderers alone";

    vehicle->SetIsAvailable(true);
    EXPECT_TRUE(parts[2]->enabled());
    EXPECT_FALSE(VehicleController::IsInvalid(vehicle));
    // Visibility and availability are separate states. Availability drives the renderers when it
    // changes, but hiding the vehicle does not write back to it, so a hidden vehicle can still be
    // alive.
    vehicle->SetIsVisible(false);
    EXPECT_FALSE(parts[2]->enabled());
    EXPECT_TRUE(vehicle->IsAvailable()) << "hiding does not change availability";
}

TEST(VehicleLayers, AChildDestroyedIsSkippedOnceAndTheNextCallTakesTheHierarchyAnew) {
    engine::testing::TestEngine t;
    // Layer names are looked up in the project's table, so it is loaded before the first
    // NameToLayer call.
    ASSERT_TRUE(engine::ProjectLayers::Load());
    GameObject* ship = GameObject::Create("Ship");
    // Parents the new object at once, so that the hierarchy is complete before the vehicle
    // component is added and collects anything.
    auto child = [](GameObject* parent, const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object;
    };
    GameObject* body = child(ship, "Body");
    child(body, "Hull");
    GameObject* deck = child(ship, "Deck");
    GameObject* gun = child(deck, "Gun");
    auto* vehicle = ship->AddComponent<VehicleController>();
    const int enemy = LayerMask::NameToLayer("Enemy");
    const int parallel = LayerMask::NameToLayer("ParallelWorld");

    vehicle->SetLayerForObjectAndChildrens(enemy);
    // The gun is a grandchild of the ship, so its layer shows that the call reaches below the
    // direct children.
    for (const GameObject* part : {ship, body, deck, gun})
        EXPECT_EQ(part->layer(), enemy) << part->name();
    // Between two calls one object leaves the hierarchy and another joins it. The list kept from
    // the first call now has an entry for the gone gun and none for the flag.
    engine::Object::Destroy(gun);
    t.Tick();
    GameObject* flag = child(deck, "Flag");

    // Meeting the gone gun does not stop the pass, as the deck still changes, but the flag is
    // missed. Code that adds children and needs them moved at once cannot count on a single call
    // here.
    vehicle->SetLayerForObjectAndChildrens(parallel);
    EXPECT_EQ(deck->layer(), parallel);
    EXPECT_NE(flag->layer(), parallel) << "the list is kept for this call; the gone child is skipped";
    // Nothing has called SetIsInParallelWorld(true): moving the hierarchy to that layer is enough
    // for the vehicle to report itself there.
    EXPECT_TRUE(vehicle->IsInParallelWorld());
    vehicle->SetLayerForObjectAndChildrens(parallel);
    EXPECT_EQ(flag->layer(), parallel) << "the following call takes the children anew";

    // The own layer is set first because leaving the parallel world puts the whole hierarchy back
    // on it; the flag ends on Enemy for that reason.
    vehicle->SetOwnLayer(enemy);
    vehicle->SetIsInParallelWorld(false);
    EXPECT_EQ(flag->layer(), enemy);
    EXPECT_FALSE(vehicle->IsInParallelWorld());
}

TEST(VehicleCatalogue, AnUnknownVehicleIdGivesNoEntryAndAnErrorInsteadOfAFailedLookup) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    VehicleController* vehicle = Standalone("Ship");
    vehicle->id = 987654;
    // The two results are empty in different ways, a null pointer and an empty optional, and
    // callers have to test for each. The logged error carries the id, so a bad entry can be
    // traced.
    EXPECT_EQ(vehicle->VehicleInfo(), nullptr);
    EXPECT_EQ(vehicle->VehicleGroup(), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "987654"));
}

TEST(VehicleMotion, ACloneReportsItsReceivedVelocityAndNoTurn) {
    engine::testing::TestEngine t;
    VehicleController* clone = Standalone("Clone");
    // The body really turns at 2 about the y axis, yet the clone reports zero, which shows that
    // the reported turn is not read from the Rigidbody.
    clone->gameObject()->AddComponent<engine::Rigidbody>()->SetAngularVelocity(engine::Vector3(0, 2, 0));
    clone->correctVelocity = engine::Vector3(0, 0, 6);
    // A ratio of 0 means the options give none, and 1 is used. The maximum is then the record's
    // 12, and the received velocity of length 6 gives 6 / 12 = 0.5. With the ratio at 2 the same
    // record gives a maximum of 6.
    GameDataOptions::speedRatio = 0;
    clone->data->speed = 12;
    EXPECT_EQ(clone->Velocity(), engine::Vector3(0, 0, 6));
    EXPECT_EQ(clone->AngularVelocity(), engine::Vector3::zero());
    EXPECT_FLOAT_EQ(clone->CurrentSpeed(), 6);
    EXPECT_FLOAT_EQ(clone->CurrentSpeedRatio(), 0.5F) << "no options ratio: the kind's own ratio of 1";
    GameDataOptions::speedRatio = 2;
    EXPECT_FLOAT_EQ(clone->MaxSpeed(), 6) << "read anew from the options each time";
    // The ratio is static, so leaving 2 behind would halve the maximum speed in later tests that
    // rely on the default.
    GameDataOptions::speedRatio = 0;
}

TEST(VehicleHealth, WritesFollowTheirRulesAndArmorChangesReportsTheRequest) {
    engine::testing::TestEngine t;
    VehicleController* vehicle = Standalone("Ship");
    std::vector<std::vector<int>> reports;
    // The event carries the old value, the value asked for and the maximum. The middle one is not
    // clamped, so a listener that wants the stored armour must read it from the vehicle.
    vehicle->ArmorChanges += [&](int old, int requested, int max) {
        reports.push_back({old, requested, max});
    };

    // 450 is stored as 300 but reported as 450. The next write, -20, is stored as 0, and its
    // report starts from the stored 300 and not from the earlier request.
    vehicle->SetArmor(450);
    EXPECT_EQ(vehicle->Armor(), 300);
    vehicle->SetArmor(-20);
    EXPECT_EQ(vehicle->Armor(), 0);
    EXPECT_EQ(reports, (std::vector<std::vector<int>>{{200, 450, 300}, {300, -20, 300}}));

    // Lifts the armour above the coming maximum of 100, so that the cut can be seen. This write
    // raises a report itself, hence the clear that follows it.
    vehicle->SetArmor(250);
    reports.clear();
    vehicle->SetMaxArmor(-100);
    EXPECT_EQ(vehicle->MaxArmor(), 100) << "the absolute value";
    EXPECT_EQ(vehicle->Armor(), 100) << "cut to the new maximum";
    vehicle->SetMaxArmor(400);
    EXPECT_EQ(vehicle->Armor(), 100) << "raising the maximum leaves the hit points";
    EXPECT_TRUE(reports.empty()) << "a cut by the maximum raises no ArmorChanges";
    EXPECT_EQ(vehicle->data->armor, 100) << "the record holds the value, not a copy";

    // Bad input is handled per value: a negative speed loses its sign, while a negative rate
    // becomes 0. NaN needs its own care, because it compares false with every number and would
    // pass a plain test for below zero.
    vehicle->SetMaxSpeedPure(-7);
    vehicle->SetROF(-1);
    vehicle->SetFlareROF(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(vehicle->MaxSpeedPure(), 7);
    EXPECT_FLOAT_EQ(vehicle->ROF(), 0);
    EXPECT_FLOAT_EQ(vehicle->FlareROF(), 0);
}

TEST(VehicleHealth, ParametersRoundHalvesToEvenAndCalculationsUseTheMaximum) {
    engine::testing::TestEngine t;
    VehicleController* vehicle = Standalone("Ship");
    // Whole-number parameters round to the nearest integer, halves going to the even one: 12.5
    // gives 12, 13.5 gives 14 and -3.5 gives -4. Speed, the two rates and the damage ratio keep
    // their fraction. The MaxArmor row also leaves the maximum at 500, which the Armor checks
    // after the loop depend on.
    struct Case {
        Parameter type;
        float value;
        float stored;
    } cases[] = {
        {Parameter::Attack, 12.5F, 12},     {Parameter::Attack, 13.5F, 14},
        {Parameter::Shield, 2.5F, 2},       {Parameter::RocketAttack, -3.5F, -4},
        {Parameter::Speed, 9.25F, 9.25F},   {Parameter::RoF, 1.75F, 1.75F},
        {Parameter::FlareRoF, 0.5F, 0.5F},  {Parameter::TakenDamageRatio, 0.8F, 0.8F},
        {Parameter::MaxArmor, 500.5F, 500},
    };
    for (const Case& c : cases) {
        vehicle->SetParameter(c.type, c.value);
        EXPECT_FLOAT_EQ(vehicle->GetParameterForCalc(c.type), c.stored) << static_cast<int>(c.type);
    }
    // Setting Armor writes the current hit points, 120.5 rounded to 120, but reading Armor for a
    // calculation gives the maximum, so a write followed by this read does not return the same
    // number.
    vehicle->SetParameter(Parameter::Armor, 120.5F);
    EXPECT_EQ(vehicle->Armor(), 120);
    EXPECT_FLOAT_EQ(vehicle->GetParameterForCalc(Parameter::Armor), 500) << "the maximum, not the current";
    EXPECT_FLOAT_EQ(vehicle->GetParameterForCalc(Parameter::None), 0);
    // There is nothing to store for None; the write only has to return without failing.
    vehicle->SetParameter(Parameter::None, 3);

    struct Bonus {
        int maxArmor;
        int bonus;
    } bonuses[] = {{300, 30}, {250, 25}, {220, 20}, {0, 0}};
    // The bonus is not simply a tenth of the maximum: 300 gives 30 and 250 gives 25, but 220 gives
    // 20 and not 22.
    for (const Bonus& b : bonuses) {
        vehicle->SetMaxArmor(b.maxArmor);
        EXPECT_EQ(vehicle->ExperienceBonus(), b.bonus) << b.maxArmor;
    }
}

// Vehicles of a battle on one client, alone in an in-process room (actor 1, the master).
class VehicleInBattleTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the engine, declared first, outlives the log,
    // container, server and device.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    // One entry per TankTakesDamage event, in the order sent, each holding the five integers of
    // that event.
    std::vector<std::vector<int>> damages;

    void SetUp() override {
        battle::testing::PastTheTutorial();
        // The default for the fixture. A test that needs teams switches the mode itself before its
        // first spawn.
        SetMode(Mode::Deathmatch);
        ASSERT_TRUE(engine::ProjectLayers::Load());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can take a running
        // battle and loaded layers for granted.
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        Dispatcher::Subscribe<EventId::TankTakesDamage>(
            engine::MakeDelegate(this, &VehicleInBattleTest::OnDamage));
    }
    void TearDown() override {
        // The dispatcher still holds a delegate bound to this fixture, and in one test handlers
        // that refer to locals of the body, so it is emptied before the fixture goes away.
        Dispatcher::ResetForTests();
        device.reset();
    }

    void OnDamage(EventInfo_U& info) {
        damages.push_back(
            {info[0].AsInt(), info[1].AsInt(), info[2].AsInt(), info[3].AsInt(), info[4].AsInt()});
    }

    static VehicleController* Vehicle(int playerId) {
        // The vehicle list itself may be null, and an id may be absent; both give nullptr, which
        // the tests check before using the vehicle.
        const auto* vehicles = BattleController::AllVehicles();
        return vehicles && vehicles->contains(playerId) ? vehicles->at(playerId).get() : nullptr;
    }
    // The owner is the view id divided by 1000: 1001 is player 1, the local one, and 2001 is
    // player 2. Only actor 1 is connected, so every other id gives a clone. A failed spawn is
    // recorded with EXPECT because gtest's ASSERT macros do not work in a function that returns a
    // value.
    VehicleController* Player(int viewId, int teamId = 0) {
        EXPECT_TRUE(controller->VehicleSpawn(battle::testing::SpawnCall(viewId, "P", teamId).ToArgs()));
        battle::testing::FinishSpawns(t);
        return Vehicle(viewId / 1000);
    }
    // A bot arrives by a room event and not by the spawn call used for players. Its id goes both
    // into the record and beside the data as botPhotonId, and the vehicle is then found under the
    // same number. The default team 1 is opposite to the default 0 of Player.
    VehicleController* Bot(int botId, int teamId = 1) {
        auto record = battle::testing::Record("Bot", teamId);
        record->playerId = botId;
        // The entries carry no names, so the receiver can go only by position and type; that is
        // why the integers are given an explicit 32-bit type.
        Array data{std::string("01_DR_battle"),
                   Value::Custom(TankData::TYPE_CODE, *record),
                   static_cast<std::int32_t>(BotBehaviours::Fighter),
                   0.0,
                   std::int32_t{1},
                   BattleValues::FromVector3(engine::Vector3(5, 0, 5)),
                   BattleValues::FromQuaternion(engine::Quaternion::identity())};
        EXPECT_TRUE(
            RoomEvents::CallEvent(2, StringTable{{"botPhotonId", std::int32_t{botId}}, {"data", data}}, 0));
        battle::testing::FinishSpawns(t);
        return Vehicle(botId);
    }
    // Property writes travel to the server and back, so checks of published values come after a
    // few rounds of this and not straight after the write.
    void Service(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            device->client.Service();
            t.Tick();
        }
    }
    // Needs a client that is in a room, as the current room is used without a check.
    const StringTable& RoomProperties() const { return device->client.CurrentRoom()->CustomProperties(); }
};

TEST_F(VehicleInBattleTest, PlayersAndBotsNameTheirValuesByTheirOwnKeys) {
    VehicleController* player = Player(1001);
    VehicleController* bot = Bot(905);
    ASSERT_TRUE(player && bot) << log.Text();
    // The order must match the list of keys built below, since the two are compared index by
    // index.
    const std::vector<std::string> names = {"dt", "kl",  "sc",  "hl", "at", "rf",
                                            "sp", "mar", "tdr", "rg", "sh"};
    for (const VehicleController* vehicle : {player, bot}) {
        const std::vector<std::string> keys = {
            vehicle->KeyForDeaths(), vehicle->KeyForKills(),    vehicle->KeyForScore(),
            vehicle->KeyForHealth(), vehicle->KeyForAttack(),   vehicle->KeyForRoF(),
            vehicle->KeyForSpeed(),  vehicle->KeyForMaxArmor(), vehicle->KeyForDamageRatio(),
            vehicle->KeyForRegen(),  vehicle->KeyForShield()};
        // A player's key can be bare because it lives in that player's own properties. Bots all
        // share the room's properties, so the bot's id is part of the key: "hl" becomes "bthl905".
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(keys[i], vehicle->IsBot() ? "bt" + names[i] + "905" : names[i]);
    }

    bot->TryGetBotParams();
    EXPECT_EQ(bot->Armor(), 900) << "without the room's value the spawn's health stays";
    Service();
    const StringTable& room = RoomProperties();
    ASSERT_NE(room.Find("bthl905"), nullptr) << "the master starts the bot's values in the room";
    EXPECT_EQ(room.Find("bthl905")->AsInt(), 900);
    for (const char* key : {"btsc905", "btkl905", "btdt905"})
        EXPECT_EQ(room.Find(key)->AsInt(), 0) << key;

    // The two overloads do different jobs: with an argument the armour changes locally, without
    // one the current value is published. The player's 640 goes to the player's properties and the
    // bot's 333 to the room's.
    player->SetArmor(640);
    player->SetArmor();
    bot->SetArmor(333);
    bot->SetArmor();
    Service();
    const engine::rooms::Player own = device->client.LocalPlayer();
    ASSERT_NE(own.CustomProperties().Find("hl"), nullptr);
    EXPECT_EQ(own.CustomProperties().Find("hl")->AsInt(), 640);
    EXPECT_EQ(RoomProperties().Find("bthl905")->AsInt(), 333);
    // This 12 is never published, so reading the bot's values back replaces it with the room's
    // 333.
    bot->SetArmor(12);
    bot->TryGetBotParams();
    EXPECT_EQ(bot->Armor(), 333) << "a bot's copy takes the health the room holds";
}

TEST_F(VehicleInBattleTest, TheOwnVehicleStaysMainByItsPlayerIdAfterTheConnectionDrops) {
    VehicleController* mine = Player(1001);
    VehicleController* other = Player(2001);
    VehicleController* bot = Bot(905);
    ASSERT_TRUE(mine && other && bot) << log.Text();
    t.Tick();
    EXPECT_TRUE(mine->IsMain());
    EXPECT_FALSE(other->IsMain());
    EXPECT_FALSE(bot->IsMain());
    // The bot's owner id equals the local player's id, yet the bot is not main, so ownership alone
    // cannot decide IsMain.
    EXPECT_EQ(bot->OwnerId(), 1) << "a bot belongs to the master";
    EXPECT_EQ(other->OwnerId(), 2);
    // Dropping the connection separates the two questions: IsMine turns false, while IsMain keeps
    // its answer because it rests on the player id.
    device->client.Disconnect();
    t.Tick();
    EXPECT_FALSE(mine->IsMine());
    EXPECT_TRUE(mine->IsMain());
    EXPECT_FALSE(other->IsMain());
    EXPECT_FALSE(bot->IsMain()) << "a bot is never the player's own";
}

TEST_F(VehicleInBattleTest, DeathmatchMakesEveryOtherVehicleAnEnemyAndNobodyHitsItself) {
    VehicleController* bot = Bot(905);
    VehicleController* mine = Player(1001);
    VehicleController* other = Player(2001);
    ASSERT_TRUE(mine && other && bot) << log.Text();
    // The layers and masks are read only after the vehicles have had two frames.
    t.Tick(2);
    const int player = LayerMask::NameToLayer("Player");
    const int bot1 = LayerMask::NameToLayer("Bot1");
    EXPECT_EQ(mine->OwnLayer(), player);
    EXPECT_EQ(other->OwnLayer(), LayerMask::NameToLayer("Enemy"));
    EXPECT_EQ(bot->OwnLayer(), bot1);
    EXPECT_EQ(bot->gameObject()->layer(), bot1) << "the whole vehicle moves to its layer";
    EXPECT_EQ(other->gameObject()->tag(), "Enemy");

    const int bots = Mask({"Bot1", "Bot2", "Bot3", "Bot4", "Bot5", "Bot6", "Bot7", "Bot8", "Bot9"});
    EXPECT_EQ(mine->EnemyLayerMask(), Mask({"Enemy"}) | bots);
    // This clone sits on the Enemy layer and still has Enemy in its mask, because in deathmatch
    // ships of further players share that layer on this client. The bot has a layer to itself, so
    // its own bit can be removed.
    EXPECT_EQ(other->EnemyLayerMask(), Mask({"Player", "Friend", "Enemy"}) | bots);
    EXPECT_EQ(bot->EnemyLayerMask(), Mask({"Player", "Friend", "Enemy"}) | (bots & ~(1 << bot1)));
    EXPECT_EQ(mine->HitMask() & (1 << player), 0) << "the own vehicle never hits the Player layer";
    EXPECT_EQ(bot->HitMask() & (1 << bot1), 0) << "a bot never hits its own layer";
    // The shared Enemy layer cannot be taken out without losing other targets, so the clone keeps
    // the common mask in full.
    EXPECT_EQ(other->HitMask(), BattleController::HitMask());
    EXPECT_EQ(bot->OthersLayerMask(), (Mask({"Enemy", "Friend", "Player"}) | bots) & ~(1 << bot1));
    EXPECT_EQ(mine->HitExceptSelfLayer(), BattleController::HitMask() & ~(1 << player));

    // Bot5 is already in the mask, so a handler that acted on this event would clear its bit and
    // the comparison would show it.
    EventInfo_II joined(1, LayerMask::NameToLayer("Bot5"));
    Dispatcher::Send<EventId::OffLayerInTeamMask>(joined);
    EXPECT_EQ(mine->EnemyLayerMask(), Mask({"Enemy"}) | bots) << "team masks change nothing in deathmatch";
}

TEST_F(VehicleInBattleTest, InTeamsABotLayerJoinsAndLeavesTheEnemiesOfTheOtherTeamOnly) {
    // SetUp chose Deathmatch; the switch comes before the first spawn so that the vehicles take
    // their layers and masks by team.
    SetMode(Mode::Team);
    VehicleController* mine = Player(1001, 0);
    VehicleController* mate = Player(2001, 0);
    VehicleController* rival = Player(3001, 1);
    ASSERT_TRUE(mine && mate && rival) << log.Text();
    t.Tick(2);
    EXPECT_EQ(mate->OwnLayer(), LayerMask::NameToLayer("Friend"));
    EXPECT_EQ(mate->gameObject()->tag(), "Friend");
    // No bot has spawned yet, so the team masks hold no bot layers, unlike in deathmatch, where
    // all nine are present from the start.
    EXPECT_EQ(mine->EnemyLayerMask(), Mask({"Enemy"}));
    EXPECT_EQ(mate->EnemyLayerMask(), Mask({"Enemy"}));
    EXPECT_EQ(rival->EnemyLayerMask(), Mask({"Player", "Friend"}));

    VehicleController* bot = Bot(905, 1);
    ASSERT_NE(bot, nullptr) << log.Text();
    // The bit comes from the layer the bot really received, so the checks do not depend on which
    // bot layer was free.
    const int botBit = 1 << bot->OwnLayer();
    EXPECT_EQ(mine->EnemyLayerMask(), Mask({"Enemy"}) | botBit);
    EXPECT_EQ(mate->EnemyLayerMask(), Mask({"Enemy"}) | botBit);
    EXPECT_EQ(rival->EnemyLayerMask() & botBit, 0) << "no vehicle of the bot's own team";
    t.Tick(2);
    EXPECT_EQ(bot->EnemyLayerMask(), Mask({"Player", "Friend"})) << "no team-0 bots exist";

    // The event carries a team and a layer, and vehicles of the other team drop that bit. The bot
    // is still alive here, so the change comes from the event and not from its removal.
    EventInfo_II left(1, bot->OwnLayer());
    Dispatcher::Send<EventId::OffLayerInTeamMask>(left);
    EXPECT_EQ(mine->EnemyLayerMask(), Mask({"Enemy"}));
}

TEST_F(VehicleInBattleTest, ABotOnTheOldMasterBecomesAKinematicCloneAndOnTheNewOneABody) {
    // Put together by hand so that the bot surely has a Rigidbody and the test holds a pointer to
    // it.
    auto record = battle::testing::Record("Bot", 1);
    record->playerId = 906;
    GameObject* object = GameObject::Create("Bot");
    auto* view = object->AddComponent<engine::rooms::NetworkView>();
    view->SetViewID(906);
    auto* body = object->AddComponent<engine::Rigidbody>();
    auto* bot = object->AddComponent<VehicleController>();
    // The view must carry the id and the data before OnPhotonInstantiate is called, since the view
    // is all that the call is handed.
    view->SetInstantiationData(
        InstantiationDataBot::Create(record, BotBehaviours::Target, 0, 0, 1)->GetObjectArray());
    ASSERT_TRUE(bot->OnPhotonInstantiate({0, 0, view})) << log.Text();
    VehicleController* player = Player(2001);
    ASSERT_NE(player, nullptr) << log.Text();
    // A player's vehicle may have no body, so the pointer is tested before each use. The state is
    // noted before the two events to compare with afterwards.
    engine::Rigidbody* playerBody = player->CachedRigidbody();
    const bool playerKinematic = playerBody != nullptr && playerBody->isKinematic();

    // Giving up the master role hands the bot's motion to another client: the local body turns
    // kinematic, with the continuous detection mode that also works for kinematic bodies.
    Dispatcher::Send<EventId::SwitchMasterFromMe>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);

    EventInfo_B master(true);
    Dispatcher::Send<EventId::NowImMaster>(master);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousDynamic);
    if (playerBody != nullptr) {
        EXPECT_EQ(playerBody->isKinematic(), playerKinematic) << "a player's vehicle is not the master's to switch";
    }
}

TEST_F(VehicleInBattleTest, TheOwnerRegeneratesEverySecondWhileNotFullAndAStoppedOrCloneRoutineSendsNothing) {
    VehicleController* mine = Player(1001);
    VehicleController* other = Player(2001);
    ASSERT_TRUE(mine && other) << log.Text();
    // The test record shrugs off all damage and healing; this ship takes them as they come.
    mine->SetTakenDamageRatio(1);
    // At full health the routine runs but has nothing to heal. The 2.5 seconds cover two whole
    // periods, so the silence is not a matter of too little time.
    mine->SetArmor(mine->MaxArmor());
    mine->SetRegeneration(5);
    t.TickSeconds(2.5);
    EXPECT_TRUE(damages.empty()) << "nothing is sent at full health";

    mine->SetArmor(100);
    // Slightly more than one period, so that a single heal is due.
    t.TickSeconds(1.01);
    ASSERT_EQ(damages.size(), 1U) << "the running routine heals as soon as the health drops";
    // Healing travels as negative damage for player 1: a regeneration of 5 is sent as -5, and the
    // -3 set further down is sent as 3.
    EXPECT_EQ(damages[0], (std::vector<int>{1, -5, 0, 0, 1}));
    mine->SetIsAvailable(false);
    t.TickSeconds(1.01);
    EXPECT_EQ(damages.size(), 2U) << "it runs while the vehicle is dead too";

    mine->SetRegeneration(-3);
    // A single frame is enough: a new value restarts the routine, which sends at once without
    // waiting out the old second.
    t.Tick();
    EXPECT_EQ(damages.back(), (std::vector<int>{1, 3, 0, 0, 1})) << "restarted at once, draining";
    const std::size_t sent = damages.size();
    mine->SetRegeneration(0);
    t.TickSeconds(3);
    EXPECT_EQ(damages.size(), sent) << "0 stops the routine at once";

    // 10 hit points leave plenty to heal, so the three silent seconds come from the vehicle being
    // a clone.
    other->SetArmor(10);
    other->SetRegeneration(7);
    t.TickSeconds(3);
    EXPECT_EQ(damages.size(), sent) << "a clone stores the value and never regenerates";
    EXPECT_EQ(other->Regeneration(), 7);
}

TEST_F(VehicleInBattleTest, DoubleExperienceIsTheOwnVehiclesOnly) {
    VehicleController* mine = Player(1001);
    VehicleController* other = Player(2001);
    VehicleController* bot = Bot(905);
    ASSERT_TRUE(mine && other && bot) << log.Text();
    // The answer depends on the installed vehicle's id being in the list. Emptying the list later
    // changes it at once, so it is not remembered from the first call.
    ProfileInfo::currentVehicle = 6;
    ProfileInfo::doubleExpVehicles = {6};
    EXPECT_TRUE(mine->DoubleExperience());
    EXPECT_FALSE(other->DoubleExperience());
    EXPECT_FALSE(bot->DoubleExperience());
    ProfileInfo::doubleExpVehicles = {};
    EXPECT_FALSE(mine->DoubleExperience());
}

TEST_F(VehicleInBattleTest, OnlyThePlayersOwnPickUpIsReportedByTypeAndShipOnTheMap) {
    VehicleController* mine = Player(1001);
    VehicleController* other = Player(2001);
    VehicleController* bot = Bot(905);
    ASSERT_TRUE(mine && other && bot) << log.Text();
    // Listening starts after the spawns, so what is recorded below comes from the pick-ups alone.
    analytics_testing::ListenToMobileAnalytics();
    analytics_testing::ListenToAnalytics();
    ProfileInfo::level = 6;
    const std::string map(engine::EnumName(GameManager::CurrentMap()));
    const std::string ship = std::to_string(ProfileInfo::InstalledVehicle());
    const std::string mode(EnumExtensions::ToFriendlyString(GameData::Mode()));
    using Type = BonusItem::BonusType;

    // The result tells whether this client handled the pick-up: false for another player's ship,
    // true for the bot, which this client runs as master.
    EXPECT_FALSE(other->TakeBonus(Type::Silver, 10));
    EXPECT_TRUE(bot->TakeBonus(Type::Silver, 10));
    EXPECT_TRUE(analytics_testing::AnalyticsRecords().empty())
        << "another client's ship and a bot report nothing";
    EXPECT_TRUE(analytics_testing::MobileReports().empty());

    // Each own pick-up gives two analytics records, first by bonus type and then by ship, plus one
    // mobile report. The 6 at the end of the records is the profile level set above; the amount of
    // 10 appears nowhere.
    EXPECT_TRUE(mine->TakeBonus(Type::Silver, 10));
    EXPECT_TRUE(mine->TakeBonus(Type::Health, 0));
    EXPECT_EQ(analytics_testing::AnalyticsRecords(),
              (std::vector<std::string>{"Picked Up Bonus |Map Name " + map + "|Bonus Type Silver|6",
                                        "Picked Up Bonus |Map Name " + map + "|Vehicle ID " + ship + "|6",
                                        "Picked Up Bonus |Map Name " + map + "|Bonus Type Health|6",
                                        "Picked Up Bonus |Map Name " + map + "|Vehicle ID " + ship + "|6"}));
    EXPECT_EQ(analytics_testing::MobileReports(),
              (std::vector<std::string>{"Battle Event {\"" + mode + "\":{\"Picked Up Bonus\":\"Silver\"}}",
                                        "Battle Event {\"" + mode + "\":{\"Picked Up Bonus\":\"Health\"}}"}));
}

TEST_F(VehicleInBattleTest, EachBonusPaysItsOwnWayAndMoneyAndFuelGoOnlyToTheLocalPlayer) {
    VehicleController* mine = Player(1001);
    VehicleController* other = Player(2001);
    VehicleController* bot = Bot(905);
    ASSERT_TRUE(mine && other && bot) << log.Text();
    // The hook below captures this list by reference, so the list is declared first and outlives
    // it.
    std::vector<std::pair<int, int>> scored;
    // Takes the place of the score rule, so that experience shows up as pairs of player id and
    // amount.
    core::HookSwap<decltype(BattleRulesLinks::scoreInto)> score{
        BattleRulesLinks::scoreInto, [&](VehicleController& vehicle, std::int32_t amount) {
            scored.emplace_back(vehicle.PlayerId(), amount);
        }};
    std::vector<std::string> events;
    // Makes a handler that writes the name and the event's number as one string. The name is
    // captured by value because the outer call has ended by the time the handler runs.
    const auto note = [&](const char* name) {
        return [&events, name](EventInfo_I& info) { events.push_back(name + std::to_string(info.int1)); };
    };
    Dispatcher::Subscribe<EventId::SilverAcquired>(
        Dispatcher::Handler<EventId::SilverAcquired>(note("silver ")));
    Dispatcher::Subscribe<EventId::GoldAcquired>(Dispatcher::Handler<EventId::GoldAcquired>(note("gold ")));
    Dispatcher::Subscribe<EventId::ExperienceAcquired>(
        Dispatcher::Handler<EventId::ExperienceAcquired>(note("experience ")));
    Dispatcher::Subscribe<EventId::FuelAcquired>(Dispatcher::Handler<EventId::FuelAcquired>(note("fuel ")));
    ProfileInfo::silver = 1000;
    ProfileInfo::gold = 10;
    using Type = BonusItem::BonusType;

    mine->SetArmor(100);
    bot->SetArmor(100);
    // The amount is 0 and the armour still goes from 100 to the full 900, so a Health bonus does
    // not heal by its amount.
    EXPECT_TRUE(mine->TakeBonus(Type::Health, 0));
    EXPECT_TRUE(bot->TakeBonus(Type::Health, 0));
    Service();
    EXPECT_EQ(mine->Armor(), 900);
    const engine::rooms::Player own = device->client.LocalPlayer();
    const Value* published = own.CustomProperties().Find("hl");
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(published->AsInt(), 900) << "the other clients learn the healed hit points";
    EXPECT_EQ(RoomProperties().Find("bthl905")->AsInt(), 900);

    EXPECT_TRUE(mine->TakeBonus(Type::Silver, 640));
    EXPECT_TRUE(mine->TakeBonus(Type::Gold, 1));
    EXPECT_TRUE(mine->TakeBonus(Type::Experience, 45));
    // Fuel passes 0 and its event reports 1, so that number is not the amount given. Silver goes
    // from 1000 to 1640 and gold from 10 to 11; only experience also reaches the score hook.
    EXPECT_TRUE(mine->TakeBonus(Type::Fuel, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"silver 640", "gold 1", "experience 45", "fuel 1"}));
    EXPECT_EQ(ProfileInfo::Silver(), 1640);
    EXPECT_EQ(ProfileInfo::Gold(), 11);
    EXPECT_EQ(scored, (std::vector<std::pair<int, int>>{{1, 45}}));

    // Both lists are emptied so that what follows can come only from the clone and the bot.
    events.clear();
    scored.clear();
    EXPECT_FALSE(other->TakeBonus(Type::Experience, 45)) << "another client's ship is paid there";
    // The bot accepts all four types, but only Experience leaves a trace, the pair 905 and 30. The
    // balances checked last are the ones the player's own pick-ups left.
    for (Type type : {Type::Silver, Type::Gold, Type::Fuel, Type::Experience})
        EXPECT_TRUE(bot->TakeBonus(type, 30));
    EXPECT_EQ(scored, (std::vector<std::pair<int, int>>{{905, 30}})) << "a bot gains only experience";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ProfileInfo::Silver(), 1640);
    EXPECT_EQ(ProfileInfo::Gold(), 11);
}

}  // namespace
