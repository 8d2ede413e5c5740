/*
 * Presses keys on a simulated keyboard and checks that the component requests a quit for Escape
 * but not for Space.
 */
#include "game/ui/QuitOnEscapeOrBack.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Keyboard;
using engine::KeyCode;

TEST(QuitOnEscapeOrBackTest, OnlyEscapeGoingDownQuits) {
    engine::testing::TestEngine engine;
    engine::GameObject::Create("Quit")->AddComponent<QuitOnEscapeOrBack>();
    engine.Tick();

    // Tried first, because a quit request already made would hide a wrong reaction to Space.
    Keyboard::Press(KeyCode::Space);
    engine.Tick();
    EXPECT_FALSE(engine::Application::IsQuitRequested());

    Keyboard::Press(KeyCode::Escape);
    engine.Tick();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::QuitExitCode(), 0);
}

}  // namespace
