/*
 * Drives real engines through hand-fed frames and checks what scripts, systems and delayed
 * destructions make of them. Small scripts record their turns through pointers or members the test
 * sets, so a Frame call leaves behind counts or an order to compare. Objects are made without
 * naming an engine and belong to the one current at that moment, so a test with two engines
 * depends on the order in which it makes them. Several tests run one frame first to get their
 * scripts going, then change something and compare the next frame.
 */
#include "engine/loop/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectWorld.h"

namespace engine {
namespace {

struct Counts {
    int updates = 0;
    int disabled = 0;
    int destroyed = 0;
};

struct Counter : Script {
    Counts* counts = nullptr;
    void Update() override { ++counts->updates; }
    void OnDisable() override { ++counts->disabled; }
    void OnDestroy() override { ++counts->destroyed; }
};

// `counts` is set after AddComponent returns but before a frame runs, so Update finds it non-null.
// Counters given the same Counts add into the same numbers.
Counter* MakeCounter(const char* name, Counts& counts) {
    auto* counter = GameObject::Create(name)->AddComponent<Counter>();
    counter->counts = &counts;
    return counter;
}

TEST(EngineLifetime, TheLastLiveEngineIsCurrentInWhateverOrderTheyEnd) {
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(&Engine::Current(), second.get());
    EXPECT_EQ(&ObjectWorld::Current(), second.get());

    first.reset();
    EXPECT_EQ(&Engine::Current(), second.get()) << "an older engine ending leaves the newer one current";
    EXPECT_EQ(&ObjectWorld::Current(), second.get());

    second.reset();
    // Exists is asked here because Current would make an engine when none is left.
    EXPECT_FALSE(Engine::Exists());
    EXPECT_FALSE(ObjectWorld::Exists());
    Engine third;
    EXPECT_EQ(&Engine::Current(), &third);
}

TEST(EngineLifetime, AnEngineEndingWhileAnotherIsCurrentTearsDownOnlyItsOwnObjects) {
    // Declared before both engines, so the counts are still there when the teardown of `newer` at
    // the end of the test calls OnDisable and OnDestroy.
    Counts oldCounts, keptCounts;
    auto older = std::make_unique<Engine>();
    // Each engine's only script sits first in its engine's update list.
    Ref<Counter> old = MakeCounter("old", oldCounts);
    older->Frame(0.02);
    // Made only now: "old" had to be created while `older` was current, and "kept" has to land in
    // this engine.
    Engine newer;
    MakeCounter("kept", keptCounts);
    newer.Frame(0.02);

    // `newer` is current while `older` tears down. Both scripts have index 0 in their own lists,
    // so a removal that went to the current engine's list would hit the place of "kept".
    older.reset();

    EXPECT_FALSE(old);
    EXPECT_EQ(oldCounts.disabled, 1);
    EXPECT_EQ(oldCounts.destroyed, 1);
    newer.Frame(0.02);
    // One update from each of this engine's two frames.
    EXPECT_EQ(keptCounts.updates, 2) << "the newer engine's update list is untouched";
    EXPECT_EQ(keptCounts.disabled, 0);
}

// GetSystem constructs a system from the engine alone; keeping that pointer lets a test see which
// engine made it.
struct Harbour : Engine::System {
    explicit Harbour(Engine& engine) : owner(&engine) {}
    Engine* owner;
};

struct Lighthouse : Engine::System {
    explicit Lighthouse(Engine& engine) : owner(&engine) {}
    Engine* owner;
};

TEST(EngineTime, TheSmoothedFrameTimeStartsAtTheFirstFrameAndFollowsALongerFrameByAFifth) {
    Engine engine;
    // TimeState starts its average at -1 to mark that no frame has run; the reader gives 0 for
    // that.
    EXPECT_EQ(Time::smoothDeltaTime(), 0) << "no frame yet";
    engine.Frame(0.02);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02F);
    engine.Frame(0.12);
    // The average moves a fifth of the way to the new frame: 0.02 + (0.12 - 0.02) / 5 = 0.04. The
    // frame's own delta stays 0.12, being under the default maximum of a third of a second.
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.04F);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.12F);
}

