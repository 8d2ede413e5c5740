/*
 * Builds small scenes of map ambience scripts under a TestEngine, ticks them and reads back the
 * transforms, lights, shader settings and textures they changed. A test adds a component, then
 * fills its fields, and the first tick lets the script run with them, so references and sizes must
 * be in place before that tick. Static functions such as HalfCount, ShiftFactor and Intersect are
 * called directly with worked numbers. The graphics level, the device type and the skybox are
 * global state that outlives a test's objects, so the fixtures and tests that change them put them
 * back. The player's vehicle and the battle camera reach the scripts through swapped EffectsLinks
 * hooks.
 */
#include "game/effects/MapAmbience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/SystemInfo.h"
#include "engine/assets/Asset.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/render/CustomRenderTexture.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HookSwap.h"
#include "game/effects/ParticleSystemComponents.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using WaterSystem::WaterPlane;

// The position is set before LookAt because the heading depends on where the camera stands: from
// (0, 5, 0) towards (0, 5, 10) it looks along +z. The heading matters to the water plane, which is
// placed ahead of the camera and not straight below it.
Camera* MainCamera(Vector3 at, Vector3 lookingAt) {
    GameObject* object = GameObject::Create("BattleCamera");
    object->SetTag("MainCamera");
    object->transform()->SetPosition(at);
    object->transform()->LookAt(lookingAt);
    return object->AddComponent<Camera>();
}

class WaterPlaneTest : public ::testing::Test {
protected:
    // Both settings are static and would carry over into the next test, so they are reset even
    // when an expectation fails.
    void TearDown() override {
        engine::SystemInfo::SetGraphicsDeviceType(device);
        engine::QualitySettings::SetQualityLevel(0);
    }

    // The height of 0.5 differs from the cameras' 5, so a plane that took over the camera's height
    // would show. The shader name is also the key under which the tests read the maximum detail
    // back.
    WaterPlane* Plane() {
        GameObject* object = GameObject::Create("WaterPlane");
        object->transform()->SetPosition(Vector3(0, 0.5F, 0));
        auto* plane = object->AddComponent<WaterPlane>();
        plane->waterShader = "Water/WaterPlane";
        return plane;
    }

    engine::testing::TestEngine t;
    // Read while the fixture is constructed, before a test body can change the type, so TearDown
    // restores the type the run began with.
    engine::GraphicsDeviceType device = engine::SystemInfo::graphicsDeviceType();
};

