/*
 * Runs the shadow projector, its sources and its receivers in a test engine, one tick per frame,
 * and reads back what was shown, drawn and logged. The fixture supplies a main camera and builders
 * that fill in a component while its object is inactive, because Awake reads those values on
 * activation. Quads are visible only within a frame, so tests catch them in the camera's onPreCull
 * event. Scene loads are played by invoking sceneLoaded by hand. The last test covers
 * ZTestSwitcher with the same camera and a wall.
 */
#include "game/effects/shadows/FastShadows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRecord.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/effects/shadows/ZTestSwitcher.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using HV::FastShadows::FastShadowProjector;
using HV::FastShadows::FastShadowSource;

// A layer's number is a bit position in a mask: 1 << 9 is 512.
constexpr int WallLayer = 9;

// A main camera at the origin looking along +z, the projector looking down from above.
class FastShadowsTest : public ::testing::Test {
protected:
    // The tag makes this the main camera; without one a projector logs an error and destroys its
    // object.
    FastShadowsTest() {
        GameObject* camera = GameObject::Create("BattleCamera");
        camera->SetTag("MainCamera");
        main = camera->AddComponent<engine::Camera>();
        ground.SetVertices({{-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}});
        ground.SetTriangles({0, 2, 1});
    }

    // The shader is set before activation because Awake may make the material from it at once. The
    // return value is the registered instance, which need not be the component added here.
    FastShadowProjector* Projector() {
        GameObject* object = GameObject::Create("FastShadows");
        object->transform()->SetPosition(Vector3(0, 50, 30));
        object->transform()->SetEulerAngles(Vector3(90, 0, 0));
        object->SetActive(false);
        auto* projector = object->AddComponent<FastShadowProjector>();
        projector->shader = "HV/FastShadows/Projector";
        object->SetActive(true);
        return FastShadowProjector::Instance();
    }
    // The renderer and its bounds must be there before activation: Awake takes the size and the
    // source's own material from them.
    FastShadowSource* Source(float z) {
        GameObject* quad = GameObject::Create("ShadowQuad");
        quad->transform()->SetPosition(Vector3(0, 0, z));
        quad->SetActive(false);
        auto* renderer = quad->AddComponent<engine::MeshRenderer>();
        renderer->SetMeshBounds(engine::Bounds(Vector3::zero(), Vector3(2, 0, 2)));
        renderer->SetMaterial(&quadMaterial);
        auto* source = quad->AddComponent<FastShadowSource>();
        quad->SetActive(true);
        return source;
    }
    // The mesh goes in before activation, since a receiver that wakes without one destroys itself.
    // Passing null tests just that.
    FastShadowReceiver* Receiver(const engine::Mesh* mesh) {
        GameObject* object = GameObject::Create("Ground");
        object->SetActive(false);
        auto* receiver = object->AddComponent<FastShadowReceiver>();
        receiver->recieverMesh = mesh;
        object->SetActive(true);
        return receiver;
    }

    // Members are built in this order and destroyed in reverse, so the engine exists before the
    // material below and outlives it.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::Camera* main = nullptr;
    engine::Mesh ground;
    engine::Material quadMaterial{"HV/FastShadows/Source"};
};

