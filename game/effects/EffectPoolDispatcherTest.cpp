/*
 * Each test builds its own TestEngine, puts a dispatcher and inactive template objects into it,
 * asks for copies through the static GetFromPool and compares the pointers that come back. Time
 * moves only through Tick and TickSeconds, so requests made without one between them find the
 * earlier copies still busy, and a wait longer than an effect lasts frees them. The pools are
 * watched from outside, through PoolOf, the child count of the dispatcher's transform and the
 * captured log. TestEngine comes first in each test, and LogCapture, where used, is set up before
 * the dispatcher so that its messages are caught too.
 */
#include "game/effects/EffectPoolDispatcher.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRecord.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/effects/EffectMover.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// An effect template as a vehicle carries it: an inactive object whose particles are out for 1.5 s.
engine::GameObject* Template(const char* name) {
    engine::GameObject* effect = engine::GameObject::Create(name);
    auto* particles = effect->AddComponent<engine::ParticleSystem>();
    // Looping is switched off so that a copy can end by itself; tests that need a copy to stay
    // busy switch it on again before their first request.
    particles->SetLoop(false);
    // Emission runs for 1 s and a particle born at its end lives 0.5 s more, which gives the 1.5
    // s. Waits of 3 s in the tests below are therefore long enough to free a copy.
    particles->SetDuration(1);
    particles->SetStartLifetime(0.5F);
    effect->SetActive(false);
    return effect;
}

// The scene's dispatcher, as a battle map carries it.
EffectPoolDispatcher* Dispatcher() {
    // Each call makes a new object with a new dispatcher, so a second call within one test yields
    // the surplus one.
    return engine::GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
}

TEST(EffectPoolDispatcherTest, ACopyIsShownPlayingAtThePoseAndTakenAgainOnceItsEffectIsOver) {
    engine::testing::TestEngine t;
    Dispatcher();
    // The cast picks the overload: a bare nullptr would fit the asset and the object version of
    // GetFromPool equally well and not compile.
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(static_cast<const engine::GameObject*>(nullptr), Vector3(),
                                                Quaternion::identity()),
              nullptr);
    engine::GameObject* blast = Template("Blast");
    engine::GameObject* smoke = Template("Smoke");

    engine::GameObject* first =
        EffectPoolDispatcher::GetFromPool(blast, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, blast);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 3));
    EXPECT_FALSE(blast->activeSelf()) << "the template stays as it is";
    // No time has passed since the first request, so the first copy is busy and the pool has to
    // grow to two.
    engine::GameObject* second = EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity());
    EXPECT_NE(second, first) << "the first is still playing";
    EXPECT_NE(EffectPoolDispatcher::GetFromPool(smoke, Vector3(), Quaternion::identity()), first)
        << "each template has its own pool";

    // After 3 s both Blast copies are over. First fit then has to give the older one, and its new
    // pose has to replace (1, 2, 3).
    t.TickSeconds(3);
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(blast, Vector3(5, 0, 0), Quaternion::identity()), first);
    EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(first->transform()->position(), Vector3(5, 0, 0));
}

