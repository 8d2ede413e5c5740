/*
 * Drives the alpha, blink, scale and shake tweens frame by frame on a test engine and compares
 * what they show with worked-out values. The fixture fixes the length of a frame, so a count of
 * ticks stands for a known time. Make fills in a tween's fields while its object is still inactive
 * and then wakes it, so the tween initialises from those fields. The tests then call Play, step
 * the engine, sample the animated objects after each tick and check what Stop, the end of the
 * duration or a switched-off object leaves behind.
 */
#include "game/ui/TweenBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class TweenTest : public ::testing::Test {
protected:
    // The cap on a frame's time is set to 1 s, above both steps used here, 0.1 s and 0.5 s. The
    // tick comes before a test makes its objects, so the frames a test counts begin after it.
    explicit TweenTest(double frameSeconds = 0.1) : engine(frameSeconds) {
        engine.engine().TimeNow().maximumDeltaTime = 1.0;
        engine.Tick();
    }
    // A tween set up before its object wakes, as a scene document sets it.
    template <class T, class Setup>
    T* Make(Setup setup) {
        GameObject* object = GameObject::Create("Tweened");
        // The object must be inactive before the component is added, otherwise the tween would
        // wake with its default fields and the setup would come too late.
        object->SetActive(false);
        auto* tween = object->AddComponent<T>();
        setup(*tween);
        object->SetActive(true);
        return tween;
    }
    // Red, green and blue differ from one another, so a tween that touched more than the alpha
    // would show up.
    engine::ui::Sprite* MakeSprite(float alpha) {
        auto* sprite = GameObject::Create("Sprite")->AddComponent<engine::ui::Sprite>();
        sprite->SetColor(engine::Color(0.1F, 0.2F, 0.3F, alpha));
        return sprite;
    }

    engine::testing::TestEngine engine;
};

// With frames of 0.5 s the expected alphas lie on quarters, which a float holds exactly, so the
// samples can be compared with EXPECT_EQ instead of a tolerance.
class TweenAlphaTest : public TweenTest {
protected:
    TweenAlphaTest() : TweenTest(0.5) {}
};

// From 0.5 a step of 0.5 gives 1.0, past the maximum of 0.75; the next frame pins it to 0.75 and
// turns it round. It then falls through 0.25 to -0.25, is pinned to 0 and rises again.
TEST_F(TweenAlphaTest, AlphaRisesAndFallsAFrameStepPastEachBoundBeforeItIsPinned) {
    engine::ui::Sprite* first = MakeSprite(0.9F);
    engine::ui::Sprite* second = MakeSprite(0.4F);
    auto* tween = Make<TweenAlpha>([&](TweenAlpha& t) {
        t.maxAlpha = 0.75F;
        t.objectsToAnimate = {first, second};
    });
    tween->Play();
    // Sampled before a tick: the alpha is already 0.5 and not the sprite's own 0.9, so Play itself
    // shows the first step.
    std::vector<float> shown{first->alpha()};
    for (int i = 0; i < 7; ++i) {
        engine.Tick();
        shown.push_back(first->alpha());
    }
    EXPECT_EQ(shown, (std::vector<float>{0.5F, 1.0F, 0.75F, 0.25F, -0.25F, 0.0F, 0.5F, 1.0F}));
    // Both sprites follow one running alpha, although they began at 0.9 and 0.4.
    EXPECT_EQ(second->alpha(), 1.0F);
    EXPECT_EQ(second->color().r, 0.1F) << "the colour stays";
    EXPECT_TRUE(tween->IsTweenInProgress());

    // Stop gives the sprites back their separate starting alphas, and the tick that follows proves
    // that no step is still to come.
    tween->Stop();
    EXPECT_FALSE(tween->IsTweenInProgress());
    EXPECT_EQ(first->alpha(), 0.9F);
    EXPECT_EQ(second->alpha(), 0.4F);
    engine.Tick();
    EXPECT_EQ(first->alpha(), 0.9F);
}