// Uses the default distances, 40 and 30, whose squares are the 1600 and 900 passed in directly.
TEST_F(FastShadowsTest, SourcesFadeBetweenTheFadeAndCutOffDistances) {
    EXPECT_FLOAT_EQ(FastShadowProjector::Intensity(30 * 30, 1600, 900), 1.0F);
    EXPECT_NEAR(FastShadowProjector::Intensity(35 * 35, 1600, 900), (1600.0F - 1225.0F) / 700.0F, 1e-6F);
    EXPECT_FLOAT_EQ(FastShadowProjector::Intensity(40 * 40, 1600, 900), 0.0F);

    // The main camera is at the origin and the sources lie on its axis, so each z is the distance
    // itself: 30 is on the fade limit, 35 lies between the two, and 45 is past the cut-off.
    Projector();
    FastShadowSource* near = Source(30);
    FastShadowSource* fading = Source(35);
    FastShadowSource* far = Source(45);
    Receiver(&ground);
    // Shown while the shadow camera renders, hidden again before the main camera's picture.
    std::vector<bool> shownDuringRender;
    auto record = [&](engine::Camera* camera) {
        if (camera == FastShadowProjector::Instance()->projectCamera())
            shownDuringRender = {near->rend->enabled(), fading->rend->enabled(), far->rend->enabled()};
    };
    engine::Camera::onPreCull().Add(engine::Delegate<void(engine::Camera*)>(record));
    // LateUpdate shows the two near quads, the camera event records them, and OnPostRender hides
    // them, all within this tick. Reading the renderers afterwards would find them hidden.
    t.Tick();
    EXPECT_EQ(shownDuringRender, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(near->rend->enabled());
    EXPECT_FLOAT_EQ(near->mat->GetFloat(FastShadowSource::SHADOW_INTENSITY), 1.0F);
    // (1600 - 1225) / (1600 - 900) = 375 / 700 = 0.5357.
    EXPECT_NEAR(fading->mat->GetFloat(FastShadowSource::SHADOW_INTENSITY), 0.5357F, 1e-3F);
    EXPECT_EQ(quadMaterial.GetFloat(FastShadowSource::SHADOW_INTENSITY), 0.0F)
        << "each quad has its own material";
}

TEST_F(FastShadowsTest, ReceiversAreDrawnWithTheProjectionOnlyWhenBothListsHaveMembers) {
    FastShadowProjector* projector = Projector();
    FastShadowReceiver* receiver = Receiver(&ground);
    // A receiver but no source: LateUpdate turns the camera off and returns before any draw.
    t.Tick();
    EXPECT_FALSE(projector->projectCamera()->enabled());
    EXPECT_TRUE(engine::Graphics::LastFrameDraws().empty());

    FastShadowSource* source = Source(20);
    t.Tick();
    ASSERT_TRUE(projector->projectCamera()->enabled());
    const auto& draws = engine::Graphics::LastFrameDraws();
    // One receiver gives one draw, whatever the number of sources.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mesh, &ground);
    EXPECT_EQ(draws[0].material.get(), projector->projectorMaterialShadow());
    EXPECT_EQ(projector->projectorMaterialShadow()->GetTexture("_ShadowTex"), projector->shadowTexture());
    EXPECT_EQ(projector->shadowTexture()->width(), 64);
    const int projection = engine::Shader::PropertyToID("_GlobalProjector");
    EXPECT_TRUE(draws[0].properties.Has(projection));
    // Kept as a number, because the next tick replaces the list of draws.
    const float firstBreak = draws[0].properties.GetFloat(engine::Shader::PropertyToID("_BatchBreak"));
    t.Tick();
    EXPECT_NE(engine::Graphics::LastFrameDraws()[0].properties.GetFloat(
                  engine::Shader::PropertyToID("_BatchBreak")),
              firstBreak);
    // The shadow camera was fitted round the one visible source: its middle lies over it.
    const Vector3 onTexture = projector->projectCamera()->WorldToViewportPoint(source->GetShadowPos());
    // A single source makes a box without extent, so the camera moves onto the source itself and
    // sees it at the middle, 0.5 on both axes.
    EXPECT_NEAR(onTexture.x, 0.5F, 1e-3F);
    EXPECT_NEAR(onTexture.y, 0.5F, 1e-3F);

    // Disabling takes the receiver off its list, so the source alone no longer keeps the camera
    // on.
    receiver->SetEnabled(false);
    t.Tick();
    EXPECT_FALSE(projector->projectCamera()->enabled());
}

// Guards the remembered matrices: after each kind of movement the drawn values must equal ones
// worked out afresh.
TEST_F(FastShadowsTest, TheProjectionsDrawnFollowTheProjectorAndTheReceiverAsTheyMove) {
    FastShadowProjector* projector = Projector();
    FastShadowReceiver* receiver = Receiver(&ground);
    FastShadowSource* source = Source(20);
    const int projection = engine::Shader::PropertyToID("_GlobalProjector");
    const int clip = engine::Shader::PropertyToID("_GlobalProjectorClip");
    // The frame's last poses and the shadow camera's size, as the draws are made of them.
    const auto expectDrawn = [&](const char* step) {
        const engine::Camera* camera = projector->projectCamera();
        const float size = camera->orthographicSize();
        const engine::Matrix4x4 toProjector = projector->transform()->worldToLocalMatrix();
        const engine::Matrix4x4 world = receiver->transform()->localToWorldMatrix();
        const auto& draws = engine::Graphics::LastFrameDraws();
        // A failed ASSERT inside a lambda leaves the lambda, not the test, so later steps still
        // run.
        ASSERT_EQ(draws.size(), 1u) << step;
        // Compares bits, with no tolerance. The products below must therefore be multiplied in the
        // same order as in DrawReceivers, projector part first and the receiver's world matrix
        // last, or rounding could differ.
        const auto same = [](const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
            return std::memcmp(&a, &b, sizeof a) == 0;
        };
        EXPECT_TRUE(same(
            draws[0].properties.GetMatrix(projection),
            FastShadowProjector::ProjectionMatrix(size, camera->nearClipPlane(), camera->farClipPlane()) *
                toProjector * world))
            << step;
        EXPECT_TRUE(same(draws[0].properties.GetMatrix(clip),
                         FastShadowProjector::ClipMatrix(size) * toProjector * world))
            << step;
    };
    t.Tick();
    expectDrawn("first frame");
    // With the poses unchanged, this frame is the one that can be served from the remembered
    // results.
    t.Tick();
    expectDrawn("nothing moved");
    // Changes the receiver's world matrix and leaves the source, which the projector is fitted to,
    // where it was.
    receiver->transform()->SetPosition(Vector3(3, -1, 2));
    t.Tick();
    expectDrawn("the receiver moved");
    const Vector3 before = projector->transform()->position();
    // Moving the source takes the projector along, so the receiver's result must be remade
    // although the receiver stands still.
    source->transform()->SetPosition(Vector3(4, 0, 25));
    t.Tick();
    EXPECT_NE(projector->transform()->position(), before) << "the projector follows its source";
    expectDrawn("the projector moved");
}

TEST_F(FastShadowsTest, ASourceBehindAWallOrOutOfViewCastsNothing) {
    FastShadowProjector* projector = Projector();
    // The mask starts at 0, which matches no layer, so without this line the wall would not stop
    // the ray.
    projector->raycastMask = 1 << WallLayer;
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(WallLayer);
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 10, 1));
    // The wall is 1 thick and reaches from z = 9.5 to 10.5, across the line from the camera to the
    // source at 20.
    wall->transform()->SetPosition(Vector3(0, 0, 10));
    FastShadowSource* hidden = Source(20);
    // 20 behind a camera that looks along +z. Both sources are within the cut-off, 400 against
    // 1600, so distance is not what hides them.
    GameObject* behind = Source(-20)->gameObject();
    Receiver(&ground);
    std::vector<bool> shown;
    engine::Camera::onPreCull().Add(engine::Delegate<void(engine::Camera*)>([&](engine::Camera* camera) {
        if (camera == projector->projectCamera())
            shown = {hidden->rend->enabled(), behind->GetComponent<engine::MeshRenderer>()->enabled()};
    }));
    t.Tick(2);
    // `shown` starts empty, so this also proves that the shadow camera rendered: the lists had
    // members, just none in sight.
    EXPECT_EQ(shown, (std::vector<bool>{false, false}));
}

