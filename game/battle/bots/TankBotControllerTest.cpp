/*
 * Tests the bot tank controllers of several titles, from a lone tank on one client up to two
 * clients in one room. MakeBotTank assembles the object and InstantiateBotTank adds the room's
 * side of it, a view with a record and the instantiation call. The two-client fixtures have Ann as
 * master and Bob as the other client, make a copy of the bot on each and let the master alone
 * respawn it. Whatever touches one client's objects runs inside clients.As, which makes that
 * client the current one. Most of these fixtures stop the full brain's routines so that the bot
 * acts only when told to.
 */
#include "game/battle/bots/TankBotController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/DummyTankBotAI.h"
#include "game/battle/bots/TankBotControllerCV.h"
#include "game/battle/bots/TankBotControllerJG.h"
#include "game/battle/bots/TankBotControllerNR.h"
#include "game/battle/bots/TankBotControllerVM.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tasks/CoroutineController.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A bot tank with a body, a turret and its gun's points, built as its template would be.
template <class Bot = TankBotController>
Bot* MakeBotTank(Vector3 at, bool withView = false) {
    auto* object = GameObject::Create("TankBot");
    // Ahead of the vehicle, which registers its remote calls on waking.
    if (withView)
        object->AddComponent<engine::rooms::NetworkView>();
    object->transform()->SetPosition(at);
    // The test's ground is no ground: the tank stays where it is put.
    object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    // The object is already active, so the bot wakes here, before its record, body and turret
    // exist. They are given to it afterwards.
    auto* bot = object->AddComponent<Bot>();
    // A bare record for the tests that never instantiate the bot. InstantiateBotTank puts a fuller
    // one on the view.
    bot->data = std::make_shared<TankData>();
    bot->data->playerId = 905;
    bot->data->teamId = 1;
    bot->data->attack = 100;
    bot->data->speed = 1000;
    auto* body = GameObject::Create("Body", object->transform())->transform();
    auto* turret = GameObject::Create("Turret", body)->transform();
    // The gun lies level at height 2, with the shot point 1 ahead of the turret and the muzzle end
    // 3 ahead. Targets in these tests are placed at the same height, so aiming needs no pitch.
    turret->SetLocalPosition(Vector3(0, 2, 0));
    GameObject::Create("ShotPoint", turret)->transform()->SetLocalPosition(Vector3(0, 0, 1));
    GameObject::Create("CannonEnd", turret)->transform()->SetLocalPosition(Vector3(0, 0, 3));
    return bot;
}

constexpr int BOT_VIEW = 5;
// 905, the same id that MakeBotTank writes into its bare record. The fixtures find the bot among a
// client's vehicles by it.
constexpr int BOT_ID = BOT_VIEW + 900;

// The bot tank as the room's bot spawn makes it on the current client: its record on its view, then the
// instantiation.
template <class Bot = TankBotController>
Bot* InstantiateBotTank(Vector3 at, BotBehaviours behaviour = BotBehaviours::Target) {
    Bot* bot = MakeBotTank<Bot>(at, true);
    auto* view = bot->gameObject()->template GetComponent<engine::rooms::NetworkView>();
    auto record = battle::testing::Record("TankBot", 1);
    record->playerId = BOT_ID;
    record->attack = 100;
    record->rof = 30;
    record->speed = 10;
    record->takenDamageRatio = 1;
    // The entries are told apart by their place, and the integers are given a fixed width so that
    // each value has a definite type.
    view->SetInstantiationData(
        engine::rooms::Array{engine::rooms::Value::Custom(TankData::TYPE_CODE, *record),
                             static_cast<std::int32_t>(behaviour), 1e12, std::int32_t{0}, std::int32_t{6}});
    view->SetViewID(BOT_VIEW);
    engine::rooms::MessageInfo info;
    info.View = view;
    // An EXPECT, since the ASSERT macros can only be used in functions that return nothing.
    EXPECT_TRUE(bot->OnPhotonInstantiate(info));
    return bot;
}

// Signed, from -180 to 180: a turret 5 degrees to the left gives -5 and not 355, so the bounds in
// the tests can be compared directly.
float TurretYaw(const TankBotController& bot) {
    return engine::Mathf::DeltaAngle(0, bot.Turret()->localRotation().eulerY());
}

// A bot tank of the title whose bots keep their turret within an arc, on a client that does not run it, its
// target standing square to its right.
class TankBotControllerUnderNovaRidge : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    TankBotController* bot = nullptr;
    VehicleController* target = nullptr;

    // No room is entered here, and the bot's record is the one from MakeBotTank. The target is 50
    // to the right at the turret's height, so the full turn towards it is 90 degrees.
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        battle::testing::PastTheTutorial();
        GameObject::Create("BotSettings")->AddComponent<BotSettings>();
        bot = MakeBotTank(Vector3());
        target = GameObject::Create("Target")->AddComponent<VehicleController>();
        target->transform()->SetPosition(Vector3(50, 2, 0));
    }
    // Replaces the global behaviour settings, so it has to run before the bot joins the battle. A
    // parse error ends only this function, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Loadout(const std::string& section) {
        core::JsonNode options;
        std::string error;
        ASSERT_TRUE(core::ParseJson(section, options, error)) << error;
        GameData::botBehaviourSettings = options;
    }
    // The bot joins, aims at the target, and its turret turns for that many seconds.
    void TurnFor(double seconds) {
        // Joining again on each call makes the bot take up the loadout that was set just before.
        bot->JoinBattle();
        ASSERT_NE(bot->TankBot(), nullptr);
        bot->TankBot()->SetTarget(target);
        // Reckons 50 frames to the second, so 6 seconds are 300 turns. The clock moves on first,
        // which gives each turn a frame's time to work with.
        for (int frame = 0; frame < static_cast<int>(seconds * 50); ++frame) {
            t.Tick();
            bot->TurretRotation();
        }
    }
};

