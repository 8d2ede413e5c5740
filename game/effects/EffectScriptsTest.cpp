/*
 * Runs the effect scripts inside a test engine that advances in fixed ticks and checks what they
 * leave on transforms, materials, bounds and animators. Tests set a script's public fields before
 * the tick or activation that reads them, then compare the result with values worked out by hand.
 * Where randomness is involved, they compare the battle generator's next draw before and after, to
 * prove that the effect left it alone. The mesh strip of MeshController and the registry's two
 * names for LookCamera are checked here as well.
 */
#include "game/effects/EffectScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "game/core/tools/MiscTools.h"
#include "game/effects/MeshController.h"
#include "game/effects/ParticleSystemComponents.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A renderer given the test's shared material.
engine::MeshRenderer* Painted(GameObject* object, engine::Material& sheet) {
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // This is the shared material. Scripts write to the renderer's own one, which the tests read
    // back through material().
    renderer->SetMaterial(&sheet);
    return renderer;
}

// The next draw of a copy of the battle's generator, to show that nothing drew from it meanwhile.
double NextBattleDraw() {
    // Drawing from the generator itself would advance it, and a second reading would then differ
    // even if nothing else had drawn.
    core::Random copy = static_cast<core::Random&>(MiscTools::random);
    return copy.NextDouble();
}

TEST(EffectScriptsTest, ASheetOfFourByTwoRunsItsRowsTopDownAndStopsBeforeItsLastFrameUnlessItLoops) {
    for (const bool loop : {false, true}) {
        engine::testing::TestEngine t(0.05);
        // At 0.05 s a tick and 10 frames a second, a cell lasts two ticks. The later sample times,
        // such as 0.15 and 0.35, fall in the middle of a cell, so rounding cannot push them into
        // its neighbour.
        engine::Material sheet("Unlit/Sheet");
        GameObject* flag = GameObject::Create("Flag");
        engine::MeshRenderer* renderer = Painted(flag, sheet);
        auto* player = flag->AddComponent<Spritesheetplayer>();
        player->_uvTieX = 4;
        player->_uvTieY = 2;
        player->Loop = loop;
        t.Tick();
        // Read after the first tick, in which Start stamped its own start time, so elapsed times
        // count from frame 0.
        const float start = engine::Time::time();
        auto shownAt = [&](float elapsed) {
            // The slack accepts a clock whose summed ticks end just below the wanted time; without
            // it the loop could run one tick too far.
            t.TickUntil([&] { return engine::Time::time() - start >= elapsed - 1e-4F; });
            return renderer->material()->GetTextureOffset("_MainTex");
        };
        EXPECT_EQ(renderer->material()->GetTextureScale("_MainTex"), Vector2(0.25F, 0.5F));
        EXPECT_EQ(shownAt(0.0F), Vector2(0, 0.5F)) << "frame 0, top left";
        EXPECT_EQ(shownAt(0.15F), Vector2(0.25F, 0.5F));
        EXPECT_EQ(shownAt(0.35F), Vector2(0.75F, 0.5F));
        // Index 4 is column 0 of row 1, and 1 - 0.5 - 0.5 * 1 is 0.
        EXPECT_EQ(shownAt(0.45F), Vector2(0, 0)) << "frame 4 starts the bottom row";
        EXPECT_EQ(shownAt(0.65F), Vector2(0.5F, 0));
        if (!loop) {
            // At 0.75 s the index is 7, the last of eight. The player disables itself before
            // writing an offset, so that of index 6 remains.
            EXPECT_EQ(shownAt(0.75F), Vector2(0.5F, 0)) << "the frame before the last stays";
            EXPECT_FALSE(player->enabled());
        } else {
            // Looping does draw index 7, column 3 of the bottom row. At 0.85 s, frame 8 modulo 8
            // is back at index 0.
            EXPECT_EQ(shownAt(0.75F), Vector2(0.75F, 0));
            EXPECT_EQ(shownAt(0.85F), Vector2(0, 0.5F)) << "and again from the start";
            EXPECT_TRUE(player->enabled());
        }
    }
}

TEST(EffectScriptsTest, ASheetWithoutCellsOrRendererSwitchesItselfOff) {
    engine::testing::TestEngine t;
    GameObject* empty = GameObject::Create("Empty");
    engine::Material sheet("Unlit/Sheet");
    Painted(empty, sheet);
    auto* cells = empty->AddComponent<Spritesheetplayer>();
    // No columns fails the check on the grid, while the other object has the default one-cell grid
    // but no renderer, so the two leave Start by different ways.
    cells->_uvTieX = 0;
    auto* bare = GameObject::Create("Bare")->AddComponent<Spritesheetplayer>();
    t.Tick(3);
    EXPECT_FALSE(cells->enabled());
    EXPECT_FALSE(bare->enabled());
}

