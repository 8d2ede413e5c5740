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
const bool counterRegistered = RegisterClientState<Counter>();

// A reference bound the way subsystems bind their static members.
int& liveValue = LiveState<Counter>::live.value;

TEST(ClientStatesTest, EachContextKeepsItsOwnStateBehindTheSameStaticSlot) {
    ClientStates first;
    ClientStates second;
    first.MakeCurrent();
    EXPECT_EQ(liveValue, 3) << "a fresh context starts from the member initialisers";
    liveValue = 10;
    Live<Counter>().names[1] = "one";
    const std::string* kept = &Live<Counter>().names[1];

    second.MakeCurrent();
    EXPECT_EQ(liveValue, 3);
    EXPECT_TRUE(Live<Counter>().names.empty());
    liveValue = 20;
    EXPECT_EQ(first.Of<Counter>().value, 10) << "a context that is not current can still be read";

    first.MakeCurrent();
    EXPECT_EQ(liveValue, 10);
    EXPECT_EQ(&Live<Counter>().names[1], kept) << "parking moves a container, never its elements";
    EXPECT_EQ(second.Of<Counter>().value, 20);
}

TEST(ClientStatesTest, AScopeRestoresTheContextBeforeIt) {
    ClientStates outer;
    outer.MakeCurrent();
    liveValue = 1;
    {
        ClientStates inner;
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