TEST_F(TankBotControllerUnderNovaRidge, AClientThatDoesNotRunTheBotHoldsADummyBrainAndReadsItsInputsFromIt) {
    ASSERT_NO_FATAL_FAILURE(Loadout(R"({"targetBot": {"periodOfUse": 4}})"));
    bot->JoinBattle();
    TankBotAI* brain = bot->TankBot();
    ASSERT_NE(dynamic_cast<DummyTankBotAI*>(brain), nullptr);
    EXPECT_EQ(bot->BotAI(), brain);
    EXPECT_EQ(bot->consumables.botBehaviourType.periodOfUse, 4) << "the personality's loadout";
    EXPECT_FALSE(bot->consumables.consumablesCooling);
    // Set by hand on the dummy, which has no will of its own. The controller has to hand the
    // values on unchanged, with no easing in between.
    brain->botXAxisControl = 0.25F;
    brain->botYAxisControl = -0.5F;
    brain->botFireButtonPressed = true;
    EXPECT_FLOAT_EQ(bot->XAxisControl(), 0.25F);
    EXPECT_FLOAT_EQ(bot->YAxisControl(), -0.5F);
    EXPECT_TRUE(bot->FireButtonPressed());
}

TEST_F(TankBotControllerUnderNovaRidge, TheTurretTurnsTowardsTheTargetOnlyWithinThePersonalitysArc) {
    struct Case {
        const char* loadout;
        float lowest;
        float highest;
    };
    // An arc counts to both sides: 90 allows 45 each way, so the turret stops at 45 although the
    // target is at 90. With 360 it may go all the way and has covered at least 75 in the 6
    // seconds. An arc of 0 and a personality without settings both leave it still.
    for (const Case& c : {Case{R"({"targetBot": {"maxTurretRotation": 90}})", 44, 45.01F},
                          Case{R"({"targetBot": {"maxTurretRotation": 360}})", 75, 90.5F},
                          Case{R"({"targetBot": {"maxTurretRotation": 0}})", 0, 0}, Case{R"({})", 0, 0}}) {
        SCOPED_TRACE(c.loadout);
        // The cases share one bot, so the turret is put back to the front or it would start from
        // where the last case left it.
        bot->Turret()->SetLocalRotation(engine::Quaternion::identity());
        ASSERT_NO_FATAL_FAILURE(Loadout(c.loadout));
        ASSERT_NO_FATAL_FAILURE(TurnFor(6));
        EXPECT_GE(TurretYaw(*bot), c.lowest);
        EXPECT_LE(TurretYaw(*bot), c.highest);
        if (c.highest == 0)
            EXPECT_EQ(bot->TankBot()->TurretAxisControl(), 0) << "the axis is not even updated";
        else
            EXPECT_GT(bot->TankBot()->TurretAxisControl(), 0) << "the target stays to the right";
    }
}

