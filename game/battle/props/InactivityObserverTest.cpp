/*
 * Plays out idling second by second and compares the panel calls made at each tick with the
 * expected ones. The hooks for the vehicle kind and the top panel are swapped for recorders, and
 * the timer event is sent by hand, so a test decides exactly when the observer looks. The usual
 * order is SpawnBoth, ActNow to restart the idle time, then NextTick once per second. A last test
 * reads the map files instead and needs no battle.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/props/InactivityObserver.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/GameData.h"

namespace {

// What the top panel was asked to do, one line per call.
struct TopPanel {
    std::vector<std::string> calls;
    std::vector<engine::Color> colours;

    // Hands over the calls and leaves the list empty, so each tick is judged on its own; `colours`
    // keeps growing over the whole test.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// Ann's ship (player 1, the local one) and Bob's, with an inactivity observer in the scene and nine seconds
// of allowed idle time: the first warning after 2.997 s, the countdown after 5.994 s.
class InactivityObserverTest : public battle::testing::TwoShipsInRoom<> {
protected:
    static constexpr float ALLOWED = 9;
    TopPanel panel;
    bool animal = true;
    // Read when the fixture is constructed, before SetUp overwrites the static value that TearDown
    // restores.
    float savedAllowed = GameData::maxInactivityTime;
    // Reads `animal` at the time of the call, so a test can still change it before the vehicle
    // appears.
    core::HookSwap<decltype(InactivityObserver::isAnimalTitleVehicle)> vehicleKind{
        InactivityObserver::isAnimalTitleVehicle, [this](const VehicleController&) { return animal; }};
    core::HookSwap<decltype(InactivityObserver::showAdditionalWarningNotice)> show{
        InactivityObserver::showAdditionalWarningNotice,
        [this](const std::string& message, engine::Color colour, const std::vector<std::string>& parameters) {
            // Joins the key and its parameters with spaces, so a countdown at 2 reads "show
            // lblInactive 2".
            std::string call = "show " + message;
            for (const std::string& parameter : parameters)
                call += " " + parameter;
            panel.calls.push_back(call);
            panel.colours.push_back(colour);
        }};
    core::HookSwap<decltype(InactivityObserver::hideAdditionalWarningNotice)> hide{
        InactivityObserver::hideAdditionalWarningNotice, [this] { panel.calls.push_back("hide"); }};
    engine::Ref<InactivityObserver> observer;

    void SetUp() override {
        // Has to be set before a test spawns the ships, as the observer multiplies its fractions
        // by it when the local vehicle appears.
        GameData::maxInactivityTime = ALLOWED;
        // Created before SpawnBoth, so that it is already subscribed when the vehicle's appearance
        // is announced.
        observer = engine::GameObject::Create("InactivityObserver")->AddComponent<InactivityObserver>();
    }
    void TearDown() override {
        GameData::maxInactivityTime = savedAllowed;
        TwoShipsInRoom::TearDown();
    }

    // Half a second of idling after the player acts, so that each tick below falls between whole seconds.
    void ActNow() {
        // Sets the idle time back to zero; the half second after it makes the following ticks fall
        // at 1.5 s, 2.5 s and so on, clear of the thresholds.
        mine->MarkActivity("test");
        t.TickSeconds(0.5);
    }
    // One second more of idling and the one-second timer's tick.
    std::vector<std::string> NextTick() {
        t.TickSeconds(1);
        Dispatcher::Send<EventId::TimerTick>();
        return panel.Take();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(InactivityObserverTest, WarnsAtAThirdThenCountsDownToOneAndHidesOnTheTickAfter) {
    SpawnBoth();
    ASSERT_EQ(observer->TankControllerBQ(), mine);
    EXPECT_FLOAT_EQ(observer->firstNoticedValue, 0.333F * ALLOWED);
    EXPECT_FLOAT_EQ(observer->secondNoticedValue, 0.666F * ALLOWED);
    ActNow();
    struct Step {
        float idle;
        Calls calls;
    };
    // The first notice comes at 3.5 s, the first tick past 2.997 s, and is not repeated at 4.5 s
    // or 5.5 s. Past 5.994 s the countdown shows 2, then 1, and at 8.5 s it would reach 0, so the
    // notice is hidden.
    const std::vector<Step> steps{
        {1.5F, {"hide"}},
        {2.5F, {"hide"}},
        {3.5F, {"show lblKeepPlaying"}},
        {4.5F, {}},
        {5.5F, {}},
        {6.5F, {"show lblInactive 2"}},
        {7.5F, {"show lblInactive 1"}},
        {8.5F, {"hide"}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(NextTick(), step.calls) << "idle " << step.idle << " s";
        EXPECT_NEAR(mine->InactivityTime(), step.idle, 0.1F);
    }
    // One colour for the first notice and two for the countdown; hiding records none.
    ASSERT_EQ(panel.colours.size(), 3U);
    EXPECT_EQ(panel.colours[0], observer->firstNoticedColor);
    EXPECT_EQ(panel.colours[1], (engine::Color{247 / 255.0F, 76 / 255.0F, 68 / 255.0F, 1}));
    EXPECT_TRUE(observer->isSecondNoticed);
}

TEST_F(InactivityObserverTest, ActingAgainHidesTheWarningAndAllowsBothWarningsAgain) {
    SpawnBoth();
    ActNow();
    // Seven ticks bring the idle time to 7.5 s, into the countdown, with the first notice marked
    // as shown.
    for (int i = 0; i < 7; ++i)
        NextTick();
    ASSERT_TRUE(observer->isFirstNoticed);
    ActNow();
    EXPECT_EQ(NextTick(), Calls{"hide"});
    EXPECT_FALSE(observer->isFirstNoticed);
    EXPECT_FALSE(observer->isSecondNoticed);
    // This tick falls at 2.5 s, still below the threshold, and the next one at 3.5 s shows the
    // notice.
    NextTick();
    EXPECT_EQ(NextTick(), Calls{"show lblKeepPlaying"}) << "the first warning comes again";
    NextTick();
    NextTick();
    EXPECT_EQ(NextTick(), Calls{"show lblInactive 2"}) << "and so does the countdown";
}

TEST_F(InactivityObserverTest, AShipIsNeverWatched) {
    // Set before the ships spawn, because the observer asks for the vehicle's kind only when the
    // vehicle appears.
    animal = false;
    SpawnBoth();
    ActNow();
    // Not even a "hide" is expected, as an observer that took no vehicle never subscribes to the
    // tick.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(NextTick(), Calls{});
    EXPECT_EQ(observer->TankControllerBQ(), nullptr);
    EXPECT_FLOAT_EQ(observer->firstNoticedValue, 0.333F) << "the fractions stay fractions";
}

TEST_F(InactivityObserverTest, TheVehicleAppearingAgainKeepsTheSecondsAndOneTickPerSecond) {
    SpawnBoth();
    // Announces the same vehicle again, as a reconnect would.
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_FLOAT_EQ(observer->firstNoticedValue, 0.333F * ALLOWED) << "not multiplied a second time";
    ActNow();
    // A second subscription would record "hide" twice here.
    EXPECT_EQ(NextTick(), Calls{"hide"}) << "one subscription";

    engine::Object::Destroy(observer->gameObject());
    // Gives the engine a frame to carry out the destruction, in which the observer drops its
    // subscriptions.
    t.Tick();
    EXPECT_EQ(NextTick(), Calls{}) << "a destroyed observer hears no tick";
}

TEST(InactivityObserverContentTest, EveryBattleMapHoldsAnObserver) {
    for (int number = 1; number <= 6; ++number) {
        const std::string map = "scnb_dr_map_0" + std::to_string(number);
        std::ifstream file(std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" /
                           "deepreign" / map / (map + ".scene.json"));
        // The last argument makes a parse failure yield a discarded value where parse would
        // otherwise throw.
        const auto scene = nlohmann::ordered_json::parse(file, nullptr, false);
        int observers = 0;
        for (const auto& object : scene.value("objects", nlohmann::ordered_json::array()))
            for (const auto& component : object.value("components", nlohmann::ordered_json::array()))
                observers += component.value("type", "") == "InactivityObserver";
        // Exactly one: with none the player gets no warning, and with two each notice would be
        // sent twice.
        EXPECT_EQ(observers, 1) << map;
    }
}

}  // namespace
