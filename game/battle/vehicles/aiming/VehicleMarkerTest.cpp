/*
 * Drives a marker through the bus and the engine's frames and checks which material each renderer
 * ends up with. The fixture builds a ship with a vehicle and a marker; tests hang parts on it, and
 * its Prepare helper refreshes the vehicle's renderer list, sends the pooled event and ticks until
 * the copies are ready. Marking has an effect on materials only after that. Two tests need no such
 * preparation: one uses outline components instead of copies, the other has no vehicle at all.
 */
#include "game/battle/vehicles/aiming/VehicleMarker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/effects/Outline.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Material;
using engine::MeshRenderer;

constexpr int SHIP_ID = 4;
// Must equal what RegularShaderNameFirst returns for the running game, or the hull would be given
// the second outline shader.
constexpr const char* REGULAR = "Mobile/Bumped Specular - 3 Color RGBMask NoAlpha";

class VehicleMarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AimingHooks::Current().isCameraZoomed = [this] { return zoomed; };
        GameObject* object = GameObject::Create("Ship");
        vehicle = object->AddComponent<VehicleController>();
        vehicle->data = battle::testing::Record("Ship");
        vehicle->data->playerId = SHIP_ID;
        // Added after the vehicle, because the marker looks for it once, in Awake.
        marker = object->AddComponent<VehicleMarker>();
    }
    // The hook captures the fixture, so it must not outlive the test.
    void TearDown() override { AimingHooks::Current().isCameraZoomed = nullptr; }

    MeshRenderer* Part(const std::string& name, Material* material) {
        GameObject* part = GameObject::Create(name);
        part->transform()->SetParent(vehicle->transform(), false);
        auto* renderer = part->AddComponent<MeshRenderer>();
        renderer->SetMaterial(material);
        return renderer;
    }
    // The colour is set so that a test can see the source's properties arrive in the copy.
    Material* MakeMaterial(const std::string& shader, int queue = 2000) {
        // The vector owns the materials through pointers, so those handed out stay valid when it
        // grows.
        auto& material = materials.emplace_back(std::make_unique<Material>(shader));
        material->SetColor("_Color", {0.2F, 0.4F, 0.6F, 1});
        material->SetRenderQueue(queue);
        return material.get();
    }
    static void Pooled(int playerId) {
        EventInfo_I info(playerId);
        Dispatcher::Send<EventId::BattleVehicleMaterialsPooled>(info);
    }
    // Ticks until the marker is prepared; the frames it took.
    int Prepare(int playerId = SHIP_ID) {
        // Parts added since the last refresh have to be in the vehicle's list before the event
        // starts the routine that reads it.
        vehicle->RefreshRenderers();
        Pooled(playerId);
        int frames = 0;
        // The limit turns a marker that never gets ready into a failed check instead of an endless
        // loop.
        while (!marker->IsInitialized() && frames < 100) {
            engine.Tick();
            ++frames;
        }
        return frames;
    }

    engine::testing::TestEngine engine;
    std::vector<std::unique_ptr<Material>> materials;
    VehicleController* vehicle = nullptr;
    VehicleMarker* marker = nullptr;
    bool zoomed = false;
};