// The master alone in its room, with a bot tank of its own facing north, its gun level at 2 up, and an
// enemy's box 30 ahead.
class TankBotShotTest : public battle::testing::TwoShipsInRoom<> {
protected:
    TankBotController* bot = nullptr;
    VehicleController* victim = nullptr;
    std::vector<engine::rooms::Array> shots;
    // The bot's place, apart from the two ships. The expected hit points are given relative to it.
    const Vector3 at{-60, 0, -60};

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth(0, 1);
        // A fatal failure inside SpawnBoth only leaves SpawnBoth, so it has to be looked for here
        // before going on.
        if (HasFatalFailure())
            return;
        GameObject::Create("BotSettings")->AddComponent<BotSettings>();
        auto* object = GameObject::Create("Victim");
        object->SetLayer(engine::LayerMask::NameToLayer("Player"));
        // The box is 4 deep and centred 30 ahead, so its near face is 28 ahead of the bot. A level
        // shot meets it there, which is -2 on z in the victim's own space.
        object->transform()->SetPosition(at + Vector3(0, 2, 30));
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 4));
        victim = object->AddComponent<VehicleController>();
        victim->data = std::make_shared<TankData>();
        victim->data->playerId = 7;
        victim->data->takenDamageRatio = 1;
        bot = InstantiateBotTank(at);
        battle::testing::FinishSpawns(t);
        ASSERT_TRUE(bot->IsInitialized()) << log.Text();
        ASSERT_NE(bot->TankBot(), nullptr) << log.Text();
        // The test fires itself.
        bot->TankBot()->StopBotAICoroutines();
        // A bot that was only instantiated is not in play yet; the respawn makes it available, and
        // it faces north towards the victim.
        bot->MakeRespawn(at, engine::Quaternion::identity(), true);
        ASSERT_TRUE(t.TickUntil([&] { return bot->IsAvailable(); }, 10)) << log.Text();
        // Collects the arguments of each Shoot call on the bot's view, so that the tests can check
        // what was announced rather than what was drawn.
        bot->PhotonView()->RegisterRpc(
            "Shoot", [this](const engine::rooms::Array& args, const engine::rooms::MessageInfo&) {
                shots.push_back(args);
            });
        t.Tick();
    }
    // Skips the reload between two shots of a test; the tick after it lets the weapon take note.
    void Reload() {
        bot->weapons.at(GunShellInfo::ShellType::Usual).InstantReload();
        t.Tick();
    }
    ::testing::AssertionResult Shot(int victimId, Vector3 position, bool damaged) {
        // Waits for the announcement and insists on exactly one. The list is emptied once it is
        // read, so the next call of Shot sees only the next shot.
        if (!t.TickUntil([&] { return !shots.empty(); }, 5) || shots.size() != 1)
            return ::testing::AssertionFailure() << shots.size() << " calls of Shoot";
        const engine::rooms::Array args = shots.front();
        shots.clear();
        // The layout is victim id, point, damage. A wrong number of arguments leaves the point
        // empty and is reported as another layout instead of reading past the end.
        const std::optional<Vector3> point =
            args.size() == 3 ? BattleValues::ToVector3(args[1]) : std::nullopt;
        if (!point || !args[0].IsInt() || !args[2].IsInt())
            return ::testing::AssertionFailure() << "another layout";
        // The amount of damage does not matter here, only whether there is any, so the test does
        // not depend on damage rules.
        if (args[0].AsInt() != victimId || (*point - position).magnitude() > 0.01F ||
            (args[2].AsInt() > 0) != damaged)
            return ::testing::AssertionFailure()
                   << "victim " << args[0].AsInt() << " at " << point->x << ", " << point->y << ", "
                   << point->z << ", damage " << args[2].AsInt();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TankBotShotTest, AShotIsAnnouncedWithItsVictimOnlyWhenTheBackRayMeetsSomethingOnTheBattleLayers) {
    // The bot's own hull round its muzzle: the shot starts inside it and passes, the back ray ends in it.
    auto* hull = GameObject::Create("Hull", bot->transform());
    hull->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    // The box reaches from 0.7 to 1.7 ahead at the gun's height and so encloses the shot point at
    // 1. A ray does not hit a collider it starts in, but one coming back from the victim enters
    // this box from outside.
    hull->transform()->SetLocalPosition(Vector3(0, 2, 1.2F));
    hull->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 1, 1));
    Reload();
    ASSERT_TRUE(bot->PrimaryFire());
    EXPECT_TRUE(Shot(7, Vector3(0, 0, -2), true)) << "the hit in the victim's own space";

    // The weapon was not reloaded, so the shot is refused; the tick shows that nothing was
    // announced for it either.
    EXPECT_FALSE(bot->PrimaryFire()) << "reloading";
    t.Tick();
    EXPECT_TRUE(shots.empty());

    // With the hull gone the forward ray still meets the victim, but the ray back has nothing to
    // end in. The shot is then announced with victim 0 and the point 28 ahead in world space.
    engine::Object::DestroyImmediate(hull);
    Reload();
    ASSERT_TRUE(bot->PrimaryFire());
    EXPECT_TRUE(Shot(0, at + Vector3(0, 2, 28), false)) << "nothing met: a miss at the world point";

    // Now the forward ray has no target either, and both the victim and the point are announced as
    // zero.
    engine::Object::DestroyImmediate(victim->gameObject());
    Reload();
    ASSERT_TRUE(bot->PrimaryFire());
    EXPECT_TRUE(Shot(0, Vector3(), false)) << "nothing hit";
}

// Ann (client 0) is the room's master and Bob (client 1) has joined; each client makes the bot tank from the
// room's announcement, and the master brings it into play.
class TankBotAcrossClientsTest : public battle::testing::TwoClientsWithShips {
protected:
    const Vector3 at{-60, 0, -60};
    // Makes the client's copy of the bot.
    std::function<void(Vector3)> instantiate = [](Vector3 where) { InstantiateBotTank(where); };

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TwoClientsWithShips::SetUp());
        ASSERT_TRUE(SpawnOwn(0, "Ann", Vector3(150, 0, 620)));
        ASSERT_TRUE(Join(1));
        ASSERT_TRUE(SpawnOwn(1, "Bob", Vector3(0, 0, 400)));
        ASSERT_TRUE(AllInPlay(2));
        // Each client needs bot settings of its own and makes its own copy, as the objects of one
        // client are not seen by the other.
        for (std::size_t i = 0; i < 2; ++i)
            clients.As(i, [&] {
                GameObject::Create("BotSettings")->AddComponent<BotSettings>();
                instantiate(at);
            });
        ASSERT_TRUE(TickSeconds(battle::testing::SPAWN_SECONDS));
        // Only the master respawns the bot. Bob's copy becomes available through the room, so
        // waiting for both also proves that the respawn reached him.
        clients.As(0, [&] { Bot(0)->MakeRespawn(at, engine::Quaternion::identity(), true); });
        ASSERT_TRUE(clients.TickUntil([&] { return Bot(0)->IsAvailable() && Bot(1)->IsAvailable(); }, 60))
            << log.Text();
    }
    TankBotController* Bot(std::size_t i) { return dynamic_cast<TankBotController*>(Vehicle(i, BOT_ID)); }
    // False for a missing brain as well as for a dummy.
    bool Full(std::size_t i) {
        TankBotAI* brain = Bot(i)->TankBot();
        return brain != nullptr && dynamic_cast<DummyTankBotAI*>(brain) == nullptr;
    }
    // Whether the brain's routines were started on its client and are running.
    bool Started(std::size_t i) {
        // A routine that was never started has no controller, so null and a stopped one both count
        // as not started.
        const CoroutineController* aiming = Bot(i)->TankBot()->Controller(BotAI::RoutineSlot::Aiming);
        return aiming != nullptr && aiming->state() == CoroutineState::Running;
    }
    Vector3 Position(std::size_t i) {
        return clients.As(i, [&] { return Bot(i)->transform()->position(); });
    }
    void HandOverToBob() {
        clients.As(0, [&] {
            // The room numbers its actors from 1 while the fixture counts clients from 0, so actor
            // 2 is Bob, client 1.
            ASSERT_TRUE(Room(0).SetMasterClient(2));
            Dispatcher::Send<EventId::SwitchMasterFromMe>();
        });
        // The change reaches Bob through the room. The extra tick after it lets his side act on
        // the new role before a test looks at it.
        ASSERT_TRUE(
            clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).IsMasterClient(); }); }));
        ASSERT_TRUE(clients.Tick());
    }
};

