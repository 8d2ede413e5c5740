/*
 * Drives the hangar camera rig inside a test engine, with injected touches, dispatched events and
 * stepped frames, and reads back the rotation speed and the camera's distance. The fixture builds
 * a small pager, whose page permits turning the camera, and a wrapper with the camera as its
 * child. Each test gets a new fixture, steps it with Tick and compares the rig with numbers worked
 * out from the screen density and the frame length.
 */
#include "game/hangar/HangarCameraController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class HangarCameraControllerTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the engine and the swapped pager hooks
    // already exist when the first object is created. The density of 100 makes ten pixels a tenth
    // of an inch, the swipe most of the tests use.
    HangarCameraControllerTest() {
        engine::Screen::SetDpi(100);
        auto* pagerObject = GameObject::Create("Pager");
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        GUIPager::Page menu;
        menu.name = "MainMenu";
        menu.allowCamRotationControl = true;
        pager->pages.push_back(std::move(menu));
        pagerObject->SetActive(true);
        GUIPager::SetActivePage("MainMenu", false, -1);

        // The wrapper stays inactive until the rig has its camera, so activation meets a complete
        // rig. The touchable area spans 1000 by 1000 pixels and holds the swipes, which start at
        // its middle.
        auto* wrapper = GameObject::Create("HangarCamera");
        wrapper->SetActive(false);
        auto* cameraObject = GameObject::Create("Camera", wrapper->transform());
        cameraObject->transform()->SetLocalPosition({0, 0, -20});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        rig = wrapper->AddComponent<HangarCameraController>();
        rig->cam = camera;
        wrapper->SetActive(true);
        rig->SetTouchableArea(engine::Rect::MinMaxRect(0, 0, 1000, 1000));
        engine.Tick();
    }
    ~HangarCameraControllerTest() override { engine::Screen::ResetForTests(); }

    float CamZ() const { return rig->cam->transform()->localPosition().z; }
    // Began and Moved go in separate frames, because a turn is measured between two positions of
    // the same finger. The finger is never lifted here, so a test that needs it still must inject
    // that itself.
    void Swipe(float pixels) {
        engine::Input::InjectTouch({0, {500, 500}, engine::TouchPhase::Began});
        engine.Tick();
        engine::Input::InjectTouch({0, {500 + pixels, 500}, engine::TouchPhase::Moved});
        engine.Tick();
    }

    // Declared ahead of the hook swaps, so it is built first and destroyed after they have been
    // undone.
    engine::testing::TestEngine engine;
    core::HookSwap<decltype(GUIPager::hangarControllerExists)> hangar{GUIPager::hangarControllerExists,
                                                                     [] { return false; }};
    core::HookSwap<decltype(GUIPager::logScreen)> logScreen{GUIPager::logScreen,
                                                            [](const std::string&, const std::string&) {}};
    core::HookSwap<decltype(GUIPager::reportVisit)> visit{GUIPager::reportVisit,
                                                          [](const std::string&, const std::string&) {}};
    core::HookSwap<decltype(HangarPage::isHangarControllerInitialized)> ready{
        HangarPage::isHangarControllerInitialized, [] { return false; }};
    HangarCameraController* rig = nullptr;
};

TEST_F(HangarCameraControllerTest, ASwipeSetsTheYawSpeedThatThenFallsBackToTheSelfOrbit) {
    const float dt = static_cast<float>(engine.frameSeconds());
    Swipe(10);
    // 0.1 inch gives 70 degrees per second, already eased by this frame.
    EXPECT_NEAR(rig->RotationSpeedY(), 70 - 60 * dt, 1e-3F);
    EXPECT_FLOAT_EQ(rig->defaultRotationSpeedY, 10);
    engine.Tick(60);
    // The speed's excess over the self orbit is 60 and shrinks by the factor 1 - dt in each frame.
    // The exponent is 61 because the swipe's own frame eases once before the 60 ticks. At 60
    // frames a second about 0.36 of the excess is left, under the 0.4 that the last check allows.
    const float expected = 10 + 60 * std::pow(1 - dt, 61.0F);
    EXPECT_NEAR(rig->RotationSpeedY(), expected, 0.05F);
    EXPECT_LT(rig->RotationSpeedY(), 10 + 60 * 0.4F);
}

TEST_F(HangarCameraControllerTest, ASwipeOverADraggedLeaderboardLeavesTheCameraAlone) {
    // The hook captures this flag by reference, so clearing it later lets the second, identical
    // swipe through without another swap.
    bool scrolling = true;
    core::HookSwap<decltype(HangarCameraController::leaderboardScrolling)> board{
        HangarCameraController::leaderboardScrolling, [&scrolling] { return scrolling; }};
    Swipe(10);
    EXPECT_LE(std::fabs(rig->RotationSpeedY()), 10.0F) << "only the self orbit turns it";
    scrolling = false;
    Swipe(10);
    EXPECT_GT(rig->RotationSpeedY(), 30.0F);
}

