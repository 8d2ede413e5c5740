/*
 * Drives particle systems by quarter-second ticks and checks what they report and which events
 * they leave in ParticleRecord. Systems built in code come from Make, stopped and with the record
 * emptied; the others are loaded from templates written as JSON into temporary content. A played
 * system that does not loop ends after its cycle plus its particles' lifetime, and the tick counts
 * around an ending come from that sum. Make ticks the engine and clears the record, so a test that
 * compares events makes all its systems before it plays one.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/Document.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

using Kind = ParticleEvent::Kind;

class ParticleSystemTest : public ::testing::Test {
protected:
    testing::TempContent content;
    // A tick is 0.25 s, which a float holds exactly, so sums of ticks carry no rounding. Declared
    // after the content, the engine is destroyed before it.
    testing::TestEngine engine{0.25};

    // A system on a fresh object, not playing yet.
    ParticleSystem* Make(const char* name, bool loop, float duration, float lifetime) {
        auto* system = GameObject::Create(name)->AddComponent<ParticleSystem>();
        // A new system plays on waking by default, so it is stopped before its settings change.
        system->Stop();
        engine.Tick();
        system->SetLoop(loop);
        system->SetDuration(duration);
        system->SetStartLifetime(lifetime);
        // Drops the events of waking and stopping, so that a test finds only those it causes.
        ParticleRecord::Clear();
        return system;
    }

    static std::vector<Kind> Kinds() {
        std::vector<Kind> kinds;
        for (const ParticleEvent& event : ParticleRecord::Events())
            kinds.push_back(event.kind);
        return kinds;
    }
};

TEST_F(ParticleSystemTest, ACycleThatDoesNotLoopCallsBackOnceWhenItsLastParticleDies) {
    ParticleSystem* system = Make("Blast", false, 1.0F, 0.5F);
    system->SetStopAction(ParticleSystemStopAction::Callback);
    int stops = 0;
    system->stopped() += [&stops] { ++stops; };

    system->Play();
    // Four ticks end the 1 s cycle. A particle born at its end lives until 1.5 s, so the system
    // still counts as playing through the fifth tick and calls back on the sixth.
    engine.Tick(4);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isPlaying());
    EXPECT_FLOAT_EQ(system->time(), 1.0F);
    engine.Tick(1);
    EXPECT_EQ(stops, 0);
    engine.Tick(1);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_FALSE(system->IsAlive());
    engine.Tick(8);
    EXPECT_EQ(stops, 1);

    // Stop is recorded for a call to Stop(), Stopped for the end itself, so a cycle that runs out
    // leaves no Stop.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stopped}));
    EXPECT_EQ(ParticleRecord::Events().back().object, "Blast");
    // The event bears the time of the sixth tick, eight ticks before now.
    EXPECT_FLOAT_EQ(ParticleRecord::Events().back().time, Time::time() - 8 * 0.25F);
}

TEST_F(ParticleSystemTest, ALoopingSystemEmitsUntilToldToStopAndItsParticlesOutliveTheStop) {
    ParticleSystem* system = Make("Smoke", true, 1.0F, 0.75F);
    system->SetStopAction(ParticleSystemStopAction::Callback);
    int stops = 0;
    system->stopped() += [&stops] { ++stops; };

    system->Play();
    // 2.5 s into a looping cycle of 1 s, the time has wrapped twice and reads 0.5.
    engine.Tick(10);
    EXPECT_TRUE(system->isEmitting());
    EXPECT_FLOAT_EQ(system->time(), 0.5F);

    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->IsAlive());
    // Particles out keep the lifetime they were born with.
    system->SetStartLifetime(10.0F);
    // The last particle has 0.75 s to live: two ticks leave it 0.25 s, and the third ends it.
    engine.Tick(2);
    EXPECT_EQ(stops, 0);
    engine.Tick(1);
    EXPECT_EQ(stops, 1);

    // Played again while its particles fade, it stops only after the new emission ends.
    system->Play();
    system->Stop();
    system->Play();
    // Twenty seconds outlast the 10 s lifetime now set, so a stop left pending by the call in
    // between would have called back by then.
    engine.Tick(80);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(ParticleSystemTest, TheStopActionCanSwitchOffOrDestroyTheObjectAndAHandlerMayDestroyIt) {
    ParticleSystem* disabled = Make("Spark", false, 0.25F, 0.25F);
    disabled->SetStopAction(ParticleSystemStopAction::Disable);
    ParticleSystem* destroyed = Make("Flash", false, 0.25F, 0.25F);
    destroyed->SetStopAction(ParticleSystemStopAction::Destroy);
    ParticleSystem* selfRemoving = Make("Puff", false, 0.25F, 0.25F);
    selfRemoving->SetStopAction(ParticleSystemStopAction::Callback);
    // A Ref reads null once its object is destroyed, while the raw system pointers must not be
    // used after that.
    Ref<GameObject> puff = selfRemoving->gameObject();
    // The handler destroys the object whose system is calling it, so the system has to bear losing
    // its object in the middle of its own stop.
    selfRemoving->stopped() += [&puff] { Object::Destroy(puff.get()); };
    Ref<GameObject> flash = destroyed->gameObject();

    for (ParticleSystem* system : {disabled, destroyed, selfRemoving})
        system->Play();
    // Cycle and lifetime together take 0.5 s, two ticks, so three are enough for all of them to
    // end.
    engine.Tick(3);
    EXPECT_FALSE(disabled->gameObject()->activeSelf());
    EXPECT_EQ(flash.get(), nullptr);
    EXPECT_EQ(puff.get(), nullptr);
}

TEST_F(ParticleSystemTest, ClearingAStoppedSystemEndsItAtOnceWithoutItsStopActionAndAnEmittingOneGoesOn) {
    ParticleSystem* system = Make("Crack", true, 1.0F, 5.0F);
    system->SetStopAction(ParticleSystemStopAction::Disable);
    ParticleSystem* child = Make("Shard", true, 1.0F, 5.0F);
    child->transform()->SetParent(system->transform());

    system->Play();
    engine.Tick();
    system->Clear();
    EXPECT_TRUE(system->isEmitting()) << "clearing removes what is out, emission goes on";
    system->Stop();
    system->Clear();
    EXPECT_FALSE(system->IsAlive());
    EXPECT_FALSE(child->IsAlive());
    // 7.5 s is longer than the 5 s lifetime, so a Disable still pending would have switched the
    // object off.
    engine.Tick(30);
    EXPECT_TRUE(system->gameObject()->activeSelf()) << "nothing was left to end";
    // Each pair is one event from the parent and one from the child. The first Clear adds none,
    // since both were still emitting; the second brings the two Stopped.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Play, Kind::Stop, Kind::Stop, Kind::Stopped,
                                          Kind::Stopped}));
}

TEST_F(ParticleSystemTest, ChildSystemsPlayAndStopWithTheirParentAndOnlyTheActiveOnes) {
    ParticleSystem* parent = Make("Fire", true, 1.0F, 0.5F);
    ParticleSystem* child = Make("Embers", true, 1.0F, 0.5F);
    ParticleSystem* off = Make("Glow", true, 1.0F, 0.5F);
    child->transform()->SetParent(parent->transform());
    off->transform()->SetParent(parent->transform());
    off->gameObject()->SetActive(false);

    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(off->isPlaying());
    parent->Stop();
    EXPECT_FALSE(child->isEmitting());
    EXPECT_TRUE(child->IsAlive());

    // With false the calls stay with the parent: the child, started on its own, goes on emitting
    // through the parent's stop.
    child->Play();
    parent->Play(false);
    parent->Stop(false);
    EXPECT_TRUE(child->isEmitting());
}

TEST_F(ParticleSystemTest, ATemplateCarriesItsSettingsAndPlaysOnAwakeOnlyWhenItSaysSo) {
    // Stored values out of range are corrected when read: the lifetime of -1 becomes 0, and the
    // stop action 7 in Mist becomes None, while 3 is Callback. Fields left out keep their
    // defaults, such as Mist's loop, which is true.
    content.Write("resources/Wake.json", R"({"name": "Wake", "components": [{"type": "ParticleSystem",
        "fields": {"loop": false, "duration": 2, "startLifetime": -1, "startColor": [1, 0.5, 0, 1],
          "stopAction": 3}}]})");
    content.Write("resources/Mist.json", R"({"name": "Mist", "components": [{"type": "ParticleSystem",
        "fields": {"playOnAwake": false, "stopAction": 7}}]})");
    Template* wake = Resources::Load<Template>("Wake");
    Template* mist = Resources::Load<Template>("Mist");
    ASSERT_NE(wake, nullptr);
    ASSERT_NE(mist, nullptr);

    auto* shown = Instantiate(wake)->GetComponent<ParticleSystem>();
    EXPECT_TRUE(shown->isPlaying());
    EXPECT_FALSE(shown->loop());
    EXPECT_FLOAT_EQ(shown->duration(), 2.0F);
    EXPECT_FLOAT_EQ(shown->startLifetime(), 0.0F);
    EXPECT_EQ(shown->startColor(), Color(1, 0.5F, 0, 1));
    EXPECT_EQ(shown->stopAction(), ParticleSystemStopAction::Callback);

    auto* held = Instantiate(mist)->GetComponent<ParticleSystem>();
    EXPECT_FALSE(held->isPlaying());
    EXPECT_TRUE(held->loop());
    EXPECT_EQ(held->stopAction(), ParticleSystemStopAction::None);

    // Each time its object comes on, a system that plays on awake starts again; off, it leaves no particles.
    shown->gameObject()->SetActive(false);
    EXPECT_FALSE(shown->IsAlive());
    shown->gameObject()->SetActive(true);
    EXPECT_TRUE(shown->isEmitting());
}

TEST_F(ParticleSystemTest, ACopyOfARendererWithItsOwnMaterialDrawsWithTheSharedAsset) {
    content.Write("resources/Glow.asset.json",
                  R"({"type": "Material", "fields": {"shader": "Particles/Additive"}})");
    content.Write("resources/Spark.json", R"({"name": "Spark", "components": [{"type": "ParticleSystem"},
        {"type": "ParticleSystemRenderer", "fields": {"material": "Glow"}}]})");
    auto* renderer = Instantiate(Resources::Load<Template>("Spark"))->GetComponent<ParticleSystemRenderer>();
    // The first call makes the own copy and puts it in place of the shared material, so the
    // renderer no longer holds the asset as shared when it is copied below.
    ASSERT_NE(renderer->material(), nullptr);
    EXPECT_EQ(renderer->material()->name(), "Glow (Instance)");
    auto* copy = Instantiate(renderer->gameObject())->GetComponent<ParticleSystemRenderer>();
    ASSERT_NE(copy->sharedMaterial(), nullptr) << "the own copy is named by no asset";
    EXPECT_EQ(copy->sharedMaterial()->name(), "Glow");
}

TEST_F(ParticleSystemTest, EmittedParticlesStayWithinTheMostAllowedAndLiveTheirLifetime) {
    ParticleSystem* system = Make("Billboards", true, 5, 1);
    system->SetMaxParticles(2);
    // A lifetime of -1 takes the system's own, here 1 s; the second particle brings its own 10 s.
    EXPECT_TRUE(system->Emit({.position = Vector3(1, 2, 3),
                              .startSize = Vector3(2, 2, 1),
                              .startColor = Color(1, 0, 0, 0.5F),
                              .startLifetime = -1}));
    EXPECT_TRUE(system->Emit({.position = Vector3(),
                              .startSize = Vector3(1, 1, 1),
                              .startColor = Color(1, 1, 1, 1),
                              .startLifetime = 10}));
    EXPECT_FALSE(system->Emit({})) << "a third is beyond the most allowed";
    ASSERT_EQ(system->particleCount(), 2);
    EXPECT_EQ(system->particles()[0].position, Vector3(1, 2, 3));
    EXPECT_EQ(system->particles()[0].startColor, Color(1, 0, 0, 0.5F));
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->IsAlive()) << "emitted particles live whether or not the system plays";

    engine.Tick(5);  // 1.25 s: the one with the system's lifetime of 1 s has died
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_FLOAT_EQ(system->particles()[0].startSize.x, 1.0F);
    // Lowering the limit also removes particles already out; it does not just refuse new ones.
    system->SetMaxParticles(0);
    EXPECT_EQ(system->particleCount(), 0);
    system->SetMaxParticles(5);
    system->Emit({});
    system->Clear();
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, ASystemLeftStoppedForFramesPlaysAndEmitsAsOneJustStopped) {
    // The frame passes over a stopped system with nothing out until it plays or emits.
    for (const int waited : {0, 1, 6}) {
        ParticleSystem* played = Make("Played", false, 1.0F, 0.5F);
        ParticleSystem* emitting = Make("Emitting", false, 1.0F, 0.5F);
        played->Clear();
        emitting->Clear();
        engine.Tick(waited);
        played->Play();
        emitting->Emit({.position = Vector3(),
                        .startSize = Vector3(1, 1, 1),
                        .startColor = Color(1, 1, 1, 1),
                        .startLifetime = 0.6F});
        // Two ticks make 0.5 s, inside the emitted particle's 0.6 s; the third makes 0.75 s, and
        // it is gone. The played system needs 1.5 s for cycle and lifetime, so it still plays
        // after five ticks and has ended after six.
        engine.Tick(2);
        EXPECT_FLOAT_EQ(played->time(), 0.5F) << waited;
        EXPECT_EQ(emitting->particleCount(), 1) << waited;
        engine.Tick(1);
        EXPECT_EQ(emitting->particleCount(), 0) << waited;
        engine.Tick(2);
        EXPECT_TRUE(played->isPlaying()) << waited << ": its last particle's lifetime after the cycle";
        engine.Tick(1);
        EXPECT_FALSE(played->IsAlive()) << waited;
        engine.Tick(2);
        // A new play starts the time from zero, not from the end of the old cycle or the ticks
        // spent idle.
        played->Play();
        engine.Tick(1);
        EXPECT_FLOAT_EQ(played->time(), 0.25F) << waited << ": played again after it stopped";
    }
}

TEST_F(ParticleSystemTest, ATemplateCarriesItsSeedMostParticlesBoxAndEmissionSwitch) {
    // The seed is above 2147483647, the largest signed 32-bit value, so reading it as such an
    // integer would not keep it.
    content.Write("resources/Grass.json", R"({"name": "Grass", "components": [{"type": "ParticleSystem",
        "fields": {"playOnAwake": false, "maxParticles": 40, "randomSeed": 4000000000,
          "shapeScale": [2, 1, 3], "emission": false}}]})");
    content.Write("resources/Bad.json", R"({"name": "Bad", "components": [{"type": "ParticleSystem",
        "fields": {"playOnAwake": false, "maxParticles": -3}}]})");
    auto* grass = Instantiate(Resources::Load<Template>("Grass"))->GetComponent<ParticleSystem>();
    EXPECT_EQ(grass->maxParticles(), 40);
    EXPECT_EQ(grass->randomSeed(), 4000000000U);
    EXPECT_EQ(grass->shapeScale(), Vector3(2, 1, 3));
    EXPECT_FALSE(grass->emissionEnabled());
    EXPECT_EQ(Instantiate(Resources::Load<Template>("Bad"))->GetComponent<ParticleSystem>()->maxParticles(),
              0);
}

TEST_F(ParticleSystemTest, EachClientRecordsTheLatestEventsWithinABound) {
    ParticleSystem* system = Make("Trail", true, 1.0F, 1.0F);
    // Fills the record exactly, since each call is recorded even when the system already plays.
    // The Stop after it is one too many, so the oldest Play gives way.
    for (size_t i = 0; i < ParticleRecord::kCapacity; ++i)
        system->Play(false);
    system->Stop(false);
    ASSERT_EQ(ParticleRecord::Events().size(), ParticleRecord::kCapacity);
    EXPECT_EQ(ParticleRecord::Events().back().kind, Kind::Stop);
    EXPECT_EQ(ParticleRecord::Events().front().kind, Kind::Play);

    // Inside the scope the other client's states are in force, with a record of their own that
    // starts empty; leaving it brings back the first client's record untouched.
    ClientStates otherClient;
    {
        ClientStatesScope scope(otherClient);
        EXPECT_TRUE(ParticleRecord::Events().empty());
    }
    EXPECT_EQ(ParticleRecord::Events().size(), ParticleRecord::kCapacity);
}

}  // namespace
}  // namespace engine
