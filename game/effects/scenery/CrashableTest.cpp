/*
 * Checks scenery crashes in a running test engine, mostly by what can be seen from outside: played
 * clips in the audio record, splashes in the effect pool, log lines and the state of the scene.
 * The base fixture sets up the pool and the audio and builds pieces that share one clip and one
 * splash template; the tree fixture adds a mast with a stump. Tests crash a piece directly,
 * through a shot trigger or by moving a body into a collision trigger, and tick the engine where
 * time or physics matters.
 */
#include "game/effects/scenery/Crashable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecord.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioTesting.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/core/tools/TransformValidate.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/scenery/CrashTrigger.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A piece of scenery beside the map's effect pool, with a crash clip and a splash of its own.
class CrashableTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the engine is up before the
    // log, the template and the clip exist and goes down after them.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    std::unique_ptr<engine::Template> splash = engine::Template::Parse(
        "Splash", R"({"name": "Splash", "components": [{"type": "ParticleSystem"}]})");
    engine::AudioClip crack{"crack"};
    EffectPoolDispatcher* pool = nullptr;

    // The record is cleared last, so whatever the set-up itself has recorded does not count in a
    // test's plays.
    void SetUp() override {
        crack.SetLength(1);
        pool = GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
        audio::testing::MakeDispatcher();
        engine::AudioRecord::Clear();
    }
    // Each piece stands at (5, 0, 5), a place off the origin that the position check can tell from
    // a default. With a single clip in the list the random pick is certain, so tests can ask for
    // it by name. The clip and the template belong to the fixture; the piece only refers to them.
    template <class T>
    T* Scenery(const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(Vector3(5, 0, 5));
        auto* crashable = object->AddComponent<T>();
        crashable->sounds = {engine::Ref<engine::AudioClip>(&crack)};
        crashable->particlePrefabs = {engine::Ref<engine::Template>(splash.get())};
        return crashable;
    }
    // Adds one for each event that is a start of this clip; other kinds of event in the record are
    // passed over.
    static int Plays(const std::string& clip) {
        int plays = 0;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            plays += event.kind == engine::AudioEvent::Kind::Play && event.clip == clip;
        return plays;
    }
    // The pool may hold nothing for the template when no effect has been shown; that null counts
    // as zero splashes.
    int Splashes() const {
        const auto* splashes = pool->PoolOf(*splash);
        return splashes == nullptr ? 0 : splashes->currentPoolSize();
    }
    // Matches any part of the message but only in warnings, so the same words in a plain log line
    // do not count.
    int Warnings(const std::string& fragment) const {
        int found = 0;
        for (const auto& line : log.Lines())
            found +=
                line.type == engine::LogType::Warning && line.message.find(fragment) != std::string::npos;
        return found;
    }
};

// The empty link sits between two good ones: the third crate breaking shows that the loop goes on
// after the warning. Two plays mean one for each good link.
TEST_F(CrashableTest, ATriggerCrashesEveryLinkedObjectAndWarnsOfAnEmptyLink) {
    auto* first = Scenery<CrashableObjectDisappear>("Crate_1");
    auto* third = Scenery<CrashableObjectDisappear>("Crate_3");
    auto* trigger = GameObject::Create("Trigger")->AddComponent<CrashTriggerShot>();
    trigger->crashableObjects = {
        engine::Ref<CrashableObjectBase>(first), {}, engine::Ref<CrashableObjectBase>(third)};
    trigger->ReceiveShot();
    EXPECT_TRUE(first->IsCrashed());
    EXPECT_TRUE(third->IsCrashed());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(Warnings("Missed reference! CrashableObjectBase not found."), 1);
    EXPECT_EQ(Plays("crack"), 2);
    EXPECT_TRUE(log.Contains("[Scenery] Crate_1 breaks (shot)"));
}