TEST_F(HangarCameraControllerTest, ASwipeToTheLeftKeepsTheNavalSelfOrbitGoingItsWay) {
    Swipe(-10);
    EXPECT_LT(rig->RotationSpeedY(), 0);
    EXPECT_FLOAT_EQ(rig->defaultRotationSpeedY, 10);
}

TEST_F(HangarCameraControllerTest, AScreenWithoutADensityStillTurnsTheCameraByAStandInDensity) {
    for (float dpi : {0.0F, -5.0F}) {
        engine::Screen::SetDpi(dpi);
        // Sixteen pixels over the fallback density of 160 are again 0.1 inch, hence the same 70
        // degrees per second as with ten pixels at 100.
        Swipe(16);
        EXPECT_TRUE(std::isfinite(rig->RotationSpeedY())) << dpi;
        EXPECT_NEAR(rig->RotationSpeedY(), 70 - 60 * engine.frameSeconds(), 1e-3F) << dpi;
        // Holds the finger where the swipe left it, at 500 + 16, so the next density starts from a
        // frame without movement.
        engine::Input::InjectTouch({0, {516, 500}, engine::TouchPhase::Stationary});
        engine.Tick();
    }
}

TEST_F(HangarCameraControllerTest, TheNavalOrbitIsAnEllipseLongFrontToBack) {
    // With no self orbit and no leftover speed the yaw stays as set, and the distance depends on
    // the angle alone.
    rig->defaultRotationSpeedY = 0;
    rig->FreezeMotion();
    rig->transform()->SetEulerAngles({0, 90, 0});
    engine.Tick();
    EXPECT_NEAR(CamZ(), -50, 1e-3F);
    rig->transform()->SetEulerAngles({0, 180, 0});
    engine.Tick();
    EXPECT_NEAR(CamZ(), -100, 1e-3F);
    // At 90 degrees only a·sin θ remains under the root: 100·50 / 100 = 50. At 0 degrees only
    // b·cos θ remains: 100·50 / 50 = 100. Two zero axes would divide zero by zero, so that case is
    // checked for an exact 0.
    EXPECT_NEAR(HangarCameraController::RadiusEllipse(100, 50, 90), 50, 1e-4F);
    EXPECT_NEAR(HangarCameraController::RadiusEllipse(100, 50, 0), 100, 1e-4F);
    EXPECT_EQ(HangarCameraController::RadiusEllipse(0, 0, 45), 0);
}

TEST_F(HangarCameraControllerTest, AZeroSelfOrbitSpeedEndsTheTurnBackInsteadOfTurningForEver) {
    rig->defaultRotationSpeedY = 0;
    rig->FreezeMotion();
    rig->transform()->SetEulerAngles({0, 0, 0});
    engine.Tick();
    EventInfo_I selected(1);
    Dispatcher::Send<EventId::VehicleSelected>(selected);
    engine.Tick(3);
    // A running turn-back would turn the camera to the centre every frame.
    const engine::Quaternion turned = engine::Quaternion::Euler(0, 30, 0);
    // The exact comparison after three more frames works as a detector: a routine still writing
    // the camera's rotation would have replaced this value.
    rig->cam->transform()->SetLocalRotation(turned);
    engine.Tick(3);
    EXPECT_TRUE(rig->cam->transform()->localRotation() == turned);
}

TEST_F(HangarCameraControllerTest, TheTurnBackSwingsTheCameraTowardsTheHomeView) {
    rig->FreezeMotion();
    rig->transform()->SetEulerAngles({0, 0, 0});
    engine.Tick();
    EventInfo_I selected(1);
    Dispatcher::Send<EventId::VehicleSelected>(selected);
    // 2000 degrees a second from a yaw of 0 reaches the 60 degrees around the home view in a few frames.
    EXPECT_TRUE(engine.TickUntil(
        [this] {
            // The remainder drops full turns before the comparison. Within 60 degrees of 200 means
            // a yaw from 140 to 260; at 60 frames a second a frame turns about 33 degrees, so five
            // frames are enough and twelve leave room.
            const float yaw = std::fmod(rig->transform()->eulerAngles().y, 360.0F);
            return std::fabs(HangarCameraController::DEFAULT_EULER_ANGLE_DR - yaw) <= 60;
        },
        12));
}

}  // namespace