TEST_F(FastShadowsTest, ListsHoldEachReceiverOnceAndStartOverWithEverySceneLoad) {
    FastShadowProjector* projector = Projector();
    FastShadowReceiver* receiver = Receiver(&ground);
    // The receiver joined when it was enabled, so this second Add must change nothing.
    FastShadowProjector::Add(receiver);
    EXPECT_EQ(FastShadowProjector::Receivers().size(), 1u);
    FastShadowProjector::Remove(receiver);
    EXPECT_TRUE(FastShadowProjector::Receivers().empty());

    Source(20);
    Receiver(&ground);
    engine::Material* first = projector->projectorMaterialShadow();
    // Marks the first scene's material. The check goes by this property because a new material
    // could be given the freed one's address, and `first` must not be used after the load.
    first->SetFloat("_Fade", 0.3F);
    engine::Scene* next = engine::SceneManager::CreateScene("scnb_dr_map_02");
    // The main camera exists, so the start over happens within this call and needs no tick. The
    // source and receiver belong to a scene of another name and are dropped.
    engine::SceneManager::sceneLoaded().Invoke(next, engine::LoadSceneMode::Single);
    EXPECT_TRUE(FastShadowProjector::Sources().empty());
    EXPECT_TRUE(FastShadowProjector::Receivers().empty());
    EXPECT_FALSE(projector->projectorMaterialShadow()->HasProperty("_Fade"))
        << "the next scene draws with a material of its own";
}

