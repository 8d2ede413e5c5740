/*
 * Checks the lines logged for a button two levels below the root when a parent, the button or the
 * component is switched. The order and the full path of each line are compared.
 */
#include "game/core/debug/LogGameObjectStateChange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace {

using Lines = std::vector<std::string>;

class LogGameObjectStateChangeTest : public ::testing::Test {
protected:
    // The engine and the capture come before the objects, whose initializers already need an
    // engine.
    engine::testing::TestEngine t;
    engine::testing::LogCapture capture;
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* panel = engine::GameObject::Create("Panel", root->transform());
    engine::GameObject* button = engine::GameObject::Create("Button", panel->transform());

    // Every captured line must be an error; the messages in order.
    Lines Logged() const {
        Lines lines;
        for (const auto& line : capture.Lines()) {
            EXPECT_EQ(line.type, engine::LogType::Error) << line.message;
            lines.push_back(line.message);
        }
        return lines;
    }
};

TEST_F(LogGameObjectStateChangeTest, LogsEachSwitchWithThePathOfItsObject) {
    auto* logger = button->AddComponent<LogGameObjectStateChange>();
    panel->SetActive(false);
    panel->SetActive(true);
    logger->SetEnabled(false);
    // The four lines come from adding the component, switching the parent off and on, and
    // disabling the component.
    EXPECT_EQ(Logged(), (Lines{"/Root/Panel/Button OnEnable", "/Root/Panel/Button OnDisable",
                               "/Root/Panel/Button OnEnable", "/Root/Panel/Button OnDisable"}));
}

TEST_F(LogGameObjectStateChangeTest, SaysNothingWhileItsObjectStaysOff) {
    // With the parent off first, the new component is never enabled, so switching the button off
    // has nothing to report.
    panel->SetActive(false);
    button->AddComponent<LogGameObjectStateChange>();
    button->SetActive(false);
    EXPECT_EQ(Logged(), Lines{});
    // The button's own flag is not enough while the parent is off; the single line comes from the
    // next call.
    button->SetActive(true);
    panel->SetActive(true);
    EXPECT_EQ(Logged(), Lines{"/Root/Panel/Button OnEnable"});
}

}  // namespace