TEST_F(TankBotAcrossClientsTest, TheMasterRunsAFullBrainAndTheOtherClientsCopyReplaysItsMoves) {
    EXPECT_TRUE(Full(0));
    EXPECT_TRUE(Started(0));
    EXPECT_FALSE(Full(1)) << "a dummy on the client that does not run the bot";
    EXPECT_EQ(Bot(1)->TankBot()->Controller(BotAI::RoutineSlot::Aiming), nullptr) << "never started";
    EXPECT_EQ(Bot(1)->BotAI(), Bot(1)->TankBot());

    const Vector3 moved = at + Vector3(0, 0, 12);
    for (int frame = 0; frame < static_cast<int>(Seconds(2)); ++frame) {
        // Put there again in each frame, because this bot's brain is still running and would drive
        // it away. Two seconds leave Bob's copy time to catch up over the 12 units.
        clients.As(0, [&] { Bot(0)->transform()->SetPosition(moved); });
        ASSERT_TRUE(clients.Tick());
    }
    EXPECT_LT((Position(1) - moved).magnitude(), 0.5F) << "Bob's copy follows the master's";
}

// The tank's own set-up runs before the bot's: without it the bot has no wheels to stand on.
TEST_F(TankBotAcrossClientsTest, EveryCopyIsSetUpAsATankBeforeItsBrainIsMade) {
    for (std::size_t i = 0; i < 2; ++i)
        clients.As(i, [&] {
            ASSERT_NE(Bot(i)->CachedRigidbody(), nullptr);
            // The interpolation mode serves as a mark that the tank's set-up ran on this copy.
            // MakeBotTank does not set it.
            EXPECT_EQ(Bot(i)->CachedRigidbody()->interpolation(),
                      engine::RigidbodyInterpolation::Interpolate);
        });
    EXPECT_NE(TankController::terrainLayer, 0);
    // The error is wanted here: it comes from the tank's set-up, so its presence shows that the
    // set-up ran as far as looking for wheels.
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "[TankController][OnPhotonInstantiate] Wheels not found."))
        << "this bot has none";
}

TEST_F(TankBotAcrossClientsTest, ANewMasterMakesAFullBrainOfItsOwnAndTheOldOneStops) {
    ASSERT_NO_FATAL_FAILURE(HandOverToBob());
    EXPECT_TRUE(Full(1)) << "the dummy is replaced";
    EXPECT_TRUE(Started(1));
    EXPECT_EQ(Bot(1)->BotAI(), Bot(1)->TankBot());
    // The old brain must come to rest, or two clients would steer the same bot.
    EXPECT_FALSE(Started(0)) << "Ann no longer runs the bot";
    EXPECT_FALSE(clients.As(0, [&] { return Bot(0)->IsMine(); }));
    EXPECT_TRUE(clients.As(1, [&] { return Bot(1)->IsMine(); }));
}

class TankBotNRAcrossClientsTest : public TankBotAcrossClientsTest {
protected:
    void SetUp() override {
        // Assigned before the common SetUp, which is where the copies are made.
        instantiate = [](Vector3 where) { InstantiateBotTank<TankBotControllerNR>(where); };
        ASSERT_NO_FATAL_FAILURE(TankBotAcrossClientsTest::SetUp());
        // The test fires itself.
        clients.As(0, [&] { Bot(0)->TankBot()->StopBotAICoroutines(); });
    }
    // Counts only the bot's shells, so those of the two ships cannot disturb the result.
    int Shells(std::size_t i) {
        return clients.As(i, [&] {
            int flying = 0;
            for (const Shell* shell : engine::FindObjectsOfType<Shell>())
                flying += shell->OwnerId() == BOT_ID ? 1 : 0;
            return flying;
        });
    }
};

TEST_F(TankBotNRAcrossClientsTest, TheOwnersShotFiresAShellOnEveryClientAndAForgedBurstFiresNone) {
    ASSERT_EQ(Shells(0), 0);
    // Firing while the gun is still loading would simply return false, so the test waits for it
    // first.
    ASSERT_TRUE(clients.TickUntil([&] {
        return clients.As(0, [&] { return Bot(0)->weapons.at(GunShellInfo::ShellType::Usual).IsReady(); });
    }));
    EXPECT_TRUE(clients.As(0, [&] { return Bot(0)->PrimaryFire(); }));
    ASSERT_TRUE(clients.TickUntil([&] { return Shells(0) == 1 && Shells(1) == 1; }, 30)) << log.Text();

    clients.As(1, [&] {
        // The message bears actor 2, Bob, as its sender, while the bot belongs to Ann, actor 1.
        // The copy must refuse it although the bot's id is right.
        battle::testing::FromActor(2, EventId::StartBurstFire, std::make_shared<EventInfo_II>(BOT_ID, 0));
    });
    ASSERT_TRUE(clients.Tick(2));
    // At most one, and not exactly one, as the first shell may have ended its flight by now. The
    // warning in the log is what proves the refusal.
    EXPECT_LE(Shells(1), 1) << "Bob's own announcement of Ann's bot";
    EXPECT_GT(LinesWith("not its owner"), 0);
}

