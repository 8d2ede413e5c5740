#include "game/effects/scenery/Crashable.h"

#include <gtest/gtest.h>

#include <memory>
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
#include "game/audio/SoundsCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/scenery/CrashTrigger.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A piece of scenery beside the map's effect pool, with a crash clip and a splash of its own.
class CrashableTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    std::unique_ptr<engine::Template> splash = engine::Template::Parse(
        "Splash", R"({"name": "Splash", "components": [{"type": "ParticleSystem"}]})");
    engine::AudioClip crack{"crack"};
    EffectPoolDispatcher* pool = nullptr;

    void SetUp() override {
        crack.SetLength(1);
        pool = GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
        engine::AudioRecord::Clear();
    }
    template <class T>
    T* Scenery(const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(Vector3(5, 0, 5));
        auto* crashable = object->AddComponent<T>();
        crashable->sounds = {engine::Ref<engine::AudioClip>(&crack)};
        crashable->particlePrefabs = {engine::Ref<engine::Template>(splash.get())};
        return crashable;
    }
    static int Plays(const std::string& clip) {
        int plays = 0;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            plays += event.kind == engine::AudioEvent::Kind::Play && event.clip == clip;
        return plays;
    }
    int Splashes() const {
        const auto* splashes = pool->PoolOf(*splash);
        return splashes == nullptr ? 0 : splashes->currentPoolSize();
    }
    int Warnings(const std::string& fragment) const {
        int found = 0;
        for (const auto& line : log.Lines())
            found +=
                line.type == engine::LogType::Warning && line.message.find(fragment) != std::string::npos;
        return found;
    }
};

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
    SoundEventsData events{"Events"};
    events.selectionType = SoundEventsSelectionEnum::EventType;
    events.soundEventsItems.front().soundEventsType = SoundEventsEnum::Big;
    events.soundEventsItems.front().clips = {engine::Ref<engine::AudioClip>(&crack)};
    for (bool withClips : {true, false}) {
        SCOPED_TRACE(withClips);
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
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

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
    broken->transform()->SetPosition(Vector3(1, 2, 3));
    broken->SetActive(false);
    buoy->crashObjects = {engine::Ref<engine::Transform>(broken->transform())};
    buoy->maxRandomRotationAngle = 90;
    buoy->Crash(nullptr);
    EXPECT_FALSE(buoy->gameObject()->activeSelf());
    EXPECT_TRUE(broken->activeSelf());
    EXPECT_EQ(broken->transform()->parent(), props->transform());
    EXPECT_EQ(broken->transform()->position(), Vector3(1, 2, 3)) << "where it stands in the world";
    const Vector3 turn = broken->transform()->localEulerAngles();
    EXPECT_NEAR(turn.x, 0, 1e-3F);
    EXPECT_NEAR(turn.z, 0, 1e-3F);
    EXPECT_LE(turn.y, 90.01F);
    EXPECT_EQ(Plays("crack"), 1);
    EXPECT_EQ(Splashes(), 1);

    buoy->Restore();
    EXPECT_TRUE(buoy->gameObject()->activeSelf());
    EXPECT_FALSE(broken->activeSelf());
    EXPECT_EQ(broken->transform()->parent(), shelf->transform());
    EXPECT_EQ(broken->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(CrashableTest, AMaterialReplaceShowsTheBrokenLook) {
    engine::Material whole{"Standard"};
    engine::Material broken{"Standard"};
    auto* pier = Scenery<CrashableMaterialReplace>("Pier_1");
    auto* renderer = pier->gameObject()->AddComponent<engine::MeshRenderer>();
    renderer->SetMaterial(&whole);
    pier->crashMaterial = &broken;
    pier->Crash(nullptr);
    EXPECT_EQ(renderer->material(), &broken);
    EXPECT_TRUE(pier->gameObject()->activeSelf());
}

// A body entering the trigger breaks the scenery, and the log names what rammed it.
TEST_F(CrashableTest, ABodyEnteringTheTriggerRamsTheScenery) {
    auto* crate = Scenery<CrashableObjectDisappear>("Crate");
    GameObject* zone = GameObject::Create("Trigger");
    zone->transform()->SetPosition(Vector3(5, 0, 5));
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(4, 4, 4));
    box->SetIsTrigger(true);
    zone->AddComponent<CrashTriggerCollision>()->crashableObjects = {engine::Ref<CrashableObjectBase>(crate)};
    GameObject* ship = GameObject::Create("Vehicle_7");
    GameObject* hull = GameObject::Create("Hull", ship->transform());
    hull->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 2));
    ship->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    ship->transform()->SetPosition(Vector3(20, 0, 5));
    t.Tick();
    ASSERT_FALSE(crate->IsCrashed());
    ship->transform()->SetPosition(Vector3(5, 0, 5));
    t.Tick();
    t.Tick();
    EXPECT_TRUE(crate->IsCrashed());
    EXPECT_TRUE(log.Contains("[Scenery] Crate breaks (rammed by Vehicle_7)")) << log.Text();
}

}  // namespace
