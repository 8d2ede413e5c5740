/*
 * Checks the three camera helpers on small scenes built in code. The obstacle cases move the
 * controller among box props and run one frame per move, so each expectation reads the result of a
 * single Update. The vehicle case calls the trigger handlers directly, and the EasyCamera case
 * needs no frame at all.
 */
#include "game/cameras/CameraViewUtilities.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/cameras/CameraTestSupport.h"

namespace {

using engine::Vector3;

// A box with a mesh renderer under it, standing at `position`.
engine::MeshRenderer* Prop(const std::string& name, Vector3 position) {
    // The collider sits on the prop and the renderer on a child, so hiding works only if the
    // controller searches down from the collider's object.
    engine::GameObject* prop = engine::GameObject::Create(name);
    prop->transform()->SetPosition(position);
    prop->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    return engine::GameObject::Create("Mesh", prop->transform())->AddComponent<engine::MeshRenderer>();
}

class CameraObstacleControllerTest : public ::testing::Test {
protected:
    CameraObstacleControllerTest() {
        controller = engine::GameObject::Create("Eye")->AddComponent<CameraObstacleController>();
        controller->radius = 3;
    }
    // The position is set before the tick, so the frame's sphere is already centred on the new
    // place.
    void MoveTo(Vector3 position) {
        controller->transform()->SetPosition(position);
        engine.Tick();
    }
    engine::testing::TestEngine engine{0.02};
    CameraObstacleController* controller = nullptr;
};

TEST_F(CameraObstacleControllerTest, WhatComesNearIsHiddenAndShownAgainTheFrameItIsOut) {
    engine::MeshRenderer* palm = Prop("Palm", {0, 0, 0});
    engine::MeshRenderer* rock = Prop("Rock", {10, 0, 0});
    // The palm's box ends at x = 0.5, half a metre from the centre and inside the 3 m radius; the
    // rock's begins at 9.5, which is 8.5 m away.
    MoveTo({1, 0, 0});
    EXPECT_FALSE(palm->enabled());
    EXPECT_TRUE(rock->enabled());
    MoveTo({8, 0, 0});
    EXPECT_TRUE(palm->enabled()) << "shown the frame it is out";
    EXPECT_FALSE(rock->enabled());
    MoveTo({50, 0, 0});
    EXPECT_TRUE(rock->enabled());
    // The palm is switched off by hand after the sphere was empty at x = 50. Were it still stored,
    // the next frame would count it as outside and switch it on.
    palm->SetEnabled(false);
    MoveTo({50, 0, 1});
    EXPECT_FALSE(palm->enabled()) << "an empty sphere forgot what it met";
}

TEST_F(CameraObstacleControllerTest, WithNamesListedOnlyMatchingObjectsAreTouched) {
    controller->hideOnlyNameContains = {"Palm", "Tree"};
    engine::MeshRenderer* palm = Prop("BigPalm", {0, 0, 0});
    engine::MeshRenderer* rock = Prop("Rock", {0, 0, 1});
    MoveTo({0, 0, 0});
    EXPECT_FALSE(palm->enabled());
    EXPECT_TRUE(rock->enabled());
    // The rock was inside the sphere and so is stored too, but the name filter skips it when
    // showing as well as when hiding. Its renderer therefore stays as the test left it.
    rock->SetEnabled(false);
    MoveTo({30, 0, 0});
    EXPECT_TRUE(palm->enabled());
    EXPECT_FALSE(rock->enabled()) << "never touched";
}

using VehicleCameraCollisionTest = cameras::testing::CameraRigTest;

TEST_F(VehicleCameraCollisionTest, OnlyCollidersRightUnderTheOwnShipOrItsTurretHideIt) {
    // The component must exist before Appear() is called, since it takes the own ship from that
    // event. The object needs no trigger collider because the handlers are called by hand.
    auto* collision = engine::GameObject::Create("Volume")->AddComponent<VehicleCameraCollision>();
    engine::Collider* deck = cameras::testing::Child(mine->Turret(), "Deck", {})
                                 ->gameObject()
                                 ->AddComponent<engine::BoxCollider>();
    // The mast's parent is the deck, which is neither the ship nor its turret, so it does not
    // count although it belongs to the ship.
    engine::Collider* mast = cameras::testing::Child(deck->transform(), "Mast", {})
                                 ->gameObject()
                                 ->AddComponent<engine::BoxCollider>();
    collision->OnTriggerEnter(deck);
    EXPECT_TRUE(mine->IsVisible()) << "no own ship known before it appears";
    Appear();
    collision->OnTriggerEnter(mast);
    EXPECT_TRUE(mine->IsVisible()) << "deeper colliders do not count";
    collision->OnTriggerEnter(deck);
    EXPECT_FALSE(mine->IsVisible());
    collision->OnTriggerExit(deck);
    EXPECT_TRUE(mine->IsVisible());
}

TEST(EasyCameraTest, CopiesPoseAndLensAndReportsAMissingCamera) {
    engine::testing::TestEngine engine;
    auto* source = engine::GameObject::Create("Source")->AddComponent<engine::Camera>();
    source->transform()->SetPositionAndRotation({1, 2, 3}, engine::Quaternion::Euler(10, 20, 0));
    source->SetFieldOfView(42);
    source->SetOrthographic(true);
    engine::GameObject* copyObject = engine::GameObject::Create("Copy");
    auto* copy = copyObject->AddComponent<engine::Camera>();
    copyObject->AddComponent<EasyCamera>()->Set(source);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(copy->fieldOfView(), 42);
    EXPECT_TRUE(copy->orthographic());

    // The capture begins after the successful copy, so the error found can only come from the
    // object without a camera.
    engine::testing::LogCapture log;
    engine::GameObject::Create("Bare")->AddComponent<EasyCamera>()->Set(source);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Bare doesn't contain Camera component!"));
}

}  // namespace