// One plane and one camera go through all the levels, so each case also checks a change on a
// running plane. Depth is on where the detail exceeds DEPTH_TEXTURE_LOD: 250 is above 200, 150 is
// not. The closing step from level 4 down to 1 checks that depth is switched off again.
TEST_F(WaterPlaneTest, TheDetailAndTheDepthTextureFollowTheGraphicsLevel) {
    struct Case {
        int level;
        int detail;
        bool depth;
    };
    Camera* camera = MainCamera(Vector3(0, 5, 0), Vector3(0, 5, 10));
    WaterPlane* plane = Plane();
    // The highest level has no entry of its own and draws as level 3.
    for (const Case c : {Case{0, 50, false}, Case{1, 150, false}, Case{2, 250, true}, Case{3, 350, true},
                         Case{4, 350, true}, Case{1, 150, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::QualitySettings::SetQualityLevel(c.level);
        t.Tick();
        EXPECT_EQ(plane->_currentShaderLOD, c.detail);
        EXPECT_EQ(engine::Shader::MaximumLOD("Water/WaterPlane"), c.detail);
        EXPECT_EQ(camera->depthTextureMode() == engine::DepthTextureMode::Depth, c.depth);
    }
}

// Level 3 would give 350 from the table, so the 50 here can come from the device type alone. As 50
// is below the depth threshold of 200, the camera's depth mode stays None too.
TEST_F(WaterPlaneTest, OpenGLES2DevicesDrawTheLeastDetailAtEveryLevel) {
    engine::SystemInfo::SetGraphicsDeviceType(engine::GraphicsDeviceType::OpenGLES2);
    Camera* camera = MainCamera(Vector3(0, 5, 0), Vector3(0, 5, 10));
    WaterPlane* plane = Plane();
    // Level 3 also turns depth on for other devices, which makes the None expected below
    // meaningful.
    engine::QualitySettings::SetQualityLevel(3);
    t.Tick();
    EXPECT_EQ(plane->_currentShaderLOD, 50);
    EXPECT_EQ(camera->depthTextureMode(), engine::DepthTextureMode::None);
}

TEST_F(WaterPlaneTest, ThePlaneFollowsTheCameraInWholeStepsAndKeepsItsHeight) {
    MainCamera(Vector3(12, 5, 3), Vector3(20, 5, 3));
    WaterPlane* plane = Plane();
    t.Tick();
    const Vector3 at = plane->transform()->position();
    // The camera at x 12 looks along +x, so the point 10 ahead is 22. 22 / 6.25 = 3.52, cut to 3
    // steps, gives 18.75. Along z, 3 / 6.25 = 0.48 is cut to 0.
    EXPECT_NEAR(at.x, 18.75F, 1e-4F);
    EXPECT_NEAR(at.y, 0.5F, 1e-6F);
    EXPECT_NEAR(at.z, 0.0F, 1e-4F);
    // Steps scale with the plane, and truncate towards zero on the negative side too.
    plane->transform()->SetLocalScale(Vector3(2, 1, 2));
    // The step is now 6.25 × 2 = 12.5, while the 10 ahead stays unscaled: -30 + 10 = -20, and -20
    // / 12.5 = -1.6 is cut to -1 step. Rounding down would give -25 instead.
    EXPECT_NEAR(plane->SnappedPosition(Vector3(-30, 5, 0), Vector3(1, 0, 0)).x, -12.5F, 1e-4F);
}

TEST_F(WaterPlaneTest, ADisabledPlaneNoLongerFollows) {
    Camera* camera = MainCamera(Vector3(0, 5, 0), Vector3(0, 5, 10));
    WaterPlane* plane = Plane();
    t.Tick();
    plane->SetEnabled(false);
    // A plane still following would land at x 500, far beyond the bound of 100; one that stopped
    // keeps the place near 0 it took in the first tick.
    camera->transform()->SetPosition(Vector3(500, 5, 0));
    t.Tick();
    EXPECT_LT(plane->transform()->position().x, 100.0F);
}

class MapParticlesTest : public ::testing::Test {
protected:
    // The hierarchy spells out MapParticles::CLOUDS_PARENT, "Body/Effects", under the vehicle. The
    // vehicle is moved and turned last, so that a copy at local zero differs from one at the
    // world's origin, and a copy with the world's heading differs from one that inherits the 90
    // degrees.
    MapParticlesTest() {
        vehicle = GameObject::Create("Vehicle_3");
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(vehicle->transform(), false);
        effects = GameObject::Create("Effects");
        effects->transform()->SetParent(body->transform(), false);
        vehicle->transform()->SetPosition(Vector3(40, 0, 40));
        vehicle->transform()->SetEulerAngles(Vector3(0, 90, 0));
    }
    void TearDown() override { engine::QualitySettings::SetQualityLevel(0); }

    // The holder already answers as Instance() when AddComponent returns, without a tick; its
    // colour and template are filled in afterwards and must be set before the event is sent. The
    // reference points at the fixture's own template, which therefore has to outlive the holder.
    MapParticles* Holder(bool withClouds) {
        auto* holder = GameObject::Create("Ambience")->AddComponent<MapParticles>();
        holder->cloudsColor = engine::Color(0.9F, 0.5F, 0.3F, 1);
        if (withClouds)
            holder->cloudsPrefab = engine::Ref<engine::Template>(&clouds);
        return holder;
    }
    // The handlers run inside Send: the tests count the new children right after this call, with
    // no tick between.
    static void Appear() {
        EventInfo_SimpleEvent info;
        Dispatcher::Send<EventId::MainTankAppeared>(info);
    }

    // Declared first, so it is constructed before the members below and destroyed after them. The
    // constructor body, which creates the vehicle, runs once it is ready.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // The particle system sits on the child "Puffs" and not on the root, so the colour check
    // proves that the holder's colour reaches systems further down the copy.
    engine::Template clouds{"DR_Clouds", R"({"name": "DR_Clouds", "children": [{"name": "Puffs",
        "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]})"};
    GameObject* vehicle = nullptr;
    GameObject* effects = nullptr;
    // The lambda reads `vehicle` when it is called, not when it is installed. That matters because
    // this member is initialized before the constructor body has created the vehicle.
    core::HookSwap<decltype(EffectsLinks::myVehicle)> mine{EffectsLinks::myVehicle,
                                                           [this] { return vehicle->transform(); }};
};

TEST_F(MapParticlesTest, CloudsRideThePlayersVehicleFromGraphicsLevelTwo) {
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::QualitySettings::SetQualityLevel(level);
        MapParticles* holder = Holder(true);
        // Copies from earlier levels can still hang on the vehicle, so each level compares the
        // count before and after its event instead of expecting an absolute number.
        const int before = effects->transform()->childCount();
        Appear();
        EXPECT_EQ(effects->transform()->childCount() - before, level >= 2 ? 1 : 0);
        // The holder is removed and a tick passes before the next one is created. Otherwise two
        // holders could answer the same event and one level would add two copies.
        GameObject::Destroy(holder->gameObject());
        t.Tick();
    }
    // All the holders are destroyed by now, so finding a child here also shows that the clouds
    // outlive the holder that made them.
    engine::Transform* copy = effects->transform()->GetChild(0);
    EXPECT_EQ(copy->localPosition(), Vector3::zero());
    EXPECT_EQ(copy->rotation(), engine::Quaternion::identity()) << "the clouds keep the world's heading";
    EXPECT_EQ(copy->GetComponentInChildren<engine::ParticleSystem>(true)->startColor(),
              engine::Color(0.9F, 0.5F, 0.3F, 1));
}

// Level 3 is high enough for clouds, so the missing copy is due to the missing template and not to
// the graphics level. The closing event is sent after the holder is gone, when a subscription left
// behind would call into a destroyed object.
TEST_F(MapParticlesTest, WithoutCloudsTheHolderOnlyAnswersAndIsGoneWithItsMap) {
    engine::QualitySettings::SetQualityLevel(3);
    MapParticles* holder = Holder(false);
    Appear();
    EXPECT_EQ(effects->transform()->childCount(), 0);
    EXPECT_EQ(MapParticles::Instance(), holder);
    EXPECT_EQ(MapParticles::CloudsColor(), engine::Color(0.9F, 0.5F, 0.3F, 1));
    GameObject::Destroy(holder->gameObject());
    t.Tick();
    EXPECT_EQ(MapParticles::Instance(), nullptr);
    EXPECT_TRUE(MapParticles::CameraParticles().empty());
    Appear();  // no longer listening
}

TEST(ShiftWaterEffectTest, TheEffectSitsWhereTheLineMeetsTheWater) {
    engine::testing::TestEngine t;
    Vector3 at;
    // The line drops from height 10 to 0 while x goes from 0 to 10. It reaches the water at height
    // 2 after (10 - 2) / 10 = 0.8 of its length, so at x 8.
    ASSERT_TRUE(ShiftWaterEffect::Intersect(Vector3(0, 10, 0), Vector3(10, 0, 0), Vector3(0, 2, 0),
                                            Vector3(0, 1, 0), at));
    EXPECT_NEAR(at.x, 8.0F, 1e-5F);
    EXPECT_NEAR(at.y, 2.0F, 1e-5F);
    // Both points are at height 5, so the line's direction has no part along the normal (0, 1, 0).
    // Dividing by that zero would give no usable point, hence the false result.
    EXPECT_FALSE(ShiftWaterEffect::Intersect(Vector3(0, 5, 0), Vector3(10, 5, 0), Vector3(0, 2, 0),
                                             Vector3(0, 1, 0), at))
        << "a line along the water meets it nowhere";

    auto* shift = GameObject::Create("Wake")->AddComponent<ShiftWaterEffect>();
    GameObject* x = GameObject::Create("X");
    GameObject* y = GameObject::Create("Y");
    GameObject* effect = GameObject::Create("Spray");
    x->transform()->SetPosition(Vector3(0, 10, 0));
    y->transform()->SetPosition(Vector3(10, 0, 0));
    shift->point_X = engine::Ref<engine::Transform>(x->transform());
    shift->point_Y = engine::Ref<engine::Transform>(y->transform());
    shift->effect = engine::Ref<GameObject>(effect);
    shift->waterHeight = 2;
    // The offset is added to the meeting point (8, 2, 0), which puts the effect at height 3.
    shift->offset = Vector3(0, 1, 0);
    t.Tick();
    EXPECT_NEAR(effect->transform()->position().x, 8.0F, 1e-4F);
    EXPECT_NEAR(effect->transform()->position().y, 3.0F, 1e-4F);
    // Moved along the water: the effect stays at the last meeting point instead of flying off.
    y->transform()->SetPosition(Vector3(10, 10, 0));
    t.Tick();
    EXPECT_NEAR(effect->transform()->position().x, 8.0F, 1e-4F);
}

TEST(SnowTest, TheEmitterShiftsAndItsBoxNarrowsWithTheHeading) {
    // Between the two angles the factor falls linearly: at 60 degrees it is (90 - 60) / (90 - 30)
    // = 0.5. The angles 20 and 100 lie outside the frame and check that the factor is held at 1
    // and 0.
    for (const auto& [angle, factor] : {std::pair{20.0F, 1.0F}, {60.0F, 0.5F}, {100.0F, 0.0F}})
        EXPECT_FLOAT_EQ(SnowMover::ShiftFactor(angle, Vector2(30, 90)), factor) << angle;

    engine::testing::TestEngine t;
    auto* box = GameObject::Create("Snowfall")->AddComponent<CV_Environment_White_poligon_Snow>();
    box->maxScale = Vector3(80, 1, 80);
    box->minScale = Vector3(40, 1, 40);
    // The side goes from 80 at heading 0 to 40 at 90 degrees, so 45 gives 60. Headings wrap: 315
    // is 45 degrees from north on the other side and gives 60 as well. Past 90 degrees either way
    // the box stays at its minimum, as at 180.
    for (const auto& [heading, side] :
         {std::pair{0.0F, 80.0F}, {45.0F, 60.0F}, {90.0F, 40.0F}, {180.0F, 40.0F}, {315.0F, 60.0F}})
        EXPECT_FLOAT_EQ(box->ScaleAt(heading).x, side) << heading;
}

TEST(SnowTest, TheMoverKeepsItsHeightOverTheTargetAndLeansToItsSide) {
    engine::testing::TestEngine t;
    GameObject* target = GameObject::Create("BattleCamera");
    GameObject* side = GameObject::Create("SnowDirection");
    // The marker lies along +z, so the shift shows in z alone and the height can be checked
    // separately.
    side->transform()->SetPosition(Vector3(0, 0, 100));
    auto* mover = GameObject::Create("Snowfall")->AddComponent<SnowMover>();
    mover->targetTransform = engine::Ref<engine::Transform>(target->transform());
    mover->effectDirectTransform = engine::Ref<engine::Transform>(side->transform());
    // Set before the first tick, since the frame's default is (0, 0), which leaves no range of
    // angles to fall across.
    mover->angleFrame = Vector2(30, 90);
    target->transform()->SetPosition(Vector3(7, 20, 7));
    t.Tick();
    // Height is the target's 20 plus yDistance 5. An unturned target heads along +z, within 30
    // degrees of the emitter's direction, so the full maxShiftDistance applies: 7 + 10 = 17.
    EXPECT_NEAR(mover->transform()->position().y, 25.0F, 1e-4F);
    EXPECT_NEAR(mover->transform()->position().z, 17.0F, 1e-4F)
        << "heading the emitter's way: the full shift";
    // Turned by 180 degrees, the target is beyond the frame's outer 90, so the factor is 0 and z
    // returns to the target's own 7.
    target->transform()->SetEulerAngles(Vector3(0, 180, 0));
    t.Tick();
    EXPECT_NEAR(mover->transform()->position().z, 7.0F, 1e-4F) << "heading away: no shift";
}

class LightsTest : public ::testing::Test {
protected:
    // The intensity is set before a script joins the light, so the script finds the resting
    // brightness it has to return to. Inside this fixture the name Light means this method, which
    // is why the type is written engine::Light.
    engine::Light* Light(const std::string& name, float intensity) {
        auto* light = GameObject::Create(name)->AddComponent<engine::Light>();
        light->SetIntensity(intensity);
        return light;
    }
    // The step is small against the 0.1 second flash, so a flash cannot fall between two frames
    // unseen.
    engine::testing::TestEngine t{0.01};
};

TEST_F(LightsTest, TheThunderFlashesForATenthOfASecondEveryInterval) {
    engine::Light* light = Light("ThunderLight", 0.4F);
    auto* thunder = light->gameObject()->AddComponent<ThunderLight>();
    t.Tick();
    ASSERT_TRUE(thunder->isLaunched) << "without a storm effect it launches at once";
    // The launch sets the first flash one interval ahead, so subtracting the interval gives the
    // launch time, against which the flashes are measured.
    const float launched = thunder->nextLightningTime - thunder->interval;
    std::vector<float> flashes;
    bool wasBright = false;
    // 31 seconds reach past the end of the second flash, near 30.14, and stop well before a third
    // could come.
    while (engine::Time::time() < launched + 31.0F) {
        t.Tick();
        // An exact comparison works because the flash assigns maxIntensity as it is, with no ramp.
        // A frame that is not bright must show the resting 0.4, so values in between fail the
        // test.
        const bool bright = light->intensity() == 3.5F;
        // A flash lasts several frames; recording the change from dark to bright counts it once,
        // at its first frame.
        if (bright && !wasBright)
            flashes.push_back(engine::Time::time() - launched);
        wasBright = bright;
        if (!bright) {
            EXPECT_FLOAT_EQ(light->intensity(), 0.4F);
        }
    }
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_NEAR(flashes[0], 14.97F, 0.02F);
    // The next interval counts from the end of a flash, not from its start: 14.97 + 0.1 + 14.97 =
    // 30.04. Each change lands on the first frame past its time, and these delays add up, so the
    // tolerance is wider than for the first flash.
    EXPECT_NEAR(flashes[1], 30.04F, 0.03F);
}

TEST_F(LightsTest, TheThunderWaitsForItsStormToStart) {
    engine::Light* light = Light("ThunderLight", 0.4F);
    GameObject* storm = GameObject::Create("Storm");
    // Made inactive before the particle system is added, so the storm cannot start until the test
    // activates it.
    storm->SetActive(false);
    auto* rain = storm->AddComponent<engine::ParticleSystem>();
    storm->AddComponent<ParticleSystemEvents>();
    // This second effect is active and starts during the ticks below. It carries
    // ParticleSystemEvents like the storm, so its start is reported too, and the thunder has to
    // tell the two systems apart.
    GameObject* otherStorm = GameObject::Create("Drizzle");
    otherStorm->AddComponent<engine::ParticleSystem>();
    otherStorm->AddComponent<ParticleSystemEvents>();
    auto* thunder = light->gameObject()->AddComponent<ThunderLight>();
    // Assigned before the first tick, because a thunder light that finds no storm by then launches
    // at once.
    thunder->particleSystem = engine::Ref<engine::ParticleSystem>(rain);
    t.Tick(3);
    EXPECT_FALSE(thunder->isLaunched) << "another effect's start is not its storm's";
    storm->SetActive(true);
    t.Tick();
    EXPECT_TRUE(thunder->isLaunched);
}

TEST_F(LightsTest, TheLampPulsesBetweenItsRangesAndTheFlareDimsWithDistance) {
    engine::Light* lamp = Light("Lamp", 1);
    auto* pulse = lamp->gameObject()->AddComponent<PulsingRangeLight>();
    pulse->minRange = 20;
    pulse->maxRange = 40;
    pulse->speed = 4;
    // The starting values lie on the wrong side of the expected ranges, 100 above 40 and 0 below
    // 20, so the first tick replaces both and neither can pass the checks unchanged.
    float lowest = 100;
    float highest = 0;
    for (int i = 0; i < 600; ++i) {
        t.Tick();
        lowest = std::min(lowest, lamp->range());
        highest = std::max(highest, lamp->range());
    }
    EXPECT_NEAR(lowest, 20.0F, 0.1F);
    EXPECT_NEAR(highest, 40.0F, 0.1F);

    GameObject* camera = GameObject::Create("BattleCamera");
    // The hook is in place and the flare is on the object before LensScale is added, so the script
    // finds both from its first call on.
    core::HookSwap<decltype(EffectsLinks::battleCamera)> battleCamera{
        EffectsLinks::battleCamera, [camera] { return camera->transform(); }};
    auto* flare = lamp->gameObject()->AddComponent<engine::LensFlare>();
    lamp->gameObject()->AddComponent<LensScale>();
    // The lamp stands at the origin, so the camera's x is the distance. At 35, half of maxDistance
    // 70, the brightness is halfway between the sizes: 0.4 - 0.5 × (0.4 - 0.085) = 0.2425. At 140
    // the ratio is held at 1, which leaves farSize.
    for (const auto& [distance, brightness] : {std::pair{0.0F, 0.4F}, {35.0F, 0.2425F}, {140.0F, 0.085F}}) {
        camera->transform()->SetPosition(Vector3(distance, 0, 0));
        t.Tick();
        EXPECT_NEAR(flare->brightness(), brightness, 1e-4F) << distance;
    }
}

TEST(SkyboxRotatorTest, TheScenesSkyTurnsAndStartsOverPastAFullTurn) {
    engine::testing::TestEngine t(0.02);
    engine::Material sky("Skybox/Cubemap");
    // Set before the rotator is added; the test gives the rotator no material of its own, so the
    // scene's skybox is the one it turns.
    engine::RenderSettings::SetSkybox(&sky);
    auto* rotator = GameObject::Create("Sky")->AddComponent<SkyboxRotator>();
    rotator->rotationSpeed = 90;
    t.TickSeconds(1.0);
    EXPECT_NEAR(sky.GetFloat(SkyboxRotator::ROTATION), 90.0F, 2.0F);
    t.TickSeconds(3.1);
    // After 4.1 seconds at 90 degrees per second the unwrapped angle would be about 369. A value
    // below 20 shows that the rotation began again after 360.
    EXPECT_LT(sky.GetFloat(SkyboxRotator::ROTATION), 20.0F);
    // `sky` is a local, so the global setting must let go of it before it is destroyed at the end
    // of the test.
    engine::RenderSettings::SetSkybox(nullptr);
}

TEST(WaterPatchesGridTest, TheGridHasAsManyPatchesEachSideAsHalfItsWidthHolds) {
    struct Case {
        float grid;
        float side;
        int half;
    };
    // The count is grid / side / 2 cut to a whole number: 45 / 10 / 2 = 2.25 gives 2, and 19 gives
    // 0. A width of 1e-30 is positive, but its quotient is far beyond what an int holds. 5120
    // lands exactly on the limit of 256; 5140 gives 257 and yields no grid at all, not one cut
    // back to 256.
    for (const Case& c :
         {Case{5000, 10, 250}, Case{45, 10, 2}, Case{19, 10, 0}, Case{5000, 0, 0}, Case{5000, -10, 0},
          Case{5000, 1e-30F, 0}, Case{5120, 10, 256}, Case{5140, 10, 0}}) {
        EXPECT_EQ(WaterPatches::HalfCount(c.grid, c.side), c.half) << c.grid << " / " << c.side;
    }
}

class WaterPatchesTest : public ::testing::Test {
protected:
    void TearDown() override { engine::QualitySettings::SetQualityLevel(0); }

    // The template is taken by reference and the component keeps a reference to it, so it must
    // outlive the component, as the fixture's own templates do. Nothing is built here; the grid
    // appears with the first tick.
    WaterPatches* Patches(float grid, engine::Template& patch) {
        container = GameObject::Create("Patches");
        auto* patches = GameObject::Create("Water")->AddComponent<WaterPatches>();
        patches->patchesContainer = engine::Ref<engine::Transform>(container->transform());
        patches->waterPatchPrefab = engine::Ref<engine::Template>(&patch);
        patches->gridSize = grid;
        return patches;
    }
    // Patches are children in the order they were built, so the index is also the place in the
    // grid: 0 is the corner with the lowest coordinates.
    engine::MeshRenderer* Drawn(int patch) const {
        return container->transform()->GetChild(patch)->gameObject()->GetComponent<engine::MeshRenderer>();
    }

    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::Template patch{"WaterPatch", R"({"name": "WaterPatch", "components": [{"type": "MeshRenderer",
        "fields": {"meshSize": [10, 0, 10]}}]})"};
    // With no meshSize its renderer measures 0 wide, the case in which a division by the width
    // would have no finite result.
    engine::Template flat{"Flat", R"({"name": "Flat", "components": [{"type": "MeshRenderer"}]})"};
    GameObject* container = nullptr;
};