TEST_F(TweenAlphaTest, InvalidBoundsOrNoSpritesRefusePlayAndEmptyEntriesAreNamed) {
    struct Case {
        float min, max;
        bool withSprites;
    };
    // The cases are equal bounds, a minimum below 0, a maximum above 1, and good bounds with
    // nothing to animate.
    for (const Case& c :
         {Case{0.5F, 0.5F, true}, Case{-0.1F, 1, true}, Case{0, 1.1F, true}, Case{0, 1, false}}) {
        auto* tween = Make<TweenAlpha>([&](TweenAlpha& t) {
            t.minAlpha = c.min;
            t.maxAlpha = c.max;
            if (c.withSprites)
                t.objectsToAnimate = {MakeSprite(1)};
        });
        tween->Play();
        EXPECT_FALSE(tween->IsTweenInProgress()) << c.min << ".." << c.max;
    }
    // The capture must exist before Make, because the error is already expected when Make returns,
    // ahead of Play.
    engine::testing::LogCapture log;
    engine::ui::Sprite* sprite = MakeSprite(0.3F);
    auto* tween = Make<TweenAlpha>([&](TweenAlpha& t) { t.objectsToAnimate = {sprite, nullptr}; });
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "objectsToAnimate[1] is null"));
    // An empty entry is reported but does not refuse the play: the sprite beside it is animated
    // and gets its 0.3 back.
    tween->Play();
    engine.Tick();
    tween->Stop();
    EXPECT_EQ(sprite->alpha(), 0.3F);
}

// Play counts as the first step, so the samples run one step ahead of the ticks: the star goes
// dark at the second tick and shows again at the sixth.
TEST_F(TweenTest, APlayingBlinkIgnoresPlayUnlessItMayRestartAndThenStartsAgainShown) {
    GameObject* star = GameObject::Create("Star");
    auto* blink = Make<TweenBlink>([&](TweenBlink& t) {
        t.showingTime = 0.2F;
        t.pauseTime = 0.3F;
        t.objectsToAnimate = {star, nullptr};
    });
    // The star was created active, so it is the waking of the tween that switched it off.
    EXPECT_FALSE(star->activeSelf()) << "the state on awake";
    blink->Play();
    std::vector<bool> shown{star->activeSelf()};
    for (int i = 0; i < 7; ++i) {
        engine.Tick();
        shown.push_back(star->activeSelf());
    }
    // The counters are compared before they grow: 0.2 s of showing ends at the third step, 0.3 s of pause at
    // the fourth after it.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false, false, true, true}));

    blink->Play();
    EXPECT_TRUE(star->activeSelf());
    EXPECT_FLOAT_EQ(blink->showingTimeCounter, 0.1F) << "not restarted";
    // This frame moves the showing counter on from 0.1, so finding 0.1 again after the next Play
    // means that it began anew.
    engine.Tick();
    blink->restartIfInProgress = true;
    blink->Play();
    EXPECT_TRUE(blink->State());
    EXPECT_EQ(blink->pauseTimeCounter, 0);
    EXPECT_FLOAT_EQ(blink->showingTimeCounter, 0.1F) << "restarted, then its first step";

    // The star is not a child of the tween's object. It goes dark because the tween, on being
    // switched off, puts back the state from its waking.
    blink->gameObject()->SetActive(false);
    EXPECT_FALSE(blink->IsTweenInProgress());
    EXPECT_FALSE(star->activeSelf());
}

// Half of 0.4 s is two frames up and two down. One frame is half of the way, so x goes from 1 to
// 1.5 and y from 1 to 2 before the peak of 2 and 3.
TEST_F(TweenTest, AScalePulseRisesToItsPeakFallsBackAndEnds) {
    auto* tween = Make<TweenScale>([&](TweenScale& t) {
        t.tweenScale = Vector3(2, 3, 1);
        t.tweenDuration = 0.4F;
    });
    // Both changes come after the waking and must not count: Play starts from scale 1 rather than
    // 9, and the half duration stays 0.2 rather than becoming 2.
    tween->transform()->SetLocalScale(Vector3(9, 9, 9));
    tween->tweenDuration = 4;
    tween->Play();
    EXPECT_EQ(tween->tweenHalfDuration, 0.2F) << "fixed when initialised";
    std::vector<Vector3> scales{tween->transform()->localScale()};
    for (int i = 0; i < 5; ++i) {
        engine.Tick();
        scales.push_back(tween->transform()->localScale());
    }
    ASSERT_EQ(scales.size(), 6u);
    EXPECT_EQ(scales[0], Vector3(1, 1, 1)) << "a play starts from the initial state";
    EXPECT_EQ(scales[1], Vector3(1.5F, 2, 1));
    EXPECT_EQ(scales[2], Vector3(2, 3, 1));
    EXPECT_EQ(scales[3], Vector3(1.5F, 2, 1));
    EXPECT_EQ(scales[4], Vector3(1, 1, 1));
    EXPECT_FALSE(tween->IsTweenInProgress());

    // A pulse without duration has no halves to run through, so Play is refused.
    auto* never = Make<TweenScale>([&](TweenScale& t) { t.tweenDuration = 0; });
    never->Play();
    EXPECT_FALSE(never->IsTweenInProgress());
}