// Hears which vehicles joined the battle, and whether the bot had its brain by then.
class JoinEars : public engine::Script {
public:
    std::vector<int> joined;
    bool brainless = false;

    // It subscribes on waking, so the fixture creates it ahead of the bot and cannot miss the
    // bot's joining.
    void Awake() override { Dispatcher::Subscribe<EventId::TankJoinedBattle, &JoinEars::OnJoined>(this); }
    void OnDestroy() override { Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &JoinEars::OnJoined>(this); }
    void OnJoined(EventInfo_I& info) {
        joined.push_back(info.int1);
        // Stays set once any bot was heard to join without a brain. A vehicle that is not in the
        // list yet, or is no bot tank, leaves the flag as it is.
        if (const auto* vehicles = BattleController::AllVehicles(); vehicles && vehicles->contains(info.int1))
            if (auto* bot = dynamic_cast<TankBotController*>(vehicles->at(info.int1).get()))
                brainless = brainless || bot->TankBot() == nullptr;
    }
};

// The modern title's bot on Ann (the master) and Bob, its brain's routines stopped so that the test sets its
// axes and fires itself.
class TankBotVMAcrossClientsUnderVelmora : public battle::testing::TwoClientsWithShips {
protected:
    const Vector3 at{-60, 0, -60};

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TwoClientsWithShips::SetUp());
        ASSERT_TRUE(SpawnOwn(0, "Ann", Vector3(150, 0, 620)));
        ASSERT_TRUE(Join(1));
        ASSERT_TRUE(SpawnOwn(1, "Bob", Vector3(0, 0, 400)));
        ASSERT_TRUE(AllInPlay(2));
        for (std::size_t i = 0; i < 2; ++i)
            clients.As(i, [&] {
                // Before the bot on purpose: a listener made later would miss the joining that the
                // tests count.
                ears[i] = GameObject::Create("Ears")->AddComponent<JoinEars>();
                GameObject::Create("BotSettings")->AddComponent<BotSettings>();
                InstantiateBotTank<TankBotControllerVM>(at);
            });
        ASSERT_TRUE(TickSeconds(battle::testing::SPAWN_SECONDS));
        clients.As(0, [&] { Bot(0)->MakeRespawn(at, engine::Quaternion::identity(), true); });
        ASSERT_TRUE(clients.TickUntil([&] { return Bot(0)->IsAvailable() && Bot(1)->IsAvailable(); }, 60))
            << log.Text();
        // Only the master has a full brain to stop; Bob's copy holds a dummy.
        clients.As(0, [&] { Bot(0)->TankBot()->StopBotAICoroutines(); });
    }
    JoinEars* ears[2] = {};

    TankBotControllerVM* Bot(std::size_t i) { return dynamic_cast<TankBotControllerVM*>(Vehicle(i, BOT_ID)); }
    Vector3 Position(std::size_t i) {
        return clients.As(i, [&] { return Bot(i)->transform()->position(); });
    }
    int Shells(std::size_t i) {
        return clients.As(i, [&] {
            int flying = 0;
            for (const Shell* shell : engine::FindObjectsOfType<Shell>())
                flying += shell->OwnerId() == BOT_ID ? 1 : 0;
            return flying;
        });
    }
    // The brain's axes on Ann for that many seconds, and the smoothed throttle they made.
    float ThrottleAfter(float throttle, double seconds) {
        // The brain's throttle is set once and stays, as its routines are stopped. What comes back
        // is the value after the tank's inertia, which carries over from one call to the next.
        clients.As(0, [&] { Bot(0)->TankBot()->botYAxisControl = throttle; });
        EXPECT_TRUE(TickSeconds(seconds));
        return clients.As(0, [&] { return Bot(0)->yAxisAcceleration; });
    }
};

TEST_F(TankBotVMAcrossClientsUnderVelmora,
       TheMastersBrainDrivesThroughTheTanksInertiaAndARespawnStartsFromRest) {
    EXPECT_EQ(dynamic_cast<DummyTankBotAI*>(clients.As(0, [&] { return Bot(0)->TankBot(); })), nullptr);
    EXPECT_NE(dynamic_cast<DummyTankBotAI*>(clients.As(1, [&] { return Bot(1)->TankBot(); })), nullptr)
        << "Bob only replays";
    // 0.34 s at 1.5 a second give 0.51. The next 0.4 s would add 0.6 more, but the value is held
    // at 1. Let go, it falls by 0.74 * 0.675, about 0.5, and is back at the middle.
    EXPECT_NEAR(ThrottleAfter(1, 0.34), 0.5F, 0.05F) << "1.5 a second, as a player's tank";
    EXPECT_FLOAT_EQ(ThrottleAfter(1, 0.4), 1);
    EXPECT_NEAR(ThrottleAfter(0, 0.74), 0.5F, 0.05F) << "coasting back at 0.675 a second";
    clients.As(0, [&] {
        Bot(0)->TankBot()->botXAxisControl = 1;
        Bot(0)->TankBot()->botYAxisControl = 1;
    });
    ASSERT_TRUE(TickSeconds(0.5));
    clients.As(0, [&] {
        EXPECT_GT(Bot(0)->xAxisAcceleration, 0.9F);
        EXPECT_FLOAT_EQ(Bot(0)->ZoomRotationSpeed(), Bot(0)->RotationSpeed()) << "no zoom of its own";
        // The brain's axes are cleared first and no frame passes between the respawn and the
        // checks, so the zeros can only come from the respawn itself.
        Bot(0)->TankBot()->botXAxisControl = 0;
        Bot(0)->TankBot()->botYAxisControl = 0;
        Bot(0)->Respawn(at, engine::Quaternion::identity(), true);
        EXPECT_EQ(Bot(0)->xAxisAcceleration, 0);
        EXPECT_EQ(Bot(0)->yAxisAcceleration, 0);
    });
}

