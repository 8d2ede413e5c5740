/*
 * Runs the waiting indicator against a live test engine and checks where its wrapper hangs in the
 * scene, whether it is shown, how its circle turns and which errors are logged. The fixture builds
 * the wrapper and indicator, and each test then drives them through showing, hiding and engine
 * ticks and reads the result off the transforms and sprites. Fields are filled in while a wrapper
 * is inactive, because activation is what makes it look for its picture. Gtest builds a new
 * fixture for each test, but the static splash camera getter outlives it and has to be put back by
 * hand.
 */
#include "game/ui/WaitingIndicator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "engine/ui/UICamera.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Local Euler angles are read here as 0 to 360, so a clockwise turn from 0 counts down from 360.
float CircleAngle(const WaitingIndicatorWrapper* wrapper) {
    return wrapper->circle->transform()->localEulerAngles().z;
}

class WaitingIndicatorTest : public ::testing::Test {
protected:
    // A wrapper with a circle, shown under nothing, placed at a local position of its own.
    WaitingIndicatorWrapper* MakeWrapper() {
        // The object is inactive while the component is added, so the circle is already set when
        // activation makes the wrapper fill in its picture. Switching it on and off again runs
        // that step and leaves the wrapper hidden, as the tests expect to find it.
        GameObject* object = GameObject::Create("Wrapper");
        object->SetActive(false);
        auto* made = object->AddComponent<WaitingIndicatorWrapper>();
        made->circle = GameObject::Create("Circle", object->transform())->AddComponent<engine::ui::Sprite>();
        object->SetActive(true);
        object->SetActive(false);
        // A place other than the origin, so that a reset of the local position would show up in
        // the checks.
        object->transform()->SetLocalPosition(Vector3(1, 2, 3));
        return made;
    }
    template <class T>
    T* MakeIndicator(bool withDefault = true) {
        auto* indicator = GameObject::Create("Indicator")->AddComponent<T>();
        indicator->wrapper = MakeWrapper();
        // Without this entry the parent list stays empty and defaultParent stays null.
        if (withDefault) {
            defaultParent = GameObject::Create("Splash")->transform();
            indicator->parents.push_back({WaitingIndicatorBase::ParentType::Default, defaultParent});
        }
        return indicator;
    }

    engine::testing::TestEngine engine;
    engine::Transform* defaultParent = nullptr;
};

TEST_F(WaitingIndicatorTest, ShowMovesTheWrapperUnderItsParentKeepingItsLocalPlaceUnlessGivenOne) {
    auto* indicator = MakeIndicator<WaitingIndicatorBase>(false);
    WaitingIndicatorWrapper* wrapper = indicator->wrapper.get();
    indicator->SetActive(true);
    EXPECT_EQ(wrapper->transform()->parent(), nullptr) << "no parent anywhere: the scene's root";
    EXPECT_TRUE(indicator->IsShowed());

    engine::Transform* page = GameObject::Create("Page")->transform();
    // The offset tells a kept local place from a kept world place: keeping the world position
    // would give a local one of (-99, -98, 3) instead of (1, 2, 3).
    page->SetLocalPosition(Vector3(100, 100, 0));
    indicator->Show(page);
    EXPECT_EQ(wrapper->transform()->parent(), page);
    EXPECT_EQ(wrapper->transform()->localPosition(), Vector3(1, 2, 3));
    indicator->Show(page, Vector3(5, 6, 0));
    EXPECT_EQ(wrapper->transform()->localPosition(), Vector3(5, 6, 0));
    indicator->Show(page);
    EXPECT_TRUE(indicator->IsShowed());

    engine::Transform* kits = GameObject::Create("Kits")->transform();
    indicator->parents.push_back({WaitingIndicatorBase::ParentType::Kits, kits});
    // The lookup goes by type: the entry just added is found, and a type with no entry gives null.
    EXPECT_EQ(indicator->GetParent(WaitingIndicatorBase::ParentType::Kits), kits);
    EXPECT_EQ(indicator->GetParent(WaitingIndicatorBase::ParentType::MapSelection), nullptr);
}