TEST(EffectScriptsTest, AStripNarrowsToItsEndAndRebuildsOnlyForANewLength) {
    engine::testing::TestEngine t;
    engine::Material sheet("Unlit/Sheet");
    GameObject* ray = GameObject::Create("Ray");
    // Held inactive until its components and fields are in place, so that activation finds them
    // complete.
    ray->SetActive(false);
    ray->AddComponent<engine::MeshFilter>();
    engine::MeshRenderer* renderer = Painted(ray, sheet);
    auto* strip = ray->AddComponent<MeshController>();
    strip->ratioWidthEnd = 0.5F;
    strip->propertyLength = "_Length";
    strip->SetWidth(2);
    ray->SetActive(true);
    strip->SetLength(10);
    const engine::Mesh* mesh = ray->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_EQ(mesh, strip->mesh());
    // A width of 2 puts the near corners at -1 and 1; the end ratio of 0.5 puts the far ones at
    // -0.5 and 0.5, 10 units along z.
    EXPECT_EQ(mesh->vertices(), (std::vector<Vector3>{{-1, 0, 0}, {-0.5F, 0, 10}, {0.5F, 0, 10}, {1, 0, 0}}));
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh->normals(), std::vector<Vector3>(4, Vector3::up()));
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat("_Length"), 10);

    // A marker value: if setting the same length wrote the property again, the -1 would be
    // replaced by 10.
    renderer->material()->SetFloat("_Length", -1);
    strip->SetLength(10);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat("_Length"), -1) << "the same length does nothing";
    strip->SetWidth(4);
    // Half of 4 is 2. The mesh pointer was taken before the width changed, so this also shows that
    // the strip updates the same mesh object.
    EXPECT_EQ(mesh->vertices()[0], Vector3(-2, 0, 0));
}

TEST(EffectScriptsTest, FlatMeshBoundsWidenWhileEnabledAndComeBackWhenDisabled) {
    engine::testing::TestEngine t;
    GameObject* sail = GameObject::Create("Sail");
    // BoundsCompensate widens in OnEnable, so the mesh has to be in its filter before the object
    // is activated.
    sail->SetActive(false);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    sail->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    auto* widen = sail->AddComponent<BoundsCompensate>();
    sail->SetActive(true);
    // 4 times 1.1 is 4.4 on the two long sides; the missing height is first raised to 1 and then
    // becomes 1.1.
    EXPECT_NEAR(mesh->bounds.size().x, 4.4F, 1e-5);
    EXPECT_NEAR(mesh->bounds.size().y, 1.1F, 1e-5);
    EXPECT_NEAR(mesh->bounds.size().z, 4.4F, 1e-5);
    widen->SetEnabled(false);
    // Exact equality holds because disabling refits the box to the vertices instead of dividing
    // the multiplier out again.
    EXPECT_EQ(mesh->bounds.size(), Vector3(4, 0, 4));
}

TEST(EffectScriptsTest, AWiggleReachesItsTargetHalfwayAndIsBackAtTheEndWithoutTheBattlesGenerator) {
    engine::testing::TestEngine t(0.01);
    GameObject* buoy = GameObject::Create("Buoy");
    buoy->transform()->SetLocalPosition(Vector3(5, 0, 0));
    auto* wiggle = buoy->AddComponent<FX_WigglesEffect>();
    // The curve goes from 0 at the start to 1 at the end, which carries the wobble all the way out
    // and fully back.
    wiggle->curveDistance = engine::AnimationCurve{"", {{0, 0}, {1, 1}}};
    wiggle->distanceMultiplier = Vector3(0, 1, 0);
    // One wobble lasts 2.001 s, so the checks below fall near its middle at 1 s, just before its
    // end at 1.99 s and just past it at 2.02 s.
    wiggle->speedDistance = 2;
    // A rotation wobble this long does not end within the test, so only the position picks new
    // targets.
    wiggle->speedRotation = 1000;
    t.Tick();
    EXPECT_EQ(wiggle->toPosition, Vector3(5, 1, 0));
    t.TickSeconds(1.0);
    EXPECT_NEAR(buoy->transform()->localPosition().y, 1, 0.02);
    t.TickSeconds(0.99);
    EXPECT_NEAR(buoy->transform()->localPosition().y, 0, 0.02);
    t.TickSeconds(0.03);
    // The first target was stamped on the first tick, so a stamp this late can only belong to a
    // second one.
    EXPECT_GT(wiggle->timeStartPosition, 1.9F) << "a new target after the wobble";

    const double battle = NextBattleDraw();
    wiggle->useRandom = true;
    wiggle->distanceMultiplier = Vector3(1, 1, 1);
    // Longer than a whole wobble, so at least one target is picked with useRandom on.
    t.TickSeconds(2.1);
    const Vector3 offset = wiggle->toPosition - Vector3(5, 0, 0);
    EXPECT_NE(offset, Vector3(1, 1, 1));
    EXPECT_LE(std::abs(offset.x), 1);
    EXPECT_EQ(NextBattleDraw(), battle) << "a wobble draws from the presentation generator";
}