// The second crash stops at the crashed flag, before sound and effects. Restore clears the flag,
// so the third crash sounds again and brings the count to 2.
TEST_F(CrashableTest, ABrokenObjectHitAgainMakesNoSoundAndNoEffect) {
    auto* crate = Scenery<CrashableObjectDisappear>("Crate");
    crate->Crash(nullptr);
    ASSERT_EQ(Plays("crack"), 1);
    ASSERT_EQ(Splashes(), 1);
    crate->Crash(nullptr);
    EXPECT_EQ(Plays("crack"), 1);
    EXPECT_EQ(Splashes(), 1);
    crate->Restore();
    EXPECT_TRUE(crate->gameObject()->activeSelf());
    crate->Crash(nullptr);
    EXPECT_EQ(Plays("crack"), 2) << "whole again after a restore";
}

// Sound events that select nothing leave the crash to a clip of its own; without one it is silent.
TEST_F(CrashableTest, SoundEventsThatSelectNothingFallBackToTheClips) {
    // The data holds an item for Big only, while a crash asks for Default, so the kit stays empty
    // and PlaySoundEvent answers false.
    SoundEventsData events{"Events"};
    events.selectionType = SoundEventsSelectionEnum::EventType;
    events.soundEventsItems.front().soundEventsType = SoundEventsEnum::Big;
    events.soundEventsItems.front().clips = {engine::Ref<engine::AudioClip>(&crack)};
    for (bool withClips : {true, false}) {
        SCOPED_TRACE(withClips);
        // Without this the play from the first pass would still be counted in the second, which
        // expects none.
        engine::AudioRecord::Clear();
        auto* crate = Scenery<CrashableObjectDisappear>("Crate");
        crate->soundEventsData = &events;
        crate->soundVolume = 0.6F;
        if (!withClips)
            crate->sounds.clear();
        EXPECT_FALSE(crate->PlaySoundEvent());
        crate->Crash(nullptr);
        EXPECT_EQ(Plays("crack"), withClips ? 1 : 0);
    }
    // A crate with no clips returns on the empty list, before the warning about a missing clip, so
    // silence here is not reported as a mistake.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

// The expected volume is the settings' volume times 0.5 for all crash clips times the crate's own
// 0.6, so 0.3 of the settings.
TEST_F(CrashableTest, ACrashClipPlaysOnAPooledCrashSourceAtHalfItsVolume) {
    auto* crate = Scenery<CrashableObjectDisappear>("Crate");
    crate->soundVolume = 0.6F;
    crate->Crash(nullptr);
    ASSERT_EQ(Plays("crack"), 1);
    // The assertion above guarantees at least one event, which back() needs.
    const engine::AudioEvent& played = engine::AudioRecord::Events().back();
    EXPECT_NE(played.source.find("(Crash)"), std::string::npos) << played.source;
    EXPECT_FLOAT_EQ(played.volume, Settings::SoundVolume() * 0.5F * 0.6F);
    EXPECT_FALSE(played.loop);
    EXPECT_EQ(played.position, std::optional<Vector3>(Vector3(5, 0, 5)));
}

// The list of versions is left empty, so the pick is null. PutBrokenVersion warns, hides the buoy
// and returns false, and the crash ends before its sound and its effects.
TEST_F(CrashableTest, AReplacingObjectWithNoVersionsWarnsAndHidesSilently) {
    auto* buoy = Scenery<CrashableObjectReplaceRandom>("MarkerBuoy");
    buoy->Crash(nullptr);
    EXPECT_FALSE(buoy->gameObject()->activeSelf());
    EXPECT_EQ(Warnings("Missing crashObject prefab reference! Path: 'MarkerBuoy'."), 1);
    EXPECT_EQ(Plays("crack"), 0);
    EXPECT_EQ(Splashes(), 0);
}

// The broken version takes the object's place in the world under the object's parent, turned at random about
// the vertical axis only, and goes back where it was on a restore.
TEST_F(CrashableTest, ABrokenVersionTakesTheObjectsPlaceAndARestorePutsItBack) {
    GameObject* props = GameObject::Create("Props");
    auto* buoy = Scenery<CrashableObjectReplaceRandom>("MarkerBuoy");
    buoy->transform()->SetParent(props->transform(), true);
    GameObject* shelf = GameObject::Create("Shelf");
    GameObject* broken = GameObject::Create("Broken", shelf->transform());
    // Differs from the buoy's (5, 0, 5) on purpose of the check below: it shows that the broken
    // version keeps its own place in the world and does not jump to the buoy's.
    broken->transform()->SetPosition(Vector3(1, 2, 3));
    broken->SetActive(false);
    // One version makes the pick certain; only the angle stays random.
    buoy->crashObjects = {engine::Ref<engine::Transform>(broken->transform())};
    buoy->maxRandomRotationAngle = 90;
    buoy->Crash(nullptr);
    EXPECT_FALSE(buoy->gameObject()->activeSelf());
    EXPECT_TRUE(broken->activeSelf());
    EXPECT_EQ(broken->transform()->parent(), props->transform());
    EXPECT_EQ(broken->transform()->position(), Vector3(1, 2, 3)) << "where it stands in the world";
    const Vector3 turn = broken->transform()->localEulerAngles();
    // Only y may turn, from 0 up to the maximum of 90; the small margins here and below allow for
    // rounding in the conversion to Euler angles.
    EXPECT_NEAR(turn.x, 0, 1e-3F);
    EXPECT_NEAR(turn.z, 0, 1e-3F);
    EXPECT_LE(turn.y, 90.01F);
    EXPECT_EQ(Plays("crack"), 1);
    EXPECT_EQ(Splashes(), 1);

    // The crash moved the broken version from Shelf to Props, so finding Shelf as its parent again
    // shows that the saved parent was used.
    buoy->Restore();
    EXPECT_TRUE(buoy->gameObject()->activeSelf());
    EXPECT_FALSE(broken->activeSelf());
    EXPECT_EQ(broken->transform()->parent(), shelf->transform());
    EXPECT_EQ(broken->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(CrashableTest, AMaterialReplaceShowsTheBrokenLook) {
    // Both materials have the same shader name, so the check compares addresses to tell them
    // apart.
    engine::Material whole{"Standard"};
    engine::Material broken{"Standard"};
    auto* pier = Scenery<CrashableMaterialReplace>("Pier_1");
    auto* renderer = pier->gameObject()->AddComponent<engine::MeshRenderer>();
    renderer->SetMaterial(&whole);
    pier->crashMaterial = &broken;
    pier->Crash(nullptr);
    EXPECT_EQ(renderer->material(), &broken);
    // This type changes the look only; the pier stays in the scene.
    EXPECT_TRUE(pier->gameObject()->activeSelf());
}

// A body entering the trigger breaks the scenery, and the log names what rammed it.
TEST_F(CrashableTest, ABodyEnteringTheTriggerRamsTheScenery) {
    auto* crate = Scenery<CrashableObjectDisappear>("Crate");
    GameObject* zone = GameObject::Create("Trigger");
    // The zone is 4 wide round x = 5, so it covers 3 to 7. The hull is 2 wide: at x = 20 it covers
    // 19 to 21 and is clear of the zone, and at x = 5 it lies inside.
    zone->transform()->SetPosition(Vector3(5, 0, 5));
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(4, 4, 4));
    box->SetIsTrigger(true);
    zone->AddComponent<CrashTriggerCollision>()->crashableObjects = {engine::Ref<CrashableObjectBase>(crate)};
    GameObject* ship = GameObject::Create("Vehicle_7");
    // The collider is on the child while the log is expected to name Vehicle_7, which checks that
    // the name comes from the root.
    GameObject* hull = GameObject::Create("Hull", ship->transform());
    hull->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 2));
    ship->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    ship->transform()->SetPosition(Vector3(20, 0, 5));
    // A tick with the ship outside shows that the trigger does not fire by itself; the crash must
    // come from the move that follows.
    t.Tick();
    ASSERT_FALSE(crate->IsCrashed());
    ship->transform()->SetPosition(Vector3(5, 0, 5));
    t.Tick();
    t.Tick();
    EXPECT_TRUE(crate->IsCrashed());
    EXPECT_TRUE(log.Contains("[Scenery] Crate breaks (rammed by Vehicle_7)")) << log.Text();
}