TEST_F(TankBotVMAcrossClientsUnderVelmora, EveryClientHearsTheBotJoinOnceItsBrainCame) {
    // The population counts the bots it heard join; a bot it never heard of leaves the room's counts short.
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<int>& joined = ears[i]->joined;
        // Exactly once on each client: a missing announcement and a doubled one would both spoil a
        // count of the vehicles that joined.
        EXPECT_EQ(std::count(joined.begin(), joined.end(), BOT_ID), 1) << i << log.Text();
        EXPECT_FALSE(ears[i]->brainless) << i;
    }
}

TEST_F(TankBotVMAcrossClientsUnderVelmora, TheOwnersShotFliesOnEveryClientOnceTheBurstIsAnnounced) {
    // Copies replay shots above the lowest graphics.
    const int graphics = clients.As(1, [] { return Settings::GraphicsLevel(); });
    clients.As(1, [] { Settings::SetGraphicsLevel(1); });
    const auto ready = [&](std::size_t i) {
        return clients.As(i, [&] { return Bot(i)->weapons.at(GunShellInfo::ShellType::Usual).IsReady(); });
    };
    // Both guns are awaited, the one on Bob's copy too, so that a reload there cannot be the
    // reason for a missing shell.
    ASSERT_TRUE(clients.TickUntil([&] { return ready(0) && ready(1); }));
    EXPECT_TRUE(clients.As(0, [&] { return Bot(0)->PrimaryFire(); }));
    ASSERT_TRUE(clients.TickUntil([&] { return Shells(0) == 1; }, 30)) << log.Text();
    // A few frames for a message to arrive, if there were one. Here the shot and its announcement
    // are separate steps, and only StartBurst below tells the others.
    ASSERT_TRUE(clients.Tick(5));
    EXPECT_EQ(Shells(1), 0) << "the shot itself sends nothing";
    clients.As(0, [&] { Bot(0)->StartBurst(); });
    EXPECT_TRUE(clients.TickUntil([&] { return Shells(1) == 1; }, 30)) << log.Text();
    clients.As(1, [graphics] { Settings::SetGraphicsLevel(graphics); });
}

TEST_F(TankBotVMAcrossClientsUnderVelmora,
       ACopyThatLostTheMasterRoleStandsForASecondBeforeItFollowsTheNewMaster) {
    // The freeze is checked in the same breath as the event, before any frame can use some of it
    // up.
    clients.As(0, [&] {
        ASSERT_TRUE(Room(0).SetMasterClient(2));
        Dispatcher::Send<EventId::SwitchMasterFromMe>();
        EXPECT_FLOAT_EQ(Bot(0)->FreezMoveClone, TankBotControllerVM::CLONE_FREEZE_SECONDS);
    });
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).IsMasterClient(); }); }));
    EXPECT_EQ(dynamic_cast<DummyTankBotAI*>(clients.As(1, [&] { return Bot(1)->TankBot(); })), nullptr)
        << "Bob drives it now";
    const Vector3 stood = Position(0);
    const Vector3 moved = at + Vector3(0, 0, 12);
    // Bob's bot is held at the new place in each frame, so that Ann's copy has a steady position
    // to follow or, while frozen, to ignore.
    const auto moveFor = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(Seconds(seconds)); ++frame) {
            clients.As(1, [&] { Bot(1)->transform()->SetPosition(moved); });
            ASSERT_TRUE(clients.Tick());
        }
    };
    // 0.8 s stays inside the second of freezing, with a margin for the frames spent waiting for
    // the handover. Two seconds more are well past it.
    ASSERT_NO_FATAL_FAILURE(moveFor(0.8));
    EXPECT_LT((Position(0) - stood).magnitude(), 0.01F) << "frozen on Ann";
    ASSERT_NO_FATAL_FAILURE(moveFor(2));
    EXPECT_LT((Position(0) - moved).magnitude(), 0.5F) << "then Ann's copy follows Bob's";
}

TEST(TankBotJG, LeavingTheLastTerrainContactLeavesTheGround) {
    engine::testing::TestEngine t;
    ASSERT_TRUE(engine::ProjectLayers::Load());
    auto* bot = MakeBotTank<TankBotControllerJG>(Vector3());
    auto* ground = GameObject::Create("Ground");
    ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    auto* ramp = GameObject::Create("Ramp");
    ramp->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    // Left on the default layer, so its contacts must neither put the tank on the ground nor take
    // it off.
    auto* crate = GameObject::Create("Crate");
    // Only the object is filled in, as its layer is all that the ground count looks at.
    engine::Collision onGround;
    onGround.gameObject = ground;
    engine::Collision onRamp;
    onRamp.gameObject = ramp;
    engine::Collision onCrate;
    onCrate.gameObject = crate;
    bot->OnCollisionEnter(onCrate);
    EXPECT_FALSE(bot->IsOnGround()) << "only the terrain is ground";
    bot->OnCollisionEnter(onGround);
    bot->OnCollisionEnter(onRamp);
    EXPECT_TRUE(bot->IsOnGround());
    // Asked through the base class as well, which gives the same answer only because IsOnGround is
    // overridden and not merely hidden.
    TankController& tank = *bot;
    EXPECT_TRUE(tank.IsOnGround()) << "the tank's movement reads the contacts too";
    // The count goes from 2 to 1 here, the crate's exit leaves it alone, and the ramp's exit
    // brings it to 0.
    bot->OnCollisionExit(onGround);
    bot->OnCollisionExit(onCrate);
    EXPECT_TRUE(bot->IsOnGround()) << "still on the ramp";
    bot->OnCollisionExit(onRamp);
    EXPECT_FALSE(bot->IsOnGround());
    EXPECT_FALSE(tank.IsOnGround());
    EXPECT_EQ(bot->terrainContactPoints, 0);
}