TEST(EffectPoolDispatcherTest, APoolGrowsToFiftyBusyCopiesAndThenShowsCopiesOfNoPoolThatGoWhenOver) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    EffectPoolDispatcher* dispatcher = Dispatcher();
    engine::GameObject* blast = Template("Blast");
    std::set<engine::GameObject*> copies;
    // There is no tick in this loop, so no copy gets free and each request adds one. Counting from
    // 1 makes i the expected size: the first request gives a pool of one, as the starting copy is
    // itself the one shown.
    for (int i = 1; i <= EffectPoolDispatcher::MAX_POOL_SIZE; ++i) {
        copies.insert(EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity()));
        if (i == 1 || i == 2 || i == EffectPoolDispatcher::MAX_POOL_SIZE) {
            EXPECT_EQ(dispatcher->PoolOf(*blast)->currentPoolSize(), i);
        }
    }
    // The set drops repeated pointers, so a size of 50 proves that no copy was handed out twice.
    EXPECT_EQ(copies.size(), static_cast<std::size_t>(EffectPoolDispatcher::MAX_POOL_SIZE));
    EXPECT_EQ(log.Errors(), 0);

    // This is request 51 with all fifty copies busy, the first that has to go past the pool.
    engine::GameObject* overflow =
        EffectPoolDispatcher::GetFromPool(blast, Vector3(0, 0, 9), Quaternion::identity());
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(copies.contains(overflow));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Overflow effects stack"));
    // The pool remembers its latest extra copy apart from its own list, so its size does not count
    // it.
    EXPECT_EQ(dispatcher->PoolOf(*blast)->Instantiated(), overflow);
    EXPECT_EQ(overflow->transform()->parent(), dispatcher->transform());
    EXPECT_EQ(overflow->transform()->position(), Vector3(0, 0, 9));
    EXPECT_TRUE(overflow->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_NE(EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity()), overflow)
        << "every request while all are busy makes another copy";
    // Fifty pooled copies and two extra ones make 52 children. The second extra copy does not push
    // out the first, since these do not loop and each goes when its own particles are over.
    EXPECT_EQ(dispatcher->transform()->childCount(), EffectPoolDispatcher::MAX_POOL_SIZE + 2);

    t.TickSeconds(3);
    EXPECT_EQ(dispatcher->transform()->childCount(), EffectPoolDispatcher::MAX_POOL_SIZE)
        << "the copies of no pool are gone once over; the pool keeps its fifty";
    EXPECT_EQ(dispatcher->PoolOf(*blast)->currentPoolSize(), EffectPoolDispatcher::MAX_POOL_SIZE);
    // With the pooled copies free again, a request returns to the pool instead of making another
    // extra copy.
    EXPECT_TRUE(copies.contains(EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity())));
}

TEST(EffectPoolDispatcherTest, TheOldestFreeCopyIsShownAndAnOverCopyStaysWhereItPlayed) {
    engine::testing::TestEngine t;
    EffectPoolDispatcher* dispatcher = Dispatcher();
    engine::GameObject* blast = Template("Blast");
    std::vector<engine::GameObject*> copies;
    // Each copy gets its index as its x coordinate, so a copy that was moved after use would show.
    for (int i = 0; i < 5; ++i)
        copies.push_back(EffectPoolDispatcher::GetFromPool(blast, Vector3(static_cast<float>(i), 0, 0),
                                                           Quaternion::identity()));
    // Freeing 3 before 0 sets the order of freeing against the order of creation; the requests
    // below have to follow creation and give 0, then 3.
    for (int freed : {3, 0}) {
        auto* particles = copies[static_cast<std::size_t>(freed)]->GetComponent<engine::ParticleSystem>();
        // Stop ends emission and Clear removes the particles still out. Together they free the
        // copy at once, without a wait that would also free the other four.
        particles->Stop();
        particles->Clear();
    }
    EXPECT_EQ(copies[3]->transform()->position(), Vector3(3, 0, 0)) << "no parking after use";
    EXPECT_TRUE(copies[3]->activeSelf());
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity()), copies[0]);
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity()), copies[3]);
    EXPECT_EQ(dispatcher->PoolOf(*blast)->currentPoolSize(), 5);
    // Both freed copies are taken again by now, so this request makes a sixth, which has to hang
    // under the dispatcher like the others.
    EXPECT_EQ(
        EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity())->transform()->parent(),
        dispatcher->transform());
    EXPECT_EQ(dispatcher->PoolOf(*blast)->currentPoolSize(), 6);

    // A looping effect is never over by itself, so each request takes one more copy.
    engine::GameObject* fire = Template("Fire");
    // Set on the template before its first request, so that the copies made from it loop as well.
    fire->GetComponent<engine::ParticleSystem>()->SetLoop(true);
    // A wait of 5 s would free a copy that lasts 1.5 s. These loop, so the pool goes from 1 to 2
    // to 3.
    for (int i = 0; i < 3; ++i) {
        EffectPoolDispatcher::GetFromPool(fire, Vector3(), Quaternion::identity());
        t.TickSeconds(5);
    }
    EXPECT_EQ(dispatcher->PoolOf(*fire)->currentPoolSize(), 3);
}

