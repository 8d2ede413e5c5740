/*
 * Checks the per-frame and summed counts of marked renderers, queued meshes and particle plays. A
 * test marks renderers, ticks and reads RenderRecord: each tick first counts what is drawn at that
 * moment, makes it the last frame's count and starts a new one. Changes made between two ticks
 * therefore show after the next tick. The counts belong to the current engine, so a new TestEngine
 * starts them from zero.
 */
#include "engine/render/RenderRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// The renderer is marked while its object has no particle system; one added later is tied to it
// only when that system plays.
MeshRenderer* Marked(const char* name, RenderKind kind) {
    auto* renderer = GameObject::Create(name)->AddComponent<MeshRenderer>();
    RenderRecord::Mark(*renderer, kind);
    return renderer;
}

TEST(RenderRecordTest, EachFrameCountsTheMarkedRenderersDrawnByKindAndTheSumRunsUntilARestart) {
    testing::TestEngine t;
    Marked("Flash", RenderKind::Effect);
    Marked("Smoke", RenderKind::Effect);
    MeshRenderer* decal = Marked("Decal", RenderKind::Decal);
    Marked("Off", RenderKind::Effect)->SetEnabled(false);
    Marked("Hidden", RenderKind::ShadowPlane)->gameObject()->SetActive(false);
    MeshRenderer* gone = Marked("Gone", RenderKind::Wreck);
    GameObject::Create("Plain")->AddComponent<MeshRenderer>();
    MeshRenderer* remarked = Marked("Cloud", RenderKind::Effect);
    RenderRecord::Mark(*remarked, RenderKind::Ambience);
    // It plays on waking, then once more.
    GameObject::Create("Spray")->AddComponent<ParticleSystem>()->Play();

    // Only Flash and Smoke count as effects: Off is disabled and Cloud has moved to another kind.
    // Two ticks with two effects each make the total of 4.
    t.Tick(2);
    RenderCounts frame = RenderRecord::LastFrame();
    EXPECT_EQ(frame[RenderKind::Effect], 2);
    EXPECT_EQ(frame[RenderKind::Decal], 1);
    EXPECT_EQ(frame[RenderKind::ShadowPlane], 0) << "an inactive object draws nothing";
    EXPECT_EQ(frame[RenderKind::Wreck], 1);
    EXPECT_EQ(frame[RenderKind::Ambience], 1) << "the last kind given";
    // Both plays came before the first tick, so they went into that tick's count; the second
    // tick's count, read here, has none, and the total keeps them.
    EXPECT_EQ(frame.particlePlays, 0) << "played before the first counted frame";
    EXPECT_EQ(RenderRecord::Total()[RenderKind::Effect], 4);
    EXPECT_EQ(RenderRecord::Total().particlePlays, 2);

    // Destroyed at once, so the next tick already finds the renderer gone and drops its entry.
    Object::DestroyImmediate(gone->gameObject());
    decal->SetEnabled(false);
    t.Tick();
    frame = RenderRecord::LastFrame();
    EXPECT_EQ(frame[RenderKind::Wreck], 0) << "a destroyed renderer is forgotten";
    EXPECT_EQ(frame[RenderKind::Decal], 0);
    EXPECT_EQ(RenderRecord::Total()[RenderKind::Decal], 2);
    EXPECT_EQ(RenderRecord::Total()[RenderKind::Effect], 6);

    // Clears the sums but not the marks, so the next tick counts the two effects again.
    RenderRecord::Restart();
    EXPECT_EQ(RenderRecord::Total()[RenderKind::Effect], 0);
    t.Tick();
    EXPECT_EQ(RenderRecord::Total()[RenderKind::Effect], 2);
    EXPECT_EQ(RenderRecord::Total().particlePlays, 0);
}