TEST(EffectScriptsTest, RotatorsTurnAboutTheirOwnAxesAndAHoverKeepsAUnitRotation) {
    engine::testing::TestEngine t(0.05);
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->AddComponent<FX_TransformRotator>()->speed = Vector3(0, 90, 0);
    GameObject* fan = GameObject::Create("Fan");
    fan->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
    fan->AddComponent<SpinningObject>()->speed = Vector3(0, 90, 0);
    GameObject* drone = GameObject::Create("Drone");
    auto* hover = drone->AddComponent<FX_Quadrocopter_Hover>();
    hover->axis = Vector3(1, 1, 1);
    t.Tick();
    // Taken after the first tick, so that the angle covers just the second that follows: 20 ticks
    // of 4.5 degrees make 90.
    const Vector3 lampStart = lamp->transform()->forward();
    t.TickSeconds(1.0);
    EXPECT_NEAR(Vector3::Angle(lampStart, lamp->transform()->forward()), 90, 1);
    EXPECT_NEAR(fan->transform()->up().y, 0, 1e-4) << "the fan's own up axis lies in the world's x-y plane";
    const engine::Quaternion q = drone->transform()->rotation();
    // With an axis of ones and a power of 1, the raw four numbers are longer than 1, so this fails
    // if the hover stops normalising them.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5);
    EXPECT_LE(std::abs(drone->transform()->localPosition().x), 2.0F);
}

TEST(EffectScriptsTest, ObjectsShowOnlyWhileTheBattleCameraIsNearAndNeverWithoutOne) {
    engine::testing::TestEngine t;
    // The link is shared by the whole program, so its handler is kept here and put back at the end
    // for the tests that follow.
    const auto connected = EffectsLinks::battleCamera.Get();
    GameObject* camera = GameObject::Create("BattleCamera");
    EffectsLinks::battleCamera = [camera] { return camera->transform(); };
    GameObject* light = GameObject::Create("Light");
    GameObject* glow = GameObject::Create("Glow");
    auto* near = GameObject::Create("Beacon")->AddComponent<FX_DistanceActivator>();
    // The empty entry checks that Update skips it instead of calling through null.
    near->obj = {glow, nullptr};
    near->distance = 50;
    t.Tick();
    EXPECT_TRUE(glow->activeSelf());
    // Puts the camera exactly 50 away, where the strict comparison already hides the object.
    camera->transform()->SetPosition(Vector3(0, 0, 50));
    t.Tick();
    EXPECT_FALSE(glow->activeSelf()) << "at the distance itself";

    EffectsLinks::battleCamera = nullptr;
    auto* blind = GameObject::Create("Blind")->AddComponent<FX_DistanceActivator>();
    blind->obj = {light};
    blind->distance = 1000;
    // Starts hidden and well within the distance of 1000, so an Update that ran without a camera
    // check would be likely to show it.
    light->SetActive(false);
    t.Tick(2);
    EXPECT_FALSE(blind->cameraFlag);
    EXPECT_FALSE(light->activeSelf());
    EffectsLinks::battleCamera = connected;
}

