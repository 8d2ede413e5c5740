/*
 * Checks the easing curves and the life of a tween from creation to its end by completion, kill or
 * loss of its target. The fixture's engine advances a quarter second per tick at normal time
 * scale, so the expected values follow from counting ticks. Most cases choose the linear ease to
 * keep that sum simple; the default ease has a case of its own.
 */
#include "engine/ui/Tweens.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
namespace {

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_FLOAT_EQ(Evaluate(ease, 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1), 1);
        EXPECT_FLOAT_EQ(Evaluate(ease, -3), 0);
        EXPECT_FLOAT_EQ(Evaluate(ease, 7), 1);
        float previous = 0;
        // Twenty even steps check that no curve ever goes backwards.
        for (int i = 1; i <= 20; ++i) {
            const float value = Evaluate(ease, static_cast<float>(i) / 20.0F);
            EXPECT_GE(value, previous);
            previous = value;
        }
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25F), 0.25F);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5F), 0.75F);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5F), 0.25F);
    // The midpoint falls in the second branch: 1 - 4 * 0.125 = 0.5.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.5F), 0.5F);
}

class TweensTest : public ::testing::Test {
protected:
    // Declared before object, so the engine exists when the game object is created and outlives
    // that pointer.
    testing::TestEngine engine{0.25};
    GameObject* object = GameObject::Create("Tweened");
};

TEST_F(TweensTest, AMoveFollowsItsEaseOnGameTimeAndEndsExactlyOnItsTargetWithOneCompletion) {
    object->transform()->SetLocalPosition(Vector3(10, 0, 5));
    int completions = 0;
    Tweener tween = Tweens::LocalMove(object->transform(), Vector3(20, -8, 5), 1.0F);
    tween.SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(object->transform()->localPosition(), Vector3(10, 0, 5)) << "nothing moves before a frame";
    engine.Tick();
    // A quarter of the way: 10 + 10 * 0.25 = 12.5 and 0 - 8 * 0.25 = -2.
    EXPECT_EQ(object->transform()->localPosition(), Vector3(12.5F, -2, 5));
    Time::SetTimeScale(0.5F);
    engine.Tick();
    // At half speed the tick adds 0.125, so elapsed is 0.375 and x is 10 + 10 * 0.375 = 13.75.
    EXPECT_EQ(object->transform()->localPosition(), Vector3(13.75F, -3, 5)) << "scaled game time";
    Time::SetTimeScale(1);
    // Elapsed goes 0.625, 0.875, then past 1, so the third tick overshoots and must still land on
    // the target.
    engine.Tick(3);
    EXPECT_EQ(object->transform()->localPosition(), Vector3(20, -8, 5));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(completions, 1);
    engine.Tick(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, TheDefaultEaseSlowsDownTowardsTheEnd) {
    Tweener tween = Tweens::LocalMove(object->transform(), Vector3(100, 0, 0), 1.0F);
    engine.Tick(2);
    // Halfway in time, the default ease gives 0.5 * (2 - 0.5) = 0.75 of the distance.
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 75);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5F);
}

TEST_F(TweensTest, KillStopsWhereTheTweenStandsUnlessAskedToComplete) {
    int completions = 0;
    Tweener stopped = Tweens::LocalScale(object->transform(), Vector3(3, 3, 3), 1.0F);
    stopped.SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    engine.Tick();
    stopped.Kill();
    engine.Tick(4);
    // One tick took the scale from 1 towards 3 by a quarter, to 1.5; the four ticks after the kill
    // add nothing.
    EXPECT_EQ(object->transform()->localScale(), Vector3(1.5F, 1.5F, 1.5F));
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(stopped.IsActive());
    EXPECT_FALSE(stopped.IsComplete());

    Tweener completed = Tweens::LocalScale(object->transform(), Vector3(2, 2, 2), 1.0F);
    completed.OnComplete([&] { ++completions; });
    // No tick has run since this tween was made, so the end value and the callback come from Kill
    // itself.
    completed.Kill(true);
    EXPECT_EQ(object->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(completions, 1);
    // The tween is already inactive, so a second kill must not run the callback again.
    completed.Kill(true);
    EXPECT_EQ(completions, 1);
    Tweener().Kill(true);
}

TEST_F(TweensTest, AFadeKeepsTheColourAndATweenWhoseTargetIsGoneEndsQuietly) {
    auto* sprite = object->AddComponent<Sprite>();
    sprite->SetColor(Color(0.2F, 0.4F, 0.6F, 1));
    Tweener fade = Tweens::Fade(sprite, 0, 0.5F);
    fade.SetEase(Ease::Linear);
    engine.Tick();
    // Half of the 0.5 second fade has passed: alpha is halved while red, green and blue stay.
    EXPECT_EQ(sprite->color(), Color(0.2F, 0.4F, 0.6F, 0.5F));

    GameObject* other = GameObject::Create("Gone");
    int completions = 0;
    Tweener orphan = Tweens::LocalMove(other->transform(), Vector3(1, 1, 1), 1.0F);
    orphan.OnComplete([&] { ++completions; });
    Object::Destroy(other);
    // Two seconds, well past the one second duration, so a completion would have shown by now.
    engine.Tick(8);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(Tweens::LocalMove(nullptr, Vector3::one(), 1).IsActive());
}

TEST_F(TweensTest, AFailingCompletionIsLoggedAndOthersGoOnAndAZeroDurationEndsAtTheFirstFrame) {
    testing::LogCapture log;
    GameObject* second = GameObject::Create("Second");
    // This tween is stepped first, so its exception would keep the second from finishing if it
    // escaped the loop.
    Tweens::LocalMove(object->transform(), Vector3(1, 0, 0), 0).OnComplete([] {
        throw std::runtime_error("boom");
    });
    bool chained = false;
    Tweens::LocalMove(second->transform(), Vector3(0, 2, 0), 0).OnComplete([&] {
        chained = true;
        // Starts from y = 2, as the end value is set before the callback runs. Stepped in the same
        // frame, its 0.25 seconds would be used up at once and y would already read 4 below.
        Tweens::LocalMove(second->transform(), Vector3(0, 4, 0), 0.25F);
    });
    engine.Tick();
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
    EXPECT_EQ(object->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_TRUE(chained);
    EXPECT_EQ(second->transform()->localPosition(), Vector3(0, 2, 0))
        << "a tween made at a completion waits a frame";
    engine.Tick();
    EXPECT_EQ(second->transform()->localPosition(), Vector3(0, 4, 0));
}

}  // namespace
}  // namespace engine::ui
