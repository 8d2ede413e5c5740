/*
 * Checks the debug facade from both ends: which channels get through the filter, and whether a
 * line lands in the engine's log or in a DebugPanel. The fixture captures the engine's log and
 * restores the facade's shared switches after each test, so tests may change them freely. The
 * panel tests build on the same fixture and add a way to make a panel that is fully set up before
 * it wakes.
 */
#include "game/core/debug/DT.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/debug/DebugPanel.h"
#include "game/core/debug/VTest.h"

namespace {

using Lines = std::vector<std::string>;

// The switches are copied when the fixture is built, before the test body can change them, and
// TearDown puts the copies back.
class DTTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture capture;
    std::array<bool, 7> savedFlags = DT::debugsEnabled;
    bool savedPanel = DT::useDebugPanelForLogging;

    // The captured lines as "Type: message".
    Lines Logged() const {
        Lines lines;
        for (const auto& line : capture.Lines())
            lines.push_back(std::string(engine::Debug::TypeName(line.type)) + ": " + line.message);
        return lines;
    }

    void TearDown() override {
        DT::debugsEnabled = savedFlags;
        DT::useDebugPanelForLogging = savedPanel;
    }

    // Every channel's three levels, each with its channel number as the parameter.
    static void AllChannels() {
        DT1::Log("info {0}", 1);
        DT2::LogWarning("warning {0}", 2);
        DT3::LogError("error {0}", 3);
        DT4::Log("info {0}", 4);
        DT5::LogWarning("warning {0}", 5);
        DT6::LogError("error {0}", 6);
    }
};

// At the start flag 0 is on and, of the channels, only flag 3, so one line of six appears. With
// flag 0 off the other flags no longer count and all six appear in call order.
TEST_F(DTTest, AtStartOnlyChannelThreeWritesWithoutTheFilterEveryChannel) {
    AllChannels();
    EXPECT_EQ(Logged(), (Lines{"Error: error 3"}));

    capture.Clear();
    DT::debugsEnabled[0] = false;
    AllChannels();
    EXPECT_EQ(Logged(), (Lines{"Log: info 1", "Warning: warning 2", "Error: error 3", "Log: info 4",
                               "Warning: warning 5", "Error: error 6"}));
}

TEST_F(DTTest, ChecksFollowTheChannelFlagsAndContextFormsWriteTheSameLine) {
    engine::GameObject* context = engine::GameObject::Create("context");
    DT::debugsEnabled[5] = true;
    DT::CheckLogWarning(context, 5, "five {0}", "on");
    DT::CheckLogWarning(context, 4, "four");
    // Ids 7 and -1 have no flag, and as the filter is on they write nothing.
    DT::CheckLog(7, "out of range");
    DT::CheckLog(-1, "out of range");
    DT5::LogError(context, "via {0}", "channel");
    // The direct form skips the channel filter. 2.25 comes out as 2.3, so the format rounds a half
    // away from zero.
    DT::Log(context, "plain {0:F1}", 2.25);
    EXPECT_EQ(Logged(), (Lines{"Warning: five on", "Error: via channel", "Log: plain 2.3"}));
}

// The mark-up is added before the parameters are filled in, so "{0}" still works inside it. The
// last call shows that coloured lines obey the flag of channel 3.
TEST_F(DTTest, LogColoredWrapsTheMessageInColourMarkUp) {
    DT3::LogColored("hello", "red");
    DT3::LogColored("hp {0}", "#00ff00", 5);
    DT::debugsEnabled[3] = false;
    DT3::LogColored("hidden", "red");
    EXPECT_EQ(Logged(), (Lines{"Log: <color=red>hello</color>", "Log: <color=#00ff00>hp 5</color>"}));
}

// The calls have to accept these arguments and leave the log empty; nothing else is expected of
// them.
TEST_F(DTTest, TheVariableWatchHooksTakeWhatCallersPassAndShowNothing) {
    engine::testing::LogCapture log;
    auto* host = engine::GameObject::Create("host")->AddComponent<engine::Script>();
    Halvo::VTest::Init(host, 10, 10, 300, 200, 1.5F);
    Halvo::VTest::ShowG("battle", "hits", 3, 1, ": ");
    Halvo::VTest::CounterG("battle", "shots");
    Halvo::VTest::ResetCounterG();
    Halvo::VTest::AddBtn("Reset", [] {});
    EXPECT_TRUE(log.Lines().empty());
}

// Without a panel the lines do not fall back to the engine's log: each is replaced by the same
// error, whatever its level. The leading "Error: " comes from Logged, not from the message.
TEST_F(DTTest, PanelLoggingWithoutAPanelGivesAnErrorPerLine) {
    DT::useDebugPanelForLogging = true;
    DT::Log("a");
    DT::LogWarning("b");
    DT3::LogError("c");
    const std::string missing = "Error: Instance = NULL. Cant Log to DebugPanel!";
    EXPECT_EQ(Logged(), (Lines{missing, missing, missing}));
}

class DebugPanelTest : public DTTest {
protected:
    // A panel whose wrapper is set before it wakes, as a scene document sets it.
    DebugPanel* MakePanel(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        // The object is inactive while the component is added, which puts off its waking until the
        // wrapper is in place.
        object->SetActive(false);
        auto* panel = object->AddComponent<DebugPanel>();
        panel->wrapper = engine::GameObject::Create("wrapper", object->transform());
        object->SetActive(true);
        return panel;
    }
};

TEST_F(DebugPanelTest, TheWrapperIsShownAtWakeOnlyWhilePanelLoggingIsOn) {
    DebugPanel* hidden = MakePanel("hidden");
    EXPECT_FALSE(hidden->IsShown());
    // The first panel has to go before the next is made, since a panel that is already there stays
    // the instance.
    engine::Object::DestroyImmediate(hidden->gameObject());
    EXPECT_EQ(DebugPanel::Instance(), nullptr);

    DT::useDebugPanelForLogging = true;
    DebugPanel* shown = MakePanel("shown");
    EXPECT_TRUE(shown->IsShown());
    shown->Toggle();
    EXPECT_FALSE(shown->IsShown());
    shown->Toggle();
    EXPECT_TRUE(shown->IsShown());
}

// The panel made first receives the lines and the second stays empty. Channel 1 is off, so
// "filtered" is dropped before it reaches any panel, and the panel keeps bare messages without
// their level.
TEST_F(DebugPanelTest, PanelLoggingCollectsEveryLevelInTheFirstPanelUntilCleared) {
    DebugPanel* panel = MakePanel("first");
    DebugPanel* second = MakePanel("second");
    EXPECT_EQ(DebugPanel::Instance(), panel);
    DT::useDebugPanelForLogging = true;
    DT1::Log("filtered");
    DT3::Log("info {0}", 1);
    DT::LogWarning("warning");
    DT::LogError("error");
    EXPECT_EQ(panel->listLog, (std::vector<std::string>{"info 1", "warning", "error"}));
    EXPECT_TRUE(second->listLog.empty());
    EXPECT_TRUE(capture.Lines().empty()) << "nothing goes to the engine's log";

    panel->Clear();
    EXPECT_TRUE(panel->listLog.empty());
    // Switching back takes effect with the next line: it goes to the engine's log and the panel
    // stays empty.
    DT::useDebugPanelForLogging = false;
    DT::Log("to the log");
    EXPECT_TRUE(panel->listLog.empty());
    EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