TEST(EffectScriptsTest, ASpriteFacesTheCameraUpsideDownAndAScrollerMovesItsOwnMaterial) {
    engine::testing::TestEngine t(0.25);
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->transform()->SetPosition(Vector3(0, 0, 10));
    GameObject* sprite = GameObject::Create("Sprite");
    sprite->AddComponent<LookCamera>();
    engine::Material sheet("Unlit/Sheet");
    GameObject* sign = GameObject::Create("Sign");
    engine::MeshRenderer* renderer = Painted(sign, sheet);
    // Fetched before the scroller runs, so that it still names the shared material once the
    // renderer has its own.
    engine::Material* shared = renderer->sharedMaterial();
    sign->AddComponent<TextureOffsetScroller>();
    t.Tick(4);
    EXPECT_NEAR(sprite->transform()->forward().z, 1, 1e-4);
    EXPECT_NEAR(sprite->transform()->up().y, -1, 1e-4);
    // Four ticks of 0.25 s at the default 5 a second make 5 only if the very first tick scrolls
    // too.
    EXPECT_NEAR(renderer->material()->GetTextureOffset("_Illumination").x, 5 * 1.0F, 1e-4)
        << "four frames of a quarter second";
    EXPECT_EQ(shared->GetTextureOffset("_Illumination"), Vector2(0, 0));

    const engine::ComponentRegistry::Entry* spelt = engine::ComponentRegistry::Find("Look\u0421amera");
    ASSERT_NE(spelt, nullptr) << "the templates' spelling finds the sprite's script";
    // Creating from the entry proves that the second name builds the same class, while the lookup
    // by type still answers with the plain name.
    EXPECT_NE(dynamic_cast<LookCamera*>(spelt->create().get()), nullptr);
    EXPECT_EQ(engine::ComponentRegistry::Find(typeid(LookCamera))->name, "LookCamera");
}

TEST(EffectScriptsTest, TheAnimationPlayingStartsAtARandomPhaseWithinItsLength) {
    engine::testing::TestEngine t;
    GameObject* gull = GameObject::Create("Gull");
    auto* animation = gull->AddComponent<engine::Animation>();
    animation->clip = {"Flap", 10, true, {}};
    // The second clip is shorter and not playing; the phase is measured against the 10 s of the
    // one that is.
    animation->clips = {{"Glide", 4, true, {}}};
    ASSERT_TRUE(animation->Play());
    gull->AddComponent<FX_AnimationRandom>();
    const double battle = NextBattleDraw();
    t.Tick();
    EXPECT_GT(animation->time(), 0.0F);
    // The extra sixtieth leaves room for the step the animation may take in the same tick as its
    // phase is set.
    EXPECT_LT(animation->time(), 10.0F + 1.0F / 60);
    EXPECT_EQ(NextBattleDraw(), battle);
}

TEST(EffectScriptsTest, AnimatorsGetARandomPhaseASwitchOnEnablingAndTemplatesACopyInPlace) {
    // Declared before the engine and so destroyed after it, which keeps the content in place for
    // as long as the engine exists.
    engine::testing::TempContent content;
    engine::testing::TestEngine t;
    content.Write("resources/Rotor.json", R"({"name": "Rotor", "position": [0, 3, 0], "components": []})");
    GameObject* heli = GameObject::Create("Heli");
    GameObject* body = GameObject::Create("Body");
    // The animator sits on a child, so the random script on the parent finds it only by searching
    // downwards. The switcher looks on its own object and is therefore added to the body.
    body->transform()->SetParent(heli->transform(), false);
    auto* animator = body->AddComponent<engine::Animator>();
    animator->layers.push_back({"Base", {"Idle", 10, true, {}}});
    heli->AddComponent<FX_AnimatorRandom>();
    auto* switcher = body->AddComponent<FX_AnimatorSwitcher>();
    switcher->animatorParametr = "Open";
    heli->AddComponent<FX_ObjectInstantiate>()->obj = {engine::Resources::Load<engine::Template>("Rotor")};
    const double battle = NextBattleDraw();
    t.Tick();
    EXPECT_GT(animator->GetLayerTime(0), 0.0F);
    EXPECT_LT(animator->GetLayerTime(0), 1.0F + 1.0F / 60);
    EXPECT_EQ(NextBattleDraw(), battle);
    EXPECT_FALSE(animator->GetBool("Open")) << "the first enabling comes before its start";
    // Start has found the animator by now, so enabling the script a second time does set the bool.
    switcher->SetEnabled(false);
    switcher->SetEnabled(true);
    EXPECT_TRUE(animator->GetBool("Open"));
    ASSERT_EQ(heli->transform()->childCount(), 2);
    // The body was attached first, so the copy is the second child. Its local position is the one
    // written in the template.
    engine::Transform* rotor = heli->transform()->GetChild(1);
    EXPECT_EQ(rotor->localPosition(), Vector3(0, 3, 0));
}

}  // namespace