TEST_F(WaterPatchesTest, TheFirstFrameLaysASquareOfPatchesRoundTheOrigin) {
    engine::QualitySettings::SetQualityLevel(2);
    WaterPatches* patches = Patches(45, patch);
    t.Tick();
    engine::Transform* grid = container->transform();
    // 45 / 10 / 2 gives 2 patches each side, so 4 × 4 = 16. The indices run from -2 to 1 and a
    // patch stands at index × 10, which puts the corners at -20 and 10.
    ASSERT_EQ(grid->childCount(), 16);
    EXPECT_EQ(grid->GetChild(0)->gameObject()->name(), "WaterPatch(Clone)_-2x-2");
    EXPECT_EQ(grid->GetChild(0)->position(), Vector3(-20, 0, -20));
    EXPECT_EQ(grid->GetChild(15)->gameObject()->name(), "WaterPatch(Clone)_1x1");
    EXPECT_EQ(grid->GetChild(15)->position(), Vector3(10, 0, 10));
    // Level 2 replaces the field's default of 300 with 250.
    EXPECT_EQ(patches->shaderLOD, 250);
    EXPECT_TRUE(log.Contains("[WaterPatches] Water: 16 water patches"));

    patches->gridSize = 25;
    patches->RebuildPatches(grid);
    // No tick passes between the rebuild and this count, so the old patches must leave the
    // container at once; if their removal waited for the frame's end, the count would be 20.
    EXPECT_EQ(grid->childCount(), 4) << "a rebuild replaces the grid";
    patches->DeletePatches(grid);
    EXPECT_EQ(grid->childCount(), 0);
    // First no container, then a container but no template: either one missing must leave the grid
    // empty without failing.
    patches->BuildPatches(nullptr);
    patches->waterPatchPrefab = nullptr;
    patches->BuildPatches(grid);
    EXPECT_EQ(grid->childCount(), 0);
}

