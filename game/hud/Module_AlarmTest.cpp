/*
 * These tests put threats at known distances from a ship at the origin and check how fast the
 * alarm beeps. Threats go in and out through the static Add and Remove, and the result is read
 * from the audio record, from the delay of the looping insert or from the alarm's own getters.
 * Tests that need sound make the dispatcher themselves, so that others can run without one. The
 * last test leaves the fixture aside and follows the blink of the flare buttons.
 */
#include "game/hud/Module_Alarm.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/audio/AudioRecord.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioSourceInsert.h"
#include "game/audio/AudioTesting.h"
#include "game/audio/GameSoundData.h"
#include "game/core/tasks/CoroutineHelper.h"

namespace {

using engine::GameObject;

engine::Transform* At(const char* name, engine::Vector3 position) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    return object->transform();
}

void AddDispatcher() {
    audio::testing::MakeDispatcher(audio::testing::TitleSounds());
}

// The alarm's beeps as the engine heard them since the record was last cleared.
int AlarmBeeps() {
    int beeps = 0;
    // The comparison adds 1 for a started alarm clip and 0 for other events.
    for (const engine::AudioEvent& event : engine::AudioRecord::Events())
        beeps += event.kind == engine::AudioEvent::Kind::Play && event.clip == "bui_alarm";
    return beeps;
}

class AlarmTest : public ::testing::Test {
protected:
    void SetUp() override { alarm = GameObject::Create("Alarm")->AddComponent<Module_Alarm>(); }

    // Declared before the ship, whose initializer already creates an object and so needs a running
    // engine.
    engine::testing::TestEngine engine;
    Module_Alarm* alarm = nullptr;
    engine::Transform* ship = At("Ship", {0, 0, 0});
};

TEST_F(AlarmTest, TheNearestThreatSetsTheBeepIntervalWithinItsRange) {
    AddDispatcher();
    // The seconds between the last two beeps, once a wait begun before the change has run out.
    auto gap = [&]() -> std::optional<float> {
        // The longest interval is 1.5 s, so 2 s outlast a wait begun under the old distance.
        engine.TickSeconds(2);
        engine::AudioRecord::Clear();
        // Long enough for two beeps even at the slowest rate: 2 * 1.5 = 3 s.
        engine.TickSeconds(3.2);
        std::vector<float> beeps;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            if (event.kind == engine::AudioEvent::Kind::Play && event.clip == "bui_alarm")
                beeps.push_back(event.time);
        // A single beep gives no gap. The interval checks turn the empty result into 0, which lies
        // outside their tolerance.
        if (beeps.size() < 2)
            return std::nullopt;
        return beeps.back() - beeps[beeps.size() - 2];
    };
    constexpr float frame = 1.0F / 60;
    engine::Transform* far = At("Far", {4000, 0, 0});
    engine::Transform* near = At("Near", {0, 0, 600});
    engine::Transform* middle = At("Middle", {0, 0, 2500});
    Module_Alarm::Add(*far, *ship);
    // The interval is distance / defaultDistance held within defaultRange: 4000 / 2000 = 2 is cut
    // to 1.5, and 600 / 2000 = 0.3 below is raised to 0.5.
    EXPECT_NEAR(gap().value_or(0), 1.5F, 2 * frame) << "4000 m is past the range's end";
    Module_Alarm::Add(*near, *ship);
    EXPECT_NEAR(gap().value_or(0), 0.5F, 2 * frame) << "600 m is below its start";
    Module_Alarm::Add(*middle, *ship);
    // With the near one gone, 2500 m is the smallest distance left: 2500 / 2000 = 1.25 s.
    Module_Alarm::Remove(*near);
    EXPECT_NEAR(gap().value_or(0), 1.25F, 2 * frame) << "linear between";
    Module_Alarm::Remove(*middle);
    Module_Alarm::Remove(*far);
    EXPECT_FALSE(gap()) << "no threat left, no beep";
}

TEST_F(AlarmTest, TheNearestThreatSetsTheDelayOfTheAlarmsBeepingInsert) {
    engine::Transform* first = At("First", {0, 0, 2000});
    Module_Alarm::Add(*first, *ship);
    EXPECT_EQ(alarm->AlarmSourceInsert(), nullptr) << "no sound without a dispatcher";
    AddDispatcher();
    engine::Transform* second = At("Second", {0, 0, 2500});
    // The second threat is farther away, so the delay still follows the first: 2000 / 2000 = 1 s.
    // No tick passes before the checks, so Add itself must have set it.
    Module_Alarm::Add(*second, *ship);
    ASSERT_NE(alarm->AlarmSourceInsert(), nullptr) << "a later threat asks again";
    EXPECT_FLOAT_EQ(alarm->AlarmSourceInsert()->customLoopDelay, 1.0F);
    engine::AudioRecord::Clear();
    // Beeps are due after about 1 s and 2 s.
    engine.TickSeconds(2.1);
    EXPECT_EQ(AlarmBeeps(), 2);
    Module_Alarm::Remove(*first);
    Module_Alarm::Remove(*second);
    engine.Tick();
    EXPECT_EQ(alarm->AlarmSourceInsert()->customLoopDelay, 0.0F) << "silent, the insert kept";
}

