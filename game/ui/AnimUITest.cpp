/*
 * Plays animation sequences in a simulated engine and judges them by what reaches the targets:
 * positions, angles, scales, alphas, clip rects and log lines. A test builds its targets, adds a
 * configured controller to an object, then ticks the engine and reads the targets between ticks.
 * The controller's default speedAnimation equals the engine's step of 0.02, so a Duration of 1
 * takes about 50 ticks. Start-up and float rounding can shift a step by a tick or so, which is why
 * the tests run some ticks longer than the durations add up to and allow tolerances on peaks.
 */
#include "game/ui/AnimUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"

namespace {

using AnimUI::AnimUIComponent;
using AnimUI::AnimUIController;
using Mode = AnimUIComponent::AnimMode;
using engine::GameObject;
using engine::Vector3;

// Both delays keep their default of 0, so consecutive steps are separated by no configured wait
// and tick counts can be worked out from Duration alone.
AnimUIComponent Step(GameObject* target, Mode mode, float duration, float speed = 1, bool reverse = false) {
    AnimUIComponent step;
    step.Target = target;
    step.Mode = mode;
    step.Duration = duration;
    step.Speed = speed;
    step.Reverse = reverse;
    return step;
}

// One fixed step per frame, so that each frame is one step of the sequences.
class AnimUITest : public ::testing::Test {
protected:
    // The object is switched off before the component is added, so the controller becomes active
    // only once setup has filled its fields. An object that was already inactive stays inactive
    // afterwards.
    template <class Setup>
    AnimUIController* AddController(GameObject* object, Setup setup) {
        const bool wasActive = object->activeSelf();
        object->SetActive(false);
        auto* controller = object->AddComponent<AnimUIController>();
        setup(*controller);
        object->SetActive(wasActive);
        return controller;
    }
    GameObject* Target(const char* name) { return GameObject::Create(name); }
    engine::ui::Sprite* SpriteTarget(const char* name, float alpha) {
        auto* sprite = GameObject::Create(name)->AddComponent<engine::ui::Sprite>();
        sprite->SetAlpha(alpha);
        return sprite;
    }
    // Maps the engine's 0 to 360 range to a signed angle, so that a small backward turn reads as
    // small: 352.8 becomes -7.2. Exactly 180 stays 180.
    static float Angle(const GameObject* object) {
        float z = object->transform()->eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    // Must stay the first member: members are built in order of declaration and destroyed in
    // reverse, so the engine exists before the objects below are created and outlives these
    // members.
    engine::testing::TestEngine engine{0.02};
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    GameObject* host = GameObject::Create("Host");
};

TEST_F(AnimUITest, TheFactoryMakesEachKindByName) {
    for (const char* name : {"Blink", "GradientBlink", "Rotator", "Bounce", "Shake", "Scaling"})
        EXPECT_NE(AnimUI::AnimUIComponentFactory::CreateComponent(name), nullptr) << name;
    // An unknown name gives null rather than a default kind, so callers have to check the result.
    EXPECT_EQ(AnimUI::AnimUIComponentFactory::CreateComponent("Wobble"), nullptr);
    EXPECT_NE(dynamic_cast<Anim::Bounce*>(AnimUI::AnimUIComponentFactory::CreateComponent("Bounce").get()),
              nullptr);
}

// Both controllers sit on the same host and start by themselves. The second has
// TurnOffOtherAnimation, so it has to silence the looping first one and bring it back when its own
// steps are done.
TEST_F(AnimUITest, ANonCyclicSequenceRunsItsStepsInTurnThenStopsAndHandsBackToTheOthers) {
    GameObject* bouncer = Target("Bouncer");
    GameObject* rocker = Target("Rocker");
    GameObject* spinner = Target("Spinner");
    AnimUIController* other = AddController(host, [&](AnimUIController& c) {
        c.IsAutomatically = true;
        c.IsCyclic = true;
        c.Animations = {Step(spinner, Mode::Rotator, 1)};
    });
    AnimUIController* sequence = AddController(host, [&](AnimUIController& c) {
        c.IsAutomatically = true;
        c.TurnOffOtherAnimation = true;
        c.Animations = {Step(bouncer, Mode::Bounce, 0.2F), Step(rocker, Mode::Shake, 0.2F)};
    });
    engine.Tick();
    EXPECT_TRUE(sequence->HasSequence());
    EXPECT_FALSE(other->HasSequence()) << "stopped by the sequence";
    std::vector<float> heights;
    std::vector<float> angles;
    for (int i = 0; i < 30; ++i) {
        engine.Tick();
        heights.push_back(bouncer->transform()->localPosition().y);
        angles.push_back(Angle(rocker));
    }
    // The bounce comes first and is back in place before the rocking starts.
    const auto firstRock =
        std::find_if(angles.begin(), angles.end(), [](float a) { return std::fabs(a) > 0.01F; });
    // Fatal on purpose: with no rocking found, the index below would equal the size of heights and
    // reading heights[index] would run past the end.
    ASSERT_NE(firstRock, angles.end());
    const auto index = static_cast<size_t>(firstRock - angles.begin());
    EXPECT_GT(*std::max_element(heights.begin(), heights.begin() + static_cast<long>(index)), 9.0F);
    // Exact equality asks for the saved start position to be put back; stepping down in floats
    // could leave a small remainder.
    EXPECT_EQ(heights[index], 0.0F);
    // 10 degrees over a half period of 5 steps of 2; the float sum of the steps may give one step more.
    EXPECT_GE(*std::max_element(angles.begin(), angles.end()), 9.99F);
    EXPECT_LE(*std::max_element(angles.begin(), angles.end()), 12.01F);

    engine.Tick(20);
    EXPECT_FALSE(sequence->HasSequence());
    EXPECT_FALSE(sequence->IsRunning());
    EXPECT_NEAR(Angle(rocker), 0, 1e-3) << "reset at the end of its step";
    EXPECT_TRUE(other->HasSequence()) << "restarted at the end";
}

// The period is Duration / Speed = 0.5, or 25 ticks, so a step of 50 ticks holds two full periods.
TEST_F(AnimUITest, ABlinkOfDurationOneAtSpeedTwoBlinksTwiceWithinItsStep) {
    engine::ui::Sprite* sprite = SpriteTarget("Star", 0.2F);
    // SetColor replaces the alpha as well, so 0.2 is repeated here. The channels differ from one
    // another and from 1, which lets the red check below notice a blink that overwrites the
    // colour.
    sprite->SetColor(engine::Color(0.5F, 0.6F, 0.7F, 0.2F));
    AddController(host, [&](AnimUIController& c) {
        c.IsAutomatically = true;
        c.Animations = {Step(sprite->gameObject(), Mode::Blink, 1, 2)};
    });
    std::vector<float> alphas;
    // 50 ticks for the step and a few more for the start and the reset.
    for (int i = 0; i < 55; ++i) {
        engine.Tick();
        alphas.push_back(sprite->alpha());
    }
    // A peak needs a strict rise before it but may be followed by an equal value, so two equal
    // samples at the top count once. The 0.9 threshold ignores ripples lower down.
    int peaks = 0;
    for (size_t i = 1; i + 1 < alphas.size(); ++i)
        if (alphas[i] > alphas[i - 1] && alphas[i] >= alphas[i + 1] && alphas[i] > 0.9F)
            ++peaks;
    EXPECT_EQ(peaks, 2);
    EXPECT_GE(*std::min_element(alphas.begin(), alphas.end()), 0.2F);
    EXPECT_LE(*std::max_element(alphas.begin(), alphas.end()), 1.0F);
    EXPECT_EQ(sprite->alpha(), 0.2F) << "reset after the step";
    EXPECT_EQ(sprite->color().r, 0.5F);
}

// Automatic start and hover are both enabled, so the test covers two ways in which a controller
// could get past DontShowIfVip.
TEST_F(AnimUITest, AVipPlayerNeverSeesAControllerThatIsNotForVips) {
    ProfileInfo::SetIsPlayerVIP(true);
    host->AddComponent<engine::ui::UIItem>();
    GameObject* bouncer = Target("Bouncer");
    AnimUIController* controller = AddController(host, [&](AnimUIController& c) {
        c.IsAutomatically = true;
        c.OnHover = true;
        c.DontShowIfVip = true;
        c.Animations = {Step(bouncer, Mode::Bounce, 1)};
    });
    engine.Tick(5);
    EXPECT_FALSE(controller->HasSequence());
    host->GetComponent<engine::ui::UIItem>()->HoverOver();
    engine.Tick(5);
    EXPECT_FALSE(controller->HasSequence());
    EXPECT_EQ(bouncer->transform()->localPosition(), Vector3::zero());

    // The controller was refused above and is not rebuilt, so the VIP flag has to be looked up
    // again at the hover, not remembered from the start.
    ProfileInfo::SetIsPlayerVIP(false);
    host->GetComponent<engine::ui::UIItem>()->HoverOver();
    engine.Tick(5);
    EXPECT_TRUE(controller->IsRunning());
    host->GetComponent<engine::ui::UIItem>()->HoverOut();
    // No tick lies between HoverOut and these checks: stopping and resetting have to happen within
    // the call itself, in the middle of a bounce that lasts 50 ticks.
    EXPECT_FALSE(controller->HasSequence());
    EXPECT_EQ(bouncer->transform()->localPosition(), Vector3::zero());
}

TEST_F(AnimUITest, ScalingPulsesTheFlatAxesAndKeepsTheDepthScale) {
    GameObject* badge = Target("Badge");
    // Three different values, so that swapped axes or a fifth taken from the wrong one show up: a
    // fifth of y would widen x to 2.6 instead of 2.4.
    badge->transform()->SetLocalScale(Vector3(2, 3, 4));
    AddController(host, [&](AnimUIController& c) {
        c.IsAutomatically = true;
        c.Animations = {Step(badge, Mode::Scaling, 1)};
    });
    float widest = 0;
    // The half period is 25 ticks, so 30 ticks take in the widest point; the 30 after the loop
    // finish the step.
    for (int i = 0; i < 30; ++i) {
        engine.Tick();
        widest = std::max(widest, badge->transform()->localScale().x);
        EXPECT_EQ(badge->transform()->localScale().z, 4);
    }
    // Growing by 0.4 over 25 ticks is 0.016 a tick, so the tolerance covers a peak that falls one
    // tick early or late.
    EXPECT_NEAR(widest, 2.4F, 0.02F) << "one fifth of the smaller axis";
    engine.Tick(30);
    EXPECT_EQ(badge->transform()->localScale(), Vector3(2, 3, 4));
}

TEST_F(AnimUITest, HidingTheWatchedObjectStopsTheSequenceWithinAFrameAndResetsItsTargets) {
    GameObject* watched = Target("Offer");
    GameObject* spinner = Target("Spinner");
    GameObject* bouncer = Target("Bouncer");
    AnimUIController* controller = AddController(host, [&](AnimUIController& c) {
        c.IsAutomatically = true;
        c.IsCyclic = true;
        c.ShowWhileActiveThisObject = watched;
        c.Animations = {Step(spinner, Mode::Rotator, 0.5F), Step(bouncer, Mode::Bounce, 0.5F)};
    });
    engine.Tick(2);
    EXPECT_TRUE(controller->HasSequence());
    engine.Tick(10);
    // Without a turn at this point, the zero angle expected after hiding would prove nothing.
    ASSERT_NE(Angle(spinner), 0);
    watched->SetActive(false);
    engine.Tick();
    EXPECT_FALSE(controller->HasSequence());
    EXPECT_NEAR(Angle(spinner), 0, 1e-4);
    // The rotation takes 25 ticks and about 12 have passed, so the bounce has not begun. Resetting
    // a step that has not played must leave its target in place.
    EXPECT_EQ(bouncer->transform()->localPosition(), Vector3::zero());
    watched->SetActive(true);
    // Hiding stops the sequence but not the watch on the object, so showing it again starts the
    // controller without a call to Run.
    engine.Tick();
    EXPECT_TRUE(controller->HasSequence());
}

TEST_F(AnimUITest, ARotatorTurnsOncePerPeriodAndAnotherControllerCanStartThisOne) {
    GameObject* spinner = Target("Spinner");
    GameObject* leader = GameObject::Create("Leader");
    // Nothing starts the leader by itself, so the follower must stay idle until Run is called. Its
    // bounce of 250 ticks keeps it running for the rest of the test.
    AnimUIController* first = AddController(
        leader, [&](AnimUIController& c) { c.Animations = {Step(Target("Other"), Mode::Bounce, 5)}; });
    AnimUIController* follower = AddController(host, [&](AnimUIController& c) {
        c.RunWithOtherAnimation = first;
        c.Animations = {Step(spinner, Mode::Rotator, 2, 2, true)};
    });
    engine.Tick(3);
    EXPECT_FALSE(follower->HasSequence());
    first->Run();
    engine.Tick(3);
    EXPECT_TRUE(follower->HasSequence());
    // A period of one second: 50 steps of -7.2 degrees; a quarter turn after 12.5 of them.
    float turned = 0;
    // Measured from a turn already under way, so the ticks spent on starting the follower do not
    // count.
    float previous = Angle(spinner);
    for (int i = 0; i < 13; ++i) {
        engine.Tick();
        float now = Angle(spinner);
        float step = now - previous;
        // Undoes the jump at the half turn: going from -178 to 174.8 reads as 352.8 but is a step
        // of -7.2. One direction is enough because the rotation is reversed.
        if (step > 180)
            step -= 360;
        turned += step;
        previous = now;
    }
    EXPECT_NEAR(turned, -13 * 7.2F, 0.05F);
}

TEST_F(AnimUITest, AGradientBlinkWipesInFromTheLeftFadingAndIsHiddenAfterwards) {
    auto* glint = GameObject::Create("Glint")->AddComponent<engine::ui::ClippedSprite>();
    glint->SetAlpha(0.8F);
    AddController(host, [&](AnimUIController& c) {
        c.IsAutomatically = true;
        c.Animations = {Step(glint->gameObject(), Mode::GradientBlink, 1)};
    });
    float previousWidth = 0;
    for (int i = 0; i < 20; ++i) {
        engine.Tick();
        // The width grows from 0 to 1 over the half period of 0.5, so half the width gives back
        // the animation time. A width of 0.4 means t = 0.2 and an alpha of 0.8 * 0.96 = 0.768.
        const float t = glint->clipRect().width / 2;
        // The first ticks go to starting the sequence, when the rect need not be widening yet.
        if (i > 2) {
            EXPECT_GT(glint->clipRect().width, previousWidth);
            EXPECT_NEAR(glint->alpha(), 0.8F * (1 - t * t), 1e-5F);
        }
        previousWidth = glint->clipRect().width;
    }
    EXPECT_GT(previousWidth, 0.6F);
    engine.Tick(60);
    // Unlike Blink, which returns to its start alpha, this kind ends invisible, with its clip rect
    // opened to the full area again.
    EXPECT_EQ(glint->alpha(), 0);
    EXPECT_EQ(glint->clipRect(), engine::Rect(0, 0, 1, 1));
}

TEST_F(AnimUITest, StepsWithoutTheirSpriteOrWithoutASpeedLeaveTheirTargetsAsTheyWere) {
    // Created before the controller, so that it also catches messages logged while the controller
    // is set up.
    engine::testing::LogCapture log;
    GameObject* bare = Target("Bare");
    GameObject* still = Target("Still");
    // A position away from the origin, so that a reset to zero instead of to the start would be
    // noticed.
    still->transform()->SetLocalPosition(Vector3(1, 2, 3));
    AnimUIController* controller = AddController(host, [&](AnimUIController& c) {
        c.IsAutomatically = true;
        c.Animations = {Step(bare, Mode::Blink, 0.1F), Step(bare, Mode::GradientBlink, 0.1F),
                        Step(still, Mode::Bounce, 0.5F, 0), Step(still, Mode::Scaling, 0, 1)};
    });
    engine.Tick();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Bare"));
    // Errors and warnings are added up: two for the missing sprites and one for the Speed of 0.
    // The step with a Duration of 0 is accepted silently.
    EXPECT_EQ(log.Errors() + log.Count(engine::LogType::Warning), 3);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Speed 0"));
    // The durations add up to 0.7, or 35 ticks, so 60 see the sequence out. A zero Duration makes
    // the half period 0, and a division by it would show here as a scale that is infinite or not a
    // number.
    for (int i = 0; i < 60; ++i) {
        engine.Tick();
        ASSERT_EQ(still->transform()->localPosition(), Vector3(1, 2, 3));
        ASSERT_EQ(still->transform()->localScale(), Vector3::one());
    }
    EXPECT_FALSE(controller->HasSequence()) << "the sequence went through every step";
}

TEST_F(AnimUITest, EachControllerLogsWhatItPlaysAndWhatStartsIt) {
    GameObject* badge = Target("Badge");
    GameObject* page = Target("Page");
    AnimUIController* leader = AddController(Target("Leader"), [](AnimUIController&) {});
    struct Case {
        std::function<void(AnimUIController&)> setup;
        const char* line;
    };
    const Case cases[] = {
        {[&](AnimUIController& c) {
             c.IsAutomatically = true;
             c.IsCyclic = true;
             // The watched object takes precedence in the text: with IsAutomatically also set, the
             // line says "while Page is shown" and not "by itself".
             c.ShowWhileActiveThisObject = page;
             c.Animations = {Step(badge, Mode::Blink, 1), Step(badge, Mode::Shake, 1)};
         },
         "[AnimUI] Host plays Blink Badge, Shake Badge over and over, while Page is shown."},
        {[&](AnimUIController& c) {
             c.IsAutomatically = true;
             c.Animations = {Step(badge, Mode::Bounce, 1)};
         },
         "[AnimUI] Host plays Bounce Badge once, by itself."},
        {[&](AnimUIController& c) {
             c.OnHover = true;
             // A step without a target must still be logged, with a placeholder for the missing
             // name.
             c.Animations = {Step(nullptr, Mode::Scaling, 1)};
         },
         "[AnimUI] Host plays Scaling (no object) once, on hover."},
        {[&](AnimUIController& c) {
             c.RunWithOtherAnimation = leader;
             c.Animations = {Step(badge, Mode::Rotator, 1)};
         },
         "[AnimUI] Host plays Rotator Badge once, with Leader."},
        {[&](AnimUIController& c) { c.Animations = {Step(badge, Mode::Bounce, 1)}; },
         "[AnimUI] Host plays Bounce Badge once, when asked."},
        {[](AnimUIController&) {}, "[AnimUI] Host plays nothing once, when asked."},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line left by an earlier controller cannot satisfy a
        // later one.
        engine::testing::LogCapture log;
        AnimUIController* controller = AddController(host, c.setup);
        engine.Tick();
        EXPECT_TRUE(log.Contains(engine::LogType::Log, c.line)) << c.line << "\n" << log.Text();
        // Removes the controller at once, so that Host carries one at a time and the next case is
        // not affected by this one.
        engine::Object::DestroyImmediate(controller);
    }
}

}  // namespace
