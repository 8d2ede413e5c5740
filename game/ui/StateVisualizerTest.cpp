/*
 * Checks how StateVisualizer picks the objects to show from flag-set states, and how the notifiers
 * report an object going on and off. The fixture keeps an engine and one visualizer alive for each
 * test; Entry makes an entry with an object of its own, and Shown reads that object back after
 * SetState. The flag operations are static, so their test needs no engine.
 */
#include "game/ui/StateVisualizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;

enum class PlayerVisualState : int32_t { None = 1, Self = 2, Online = 4, Offline = 8, Vip = 16 };
// High is the top bit, negative as a signed 64-bit number; it exercises the unsigned branch of the
// visualizer's widening.
enum class Wide : uint64_t { Low = 1, High = 1ULL << 63 };

PlayerVisualState operator|(PlayerVisualState a, PlayerVisualState b) {
    return static_cast<PlayerVisualState>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

class StateVisualizerTest : public ::testing::Test {
protected:
    // Each entry gets one fresh object at index 0, the only place Shown looks.
    VisualState<PlayerVisualState> Entry(std::vector<PlayerVisualState> states) {
        return {std::move(states), {GameObject::Create("Shown")}};
    }
    static bool Shown(const VisualState<PlayerVisualState>& entry) {
        return entry.gameObjectsToSetActive[0]->activeSelf();
    }

    // Must stay above visualizer: members are initialised in order of declaration, and the
    // visualizer's object is created in its initializer.
    engine::testing::TestEngine engine;
    StateVisualizer* visualizer = GameObject::Create("Visualizer")->AddComponent<StateVisualizer>();
};

TEST_F(StateVisualizerTest, FlagTestAsksForEveryFlagOfTheEntry) {
    using enum PlayerVisualState;
    // The state below is 2 | 16 = 18. Vip gives 18 & 16 = 16 and matches; Online gives 18 & 4 = 0
    // and fails its entry; an entry without states has nothing to fail and matches.
    std::vector<VisualState<PlayerVisualState>> entries{Entry({Vip}), Entry({Vip, Online}), Entry({})};
    // Self matches 18, so SetState reaches the null object and has to skip it.
    entries.push_back({{Self}, {nullptr}});
    visualizer->SetState(Self | Vip, entries);
    EXPECT_TRUE(Shown(entries[0]));
    EXPECT_FALSE(Shown(entries[1]));
    EXPECT_TRUE(Shown(entries[2]));
}

TEST_F(StateVisualizerTest, ExactTestAsksForTheWholeState) {
    using enum PlayerVisualState;
    visualizer->checkExactEquality = true;
    // Exact comparison joins the entry's flags first: 18 equals 18, 16 does not, and the empty
    // entry joins to 0, so here it hides its object.
    std::vector<VisualState<PlayerVisualState>> entries{Entry({Self, Vip}), Entry({Vip}), Entry({})};
    visualizer->SetState(Self | Vip, entries);
    EXPECT_TRUE(Shown(entries[0]));
    EXPECT_FALSE(Shown(entries[1]));
    EXPECT_FALSE(Shown(entries[2]));
}

TEST_F(StateVisualizerTest, AnObjectInSeveralEntriesFollowsTheLast) {
    using enum PlayerVisualState;
    GameObject* shared = GameObject::Create("Shared");
    // For Self the first entry shows the object and the second hides it again; for Vip the order
    // is off, then on.
    std::vector<VisualState<PlayerVisualState>> entries{{{Self}, {shared}}, {{Vip}, {shared}}};
    visualizer->SetState(Self, entries);
    EXPECT_FALSE(shared->activeSelf());
    visualizer->SetState(Vip, entries);
    EXPECT_TRUE(shared->activeSelf());
}

TEST(StateVisualizerOperationsTest, FlagsCombineAndCompareOverTheWholeWidth) {
    using enum PlayerVisualState;
    const std::vector<PlayerVisualState> values{Self, Vip, Online};
    EXPECT_EQ(StateVisualizer::CombineIntEnums<PlayerVisualState>(values), Self | Vip | Online);
    EXPECT_EQ(static_cast<int32_t>(StateVisualizer::CombineIntEnums<PlayerVisualState>({})), 0);
    EXPECT_EQ(StateVisualizer::And(Self | Vip, Vip | Online), Vip);
    EXPECT_TRUE(StateVisualizer::NotEqual(Self, Vip));
    EXPECT_EQ(StateVisualizer::And(Wide::High, static_cast<Wide>(~0ULL)), Wide::High);
    EXPECT_TRUE(StateVisualizer::NotEqual(Wide::High, Wide::Low));
}

TEST(StateNotifiersTest, SwitchingTheObjectRaisesOffThenOnAndNothingBeforeTheFirstEnable) {
    // Outlive the engine: its teardown disables the notifiers, which still report.
    std::vector<bool> states;
    std::vector<bool> sent;
    engine::testing::TestEngine engine;
    GameObject* wrapper = GameObject::Create("Wrapper");
    // Switched off before the notifiers are added, so that the first SetActive(true) below is a
    // real change and gets reported.
    wrapper->SetActive(false);
    auto* notifier = wrapper->AddComponent<StateActiveChangeNotifier>();
    auto* sender = wrapper->AddComponent<StateEventSender>();
    notifier->OnActiveStateChanged.Subscribe([&states](bool on) { states.push_back(on); });
    sender->StateChanged.Subscribe([&sent, sender](StateEventSender* from, bool on) {
        EXPECT_EQ(from, sender);
        sent.push_back(on);
    });
    EXPECT_TRUE(states.empty());
    wrapper->SetActive(true);
    wrapper->SetActive(false);
    wrapper->SetActive(true);
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(sent, (std::vector<bool>{true, false, true}));
    // Disabling the component alone also reports off, although the wrapper stays on; the last
    // value before this was true.
    notifier->SetEnabled(false);
    EXPECT_EQ(states.back(), false);
}

}  // namespace
