/*
 * Sails a hull into the harbour's scenery on several battle maps and checks that each prop moves
 * or breaks in its own way and with its own sound. The steps share one scene and run in order:
 * idle movement first, then crate, pier and buoy by ramming, and last the mast, whose trigger is
 * called directly. Sounds are read from the audio record, which is cleared before each crash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioRecord.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioTesting.h"
#include "game/battle/props/MapPropsFixture.h"
#include "game/core/tools/HookSwap.h"
#include "game/effects/scenery/CrashTrigger.h"
#include "game/effects/scenery/Crashable.h"
#include "game/effects/scenery/CrashingLamp.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector3;

// The props of every battle map with the sea and the effect pool, and a ship's hull the test sails into them.
class HarbourSceneryContentTest : public battle::testing::MapPropsFixture {
protected:
    HarbourSceneryContentTest() : MapPropsFixture(0.05, "Hull") {}

    void SetUp() override {
        MapPropsFixture::SetUp();
        audio::testing::MakeDispatcher(audio::testing::TitleSounds());
    }

    // Rams one prop and leaves. The record is cleared first, so that Heard tells of this sail
    // alone, and the hull is then taken far off so that it does not go on touching props.
    void SailTo(const engine::Transform& prop) {
        engine::AudioRecord::Clear();
        MapPropsFixture::SailTo(prop, 1);
        hull->SetPosition(FAR_OFF);
        t.Tick();
    }

    // The clip that began playing since the last sail or clearing, or none.
    static std::string Heard() {
        // Gives the first Play event in the record; later ones are not looked at.
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            if (event.kind == engine::AudioEvent::Kind::Play)
                return event.clip;
        return {};
    }

    // The crash sounds are heard from the hull, whose sailing breaks the scenery.
    core::HookSwap<decltype(AudioDispatcher::listener)> ear{AudioDispatcher::listener,
                                                            [this] { return hull; }};
};

TEST_P(HarbourSceneryContentTest, PropsMoveAndTheHarboursSceneryBreaksItsOwnWay) {
    engine::Transform* lamp = Prop("Lighthouse/Lamp");
    engine::Transform* body = Prop("MarkerBuoy_1/Float/Body");
    engine::Transform* cloth = Prop("HarbourFlag/Cloth");
    ASSERT_TRUE(lamp && body && cloth);
    // A copy of the direction, since the lamp's own changes while time runs.
    const Vector3 heading = lamp->forward();
    t.TickSeconds(1);
    EXPECT_GT(Vector3::Angle(heading, lamp->forward()), 30) << "the lamp turns";
    EXPECT_NE(body->localPosition(), Vector3()) << "the buoy bobs";
    // Only the Body below it moves, so what a ship can hit stays where it was placed.
    EXPECT_EQ(Prop("MarkerBuoy_1/Float")->localPosition(), Vector3()) << "its collider stays";
    EXPECT_NE(cloth->GetComponent<engine::MeshRenderer>()->material()->GetTextureOffset("_MainTex"),
              engine::Vector2(0, 0.5F))
        << "the flag's sheet has moved on from its first cell";

    engine::Transform* crate = Prop("Crate_2");
    ASSERT_NE(crate, nullptr);
    SailTo(*crate);
    EXPECT_FALSE(crate->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("[Scenery] Crate_2 breaks (rammed by Hull)")) << log.Text();
    EXPECT_EQ(Heard(), "CrashWood");

    engine::Transform* section = Prop("Pier/Section_2");
    ASSERT_NE(section, nullptr);
    SailTo(*section);
    // The broken section is told by its material's name, as its object stays active, unlike the
    // crate's.
    EXPECT_EQ(section->GetComponent<engine::MeshRenderer>()->material()->name(), "Pier_Broken");
    EXPECT_TRUE(section->gameObject()->activeSelf()) << "the pier stays, darkened";
    // Each section breaks by itself: ramming the second leaves the first whole.
    EXPECT_FALSE(Prop("Pier/Section_1")->GetComponent<CrashableObjectBase>()->IsCrashed());
    EXPECT_EQ(Heard(), "CrashWood");

    engine::Transform* buoy = Prop("MarkerBuoy_1");
    ASSERT_NE(buoy, nullptr);
    SailTo(*buoy);
    EXPECT_EQ(Heard(), "CrashBuoy");

    // The mast stands on the lighthouse's island, out of the ships' reach: a shell breaks it.
    engine::Transform* mast = Prop("SignalMast");
    ASSERT_NE(mast, nullptr);
    auto* glow = Prop("SignalMast/Trunk/LampGlow")->GetComponent<CrashingLamp>();
    // The glow's component is off until the crash turns it on, which is checked below.
    ASSERT_FALSE(glow->enabled());
    engine::AudioRecord::Clear();
    // Called without a collider, as nothing rams the mast here.
    Prop("SignalMast/Trigger")->GetComponent<CrashTriggerBase>()->CallCrash(nullptr);
    EXPECT_EQ(Heard(), "CrashMetal");
    // Looked up directly among the props and not under SignalMast, so it outlasts the mast, which
    // is switched off later.
    engine::Transform* stump = Prop("Stump");
    ASSERT_NE(stump, nullptr) << "the stump stays among the props";
    EXPECT_TRUE(stump->gameObject()->activeSelf());
    EXPECT_TRUE(glow->enabled());
    t.TickSeconds(3.5);
    auto* renderer = glow->GetComponent<engine::ParticleSystemRenderer>();
    EXPECT_FLOAT_EQ(renderer->material()->GetColor(CrashingLamp::COLOR_PROPERTY_KEY).a, 0)
        << "its glow is out";
    // 5.5 seconds after the crash in all: the glow has to be out by 3.5, the mast gone by now.
    t.TickSeconds(2);
    EXPECT_FALSE(mast->gameObject()->activeSelf()) << "the fallen mast goes";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// The end of Range is left out, so the maps run from 1 to 6.
INSTANTIATE_TEST_SUITE_P(Maps, HarbourSceneryContentTest, ::testing::Range(1, 7));

}  // namespace
