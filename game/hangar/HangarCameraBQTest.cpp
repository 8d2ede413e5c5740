/*
 * Drives the hangar camera through a small scene built by CameraRig and checks where it ends up.
 * Each test builds a rig, ticks once before the first action, then sends camera actions, page
 * changes or crew choices and ticks on before comparing the camera's position with LookPointOf or
 * START. The fixture owns the engine, which has to exist before a rig creates its objects.
 */
#include "game/hangar/HangarCameraBQ.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hangar/HangarCameraBQTestSupport.h"
#include "game/ui/GUIPager.h"

namespace {

using hangar_camera_bq_testing::CameraRig;
using hangar_camera_bq_testing::Events;

class HangarCameraBQTest : public ::testing::Test {
protected:
    // The page left is the same in each call, so a test varies just the page entered.
    static void PageEntered(const std::string& page) {
        GUIPager::OnPageChange().Invoke("VehicleShopWindow", page);
    }
    static void CrewSelected(int id) {
        EventInfo_I info(id);
        Dispatcher::Send<EventId::CrewSelected>(info);
    }

    engine::testing::TestEngine t;
};

TEST_F(HangarCameraBQTest, TheCameraGlidesToEachPagesPointAndTurnsUntilItLooksFromIt) {
    // OnBackToMainMenu is none of the four pages the rig makes points for, so nothing is left out
    // and the size check expects 4.
    CameraRig rig(5, Events::OnBackToMainMenu, true);
    t.Tick();
    ASSERT_EQ(rig.controller->CamLookTransforms().size(), 4U);
    const engine::Quaternion facing = engine::Quaternion::Euler(0, 90, 0);
    rig.controller->CamLookTransforms()
        .at(Events::OnOpenStatPageOfVehShop)
        .lookTransform->SetRotation(facing);

    rig.manager->OnCameraAction(Events::OnOpenStatPageOfVehShop);
    const engine::Vector3 target = CameraRig::LookPointOf(Events::OnOpenStatPageOfVehShop);
    const float before = (rig.camera->position() - target).magnitude();
    t.Tick();
    EXPECT_TRUE(rig.controller->IsMoving());
    EXPECT_LT((rig.camera->position() - target).magnitude(), before) << "five units a second";
    // Way and turn have separate speeds: at five degrees a second the quarter turn takes 18
    // seconds, so it still runs after the camera has arrived and IsMoving() is false.
    t.Tick(200);
    EXPECT_FALSE(rig.controller->IsMoving());
    EXPECT_EQ(rig.camera->position(), target);
    EXPECT_GT(engine::Quaternion::Angle(rig.camera->rotation(), facing), 1) << "five degrees a second";
    t.Tick(1200);
    EXPECT_LT(engine::Quaternion::Angle(rig.camera->rotation(), facing), 0.01F)
        << "the turn went on to the end";
}

TEST_F(HangarCameraBQTest, PagesAndCrewChoicesAimTheCameraAsThePlayerMoves) {
    CameraRig rig;
    t.Tick();
    const auto settle = [&] { t.Tick(3); };

    rig.manager->OnCameraAction(Events::OnEntryCrewShop);
    settle();
    EXPECT_EQ(rig.camera->position(), CameraRig::LookPointOf(Events::OnEntryCrewShop));
    // Moved off by hand, so that standing at the crew point again proves a new aim and not a
    // camera that never left.
    rig.camera->SetPosition({9, 9, 9});
    CrewSelected(3);
    settle();
    EXPECT_EQ(rig.camera->position(), CameraRig::LookPointOf(Events::OnEntryCrewShop))
        << "another crew chosen in the crew shop aims at the crew again";

    rig.manager->OnCameraAction(Events::OnOpenCamoPageOfVehShop);
    settle();
    EXPECT_EQ(rig.camera->position(), CameraRig::LookPointOf(Events::OnOpenCamoPageOfVehShop));
    CrewSelected(4);
    settle();
    EXPECT_EQ(rig.camera->position(), CameraRig::LookPointOf(Events::OnOpenCamoPageOfVehShop))
        << "a crew chosen on another page moves nothing";

    PageEntered("CrewShopPage");
    settle();
    EXPECT_EQ(rig.camera->position(), CameraRig::LookPointOf(Events::OnOpenCamoPageOfVehShop));
    PageEntered("Bank");
    settle();
    EXPECT_EQ(rig.camera->position(), CameraRig::START) << "the bank brings the camera back to its start";
    EXPECT_EQ(rig.manager->LastAction(), Events::OnBackToMainMenu);
}

TEST_F(HangarCameraBQTest, APageWithoutALookPointLeavesTheCameraWhereItIs) {
    CameraRig rig(1000, Events::OnOpenFlagPageOfVehShop);
    t.Tick();
    // Visiting a page with a point first takes the camera off START, so staying put can be told
    // from being sent home.
    rig.manager->OnCameraAction(Events::OnOpenStatPageOfVehShop);
    t.Tick(3);
    rig.manager->OnCameraAction(Events::OnOpenFlagPageOfVehShop);
    t.Tick(3);
    EXPECT_EQ(rig.camera->position(), CameraRig::LookPointOf(Events::OnOpenStatPageOfVehShop));
    EXPECT_EQ(rig.manager->LastAction(), Events::OnOpenFlagPageOfVehShop);
}

}  // namespace
