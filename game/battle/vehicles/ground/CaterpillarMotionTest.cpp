/*
 * Checks the track speeds as plain arithmetic first, then the running component on a built
 * vehicle, and last the setting of its fields from a template. The fixture creates tracks and
 * wheels and hooks them to the component; each of its tests then sets a motion, ticks the engine
 * and looks at texture offsets and wheel angles. One kind of vehicle takes its motion from a rigid
 * body, the other from a velocity field the test writes directly.
 */
#include "game/battle/vehicles/ground/CaterpillarMotion.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/vehicles/ground/DustController.h"
#include "game/battle/vehicles/ground/GroundTestSupport.h"
#include "game/battle/vehicles/ground/SkidmarksPoint.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::Vector2;
using engine::Vector3;

TEST(CaterpillarMotionTracksTest,
     TracksRunOppositeOnTheSpotEquallyStraightAndOnlyTheOuterOneTakesATurnWhileMoving) {
    struct Case {
        const char* what;
        float speed;
        float angularSpeed;
        float left;
        float right;
    };
    // The default gain of 4.
    const Case cases[] = {
        {"turning right on the spot", 0, 0.5F, 2, -2},
        {"turning left on the spot", 0, -0.5F, -2, 2},
        {"creeping below 0.4 counts as standing", 0.39F, 0.5F, 2, -2},
        {"creeping backwards too", -0.39F, 0, 0, 0},
        {"straight ahead", 3, 0, 3, 3},
        {"straight back", -3, 0, -3, -3},
        {"at 0.4 the vehicle moves", 0.4F, 0, 0.4F, 0.4F},
        {"a right turn while moving drives the left track faster", 3, 0.5F, 5, 3},
        {"a left turn while moving drives the right track faster", 3, -0.5F, 3, 5},
        {"a right turn while reversing slows the left track", -3, 0.5F, -1, -3},
        {"a turn within a millionth is none", 3, 0.0000009F, 3, 3},
    };
    for (const Case& c : cases) {
        const CaterpillarMotion::TrackSpeeds tracks =
            CaterpillarMotion::TracksFor(c.speed, c.angularSpeed, 4);
        EXPECT_FLOAT_EQ(tracks.left, c.left) << c.what;
        EXPECT_FLOAT_EQ(tracks.right, c.right) << c.what;
    }
}

// A tracked vehicle of the master's (the owner's copy, whose body's velocities are what the test sets),
// or another client's copy. Its tracks and the left one's lower detail level draw with one shared material;
// three road wheels hang under two parents.
class CaterpillarMotionTest : public battle::testing::OwnTankInRoom {
protected:
    // One material for all the tracks, so that a scroll written to it instead of to a renderer's
    // own copy would show up as a changed offset here.
    std::unique_ptr<engine::Material> shared = std::make_unique<engine::Material>("Tracks/Scroll");
    // Null until MakeTank or MakeCopy has run; the pointers below are filled by Build, which both
    // of them call.
    VehicleController* tank = nullptr;
    CaterpillarMotion* motion = nullptr;
    engine::MeshRenderer* left = nullptr;
    engine::MeshRenderer* right = nullptr;
    engine::MeshRenderer* leftLOD = nullptr;
    engine::Transform* leftWheels = nullptr;
    engine::Transform* rightWheels = nullptr;

    engine::MeshRenderer* Track(engine::GameObject& vehicle, const std::string& name) {
        auto* renderer =
            engine::GameObject::Create(name, vehicle.transform())->AddComponent<engine::MeshRenderer>();
        renderer->SetMaterial(shared.get());
        return renderer;
    }
    static engine::Transform* Wheels(engine::GameObject& vehicle, const std::string& name, int count) {
        engine::Transform* parent = engine::GameObject::Create(name, vehicle.transform())->transform();
        for (int i = 0; i < count; ++i)
            engine::GameObject::Create(name + "_" + std::to_string(i), parent);
        return parent;
    }
    // The references have to be in place before the component wakes, because Awake reads materials
    // and wheel children once. The right track gets no lower detail level, so its material stays
    // null and the tests also pass through the early return in TracksControl.
    void Build(engine::GameObject& object) {
        left = Track(object, "Track_L");
        right = Track(object, "Track_R");
        leftLOD = Track(object, "Track_L_LOD");
        leftWheels = Wheels(object, "Wheels_L", 2);
        rightWheels = Wheels(object, "Wheels_R", 1);
        motion = object.AddComponent<CaterpillarMotion>();
        motion->caterpillarLeft = left->gameObject();
        motion->caterpillarRight = right->gameObject();
        motion->caterpillarLeftLOD = leftLOD->gameObject();
        motion->wheelsLeft = leftWheels->gameObject();
        motion->wheelsRight = rightWheels->gameObject();
    }
    void MakeTank() {
        tank = OwnTank(901, [this](engine::GameObject& object) { Build(object); });
    }
    // Another client's copy, which moves as its owner streams.
    void MakeCopy() {
        engine::GameObject* object = engine::GameObject::Create("Copy");
        // Inactive while it is being put together, so that Awake waits for the activation below
        // and finds the references Build has set.
        object->SetActive(false);
        tank = object->AddComponent<VehicleController>();
        Build(*object);
        object->SetActive(true);
    }