TEST(EffectPoolDispatcherTest, RequestsBeyondAFullPoolOfALoopingEffectLeaveOneCopyOfNoPoolAtMost) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    EffectPoolDispatcher* dispatcher = Dispatcher();
    engine::GameObject* fire = Template("Fire");
    fire->GetComponent<engine::ParticleSystem>()->SetLoop(true);
    // Fifty looping copies fill the pool for good, so each later request has to make a copy of no
    // pool.
    for (int i = 0; i < EffectPoolDispatcher::MAX_POOL_SIZE; ++i)
        EffectPoolDispatcher::GetFromPool(fire, Vector3(), Quaternion::identity());
    engine::GameObject* last = nullptr;
    for (int i = 0; i < 20; ++i) {
        last = EffectPoolDispatcher::GetFromPool(fire, Vector3(), Quaternion::identity());
        // The count is taken after a tick, by which time the extra copy of the previous round is
        // gone: 50 pooled and 1 extra make 51 in each round.
        t.Tick();
        EXPECT_EQ(dispatcher->transform()->childCount(), EffectPoolDispatcher::MAX_POOL_SIZE + 1);
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(dispatcher->PoolOf(*fire)->Instantiated(), last);
    EXPECT_TRUE(last->GetComponent<engine::ParticleSystem>()->isPlaying()) << "the newest one goes on";
    // Time alone does not remove the newest looping copy; it would take another request beyond the
    // full pool.
    t.TickSeconds(10);
    EXPECT_EQ(dispatcher->transform()->childCount(), EffectPoolDispatcher::MAX_POOL_SIZE + 1);
}

TEST(EffectPoolDispatcherTest, ATemplateWithoutParticlesIsLoggedOnceAndNeverShown) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    EffectPoolDispatcher* dispatcher = Dispatcher();
    engine::GameObject* empty = engine::GameObject::Create("Empty");
    engine::GameObject* child = engine::GameObject::Create("Sparks");
    // The child has no particles either, so the search fails on the root and among its children.
    child->transform()->SetParent(empty->transform());
    // Three requests fail but the log count below is 1, because a template found unplayable is
    // remembered by the dispatcher.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(EffectPoolDispatcher::GetFromPool(empty, Vector3(), Quaternion::identity()), nullptr);
    t.Tick();
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "There is no ParticleSystem component on effect"));
    EXPECT_EQ(dispatcher->transform()->childCount(), 0);
    // A rejected template leaves no pool behind, not even an empty one.
    EXPECT_EQ(dispatcher->PoolOf(*empty), nullptr);

    // Particles on a child are the copy's: it is shown.
    engine::GameObject* nested = engine::GameObject::Create("Nested");
    Template("Spray")->transform()->SetParent(nested->transform());
    // Template returns its object switched off. A child's own active flag is separate from its
    // root's, so Spray is switched on here for its particles to be able to play in the copy.
    nested->transform()->GetChild(0)->gameObject()->SetActive(true);
    engine::GameObject* copy = EffectPoolDispatcher::GetFromPool(nested, Vector3(), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetComponentInChildren<engine::ParticleSystem>()->isPlaying());
}

TEST(EffectPoolDispatcherTest, AShownCopyCountsAsEffectDrawingWhileItIsShown) {
    engine::testing::TestEngine t;
    Dispatcher();
    engine::GameObject* flash = Template("Flash");
    // The renderer sits on a child of the template, so the copy's whole tree has to be counted,
    // not just its root.
    engine::GameObject::Create("Glow")->AddComponent<engine::MeshRenderer>()->transform()->SetParent(
        flash->transform());
    // This frame has only the inactive template in it and gives the 0 that the frame after the
    // request is compared with.
    t.Tick();
    EXPECT_EQ(engine::RenderRecord::LastFrame()[engine::RenderKind::Effect], 0);
    EffectPoolDispatcher::GetFromPool(flash, Vector3(), Quaternion::identity());
    t.Tick();
    EXPECT_EQ(engine::RenderRecord::LastFrame()[engine::RenderKind::Effect], 1);
}