TEST_F(WaterPatchesTest, APatchWithoutWidthLaysNoGridInsteadOfEndlessOnes) {
    Patches(5000, flat);
    t.Tick();
    EXPECT_EQ(container->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "a patch of width 0 lays no grid"));
}

TEST_F(WaterPatchesTest, EveryPatchDrawingAMeshOfTheFirstPatchsLevelsGetsItsWideBox) {
    WaterPatches* patches = Patches(25, patch);
    t.Tick();
    engine::Transform* grid = container->transform();
    ASSERT_EQ(grid->childCount(), 4);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-5, 0, -5}, {5, 0, -5}, {5, 2, 5}});
    mesh->SetTriangles({0, 1, 2});
    // The same shape as the first mesh but a separate object, so the last patch shows that meshes
    // are matched by identity and not by their vertices.
    auto other = std::make_shared<engine::Mesh>();
    other->SetVertices({{-5, 0, -5}, {5, 0, -5}, {5, 2, 5}});
    other->SetTriangles({0, 1, 2});
    for (int i = 0; i < 4; ++i)
        grid->GetChild(i)->gameObject()->AddComponent<engine::MeshFilter>()->SetMesh(i == 3 ? other : mesh);
    GameObject* first = grid->GetChild(0)->gameObject();
    // The detail levels are on the first patch alone; the other patches are found through the mesh
    // they share with it. The second level has no renderers, which FixBounds has to accept.
    first->AddComponent<engine::LODGroup>()->SetLODs(
        {{0.5F, {engine::Ref<engine::Renderer>(first->GetComponent<engine::MeshRenderer>())}}, {0.1F, {}}});
    patches->FixBounds(grid);
    patches->FixBounds(grid);  // from the mesh's own box again, not from the widened one
    for (int i = 0; i < 3; ++i) {
        // The vertices span 10 × 2 × 10 around (0, 1, 0); times boundMultiplier 1.5 that is 15 × 3
        // × 15 around the same centre. Had the second call started from the widened box, the width
        // would be 22.5.
        EXPECT_EQ(Drawn(i)->meshBounds().size(), Vector3(15, 3, 15)) << i;
        EXPECT_EQ(Drawn(i)->meshBounds().center(), Vector3(0, 1, 0)) << i;
    }
    EXPECT_EQ(Drawn(3)->meshBounds().size(), Vector3(10, 0, 10)) << "a patch with another mesh keeps its box";
}