    // Reads whatever material the renderer holds now, so after a swap it reports the new one.
    static float Along(const engine::MeshRenderer* renderer, bool perpendicular = false) {
        const Vector2 offset = renderer->material()->GetTextureOffset("_MainTex");
        return perpendicular ? offset.x : offset.y;
    }
    // The wheel's turn about its x axis, in degrees within -180..180.
    static float Turn(const engine::Transform* parent, int index) {
        const float x = parent->GetChild(index)->localRotation().eulerAngles().x;
        // Brings a backward turn below zero: an angle read as 357 becomes -3.
        return x > 180 ? x - 360 : x;
    }
};

TEST_F(CaterpillarMotionTest, EachSideScrollsItsOwnTrackMaterialsAndTurnsItsRoadWheelsWithTheVehiclesMotion) {
    MakeTank();
    engine::Rigidbody* body = tank->CachedRigidbody();
    // Awake has already asked each renderer for its own material, so the renderer no longer points
    // at the shared one.
    ASSERT_NE(left->material(), shared.get()) << "each track scrolls a material of its own";
    ASSERT_EQ(motion->wheelTransformsLeft.size(), 2U);
    ASSERT_EQ(motion->wheelTransformsRight.size(), 1U);

    // The body takes a world-space velocity while the component reads the local y, so the vector
    // is converted and the test does not depend on how the tank stands.
    body->SetAngularVelocity(tank->transform()->TransformDirection(Vector3(0, 0.5F, 0)));
    t.Tick();
    // Read once after the first tick and used for the later ones too, so the expected values rely
    // on a constant frame time.
    const float dt = engine::Time::deltaTime();
    // A turn of 0.5 times the default gain of 4 is a track speed of 2, scaled by the default
    // trackSpinSpeed of 0.4.
    EXPECT_NEAR(Along(left), 2 * 0.4F * dt, 1e-6F) << "standing, the tracks run opposite";
    EXPECT_NEAR(Along(right), -2 * 0.4F * dt, 1e-6F);
    EXPECT_NEAR(Along(leftLOD), Along(left), 1e-7F) << "the lower detail level follows its side";
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2(0, 0)) << "the shared material stays";
    // The same track speed of 2 drives the wheels, here times the default wheelSpinSpeed of 80
    // degrees.
    EXPECT_NEAR(Turn(leftWheels, 0), 80 * 2 * dt, 1e-3F);
    EXPECT_NEAR(Turn(leftWheels, 1), 80 * 2 * dt, 1e-3F);
    EXPECT_NEAR(Turn(rightWheels, 0), -80 * 2 * dt, 1e-3F);

    // Offsets add up from tick to tick, so the next step is measured as a difference from these
    // values.
    const float leftBefore = Along(left);
    const float rightBefore = Along(right);
    body->SetAngularVelocity(Vector3::zero());
    body->SetVelocity(tank->transform()->forward() * 3);
    t.Tick();
    EXPECT_NEAR(Along(left) - leftBefore, 3 * 0.4F * dt, 1e-5F) << "straight, both scroll equally";
    EXPECT_NEAR(Along(right) - rightBefore, 3 * 0.4F * dt, 1e-5F);

    // The flag is read on every update and takes effect at once. The earlier ticks moved only y,
    // so x starts at 0 and needs no value from before.
    motion->perpendicular = true;
    t.Tick();
    EXPECT_NEAR(Along(left, true), 3 * 0.4F * dt, 1e-5F) << "a perpendicular texture runs along x";
    EXPECT_NEAR(Along(right, true), 3 * 0.4F * dt, 1e-5F);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(CaterpillarMotionTest, AQualityChangeThatSwapsATracksMaterialScrollsTheNewOne) {
    MakeTank();
    tank->CachedRigidbody()->SetVelocity(tank->transform()->forward() * 3);
    t.Tick();
    // Kept so that the replaced material can be checked after the renderer has moved on to
    // another.
    engine::Material* old = left->material();
    const float before = Along(left);
    ASSERT_GT(before, 0);

    engine::Material replacement("Tracks/Simple");
    left->SetMaterial(&replacement);
    // The swap comes first because the handler takes the material each renderer holds at that
    // moment. Without the event the component would go on scrolling the old copy.
    Dispatcher::Send<EventId::QualitySettingsChanged>();
    t.Tick();
    EXPECT_FLOAT_EQ(old->GetTextureOffset("_MainTex").y, before) << "the replaced copy is left alone";
    EXPECT_NE(left->material(), &replacement) << "a copy of its own again";
    EXPECT_GT(Along(left), 0);
    EXPECT_EQ(replacement.GetTextureOffset("_MainTex"), Vector2(0, 0));
}