TEST(EffectPoolDispatcherTest, WithoutADispatcherNothingIsShownAndTheEffectIsNamed) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::GameObject* blast = Template("Blast");
    EXPECT_EQ(EffectPoolDispatcher::GetEffectsParent(), nullptr);
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity()), nullptr);
    // The error carries the template's own name, as no copy exists to take one from.
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "Effect Blast was not showing, EffectPool don't ready yet"));

    EffectPoolDispatcher* dispatcher = Dispatcher();
    EXPECT_EQ(EffectPoolDispatcher::GetEffectsParent(), dispatcher->transform());
    engine::GameObject* copy = EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), dispatcher->transform());

    // Removes the error logged above, so that the checks below see only what the second dispatcher
    // causes.
    log.Clear();
    EffectPoolDispatcher* second = Dispatcher();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Log, "There are more than one EffectPoolDispatcher on the scene"));
    // The surplus dispatcher switches itself off as it is added, before any tick.
    EXPECT_FALSE(second->enabled());
    // The end of the surplus dispatcher must not unregister the first; clearing the shared entry
    // regardless of who is being destroyed would break the check after the tick.
    engine::Object::Destroy(second->gameObject());
    t.Tick();
    EXPECT_EQ(EffectPoolDispatcher::GetEffectsParent(), dispatcher->transform()) << "the first one serves on";

    engine::Object::Destroy(dispatcher->gameObject());
    t.Tick();
    // From here the log holds only what follows the dispatcher's end, so the error found below
    // belongs to the request made without one.
    log.Clear();
    EXPECT_EQ(EffectPoolDispatcher::GetEffectsParent(), nullptr);
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(blast, Vector3(), Quaternion::identity()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "EffectPool don't ready yet"));
}

TEST(EffectPoolDispatcherTest, AFollowingCopyKeepsItsOffsetToTheTargetAndTurnsWithItOnlyWhenAsked) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    Dispatcher();
    engine::GameObject* flash = Template("Flash");
    // The mover is part of the template, so each copy brings its own and no error about a missing
    // one is logged.
    flash->AddComponent<EffectMover>();
    engine::Transform* muzzle = engine::GameObject::Create("Muzzle")->transform();
    muzzle->SetPosition(Vector3(10, 0, 0));

    // The yaw is in degrees. The copy is shown unrotated and the target turns by 90, so a copy
    // that ignores the rotation stays at 0.
    struct Case {
        bool keepRotation;
        float expectedYaw;
    };
    for (Case c : {Case{false, 0}, Case{true, 90}}) {
        SCOPED_TRACE(c.keepRotation);
        // Puts the muzzle back where it started, since the case before left it moved and turned.
        // The offset is fixed from the target's place at the moment of the request.
        muzzle->SetPositionAndRotation(Vector3(10, 0, 0), Quaternion::identity());
        engine::GameObject* copy = EffectPoolDispatcher::GetFromPool(
            flash, Vector3(10, 1, 0), Quaternion::identity(), true, muzzle, c.keepRotation);
        ASSERT_NE(copy, nullptr);
        muzzle->SetPositionAndRotation(Vector3(20, 0, 5), Quaternion::Euler(0, 90, 0));
        t.Tick();
        // Shown at (10, 1, 0) with the muzzle at (10, 0, 0), the copy has the offset (0, 1, 0),
        // which takes it to (20, 1, 5). An offset along the yaw axis is unchanged by the turn, so
        // one expected position serves both cases.
        EXPECT_LT(Vector3::Distance(copy->transform()->position(), Vector3(20, 1, 5)), 1e-4F)
            << "one metre above the muzzle, as it was shown";
        EXPECT_NEAR(copy->transform()->eulerAngles().y, c.expectedYaw, 1e-3F);
    }
    EXPECT_EQ(log.Errors(), 0) << "templates that carry their mover are no fault";

    // A moving muzzle that goes leaves its flash where it last was.
    engine::GameObject* last =
        EffectPoolDispatcher::GetFromPool(flash, Vector3(20, 1, 5), Quaternion::identity(), true, muzzle);
    // The muzzle still stands at (20, 0, 5) from the last case; the copy has to outlive its target
    // and keep its place.
    engine::Object::Destroy(muzzle->gameObject());
    t.Tick();
    EXPECT_LT(Vector3::Distance(last->transform()->position(), Vector3(20, 1, 5)), 1e-4F);
}