// A snow field, 100 units square, whose texture runs from (0, 0) at its (-50, -50) corner to (1, 1) at
// (50, 50); and vehicles with their two wheels.
class SnowControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The snow gets a named parent because the error for a missing texture is expected to name
        // it.
        GameObject* ground = GameObject::Create("SnowField");
        snow = GameObject::Create("Snow");
        snow->transform()->SetParent(ground->transform(), false);
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}});
        mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetTriangles({0, 2, 1, 0, 3, 2});
        snow->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
        // The collider takes the drawn mesh's vertices and the same triangles, so a point on the
        // collider corresponds to the same texture coordinate on the mesh.
        snow->AddComponent<engine::MeshCollider>()->SetMesh(mesh->vertices(), {0, 2, 1, 0, 3, 2});
    }
    SnowController* Tracks(bool withTexture) {
        auto* tracks = snow->AddComponent<SnowController>();
        if (withTexture)
            tracks->trackTexture = engine::Ref<engine::CustomRenderTexture>(&texture);
        tracks->HeightMapUpdate = engine::Ref<engine::Material>(&update);
        return tracks;
    }
    // The wheels carry the names the controller looks for and stand 1 unit either side of the
    // vehicle's centre. On this field that is 0.01 of the texture each way, which tells the left
    // wheel from the right in the painted position.
    static engine::Transform* Vehicle(const char* name, Vector3 at) {
        GameObject* vehicle = GameObject::Create(name);
        vehicle->transform()->SetPosition(at);
        for (const auto& [wheel, x] :
             {std::pair{SnowController::WHEEL_LEFT, -1.0F}, {SnowController::WHEEL_RIGHT, 1.0F}}) {
            GameObject* tire = GameObject::Create(wheel);
            tire->transform()->SetParent(vehicle->transform(), false);
            tire->transform()->SetLocalPosition(Vector3(x, 0.5F, 0));
        }
        return vehicle->transform();
    }
    // Fills in just the vehicle's transform and object; the tests hand this to the collision
    // handlers directly instead of waiting for physics to report a contact.
    static engine::Collision Touch(engine::Transform* vehicle) {
        engine::Collision touch;
        touch.transform = vehicle;
        touch.gameObject = vehicle->gameObject();
        return touch;
    }
    // The material keeps the last position written, so a frame that paints nothing leaves this
    // value as it was.
    engine::Vector4 Drawn() const { return update.GetVector(SnowController::DRAW_POSITION); }

    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::Material update{"Snow/TrackUpdate"};
    engine::CustomRenderTexture texture{"SnowTracks"};
    GameObject* snow = nullptr;
};

