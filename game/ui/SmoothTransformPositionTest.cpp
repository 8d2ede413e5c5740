/*
 * Drives ScaleTween and SmoothTransformPosition tick by tick under a TestEngine and checks scales
 * and positions after counted ticks. Both fixtures build their object inactive, set the fields and
 * then activate it, so that the first enabling already sees the settings. The tick counts depend
 * on each fixture's step, 0.05 for the scale and 0.1 for the slide, together with the durations
 * given to the component.
 */
#include "game/ui/SmoothTransformPosition.h"

#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/ScaleTween.h"
#include "game/ui/TouchableAreaChanger.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class ScaleTweenTest : public ::testing::Test {
protected:
    ScaleTween* Make(float duration) {
        GameObject* object = GameObject::Create("Button");
        object->transform()->SetLocalScale(Vector3(2, 2, 2));
        object->SetActive(false);
        auto* tween = object->AddComponent<ScaleTween>();
        tween->tweenDuration = duration;
        tween->onDownScale = Vector3(1, 1, 1);
        object->SetActive(true);
        return tween;
    }
    engine::testing::TestEngine engine{0.05};
};

TEST_F(ScaleTweenTest, AnEnablingShrinksAndGrowsBackOnTheInterfaceClockEvenWithGameTimeStopped) {
    ScaleTween* tween = Make(0.1F);
    engine::Time::SetTimeScale(0);
    // The scale to grow back to is taken from the object's own scale, and is known before the
    // first tick.
    EXPECT_EQ(tween->onUpScale, Vector3(2, 2, 2));
    engine.Tick();
    EXPECT_EQ(tween->transform()->localScale(), Vector3(2, 2, 2)) << "the leg starts at the first frame";
    // With a step of 0.05 and a duration of 0.1 a leg takes two ticks: 2 to 1.5 to 1 going down,
    // then 1.5 again on the way up.
    engine.Tick();
    EXPECT_EQ(tween->transform()->localScale(), Vector3(1.5F, 1.5F, 1.5F));
    engine.Tick();
    EXPECT_EQ(tween->transform()->localScale(), Vector3(1, 1, 1));
    engine.Tick();
    EXPECT_EQ(tween->transform()->localScale(), Vector3(1.5F, 1.5F, 1.5F));
    engine.Tick(10);
    EXPECT_EQ(tween->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(tween->internalTweenInProgress) << "a leg keeps running for the next press";
    engine::Time::SetTimeScale(1);
}

TEST_F(ScaleTweenTest, WithoutADurationTheScaleStaysDown) {
    ScaleTween* tween = Make(0);
    engine.Tick(5);
    EXPECT_EQ(tween->transform()->localScale(), Vector3(1, 1, 1));
}

class SmoothTransformPositionTest : public ::testing::Test {
protected:
    // The place is (10, 20, 0) and the offset lowers it to (10, -80, 0). At a step of 0.1 the wait
    // of 0.2 takes about two ticks and the tween of 0.5 about five more.
    SmoothTransformPosition* Make(bool withTouchableArea = false, bool onEvent = false) {
        GameObject* object = GameObject::Create("Panel");
        object->transform()->SetLocalPosition(Vector3(10, 20, 0));
        object->SetActive(false);
        if (withTouchableArea)
            GameObject::Create("Area", object->transform())->AddComponent<TouchableAreaChanger>();
        auto* slide = object->AddComponent<SmoothTransformPosition>();
        slide->deltaStartpos = Vector3(0, -100, 0);
        slide->tweenDuration = 0.5F;
        slide->delayBefore = 0.2F;
        slide->activateOnEvent = onEvent;
        slide->id = {EventId::OnLanguageChange};
        object->SetActive(true);
        return slide;
    }
    static Vector3 At(const SmoothTransformPosition* slide) { return slide->transform()->localPosition(); }
    void OnTouchableArea(EventInfo_SimpleEvent&) { ++areaChanges; }
    void CountAreaChanges() {
        Dispatcher::Subscribe<EventId::TouchableAreaChanged>(
            engine::MakeDelegate(this, &SmoothTransformPositionTest::OnTouchableArea));
    }

    // Must stay above bus: members are built in declaration order, and the initializer of bus
    // already creates a GameObject.
    engine::testing::TestEngine engine{0.1};
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    int areaChanges = 0;
};

TEST_F(SmoothTransformPositionTest, TheObjectSlidesFromItsOffsetIntoPlaceAfterItsDelay) {
    CountAreaChanges();
    SmoothTransformPosition* slide = Make(true);
    // Drops whatever building the panel and its area may have counted, so that only the slide's
    // own message is left.
    areaChanges = 0;
    engine.Tick();
    EXPECT_EQ(At(slide), Vector3(10, -80, 0));
    EXPECT_EQ(slide->endPosition, Vector3(10, 20, 0));
    // The first tick ran Start and applied the offset. These two fall within the wait, and the
    // next two catch the tween partway.
    engine.Tick(2);
    EXPECT_EQ(At(slide), Vector3(10, -80, 0)) << "waiting";
    engine.Tick(2);
    EXPECT_GT(At(slide).y, -80);
    EXPECT_LT(At(slide).y, 20);
    EXPECT_EQ(areaChanges, 0);
    engine.Tick(5);
    EXPECT_EQ(At(slide), Vector3(10, 20, 0));
    EXPECT_EQ(areaChanges, 1) << "the touchable area moved with it";
}

TEST_F(SmoothTransformPositionTest, ReEnablingSlidesAgainUnlessTheScoresBoxIsStoredOpen) {
    SmoothTransformPosition* slide = Make();
    // Set after activation, yet in time: the enabling inside Make returned early because Start had
    // not run.
    slide->deactivateOnPPkey = true;
    engine.Tick(12);
    ASSERT_EQ(At(slide), Vector3(10, 20, 0));

    slide->gameObject()->SetActive(false);
    slide->gameObject()->SetActive(true);
    EXPECT_EQ(At(slide), Vector3(10, -80, 0));
    engine.Tick(12);
    EXPECT_EQ(At(slide), Vector3(10, 20, 0));

    engine::PlayerPrefs::SetInt("ScoresBoxState", 1);
    slide->gameObject()->SetActive(false);
    slide->gameObject()->SetActive(true);
    engine.Tick();
    EXPECT_EQ(At(slide), Vector3(10, 20, 0));
    engine::PlayerPrefs::DeleteKey("ScoresBoxState");
}

TEST_F(SmoothTransformPositionTest, DisablingWhileWaitingLeavesTheObjectAtItsOffsetAndEventsStartASlide) {
    SmoothTransformPosition* slide = Make(false, true);
    engine.Tick();
    slide->gameObject()->SetActive(false);
    EXPECT_FALSE(slide->moveRoutine);
    EXPECT_EQ(At(slide), Vector3(10, -80, 0));
    slide->transform()->SetLocalPosition(Vector3(10, 20, 0));
    // The slide still ends at the place Start recorded, since deactivateOnPPkey is off and
    // endPosition is not read again.
    slide->gameObject()->SetActive(true);
    engine.Tick(12);
    ASSERT_EQ(At(slide), Vector3(10, 20, 0));

    Dispatcher::Send<EventId::OnLanguageChange>();
    EXPECT_EQ(At(slide), Vector3(10, -80, 0));
    engine.Tick(12);
    EXPECT_EQ(At(slide), Vector3(10, 20, 0));
}

}  // namespace