TEST(EffectPoolDispatcherTest, ATemplateWithoutAMoverGetsOneWithAnErrorAndOnlyWhenItIsToFollow) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    Dispatcher();
    engine::GameObject* smoke = Template("Smoke");
    // Shown without useEffectMover, so the missing mover is neither added nor reported.
    engine::GameObject* still = EffectPoolDispatcher::GetFromPool(smoke, Vector3(), Quaternion::identity());
    EXPECT_EQ(still->GetComponent<EffectMover>(), nullptr) << "a copy that follows nothing needs no mover";
    EXPECT_EQ(log.Errors(), 0);

    engine::Transform* turret = engine::GameObject::Create("Turret")->transform();
    engine::GameObject* following =
        EffectPoolDispatcher::GetFromPool(smoke, Vector3(0, 2, 0), Quaternion::identity(), true, turret);
    ASSERT_NE(following, still) << "the first copy still plays";
    // The message names the copy rather than the template, hence following->name() in the expected
    // text.
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "There is no EffectMover component attached to effect (" + following->name() +
                                 "). Added. This will affect performance. Please fix effect prefab."));
    const auto* mover = following->GetComponent<EffectMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->Target(), turret);
    turret->SetPosition(Vector3(0, 0, 7));
    t.Tick();
    // The offset (0, 2, 0) added to the turret's new place (0, 0, 7) gives (0, 2, 7), so the mover
    // added on the spot works like one from the template.
    EXPECT_LT(Vector3::Distance(following->transform()->position(), Vector3(0, 2, 7)), 1e-4F);
}

TEST(EffectPoolDispatcherTest, ACopyShownAgainWithoutFollowingKeepsTheTargetItWasGiven) {
    engine::testing::TestEngine t;
    Dispatcher();
    engine::GameObject* trail = Template("Trail");
    trail->AddComponent<EffectMover>();
    engine::Transform* hull = engine::GameObject::Create("Hull")->transform();
    engine::GameObject* copy =
        EffectPoolDispatcher::GetFromPool(trail, Vector3(0, 1, 0), Quaternion::identity(), true, hull);
    t.TickSeconds(3);
    // This request asks for no following and another height. The copy is the same, and its mover
    // still has the hull from the first showing.
    ASSERT_EQ(EffectPoolDispatcher::GetFromPool(trail, Vector3(0, 2, 0), Quaternion::identity()), copy);
    EXPECT_EQ(copy->GetComponent<EffectMover>()->Target(), hull);
    hull->SetPosition(Vector3(4, 0, 0));
    t.Tick();
    // The first showing fixed the offset (0, 1, 0), which gives (4, 1, 0). The height 2 of the
    // second request does not enter into it.
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), Vector3(4, 1, 0)), 1e-4F)
        << "at the offset fixed when the target was given";
}