// The next scene's camera may come after its load is reported (a script makes it): the projector waits the
// frame out, keeps the casters and receivers the scene woke with, and gives up only on a scene without one.
TEST_F(FastShadowsTest, ASceneLoadKeepsTheScenesOwnMembersAndWaitsTheFrameOutForItsCamera) {
    FastShadowProjector* projector = Projector();
    // Gone before the load is reported, so the projector finds no main camera and puts its start
    // off.
    engine::Object::DestroyImmediate(main->gameObject());
    engine::Scene* battle = engine::SceneManager::CreateScene("scnb_dr_map_02");
    // New objects go into the active scene. The source and receiver have to belong to the reported
    // one, or the refill would pass them over.
    engine::SceneManager::SetActiveScene(battle);
    FastShadowSource* source = Source(20);
    FastShadowReceiver* receiver = Receiver(&ground);
    // Finds no camera and only marks the start as pending; the camera made next is found in the
    // tick's LateUpdate.
    engine::SceneManager::sceneLoaded().Invoke(battle, engine::LoadSceneMode::Single);
    GameObject* camera = GameObject::Create("BattleCamera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    t.Tick();
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    ASSERT_EQ(FastShadowProjector::Instance(), projector);
    EXPECT_EQ(FastShadowProjector::Sources(), (std::vector<FastShadowSource*>{source}));
    EXPECT_EQ(FastShadowProjector::Receivers(), (std::vector<engine::Component*>{receiver}));
    // The line is logged after the pending start, so its counts show that the scene's own members
    // were put back.
    EXPECT_TRUE(
        log.Contains("[FastShadowProjector] scnb_dr_map_02: 64x64 shadow texture, 1 sources, 1 receivers"));
    t.Tick();
    EXPECT_EQ(engine::Graphics::LastFrameDraws().size(), 1u);
    EXPECT_EQ(engine::RenderRecord::LastFrame()[engine::RenderKind::BlobShadow], 1) << "counted as drawn";

    engine::Object::DestroyImmediate(camera);
    engine::Scene* loading = engine::SceneManager::CreateScene("LoadingScene");
    engine::SceneManager::sceneLoaded().Invoke(loading, engine::LoadSceneMode::Single);
    // The load alone must not report an error; LateUpdate in the next tick does, and destroys the
    // projector's object.
    EXPECT_EQ(log.Errors(), 0) << "not before the frame is out";
    t.Tick();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, FastShadowProjector::NO_CAMERA_ERROR));
    EXPECT_EQ(FastShadowProjector::Instance(), nullptr);
    EXPECT_EQ(GameObject::Find("FastShadows"), nullptr);
}

TEST_F(FastShadowsTest, OnlyOneProjectorAndNoneWithoutAMainCameraAndNoReceiverWithoutAMesh) {
    FastShadowProjector* first = Projector();
    GameObject* second = GameObject::Create("FastShadows2");
    // Finds the first projector registered and destroys its own object, FastShadows2, without
    // logging.
    second->AddComponent<FastShadowProjector>();
    t.Tick();
    EXPECT_EQ(FastShadowProjector::Instance(), first);
    EXPECT_EQ(GameObject::Find("FastShadows2"), nullptr);
    EXPECT_EQ(log.Errors(), 0);

    FastShadowReceiver* bare = Receiver(nullptr);
    t.Tick();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "Shadow reciever Ground has no mesh! Reciever destroyed!"));
    // The object is still found while the component is gone. `bare` points to a destroyed
    // component by now, so the check goes through the object.
    EXPECT_EQ(GameObject::Find("Ground")->GetComponent<FastShadowReceiver>(), nullptr);
    (void)bare;

    GameObject::Destroy(first->gameObject());
    main->gameObject()->SetActive(false);
    // Lets the first projector's destruction finish. While it was still registered, a new one
    // would be turned away as the second.
    t.Tick();
    Projector();
    // Awake found no main camera and left the start pending, so the error comes in this tick.
    t.Tick();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, FastShadowProjector::NO_CAMERA_ERROR));
    EXPECT_EQ(GameObject::Find("FastShadows"), nullptr);
}