// The cinder title's bot on Ann (the master) and Bob, its brain's routines stopped so that the test sets its
// axes itself.
class TankBotCVAcrossClientsUnderCinderVale : public battle::testing::TwoClientsWithShips {
protected:
    const Vector3 at{-60, 0, -60};

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TwoClientsWithShips::SetUp());
        ASSERT_TRUE(SpawnOwn(0, "Ann", Vector3(150, 0, 620)));
        ASSERT_TRUE(Join(1));
        ASSERT_TRUE(SpawnOwn(1, "Bob", Vector3(0, 0, 400)));
        ASSERT_TRUE(AllInPlay(2));
        for (std::size_t i = 0; i < 2; ++i)
            clients.As(i, [&] {
                GameObject::Create("BotSettings")->AddComponent<BotSettings>();
                InstantiateBotTank<TankBotControllerCV>(at);
            });
        ASSERT_TRUE(TickSeconds(battle::testing::SPAWN_SECONDS));
        clients.As(0, [&] { Bot(0)->MakeRespawn(at, engine::Quaternion::identity(), true); });
        ASSERT_TRUE(clients.TickUntil([&] { return Bot(0)->IsAvailable() && Bot(1)->IsAvailable(); }, 60))
            << log.Text();
        // From here on the master's bot keeps still unless a test sets its brain's axes.
        clients.As(0, [&] { Bot(0)->TankBot()->StopBotAICoroutines(); });
    }
    TankBotControllerCV* Bot(std::size_t i) { return dynamic_cast<TankBotControllerCV*>(Vehicle(i, BOT_ID)); }
    bool ShowsRespawnEffect(std::size_t i) {
        return clients.As(i, [&] { return Bot(i)->needShowRespawnEffect; });
    }
};

TEST_F(TankBotCVAcrossClientsUnderCinderVale, TheMasterDrivesWithAFullBrainAndEachCopyShowsItsRespawnOnce) {
    TankBotAI* full = clients.As(0, [&] { return Bot(0)->TankBot(); });
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(dynamic_cast<DummyTankBotAI*>(full), nullptr);
    EXPECT_NE(dynamic_cast<DummyTankBotAI*>(clients.As(1, [&] { return Bot(1)->TankBot(); })), nullptr)
        << "Bob only replays";
    // The respawn in SetUp raised the flag on both copies, and a frame in play is enough to lower
    // it again.
    ASSERT_TRUE(clients.Tick());
    EXPECT_FALSE(ShowsRespawnEffect(0)) << "shown in its first frame in play";
    EXPECT_FALSE(ShowsRespawnEffect(1));
    clients.As(0, [&] {
        // Unlike the bots that ease or smooth their axes, this one has to pass the brain's values
        // on in the same frame.
        full->botXAxisControl = 0.5F;
        full->botYAxisControl = -1;
        full->botFireButtonPressed = true;
        EXPECT_FLOAT_EQ(Bot(0)->XAxisControl(), 0.5F);
        EXPECT_FLOAT_EQ(Bot(0)->YAxisControl(), -1);
        EXPECT_TRUE(Bot(0)->FireButtonPressed());
        EXPECT_FLOAT_EQ(Bot(0)->ZoomRotationSpeed(), Bot(0)->RotationSpeed()) << "no zoom of its own";
        full->botFireButtonPressed = false;
        // The flag is up straight after the respawn, as no frame has run yet, and down two ticks
        // later.
        Bot(0)->Respawn(at, engine::Quaternion::identity(), true);
        EXPECT_TRUE(Bot(0)->needShowRespawnEffect);
    });
    ASSERT_TRUE(clients.Tick(2));
    EXPECT_FALSE(ShowsRespawnEffect(0)) << "once per respawn";
}

// The sample options document, read as the start-up reads it: its vehicle catalogue.
void LoadOptions() {
    std::string text;
    ASSERT_TRUE(engine::Content::ReadFile("server/options.json", text));
    // The sample holds the options themselves, so they are wrapped under an "options" key: the
    // preferences open that group before reading.
    auto reply = std::make_shared<core::JsonNode>(core::JsonNode::object());
    std::string error;
    ASSERT_TRUE(core::ParseJson(text, (*reply)["options"], error)) << error;
    JsonPrefs prefs{std::shared_ptr<const core::JsonNode>(reply)};
    prefs.BeginGroup("options");
    // The two hooks would carry matchmaker rules and page settings to other parts of the game.
    // They are replaced by empty ones while the catalogue loads.
    core::HookSwap rules(GameDataOptions::setMatchmakerRules, [](const core::JsonNode*) {});
    core::HookSwap pages(GameDataOptions::disableDynamicPage, [](std::string_view) {});
    ASSERT_TRUE(GameData::LoadServerOptions(prefs));
}