// A tree standing at (5, 0, 5) with its trunk drawn 10 units high and a stump that waits hidden elsewhere.
class CrashableTreeTest : public CrashableTest {
protected:
    // ShotPoint is protected in the tree; the using declaration makes it public here, so a test
    // can call it directly.
    struct Tree : CrashableObjectTree {
        using CrashableObjectTree::ShotPoint;
    };
    Tree* tree = nullptr;
    GameObject* stump = nullptr;

    void SetUp() override {
        CrashableTest::SetUp();
        GameObject* object = GameObject::Create("Mast");
        object->transform()->SetPosition(Vector3(5, 0, 5));
        // Centre 5 and height 10 put the trunk's foot at 0 and its top at 10, so in the world the
        // top corner, where the push acts, is (5.5, 10, 5.5).
        object->AddComponent<engine::MeshRenderer>()->SetMeshBounds(
            engine::Bounds(Vector3(0, 5, 0), Vector3(1, 10, 1)));
        // Added before the tree so that the tree's Awake finds a body to remove; the first tree
        // test counts the warning this gives.
        object->AddComponent<engine::Rigidbody>();
        tree = object->AddComponent<Tree>();
        tree->sounds = {engine::Ref<engine::AudioClip>(&crack)};
        stump = GameObject::Create("Stump");
        stump->transform()->SetPosition(Vector3(5, 0, 5));
        stump->SetActive(false);
        tree->stump = stump->transform();
    }
};