TEST_F(WaitingIndicatorTest, HideGoesBackUnderTheDefaultParentAndAMissingWrapperIsReported) {
    auto* indicator = MakeIndicator<WaitingIndicatorBase>();
    WaitingIndicatorWrapper* wrapper = indicator->wrapper.get();
    indicator->Show(GameObject::Create("Page")->transform());
    indicator->Hide();
    // The second call checks that hiding an already hidden indicator changes nothing.
    indicator->Hide();
    EXPECT_EQ(wrapper->transform()->parent(), defaultParent);
    EXPECT_FALSE(indicator->IsShowed());
    indicator->Show(nullptr);
    EXPECT_EQ(wrapper->transform()->parent(), defaultParent);

    indicator->wrapper = nullptr;
    // The capture must be in place before the calls below, since each of them is expected to log
    // an error of its own and carry on without a wrapper.
    engine::testing::LogCapture log;
    indicator->Show(nullptr);
    indicator->Hide();
    EXPECT_FALSE(indicator->IsShowed());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "WaitingIndicatorBase.wrapper == null!"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "WaitingIndicatorBase.Hide(). wrapper == null!"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "IsShowed: wrapper == null"));
}

TEST_F(WaitingIndicatorTest, TheCircleTurnsAtEveryFixedStepOnlyWhileShown) {
    auto* indicator = MakeIndicator<WaitingIndicatorBase>();
    // The wrapper starts hidden, so a whole second of steps must leave the angle at 0.
    engine.TickSeconds(1);
    EXPECT_NEAR(CircleAngle(indicator->wrapper.get()), 0, 1e-3);
    indicator->SetActive(true);
    engine.TickSeconds(1);
    // At 0.02 seconds a step the circle turns 1.5 degrees each time, so the tolerance is too small
    // to let one step too many or too few go by.
    EXPECT_NEAR(CircleAngle(indicator->wrapper.get()), 360 - 75, 0.05) << "75 degrees a second, clockwise";
}

TEST_F(WaitingIndicatorTest, TheTickingCircleTurnsEighteenDegreesAtEverySixthStepAndWaitsWhileHidden) {
    auto* indicator = MakeIndicator<WaitingIndicatorRQ>();
    indicator->SetActive(true);
    engine.Tick();
    // Rounding turns the fixed clock into a whole step number, so small floating-point errors in
    // the time don't shift the count.
    const long start = static_cast<long>(std::lround(engine::Time::fixedTime() / 0.02));
    std::vector<int> ticks;
    // The limit of 100 steps ends the loop if the circle never turns, and the size check below
    // then fails instead of the test hanging.
    for (int step = 1; ticks.size() < 3 && step < 100; ++step) {
        const float before = CircleAngle(indicator->wrapper.get());
        // Ticks until the fixed clock has reached the next step, as one tick need not advance it.
        while (std::lround(engine::Time::fixedTime() / 0.02) < start + step)
            engine.Tick();
        // One degree lies well above rounding noise and well below a real turn. A turn past 0,
        // such as 0 to 342, counts as well.
        if (std::fabs(CircleAngle(indicator->wrapper.get()) - before) > 1)
            ticks.push_back(step);
    }
    ASSERT_EQ(ticks.size(), 3u);
    // Only the gaps are checked, since the step of the first turn depends on when the circle was
    // shown.
    EXPECT_EQ(ticks[1] - ticks[0], 6);
    EXPECT_EQ(ticks[2] - ticks[1], 6);

    indicator->Hide();
    // Exact equality of floats is right below, because a hidden indicator must not touch the
    // counter at all.
    const float counter = indicator->rotateSmoothlyPauseCounter;
    engine.TickSeconds(1);
    EXPECT_EQ(indicator->rotateSmoothlyPauseCounter, counter);
}