TEST_F(SnowControllerTest, TheWheelsOnTheSnowPaintTheirTracksOneAFrameInTurn) {
    SnowController* tracks = Tracks(true);
    t.Tick();
    EXPECT_TRUE(texture.initialized());
    EXPECT_EQ(texture.material(), &update) << "the texture paints with the snow's update material";
    EXPECT_TRUE(texture.strokes().empty()) << "no wheel yet";

    engine::Transform* tank = Vehicle("Tank", Vector3(10, 0, -20));
    tracks->OnCollisionEnter(Touch(tank));
    tracks->OnCollisionEnter(Touch(tank));
    ASSERT_EQ(tracks->Tires.size(), 2U) << "a vehicle's wheels are followed once";
    // Texture u is (x + 50) / 100: the wheels at x 9 and 11 give 0.59 and 0.61, and the third
    // frame is the left wheel's again. Both are at z -20, so v stays (-20 + 50) / 100 = 0.3.
    for (const float u : {0.59F, 0.61F, 0.59F}) {
        t.Tick();
        EXPECT_NEAR(Drawn().x, u, 1e-4F);
        EXPECT_NEAR(Drawn().y, 0.3F, 1e-4F);
    }
    EXPECT_EQ(texture.strokes().size(), 3U);

    tracks->OnCollisionExit(Touch(tank));
    EXPECT_TRUE(tracks->Tires.empty());
    // At the new place the wheels would paint near 0.09 and 0.11, so the unchanged 0.59 and the
    // stroke count prove that the vehicle was dropped.
    tank->SetPosition(Vector3(-40, 0, 40));
    t.Tick();
    EXPECT_NEAR(Drawn().x, 0.59F, 1e-4F) << "a vehicle that left paints no more";
    EXPECT_EQ(texture.strokes().size(), 3U);
}

