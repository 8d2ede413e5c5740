/*
 * Checks the transform registry and the visibility answer of VehicleParameters on a bare vehicle
 * object with hand-made children. The registry is filled either through Set or by assigning the
 * list directly, which is the way to get two items of one kind. No frames are ticked: each check
 * reads the result straight after the call.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/BodyMain.h"
#include "game/battle/base/VehicleParameters.h"

namespace {

using engine::GameObject;

class VehicleParametersTest : public ::testing::Test {
protected:
    // Members are initialised in this order, so the engine exists before the object, and the
    // object before its component.
    engine::testing::TestEngine t;
    GameObject* vehicle = GameObject::Create("Ship");
    VehicleParameters* parameters = vehicle->AddComponent<VehicleParameters>();

    engine::Transform* Child(const char* name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(vehicle->transform());
        return child->transform();
    }
};

TEST_F(VehicleParametersTest, AnUnregisteredKindReadsAsNoneAndAWriteAppendsOnceThenReplaces) {
    engine::Transform* first = Child("LookPointA");
    engine::Transform* second = Child("LookPointB");
    EXPECT_EQ((*parameters)[InnerTransformEnum::LookPoint], nullptr);
    parameters->Set(InnerTransformEnum::LookPoint, first);
    ASSERT_EQ(parameters->innerTransforms.size(), 1U);
    EXPECT_EQ((*parameters)[InnerTransformEnum::LookPoint], first);
    parameters->Set(InnerTransformEnum::LookPoint, second);
    EXPECT_EQ(parameters->innerTransforms.size(), 1U) << "a second write replaces, it does not grow";
    EXPECT_EQ((*parameters)[InnerTransformEnum::LookPoint], second);
}

TEST_F(VehicleParametersTest, TheFirstItemOfAKindWinsAndTheListKeepsRegistryOrder) {
    engine::Transform* bow = Child("Bow");
    engine::Transform* stern = Child("Stern");
    engine::Transform* camera = Child("Camera");
    parameters->innerTransforms = {{InnerTransformEnum::WeaponTurret, bow},
                                   {InnerTransformEnum::ForCam, camera},
                                   {InnerTransformEnum::WeaponTurret, stern}};
    EXPECT_EQ((*parameters)[InnerTransformEnum::WeaponTurret], bow);
    EXPECT_EQ(parameters->GetListInnerTransforms(InnerTransformEnum::WeaponTurret),
              (std::vector<engine::Transform*>{bow, stern}));
    EXPECT_TRUE(parameters->GetListInnerTransforms(InnerTransformEnum::CannonEnd).empty());
    // Set stops at the first turret item, so the registry turns from bow, camera, stern into
    // camera, camera, stern; the ForCam item between them is passed over.
    parameters->Set(InnerTransformEnum::WeaponTurret, camera);
    EXPECT_EQ(parameters->GetListInnerTransforms(InnerTransformEnum::WeaponTurret),
              (std::vector<engine::Transform*>{camera, stern}))
        << "a write replaces the first item only";
}

TEST_F(VehicleParametersTest, AVehicleWithoutBodyPartsCountsAsSeenAndOneWithPartsAsksThem) {
    EXPECT_TRUE(parameters->IsSeenByCamera());
    GameObject* hull = Child("Hull")->gameObject();
    // Switched off before the search, so that finding one part shows that inactive children are
    // included.
    hull->SetActive(false);
    BodyMain* part = hull->AddComponent<BodyMain>();
    parameters->FindBodyMains();
    ASSERT_EQ(parameters->bodyMains.size(), 1U) << "inactive parts are found too";
    // With one part listed, the empty-list answer no longer applies and the part itself decides.
    EXPECT_FALSE(parameters->IsSeenByCamera()) << "a part without a renderer is not seen";
    part->isSeenByCamera = false;
    EXPECT_FALSE(parameters->IsSeenByCamera());
}

}  // namespace
