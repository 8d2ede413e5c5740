/*
 * Follows one mirror component from waking to destruction and compares the label's whole text
 * after each step.
 */
#include <gtest/gtest.h>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "game/core/debug/Debuger.h"

namespace {

TEST(DebugerTest, MirrorsTheEngineLogWhileItLives) {
    engine::testing::TestEngine t;
    auto* object = engine::GameObject::Create("Debug");
    // The object stays off until the label is assigned, because Awake already writes to it.
    object->SetActive(false);
    auto* label = object->AddComponent<engine::ui::Label>();
    auto* debuger = object->AddComponent<HV::Utils::Debuger>();
    debuger->log = label;
    label->SetText("stale");
    object->SetActive(true);
    EXPECT_EQ(label->text(), "\nDebug:\n");

    engine::Debug::Log("one");
    engine::Debug::LogError("two");
    EXPECT_EQ(label->text(), "\nDebug:\n\none\n\ntwo\n");
    debuger->ClearLog();
    EXPECT_EQ(label->text(), "\nDebug:\n");

    engine::Object::Destroy(debuger);
    // The last message is logged only after a tick, when the sink must be gone.
    t.Tick();
    engine::Debug::Log("after");
    EXPECT_EQ(label->text(), "\nDebug:\n") << "no longer listening";
}

}  // namespace
