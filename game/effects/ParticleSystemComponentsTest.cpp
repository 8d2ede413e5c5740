/*
 * Runs each particle script on a small engine whose clock moves only when a test ticks it. Most
 * tests build an object with a silent particle system, add the script, tick so that its start and
 * updates run, and read the result from the system. Timing is therefore exact, and random values
 * are checked as ranges. The camera hook and the event are shared beyond a single object, so the
 * tests that use them restore or disconnect them.
 */
#include "game/effects/ParticleSystemComponents.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/tools/MiscTools.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

// Playing on waking is turned off so that each test decides when the system runs.
ParticleSystem* Particles(GameObject* object) {
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->SetPlayOnAwake(false);
    return particles;
}

TEST(ParticleSystemComponentsTest, AWrapperFadesItsChildrenFromTheAlphaTheyWokeWith) {
    engine::testing::TestEngine t;
    GameObject* effect = GameObject::Create("Trail");
    ParticleSystem* own = Particles(effect);
    own->SetStartColor(Color(1, 0, 0, 0.8F));
    GameObject* child = GameObject::Create("Spray");
    child->transform()->SetParent(effect->transform(), false);
    ParticleSystem* spray = Particles(child);
    spray->SetStartColor(Color(0, 0, 1, 0.5F));
    // Added after both start colours are set, because the wrapper records them as it wakes.
    auto* wrapper = effect->AddComponent<ParticleSystemWrapper>();
    ASSERT_EQ(wrapper->children.size(), 2u);

    wrapper->SetChildrenAlpha(0);
    EXPECT_EQ(own->startColor(), Color(1, 0, 0, 0));
    EXPECT_EQ(spray->startColor(), Color(0, 0, 1, 0));
    // The new colour has alpha 0, so the 0.5 expected below can come only from the recorded value.
    spray->SetStartColor(Color(0, 1, 0, 0));
    wrapper->SetChildrenAlpha(1);
    EXPECT_EQ(own->startColor(), Color(1, 0, 0, 0.8F));
    EXPECT_EQ(spray->startColor(), Color(0, 1, 0, 0.5F)) << "the colour stays as it is now";
    wrapper->SetChildrenColor(Color(0.2F, 0.3F, 0.4F, 1));
    EXPECT_EQ(spray->startColor(), Color(0.2F, 0.3F, 0.4F, 1));
}

TEST(ParticleSystemComponentsTest, AnEffectTellsItsListenersOnItsFirstFrameThatItStarted) {
    engine::testing::TestEngine t;
    std::vector<ParticleSystem*> started;
    auto connection = ParticleSystemEvents::Started().Subscribe(
        [&started](ParticleSystem* system) { started.push_back(system); });
    GameObject* lightning = GameObject::Create("Lightning");
    ParticleSystem* own = Particles(lightning);
    lightning->AddComponent<ParticleSystemEvents>();
    EXPECT_TRUE(started.empty()) << "not before its first frame";
    t.Tick();
    t.Tick();
    EXPECT_EQ(started, std::vector<ParticleSystem*>{own}) << "once";

    connection.Disconnect();
    // This object has no particle system; a listener still connected would be called with null and
    // the count would reach 2.
    GameObject::Create("Second")->AddComponent<ParticleSystemEvents>();
    t.Tick();
    EXPECT_EQ(started.size(), 1u) << "a removed listener hears no more";
}

TEST(ParticleSystemComponentsTest, FarParticlesStopEmittingBeyondTheirDistanceFromTheBattleCamera) {
    engine::testing::TestEngine t;
    GameObject* camera = GameObject::Create("BattleCamera");
    // The hook is static and outlasts the test, so its present value is kept and put back at the
    // end.
    const auto connected = EffectsLinks::battleCamera.Get();
    EffectsLinks::battleCamera = [camera] { return camera->transform(); };
    GameObject* spray = GameObject::Create("SeaSpray");
    ParticleSystem* particles = Particles(spray);
    // One second, so that the particles already out are gone after the two seconds ticked below.
    particles->SetStartLifetime(1);
    spray->AddComponent<Particles_LOD>();
    particles->Play();
    // The default limit is 30 and is inclusive: exactly 30 still emits and 30.01 does not.
    const std::vector<std::pair<float, bool>> cases{{30, true}, {30.01F, false}, {10, true}};
    for (const auto& [distance, emitting] : cases) {
        camera->transform()->SetPosition(Vector3(distance, 0, 0));
        t.Tick();
        EXPECT_EQ(particles->emissionEnabled(), emitting) << distance;
    }
    camera->transform()->SetPosition(Vector3(0, 0, 100));
    t.Tick();
    EXPECT_TRUE(particles->IsAlive()) << "the particles out live on";
    t.TickSeconds(2);
    EXPECT_FALSE(particles->IsAlive());
    // Only emission was switched off; the system itself was never stopped, so it can emit again
    // when the camera returns.
    EXPECT_TRUE(particles->isPlaying());
    EffectsLinks::battleCamera = connected;
}