TEST_F(SnowControllerTest, AVehicleGoneOrOffTheSnowHoldsUpNoTracks) {
    SnowController* tracks = Tracks(true);
    engine::Transform* lost = Vehicle("Lost", Vector3(0, 0, 0));
    engine::Transform* away = Vehicle("Away", Vector3(80, 0, 0));
    engine::Transform* tank = Vehicle("Tank", Vector3(-30, 0, 0));
    for (engine::Transform* vehicle : {lost, away, tank})
        tracks->OnCollisionEnter(Touch(vehicle));
    // Destroyed without a collision exit, so its two wheels are still listed, now as dead
    // references, when the first frame runs.
    GameObject::DestroyImmediate(lost->gameObject());
    std::vector<float> painted;
    for (int frame = 0; frame < 5; ++frame) {
        t.Tick();
        painted.push_back(Drawn().x);
    }
    // Away keeps its wheels in the list: at x 79 and 81 they are past the field's edge at 50, but
    // the vehicle still exists and has not left by a collision exit.
    EXPECT_EQ(tracks->Tires.size(), 4U) << "the destroyed vehicle's wheels are dropped";
    // The tank's wheels in turn; Away's stand off the snow, and their frames change nothing.
    const std::vector<float> expected{0.19F, 0.21F, 0.21F, 0.21F, 0.19F};
    ASSERT_EQ(painted.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(painted[i], expected[i], 1e-4F) << i;
}

TEST_F(SnowControllerTest, WithoutItsTextureTheSnowNamesItsParent) {
    SnowController* tracks = Tracks(false);
    t.Tick();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "SnowField"));
    // A contact after the error must still be harmless: the controller has no texture to paint on,
    // and the next tick has to pass without one.
    tracks->OnCollisionEnter(Touch(Vehicle("Tank", Vector3(0, 0, 0))));
    t.Tick();
    EXPECT_FALSE(texture.initialized());
}

}  // namespace