// The body given in the set-up is looked for a tick after its removal was asked for. The two
// waits, 4.9 and then 5.1 seconds in total, close in on the five-second hiding from both sides.
TEST_F(CrashableTreeTest, ATreeStandsStillUntilItFallsAndGoesAfterFiveSecondsLeavingItsStump) {
    EXPECT_EQ(Warnings("Redundant Rigidbody! Deleting it... Path: 'Mast'."), 1);
    t.Tick();
    EXPECT_EQ(tree->GetComponent<engine::Rigidbody>(), nullptr);
    tree->Crash(nullptr);
    auto* body = tree->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousDynamic);
    EXPECT_TRUE(stump->activeSelf());
    t.TickSeconds(4.9);
    EXPECT_TRUE(tree->gameObject()->activeSelf());
    t.TickSeconds(0.2);
    EXPECT_FALSE(tree->gameObject()->activeSelf());
    EXPECT_TRUE(stump->activeSelf());
}

// Two triggers within the five seconds crash the tree once: one sound, one hiding at five seconds.
TEST_F(CrashableTreeTest, ATreeCrashedTwiceFallsOnce) {
    auto* first = GameObject::Create("First")->AddComponent<CrashTriggerShot>();
    auto* second = GameObject::Create("Second")->AddComponent<CrashTriggerShot>();
    first->crashableObjects = second->crashableObjects = {engine::Ref<CrashableObjectBase>(tree)};
    first->ReceiveShot();
    t.TickSeconds(3);
    second->ReceiveShot();
    EXPECT_EQ(Plays("crack"), 1);
    // This makes 5.1 seconds since the first crash but only 2.1 since the second. Had the second
    // shot started the wait again, the trunk would stay until 8 seconds.
    t.TickSeconds(2.1);
    EXPECT_FALSE(tree->gameObject()->activeSelf()) << "hidden five seconds after the first crash";
}

