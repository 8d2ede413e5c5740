/*
 * Tests the interface camera's mapping between screen and world, the choice of a camera by
 * enabling order and layer, and the anchors that build on both. The fixture's numbers make one
 * pixel one world unit, so most expected positions can be worked out by hand. Tests that change
 * the screen or the camera tick the engine first, because anchors notice such changes in
 * LateUpdate.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "engine/app/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

// Gives each test an engine, an 800 by 600 screen and a camera at (100, 50, -10). The orthographic
// size is half the view's height, so 300 gives 2 * 300 / 600 = 1 unit per pixel.
class InterfaceCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::ResetForTests();
        Screen::SetResolution(800, 600, true);
        auto* object = GameObject::Create("GuiCamera");
        object->transform()->SetPosition(Vector3(100, 50, -10));
        camera = object->AddComponent<UICamera>();
        camera->SetOrthographicSize(300);
    }
    // The screen's settings are reset on both sides of a test, so a changed resolution does not
    // carry over.
    void TearDown() override { Screen::ResetForTests(); }

    Anchor* MakeAnchor(AnchorPoint point, Vector2 offset) {
        auto* object = GameObject::Create("anchor");
        // A depth unlike the camera's shows that anchoring leaves z alone.
        object->transform()->SetPosition(Vector3(0, 0, 7));
        auto* anchor = object->AddComponent<Anchor>();
        // Both setters reposition at once, so callers can check the position without a tick.
        anchor->SetAnchorPoint(point);
        anchor->SetOffset(offset);
        return anchor;
    }

    // Built with the fixture, before SetUp runs, so an engine exists when SetUp creates the
    // camera's object.
    testing::TestEngine t;
    UICamera* camera = nullptr;
};

TEST_F(InterfaceCameraTest, ScreenAndWorldPointsMapBothWays) {
    EXPECT_FLOAT_EQ(camera->UnitsPerPixel(), 1.0F);
    EXPECT_EQ(camera->ViewSize(), Vector2(800, 600));
    EXPECT_EQ(camera->ScreenToWorldPoint(Vector3(400, 300, 0)), Vector3(100, 50, -10)) << "the centre";
    // Pixel (0, 0) lies 400 left of and 300 below the centre, giving 100 - 400 and 50 - 300; the
    // screen point's z is the distance in front of the camera, so -10 + 10 = 0.
    EXPECT_EQ(camera->ScreenToWorldPoint(Vector3(0, 0, 10)), Vector3(-300, -250, 0));
    EXPECT_EQ(camera->WorldToScreenPoint(Vector3(-300, -250, 0)), Vector3(0, 0, 10));

    // Now a pixel is 3 / 600 = 0.005 units, and the world point lies far outside the screen, near
    // pixel (-19350, -9800); it must still survive the round trip.
    camera->SetOrthographicSize(1.5F);
    const Vector3 world(1.25F, -0.5F, 3);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_EQ(camera->ScreenToWorldPoint(screen), world);
}

// The screen's plane taken once places every point where the camera's pose and units put it, to the bit, for
// a camera turned below a turned and scaled parent, fitting the height or the width.
TEST_F(InterfaceCameraTest, TheScreenPlaneTakenOncePlacesPointsAsTheCameraDoesToTheBit) {
    GameObject* root = GameObject::Create("Root");
    // The odd angles and the small scale make rounding visible, so a different order of operations
    // is likely to show in the last bits.
    root->transform()->SetPositionAndRotation(Vector3(3.7F, -1.9F, 0.3F), Quaternion::Euler(0, 0, 12.5F));
    root->transform()->SetLocalScale(Vector3(0.0031F, 0.0031F, 0.0031F));
    camera->transform()->SetParent(root->transform(), false);
    camera->transform()->SetLocalRotation(Quaternion::Euler(1.5F, -2.5F, 4.25F));
    const Vector3 points[] = {{0, 0, 0}, {400, 300, 0}, {13.3F, 577.7F, 2.5F}, {-90.1F, 1e4F, -3}};
    for (UICamera::ScaleMode mode : {UICamera::ScaleMode::FitHeight, UICamera::ScaleMode::FitWidth}) {
        camera->SetScaleMode(mode);
        const UICamera::ScreenPlane plane = camera->CurrentScreenPlane();
        for (Vector3 screen : points) {
            const float unit = camera->UnitsPerPixel();
            // 400 and 300 are half the screen's size: pixels are measured from the centre, then
            // scaled to units, while z passes through unscaled.
            const Vector3 local((screen.x - 400) * unit, (screen.y - 300) * unit, screen.z);
            const Vector3 placed = plane.WorldPoint(screen);
            // Uses the camera's world position and rotation only; the parent's scale is not
            // applied to the local point.
            const Vector3 expected =
                camera->transform()->position() + camera->transform()->rotation() * local;
            const Vector3 asked = camera->ScreenToWorldPoint(screen);
            // Comparing bytes allows no tolerance and even tells -0.0 from 0.0, which an ordinary
            // float comparison treats as equal.
            EXPECT_EQ(std::memcmp(&placed, &expected, sizeof placed), 0) << screen.x;
            EXPECT_EQ(std::memcmp(&asked, &expected, sizeof asked), 0) << screen.x;
        }
    }
}

// The reverse mapping under the same turned and scaled parent: a view taken once must agree bit
// for bit with the camera asked point by point.
TEST_F(InterfaceCameraTest, TheScreenViewTakenOnceFindsScreenPointsAsTheCameraDoesToTheBit) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPositionAndRotation(Vector3(3.7F, -1.9F, 0.3F), Quaternion::Euler(0, 0, 12.5F));
    root->transform()->SetLocalScale(Vector3(0.0031F, 0.0031F, 0.0031F));
    camera->transform()->SetParent(root->transform(), false);
    camera->transform()->SetLocalRotation(Quaternion::Euler(1.5F, -2.5F, 4.25F));
    const Vector3 points[] = {{0, 0, 0}, {4.1F, 2.2F, 0}, {-0.37F, 1.77F, 2.5F}, {-90.1F, 1e4F, -3}};
    for (UICamera::ScaleMode mode : {UICamera::ScaleMode::FitHeight, UICamera::ScaleMode::FitWidth}) {
        camera->SetScaleMode(mode);
        const UICamera::ScreenView view = camera->CurrentScreenView();
        for (Vector3 world : points) {
            const float unit = camera->UnitsPerPixel();
            // Undoes the forward mapping in reverse order: position first, then rotation, then
            // units, and last the shift to the screen's centre.
            const Vector3 local = Quaternion::Inverse(camera->transform()->rotation()) *
                                  (world - camera->transform()->position());
            // Divides by the unit on purpose for an exact match: multiplying by its reciprocal
            // could round differently.
            const Vector3 expected(local.x / unit + 400, local.y / unit + 300, local.z);
            const Vector3 found = view.ScreenPoint(world);
            const Vector3 asked = camera->WorldToScreenPoint(world);
            EXPECT_EQ(std::memcmp(&found, &expected, sizeof found), 0) << world.x;
            EXPECT_EQ(std::memcmp(&asked, &expected, sizeof asked), 0) << world.x;
        }
    }
}

TEST_F(InterfaceCameraTest, MainIsTheFirstEnabledCamera) {
    EXPECT_EQ(UICamera::Main(), camera);
    auto* second = GameObject::Create("second")->AddComponent<UICamera>();
    EXPECT_EQ(UICamera::Main(), camera);
    // Disabling takes the camera out of the order, and enabling it again puts it at the end, so
    // second stays the main one below.
    camera->SetEnabled(false);
    EXPECT_EQ(UICamera::Main(), second);
    camera->SetEnabled(true);
    EXPECT_EQ(UICamera::Main(), second) << "enabled again, it comes after the other";
    Object::Destroy(second->gameObject());
    // Gives the destruction a frame to take effect before the next check.
    t.Tick();
    EXPECT_EQ(UICamera::Main(), camera);
    // An enabled camera on an inactive object does not count either.
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(UICamera::Main(), nullptr);
}

TEST_F(InterfaceCameraTest, ALayerIsSeenThroughTheFirstEnabledCameraThatRendersIt) {
    constexpr int kOverlay = 28;
    auto* overlay = GameObject::Create("overlay")->AddComponent<UICamera>();
    overlay->SetOrthographicSize(1);
    // The two masks split the layers: overlay renders 28 alone, and the fixture's camera renders
    // all the others.
    overlay->SetCullingMask(1 << kOverlay);
    camera->SetCullingMask(~(1 << kOverlay));
    EXPECT_EQ(UICamera::FindCameraForLayer(0), camera);
    EXPECT_EQ(UICamera::FindCameraForLayer(kOverlay), overlay);
    EXPECT_EQ(UICamera::FindCameraForLayer(31), camera) << "the sign bit is a layer too";
    // Layers run from 0 to 31, so the numbers just outside that range find no camera.
    EXPECT_EQ(UICamera::FindCameraForLayer(-1), nullptr);
    EXPECT_EQ(UICamera::FindCameraForLayer(32), nullptr);

    // A camera that renders every layer, enabled first, takes them all: the order decides.
    auto* everything = GameObject::Create("everything")->AddComponent<UICamera>();
    // Switching both off and on again moves them behind the new camera; the order is now
    // everything, camera, overlay.
    camera->SetEnabled(false);
    overlay->SetEnabled(false);
    camera->SetEnabled(true);
    overlay->SetEnabled(true);
    EXPECT_EQ(UICamera::FindCameraForLayer(kOverlay), everything);
    // An empty mask renders no layer, so the search passes over this camera, then over the
    // fixture's, which leaves out 28, and reaches overlay.
    everything->SetCullingMask(0);
    EXPECT_EQ(UICamera::FindCameraForLayer(kOverlay), overlay);
    overlay->gameObject()->SetActive(false);
    EXPECT_EQ(UICamera::FindCameraForLayer(kOverlay), nullptr) << "no camera renders it";

    // An anchor without a camera of its own places itself in the view of its layer's camera.
    overlay->gameObject()->SetActive(true);
    auto* object = GameObject::Create("overlay anchor");
    // The layer alone picks the camera here, as the anchor has none set.
    object->SetLayer(kOverlay);
    auto* anchor = object->AddComponent<Anchor>();
    anchor->SetAnchorPoint(AnchorPoint::UpperRight);
    EXPECT_EQ(anchor->AnchorCamera(), overlay);
    // An orthographic size of 1 gives a view 2 high and 2 * 800 / 600 wide around the origin, so
    // the corner lies at half of each.
    EXPECT_EQ(anchor->transform()->position(), Vector3(800.0F / 600.0F, 1, 0));
    // This object stays on its default layer, which the fixture's camera renders.
    EXPECT_EQ(MakeAnchor(AnchorPoint::UpperRight, Vector2::zero())->AnchorCamera(), camera);
}

TEST_F(InterfaceCameraTest, AnchorHoldsItsPointOfTheView) {
    struct Case {
        AnchorPoint point;
        float x, y;
    };
    // View: x from -300 to 500, y from -250 to 350.
    const Case cases[] = {
        {AnchorPoint::UpperLeft, -300, 350},  {AnchorPoint::UpperCenter, 100, 350},
        {AnchorPoint::UpperRight, 500, 350},  {AnchorPoint::MiddleLeft, -300, 50},
        {AnchorPoint::MiddleCenter, 100, 50}, {AnchorPoint::MiddleRight, 500, 50},
        {AnchorPoint::LowerLeft, -300, -250}, {AnchorPoint::LowerCenter, 100, -250},
        {AnchorPoint::LowerRight, 500, -250},
    };
    for (const Case& c : cases) {
        // The offset is in world units and adds to the view's point: the upper left (-300, 350)
        // becomes (-290, 330), with z still 7.
        Anchor* anchor = MakeAnchor(c.point, Vector2(10, -20));
        EXPECT_EQ(anchor->transform()->position(), Vector3(c.x + 10, c.y - 20, 7)) << EnumName(c.point);
    }
}

TEST_F(InterfaceCameraTest, AnchorFollowsScreenSizeAndCameraChanges) {
    Anchor* anchor = MakeAnchor(AnchorPoint::UpperRight, Vector2::zero());
    auto* child = GameObject::Create("btnClose", anchor->transform());
    // A child has no anchor of its own; it must keep its local place 5 units in from the corner as
    // the parent moves.
    child->transform()->SetLocalPosition(Vector3(-5, -5, 0));
    EXPECT_EQ(anchor->transform()->position(), Vector3(500, 350, 7));

    // The height still fixes one unit per pixel, so the view becomes 1200 wide and its right edge
    // 100 + 600 = 700, with the top still at 350.
    Screen::SetResolution(1200, 600, true);
    t.Tick();
    EXPECT_EQ(anchor->transform()->position(), Vector3(700, 350, 7)) << "a wider screen widens the view";
    EXPECT_EQ(child->transform()->position(), Vector3(695, 345, 7));

    // Half the size means 0.5 units per pixel: the view is 600 by 300, and the corner lies at 100
    // + 300 and 50 + 150.
    camera->SetOrthographicSize(150);
    t.Tick();
    EXPECT_EQ(anchor->transform()->position(), Vector3(400, 200, 7));

    // With the camera at the origin, the corner is simply half the view, (300, 150).
    camera->transform()->SetPosition(Vector3(0, 0, -10));
    t.Tick();
    EXPECT_EQ(anchor->transform()->position(), Vector3(300, 150, 7));
}

// The anchor's own camera comes first; without one, the camera that renders its layer is used.
// Setting, and later destroying, the anchor's camera must move the object both times.
TEST_F(InterfaceCameraTest, AnchorWithoutCameraUsesMainUntilOneIsSet) {
    Anchor* anchor = MakeAnchor(AnchorPoint::LowerLeft, Vector2::zero());
    EXPECT_EQ(anchor->camera(), nullptr);
    EXPECT_EQ(anchor->AnchorCamera(), camera);

    auto* splash = GameObject::Create("SplashCamera");
    auto* splashCamera = splash->AddComponent<UICamera>();
    splashCamera->SetOrthographicSize(1);
    anchor->SetCamera(splashCamera);
    EXPECT_EQ(anchor->AnchorCamera(), splashCamera);
    // No tick is needed after SetCamera. The new camera sits at the origin with size 1, so the
    // lower left corner is half of 2.667 to the left and 1 down.
    EXPECT_EQ(anchor->transform()->position(), Vector3(-800.0F / 600.0F, -1, 7));

    Object::Destroy(splash);
    // LateUpdate sees that the view now belongs to another camera and moves the anchor back to the
    // first one's corner.
    t.Tick(2);
    EXPECT_EQ(anchor->AnchorCamera(), camera) << "a destroyed camera reads as unset";
    EXPECT_EQ(anchor->transform()->position(), Vector3(-300, -250, 7));
}

// The numbers run row by row from the top left, and y grows upward: 0 to 2 have y 1, 3 to 5 have
// 0.5, and 6 to 8 have 0. Both 9 and -1 fall outside the named points and give the centre.
TEST(AnchorFractionTest, EachPointLiesOnTheUnitRectangleAndAnUnknownOneInTheMiddle) {
    const struct {
        int point;
        Vector2 fraction;
    } cases[] = {
        {0, {0, 1}}, {1, {0.5F, 1}}, {2, {1, 1}}, {3, {0, 0.5F}},    {4, {0.5F, 0.5F}},  {5, {1, 0.5F}},
        {6, {0, 0}}, {7, {0.5F, 0}}, {8, {1, 0}}, {9, {0.5F, 0.5F}}, {-1, {0.5F, 0.5F}},
    };
    for (const auto& c : cases) {
        const Vector2 fraction = AnchorFraction(static_cast<AnchorPoint>(c.point));
        EXPECT_EQ(fraction.x, c.fraction.x) << c.point;
        EXPECT_EQ(fraction.y, c.fraction.y) << c.point;
    }
}

}  // namespace
}  // namespace engine::ui