// The place GetSystem remembers is one per kind and shared by all engines, so it can be wrong for
// the engine being asked. This test makes it wrong on purpose and checks that the lookup still
// ends at the right system.
TEST(EngineSystems, EachKindIsMadeOncePerEngineHoweverTheAsksInterleave) {
    Engine first;
    // In `first`, Harbour takes place 0 and Lighthouse place 1.
    Harbour& harbour = first.GetSystem<Harbour>();
    Lighthouse& lighthouse = first.GetSystem<Lighthouse>();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(&first.GetSystem<Harbour>(), &harbour);
        EXPECT_EQ(&first.GetSystem<Harbour>(), &harbour) << "asked twice in a row";
        EXPECT_EQ(&first.GetSystem<Lighthouse>(), &lighthouse);
    }
    EXPECT_EQ(harbour.owner, &first);
    EXPECT_EQ(lighthouse.owner, &first);

    Engine second;
    // Asked in the opposite order, so here Lighthouse takes place 0 and Harbour place 1. Asking
    // `first` for Lighthouse afterwards finds Harbour at the remembered place 0 and has to search.
    EXPECT_EQ(second.GetSystem<Lighthouse>().owner, &second);
    EXPECT_EQ(second.GetSystem<Harbour>().owner, &second);
    EXPECT_EQ(&first.GetSystem<Lighthouse>(), &lighthouse)
        << "the other engine's asks leave this one's alone";
    EXPECT_EQ(&first.GetSystem<Harbour>(), &harbour);
    // Each engine holds the kinds at other places; asked in turn, each still gives its own.
    Harbour& secondHarbour = second.GetSystem<Harbour>();
    // Harbour is at place 1 in `second` and 0 in `first`, so each ask leaves a remembered place
    // that is wrong for the next one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(&second.GetSystem<Harbour>(), &secondHarbour);
        EXPECT_EQ(&first.GetSystem<Harbour>(), &harbour);
    }
}

// Asks, at its own turn, which of the others' Update is still to come.
struct Asker : Script {
    std::vector<Script*> others;
    std::vector<bool> due;
    GameObject* wake = nullptr;
    void Update() override {
        if (wake != nullptr)
            wake->SetActive(true);
        due.clear();
        for (Script* other : others)
            due.push_back(Engine::Current().UpdateDue(*other));
        // Its own turn is the one running, and UpdateDue counts that as due, so the last entry is
        // true.
        due.push_back(Engine::Current().UpdateDue(*this));
    }
};

TEST(EngineUpdate, AScriptsUpdateIsDueFromItsTurnToTheEndOfTheRunItWasListedFor) {
    Engine engine;
    Counts counts;
    Counter* before = MakeCounter("Before", counts);
    auto* asker = GameObject::Create("Asker")->AddComponent<Asker>();
    Counter* after = MakeCounter("After", counts);
    Counter* late = MakeCounter("Late", counts);
    // Inactive before the first frame, so it has no part in a run until the asker wakes it in the
    // middle of the second.
    late->gameObject()->SetActive(false);
    engine.Frame(0.02);
    asker->wake = late->gameObject();
    // Filled only after the first frame; the second one gives four answers, for these three in
    // order and then for the asker itself.
    asker->others = {before, after, late};
    engine.Frame(0.02);
    EXPECT_EQ(asker->due, (std::vector<bool>{false, true, false, true}))
        << "the one before is done, the one after to come, one woken in the run waits for the next";
    EXPECT_FALSE(engine.UpdateDue(*after)) << "outside the run";
}

// Takes, at its own turn, the turns of the others (and its own) while `taking`.
struct Taker : Script {
    std::vector<Script*> others;
    std::vector<bool> taken;
    bool taking = true;
    int updates = 0;
    void Update() override {
        ++updates;
        taken.clear();
        if (!taking)
            return;
        for (Script* other : others)
            taken.push_back(Engine::Current().TakeUpdate(*other));
        // Taking the running turn answers true but leaves no mark, since TakeUpdate marks only
        // places past the current one.
        taken.push_back(Engine::Current().TakeUpdate(*this));
    }
};