// A flash whose sparks (a child's particles) outlast its own: it follows the muzzle for as long as any of
// its particles are out, then rests where it last stood until it is shown again; a looping one never rests.
TEST(EffectPoolDispatcherTest, AFollowingCopyRestsOnceAllItsParticlesAreOverUntilItIsShownAgain) {
    engine::testing::TestEngine t;
    Dispatcher();
    engine::GameObject* flash = Template("Flash");
    flash->AddComponent<EffectMover>();
    engine::GameObject* sparks = engine::GameObject::Create("Sparks");
    sparks->transform()->SetParent(flash->transform(), false);
    auto* sparkParticles = sparks->AddComponent<engine::ParticleSystem>();
    sparkParticles->SetLoop(false);
    // The sparks last 2 + 1 = 3 s against the 1.5 s of the flash itself, which leaves a span where
    // only the child's particles are out.
    sparkParticles->SetDuration(2);
    sparkParticles->SetStartLifetime(1);
    engine::GameObject* fire = Template("Fire");
    fire->GetComponent<engine::ParticleSystem>()->SetLoop(true);
    fire->AddComponent<EffectMover>();
    engine::Transform* muzzle = engine::GameObject::Create("Muzzle")->transform();

    engine::GameObject* copy =
        EffectPoolDispatcher::GetFromPool(flash, Vector3(0, 1, 0), Quaternion::identity(), true, muzzle);
    engine::GameObject* burning =
        EffectPoolDispatcher::GetFromPool(fire, Vector3(0, 2, 0), Quaternion::identity(), true, muzzle);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(burning, nullptr);
    auto* mover = copy->GetComponent<EffectMover>();
    muzzle->SetPosition(Vector3(5, 0, 0));
    // At 2 s the root's particles are over and the child's are not. A mover that watched only the
    // root would already rest here.
    t.TickSeconds(2);
    EXPECT_TRUE(mover->enabled()) << "the sparks are still out";
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), Vector3(5, 1, 0)), 1e-4F);

    // Now 4 s have passed, beyond the 3 s of the sparks, so the mover has switched itself off.
    t.TickSeconds(2);
    EXPECT_FALSE(mover->enabled());
    muzzle->SetPosition(Vector3(9, 0, 0));
    t.Tick();
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), Vector3(5, 1, 0)), 1e-4F)
        << "an effect that is over stays where it last stood";
    // The fire follows the same muzzle as a check: (9, 0, 0) with its offset (0, 2, 0) gives (9,
    // 2, 0), so the flash stays behind because it is over, not because following has stopped
    // altogether.
    EXPECT_LT(Vector3::Distance(burning->transform()->position(), Vector3(9, 2, 0)), 1e-4F)
        << "a looping effect is never over";

    ASSERT_EQ(EffectPoolDispatcher::GetFromPool(flash, Vector3(9, 3, 0), Quaternion::identity()), copy);
    // Showing the copy again has to wake its mover even though this request does not ask it to
    // follow.
    EXPECT_TRUE(mover->enabled());
    muzzle->SetPosition(Vector3(0, 0, 7));
    t.Tick();
    // The old offset (0, 1, 0) to the muzzle at (0, 0, 7) gives (0, 1, 7), whatever pose the last
    // request named.
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), Vector3(0, 1, 7)), 1e-4F)
        << "shown again without following, it follows the target it was given at its offset";
}

TEST(EffectPoolDispatcherTest, AnAssetTemplateHasItsOwnPoolOfCopiesUnderTheDispatcher) {
    engine::testing::TestEngine t;
    EffectPoolDispatcher* dispatcher = Dispatcher();
    // The pool keeps a plain pointer to an asset template, so it has to stay alive while requests
    // can still make copies. Its particles are out for 0.2 + 0.3 = 0.5 s.
    engine::Template shot("Shot", R"({"name": "Shot", "components": [{"type": "ParticleSystem",
        "fields": {"loop": false, "duration": 0.2, "startLifetime": 0.3}}]})");
    engine::GameObject* first =
        EffectPoolDispatcher::GetFromPool(&shot, Vector3(0, 0, 4), Quaternion::identity());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), dispatcher->transform());
    EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_NE(EffectPoolDispatcher::GetFromPool(&shot, Vector3(), Quaternion::identity()), first);
    // One second is past the 0.5 s of this effect, so both copies are free and the older one is
    // taken.
    t.TickSeconds(1);
    EXPECT_EQ(EffectPoolDispatcher::GetFromPool(&shot, Vector3(), Quaternion::identity()), first);
}

}  // namespace
