/*
 * Plays bot ships through whole battles on two simulated clients, the first of them the master,
 * and checks what each client sees. The fixture builds the sea, the navigation mesh and two
 * players' ships; RaiseBot and SpawnBot then add a bot from the master's side. The clients advance
 * together by ticks, and code that touches one client's objects or room mostly runs inside
 * clients.As for that client. The tests cover sailing and shooting, stopping, hand-overs of the
 * master, removal during the spawn, critical hits and consumables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/bots/ShipBotAI.h"
#include "game/battle/bots/ShipBotController.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/ItemRoomTestSupport.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/battle/vehicles/weapons/ShellTB.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/tasks/CoroutineController.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/VariablesCollectionData.h"

namespace {

using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::Value;
using Slot = BotAI::RoutineSlot;

// A bot's player id is its view id plus 900, here 905. RaiseBot and the tests with several bots
// repeat that sum, so the offset must change everywhere together.
constexpr int BOT_VIEW = 5;
constexpr int BOT_ID = BOT_VIEW + 900;

// A channel of sea 400 wide running north from z = -150 to 650, an island across its middle (x -120..120,
// z 185..215) with a passage on either side, on both clients, each with its navigation mesh. The master
// (client 0) has its ship far up the channel; Bob (client 1) waits at z = 400, beyond the island.
class ShipBotTest : public battle::testing::TwoClientsWithShips {
protected:
    VehicleController* ann = nullptr;
    VehicleController* bob = nullptr;
    const Vector3 annAt{150, 0, 620};
    const Vector3 bobAt{0, 0, 400};

    void SetUp() override {
        // Assigned before the base SetUp so that the scene is there when the clients start. The
        // island's box spans y -1 to 11, so it stands through the water's surface and blocks both
        // ships and shells.
        scene = [] {
            Block("Sea", "Water", Vector3(0, -1, 250), Vector3(400, 1, 800));
            Block("Island", "Terrain", Vector3(0, 5, 200), Vector3(240, 12, 30));
            engine::GameObject::Create("ShellHitDispatcher")->AddComponent<ShellHitDispatcher>();
        };
        ASSERT_NO_FATAL_FAILURE(TwoClientsWithShips::SetUp());
        // Needs the finished scene, so it follows the base SetUp. The random seeds are fixed, 7
        // and 8, so that the clients draw different numbers but each run repeats the last.
        for (std::size_t i = 0; i < 2; ++i)
            clients.As(i, [&] {
                GameData::SetMode(GameData::GameMode::Team);
                MiscTools::random->Seed(static_cast<std::uint32_t>(i + 7));
                // The mesh is built for a hull 8 wide and 30 long under the same name that
                // RaiseBot spawns; the two names must agree for the bot to find a mesh that fits
                // it.
                const std::map<std::string, engine::Bounds> ships{
                    {"01_DR_bot", engine::Bounds(Vector3(0, 3, 0), Vector3(8, 6, 30))}};
                ASSERT_TRUE(MapNavMesh::Build(*engine::SceneManager::GetActiveScene(), ships));
            });
        // Ann's ship is in the room before Bob joins, so his client has to receive it as a late
        // arrival.
        ann = SpawnOwn(0, "Ann", annAt);
        ASSERT_TRUE(Join(1));
        bob = SpawnOwn(1, "Bob", bobAt);
        ASSERT_TRUE(ann && bob);
        ASSERT_TRUE(AllInPlay(2));
    }

    static void Block(const std::string& name, const char* layer, Vector3 centre, Vector3 size) {
        auto* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(centre);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
    }

    // The master announces a bot ship of that personality at the channel's south end, facing north.
    void RaiseBot(BotBehaviours behaviour, int view = BOT_VIEW, float x = 0) {
        // The record carries the figures the tests count on: a rate of fire of 30 a minute is a
        // reload of 2 seconds, and a damage ratio of 1 leaves hits unscaled.
        auto record = battle::testing::Record("Bot", 1);
        record->playerId = view + 900;
        record->speed = 30;
        record->attack = 100;
        record->rof = 30;
        record->takenDamageRatio = 1;
        clients.As(0, [&] {
            // The fields go by position, with no names, so their order and their types matter.
            // That is why the personality and the whole numbers are sent explicitly as 32-bit
            // integers.
            Array data{std::string("01_DR_bot"),
                       Value::Custom(TankData::TYPE_CODE, *record),
                       static_cast<std::int32_t>(behaviour),
                       1e12,
                       std::int32_t{1},
                       BattleValues::FromVector3(Vector3(x, 0, 0)),
                       BattleValues::FromQuaternion(engine::Quaternion::identity())};
            EXPECT_TRUE(BotSpawnEvent::Raise(view, data));
        });
    }
    // Waits until both clients hold the bot in play.
    ::testing::AssertionResult SpawnBot(BotBehaviours behaviour, int view = BOT_VIEW, float x = 0) {
        RaiseBot(behaviour, view, x);
        const int id = view + 900;
        const bool inPlay = clients.TickUntil(
            [&] {
                // The brain is made at the very end of the spawn, so a copy that is available and
                // has a brain has been through JoinBattle. Both clients must reach that point
                // within 900 ticks.
                for (std::size_t i = 0; i < 2; ++i) {
                    ShipBotController* bot = Bot(i, id);
                    if (bot == nullptr || !bot->IsAvailable() || bot->ShipBot() == nullptr)
                        return false;
                }
                return true;
            },
            900);
        // The collected log goes into the failure, since a spawn that hangs leaves no other trace
        // here.
        if (!inPlay)
            return ::testing::AssertionFailure() << log.Text();
        // The test's sea carries nothing: the bot floats where it sails.
        for (std::size_t i = 0; i < 2; ++i)
            clients.As(i, [&] { Bot(i, id)->CachedRigidbody()->SetUseGravity(false); });
        return ::testing::AssertionSuccess();
    }

    // Gives null both when the client has no such vehicle yet and when the vehicle is not a bot
    // ship, so it can be polled while a spawn is under way.
    ShipBotController* Bot(std::size_t i, int id = BOT_ID) {
        return dynamic_cast<ShipBotController*>(Vehicle(i, id));
    }
    void HandOverToBob() {
        clients.As(0, [&] {
            // Rooms count actors from 1 and the fixture counts clients from 0, so actor 2 is Bob
            // on client 1. The same 2 is his ship's player id in Vehicle(0, 2).
            ASSERT_TRUE(Room(0).SetMasterClient(2));
            Dispatcher::Send<EventId::SwitchMasterFromMe>();
        });
        ASSERT_TRUE(
            clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).IsMasterClient(); }); }));
        // One more tick after Bob's room names him master lets his client act on the change before
        // a test looks at its bots.
        ASSERT_TRUE(clients.Tick());
    }
    Vector3 Position(std::size_t i, VehicleController& vehicle) {
        return clients.As(i, [&] { return vehicle.transform()->position(); });
    }
    // A slot with no controller counts as finished, so a brain that was never started and one that
    // has stopped look the same to AllRoutines.
    static CoroutineState Of(const BotAI& brain, Slot slot) {
        const CoroutineController* controller = brain.Controller(slot);
        return controller ? controller->state() : CoroutineState::Finished;
    }
    static bool AllRoutines(const BotAI& brain, CoroutineState state) {
        for (std::size_t s = 0; s < BotAI::ROUTINE_COUNT; ++s)
            if (Of(brain, static_cast<Slot>(s)) != state)
                return false;
        return true;
    }
};

TEST_F(ShipBotTest, ABotSailsAroundTheIslandToItsTargetAndShellsIt) {
    // One goal for the whole run.
    clients.As(0, [] { BotSettings::Instance()->findingPosDelaysAgressor = {60, 60}; });
    ASSERT_TRUE(SpawnBot(BotBehaviours::Agressor));
    ShipBotController* master = Bot(0);
    ShipBotAI* brain = master->ShipBot();
    // Bob's copy has a brain too, but with no routine behind it.
    EXPECT_EQ(Bot(1)->ShipBot()->Controller(Slot::Aiming), nullptr)
        << "the other client's brain never starts";
    ASSERT_TRUE(TickSeconds(0.2));
    EXPECT_EQ(brain->Target(), Vehicle(0, 2)) << "the aggressor goes for the closest enemy";
    const engine::NavMeshPath& path = brain->Path;
    ASSERT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete);
    bool roundTheIsland = false;
    // The island covers z 185 to 215 and x -120 to 120. A corner beyond 120 to either side and
    // within 35 of the island's long edges shows a turn round its end, whichever side the bot
    // picks.
    for (const Vector3& corner : path.corners())
        roundTheIsland = roundTheIsland || (std::abs(corner.x) > 120 && corner.z > 150 && corner.z < 250);
    EXPECT_TRUE(roundTheIsland) << "the path turns past an end of the island";

    // Read on Bob's own client, which owns his ship, before and after the run.
    const int bobArmor = clients.As(1, [&] { return bob->Armor(); });
    bool aground = false;
    float farthest = 0;
    float worstReplay = 0;
    for (int frame = 0; frame < static_cast<int>(Seconds(40)); ++frame) {
        ASSERT_TRUE(clients.Tick());
        const Vector3 at = Position(0, *master);
        // Tests the ship's position, a single point, against the island's outline on each frame,
        // so even a short crossing is caught.
        aground = aground || (std::abs(at.x) < 120 && at.z > 185 && at.z < 215);
        farthest = std::max(farthest, at.z);
        // Compared once every 60 frames, and only after the first 2 seconds, which leaves Bob's
        // copy time to start following the stream.
        if (frame % 60 == 0 && frame > static_cast<int>(Seconds(2)))
            worstReplay = std::max(worstReplay, (Position(1, *Bot(1)) - at).magnitude());
    }
    EXPECT_FALSE(aground) << "the bot never sails through the island";
    EXPECT_GT(farthest, 250) << "past the island";
    EXPECT_LT(worstReplay, 20) << "Bob's copy follows the master's ship";
    EXPECT_LT(clients.As(1, [&] { return bob->Armor(); }), bobArmor) << "Bob's ship was hit";
    EXPECT_GT(LinesWith("fired a salvo"), 0);
}

TEST_F(ShipBotTest, AFighterHoldsItsStopWhileItsTargetStaysInItsSightsAndSailsOnOnceItLeaves) {
    // The weakest ship is the fighter's target: Bob's.
    clients.As(1, [&] {
        bob->SetArmor(500);
        bob->SetArmor();
    });
    // Moved to z = 150, on the bot's side of the island, so nothing stands between them.
    clients.As(1, [&] { bob->transform()->SetPosition(Vector3(0, 0, 150)); });
    ASSERT_TRUE(SpawnBot(BotBehaviours::Fighter));
    ShipBotAI* brain = Bot(0)->ShipBot();
    // Waits for the state itself, since the moment at which the fighter gets its target into its
    // sights depends on how it sails.
    ASSERT_TRUE(clients.TickUntil([&] { return brain->CurrentState() == brain->StopState(); },
                                  static_cast<int>(Seconds(20))))
        << "a fighter with its target in its sights stops";
    EXPECT_EQ(brain->Target(), Vehicle(0, 2));

    // The stop again, with the sights held on the target: past the longest stay of 9 s the stop holds,
    // its routine watching, until the target leaves the sights.
    clients.As(1, [&] { bob->transform()->SetPosition(Vector3(0, 0, 1500)); });
    ASSERT_TRUE(TickSeconds(1));
    ShipBotController* bot = Bot(0);
    clients.As(0, [&] {
        brain->SetState(brain->StopState(), false);
        // With the aiming routine paused, nothing overwrites the target given to the aiming
        // controller on the next line.
        brain->Controller(Slot::Aiming)->Pause();
        bot->GetAimingController()->SetTarget(Vehicle(0, 2));
    });
    // Ten seconds is more than the longest stay of 9, so a stop that ended by time alone would be
    // over by now.
    ASSERT_TRUE(TickSeconds(10));
    EXPECT_EQ(brain->CurrentState(), brain->StopState());
    EXPECT_TRUE(brain->UpdatingRoutineRunning());
    // While it stops, the bot's path routine is paused, not finished, so it can pick up again when
    // the bot sails on.
    EXPECT_EQ(Of(*brain, Slot::PathUpdating), CoroutineState::Paused);

    clients.As(0, [&] { bot->GetAimingController()->SetTarget(nullptr); });
    // Three ticks are enough only if the watching routine looks at the sights nearly every frame.
    EXPECT_TRUE(clients.TickUntil([&] { return brain->CurrentState() == brain->NormalState(); }, 3))
        << "out of its sights, the bot sails on";
    EXPECT_EQ(Of(*brain, Slot::PathUpdating), CoroutineState::Running);
}

TEST_F(ShipBotTest, AHandOverMovesTheBrainToTheNewMasterAndStopsTheOldOne) {
    ASSERT_TRUE(SpawnBot(BotBehaviours::Agressor));
    ASSERT_TRUE(TickSeconds(3));
    // A gun of 30 shots a minute, half reloaded a second after a shot: one reload a frame, not two.
    clients.As(0, [&] { Bot(0)->weapons.at(GunShellInfo::ShellType::Usual).RegisterShot(); });
    ASSERT_TRUE(TickSeconds(1));
    // At 30 shots a minute a reload takes 2 seconds, so after 1 second it is at 0.5. Counted twice
    // a frame it would already be full, well outside the margin of 0.05.
    EXPECT_NEAR(clients.As(0, [&] { return Bot(0)->WeaponReloadingProgress(); }), 0.5F, 0.05F);
    // The old master keeps this same brain after the hand-over, so the pointer can still be read
    // at the end of the test.
    ShipBotAI* old = Bot(0)->ShipBot();
    ASSERT_EQ(Of(*old, Slot::Aiming), CoroutineState::Running);
    // Kept only to compare addresses: the hand-over deletes this brain, so it must not be
    // dereferenced afterwards.
    ShipBotAI* follower = Bot(1)->ShipBot();

    // Written out here without HandOverToBob, because the checks below must come before the next
    // tick: one frame later the freeze would already have run down below its full second.
    clients.As(0, [&] {
        ASSERT_TRUE(Room(0).SetMasterClient(2));
        Dispatcher::Send<EventId::SwitchMasterFromMe>();
    });
    EXPECT_TRUE(AllRoutines(*old, CoroutineState::Finished)) << "the demoted brain's routines stop";
    EXPECT_FALSE(old->UpdatingRoutineRunning());
    EXPECT_FLOAT_EQ(Bot(0)->FreezMoveClone, ShipBotController::FREEZE_AFTER_HAND_OVER);
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).IsMasterClient(); }); }));
    ASSERT_TRUE(clients.Tick());

    ShipBotAI* fresh = Bot(1)->ShipBot();
    ASSERT_NE(fresh, nullptr);
    // The addresses can be compared safely because the new brain is allocated while the old one
    // still exists.
    EXPECT_NE(fresh, follower) << "the new master makes a brain of its own";
    // The base class must point to the new brain as well, or it would go on using a deleted one.
    EXPECT_EQ(Bot(1)->BotAI(), fresh);
    EXPECT_TRUE(AllRoutines(*fresh, CoroutineState::Running));

    // Measured on the new master, since its copy is the one that now decides where the ship goes.
    const Vector3 before = Position(1, *Bot(1));
    ASSERT_TRUE(TickSeconds(6));
    EXPECT_EQ(fresh->CurrentState(), fresh->NormalState()) << "entered a second after the start";
    EXPECT_TRUE(Bot(0)->IsAvailable() && Bot(1)->IsAvailable());
    const Vector3 after = Position(1, *Bot(1));
    EXPECT_GT((after - before).magnitude(), 20) << "the new master sails it";
    EXPECT_LT((Position(0, *Bot(0)) - after).magnitude(), 20) << "the old master's copy follows";
    EXPECT_TRUE(AllRoutines(*old, CoroutineState::Finished));
}

// Three bots in mid-battle when the master hands over: on the new master every one has a running brain of
// its own and sails on, and each stays in play on both clients.
TEST_F(ShipBotTest, AHandOverMidBattleKeepsEveryBotAliveAndSailing) {
    const std::vector<int> views{BOT_VIEW, BOT_VIEW + 1, BOT_VIEW + 2};
    // The bots start side by side at x = -100, 0 and 100, and SpawnBot waits for each one to be in
    // play before the next is announced.
    for (std::size_t k = 0; k < views.size(); ++k)
        ASSERT_TRUE(SpawnBot(BotBehaviours::Agressor, views[k], -100.0F + 100.0F * static_cast<float>(k)));
    ASSERT_TRUE(TickSeconds(3));
    ASSERT_NO_FATAL_FAILURE(HandOverToBob());
    std::vector<Vector3> before;
    for (int view : views) {
        ShipBotController* bot = Bot(1, view + 900);
        ASSERT_NE(bot, nullptr);
        ASSERT_NE(bot->ShipBot(), nullptr);
        // Checked straight after the hand-over and for each bot in turn, so one that was passed
        // over shows up by its id.
        EXPECT_TRUE(AllRoutines(*bot->ShipBot(), CoroutineState::Running)) << "bot " << view + 900;
        before.push_back(Position(1, *bot));
    }
    ASSERT_TRUE(TickSeconds(8));
    for (std::size_t k = 0; k < views.size(); ++k) {
        const int id = views[k] + 900;
        EXPECT_TRUE(Bot(0, id)->IsAvailable() && Bot(1, id)->IsAvailable()) << "bot " << id;
        // More than 20 units in 8 seconds separates a bot that is under way from one merely
        // drifting or standing still.
        EXPECT_GT((Position(1, *Bot(1, id)) - before[k]).magnitude(), 20) << "bot " << id << " sails on";
    }
}

// A bot that goes while it spawns, as a battle left at once takes its last bots along, goes before its brain is
// made: no copy of it, the master's included, was due a brain yet, so none reports a missing one.
TEST_F(ShipBotTest, ABotGoneWhileItSpawnsReportsNoMissingBrain) {
    // Counts error lines with the text that OnDestroy logs, so changing that message there would
    // make this test pass without testing anything.
    const auto missing = [&] {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& line) {
            return line.type == engine::LogType::Error &&
                   line.message.find("shipBotAI is null") != std::string::npos;
        });
    };
    // RaiseBot and not SpawnBot, because SpawnBot returns only once the brains exist, and this
    // test needs the time before that.
    RaiseBot(BotBehaviours::Target);
    ASSERT_TRUE(clients.TickUntil([&] { return Bot(0) != nullptr && Bot(1) != nullptr; }, 60));
    ASSERT_EQ(Bot(1)->ShipBot(), nullptr) << "its spawn is under way";
    // Bob's copy goes first and the master's second, so that each one's report, if there were any,
    // can be told apart. The two ticks let the destruction run its course.
    clients.As(1, [&] { engine::Object::Destroy(Bot(1)->gameObject()); });
    ASSERT_TRUE(clients.Tick(2));
    EXPECT_EQ(missing(), 0) << "the other client's copy";
    // The master's spawn must still be unfinished after those ticks, or the second half would test
    // an ordinary removal.
    ASSERT_EQ(Bot(0)->ShipBot(), nullptr);
    clients.As(0, [&] { engine::Object::Destroy(Bot(0)->gameObject()); });
    ASSERT_TRUE(clients.Tick(2));
    EXPECT_EQ(missing(), 0) << "the master's copy";
}

// One shell of the shooter's, fired on client i from abeam at the bot's crit zone, where the zone reaches out
// of the hull's side.
bool FireAtCritZone(engine::testing::Lockstep& clients, std::size_t i, VehicleController* shooter,
                    ShipBotController* bot) {
    return clients.As(i, [&] {
        const engine::Transform* zone = bot->transform()->Find("Cols/CritZone");
        const auto* box = zone ? zone->gameObject()->GetComponent<engine::BoxCollider>() : nullptr;
        auto* ship = dynamic_cast<ShipController*>(shooter);
        if (box == nullptr || ship == nullptr)
            return false;
        // The middle of the zone's outer face on its local x side, half the box's width from the
        // centre: a box 4 wide puts the point 2 out.
        const Vector3 at = zone->TransformPoint(box->center() + Vector3(box->size().x / 2, 0, 0));
        // Fired from this close, the gun shoots straight.
        std::vector<VariablesCollectionFloatItem>& tuning =
            ship->VehicleParameters()->variablesCD->floatsArray;
        // The old entry is removed before the new one is added, so only one value for this
        // distance remains. At 300 it is far longer than the 40 from which the shell starts.
        std::erase_if(tuning, [](const VariablesCollectionFloatItem& item) {
            return item.floatType == VariablesCollectionFloatEnum::ShellDistanceDirectShot;
        });
        tuning.push_back({VariablesCollectionFloatEnum::ShellDistanceDirectShot, 300});
        ship->SetTargetAimPoint(at);
        auto* object = engine::GameObject::Create("Shell_1");
        // Starts 40 to the bot's right, on the same side as the exposed face, so the shell does
        // not have to cross the hull first.
        object->transform()->SetPosition(at + bot->transform()->right() * 40);
        auto* shell = object->AddComponent<ShellTB>();
        shell->speed = 500;
        // Inactive until Activate has given the shell its shooter, damage and target, so it does
        // not fly or hit anything half set up.
        object->SetActive(false);
        shell->Activate(*ship, 100, BattleController::HitMask(), 0, 0, 40, bot->PlayerId(),
                        GunShellInfo::ShellType::Usual);
        // Turned last, so this heading holds whatever Activate did to the shell's direction.
        object->transform()->LookAt(at);
        return true;
    });
}

TEST_F(ShipBotTest, AShipShellsCriticalHitTurnsTheBotOnTheShooter) {
    ASSERT_TRUE(SpawnBot(BotBehaviours::Agressor));
    ShipBotAI* brain = Bot(0)->ShipBot();
    ASSERT_TRUE(FireAtCritZone(clients, 0, ann, Bot(0)));
    // No tick has passed since the shot, so this still shows the choice made before the hit, and
    // the change below can only come from the hit.
    EXPECT_NE(brain->Target(), ann) << "the aggressor first goes for the closest enemy";
    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("takes a critical hit"); }, 30)) << log.Text();
    EXPECT_TRUE(log.Contains(
        core::Format("[BotBehaviour] {0} takes a critical hit from Vehicle_{1} and goes after it.",
                     Bot(0)->gameObject()->name(), ann->PlayerId())))
        << log.Text();
    EXPECT_EQ(brain->Target(), ann);
    EXPECT_EQ(brain->CurrentState(), brain->RevengeState());
}

// Bob's client decides his shell's hit, but the bot's brain drives it only on the master's client: the
// critical hit reaches that brain there, and the brain that merely follows on Bob's client is left alone.
// A claim of a critical hit by a shooter whom the sender does not run is dropped.
TEST_F(ShipBotTest, ACriticalHitByAPlayerWhoIsNotTheMasterReachesTheMastersBrain) {
    ASSERT_TRUE(SpawnBot(BotBehaviours::Agressor));
    ShipBotAI* brain = Bot(0)->ShipBot();
    ASSERT_NE(brain->CurrentState(), brain->RevengeState());

    // Bob's client names Ann as the shooter, though her ship is run by client 0. The message is
    // sent by hand because Bob's own game would only report his own hits.
    clients.As(1, [&] {
        Bot(1)->PhotonView()->RPC(VehicleController::CRIT_HIT_METHOD, engine::rooms::RpcTarget::MasterClient,
                                  {ann->PlayerId()});
    });
    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("Dropped a critical hit"); }, 30)) << log.Text();
    EXPECT_TRUE(log.Contains(core::Format(
        "[VehicleController] Dropped a critical hit on bot {0} from actor 2, who does not run its shooter.",
        BOT_ID)))
        << log.Text();
    // The dropped claim must leave the brain's state alone; only then does the real hit below
    // prove anything.
    EXPECT_NE(brain->CurrentState(), brain->RevengeState());

    ASSERT_TRUE(FireAtCritZone(clients, 1, bob, Bot(1)));
    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("takes a critical hit"); }, 30)) << log.Text();
    // Half a second more gives a second report time to arrive, since the check below wants exactly
    // one.
    ASSERT_TRUE(TickSeconds(0.5));
    EXPECT_EQ(
        LinesWith(core::Format("[BotBehaviour] {0} takes a critical hit from Vehicle_{1} and goes after it.",
                               Bot(0)->gameObject()->name(), bob->PlayerId())),
        1)
        << log.Text();
    // Compared with client 0's copy of Bob's ship: the two clients hold separate objects for the
    // same player.
    EXPECT_EQ(brain->Target(), Vehicle(0, bob->PlayerId())) << "the master's copy of Bob's ship";
    EXPECT_EQ(brain->CurrentState(), brain->RevengeState());
    EXPECT_NE(Bot(1)->ShipBot()->CurrentState(), Bot(1)->ShipBot()->RevengeState());
}

}  // namespace

namespace {

// Two consumables in the catalogue: one counted down with each use, one with a lifetime, which is not.
class ShipBotConsumablesTest : public ShipBotTest {
protected:
    static constexpr int COUNTED = 41;
    static constexpr int LASTING = 42;

    void SetUp() override {
        // Set before the base SetUp so that both consumables are in the catalogue before a battle
        // begins and the bot is spawned.
        catalogue = [] {
            battle::testing::AddToCatalogue(battle::testing::Consumable(COUNTED));
            battle::testing::AddToCatalogue(
                battle::testing::Consumable(LASTING, "None", false, R"("lifetime": 30)"));
        };
        ASSERT_NO_FATAL_FAILURE(ShipBotTest::SetUp());
        ASSERT_TRUE(SpawnBot(BotBehaviours::Target));
    }
    // The bot's loadout for this life, with the slots of its battle consumables.
    void Loadout(const std::map<std::int32_t, std::int32_t>& counts) {
        clients.As(0, [&] {
            ShipBotController* bot = Bot(0);
            // Replaces whatever the bot drew at its spawn, so a test knows its exact uses.
            // InitConsumables must be given the same ids, or GetConsumable would not find them.
            bot->consumablesDic = counts;
            bot->InitConsumables(std::map<int, int>(counts.begin(), counts.end()));
            bot->consumablesCooling = false;
            // With a period of 0 the cool-down is just the extra 5 seconds.
            bot->botBehaviourType.periodOfUse = 0;
        });
    }
    bool Cooling() {
        return clients.As(0, [&] { return Bot(0)->consumablesCooling; });
    }
    std::map<std::int32_t, std::int32_t> Left() {
        return clients.As(0, [&] { return Bot(0)->consumablesDic; });
    }
};

TEST_F(ShipBotConsumablesTest, UsesCountDownAndTheLastOneKeepsTheBotCoolingForTheRestOfItsLife) {
    const auto ready = [&](int id) {
        return clients.As(0, [&] { return Bot(0)->GetConsumable(id)->ReadyForUse(); });
    };
    Loadout({{LASTING, 1}});
    // Calls the attempt directly, without the delay after a hit, so its result can be read at
    // once. The 2 is Bob as the attacker.
    clients.As(0, [&] { Bot(0)->TryToUseConsumable(2); });
    EXPECT_FALSE(ready(LASTING)) << "used";
    EXPECT_EQ(Left(), (std::map<std::int32_t, std::int32_t>{{LASTING, 1}}))
        << "a lasting one is never counted";
    EXPECT_TRUE(Cooling());
    // The cool-down is 0 + 5 seconds, so it has ended after 6.
    ASSERT_TRUE(TickSeconds(6));
    EXPECT_FALSE(Cooling()) << "the cool-down of the loadout's period and 5 s ran out";

    // A hit makes the bot try a second or three later.
    Loadout({{COUNTED, 1}});
    clients.As(0, [&] { Bot(0)->OurVehicleTakeDamage(2); });
    // Nothing is used at the moment of the hit, because the attempt is at least 1 second away.
    EXPECT_EQ(Left().size(), 1u);
    // The longest possible delay is 3 seconds, so 3.5 covers whatever the random draw gives.
    ASSERT_TRUE(TickSeconds(3.5));
    EXPECT_TRUE(Left().empty()) << "the last use removes the entry";
    // Six times the normal 5 seconds, so a cool-down that was still running would have ended long
    // ago.
    ASSERT_TRUE(TickSeconds(30));
    EXPECT_TRUE(Cooling()) << "nothing left to use: cooling for the rest of its life";
}

TEST_F(ShipBotConsumablesTest, OnlyAConsumablesEffectActsOnABotShip) {
    using Type = VehicleEffect::ParameterType;
    using Mod = VehicleEffect::ModifierType;
    const auto attackAfter = [&](BonusItem::BonusType source) {
        return clients.As(0, [&] {
            ShipBotController* bot = Bot(0);
            // Attack is set back to 100 for each source, so the two calls do not build on each
            // other.
            bot->SetAttack(100);
            bot->EffectItself(
                VehicleEffect(0, Type::Attack, Mod::Sum, 50, 0, 0, source, IECellIcons::IEIcon::None, 0),
                false);
            return bot->Attack();
        });
    };
    // The same bonus of 50 is offered both times and only its source differs: 100 stays 100 for
    // the pick-up and becomes 150 for the consumable.
    EXPECT_EQ(attackAfter(BonusItem::BonusType::Attack), 100) << "a pick-up's effect";
    EXPECT_EQ(attackAfter(BonusItem::BonusType::Consumable), 150);
}

}  // namespace