TEST_F(VehicleMarkerTest, MarkingSwapsEachOutlinableRendererToARedOutlineCopyAndUnmarkingBack) {
    // A queue other than the helper's default shows that the copy's 2451 is derived from its
    // source.
    Material* hull = MakeMaterial(REGULAR, 2450);
    Material* deck = MakeMaterial("Mobile/Diffuse");
    MeshRenderer* hullPart = Part("Hull", hull);
    // The word is matched only at the start of a name and without regard to case: "DeckShadowed"
    // is outlined, "Shadow_plane" and "STICKER_number" are not.
    MeshRenderer* deckPart = Part("DeckShadowed", deck);
    MeshRenderer* shadow = Part("Shadow_plane", deck);
    MeshRenderer* sticker = Part("STICKER_number", deck);
    MeshRenderer* bare = Part("Bare", nullptr);
    GameObject* smoke = GameObject::Create("Smoke");
    smoke->transform()->SetParent(vehicle->transform(), false);
    smoke->AddComponent<engine::ParticleSystemRenderer>();

    marker->SetMarked(true);
    EXPECT_FALSE(marker->IsMarked()) << "a mark before the preparation is dropped";
    engine::testing::LogCapture log;
    ASSERT_LT(Prepare(), 100);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Bare"));
    // The bare part passes the name check and stays in the list, but gets no copy. The particle
    // renderer is not a mesh renderer and is left out.
    ASSERT_EQ(marker->VehicleRenderers().size(), 3U) << "hull, deck and the bare part";

    marker->SetMarked(true);
    ASSERT_TRUE(marker->IsMarked());
    Material* hullCopy = hullPart->material();
    ASSERT_NE(hullCopy, hull);
    EXPECT_EQ(hullCopy->shaderName(), VehicleMarker::SHADER_BUMPED_SPECULAR_RGBMASK_OUTLINE);
    EXPECT_EQ(deckPart->material()->shaderName(), VehicleMarker::SHADER_DIFFUSE_ALPHAMASK_OUTLINE);
    EXPECT_EQ(hullCopy->GetColor("_OutlineColor"), engine::Color::red());
    EXPECT_FLOAT_EQ(hullCopy->GetFloat("_Outline"), 0.04F);
    EXPECT_EQ(hullCopy->GetColor("_Color"), hull->GetColor("_Color")) << "the source's values come along";
    EXPECT_EQ(hullCopy->renderQueue(), 2451);
    // Shadow and sticker share the deck's material and keep it while the deck part changes, since
    // the swap is made on the renderer and not on the material.
    EXPECT_EQ(shadow->material(), deck);
    EXPECT_EQ(sticker->material(), deck);
    EXPECT_EQ(bare->material(), nullptr);

    marker->SetMarked(true);
    EXPECT_EQ(hullPart->material(), hullCopy) << "marking twice changes nothing";
    marker->SetMarked(false);
    EXPECT_EQ(hullPart->material(), hull);
    EXPECT_EQ(deckPart->material(), deck);
    EXPECT_FALSE(marker->IsMarked());
}

// The parts share one source material, yet each gets its own copy, keyed by the renderer. Parts 43
// and 44 are copied after the last wait, at 42, in the frame in which the routine ends, so they
// add no frame.
TEST_F(VehicleMarkerTest, FortyFiveRenderersAreExaminedOverThreeFramesAndCopiedOneThenThreeAFrame) {
    Material* material = MakeMaterial(REGULAR);
    for (int i = 0; i < 45; ++i)
        Part("Part" + std::to_string(i), material);
    // Three frames of examination (0-19, 20-39, 40-44), then a frame after the copies at 0, 3, ..., 42.
    EXPECT_EQ(Prepare(), 3 + 15);
}

TEST_F(VehicleMarkerTest, TheOutlineIsThinnerWhileZoomedAndScaledByTheVehiclesFactor) {
    marker->outlineKoef = 2;
    MeshRenderer* hull = Part("Hull", MakeMaterial(REGULAR));
    // Zoomed before the preparation, to show that making a copy does not look at the zoom: 2 x
    // 0.04 = 0.08.
    zoomed = true;
    ASSERT_LT(Prepare(), 100);
    Material* copy = marker->MarkedMaterial(*hull);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Outline"), 0.08F) << "a copy takes the normal width until a zoom change";
    EventInfo_B zoomIn(true);
    Dispatcher::Send<EventId::ZoomStateChanged>(zoomIn);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Outline"), 0.02F);
    // The flag changes before the event is sent, because the handler asks the hook. Zoomed in, the
    // width was 2 x 0.01 = 0.02.
    zoomed = false;
    EventInfo_B zoomOut(false);
    Dispatcher::Send<EventId::ZoomStateChanged>(zoomOut);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Outline"), 0.08F);
}

