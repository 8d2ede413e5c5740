/*
 * Runs the frame-rate display on an engine whose frames have a set length, so that rates and
 * timers come out exactly. Display builds the scene and supplies the steps: add labels, Wake the
 * calculator, start it, then Play frames. The tests read label texts, colours and active flags to
 * check rounding, the averaging ring, the minimum's cooldown, restarts, missing labels and the
 * camera timer.
 */
#include "game/core/debug/FPSCalculator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/UICamera.h"

namespace {

using engine::ui::Label;

// A calculator under a root object, its labels under the wrapper, on an engine ticked by hand.
struct Display {
    // Declared first because the objects below are created by member initializers and need the
    // engine to exist.
    engine::testing::TestEngine t;
    engine::GameObject* root = engine::GameObject::Create("fps");
    engine::GameObject* wrapper = engine::GameObject::Create("wrapper", root->transform());
    FPSCalculator* fps = nullptr;

    // Labels sit under the wrapper, which Awake hides; their texts can still be read.
    Label* AddLabel(const std::string& name) {
        return engine::GameObject::Create(name, wrapper->transform())->AddComponent<Label>();
    }
    // The calculator wakes with its fields set, as a scene document would give them.
    void Wake(Label* main, Label* average = nullptr, Label* min = nullptr) {
        root->SetActive(false);
        fps = root->AddComponent<FPSCalculator>();
        fps->wrapper = wrapper;
        fps->mainTextMesh = main;
        fps->averageTextMesh = average;
        fps->minTextMesh = min;
        root->SetActive(true);
    }
    // Frames at a steady rate for whole seconds; frames of more than 1/3 s would let game time lag.
    void Play(int framesPerSecond, int seconds) { Play(1.0 / framesPerSecond, framesPerSecond * seconds); }
    // Takes the frame length directly, for runs that mix lengths or do not last whole seconds.
    void Play(double frameSeconds, int frames) {
        t.SetFrameSeconds(frameSeconds);
        t.Tick(frames);
    }
};

// Gives each TEST_F a fresh Display; the table-driven tests build one for each case instead.
class FPSCalculatorTest : public ::testing::Test, public Display {};

// Compares as bytes, so tiny float differences do not matter.
bool SameColor(engine::Color a, engine::Color b) {
    return engine::Color32(a) == engine::Color32(b);
}

TEST_F(FPSCalculatorTest, WakingHidesTheWrapper) {
    Wake(AddLabel("main"));
    EXPECT_FALSE(wrapper->activeSelf());
}

TEST(FPSCalculatorRateTest, TheRateIsColouredByTheThresholds) {
    struct Case {
        int rate;
        std::string text;
        engine::Color color;
    };
    // The rates 30 and 25 sit exactly on the default thresholds and must get the better colour.
    for (const Case& c :
         {Case{60, "FPS: 60", engine::Color::green()}, Case{30, "FPS: 30", engine::Color::green()},
          Case{27, "FPS: 27", engine::Color::yellow()}, Case{25, "FPS: 25", engine::Color::yellow()},
          Case{20, "FPS: 20", engine::Color::red()}}) {
        // A new engine for each case keeps time, frame count and camera state from carrying over.
        Display display;
        Label* main = display.AddLabel("main");
        display.Wake(main);
        display.fps->InitFpsCalculations();
        display.Play(c.rate, 1);
        EXPECT_EQ(main->text(), c.text);
        EXPECT_TRUE(SameColor(main->color(), c.color)) << c.text;
    }
}

TEST(FPSCalculatorRateTest, TheRateIsRoundedToRoundDigitsWithTiesToEven) {
    struct Case {
        int roundDigits;
        float refreshInterval;
        std::vector<std::pair<double, int>> frames;
        std::string text;
    };
    // The frame lengths are exact in binary and add up to the refresh interval. The first two
    // cases have 20 frames in 3 s, or 6.667. The third has 13 frames in 2 s, a tie at 6.5 that
    // goes down to 6; the last has 15, a tie at 7.5 that goes up to 8.
    for (const Case& c : {Case{2, 3.0F, {{0.125, 16}, {0.25, 4}}, "FPS: 6.67"},
                          Case{1, 3.0F, {{0.125, 16}, {0.25, 4}}, "FPS: 6.7"},
                          Case{0, 2.0F, {{0.25, 3}, {0.125, 10}}, "FPS: 6"},
                          Case{0, 2.0F, {{0.25, 1}, {0.125, 14}}, "FPS: 8"}}) {
        Display display;
        Label* main = display.AddLabel("main");
        display.Wake(main);
        display.fps->roundDigits = c.roundDigits;
        // The interval is set before the start because InitFpsCalculations passes it to the timer.
        display.fps->refreshInterval = c.refreshInterval;
        display.fps->InitFpsCalculations();
        for (const auto& [seconds, count] : c.frames)
            display.Play(seconds, count);
        EXPECT_EQ(main->text(), c.text);
    }
}

TEST_F(FPSCalculatorTest, TheAverageTakesOnlyTheSamplesSoFarUntilTheRingIsFull) {
    Label* main = AddLabel("main");
    Label* average = AddLabel("average");
    Wake(main, average);
    // With two slots the third rate already overwrites the first.
    fps->averageCountnterval = 2;
    fps->InitFpsCalculations();

    std::vector<std::string> shown;
    for (int rate : {60, 30, 20, 20}) {
        Play(rate, 1);
        shown.push_back(average->text());
    }
    // The steps are 60 alone, (60 + 30) / 2, (20 + 30) / 2 and (20 + 20) / 2.
    EXPECT_EQ(shown, (std::vector<std::string>{"AVR: 60", "AVR: 45", "AVR: 25", "AVR: 20"}));
    EXPECT_TRUE(SameColor(average->color(), engine::Color::red()));
}

TEST_F(FPSCalculatorTest, AStartAtTimeZeroPutsNoEmptySampleInTheAverage) {
    Label* main = AddLabel("main");
    Label* average = AddLabel("average");
    Wake(main, average);
    fps->InitFpsCalculations();
    EXPECT_EQ(main->text(), "") << "no time has passed, so there is no rate yet";
    Play(60, 1);
    // A zero sample from the start would have pulled this down to 30.
    EXPECT_EQ(average->text(), "AVR: 60");
}

TEST_F(FPSCalculatorTest, TheMinimumShowsFromTheCooldownOnAndKeepsTheLowestSinceThen) {
    Label* main = AddLabel("main");
    Label* min = AddLabel("min");
    Wake(main, nullptr, min);
    fps->InitFpsCalculations();
    EXPECT_FALSE(min->gameObject()->activeSelf());

    // This low rate falls within the cooldown, so it must not show up as the minimum later.
    Play(20, 1);
    Play(60, 8);
    t.SetFrameSeconds(1.0 / 60);
    // 1 s and 8 s have gone by, and 59 of 60 frames stop just short of the tenth second.
    t.Tick(59);
    EXPECT_FALSE(min->gameObject()->activeSelf()) << "before 10 s";
    t.Tick(1);
    EXPECT_TRUE(min->gameObject()->activeSelf());
    // The text is there on the very tick that ends the cooldown, so StartCountMin has to run
    // before Calc in that tick.
    EXPECT_EQ(min->text(), "MIN: 60") << "the 20 before the cooldown does not count";

    Play(20, 1);
    EXPECT_EQ(min->text(), "MIN: 20");
    // The current rate recovers while the minimum must stay at 20.
    Play(60, 1);
    EXPECT_EQ(main->text(), "FPS: 60");
    EXPECT_EQ(min->text(), "MIN: 20");
}

TEST_F(FPSCalculatorTest, StartingAgainHidesTheMinimumUntilItsCooldownHasPassedAgain) {
    Label* main = AddLabel("main");
    Label* min = AddLabel("min");
    Wake(main, nullptr, min);
    fps->InitFpsCalculations();
    // One second more than the cooldown, so the minimum is already showing before the restart.
    Play(60, 11);
    ASSERT_TRUE(min->gameObject()->activeSelf());

    fps->InitFpsCalculations();
    EXPECT_FALSE(min->gameObject()->activeSelf());
    Play(60, 9);
    EXPECT_FALSE(min->gameObject()->activeSelf());
    // The restart hides the label but leaves its old text, which stays until the minimum is
    // counted again.
    EXPECT_EQ(min->text(), "MIN: 60");
    Play(60, 1);
    EXPECT_TRUE(min->gameObject()->activeSelf());
}

TEST_F(FPSCalculatorTest, TheMainTextMeshComesFromItsOwnObjectWhenNotSet) {
    // The label is on the calculator's own object, where GetComponent looks for it.
    Label* own = root->AddComponent<Label>();
    Wake(nullptr);
    fps->InitFpsCalculations();
    Play(60, 1);
    EXPECT_EQ(own->text(), "FPS: 60");
}

TEST_F(FPSCalculatorTest, WithoutATextMeshItLogsHidesTheWrapperAndDoesNotCount) {
    engine::testing::LogCapture capture;
    Wake(nullptr);
    // Awake has hidden the wrapper, so it is shown again to prove that the failed start hides it.
    wrapper->SetActive(true);
    fps->InitFpsCalculations();
    EXPECT_EQ(capture.Errors(), 1);
    EXPECT_FALSE(wrapper->activeSelf());
    // The start returns before it schedules anything.
    EXPECT_FALSE(fps->IsInvoking("Calc"));
}

TEST_F(FPSCalculatorTest, TurnCameraOffSwitchesTheInterfaceCameraEveryTenSeconds) {
    // The camera has to exist before TurnCameraOff, which looks it up once.
    auto* camera = engine::GameObject::Create("camera")->AddComponent<engine::ui::UICamera>();
    Wake(AddLabel("main"));
    fps->TurnCameraOff();
    EXPECT_FALSE(camera->enabled());
    t.SetFrameSeconds(0.25);
    std::vector<bool> enabled;
    for (int tenSeconds = 0; tenSeconds < 3; ++tenSeconds) {
        // 39 frames of 0.25 s make 9.75 s, just before a flip; the next frame completes the 10 s.
        t.Tick(39);
        enabled.push_back(camera->enabled());
        t.Tick(1);
        enabled.push_back(camera->enabled());
    }
    // Each pair holds the state before and after a flip: off to on, on to off, off to on.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false, false, true}));
}

}  // namespace