TEST(EngineUpdate, ATakenTurnIsSkippedInThatRunAloneAndOnlyATurnStillToComeIsTaken) {
    Engine engine;
    Counts before;
    Counts after;
    Counter* first = MakeCounter("Before", before);
    auto* taker = GameObject::Create("Taker")->AddComponent<Taker>();
    Counter* next = MakeCounter("After", after);
    taker->others = {first, next};
    engine.Frame(0.02);
    EXPECT_EQ(taker->taken, (std::vector<bool>{false, true, true}))
        << "the one before has had its turn; the one after and the taker's own are due";
    EXPECT_EQ(before.updates, 1);
    EXPECT_EQ(after.updates, 0) << "its turn was taken";
    // `next` is still listed, but no run is under way, so there is no turn to take.
    EXPECT_FALSE(engine.TakeUpdate(*next)) << "outside the run";
    taker->taking = false;
    engine.Frame(0.02);
    EXPECT_EQ(taker->updates, 2) << "taking its own running turn leaves its next one";
    EXPECT_EQ(before.updates, 2);
    EXPECT_EQ(after.updates, 1) << "a turn is taken for one run";
}

// Notes its turn in the frame's order.
struct Turn : Script {
    std::vector<int>* order = nullptr;
    int id = 0;
    void Update() override { order->push_back(id); }
};

// Leaving and rejoining each frame keeps opening holes near the front of the list and adding
// entries at its end, so the order has to survive the list being closed up again and again.
TEST(EngineUpdate, ScriptsLeavingAndComingBackEveryFrameUpdateOnceAFrameInTheOrderTheyJoined) {
    Engine engine;
    std::vector<int> order;
    std::vector<Turn*> turns;
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i) {
        auto* turn = GameObject::Create("Turn")->AddComponent<Turn>();
        turn->order = &order;
        turn->id = i;
        turns.push_back(turn);
        expected.push_back(i);
    }
    engine.Frame(0.02);
    for (int frame = 0; frame < 20; ++frame) {
        // The first in turn leaves and comes back, behind the others; every third frame one more stays out.
        const int moved = expected.front();
        expected.erase(expected.begin());
        turns[static_cast<size_t>(moved)]->gameObject()->SetActive(false);
        turns[static_cast<size_t>(moved)]->gameObject()->SetActive(true);
        expected.push_back(moved);
        // Six scripts drop out over the 20 frames, which leaves two of the eight taking turns.
        if (frame % 3 == 2 && expected.size() > 2) {
            turns[static_cast<size_t>(expected.front())]->gameObject()->SetActive(false);
            expected.erase(expected.begin());
        }
        order.clear();
        engine.Frame(0.02);
        EXPECT_EQ(order, expected) << "frame " << frame;
    }
}

// Notes its turn, and at it puts the listed scripts to sleep or wakes them.
struct Sleeper : Script {
    std::vector<int>* order = nullptr;
    int id = 0;
    std::vector<std::pair<Script*, bool>> tell;
    void Update() override {
        // Noted before the telling, so a script that puts itself to sleep still shows up in that
        // frame.
        order->push_back(id);
        for (auto [script, asleep] : tell)
            Engine::Current().SetUpdateAsleep(*script, asleep);
        // Told once only, so the frame after shows whether the sleep or waking lasts by itself.
        tell.clear();
    }
};

