/*
 * Tests clip playback by ticking a test engine in quarter-second frames and reading back the
 * fields the curves write. The expected values follow from counting ticks: four make one second of
 * clip time at speed 1. The fixture puts a player and a component with two float fields on one
 * object, so the tests can check both what a clip writes and what it leaves alone.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

class Glow : public Script {
public:
    // Both start at -1, a value no curve here produces, so an untouched field can be told from a
    // written one.
    float alpha = -1;
    float width = -1;
    void Fields(FieldVisitor& f) override {
        f("alpha", alpha);
        f("width", width);
    }
};

// Rises from 0 to 1 at half a second and falls back to 0 at one second, so quarter-second ticks
// read 0.5, 1, 0.5, 0.
AnimationClip Pulse(bool loop) {
    return {"pulse", 1, loop, {{"alpha", {{0, 0}, {0.5F, 1}, {1, 0}}}}};
}

class AnimationTest : public ::testing::Test {
protected:
    // Declared first, so the engine exists before the object and components below are created.
    testing::TestEngine frames{0.25};
    GameObject* object = GameObject::Create("Part");
    Glow* glow = object->AddComponent<Glow>();
    Animation* animation = object->AddComponent<Animation>();
};

TEST_F(AnimationTest, CurvesAreLinearBetweenKeysAndHeldOutside) {
    // The two keys at time 3 form a step: exactly at 3 the first gives 30, while after it the last
    // key's 50 is held.
    AnimationCurve curve{"alpha", {{1, 10}, {3, 30}, {3, 50}}};
    struct Case {
        float time, value;
    };
    for (Case c : {Case{0, 10}, Case{1, 10}, Case{2, 20}, Case{3, 30}, Case{4, 50}})
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(1), 0);
}

TEST_F(AnimationTest, ALoopingClipWritesItsPropertyEveryFrameAndOnlyThatOne) {
    animation->clip = Pulse(true);
    ASSERT_TRUE(animation->Play());
    EXPECT_FLOAT_EQ(glow->alpha, 0) << "sampled when it starts";
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        frames.Tick();
        seen.push_back(glow->alpha);
    }
    // The fourth tick brings the clock to 1, the clip's length, which wraps to 0; the last two
    // repeat the rise.
    EXPECT_EQ(seen, (std::vector<float>{0.5F, 1, 0.5F, 0, 0.5F, 1}));
    EXPECT_FLOAT_EQ(glow->width, -1);
    EXPECT_TRUE(animation->isPlaying());

    animation->Stop();
    frames.Tick(2);
    // Six ticks left the clock at 0.5, the peak of the pulse, so the value kept is 1.
    EXPECT_FLOAT_EQ(glow->alpha, 1) << "stopping keeps the last value";
}

TEST_F(AnimationTest, AClipThatDoesNotLoopEndsOnItsLastValue) {
    animation->clip = Pulse(false);
    // An end value unlike the first key's shows that the clip holds its end and does not go back
    // to its start.
    animation->clip.curves[0].keys.back().value = 0.3F;
    ASSERT_TRUE(animation->Play());
    // Five ticks are 1.25 seconds, past the end, yet the clock must read exactly 1.
    frames.Tick(5);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(glow->alpha, 0.3F);
    EXPECT_FLOAT_EQ(animation->time(), 1);

    animation->clip.length = 0;
    EXPECT_FALSE(animation->Play());
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, QueuedClipsPlayByNameEachAfterTheOnesBeforeHaveEnded) {
    animation->clip = Pulse(false);
    animation->clips = {{"fade", 0.5F, false, {{"width", {{0, 10}, {0.5F, 20}}}}}, {"empty", 0, false, {}}};
    // `clip` and both entries of `clips`; a clip without length is listed though it cannot play.
    ASSERT_EQ(animation->States().size(), 3u);
    EXPECT_FALSE(animation->PlayQueued("missing"));
    EXPECT_FALSE(animation->PlayQueued("empty")) << "a clip without length";
    ASSERT_TRUE(animation->PlayQueued("fade"));
    EXPECT_EQ(animation->current()->name, "fade") << "at once while nothing plays";
    ASSERT_TRUE(animation->PlayQueued("pulse"));
    // Two ticks reach 0.5, the length of "fade": its last value 20 is written and "pulse" begins
    // in the same frame.
    frames.Tick(2);
    EXPECT_FLOAT_EQ(glow->width, 20);
    EXPECT_EQ(animation->current()->name, "pulse");
    EXPECT_FLOAT_EQ(glow->alpha, 0) << "the next clip starts from its beginning";
    frames.Tick(4);
    EXPECT_FALSE(animation->isPlaying());

    ASSERT_TRUE(animation->PlayQueued("fade"));
    ASSERT_TRUE(animation->PlayQueued("pulse"));
    animation->Stop();
    // One second is long enough for "fade" to end and "pulse" to start, had they not been stopped.
    frames.Tick(4);
    EXPECT_FALSE(animation->isPlaying()) << "stopping forgets the queue";
}

TEST_F(AnimationTest, AnAddedClipPlaysByItsNameAndKeepsWhatPlaysAndWaits) {
    animation->clips = {{"fade", 0.5F, false, {{"width", {{0, 10}, {0.5F, 20}}}}}};
    ASSERT_TRUE(animation->PlayQueued("fade"));
    // Queues the clip that is already playing, so the current and the queued pointer refer to the
    // same entry.
    ASSERT_TRUE(animation->PlayQueued("fade"));
    EXPECT_FALSE(animation->CrossFade("shot", 0.1F)) << "not added yet";
    // Growing the list from one clip to twenty-one makes it move in memory, which both pointers
    // have to survive.
    for (int i = 0; i < 20; ++i)
        animation->AddClip(Pulse(false), "shot" + std::to_string(i));
    animation->AddClip({"other", 3, false, {}}, "shot0");
    ASSERT_NE(animation->GetClip("shot0"), nullptr);
    EXPECT_FLOAT_EQ(animation->GetClip("shot0")->length, 1) << "a name it has keeps its clip";
    EXPECT_TRUE(animation->IsPlaying("fade")) << "the playing clip survives the growth of the list";
    // The second tick ends the first "fade" and starts the queued one at 0; the third brings it to
    // 0.25, so the width is 10 + 10 * 0.25 / 0.5 = 15.
    frames.Tick(3);
    EXPECT_TRUE(animation->IsPlaying("fade")) << "and so does the queued one";
    EXPECT_FLOAT_EQ(glow->width, 15);

    ASSERT_TRUE(animation->CrossFade("shot3", 0.1F));
    EXPECT_TRUE(animation->IsPlaying("shot3")) << "at once, with the queue forgotten";
    EXPECT_FALSE(animation->IsPlaying("fade"));
    frames.Tick(5);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FALSE(animation->IsPlaying("shot3"));
}

TEST_F(AnimationTest, AtANegativeSpeedAClipPlaysFromItsEndBackToItsStart) {
    animation->clip = {
        "slide", 1, false, {{"alpha", {{0, 0}, {1, 1}}}, {"localPosition.y", {{0, -100}, {1, 0}}}}};
    object->transform()->SetLocalPosition({5, 7, 9});
    animation->SetSpeed(-1);
    ASSERT_TRUE(animation->Play());
    EXPECT_FLOAT_EQ(glow->alpha, 1) << "starts at the clip's end";
    EXPECT_EQ(object->transform()->localPosition(), Vector3(5, 0, 9)) << "only the curve's axis moves";
    // One tick takes the clock from 1 to 0.75, so y is -100 + 100 * 0.75 = -25.
    frames.Tick();
    EXPECT_FLOAT_EQ(glow->alpha, 0.75F);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().y, -25);
    // Three more ticks reach 0 and stop the clip; the fourth must change nothing.
    frames.Tick(4);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(glow->alpha, 0) << "ends on the start's value";
    EXPECT_FLOAT_EQ(object->transform()->localPosition().y, -100);

    animation->SetSpeed(1);
    ASSERT_TRUE(animation->Play());
    frames.Tick(5);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().y, 0) << "and forwards again";
}

}  // namespace
}  // namespace engine
