/*
 * Exercises switching between contexts that each hold their own instance of every registered state
 * struct. A test builds several ClientStates, makes one current, and then reads or writes through
 * LiveField objects or Live<T>(), which resolve to the current context at the moment of use.
 * Of<T>() reaches a named context whether or not it is current, so the tests use it to check where
 * a write landed. Which context is current is shared by the whole process, so the order of the
 * MakeCurrent calls decides what each line means.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base/ClientState.h"

namespace engine {
namespace {

struct Counter {
    int value = 3;
    std::map<int, std::string> names;
};
// The field objects are const because they hold only a member pointer; assigning through one
// changes the current context's Counter.
const LiveField liveValue{&Counter::value};
const LiveField liveNames{&Counter::names};

// A subsystem's statics as they are declared: the state beside them, registered by its first use.
struct Subsystem {
    struct State {
        int count = 4;
        std::string name = "four";
    };
    // Lets Subsystem::count read like a plain static while the value itself lives in the current
    // context's State.
    static constexpr LiveField count{&State::count};
    static constexpr LiveField name{&State::name};
};

TEST(ClientStatesTest, AKindIsRegisteredByItsFirstUseInEveryContextMadeBefore) {
    ClientStates first;
    ClientStates second;
    second.MakeCurrent();
    // Must run before anything uses Subsystem::State, because the next line's Of call already
    // registers it.
    EXPECT_EQ(LiveState<Subsystem::State>::index, ClientStates::kUnregistered) << "nothing has used it yet";
    EXPECT_EQ(first.Of<Subsystem::State>().count, 4) << "a context that is not current registers it too";
    // second is current, so its count goes from 4 to 5 while first keeps 4.
    Subsystem::count += 1;
    Subsystem::name = "five";
    first.MakeCurrent();
    EXPECT_EQ(Subsystem::count, 4);
    EXPECT_EQ(Subsystem::name.live(), "four");
    EXPECT_EQ(second.Of<Subsystem::State>().count, 5);
    ClientStates third;
    EXPECT_EQ(third.Of<Subsystem::State>().name, "four") << "a context made after starts from the defaults";
}

TEST(ClientStatesTest, EachContextKeepsItsOwnStateBehindTheSameStaticMember) {
    ClientStates first;
    ClientStates second;
    first.MakeCurrent();
    EXPECT_EQ(liveValue, 3) << "a fresh context starts from the member initialisers";
    liveValue = 10;
    liveNames[1] = "one";
    // Address of the string inside first's map; a switch that copied the map would give the entry
    // another address.
    const std::string* kept = &Live<Counter>().names[1];

    second.MakeCurrent();
    EXPECT_EQ(liveValue, 3);
    EXPECT_TRUE(liveNames->empty());
    // Lands in second, giving 3 + 20 = 23, which is checked once first is current again.
    liveValue += 20;
    EXPECT_EQ(first.Of<Counter>().value, 10) << "a context that is not current can still be read";

    first.MakeCurrent();
    EXPECT_EQ(liveValue, 10);
    EXPECT_EQ(&liveNames[1], kept) << "a switch moves no state";
    EXPECT_EQ(second.Of<Counter>().value, 23);
}

TEST(ClientStatesTest, AReferenceFromLiveNamesTheContextThatGaveIt) {
    ClientStates first;
    ClientStates second;
    first.MakeCurrent();
    // The reference is bound to first's own int here, so the write after the switch bypasses
    // second.
    int& firstValue = Live<Counter>().value;
    second.MakeCurrent();
    firstValue = 7;
    EXPECT_EQ(liveValue, 3);
    EXPECT_EQ(first.Of<Counter>().value, 7);
}

// Counts what happens to its instances, to show that a switch makes, moves and copies none.
struct Tally {
    // The counters run for the whole process, so tests compare differences, not totals.
    static inline int made = 0;
    static inline int moved = 0;
    Tally() { ++made; }
    Tally(const Tally&) { ++moved; }
    Tally(Tally&&) noexcept { ++moved; }
    Tally& operator=(const Tally&) {
        ++moved;
        return *this;
    }
    Tally& operator=(Tally&&) noexcept {
        ++moved;
        return *this;
    }
};

TEST(ClientStatesTest, AKindRegisteredLateReachesEveryContextAndSwitchesTouchNoState) {
    ClientStates first;
    ClientStates second;
    const int madeBefore = Tally::made;
    RegisterClientState<Tally>();
    RegisterClientState<Tally>();
    EXPECT_GE(Tally::made - madeBefore, 3) << "the process's own context and both new ones";
    EXPECT_NE(&first.Of<Tally>(), &second.Of<Tally>());

    // Taken after registration has built its instances, so any later rise would come from the
    // switches.
    const int made = Tally::made;
    for (int i = 0; i < 100; ++i) {
        first.MakeCurrent();
        EXPECT_EQ(&Live<Tally>(), &first.Of<Tally>());
        second.MakeCurrent();
        EXPECT_EQ(&Live<Tally>(), &second.Of<Tally>());
    }
    EXPECT_EQ(Tally::made, made);
    EXPECT_EQ(Tally::moved, 0);
    ClientStates third;
    EXPECT_EQ(Tally::made, made + 1) << "a new context makes its own";
}

TEST(ClientStatesTest, AScopeRestoresTheContextBeforeIt) {
    ClientStates outer;
    outer.MakeCurrent();
    liveValue = 1;
    {
        ClientStates inner;
        // Declared after inner, so it is destroyed first and restores outer while inner still
        // exists.
        ClientStatesScope scope(inner);
        EXPECT_TRUE(inner.IsCurrent());
        liveValue = 2;
    }
    EXPECT_TRUE(outer.IsCurrent());
    EXPECT_EQ(liveValue, 1);
}

TEST(ClientStatesTest, ACurrentContextThatEndsHandsOverToTheNewestOther) {
    ClientStates older;
    older.MakeCurrent();
    liveValue = 5;
    ClientStates newer;
    {
        // Ends while current: newer takes over although older was current before, and the 9 goes
        // with it. newer was never written, so it reads 3.
        ClientStates ending;
        ending.MakeCurrent();
        liveValue = 9;
    }
    EXPECT_TRUE(newer.IsCurrent());
    EXPECT_EQ(liveValue, 3);
    older.MakeCurrent();
    EXPECT_EQ(liveValue, 5);
}

}  // namespace
}  // namespace engine