TEST_F(VehicleMarkerTest, PreparingAMarkedVehicleAgainPutsItsMaterialsBackBeforeReleasingTheOldCopies) {
    Material* hull = MakeMaterial(REGULAR);
    MeshRenderer* hullPart = Part("Hull", hull);
    // The vehicle's id is 4, so an event for 5 must not start the routine.
    Pooled(SHIP_ID + 1);
    engine.Tick(5);
    EXPECT_FALSE(marker->IsInitializing()) << "another vehicle's materials";
    ASSERT_LT(Prepare(), 100);
    marker->SetMarked(true);
    // This reference does not own the copy and reads null once the marker has released it, which
    // is what the check below relies on.
    const engine::Ref<Material> oldCopy(hullPart->material());

    // The second event starts over: the source material goes back on and the old copy is released
    // before the routine's first wait, so one frame is enough to see both.
    Pooled(SHIP_ID);
    engine.Tick();
    EXPECT_FALSE(marker->IsMarked());
    EXPECT_EQ(hullPart->material(), hull) << "no renderer is left drawing a released copy";
    EXPECT_EQ(oldCopy.get(), nullptr);
    marker->SetMarked(true);
    EXPECT_FALSE(marker->IsMarked()) << "dropped while the copies are made anew";

    ASSERT_TRUE(engine.TickUntil([&] { return marker->IsInitialized(); }, 100));
    // The mark dropped during the preparation is not made up for later; it has to be set again.
    marker->SetMarked(true);
    EXPECT_EQ(hullPart->material(), marker->MarkedMaterial(*hullPart));
    EXPECT_NE(hullPart->material(), hull);
}

TEST_F(VehicleMarkerTest, TheVehicleMarksThroughItsMarkerAndOneWithoutAMarkerStaysUnmarked) {
    MeshRenderer* hull = Part("Hull", MakeMaterial(REGULAR));
    ASSERT_LT(Prepare(), 100);
    vehicle->SetMarked(true);
    EXPECT_TRUE(vehicle->IsMarked());
    EXPECT_EQ(hull->material(), marker->MarkedMaterial(*hull));
    vehicle->SetMarked(false);
    EXPECT_FALSE(vehicle->IsMarked());

    // This vehicle has no marker to pass the call to, so it must do nothing and report unmarked.
    auto* bare = GameObject::Create("Bare")->AddComponent<VehicleController>();
    bare->SetMarked(true);
    EXPECT_FALSE(bare->IsMarked());
}

// No pooled event is sent here, so the marker never gets copies; the outline is switched through
// the manager alone.
TEST_F(VehicleMarkerTest, AVehicleWithOutlineComponentsShowsThemWhileMarked) {
    GameObject* object = GameObject::Create("Drone");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(object->transform(), false);
    auto* outline = body->AddComponent<Outliner>();
    // The manager must be there before the marker is added, since the marker looks it up in Awake.
    object->AddComponent<OutlineManager>();
    object->AddComponent<VehicleController>()->data = battle::testing::Record("Drone");
    auto* drone = object->AddComponent<VehicleMarker>();
    engine.Tick();
    EXPECT_FALSE(outline->enabled());
    drone->SetMarked(true);
    EXPECT_TRUE(outline->enabled()) << "the outlines need no material copies";
    drone->SetMarked(false);
    EXPECT_FALSE(outline->enabled());
}

// With no vehicle to compare ids with, the event is taken whatever its number. The held reference
// turns null once the component is destroyed, which the tick gives time for.
TEST(VehicleMarkerAloneTest, AMarkerWithoutAVehicleReportsItAndRemovesItself) {
    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
    auto* marker = GameObject::Create("Wreck")->AddComponent<VehicleMarker>();
    const engine::Ref<VehicleMarker> held(marker);
    EventInfo_I info(99);
    Dispatcher::Send<EventId::BattleVehicleMaterialsPooled>(info);
    engine.Tick();
    EXPECT_TRUE(log.Contains(LogType::Error, "VehicleMarker: There is no VehicleController to interact!"));
    EXPECT_EQ(held.get(), nullptr);
}

}  // namespace
