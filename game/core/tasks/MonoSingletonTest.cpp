/*
 * Checks that MonoSingleton finds, makes and initialises its instance the expected number of
 * times. Sounds uses the base Awake, which takes the slot and runs Init; Music replaces it with an
 * empty one, leaving both to instance(). Each type counts its Init calls, so a double
 * initialisation shows up as 2.
 */
#include "game/core/tasks/MonoSingleton.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace monosingleton_test {

class Sounds : public MonoSingleton<Sounds> {
public:
    void Init() override { ++inits; }
    int inits = 0;
};

// Wakes without taking the instance.
class Music : public MonoSingleton<Music> {
public:
    void Awake() override {}
    void Init() override { ++inits; }
    int inits = 0;
};

using engine::LogType;

class MonoSingletonTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
};

TEST_F(MonoSingletonTest, WithoutOneATemporaryInstanceIsMadeOnceAndInitialisedOnce) {
    engine::testing::LogCapture capture;
    Sounds* made = Sounds::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Sounds::instance(), made);
    EXPECT_EQ(made->gameObject()->name(), "Temp Instance of monosingleton_test::Sounds");
    // The new component's Awake took the slot and ran Init inside AddComponent; instance() sees
    // that and returns without a second Init.
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(engine::FindObjectsOfType<Sounds>().size(), 1u);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].type, LogType::Log);
    EXPECT_EQ(capture.Lines()[0].message,
              "No instance of monosingleton_test::Sounds, a temporary one is created.");
}

TEST_F(MonoSingletonTest, AFreshInstanceIsInitialisedOnceWhoeverTakesIt) {
    Music* made = Music::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->inits, 1) << "its own wake took nothing: the lookup initialises it";
    EXPECT_EQ(Music::instance(), made);
    EXPECT_EQ(made->inits, 1);
}

TEST_F(MonoSingletonTest, TheFirstToWakeIsTheInstanceASecondStaysAndIsTakenWhenTheFirstIsGone) {
    engine::testing::LogCapture capture;
    auto* first = engine::GameObject::Create("first")->AddComponent<Sounds>();
    auto* second = engine::GameObject::Create("second")->AddComponent<Sounds>();
    EXPECT_EQ(Sounds::instance(), first);
    EXPECT_EQ(first->inits, 1);
    // Its Awake found the slot held and returned early, leaving it alive but uninitialised.
    EXPECT_EQ(second->inits, 0);

    engine::Object::Destroy(first->gameObject());
    t.Tick();
    // The slot reads as empty once the first is destroyed, so the lookup searches the scene, takes
    // the second and runs its Init only now.
    EXPECT_EQ(Sounds::instance(), second);
    EXPECT_EQ(second->inits, 1);
    // Nothing is logged because no temporary instance had to be made.
    EXPECT_EQ(capture.Lines().size(), 0u);
}

TEST_F(MonoSingletonTest, QuittingForgetsTheInstance) {
    auto* first = engine::GameObject::Create("first")->AddComponent<Sounds>();
    t.engine().Quit();
    EXPECT_EQ(Sounds::instance(), first) << "found again in the scene";
    // Init ran once in Awake and again when the lookup took the object anew, as quitting had reset
    // the slot: 1 + 1 = 2.
    EXPECT_EQ(first->inits, 2);
}

TEST(MonoSingletonClientsTest, EachClientHasAnInstanceOfItsOwn) {
    engine::testing::Lockstep clients;
    const std::size_t first = clients.Add();
    auto* own = engine::GameObject::Create("first")->AddComponent<Sounds>();
    const std::size_t second = clients.Add();
    Sounds* made = Sounds::instance();
    ASSERT_NE(made, nullptr);
    // Both the slot and the scene search are the second client's, so the first client's object is
    // not found.
    EXPECT_NE(made, own) << "the second client makes one in its own scene";
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(clients.As(first, [] { return Sounds::instance(); }), own);
    EXPECT_EQ(clients.As(second, [] { return Sounds::instance(); }), made);
}

}  // namespace monosingleton_test