TEST_F(AlarmTest, AddingASourceAgainAimsItAtTheNewTarget) {
    engine::Transform* torpedo = At("Torpedo", {0, 0, 100});
    engine::Transform* other = At("Other", {0, 0, 3100});
    Module_Alarm::Add(*torpedo, *ship);
    // The torpedo is 100 m from the ship and 3000 m from the other target. A distance of 3000 with
    // one entry shows that the old target was replaced, not kept beside the new one.
    Module_Alarm::Add(*torpedo, *other);
    EXPECT_EQ(alarm->SourceCount(), 1u);
    EXPECT_FLOAT_EQ(alarm->MinDistance().value_or(0), 3000);
}

TEST_F(AlarmTest, ThreatsWhoseSourceOrTargetIsGoneDoNotBeep) {
    AddDispatcher();
    engine::Transform* torpedo = At("Torpedo", {0, 0, 1000});
    Module_Alarm::Add(*torpedo, *ship);
    // Remove is not called: the alarm has to notice by itself that the source is gone.
    engine::Object::Destroy(torpedo->gameObject());
    engine.Tick();
    EXPECT_FALSE(alarm->MinDistance());
    EXPECT_FLOAT_EQ(alarm->DelayLoop(), 0);
    engine::AudioRecord::Clear();
    engine.TickSeconds(5);
    EXPECT_EQ(AlarmBeeps(), 0);
}

TEST_F(AlarmTest, BeepsComeOneIntervalApartAndStopWithTheLastThreat) {
    AddDispatcher();
    engine::AudioRecord::Clear();
    engine::Transform* torpedo = At("Torpedo", {0, 0, 2000});
    Module_Alarm::Add(*torpedo, *ship);
    engine.TickSeconds(0.9);
    EXPECT_EQ(AlarmBeeps(), 0) << "the first beep comes one interval after the threat";
    // 3.1 s have passed in all, so beeps are due at 1, 2 and 3 s. A second loop running beside the
    // first would raise the count.
    engine.TickSeconds(2.2);
    EXPECT_EQ(AlarmBeeps(), 3) << "one loop beeps, once a second";
    Module_Alarm::Remove(*torpedo);
    engine.TickSeconds(4);
    EXPECT_EQ(AlarmBeeps(), 3);
}

TEST_F(AlarmTest, WithoutAnAlarmThreatsAreLost) {
    // Add and Remove must then return quietly, as there is no instance to keep the threat.
    engine::Object::Destroy(alarm->gameObject());
    engine.Tick();
    engine::Transform* torpedo = At("Torpedo", {0, 0, 100});
    Module_Alarm::Add(*torpedo, *ship);
    Module_Alarm::Remove(*torpedo);
    EXPECT_EQ(Module_Alarm::Instance(), nullptr);
}

TEST(AlarmButtonsTest, TheBlinkStopsWithTheModuleThoughItRunsOnTheSharedHost) {
    engine::testing::TestEngine engine;
    // The blink's coroutine runs on this helper, not on the module, so it would outlive the module
    // unless stopped.
    GameObject::Create("CoroutineHelper")->AddComponent<CoroutineHelper>();
    auto* buttons = GameObject::Create("Alarm")->AddComponent<Module_AlarmButtons>();
    std::vector<bool> sounds;
    Module_AlarmButtons::PlayAlarmSound().Subscribe([&](bool play) { sounds.push_back(play); });
    buttons->StartAlarmBlinking(true);
    ASSERT_TRUE(buttons->IsBlinking());
    buttons->StartAlarmBlinking(true);
    EXPECT_EQ(sounds, (std::vector<bool>{true, false, true})) << "a new start stops the running blink first";
    // A copy of the handle, because the module that holds the original is destroyed before the
    // last check.
    const engine::Coroutine blink = buttons->BlinkingRoutine();
    engine.TickSeconds(1);
    ASSERT_TRUE(blink.IsRunning());
    engine::Object::Destroy(buttons->gameObject());
    engine.Tick();
    EXPECT_FALSE(blink.IsRunning());
}

}  // namespace