class TankBotJGAcrossClientsTest : public TankBotAcrossClientsTest {
protected:
    void SetUp() override {
        // Both hooks are set before the common SetUp uses them, so the catalogue is there for the
        // bots made in it.
        catalogue = [] { LoadOptions(); };
        instantiate = [](Vector3 where) { InstantiateBotTank<TankBotControllerJG>(where); };
        ASSERT_NO_FATAL_FAILURE(TankBotAcrossClientsTest::SetUp());
    }
};

TEST_F(TankBotJGAcrossClientsTest, ABotTakenOverStartsFromItsCatalogueValuesWithoutItsEffects) {
    using Type = VehicleEffect::ParameterType;
    using Mod = VehicleEffect::ModifierType;
    // A copy, so it can be read outside Bob's turn as the current client.
    const auto info = clients.As(1, [&] { return GameData::vehicleInfos->at(6); });
    float speed = 0;
    float damage = 0;
    // Parameters that are not listed stay 0, which is also what the bot falls back on.
    for (const auto& [parameter, value] : info.baseParams) {
        speed = parameter == VehicleInfo::VehicleParameter::Speed ? value : speed;
        damage = parameter == VehicleInfo::VehicleParameter::Damage ? value : damage;
    }
    // Taken before the effect is applied, so that the sum of 50 can be checked as a plain
    // difference.
    const int attack = clients.As(0, [&] { return Bot(0)->Attack(); });
    clients.As(0, [&] {
        Bot(0)->ApplyEffect(VehicleEffect(0, Type::Attack, Mod::Sum, 50, 30, 0, BonusItem::BonusType::Attack,
                                          IECellIcons::IEIcon::None, 0));
    });
    // The effect must have reached Bob's copy before the handover; otherwise finding no effects
    // afterwards would prove nothing.
    ASSERT_TRUE(
        clients.TickUntil([&] { return clients.As(1, [&] { return Bot(1)->Effects().size() == 1; }); }, 30))
        << log.Text();
    EXPECT_EQ(clients.As(0, [&] { return Bot(0)->Attack(); }), attack + 50)
        << "a pick-up's effect acts as a consumable's";
    // Spoiled by hand, so that the right values after the handover can only have been written by
    // the bot's new start.
    clients.As(1, [&] {
        Bot(1)->data->takenDamageRatio = 0.5F;
        Bot(1)->data->speed = 1;
    });
    ASSERT_NO_FATAL_FAILURE(HandOverToBob());
    clients.As(1, [&] {
        TankBotController* copy = Bot(1);
        EXPECT_TRUE(copy->Effects().empty());
        EXPECT_FLOAT_EQ(copy->data->takenDamageRatio, 1);
        EXPECT_FLOAT_EQ(copy->data->speed, speed);
        EXPECT_EQ(copy->data->attack, static_cast<int>(damage));
    });
}

class TankBotConsumablesTest : public TankBotAcrossClientsTest {
protected:
    static constexpr int COUNTED = 41;

    void SetUp() override {
        // The consumable has to be in the catalogue before the bots are made, hence ahead of the
        // common SetUp.
        catalogue = [] { battle::testing::AddToCatalogue(battle::testing::Consumable(COUNTED)); };
        ASSERT_NO_FATAL_FAILURE(TankBotAcrossClientsTest::SetUp());
        clients.As(0, [&] {
            TankBotController* bot = Bot(0);
            // Two pieces in the bot's store and the same two handed to the vehicle, with a pause
            // of 1 second between attempts, short enough for the test to wait out.
            bot->consumables.consumablesDic = {{COUNTED, 2}};
            bot->InitConsumables({{COUNTED, 2}});
            bot->consumables.botBehaviourType.periodOfUse = 1;
        });
    }
    std::map<std::int32_t, std::int32_t> Left() {
        return clients.As(0, [&] { return Bot(0)->consumables.consumablesDic; });
    }
    bool Cooling() {
        return clients.As(0, [&] { return Bot(0)->consumables.consumablesCooling; });
    }
    void Try() {
        clients.As(0, [&] { Bot(0)->consumables.TryToUseConsumable(); });
    }
};

TEST_F(TankBotConsumablesTest, AConsumableIsUsedAsOftenAsABattleAllowsAndThenTheBotTriesNoMore) {
    Try();
    EXPECT_EQ(Left(), (std::map<std::int32_t, std::int32_t>{{COUNTED, 1}}));
    EXPECT_TRUE(Cooling());
    // The second attempt falls within the pause and is not even made, so the count stays at 1.
    Try();
    EXPECT_EQ(Left().at(COUNTED), 1) << "cooling: no attempt";
    // Just over the period of 1 second. The consumable's own reload takes longer, so the next
    // attempt finds the bot willing but the item not ready, and only starts a new pause.
    ASSERT_TRUE(TickSeconds(1.2));
    EXPECT_FALSE(Cooling()) << "the loadout's period ran out";
    Try();
    EXPECT_EQ(Left().at(COUNTED), 1) << "still reloading: nothing used, the period runs again";
    EXPECT_TRUE(Cooling());

    // Long enough for both the item's reload and the pause to end, so this attempt uses the last
    // piece.
    ASSERT_TRUE(TickSeconds(11));
    Try();
    EXPECT_TRUE(Left().empty()) << "the second use removes the entry";
    // Five times the usual pause, so cooling that still holds cannot be the ordinary one.
    ASSERT_TRUE(TickSeconds(5));
    EXPECT_TRUE(Cooling()) << "nothing left to use: cooling for the rest of the battle";
}

}  // namespace