TEST(ParticleSystemComponentsTest, ParticlesLiveShorterTheFasterTheirObjectMoves) {
    engine::testing::TestEngine t(0.1);
    GameObject* ship = GameObject::Create("Ship");
    // Placed away from the origin so that a first step measured from zero would show up as a large
    // speed.
    ship->transform()->SetPosition(Vector3(200, 0, 0));
    ParticleSystem* particles = Particles(ship);
    auto* life = ship->AddComponent<ParticleLifeTmeFromSpeed>();
    t.Tick(2);
    EXPECT_EQ(life->currentVelocity, 0) << "no leap from the origin";
    // Standing still leaves the base at 3, and the random spread adds up to 0.5.
    for (int i = 0; i < 20; ++i) {
        t.Tick();
        EXPECT_GE(particles->startLifetime(), 3.0F);
        EXPECT_LE(particles->startLifetime(), 3.5F);
    }
    // Seeds the game's generator before the moving frames; the same seed is used again after them,
    // and equal draws show that nothing was taken in between.
    MiscTools::random->Seed(7);
    for (int i = 0; i < 20; ++i) {
        // 5 units in a 0.1 second step is speed 50, half the default divisor, so lifetimes fall
        // between 1.9 and 2.4.
        ship->transform()->SetPosition(ship->transform()->position() + Vector3(5, 0, 0));
        t.Tick();
        EXPECT_NEAR(life->currentVelocity, 50, 0.01F);
        EXPECT_GE(particles->startLifetime(), 1.9F - 1e-4F);
        EXPECT_LE(particles->startLifetime(), 2.4F + 1e-4F);
    }
    const int drawn = MiscTools::random->Next(0, 1000000);
    MiscTools::random->Seed(7);
    EXPECT_EQ(drawn, MiscTools::random->Next(0, 1000000)) << "the game's generator is left alone";
}

TEST(ParticleSystemComponentsTest, AVehicleInTheTriggerPlaysTheEffectAtMostOncePerDuration) {
    engine::testing::TestEngine t(0.1);
    GameObject* buoy = GameObject::Create("Buoy");
    ParticleSystem* particles = Particles(buoy);
    particles->SetLoop(false);
    particles->SetDuration(0.5F);
    particles->SetStartLifetime(0.1F);
    // Started on purpose, so that the script's stop on its first frame can be seen.
    particles->Play();
    auto* trigger = buoy->AddComponent<PlayFxByTrigger>();
    trigger->duration = 5;
    t.Tick();
    EXPECT_FALSE(particles->isPlaying()) << "stopped on its first frame";
    GameObject* ship = GameObject::Create("Ship");
    ship->SetLayer(PlayFxByTrigger::TRIGGER_LAYER);
    auto* hull = ship->AddComponent<engine::BoxCollider>();
    GameObject* shell = GameObject::Create("Shell");
    auto* other = shell->AddComponent<engine::BoxCollider>();

    // The trigger callback is called directly, so no physics contact is needed.
    trigger->OnTriggerEnter(other);
    EXPECT_FALSE(particles->isPlaying()) << "another layer";
    std::vector<bool> played;
    for (double wait : {0.0, 3.0, 3.0}) {
        t.TickSeconds(wait);
        // Stopped and cleared before each entry, so that playing afterwards can only come from
        // that entry.
        particles->Stop();
        particles->Clear();
        trigger->OnTriggerEnter(hull);
        played.push_back(particles->isPlaying());
    }
    // Entries at 0, 3 and 6 s: the second comes before the duration is over.
    EXPECT_EQ(played, (std::vector<bool>{true, false, true}));
}

TEST(ParticleSystemComponentsTest, ABreakerPlaysForItsWorkTimeAndStopsForItsSilenceByTurns) {
    engine::testing::TestEngine t(0.1);
    // Made inactive so that its fields are in place when it wakes, as a scene's are.
    GameObject* lighthouse = GameObject::Create("Lighthouse");
    lighthouse->SetActive(false);
    ParticleSystem* particles = Particles(lighthouse);
    auto* breaker = lighthouse->AddComponent<ParticleBreaker>();
    breaker->workTime = 2;
    breaker->silenceTime = 1;
    // Waking starts the routine, which reads the work time at once; the ratio stays 1, so no
    // randomness enters the times.
    lighthouse->SetActive(true);
    particles->Play();
    std::vector<bool> playing;
    // Sampling half-way through each second keeps clear of the switches at 2, 3 and 5 seconds.
    for (int i = 0; i < 6; ++i) {
        t.TickSeconds(0.5F);
        playing.push_back(particles->isPlaying());
        t.TickSeconds(0.5F);
    }
    // Seconds 0.5, 1.5 play; 2.5 is silent; 3.5, 4.5 play; 5.5 is silent.
    EXPECT_EQ(playing, (std::vector<bool>{true, true, false, true, true, false}));

    engine::testing::LogCapture log;
    // The object is active, so the script wakes as it is added, and the capture must already exist
    // to hear its message.
    GameObject::Create("Empty")->AddComponent<ParticleBreaker>();
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "No 'ParticleSystem' component for ParticleBreaker"));
}

}  // namespace