TEST_F(CrashableTreeTest, APushIsLevelAndAwayFromTheHitAndNoneFromStraightAbove) {
    struct Case {
        Vector3 hit;
        std::optional<Vector3> push;
    };
    // The tree is at (5, 0, 5). The hit at (5, 2, 9) gives (0, -2, -4), level (0, 0, -4), so the
    // push is (0, 0, -1). The hit at (5, 12, 5) leaves nothing once the height is dropped, so
    // there is no push.
    for (Case c : {Case{Vector3(0, 3, 5), Vector3(1, 0, 0)}, Case{Vector3(5, 2, 9), Vector3(0, 0, -1)},
                   Case{Vector3(5, 12, 5), std::nullopt}}) {
        SCOPED_TRACE(c.hit.y);
        const auto push = CrashableObjectTree::PushDirection(Vector3(5, 0, 5), c.hit);
        // Must stop the test on a mismatch, since the expected push is dereferenced below whenever
        // a push came back.
        ASSERT_EQ(push.has_value(), c.push.has_value());
        if (push) {
            EXPECT_NEAR(Vector3::Distance(*push, *c.push), 0, 1e-5F);
        }
    }
}

TEST_F(CrashableTest, AWatchedTreeFallsUnderWatch) {
    // The tree has no stump, renderer, clips or effects, so this also shows that a crash goes
    // through without them; the push then acts at the tree's own position.
    GameObject* object = GameObject::Create("Tree");
    auto* tree = object->AddComponent<CrashableObjectTreeGH>();
    tree->Crash(nullptr);
    auto* watch = object->GetComponent<TransformValidate>();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->typeObjectValidate, TypeObjectValidate::FallingObject);
    EXPECT_NE(object->GetComponent<engine::Rigidbody>(), nullptr);
}

// A shot pushes the tree from a point round the tree itself, so that it falls any way, wherever it stands.
TEST_F(CrashableTreeTest, AShotTreeIsPushedFromAPointRoundItself) {
    // Far from the origin, so a point taken round the world's origin would be about 360 units away
    // and fail. The points lie at distance 1 from the tree, and the extra 0.0001 allows for float
    // rounding.
    tree->transform()->SetPosition(Vector3(300, 0, -200));
    for (int i = 0; i < 20; ++i)
        EXPECT_LE(Vector3::Distance(tree->ShotPoint(), Vector3(300, 0, -200)), 1.0001F);
}

// The set-up equips each child once, however many frames its flag stays on.
TEST_F(CrashableTest, TheCrashSetUpEquipsEachChildOnce) {
    engine::Material broken{"Standard"};
    GameObject* pier = GameObject::Create("Pier");
    for (const char* name : {"Section_1", "Section_2"})
        GameObject::Create(name, pier->transform())
            ->AddComponent<engine::MeshRenderer>()
            ->SetMeshBounds(engine::Bounds(Vector3(), Vector3(4, 1, 8)));
    auto* setUp = pier->AddComponent<setCrashBuild>();
    setUp->crashMaterialSet = &broken;
    setUp->SetCrash = true;
    // The flag is on for all three ticks; setting up again on each would leave three crashable
    // components on a section instead of one.
    t.Tick();
    t.Tick();
    t.Tick();
    for (int i = 0; i < 2; ++i) {
        engine::Transform* section = pier->transform()->GetChild(i);
        SCOPED_TRACE(section->gameObject()->name());
        EXPECT_EQ(section->gameObject()->GetComponents<CrashableMaterialReplace>().size(), 1U);
        // Stops the test before GetChild if the children are missing. The trigger is created
        // before the effect point, so it is child 0.
        ASSERT_EQ(section->childCount(), 2) << "one trigger, one effect point";
        auto* trigger = section->GetChild(0)->gameObject()->GetComponent<CrashTriggerCollision>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(section->GetChild(0)->gameObject()->GetComponent<engine::BoxCollider>()->size(),
                  Vector3(4, 1, 8));
        // Called directly, with no contact needed: the new material then shows that the trigger is
        // linked to its section and that the section was given the material to change to.
        trigger->CallCrash(nullptr);
        EXPECT_EQ(section->gameObject()->GetComponent<engine::MeshRenderer>()->material(), &broken);
    }
}

}  // namespace