TEST_F(WaitingIndicatorTest, AnchorsAreLaidOutInTheSplashOverlaysCamera) {
    auto* camera = GameObject::Create("SplashCamera")->AddComponent<engine::ui::UICamera>();
    // The getter set below captures a camera that belongs to this test's engine, so the old one is
    // put back at the end. The check in between is an EXPECT, which lets the test run on to that
    // line.
    const auto saved = WaitingIndicatorBase::splashCamera.Get();
    WaitingIndicatorBase::splashCamera = [camera] { return camera; };
    auto* indicator = MakeIndicator<WaitingIndicatorBase>();
    auto* anchor = GameObject::Create("Anchor")->AddComponent<engine::ui::Anchor>();
    // The null entry checks that an empty slot in the list is skipped.
    indicator->anchors = {anchor, nullptr};
    engine.Tick();
    EXPECT_EQ(anchor->camera(), camera);
    WaitingIndicatorBase::splashCamera = saved;
}

TEST_F(WaitingIndicatorTest, TheWrapperTakesTheTitlesCirclePictureOrSaysWhichIsMissing) {
    WaitingIndicatorWrapper* wrapper = MakeWrapper();
    EXPECT_EQ(wrapper->circle->collectionName(), "DeepReign/Textures/WaitingIndicator");
    EXPECT_EQ(wrapper->circle->spriteName(), "WaitingIndicator");

    engine::testing::LogCapture log;
    GameObject* object = GameObject::Create("Custom");
    object->SetActive(false);
    auto* custom = object->AddComponent<WaitingIndicatorWrapper>();
    // Has to be set before activation, which is when the path is looked up.
    custom->customPath = "Nowhere/Circle";
    custom->circle = GameObject::Create("Circle", object->transform())->AddComponent<engine::ui::Sprite>();
    object->SetActive(true);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error,
                     "WaitingIndicatorWrapper. Can't find texture \"Assets/Resources/Nowhere/Circle\""));
    EXPECT_EQ(custom->circle->collectionName(), "");
}

TEST_F(WaitingIndicatorTest, AWrapperDestroyedWithItsPageIsReplacedByAHiddenOneThatShowsAgain) {
    auto prefab = engine::Template::Parse("Wrapper", R"({"name": "Wrapper", "components": [
        {"type": "WaitingIndicatorWrapper", "fields": {"circle": "Wrapper/Circle"}}],
      "children": [{"name": "Circle", "components": [{"type": "Sprite"}]}]})");
    ASSERT_TRUE(prefab);
    GameObject* object = GameObject::Create("Indicator");
    // Kept inactive until the prefab and the parents are set, because activation makes the wrapper
    // from the prefab.
    object->SetActive(false);
    auto* indicator = object->AddComponent<WaitingIndicatorCommon>();
    indicator->wrapperPrefab = prefab.get();
    defaultParent = GameObject::Create("Splash")->transform();
    indicator->parents.push_back({WaitingIndicatorBase::ParentType::Default, defaultParent});
    object->SetActive(true);
    ASSERT_TRUE(indicator->wrapper);
    WaitingIndicatorWrapper* first = indicator->wrapper.get();
    EXPECT_EQ(first->transform()->parent(), nullptr);

    GameObject* page = GameObject::Create("Page");
    indicator->Show(page->transform());
    // The wrapper hangs under the page and goes with it. The tick gives the destruction and the
    // replacement time to happen.
    engine::Object::Destroy(page);
    engine.Tick();
    ASSERT_TRUE(indicator->wrapper);
    WaitingIndicatorWrapper* second = indicator->wrapper.get();
    // The first pointer is only compared here, not followed, as its object is gone.
    EXPECT_NE(second, first);
    EXPECT_FALSE(indicator->IsShowed());
    EXPECT_EQ(second->transform()->parent(), defaultParent);
    indicator->SetActive(true);
    EXPECT_TRUE(indicator->IsShowed());
    // The engine ends with the indicator and its wrapper alive.
}

}  // namespace
