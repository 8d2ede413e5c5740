/*
 * Drives the shared bot brain through a small simulated battle and reads back its state, target,
 * state stack and routine states. A bot comes into play in a fixed order: spawn event, spawns
 * finished, brain initialised and set on the vehicle, bot reanimated, first second elapsed. After
 * that a test acts on the brain by direct calls, by dispatcher events or by letting time pass. The
 * brain under test fills in the kind-specific parts with counters, so what the tests see comes
 * from the shared base, its states and its personalities.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/Value.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/bots/BotAI.h"
#include "game/battle/bots/BotBehaviour.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/bots/BotState.h"
#include "game/battle/rules/BonusItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/CoroutineController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/VariablesCollectionData.h"

namespace {

using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;
using Slot = BotAI::RoutineSlot;

// A kind brain that only counts: every routine of its own advances a counter per frame, and each state
// routine records its start.
class CountingBrain final : public BotAI {
public:
    using BotAI::BotAI;

    // Frames run so far, by routine name; the state routines count here beside the three of the
    // kind itself. Reading a name that never ran adds it with 0, so a test may ask before the
    // routine's first step.
    std::map<std::string, int> steps;
    // One entry for each start of a state routine, in order. The tests read it right after
    // SetState, without a tick, because the routine's body has by then run to its first yield.
    std::vector<std::string> started;
    // Entries into a state, not changes of the current state pointer: Init makes Normal current
    // and leaves this at 0, and the entry a second after the start makes it 1.
    int stateChanges = 0;
    int paths = 0;
    int shots = 0;

    engine::Routine CheckingIfStuck() override { return Count("stuck"); }
    engine::Routine FindingPosition() override { return Count("position"); }
    engine::Routine PathUpdating() override { return Count("path"); }
    void OnStateChange() override { ++stateChanges; }
    Vector3 FindRandomPointNearPosition(Vector3 position, int) override { return position; }
    void Move(bool) override {}
    void Move(float speed, float rotSpeed) override {
        SetSpeed(speed);
        SetRotation(rotSpeed);
    }
    engine::Routine NormalStateUpdating() override { return StateRoutine("Normal"); }
    engine::Routine OneShotStateUpdating() override { return StateRoutine("OneShotKill"); }
    engine::Routine RevengeStateUpdating() override { return StateRoutine("Revenge"); }
    engine::Routine StopStateUpdating() override { return StateRoutine("Stop"); }
    engine::Routine StuckStateUpdating() override { return StateRoutine("Stuck"); }
    engine::Routine TakingBonusStateUpdating() override { return StateRoutine("TakingBonus"); }
    bool RotateToWaypoint() override { return true; }
    engine::Routine Fire() override {
        ++shots;
        // Makes this function a coroutine; without a coroutine keyword it would have to return a
        // Routine made elsewhere. As nothing is yielded, a shot is over in its first step.
        co_return;
    }
    // Reports success with no path behind it, so callers carry on as if one had been found.
    // PathUpdating here never calls it, so a count above 0 comes from the shared code.
    bool FindPath() override {
        ++paths;
        return true;
    }
    void FindPositionToMove() override {}

private:
    // The name is taken by value because the coroutine outlives the call: a reference would point
    // to the temporary string made from the literal, which is gone before the second frame. The
    // loop has no end of its own, so a counter that stands still means the routine was paused or
    // stopped from outside.
    engine::Routine Count(std::string name) {
        while (true) {
            ++steps[name];
            co_yield nullptr;
        }
    }
    engine::Routine StateRoutine(std::string name) {
        // Recorded ahead of the loop, so a restart adds an entry while a resumed or continuing
        // routine adds none.
        started.push_back(name);
        while (true) {
            ++steps[name];
            co_yield nullptr;
        }
    }
};

// The master alone in its room with its own ship (player 1, team 0) and another player's (player 2,
// team 1); bots come from the bot spawn event as the master raises it.
class BotAITest : public battle::testing::TwoShipsInRoom<> {
protected:
    BotSettings* settings = nullptr;
    // Owns the brains; the vehicles and the tests hold plain pointers to them. With unique_ptr
    // those pointers stay valid when the vector grows, which matters where one test makes several
    // brains.
    std::vector<std::unique_ptr<CountingBrain>> brains;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        SpawnBoth(0, 1);
        // A fatal failure inside SpawnBoth returns only from SpawnBoth, so without this check the
        // lines below would dereference ships that may not exist.
        if (HasFatalFailure())
            return;
        Float(*mine);
        Float(*other);
        // No test hands this component to a brain: Init finds it by itself, and fails once its
        // object is destroyed.
        settings = engine::GameObject::Create("BotSettings")->AddComponent<BotSettings>();
        // No target by distance unless a test asks for it.
        settings->stopSqrDistanceToOtherVehicles = {0, 0};
        // Equal ends take the chance out of a drawn range: {3, 3} gives a stuckTime of 3 in every
        // brain.
        settings->timesToStuck = {3, 3};
        settings->findingTargetDelaysTarget = {2, 2};
        settings->seekingBonusDelays = {1, 1};
        // The mode is static and outlives the fixture, so it is set anew for each test. Team is
        // the starting point; the tests about countrymen switch to Deathmatch themselves.
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Team);
    }
    void TearDown() override {
        // The brains go while the battle they refer to still stands. Left to the fixture's
        // destructor, they would outlive the base TearDown.
        brains.clear();
        TwoShipsInRoom::TearDown();
    }

    // This map has no sea to hold a ship up, and distances must stay as a test set them.
    static void Float(VehicleController& vehicle) {
        if (engine::Rigidbody* body = vehicle.CachedRigidbody())
            body->SetUseGravity(false);
    }
    // A bot of the master at the position, with its record's country and its removal time.
    VehicleController* SpawnBot(int viewId, Vector3 position, int team = 1, BotBehaviours behaviour = {},
                                double kickAt = 1e12, const std::string& country = "ru") {
        auto record = battle::testing::Record("Bot" + std::to_string(viewId), team);
        // Keeps bot player ids clear of the two ships' 1 and 2: view 5 becomes player 905 and view
        // 6 becomes 906.
        record->playerId = viewId + 900;
        record->country = country;
        // The elements have no keys, so their order and exact types are the contract with the
        // spawn code; the casts fix the integer type each Value holds. The removal time is the
        // fourth: the default 1e12 keeps a bot in play for a whole test, while 0.0 has already
        // passed.
        Array data{std::string("01_DR_battle"),
                   Value::Custom(TankData::TYPE_CODE, *record),
                   static_cast<std::int32_t>(behaviour),
                   kickAt,
                   std::int32_t{1},
                   BattleValues::FromVector3(position),
                   BattleValues::FromQuaternion(engine::Quaternion::identity())};
        // The event is handled before this call returns, which is why the vehicle can be looked up
        // at once. If the spawn fails the lookup gives null, and the caller gets that null to
        // assert on.
        RoomEvents::CallEvent(2, StringTable{{"botPhotonId", std::int32_t{viewId}}, {"data", data}}, 0);
        VehicleController* bot = Vehicle(viewId + 900);
        if (bot != nullptr)
            Float(*bot);
        return bot;
    }
    // A brain of its own for the bot, initialised with the personality.
    CountingBrain* Brain(VehicleController& bot, BotBehaviours behaviour = BotBehaviours::Target) {
        // A second brain for the same vehicle takes the first one's place on it, but the first
        // lives on in the vector until it is cleared. The tests that compare personalities or hand
        // a bot over use this.
        brains.push_back(std::make_unique<CountingBrain>(bot));
        CountingBrain* brain = brains.back().get();
        EXPECT_TRUE(brain->Init(behaviour));
        bot.SetBotAI(brain);
        return brain;
    }
    // A bot in play with a started brain, past its first second.
    CountingBrain* StartedBot(int viewId, Vector3 position, BotBehaviours behaviour = BotBehaviours::Target) {
        VehicleController* bot = SpawnBot(viewId, position, 1, behaviour);
        // The ASSERT macros return without a value and so cannot stand in a function that returns
        // a pointer; the check is an EXPECT with its own null return, and callers assert on the
        // result.
        EXPECT_NE(bot, nullptr);
        if (bot == nullptr)
            return nullptr;
        // The spawn has to be finished and the brain set on the vehicle before ReanimateBot, since
        // it is through the vehicle that the start reaches the brain.
        battle::testing::FinishSpawns(t);
        CountingBrain* brain = Brain(*bot, behaviour);
        bot->ReanimateBot();
        // 1.1 s carries the bot just past the 1 s START_DELAY. A brain from here is therefore in
        // Normal, with one "Normal" already in its start list and one state change counted.
        t.TickSeconds(BotAI::START_DELAY + 0.1);
        return brain;
    }
    // Needs a brain that has been started: until then Controller gives null and there is nothing
    // to ask.
    static CoroutineState Of(const BotAI& brain, Slot slot) { return brain.Controller(slot)->state(); }
    void Damage(int victim, int attacker) {
        // The victim's id is the first element and the attacker's the third. The others stay the
        // same for every hit, as the tests vary only who hit whom.
        EventInfo_U hit(Array{std::int32_t{victim}, std::int32_t{50}, std::int32_t{attacker}, std::int32_t{0},
                              std::int32_t{1}, BattleValues::FromVector3(Vector3())});
        // The handlers run inside Send, so the bot's answer to a hit can be checked on the next
        // line without a tick.
        Dispatcher::Send<EventId::TankTakesDamage>(hit);
    }
};

TEST_F(BotAITest, InitDrawsItsTunablesAndMakesTheRecordsPersonalityCurrent) {
    settings->stopSqrDistanceToOtherVehicles = {50, 50};
    VehicleController* bot = SpawnBot(5, Vector3(0, 0, 0));
    ASSERT_NE(bot, nullptr);
    const std::vector<std::pair<BotBehaviours, BotBehaviour* (BotAI::*)() const>> cases{
        {BotBehaviours::Target, &BotAI::TargetBehaviour},
        {BotBehaviours::Fighter, &BotAI::FighterBehaviour},
        {BotBehaviours::Agressor, &BotAI::AgressorBehaviour},
        {BotBehaviours::Tutorial, &BotAI::TutorialBehaviour}};
    for (const auto& [behaviour, personality] : cases) {
        // Made on the stack, not set on the vehicle and never started, so everything checked below
        // was done by Init alone.
        CountingBrain brain(*bot);
        ASSERT_TRUE(brain.Init(behaviour));
        EXPECT_EQ(brain.CurrentBehaviour(), (brain.*personality)()) << static_cast<int>(behaviour);
        EXPECT_FLOAT_EQ(brain.StopSqrDistanceToOtherVehicles(), 50);
        EXPECT_FLOAT_EQ(brain.stuckTime, 3);
        EXPECT_EQ(brain.CurrentState(), brain.NormalState()) << "current, but not entered";
        EXPECT_EQ(brain.stateChanges, 0);
    }
    CountingBrain unknown(*bot);
    // 7 is none of the four values tried above. Init still succeeds and falls back to the Target
    // personality instead of leaving the brain without one.
    ASSERT_TRUE(unknown.Init(static_cast<BotBehaviours>(7)));
    EXPECT_EQ(unknown.CurrentBehaviour(), unknown.TargetBehaviour());

    // Takes effect at once, so the next Init already finds no tunables. The fixture's settings
    // pointer must not be used after this.
    engine::Object::DestroyImmediate(settings->gameObject());
    CountingBrain without(*bot);
    EXPECT_FALSE(without.Init(BotBehaviours::Target));
    without.StartBot();
    EXPECT_EQ(without.Controller(Slot::Aiming), nullptr) << "a brain without tunables never starts";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "BotSettings wasn't loaded!"));
}

TEST_F(BotAITest, TheFirstSecondRunsEveryRoutineAndThenNormalSetsThePattern) {
    VehicleController* bot = SpawnBot(5, Vector3(0, 0, 0));
    ASSERT_NE(bot, nullptr);
    battle::testing::FinishSpawns(t);
    CountingBrain* brain = Brain(*bot);
    bot->ReanimateBot();
    // Half of START_DELAY: the nine routines already run while the state entry is still waiting.
    // The next 0.6 s bring the total to 1.1 s and so past it.
    t.TickSeconds(0.5);
    EXPECT_TRUE(brain->started.empty()) << "no state routine in the first second";
    EXPECT_GT(brain->steps["path"], 0);
    t.TickSeconds(0.6);
    EXPECT_EQ(brain->started, std::vector<std::string>{"Normal"});
    EXPECT_EQ(brain->stateChanges, 1);
    // Asks for "not paused" instead of "running", which also admits a routine that has ended by
    // itself, as the one-shot search does once it has found a victim.
    for (std::size_t i = 0; i < BotAI::ROUTINE_COUNT; ++i)
        EXPECT_NE(Of(*brain, static_cast<Slot>(i)), CoroutineState::Paused) << i;
}

TEST_F(BotAITest, EachStateHoldsItsRoutinesAndRestartsItsStateRoutine) {
    CountingBrain* brain = StartedBot(5, Vector3(0, 0, 0));
    ASSERT_NE(brain, nullptr);
    constexpr auto R = CoroutineState::Running;
    constexpr auto P = CoroutineState::Paused;
    struct Case {
        BotState* (BotAI::*state)() const;
        std::string routine;
        // In the order of BotAI::RoutineSlot.
        std::vector<CoroutineState> pattern;
    };
    // Read a row against the slots: Revenge holds 0, 1, 2 and 4, the searches for bonus, vehicle,
    // one-shot victim and target, and lets the other five run. Aiming and Shooting run in every
    // row. The order of rows counts too: Normal must resume all that the rows before it held, and
    // the last two enter Stop twice in a row.
    const std::vector<Case> cases{
        {&BotAI::RevengeState, "Revenge", {P, P, P, R, P, R, R, R, R}},
        {&BotAI::StopState, "Stop", {P, P, R, P, R, P, P, R, R}},
        {&BotAI::StuckState, "Stuck", {P, R, R, R, R, P, P, R, R}},
        {&BotAI::OneShotKillState, "OneShotKill", {P, P, P, R, P, R, R, R, R}},
        {&BotAI::NormalState, "Normal", {R, R, R, R, R, R, R, R, R}},
        {&BotAI::StopState, "Stop", {P, P, R, P, R, P, P, R, R}},
        {&BotAI::StopState, "Stop", {P, P, R, P, R, P, P, R, R}},
    };
    for (const Case& c : cases) {
        brain->started.clear();
        // Nothing is saved, so the stack stays empty and no earlier state can come back in place
        // of the one asked for.
        brain->SetState((brain->*c.state)(), false);
        EXPECT_EQ(brain->started, std::vector<std::string>{c.routine}) << "entering again restarts it";
        for (std::size_t i = 0; i < BotAI::ROUTINE_COUNT; ++i)
            EXPECT_EQ(Of(*brain, static_cast<Slot>(i)), c.pattern[i]) << c.routine << " routine " << i;
    }

    // Held routines stand still until the next state resumes them.
    t.Tick();
    // The last row left the bot in Stop, which holds PathUpdating (slot 6). Its count must stand
    // still while that of the Stop routine goes on growing.
    const int path = brain->steps["path"];
    const int stop = brain->steps["Stop"];
    t.TickSeconds(0.5);
    EXPECT_EQ(brain->steps["path"], path);
    EXPECT_GT(brain->steps["Stop"], stop);
    brain->SetState(brain->NormalState(), false);
    t.TickSeconds(0.5);
    EXPECT_GT(brain->steps["path"], path);
    // Read after the change to Normal: if the old routine had been left running beside the new
    // one, this count would still rise.
    const int stopped = brain->steps["Stop"];
    t.TickSeconds(0.2);
    EXPECT_EQ(brain->steps["Stop"], stopped) << "the Stop routine was replaced";
}

TEST_F(BotAITest, TemporaryStatesReturnThroughTheStack) {
    CountingBrain* brain = StartedBot(5, Vector3(0, 0, 0));
    ASSERT_NE(brain, nullptr);
    auto* bonusObject = engine::GameObject::Create("Bonus");
    auto* bonus = bonusObject->AddComponent<BonusItem::BonusItem>();
    // TakingBonus needs a pick-up to stay current. Without one its entry turns back at once, as
    // the end of this test shows.
    brain->SetClosestBonus(bonus);
    struct Step {
        BotState* (BotAI::*state)() const;
        bool save;
        BotState* (BotAI::*expected)() const;
        std::size_t stack;
    };
    // After the seventh step Stop is current and the stack holds, from the bottom, Revenge,
    // TakingBonus, TakingBonus, OneShotKill. The four requests for Normal then take it down from
    // the top: OneShotKill comes back, each TakingBonus is dropped for Normal, and Revenge comes
    // back last, leaving the stack empty.
    const std::vector<Step> steps{
        {&BotAI::RevengeState, false, &BotAI::RevengeState, 0},
        {&BotAI::OneShotKillState, true, &BotAI::OneShotKillState, 1},
        // Without saving, the interrupted state comes back in place of the asked one.
        {&BotAI::NormalState, false, &BotAI::RevengeState, 0},
        {&BotAI::TakingBonusState, true, &BotAI::TakingBonusState, 1},
        {&BotAI::TakingBonusState, true, &BotAI::TakingBonusState, 2},
        {&BotAI::OneShotKillState, true, &BotAI::OneShotKillState, 3},
        {&BotAI::StopState, true, &BotAI::StopState, 4},
        {&BotAI::NormalState, false, &BotAI::OneShotKillState, 3},
        // Normal over a saved TakingBonus drops it.
        {&BotAI::NormalState, false, &BotAI::NormalState, 2},
        {&BotAI::NormalState, false, &BotAI::NormalState, 1},
        {&BotAI::NormalState, false, &BotAI::RevengeState, 0},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        brain->SetState((brain->*steps[i].state)(), steps[i].save);
        EXPECT_EQ(brain->CurrentState(), (brain->*steps[i].expected)()) << "step " << i;
        EXPECT_EQ(brain->botStateStack.size(), steps[i].stack) << "step " << i;
    }
    EXPECT_EQ(brain->positionToMove, bonusObject->transform()->position());

    // The pick-up gone: TakingBonus sends the bot straight back, and only that state's entry runs.
    engine::Object::DestroyImmediate(bonusObject);
    brain->started.clear();
    // Revenge is current here. The save pushes it, the entry finds no pick-up, and the return pops
    // it again, all within this one call, so the stack ends as empty as it began.
    brain->SetState(brain->TakingBonusState(), true);
    EXPECT_EQ(brain->CurrentState(), brain->RevengeState());
    EXPECT_TRUE(brain->botStateStack.empty());
    EXPECT_EQ(brain->started, std::vector<std::string>{"Revenge"});
}

TEST_F(BotAITest, OnlyAMasterWithItsOwnVehicleChangesStates) {
    CountingBrain* brain = StartedBot(5, Vector3(0, 0, 0));
    ASSERT_NE(brain, nullptr);
    engine::Object::DestroyImmediate(mine->gameObject());
    ASSERT_EQ(BattleController::MyVehicle(), nullptr);
    brain->SetState(brain->StopState(), true);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());
    brain->SetState(nullptr, false);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());
    // The first request asked to save. A refusal has to come before the push, or Normal would be
    // left on the stack for a later return.
    EXPECT_TRUE(brain->botStateStack.empty());
}

TEST_F(BotAITest, TheClosestEnemyBecomesTheTargetOnlyWithinTheStopDistance) {
    // These are squares: 100 means 10 units. At 30 away the square is 900 and the enemy is only
    // remembered as the closest; at 9 it is 81 and the enemy becomes the target.
    settings->stopSqrDistanceToOtherVehicles = {100, 100};
    mine->transform()->SetPosition(Vector3(30, 0, 0));
    other->transform()->SetPosition(Vector3(-30, 0, 0));
    VehicleController* bot = SpawnBot(5, Vector3(0, 0, 0), 1);
    ASSERT_NE(bot, nullptr);
    CountingBrain* brain = Brain(*bot);
    // Player 2 shares the bot's team; player 1 and player 1 alone is an enemy, 30 away: too far.
    EXPECT_EQ(brain->GetClosestEnemyVehicle(), mine);
    EXPECT_EQ(brain->ClosestEnemyVehicle(), mine);
    EXPECT_EQ(brain->Target(), nullptr);
    mine->transform()->SetPosition(Vector3(9, 0, 0));
    std::vector<VehicleController*> changes;
    brain->TargetChanged.Add([&](VehicleController* target) { changes.push_back(target); });
    EXPECT_EQ(brain->GetClosestEnemyVehicle(), mine);
    EXPECT_EQ(brain->Target(), mine);
    brain->GetClosestEnemyVehicle();
    EXPECT_EQ(changes, std::vector<VehicleController*>{mine}) << "raised on a change only";

    mine->SetIsAvailable(false);
    EXPECT_EQ(brain->GetClosestEnemyVehicle(), nullptr);
    EXPECT_EQ(brain->ClosestEnemyVehicle(), nullptr);
    EXPECT_EQ(brain->Target(), mine) << "no candidate leaves the target";
}

TEST_F(BotAITest, InDeathmatchAPreferringBotSkipsBotsAndSparesItsCountrymen) {
    GameData::SetMode(GameData::GameMode::Deathmatch);
    mine->data->country = "ru";
    other->data->country = "de";
    // Both bots are on team 0, yet the first may target the second: in Deathmatch a shared team
    // spares nobody, and only the country counts.
    VehicleController* bot = SpawnBot(5, Vector3(0, 0, 0), 0, BotBehaviours::Target, 1e12, "ru");
    VehicleController* near = SpawnBot(6, Vector3(5, 0, 0), 0, BotBehaviours::Target, 1e12, "de");
    ASSERT_TRUE(bot && near);
    battle::testing::FinishSpawns(t);
    ASSERT_TRUE(near->IsAvailable());
    // Placed again after the spawns have ticked, so that the distances are exact: 5 to the other
    // bot and 20 to each ship. The tie between the ships is intended.
    bot->transform()->SetPosition(Vector3(0, 0, 0));
    near->transform()->SetPosition(Vector3(5, 0, 0));
    mine->transform()->SetPosition(Vector3(20, 0, 0));
    other->transform()->SetPosition(Vector3(20, 0, 0));
    CountingBrain* brain = Brain(*bot);
    BotBehaviour* personality = brain->CurrentBehaviour();

    // The preference is otherwise drawn at random. It is set by hand here, and no time passes
    // afterwards in which it could be drawn again.
    personality->HumanTargetPreference = false;
    EXPECT_EQ(brain->GetClosestEnemyVehicle(), near);
    personality->HumanTargetPreference = true;
    // Player 1 shares the bot's country and has not attacked it; player 2 is the nearest human.
    EXPECT_EQ(brain->GetClosestEnemyVehicle(), other) << "the nearest human who is no countryman";
    // The list holds player ids. With 1 in it, player 1 no longer counts as a countryman and ties
    // with player 2 at 20 units.
    personality->broAttackers.push_back(1);
    EXPECT_EQ(brain->GetClosestEnemyVehicle(), mine) << "equal distances: the earlier in the registry";

    // The other bot is the weakest with 10 against 100, but a preferring bot passes over it and is
    // left with the two equal humans. Player 1 is still listed as an attacker and so still a
    // candidate.
    mine->SetArmor(100);
    other->SetArmor(100);
    near->SetArmor(10);
    EXPECT_EQ(brain->FindWeakestEnemyVehicle(), mine) << "equal armour: the earlier in the registry";
    personality->HumanTargetPreference = false;
    EXPECT_EQ(brain->FindWeakestEnemyVehicle(), near);
}

TEST_F(BotAITest, EachPersonalityChoosesItsTargetItsOwnWay) {
    mine->SetArmor(100);
    VehicleController* near = SpawnBot(6, Vector3(5, 0, 0), 0);
    VehicleController* bot = SpawnBot(5, Vector3(0, 0, 0), 1);
    ASSERT_TRUE(near && bot);
    battle::testing::FinishSpawns(t);
    bot->transform()->SetPosition(Vector3(0, 0, 0));
    near->transform()->SetPosition(Vector3(5, 0, 0));
    // Player 2 is on the bot's team, which leaves two enemies: a near one 5 away and player 1 at
    // 40. As the nearest is not the weakest, the choices of the personalities can be told apart.
    mine->transform()->SetPosition(Vector3(40, 0, 0));

    CountingBrain* target = Brain(*bot, BotBehaviours::Target);
    target->CurrentBehaviour()->FindTarget();
    EXPECT_EQ(target->Target(), nullptr) << "the easy bot leaves it to distance, one-shots and revenge";

    CountingBrain* fighter = Brain(*bot, BotBehaviours::Fighter);
    fighter->CurrentBehaviour()->FindTarget();
    EXPECT_EQ(fighter->Target(), mine) << "the weakest";

    CountingBrain* agressor = Brain(*bot, BotBehaviours::Agressor);
    agressor->CurrentBehaviour()->FindTarget();
    EXPECT_EQ(agressor->Target(), nullptr) << "no search of its own";
    // Fills in the closest enemy that the next line picks up. It does not set the target itself,
    // because the fixture's stop distance is 0.
    agressor->GetClosestEnemyVehicle();
    agressor->CurrentBehaviour()->FindTarget();
    EXPECT_EQ(agressor->Target(), near) << "the last closest enemy";
    agressor->SetTarget(mine);
    agressor->CurrentBehaviour()->FindTarget();
    EXPECT_EQ(agressor->Target(), mine) << "a target once had is kept";

    CountingBrain* tutorial = Brain(*bot, BotBehaviours::Tutorial);
    tutorial->CurrentBehaviour()->FindTarget();
    EXPECT_EQ(tutorial->Target(), mine) << "the local player's vehicle";
}

TEST_F(BotAITest, AVictimOneShotAwayBecomesTheTargetOnceForTheBotsLife) {
    mine->transform()->SetPosition(Vector3(50, 0, 0));
    // A plain distance, unlike the squared stop distance: player 1 at 50 lies within 60.
    settings->oneShotTargetCheckDistance = 60;
    CountingBrain* brain = StartedBot(5, Vector3(0, 0, 0));
    ASSERT_NE(brain, nullptr);
    // Found after the first second: the bot's start would otherwise return it to Normal.
    // The bot's attack decides; the victim's own attack plays no part.
    mine->data->attack = 0;
    // 500 attack against 400 armour: one hit is enough.
    brain->ThisVehicle()->data->attack = 500;
    mine->SetArmor(400);
    // Waits at most 110 steps of 0.1 s, 11 s in all, and leaves the loop as soon as the state is
    // seen, before more time can change it again.
    for (int i = 0; i < 110 && brain->CurrentState() != brain->OneShotKillState(); ++i)
        t.TickSeconds(0.1);
    ASSERT_EQ(brain->CurrentState(), brain->OneShotKillState());
    EXPECT_EQ(brain->Target(), mine);
    EXPECT_EQ(brain->botStateStack.size(), 1U);
    EXPECT_EQ(Of(*brain, Slot::FindingOneShotEnemy), CoroutineState::Finished);
    // Normal's pattern runs all nine routines, so this would bring the search back if it were
    // merely paused. A finished one has nothing left to resume.
    brain->SetState(brain->NormalState(), false);
    EXPECT_EQ(Of(*brain, Slot::FindingOneShotEnemy), CoroutineState::Finished) << "stays ended";
}

TEST_F(BotAITest, APersonalityAnswersDamageCritsAndTheDeathOfItsTarget) {
    settings->targetBotRevengeChance = 100;
    CountingBrain* brain = StartedBot(5, Vector3(0, 0, 0));
    ASSERT_NE(brain, nullptr);
    const int bot = brain->ThisVehicle()->PlayerId();

    Damage(2, 1);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState()) << "another's damage";
    Damage(bot, 1);
    EXPECT_EQ(brain->CurrentState(), brain->RevengeState());
    EXPECT_EQ(brain->Target(), mine);
    EXPECT_EQ(brain->paths, 1) << "heads for the attacker";
    Damage(bot, 2);
    EXPECT_EQ(brain->Target(), mine) << "no second revenge while in Revenge";

    // The first number is the vehicle killed. (2, 1, 0) leaves the target, player 1, alive; (1, 2,
    // 0) further down is its death and ends the revenge.
    EventInfo_III otherKilled(2, 1, 0);
    Dispatcher::Send<EventId::TankKilled>(otherKilled);
    EXPECT_EQ(brain->CurrentState(), brain->RevengeState());
    EventInfo_III targetKilled(1, 2, 0);
    Dispatcher::Send<EventId::TankKilled>(targetKilled);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());
    EXPECT_EQ(brain->Target(), nullptr);

    brain->CurrentBehaviour()->OnCritHit(other);
    EXPECT_EQ(brain->CurrentState(), brain->RevengeState());
    EXPECT_EQ(brain->Target(), other);
    EventInfo_I left(2);
    Dispatcher::Send<EventId::TankLeftTheGame>(left);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());
    EXPECT_EQ(brain->Target(), nullptr);
}

TEST_F(BotAITest, ACountrymanWhoAttacksIsATargetUntilForgivenAfterTheLastHit) {
    GameData::SetMode(GameData::GameMode::Deathmatch);
    // With no chance of revenge a hit changes neither state nor target, which leaves only the
    // record of who attacked to be seen.
    settings->targetBotRevengeChance = 0;
    // Short, as a battle of an idle player ends after a minute.
    settings->broForgivenessTimeout = 10;
    other->data->country = "de";
    mine->data->country = "ru";
    CountingBrain* brain = StartedBot(5, Vector3(0, 0, 0));
    ASSERT_NE(brain, nullptr);
    BotBehaviour* personality = brain->CurrentBehaviour();
    const int bot = brain->ThisVehicle()->PlayerId();
    EXPECT_TRUE(personality->CheckIfBro(mine));

    Damage(bot, 1);
    EXPECT_FALSE(personality->CheckIfBro(mine));
    // With a timeout of 10 s and hits at 0 and 6 s, the check at 12 s lies past the first hit's
    // end at 10 but before the second's at 16. The last wait goes to 17 s, when forgiveness is
    // due.
    t.TickSeconds(6);
    Damage(bot, 1);
    t.TickSeconds(6);
    EXPECT_FALSE(personality->CheckIfBro(mine)) << "the second hit restarted the timeout";
    brain->SetTarget(mine);
    t.TickSeconds(5);
    EXPECT_TRUE(personality->CheckIfBro(mine));
    EXPECT_FALSE(personality->HasForgivenessTimer(1));
    EXPECT_EQ(brain->Target(), nullptr) << "a forgiven target is let go";

    Damage(bot, 2);
    EXPECT_FALSE(personality->HasForgivenessTimer(2)) << "a foreigner needs no forgiving";
}

TEST_F(BotAITest, APersonalitysTimersEndWithItsBrain) {
    GameData::SetMode(GameData::GameMode::Deathmatch);
    settings->setTargetPreferenceDelay = 0.5F;
    settings->broForgivenessTimeout = 5;
    mine->data->country = "ru";
    CountingBrain* brain = StartedBot(5, Vector3(0, 0, 0));
    ASSERT_NE(brain, nullptr);
    Damage(brain->ThisVehicle()->PlayerId(), 1);
    ASSERT_TRUE(brain->CurrentBehaviour()->HasForgivenessTimer(1));
    // The vehicle lets go of its pointer first, as the next line destroys the brain it points to.
    brain->ThisVehicle()->SetBotAI(nullptr);
    brains.clear();

    // The same seed gives the same first number only if nothing has drawn from the generator in
    // between. The 10 s outlast both the 0.5 s preference delay and the 5 s forgiveness timer, so
    // a surviving preference timer would shift the sequence and make the two numbers differ.
    MiscTools::random->Seed(42);
    t.TickSeconds(10);
    const int drawn = MiscTools::random->Next(0, 1000000);
    MiscTools::random->Seed(42);
    EXPECT_EQ(drawn, MiscTools::random->Next(0, 1000000)) << "no preference draw after the brain went";
}

TEST_F(BotAITest, ARangeMissingFromThePersonalitysTableFallsBackToTheTunables) {
    auto table = std::make_unique<VariablesCollectionData>("TargetBot");
    // The table gives a range for position delays only. The target delay is missing from it and so
    // comes from the settings' {2, 2}, while the ratio of 0.5 turns the chance of 70 into 35.
    table->rangesArray = {{VariablesCollectionRangeEnum::BotFindingPosDelays, Halvo::Range::Range(3, 3)}};
    table->floatsArray = {{VariablesCollectionFloatEnum::BotRatioPlayerTargetPreference, 0.5F}};
    GameDataOptions::targetHumanChance = 70;
    settings->targetBotVCD = table.get();
    settings->findingTargetDelaysTarget = {2, 2};
    VehicleController* bot = SpawnBot(5, Vector3(0, 0, 0));
    ASSERT_NE(bot, nullptr);
    CountingBrain* brain = Brain(*bot);
    EXPECT_FLOAT_EQ(brain->CurrentBehaviour()->FindingPosDelay(), 3);
    EXPECT_FLOAT_EQ(brain->CurrentBehaviour()->FindingTargetDelay(), 2);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "the bot settings' delay is used"));
    EXPECT_EQ(brain->TargetBehaviour()->PlayerTargetChance, 35) << "the table's ratio of the server's chance";
    EXPECT_EQ(brain->FighterBehaviour()->PlayerTargetChance, 70) << "no table: the server's chance";
    const float fire = brain->CurrentBehaviour()->FireDelay();
    EXPECT_GE(fire, 0.075F);
    EXPECT_LE(fire, 0.099F);
    // The table is local to this test and is gone before TearDown runs, so the brains made with it
    // are destroyed here first.
    brains.clear();
}

TEST_F(BotAITest, APassedRemovalTimeExplodesAndRemovesTheBotOnce) {
    std::vector<int> removed;
    // The hook is static and shared by the whole program, and its replacement refers to a local of
    // this test. The previous function is kept so that it can be put back at the end.
    const auto removeBot = BotAI::removeBot.Get();
    BotAI::removeBot = [&](VehicleController& vehicle, bool delay) {
        EXPECT_FALSE(delay);
        removed.push_back(vehicle.PlayerId());
    };
    std::vector<int> exploded;
    Dispatcher::Subscribe<EventId::VehicleExploded>(Dispatcher::Handler<EventId::VehicleExploded>(
        [&](EventInfo_I& info) { exploded.push_back(info.int1); }));
    VehicleController* staying = SpawnBot(5, Vector3(0, 0, 0));
    VehicleController* leaving = SpawnBot(6, Vector3(20, 0, 0), 1, BotBehaviours::Target, 0.0);
    ASSERT_TRUE(staying && leaving);
    // The spawn takes the removal time from the record.
    battle::testing::FinishSpawns(t);
    CountingBrain* stays = Brain(*staying);
    CountingBrain* goes = Brain(*leaving);
    // Every frame asks directly and also runs the bot's update. The replaced hook removes nothing,
    // so the bot is still there each time and a repeated removal would show as a second 906.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(stays->CheckBotLifetime());
        EXPECT_FALSE(goes->CheckBotLifetime());
        goes->MyBotUpdate();
        t.Tick();
    }
    EXPECT_EQ(removed, std::vector<int>{906});
    EXPECT_EQ(std::count(exploded.begin(), exploded.end(), 906), 1);
    EXPECT_FALSE(goes->CheckBotLifetime());
    BotAI::removeBot = removeBot;
}

TEST_F(BotAITest, ADemotedBrainStopsAndAPromotedOneStartsAfresh) {
    CountingBrain* brain = StartedBot(5, Vector3(0, 0, 0));
    ASSERT_NE(brain, nullptr);
    // The routines must end, not pause: a paused one could be resumed by a later state entry,
    // whereas a finished one cannot.
    Dispatcher::Send<EventId::SwitchMasterFromMe>();
    for (std::size_t i = 0; i < BotAI::ROUTINE_COUNT; ++i)
        EXPECT_EQ(Of(*brain, static_cast<Slot>(i)), CoroutineState::Finished) << i;
    EXPECT_FALSE(brain->UpdatingRoutineRunning());
    // Revenge is now certain for a brain that hears of the hit, so staying in Normal shows that
    // the handler is gone.
    settings->targetBotRevengeChance = 100;
    Damage(brain->ThisVehicle()->PlayerId(), 1);
    EXPECT_EQ(brain->CurrentState(), brain->NormalState()) << "no handlers left";

    // The new master's bot controller gives the bot a brain of its own before the bot starts again.
    VehicleController* bot = brain->ThisVehicle();
    CountingBrain* fresh = Brain(*bot);
    EventInfo_B master(false);
    Dispatcher::Send<EventId::NowImMaster>(master);
    // The routines start with the event itself; only the entry into Normal waits for START_DELAY,
    // as at a first start.
    EXPECT_EQ(Of(*fresh, Slot::Aiming), CoroutineState::Running);
    t.TickSeconds(BotAI::START_DELAY + 0.1);
    EXPECT_EQ(fresh->started, std::vector<std::string>{"Normal"});
    // Both brains still exist and belong to the same vehicle, but only the new one is subscribed,
    // so a single hit moves it to Revenge and leaves the old one in Normal.
    Damage(bot->PlayerId(), 1);
    EXPECT_EQ(fresh->CurrentState(), fresh->RevengeState());
    EXPECT_EQ(brain->CurrentState(), brain->NormalState());
}

}  // namespace