TEST_F(TweenTest, EveryShakeStaysInItsPlaneWithinItsMagnitudeAndEndsOnItsStart) {
    for (auto type : {TweenShake::AnimationType::Perlin, TweenShake::AnimationType::Random,
                      TweenShake::AnimationType::Periodic}) {
        SCOPED_TRACE(static_cast<int>(type));
        GameObject* object = GameObject::Create("Shaken");
        // A start away from zero tells a return to the start apart from a reset to the origin. It
        // is set before the object wakes.
        object->transform()->SetLocalPosition(Vector3(100, 50, 7));
        object->SetActive(false);
        auto* shake = object->AddComponent<TweenShake>();
        shake->animationType = type;
        shake->duration = 1;
        object->SetActive(true);
        shake->Play();
        bool moved = false;
        // Twelve frames make 1.2 s, longer than the duration of 1 s, so the loop also covers the
        // end of the shake.
        for (int i = 0; i < 12; ++i) {
            engine.Tick();
            const Vector3 offset = object->transform()->localPosition() - Vector3(100, 50, 7);
            EXPECT_EQ(offset.z, 0);
            EXPECT_LE(std::fabs(offset.x), 10.0F);
            EXPECT_LE(std::fabs(offset.y), 10.0F);
            // Gathered over all the frames, since the offset is back at zero once the shake has
            // ended.
            moved = moved || offset.x != 0 || offset.y != 0;
        }
        EXPECT_TRUE(moved);
        EXPECT_FALSE(shake->IsTweenInProgress());
        EXPECT_EQ(object->transform()->localPosition(), Vector3(100, 50, 7));
    }
}

TEST_F(TweenTest, AShakeStoppedWithoutResetStaysWhereItWasAndAnEnablingResetsIt) {
    auto* shake = Make<TweenShake>([](TweenShake& t) {
        t.animationType = TweenShake::AnimationType::Periodic;
        t.setToInitialStateAtStop = false;
        t.duration = 2;
    });
    shake->Play();
    engine.Tick(3);
    const Vector3 shaken = shake->transform()->localPosition();
    // An assertion that ends the test: if the shake had not moved, the checks below would pass
    // without proving anything.
    ASSERT_NE(shaken, Vector3::zero());
    shake->Stop();
    engine.Tick();
    EXPECT_EQ(shake->transform()->localPosition(), shaken);
    // Stop left the offset in place, so it takes switching the object off and on to bring back the
    // start.
    shake->gameObject()->SetActive(false);
    shake->gameObject()->SetActive(true);
    EXPECT_EQ(shake->transform()->localPosition(), Vector3::zero());
}

TEST_F(TweenTest, PlayOnEnableStartsAtEveryEnablingButNotOnAnInactiveObject) {
    GameObject* star = GameObject::Create("Star");
    auto* blink = Make<TweenBlink>([&](TweenBlink& t) {
        t.playOnEnable = true;
        t.objectsToAnimate = {star};
    });
    // Nobody called Play: Make's switching the object on was the enabling that started it.
    EXPECT_TRUE(blink->IsTweenInProgress());
    blink->gameObject()->SetActive(false);
    // Neither Play nor SetActiveAnimation may start a tween on an inactive object; the start waits
    // for the next enabling.
    blink->Play();
    EXPECT_FALSE(blink->IsTweenInProgress());
    blink->SetActiveAnimation(true);
    EXPECT_FALSE(blink->IsTweenInProgress());
    blink->gameObject()->SetActive(true);
    EXPECT_TRUE(blink->IsTweenInProgress());
    blink->SetActiveAnimation(false);
    EXPECT_FALSE(blink->IsTweenInProgress());
}

}  // namespace