TEST(RenderRecordTest, MeshesDrawnOutsideRenderersCountWithTheFrameThatQueuedThem) {
    testing::TestEngine t;
    Marked("Flash", RenderKind::Effect);
    t.Tick();
    // Between ticks these add to the frame being gathered, which the next tick completes with the
    // marked renderers and then closes.
    RenderRecord::CountDraw(RenderKind::BlobShadow);
    RenderRecord::CountDraw(RenderKind::BlobShadow);
    t.Tick();
    RenderCounts frame = RenderRecord::LastFrame();
    EXPECT_EQ(frame[RenderKind::BlobShadow], 2);
    EXPECT_EQ(frame[RenderKind::Effect], 1);
    t.Tick();
    EXPECT_EQ(RenderRecord::LastFrame()[RenderKind::BlobShadow], 0) << "queued for one frame only";
    EXPECT_EQ(RenderRecord::Total()[RenderKind::BlobShadow], 2);
}

TEST(RenderRecordTest, AnEffectWhoseParticlesStoppedIsNotCountedAsDrawn) {
    testing::TestEngine t;
    MeshRenderer* effect = Marked("Splash", RenderKind::Effect);
    auto* particles = effect->gameObject()->AddComponent<ParticleSystem>();
    // The system was added after the mark, so its plays are what tie it to the renderer's entry;
    // without that, the enabled renderer would count even with no particles.
    particles->Play();
    t.Tick(2);
    EXPECT_EQ(RenderRecord::LastFrame()[RenderKind::Effect], 1);
    particles->Stop();
    // Stop alone lets particles already out live on, and the effect would still count; Clear ends
    // the system at once.
    particles->Clear();
    t.Tick(2);
    EXPECT_EQ(RenderRecord::LastFrame()[RenderKind::Effect], 0) << "a finished effect stays in place, unseen";
    particles->Play();
    t.Tick(2);
    EXPECT_EQ(RenderRecord::LastFrame()[RenderKind::Effect], 1);
}

// A destroyed renderer's entry takes the last one in its place, destroyed or not, at the frame's count.
TEST(RenderRecordTest, RenderersDestroyedTogetherLeaveEveryOtherOneCounted) {
    // The sets cover a drop filled by a live entry, a drop of the last entry, which moves nothing,
    // and a drop filled by a dead one. With 1 and 4 destroyed, dropping 1 moves 4 into its slot;
    // the walk looks at that slot again, drops 4 as well and leaves 3 counted.
    const std::vector<std::vector<int>> destroyedSets = {{0},    {4},          {1, 4},
                                                         {3, 4}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}};
    for (const std::vector<int>& destroyed : destroyedSets) {
        testing::TestEngine t;
        std::vector<MeshRenderer*> renderers;
        for (int i = 0; i < 5; ++i)
            renderers.push_back(Marked(("Effect" + std::to_string(i)).c_str(), RenderKind::Effect));
        // One renderer with a playing system, so that entries with and without particles go
        // through the same moves.
        renderers[2]->gameObject()->AddComponent<ParticleSystem>()->Play();
        t.Tick();
        EXPECT_EQ(RenderRecord::LastFrame()[RenderKind::Effect], 5);
        for (int i : destroyed)
            Object::DestroyImmediate(renderers[static_cast<size_t>(i)]->gameObject());
        // The first frame does the drops; the second shows that the entries left behind are still
        // counted once each.
        for (int frame = 0; frame < 2; ++frame) {
            t.Tick();
            EXPECT_EQ(RenderRecord::LastFrame()[RenderKind::Effect], 5 - static_cast<int>(destroyed.size()))
                << destroyed.size() << " destroyed, first " << destroyed.front() << ", frame " << frame;
        }
    }
}

TEST(RenderRecordTest, EveryClientCountsItsOwnRenderers) {
    engine::testing::Lockstep clients;
    clients.Add();
    clients.Add();
    clients.As(0, [] { Marked("Flash", RenderKind::Effect); });
    clients.As(1, [] {
        Marked("Flash", RenderKind::Effect);
        Marked("Decal", RenderKind::Decal);
    });
    ASSERT_TRUE(clients.Tick());
    ASSERT_TRUE(clients.Tick());
    // One effect over two ticks gives each client 2; a count shared by both would give 4.
    clients.As(0, [] { EXPECT_EQ(RenderRecord::Total()[RenderKind::Effect], 2); });
    clients.As(1, [] {
        EXPECT_EQ(RenderRecord::Total()[RenderKind::Effect], 2);
        EXPECT_EQ(RenderRecord::Total()[RenderKind::Decal], 2);
    });
}

}  // namespace
}  // namespace engine
