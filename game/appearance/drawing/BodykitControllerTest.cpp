/*
 * Checks how the body kit paints, previews and resets a model, how it shows decals and shields,
 * and what it announces while doing so. The fixture swaps the global texture loader for one that
 * queues requests, so a painting starts in DrawCamouflage and goes no further until the test hands
 * its mask over through Arrive. Tests then read the result back from the hull's renderer, the
 * sticker objects and the events sent on the bus. The catalogue, the profile, the loader and the
 * dispatcher are static and shared between tests, so entries must be in place before the call that
 * looks them up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rooms/Value.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/appearance/StickerKit.h"
#include "game/appearance/drawing/BodykitController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/effects/ShieldEffect.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/core/time/HalvoTimer.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using Mask = std::unique_ptr<engine::Texture2D>;

// A model with a painted hull, an unpainted deck that its tag keeps as it is, and a sticker kit per decal;
// the masks of camouflages 1, 2 and 3 arrive only when the test hands them over, in any order.
class BodykitControllerTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the engine has to come first: the
    // next one already creates a game object.
    engine::testing::TestEngine t;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // Read while the fixture is constructed, before SetUp puts the queueing loader in its place.
    decltype(AbstractBodyKitPatternTextureParams::loadGameTexture.Get()) savedLoader =
        AbstractBodyKitPatternTextureParams::loadGameTexture.Get();
    // A mask request on hold: the texture asked for, and the callback that lets its painting go
    // on.
    struct Pending {
        std::string name;
        AbstractBodyKitPatternTextureParams::TextureLoaded done;
    };
    // In order of request, not by camouflage id. Entries stay after they are answered, so the size
    // counts the requests made so far and an unchanged size means nothing new was loaded.
    std::vector<Pending> pending;
    // In order of arrival, which can differ from the order in pending. It owns the textures while
    // painted materials are compared with their plain pointers, so a mask has to live until the
    // test ends.
    std::vector<Mask> masks;
    // Hull and deck use the same shader, so the deck's tag, not its shader, is what has to keep it
    // unpainted.
    engine::Material hull{"Opaque/Camouflage Mask"};
    engine::Material deck{"Opaque/Camouflage Mask"};
    // Model appends two kits per call: after the first, kits[0] has id 1 and kits[1] has id 2.
    std::vector<engine::Ref<engine::GameObject>> kits;

    void SetUp() override {
        // The callback is stored and not called here, which leaves the painting waiting. The
        // lambda holds this fixture's address, so it must not stay installed once the fixture is
        // gone.
        AbstractBodyKitPatternTextureParams::loadGameTexture =
            [this](const std::string& bundle, const std::string& name, const engine::Object*,
                   AbstractBodyKitPatternTextureParams::TextureLoaded done) {
                EXPECT_EQ(bundle, "patterns");
                pending.push_back({name, std::move(done)});
            };
        for (int id : {1, 2, 3}) {
            PatternEntity entity;
            entity.name = "Pattern_" + std::to_string(id);
            // The loader is asked for the bare file name, without folder or extension: id 2 gives
            // camo_02.png here and a request for "camo_02".
            entity.texturePath.assetPath = "Assets/Art/Masks/camo_0" + std::to_string(id) + ".png";
            // The red part grows with the id, so a colour read back tells which camouflage painted
            // it: 0.1 for 1, 0.2 for 2, 0.3 for 3.
            entity.colors = {{"_Color1", engine::Color(0.1F * id, 0, 0, 1)},
                             {"_Color2", engine::Color(0, 0.2F, 0, 1)}};
            // The key is a vehicle id. The scale is listed for vehicle 5, which is why the test
            // that checks it builds its model with that id.
            entity.scales = {{5, engine::Vector2(2, 3)}};
            GameData::patternEntities->insert_or_assign(id, entity);
            GameData::patternTextureParams->insert_or_assign(id, PatternTextureParams(id));
        }
        hull.SetName("Hull");
        // A null mask and a white _Color1 are the unpainted look; the reset test expects exactly
        // these two values back.
        hull.SetTexture("_MaskTex", nullptr);
        hull.SetColor("_Color1", engine::Color(1, 1, 1, 1));
        deck.SetName("Deck");
        deck.SetTexture("_MaskTex", nullptr);
    }
    // Handlers subscribed in a test capture its local variables by reference, so no event may
    // reach them once the test body has returned.
    void TearDown() override {
        AbstractBodyKitPatternTextureParams::loadGameTexture = savedLoader;
        Dispatcher::ResetForTests();
    }

    // With a ship controller first, the body kit finds it and paints as a battle vehicle.
    BodykitController* Model(int32_t vehicleId, bool battleVehicle = false) {
        engine::GameObject* root = engine::GameObject::Create("Ship");
        if (battleVehicle) {
            auto* ship = root->AddComponent<ShipController>();
            ship->data = std::make_shared<TankData>();
            // The player id ties the model to events: announcements carry it as their first
            // number, and a materials event with another id is ignored.
            ship->data->playerId = 7;
        }
        engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
        engine::GameObject* hullObject = engine::GameObject::Create("Hull", body->transform());
        // The renderer gets the fixture's own material, so two models built in one test share it.
        // Painting must therefore go to copies, or one model's camouflage would show on the other.
        hullObject->AddComponent<engine::MeshRenderer>()->SetMaterial(&hull);
        engine::GameObject* deckObject = engine::GameObject::Create("Deck", body->transform());
        deckObject->SetTag(BodykitController::IGNORE_MATERIAL_TAG);
        deckObject->AddComponent<engine::MeshRenderer>()->SetMaterial(&deck);
        engine::GameObject* stickers = engine::GameObject::Create("Stickers_Body", body->transform());
        for (int id : {1, 2}) {
            engine::GameObject* kit =
                engine::GameObject::Create("Stickers_" + std::to_string(id), stickers->transform());
            kit->AddComponent<StickerKit>()->id = id;
            // Kits start hidden, so one found active was switched on by DrawDecal.
            kit->SetActive(false);
            kits.emplace_back(kit);
        }
        auto* bodykit = root->AddComponent<BodykitController>();
        bodykit->SetVehicleId(vehicleId);
        // Has to run after the renderers have their materials and before the first painting, since
        // it records what a reset brings back. It appends, so it is called once per model.
        bodykit->RefreshDefaultMaterials();
        return bodykit;
    }
    // Looks the material up afresh on each call, because painting replaces it: before the first
    // mask arrives this is the shared hull material, afterwards the model's own copy.
    static engine::Material* Painted(BodykitController& bodykit) {
        return bodykit.transform()
            ->Find("Body/Hull")
            ->gameObject()
            ->GetComponent<engine::MeshRenderer>()
            ->material();
    }
    // Answers the request at this index in pending. The callback runs inside the call, so the
    // painting can be checked straight afterwards without a tick. An index with no request throws
    // instead of reading past the end.
    void Arrive(size_t index) {
        masks.push_back(engine::Texture2D::Create(2, 2));
        masks.back()->SetName(pending.at(index).name);
        pending.at(index).done(masks.back().get());
    }
};

TEST_F(BodykitControllerTest, APaintingWaitsForItsMaskAndPaintsTheOwnCopiesOfTheMaskedMaterials) {
    BodykitController* bodykit = Model(5);
    EXPECT_EQ(bodykit->PatternShaders(), std::vector<std::string>{"Opaque/Camouflage Mask"});
    bodykit->DrawCamouflage(2);
    EXPECT_EQ(bodykit->CurrentCamoId(), 2) << "the id is taken as soon as a valid painting starts";
    ASSERT_EQ(pending.size(), 1U);
    EXPECT_EQ(pending[0].name, "camo_02");
    EXPECT_EQ(Painted(*bodykit), &hull) << "nothing is written before the mask arrives";
    Arrive(0);
    engine::Material* copy = Painted(*bodykit);
    ASSERT_NE(copy, &hull);
    EXPECT_EQ(copy->name(), "Hull (Instance)");
    EXPECT_EQ(copy->GetTexture("_MaskTex"), masks[0].get());
    EXPECT_EQ(copy->GetColor("_Color1"), engine::Color(0.2F, 0, 0, 1));
    EXPECT_EQ(copy->GetTextureScale("_MaskTex"), engine::Vector2(2, 3)) << "the scale of the model's vehicle";
    EXPECT_EQ(hull.GetTexture("_MaskTex"), nullptr) << "the shared material stays unpainted";
    EXPECT_EQ(deck.GetTexture("_MaskTex"), nullptr) << "a renderer tagged IgnoreMaterial is never painted";

    // The hull is painted already, and a different id still has to ask for its own mask, which
    // makes this the second request.
    bodykit->DrawCamouflage(3);
    EXPECT_EQ(pending.size(), 2U);
    Arrive(1);
    bodykit->DrawCamouflage(3);
    EXPECT_EQ(pending.size(), 2U) << "a held mask is not loaded again";
    EXPECT_EQ(Painted(*bodykit)->GetTexture("_MaskTex"), masks[1].get());
}

TEST_F(BodykitControllerTest, ANewerPaintingCancelsTheOlderOneThatStillWaitsForItsMask) {
    BodykitController* bodykit = Model(4, true);
    std::vector<std::pair<int, int>> drawn;
    Dispatcher::Subscribe<EventId::BattleCamouflageDrawn>(Dispatcher::Handler<EventId::BattleCamouflageDrawn>(
        [&](EventInfo_II& info) { drawn.emplace_back(info.int1, info.int2); }));
    bodykit->DrawCamouflage(1);
    bodykit->DrawCamouflage(2);
    ASSERT_EQ(pending.size(), 2U);
    // Answers the newer request first, so camo_02 becomes masks[0] and the late camo_01 becomes
    // masks[1]. The comparison below with masks[0] is therefore with the newer mask.
    Arrive(1);
    Arrive(0);
    EXPECT_EQ(Painted(*bodykit)->GetTexture("_MaskTex"), masks[0].get())
        << "the older painting writes nothing after its late mask arrives";
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{7, 2}})) << "only the newer painting is announced";
    EXPECT_EQ(bodykit->CurrentCamoId(), 2);
}

// An id with no asset (0, -1 or unknown) returns a painted model to the defaults and keeps that id; on a
// model that shows no camouflage it changes nothing.
TEST_F(BodykitControllerTest, AnIdWithoutAnAssetRestoresTheDefaultsOnlyWhenACamouflageIsShown) {
    BodykitController* bodykit = Model(4, true);
    std::vector<int> drawn;
    Dispatcher::Subscribe<EventId::BattleCamouflageDrawn>(Dispatcher::Handler<EventId::BattleCamouflageDrawn>(
        [&](EventInfo_II& info) { drawn.push_back(info.int2); }));
    bodykit->DrawCamouflage(0);
    EXPECT_EQ(bodykit->CurrentCamoId(), 0);
    EXPECT_TRUE(pending.empty());
    bodykit->DrawCamouflage(1);
    Arrive(0);
    ASSERT_EQ(Painted(*bodykit)->GetTexture("_MaskTex"), masks[0].get());
    // Id 99 has no entry, and camouflage 1 is shown, so this call does the reset: it sends 0 as
    // the camouflage drawn, yet CurrentCamoId keeps 99.
    bodykit->DrawCamouflage(99);
    EXPECT_EQ(bodykit->CurrentCamoId(), 99);
    // The id held is now 99, which has no asset either, so going on to -1 is no change and sends
    // nothing.
    bodykit->DrawCamouflage(-1);
    EXPECT_EQ(bodykit->CurrentCamoId(), 99) << "from no camouflage to none nothing changes";
    EXPECT_EQ(Painted(*bodykit)->GetTexture("_MaskTex"), nullptr);
    EXPECT_EQ(Painted(*bodykit)->GetColor("_Color1"), engine::Color(1, 1, 1, 1));
    // Of the three calls without an asset (0, 99 and -1), the one made while camouflage 1 was
    // shown is announced.
    EXPECT_EQ(drawn, (std::vector<int>{1, 0})) << "one reset, announced with 0";
}

TEST_F(BodykitControllerTest, AResetWithoutCollectedDefaultsSaysSo) {
    engine::testing::LogCapture log;
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<BodykitController>();
    // Its mask never arrives, but the id is taken at once. That is enough for the next call to
    // count as leaving a camouflage and to look for defaults, which were not gathered for this
    // object.
    bare->DrawCamouflage(1);
    bare->DrawCamouflage(-1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Default materials not found!"));
}

TEST_F(BodykitControllerTest, ADecalShowsOnlyItsOwnKitAndNoneHidesThemAll) {
    BodykitController* bodykit = Model(4);
    // The order matters: 2 then 1 switches straight from one kit to the other, 1 then 0 has a
    // visible kit to hide, and -1 follows with nothing shown.
    for (auto [decal, first, second] :
         {std::tuple{2, false, true}, {1, true, false}, {0, false, false}, {-1, false, false}}) {
        bodykit->DrawDecal(decal);
        EXPECT_EQ(kits[0]->activeSelf(), first) << decal;
        EXPECT_EQ(kits[1]->activeSelf(), second) << decal;
        // The decal id is taken even when it shows nothing, so -1 replaces 0 here, while a
        // camouflage going from none to none keeps its old id.
        EXPECT_EQ(bodykit->CurrentDecalId(), decal);
    }
}

// Every client paints every ship from its battle record when the spawn says its materials are final.
TEST_F(BodykitControllerTest, ARemoteShipIsPaintedFromItsBattleRecord) {
    BodykitController* bodykit = Model(4, true);
    auto* ship = bodykit->gameObject()->GetComponent<ShipController>();
    // The record is filled in after the model is built, so the ids have to be read when the event
    // comes.
    ship->data->patternId = 3;
    ship->data->decalId = 2;
    EventInfo_I other(8);
    Dispatcher::Send<EventId::BattleVehicleMaterialsChanged>(other);
    EXPECT_TRUE(pending.empty()) << "another player's vehicle";
    EventInfo_I own(7);
    Dispatcher::Send<EventId::BattleVehicleMaterialsChanged>(own);
    ASSERT_EQ(pending.size(), 1U);
    EXPECT_EQ(pending[0].name, "camo_03");
    Arrive(0);
    EXPECT_EQ(Painted(*bodykit)->GetColor("_Color1"), engine::Color(0.3F, 0, 0, 1));
    EXPECT_TRUE(kits[1]->activeSelf());
}

// The camouflage shop's selection previews on the installed ship's model only, and leaving the shop, not
// entering it, brings back the installed look.
TEST_F(BodykitControllerTest, LeavingTheCamouflageShopEndsItsPreview) {
    // Made active before the models are built, so both controllers start out in the hangar.
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(GameData::HangarSceneName()));
    // The 1 near the end is the installed camouflage, the one that leaving the shop has to bring
    // back.
    auto upgrades = std::make_shared<VehicleUpgrades>(4, 0, std::nullopt, ModuleType::None, 0, 1, 0);
    upgrades->OwnedCamouflages().insert_or_assign(1, PurchasedPattern(1, 24));
    ProfileInfo::vehicleUpgrades->insert_or_assign(4, upgrades);
    ProfileInfo::SetInstalledVehicle(4);
    BodykitController* installed = Model(4);
    BodykitController* other = Model(5);
    installed->DrawCamouflage(1);
    Arrive(0);
    EventInfo_I selected(2);
    Dispatcher::Send<EventId::PatternSelected>(selected);
    // Two models listen, but the count goes from one to two and not three: just the installed
    // ship's model asked for the mask.
    ASSERT_EQ(pending.size(), 2U);
    Arrive(1);
    EXPECT_EQ(installed->CurrentCamoId(), 2);
    EXPECT_EQ(other->CurrentCamoId(), 0) << "another ship's model shows no preview";
    // The event carries a pair, the page being left and then the page being opened. The order
    // decides whether the preview ends.
    const auto change = [](const char* previous, const char* next) {
        EventInfo_U changed(engine::rooms::Array{engine::rooms::Value(std::string(previous)),
                                                 engine::rooms::Value(std::string(next))});
        Dispatcher::Send<EventId::PageChanged>(changed);
    };
    change("MainMenu", "PatternShop");
    EXPECT_EQ(installed->CurrentCamoId(), 2);
    change("PatternShop", "MainMenu");
    // No Arrive is needed here: the mask of camouflage 1 was handed over earlier and is still
    // held, so the repainting finishes within the event.
    EXPECT_EQ(installed->CurrentCamoId(), 1);
    EXPECT_EQ(Painted(*installed)->GetColor("_Color1"), engine::Color(0.1F, 0, 0, 1));
}

// In the hangar a rental that runs out takes the installed look away; a shop's preview is left alone.
TEST_F(BodykitControllerTest, AnExpiredRentalReturnsTheHangarModelToTheInstalledLook) {
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(GameData::HangarSceneName()));
    auto savedClock = HalvoTimer::correctedCurrentTimeStamp.Get();
    // Makes the timer follow the game's corrected clock, so the rental's end below and the expiry
    // check are measured on the same time.
    HalvoTimer::correctedCurrentTimeStamp = [] { return GameData::CorrectedCurrentTimeStamp(); };
    engine::GameObject::Create("Timer")->AddComponent<HalvoTimer>();
    t.Tick();
    auto upgrades = std::make_shared<VehicleUpgrades>(4, 0, std::nullopt, ModuleType::None, 0, 1, 1);
    upgrades->OwnedCamouflages().insert_or_assign(1, PurchasedPattern(1, 0));
    // The rental ends 2 after the current stamp and the test later lets 4 seconds go by, so the
    // end falls well inside that wait.
    upgrades->OwnedCamouflages().at(1).deathTime = GameData::CurrentTimeStamp() + 2;
    upgrades->OwnedDecals().insert_or_assign(1, PurchasedDecal(1, 1));
    ProfileInfo::vehicleUpgrades->insert_or_assign(4, upgrades);
    ProfileInfo::SetInstalledVehicle(4);
    int expired = 0;
    Dispatcher::Subscribe<EventId::PatternExpired>(
        Dispatcher::Handler<EventId::PatternExpired>([&](EventInfo_I&) { ++expired; }));

    BodykitController* bodykit = Model(4);
    // Both ids come from the profile, so the model shows the installed look and not a preview when
    // the rental ends.
    bodykit->DrawCamouflage(upgrades->CamouflageId());
    bodykit->DrawDecal(upgrades->DecalId());
    Arrive(0);
    ASSERT_EQ(bodykit->CurrentCamoId(), 1);
    t.TickSeconds(4);
    // Exactly one event over the whole wait: a rental that has run out must not be reported again
    // on later ticks.
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(upgrades->OwnedCamouflages().contains(1)) << "the rental is gone from the profile";
    EXPECT_EQ(bodykit->CurrentCamoId(), 0) << "the installed look has no camouflage any more";
    EXPECT_EQ(Painted(*bodykit)->GetTexture("_MaskTex"), nullptr);
    EXPECT_TRUE(kits[0]->activeSelf()) << "the decal is still rented";
    HalvoTimer::correctedCurrentTimeStamp = savedClock;
}

// The wheeled title's hull carries its sticker objects under one node, on while a decal is on.
class BodykitDecalUnderGrimHammer : public BodykitControllerTest {};

TEST_F(BodykitDecalUnderGrimHammer, TheStickerNodeFollowsTheCatalogueAndItsGroupsTheDecal) {
    BodykitController* bodykit = Model(4);
    engine::testing::LogCapture log;
    // The model has no sticker node yet. The missing node is logged, and the decal id is still
    // taken.
    bodykit->DrawDecal(1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "'Body/GH_Obves_stickers' not found!")) << log.Text();
    EXPECT_EQ(bodykit->CurrentDecalId(), 1);

    engine::GameObject* node =
        engine::GameObject::Create("GH_Obves_stickers", bodykit->transform()->Find("Body"));
    // The node and its groups start switched off, so whatever is active later was turned on by
    // DrawDecal.
    node->SetActive(false);
    std::vector<engine::GameObject*> groups;
    for (const char* name : {"Obves_Stickers_1", "Obves_Stickers_2"}) {
        groups.push_back(engine::GameObject::Create(name, node->transform()));
        groups.back()->SetActive(false);
    }
    GameData::decalInfos->insert_or_assign(1, DecalData(JsonPrefs(R"({"id": 1})")));
    // The same id as before is drawn again and must take effect now that the node and the
    // catalogue entry exist; this title does not skip a repeated decal here.
    bodykit->DrawDecal(1);
    EXPECT_TRUE(node->activeSelf());
    EXPECT_TRUE(groups[0]->activeSelf());
    EXPECT_FALSE(groups[1]->activeSelf());
    // Obves_Stickers_2 exists on the model, so it is the missing catalogue entry, not a missing
    // object, that switches everything off.
    bodykit->DrawDecal(2);
    EXPECT_FALSE(node->activeSelf()) << "decal 2 is not in the catalogue";
    EXPECT_FALSE(groups[0]->activeSelf());
    EXPECT_FALSE(kits[0]->activeSelf()) << "no plain kits in this title";
    // The catalogue is static and outlives the fixture, so the entry is taken out again for the
    // tests that follow.
    GameData::decalInfos->erase(1);
}

// The cinder title puts a decal's stickers on from their templates; a decal off the catalogue takes them off,
// and a template that cannot be had leaves none about.
class BodykitDecalUnderCinderVale : public BodykitControllerTest {};

TEST_F(BodykitDecalUnderCinderVale, StickersComeFromTheirTemplatesAndGoWithADecalOffTheCatalogue) {
    engine::di::Container container;
    engine::GameObject::Create("Routines")->AddComponent<CoroutineHelper>();
    GameData::vehicleInfos->insert_or_assign(1, VehicleInfo(JsonPrefs(R"({"id": 1})")));
    BodykitController* bodykit = Model(1, true);
    // Model builds no turret, so the second sticker parent is added here, at the path
    // Body/Turret/Stickers_Turret. It is in place before the first DrawDecal because the
    // controller caches the parents it finds.
    engine::GameObject* turretParent = engine::GameObject::Create(
        "Stickers_Turret",
        engine::GameObject::Create("Turret", bodykit->transform()->Find("Body"))->transform());
    engine::Transform* bodyParent = bodykit->transform()->Find("Body/Stickers_Body");
    GameData::decalInfos->insert_or_assign(1, DecalData(JsonPrefs(R"({"id": 1})")));
    {
        engine::testing::LogCapture log;
        // Stands in for a copy of the template lying loose in the scene; the loop below expects it
        // to be gone after the failed load.
        engine::GameObject::Create("01_CV_Stickers_Body_1(Clone)");
        bodykit->DrawDecal(1);
        t.Tick();
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "01_CV_Stickers_Body_1"))
            << "no bundles: " << log.Text();
        t.Tick();
        // Looks at root objects alone, since the model's own Stickers_Body and Stickers_Turret
        // nodes sit deeper and are meant to stay.
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            EXPECT_EQ(root->name().find("Stickers"), std::string::npos) << root->name();
    }

    auto bundles = battle::testing::StartBundles(container);
    HelpTools::SetInterfaceNameSource([] { return std::string("CinderVale"); });
    // The bundles have to be ready before the next DrawDecal, or the templates would be missing
    // again as above.
    ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
    int drawn = 0;
    Dispatcher::Subscribe<EventId::BattleStickerDrawn>(
        Dispatcher::Handler<EventId::BattleStickerDrawn>([&](EventInfo_II& info) {
            EXPECT_EQ(info.int1, 7);
            ++drawn;
        }));
    bodykit->gameObject()->GetComponent<ShipController>()->data->decalId = 1;
    // Decal 1 was the last one asked for. Going through 2, which is off the catalogue, makes the
    // next call a change of decal and not a repeat.
    bodykit->DrawDecal(2);
    bodykit->DrawDecal(1);
    // The stickers are loaded over several frames, so the test ticks until the announcement comes
    // before it counts children.
    ASSERT_TRUE(t.TickUntil([&] { return drawn > 0; }, 60));
    ASSERT_EQ(bodyParent->childCount(), 1);
    // Compares just the start of the name, because a copy made from a template may carry a suffix
    // such as "(Clone)".
    EXPECT_EQ(bodyParent->GetChild(0)->gameObject()->name().rfind("01_CV_Stickers_Body_1", 0), 0u);
    ASSERT_EQ(turretParent->transform()->childCount(), 1);
    bodykit->DrawDecal(1);
    // Gives a second drawing a few frames in which it could show up before the count is checked.
    t.Tick(3);
    EXPECT_EQ(drawn, 1) << "the decal shown is not drawn again";

    bodykit->DrawDecal(5);
    t.Tick();
    EXPECT_EQ(bodyParent->childCount(), 0) << "a decal off the catalogue takes the stickers off";
    EXPECT_EQ(turretParent->transform()->childCount(), 0);
    GameData::decalInfos->erase(1);
    GameData::vehicleInfos->erase(1);
}

// Neither plane here is the local player's own, and neither is a bot's.
TEST_F(BodykitControllerTest, AWarplanesShieldShimmersOnThePlanesItsTitleShowsItOn) {
    BodykitController* bodykit = Model(1, true);
    // The shield is found by name, made of the title's short name and a fixed ending, directly
    // under the model's root.
    engine::GameObject* shield =
        engine::GameObject::Create(GameData::InterfaceShortName() + "_armor_shield", bodykit->transform());
    shield->SetActive(false);
    // Both titles' effects sit on one shield, so a single ShowShield call shows which of them the
    // running title starts.
    auto* own = shield->AddComponent<ShieldEffectCDL>();
    auto* any = shield->AddComponent<ShieldEffectSL>();
    bodykit->ShowShield(true, 10);
    EXPECT_TRUE(shield->activeSelf());
    EXPECT_FALSE(own->IsActive()) << "CloudDuelist shimmers on the local player's own plane only";
    // The expected value depends on the title the tests run under: true for SkyLancer and false
    // for the others, where the shield object is shown without this shimmer.
    EXPECT_EQ(any->IsActive(), GameData::IsGame(Game::SkyLancer)) << "SkyLancer on every plane but a bot's";
    bodykit->ShowShield(false, 0);
    EXPECT_FALSE(shield->activeSelf());
}

}  // namespace