// With s = 5 the scales are 1 / 10 = 0.1 and 0.1 / 10 = 0.01, and planes -1 and 100 give 1 / (-1 -
// 100) = -1 / 101. Reading by column also fixes which way round the matrices are stored.
TEST_F(FastShadowsTest, TheProjectionMatricesAreTheFixedOnes) {
    const engine::Matrix4x4 projection = FastShadowProjector::ProjectionMatrix(5, -1, 100);
    EXPECT_FLOAT_EQ(projection.GetColumn(0).x, 0.1F);
    EXPECT_FLOAT_EQ(projection.GetColumn(2).z, -1.0F / 101.0F);
    EXPECT_FLOAT_EQ(projection.GetColumn(3).w, 1.0F);
    const engine::Matrix4x4 clip = FastShadowProjector::ClipMatrix(5);
    EXPECT_FLOAT_EQ(clip.GetColumn(0).x, 0.01F);
    EXPECT_FLOAT_EQ(clip.GetColumn(2).w, -1.0F);
    EXPECT_FLOAT_EQ(clip.GetColumn(3).z, 0.1F);
    EXPECT_FLOAT_EQ(clip.GetColumn(3).w, 0.0F);
}

TEST_F(FastShadowsTest, TheZTestFollowsWhetherTheCamerasLineToTheObjectIsBlocked) {
    using HV::Utils::ZTestSwitcher;
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(WallLayer);
    auto* wallCollider = wall->AddComponent<engine::BoxCollider>();
    wallCollider->SetSize(Vector3(10, 10, 1));
    // Halfway between the camera at the origin and the marker at z = 20, so it blocks the straight
    // line.
    wall->transform()->SetPosition(Vector3(0, 0, 10));
    GameObject* target = GameObject::Create("Marker");
    target->transform()->SetPosition(Vector3(0, 0, 20));
    target->SetActive(false);
    auto* renderer = target->AddComponent<engine::MeshRenderer>();
    renderer->SetMeshBounds(engine::Bounds(Vector3::zero(), Vector3(1, 1, 1)));
    engine::Material shared("Outline/ZTest");
    renderer->SetMaterial(&shared);
    auto* switcher = target->AddComponent<ZTestSwitcher>();
    switcher->renderers = {engine::Ref<engine::MeshRenderer>(renderer)};
    switcher->layerMask = 1 << WallLayer;
    target->SetActive(true);
    t.Tick();
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat(ZTestSwitcher::Z_TEST), 2.0F) << "behind the wall";

    // Out of view and back after the wall has gone: drawn over everything.
    main->transform()->SetEulerAngles(Vector3(0, 180, 0));
    // The marker is now behind the camera. The wall goes while it is out of view, so the new value
    // has to come from the frame in which it is seen again.
    t.Tick();
    GameObject::Destroy(wall);
    t.Tick();
    main->transform()->SetEulerAngles(Vector3(0, 0, 0));
    t.Tick();
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat(ZTestSwitcher::Z_TEST), 0.0F);
    EXPECT_FALSE(shared.HasProperty(ZTestSwitcher::Z_TEST)) << "the renderer's own material changes";

    // With its object inactive the camera no longer serves as the main one, which is what the
    // orphan's switcher meets.
    main->gameObject()->SetActive(false);
    GameObject* orphan = GameObject::Create("Orphan");
    orphan->AddComponent<ZTestSwitcher>();
    t.Tick();
    EXPECT_EQ(GameObject::Find("Orphan"), nullptr) << "without a main camera it removes its object";
}

}  // namespace