TEST_F(CaterpillarMotionTest, ASpeedThatIsNotANumberIsLoggedAndMovesNothing) {
    // The copy takes its speed from correctVelocity, which lets the test put a NaN straight into
    // the forward axis.
    MakeCopy();
    tank->correctVelocity = Vector3(0, 0, std::numeric_limits<float>::quiet_NaN());
    t.Tick();
    EXPECT_TRUE(log.Contains("[CaterpillarMotion][Update] speed=NaN; angularSpeed=0; ")) << log.Text();
    // Update returns before it touches a material or a wheel, so both are still at their starting
    // values.
    EXPECT_EQ(Along(left), 0);
    EXPECT_EQ(Turn(leftWheels, 0), 0);

    tank->correctVelocity = Vector3(0, 0, 2);
    // The NaN tick has already logged, so only errors added after this count matter.
    const int errors = log.Errors();
    t.Tick();
    EXPECT_EQ(log.Errors(), errors);
    // This also shows that no NaN got into the offset, since a comparison with NaN is false.
    EXPECT_GT(Along(left), 0) << "a copy follows the speed its owner streams";
}

// A tank template names its tracks, wheels, skid-mark emitters and dust tuning; copied under an inactive
// parent, nothing of it wakes.
TEST(GroundVisualsTemplateTest, ATemplateSetsTheTracksTheEmittersAndTheDustByTheirNames) {
    engine::testing::TestEngine t;
    const std::unique_ptr<engine::Template> source = engine::Template::Parse("Tank", R"({
      "name": "Tank",
      "components": [
        {"type": "TankController"},
        {"type": "CaterpillarMotion", "fields": {"caterpillarLeft": "Tank/Track_L", "wheelsLeft": "Tank/Wheels_L",
          "perpendicular": true, "trackSpinSpeed": 0.5, "turningGain": 3, "wheelSpinSpeed": 60}},
        {"type": "DustController", "fields": {"maxParticleSystems": 2, "angularVelocityThreshold": 0.7}}
      ],
      "children": [
        {"name": "Track_L", "components": [{"type": "MeshRenderer"}]},
        {"name": "Wheels_L", "children": [{"name": "Wheel_1"}, {"name": "Wheel_2"}]},
        {"name": "Skid_L", "components": [{"type": "SkidmarksPoint", "fields": {"skidmarkWidth": 0.7}}]}
      ]})");
    ASSERT_NE(source, nullptr);
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    // Switched off before the copy is made beneath it, so the fields are checked as the template
    // set them, without Awake having run.
    shelf->SetActive(false);
    engine::GameObject* tank = engine::Instantiate(source.get(), shelf->transform());
    ASSERT_NE(tank, nullptr);
    const auto* motion = tank->GetComponent<CaterpillarMotion>();
    ASSERT_NE(motion, nullptr);
    // The path in the template starts at its root, and in the copy it has to lead to the copy's
    // own child.
    EXPECT_EQ(motion->caterpillarLeft.get(), tank->transform()->Find("Track_L")->gameObject());
    EXPECT_EQ(motion->wheelsLeft->transform()->childCount(), 2);
    EXPECT_TRUE(motion->perpendicular);
    // This value and the two after it differ from the defaults of 0.4, 4 and 80, so a field that
    // was not applied would fail here.
    EXPECT_FLOAT_EQ(motion->trackSpinSpeed, 0.5F);
    EXPECT_FLOAT_EQ(motion->turningGain, 3);
    EXPECT_FLOAT_EQ(motion->wheelSpinSpeed, 60);
    const auto* dust = tank->GetComponent<DustController>();
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->maxParticleSystems, 2);
    EXPECT_FLOAT_EQ(dust->angularVelocityThreshold, 0.7F);
    // The emitter sits on a child and the whole copy is inactive under the shelf, so the search
    // has to take in inactive objects.
    const auto* skid = tank->GetComponentInChildren<SkidmarksPoint>(true);
    ASSERT_NE(skid, nullptr);
    EXPECT_FLOAT_EQ(skid->skidmarkWidth, 0.7F);
}

}  // namespace