TEST(EngineUpdate, AnAsleepScriptIsPassedOverInItsPlaceAndWakesToItsOwnTurn) {
    struct Case {
        const char* what;
        // Who of the three tells the middle one, and what; -1 for nobody.
        int teller;
        // The state the middle one is told to take; it begins the case in the opposite one.
        bool asleep;
        std::vector<int> thisFrame;
        std::vector<int> nextFrame;
    };
    const Case cases[] = {
        {"put to sleep before its turn", 0, true, {0, 2}, {0, 2}},
        {"putting itself to sleep", 1, true, {0, 1, 2}, {0, 2}},
        {"put to sleep after its turn", 2, true, {0, 1, 2}, {0, 2}},
        {"woken before its turn", 0, false, {0, 1, 2}, {0, 1, 2}},
        {"woken after its turn", 2, false, {0, 2}, {0, 1, 2}},
        {"left asleep", -1, false, {0, 2}, {0, 2}},
    };
    for (const Case& c : cases) {
        Engine engine;
        std::vector<int> order;
        Sleeper* sleepers[3];
        for (int i = 0; i < 3; ++i) {
            sleepers[i] = GameObject::Create("Sleeper")->AddComponent<Sleeper>();
            sleepers[i]->order = &order;
            sleepers[i]->id = i;
        }
        engine.Frame(0.02);
        const bool startsAsleep = !c.asleep;
        if (startsAsleep) {
            engine.SetUpdateAsleep(*sleepers[1], true);
            // A whole run with the script asleep, so the cases that wake it start from a sleep
            // that has already outlasted a run.
            engine.Frame(0.02);
        }
        if (c.teller >= 0)
            sleepers[c.teller]->tell = {{sleepers[1], c.asleep}};
        order.clear();
        engine.Frame(0.02);
        EXPECT_EQ(order, c.thisFrame) << c.what;
        order.clear();
        engine.Frame(0.02);
        EXPECT_EQ(order, c.nextFrame) << c.what;
    }
}

// The sleep mark sits beside the script's entry in the list and has to move with it. Once 0, 2 and
// 4 are closed out, the list is 1, 3, 5, 6, 7, and the sleepers have gone from places 6 and 7 to 3
// and 4.
TEST(EngineUpdate, AnAsleepScriptStaysAsleepInItsPlaceAsTheListClosesAndIsListedAwakeWhenItComesBack) {
    Engine engine;
    std::vector<int> order;
    std::vector<Sleeper*> sleepers;
    for (int i = 0; i < 8; ++i) {
        sleepers.push_back(GameObject::Create("Sleeper")->AddComponent<Sleeper>());
        sleepers.back()->order = &order;
        sleepers.back()->id = i;
    }
    engine.Frame(0.02);
    engine.SetUpdateAsleep(*sleepers[6], true);
    engine.SetUpdateAsleep(*sleepers[7], true);
    // Three of eight leave: the list closes its holes after this frame's run.
    for (int i : {0, 2, 4})
        sleepers[static_cast<size_t>(i)]->SetEnabled(false);
    order.clear();
    engine.Frame(0.02);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5}));
    // 4 rejoins at the end, behind the sleeping 6 and 7. Waking 7 then has to find it at its new
    // place, and 6 has to stay silent.
    sleepers[4]->SetEnabled(true);
    engine.SetUpdateAsleep(*sleepers[7], false);
    order.clear();
    engine.Frame(0.02);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 7, 4})) << "the closed list keeps who sleeps";
    // Leaving the list drops the sleep mark, so 6 comes back awake without being told.
    sleepers[6]->SetEnabled(false);
    sleepers[6]->SetEnabled(true);
    order.clear();
    engine.Frame(0.02);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 7, 4, 6})) << "back in the list, awake, behind the others";
}

TEST(EngineDestroy, EachDelayedDestructionWaitsItsOwnTimeWhateverTheOrderTheyWereAskedIn) {
    Engine engine;
    Ref<GameObject> late(GameObject::Create("Late"));
    Ref<GameObject> soon(GameObject::Create("Soon"));
    Ref<GameObject> now(GameObject::Create("Now"));
    // Asked for longest delay first, so a queue that waited on its oldest entry would hold up the
    // other two. The delays count from time 0, as no frame has run yet.
    Object::Destroy(late.get(), 0.25F);
    Object::Destroy(soon.get(), 0.05F);
    Object::Destroy(now.get());
    engine.Frame(0.02);
    EXPECT_FALSE(now) << "at the end of the frame";
    EXPECT_TRUE(soon);
    EXPECT_TRUE(late);
    engine.Frame(0.02);
    engine.Frame(0.02);
    EXPECT_FALSE(soon) << "at 0.06 s";
    EXPECT_TRUE(late);
    // Three frames have run; nine more bring the time to 12 * 0.02 = 0.24, just short of 0.25.
    for (int i = 0; i < 9; ++i)
        engine.Frame(0.02);
    EXPECT_TRUE(late) << "at 0.24 s";
    engine.Frame(0.02);
    EXPECT_FALSE(late) << "at 0.26 s";
}

}  // namespace
}  // namespace engine
