/*
 * Checks the slot that holds the current instance of a component type: what happens to a second
 * taker under each SecondInstance choice, who may release the slot, and what it reads after its
 * holder is destroyed. Radar takes the slot in Awake and lets it go in OnDestroy, with its choice
 * and message in statics that a test sets first. The last test runs two clients side by side,
 * since the slot answers for the current client.
 */
#include "game/core/tasks/InstanceSlot.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace instance_slot_test {

using core::SecondInstance;

// Takes the slot when it wakes, refusing a second one as the test says.
class Radar : public engine::Script {
public:
    static constexpr core::InstanceSlot<Radar> instance{};
    // Static because Awake runs inside AddComponent, before a test could set a field on the new
    // component. The first Radar passes the same choice, which has no effect while the slot is
    // empty.
    static inline SecondInstance second = SecondInstance::Replaces;
    static inline std::string refusal;

    void Awake() override { took = instance.Take(this, second, refusal); }
    void OnDestroy() override { instance.Release(this); }

    bool took = false;
};

class InstanceSlotTest : public ::testing::Test {
protected:
    // The statics outlive the fixture, so they are put back for the next test.
    void TearDown() override {
        Radar::second = SecondInstance::Replaces;
        Radar::refusal.clear();
    }

    engine::testing::TestEngine t;
};

TEST_F(InstanceSlotTest, ASecondInstanceIsRefusedTheWayItsTypeSays) {
    struct Case {
        SecondInstance second;
        const char* refusal;
        bool secondHolds;
        bool secondComponentLives;
        bool secondObjectLives;
        bool secondObjectActive;
    };
    // Replaces appears with and without a message: the message is logged even when the second
    // instance wins. In the other rows the first keeps the slot, and they differ in what is left
    // of the second.
    for (const Case& c : {
             Case{SecondInstance::Replaces, "", true, true, true, true},
             Case{SecondInstance::Replaces, "A second radar takes over.", true, true, true, true},
             Case{SecondInstance::Yields, "", false, true, true, true},
             Case{SecondInstance::DestroysItself, "A second radar destroys itself.", false, false, true, true},
             Case{SecondInstance::DestroysItsObject, "", false, false, false, false},
             Case{SecondInstance::Deactivates, "A second radar is disabled.", false, true, true, false},
         }) {
        SCOPED_TRACE(static_cast<int>(c.second));
        SCOPED_TRACE(c.refusal);
        Radar::second = c.second;
        Radar::refusal = c.refusal;
        engine::testing::LogCapture capture;
        Radar* first = engine::GameObject::Create("first")->AddComponent<Radar>();
        engine::GameObject* secondObject = engine::GameObject::Create("second");
        Radar* second = secondObject->AddComponent<Radar>();
        // Taken while both still exist, so that after the tick they tell whether the component and
        // its object were destroyed.
        const engine::Ref<Radar> secondRef = second;
        const engine::Ref<engine::GameObject> secondObjectRef = secondObject;
        // Lets pending destruction take place before the checks.
        t.Tick();

        EXPECT_TRUE(first->took);
        EXPECT_EQ(second->took, c.secondHolds);
        EXPECT_EQ(Radar::instance.get(), c.secondHolds ? second : first);
        EXPECT_EQ(static_cast<bool>(secondRef), c.secondComponentLives);
        EXPECT_EQ(static_cast<bool>(secondObjectRef), c.secondObjectLives);
        // A destroyed object has no active state to ask for.
        if (c.secondObjectLives)
            EXPECT_EQ(secondObject->activeSelf(), c.secondObjectActive);
        // An empty message must log nothing at all; any other gives exactly one error line with
        // that text.
        if (std::string(c.refusal).empty()) {
            EXPECT_TRUE(capture.Lines().empty());
        } else {
            ASSERT_EQ(capture.Lines().size(), 1u);
            EXPECT_EQ(capture.Lines()[0].type, engine::LogType::Error);
            EXPECT_EQ(capture.Lines()[0].message, c.refusal);
        }

        // Clears away both objects, so the next row starts with an empty slot and its first Radar
        // is not itself refused.
        engine::Object::Destroy(first->gameObject());
        if (secondObjectRef)
            engine::Object::Destroy(secondObjectRef.get());
        t.Tick();
        EXPECT_FALSE(Radar::instance) << "the slot empties with its instance";
    }
}

TEST_F(InstanceSlotTest, TheHolderTakesAgainAndOnlyTheHolderReleases) {
    Radar::second = SecondInstance::DestroysItself;
    Radar* first = engine::GameObject::Create("first")->AddComponent<Radar>();
    // The holder is not treated as a second instance: under this choice it would otherwise be
    // refused and destroyed.
    EXPECT_TRUE(Radar::instance.Take(first, SecondInstance::DestroysItself));
    Radar* second = engine::GameObject::Create("second")->AddComponent<Radar>();
    // The second was refused in its Awake, so its release must leave the first in place. Its
    // OnDestroy makes the same call, which would empty the slot if the holder were not checked.
    Radar::instance.Release(second);
    EXPECT_EQ(Radar::instance.get(), first);
    Radar::instance.Release(first);
    EXPECT_EQ(Radar::instance.get(), nullptr);
}

// Takes the slot and never lets it go.
class Unreleased : public engine::Script {
public:
    static constexpr core::InstanceSlot<Unreleased> instance{};
    // There is no OnDestroy to release the slot, so the null read in the test below comes from the
    // slot noticing that its object is gone.
    void Awake() override { instance.Take(this); }
};

TEST_F(InstanceSlotTest, AnInstanceThatIsDestroyedReadsAsNone) {
    Unreleased* made = engine::GameObject::Create("made")->AddComponent<Unreleased>();
    EXPECT_EQ(Unreleased::instance.get(), made);
    engine::Object::Destroy(made->gameObject());
    t.Tick();
    EXPECT_EQ(Unreleased::instance.get(), nullptr);
}

TEST(InstanceSlotClientsTest, EachClientHasAnInstanceOfItsOwn) {
    engine::testing::Lockstep clients;
    const std::size_t first = clients.Add();
    Radar* own = engine::GameObject::Create("first")->AddComponent<Radar>();
    // Adding a client also makes it the current one, so the lookups and objects that follow belong
    // to the second.
    const std::size_t second = clients.Add();
    EXPECT_EQ(Radar::instance.get(), nullptr) << "a new client starts without one";
    Radar* other = engine::GameObject::Create("second")->AddComponent<Radar>();
    EXPECT_TRUE(other->took);
    // As runs the lookup with the given client current; each one still finds its own Radar.
    EXPECT_EQ(clients.As(first, [] { return Radar::instance.get(); }), own);
    EXPECT_EQ(clients.As(second, [] { return Radar::instance.get(); }), other);
}

}  // namespace instance_slot_test
