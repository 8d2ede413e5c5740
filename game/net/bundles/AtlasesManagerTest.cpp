/*
 * Runs the atlas manager in a test engine with temporary content and a template of five records.
 * Make copies that template, which wakes a manager; Load switches the scene and ticks the engine
 * so that the scene events reach it; Loaded lists the texturesLoaded flags in record order. Two
 * tests cover lookups and scene names, and two follow the flags and the textures themselves
 * through hangar, battle and loading scenes. The expected vectors and the numeric indexes rely on
 * the order of the records in the template.
 */
#include "game/net/bundles/AtlasesManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/SpriteCollection.h"
#include "game/data/Entity.h"

namespace {

using Atlas = AtlasesManager::Atlas;
using Halvo::EntityTypes;

// The manager as the loading scene makes it, from its template: Bank for hangar and battle, HangarGui
// for hangar and loading, BattleGui for battle, Common for the common location only, and a second
// HangarGui record later in the list.
const char* kManager = R"({"name": "AtlasesManager", "components": [{"type": "AtlasesManager", "fields": {
  "atlasesList": [
    {"id": 1, "locations": [0, 1], "spriteCollectionData": "BankAtlas"},
    {"id": 4, "locations": [0, 2], "spriteCollectionData": "OldHangarAtlas"},
    {"id": 100, "locations": [1], "spriteCollectionData": "BattleAtlas"},
    {"id": 300, "locations": [3], "spriteCollectionData": "CommonAtlas"},
    {"id": 4, "locations": [0, 2], "spriteCollectionData": "HangarAtlas"}]}}]})";

class AtlasesManagerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the engine, declared first, outlives the content
    // and the template.
    engine::testing::TestEngine t;
    engine::testing::TempContent content;
    std::unique_ptr<engine::Template> prefab = engine::Template::Parse("AtlasesManager", kManager);

    void SetUp() override {
        // Only two of the collection names in the template are registered, which is enough for the
        // lookups by id and entity below.
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("HangarAtlas", {{"btnBuy", {10, 10}}, {"icoGold", {8, 8}}}));
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("BankAtlas", {{"coin", {4, 4}}}));
        // The scenes hold no objects, so just their names decide what the manager does.
        for (const char* scene : {"scnh_dr_standart", "scnb_desert", "LoadingScene"})
            content.Write(std::string("scenes/") + scene + ".json", R"({"objects": []})");
    }

    AtlasesManager* Make() { return engine::Instantiate(prefab.get())->GetComponent<AtlasesManager>(); }

    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        // The checks right after a Load count on the scene events having been handled within these
        // ticks.
        t.Tick(2);
    }

    // Reads the flag rather than the texture, so it works without any picture in the resources. It
    // needs a living manager.
    static std::vector<bool> Loaded() {
        std::vector<bool> loaded;
        for (const Atlas& atlas : AtlasesManager::Instance()->AtlasesList())
            loaded.push_back(atlas.texturesLoaded);
        return loaded;
    }
};

TEST_F(AtlasesManagerTest, OneManagerKeepsItsNameAndAnswersByIdAndEntity) {
    EXPECT_EQ(AtlasesManager::GetAtlasDataById(AtlasId::Bank), nullptr) << "no manager yet";
    EXPECT_EQ(AtlasesManager::GetAtlasDataByEntity(EntityTypes::money), nullptr);
    AtlasesManager* manager = Make();
    ASSERT_EQ(AtlasesManager::Instance(), manager);
    EXPECT_EQ(manager->gameObject()->name(), "AtlasesManager");
    // The second copy must give way: after the tick has let its removal run, the slot still has to
    // hold the first manager.
    Make();
    t.Tick();
    EXPECT_EQ(AtlasesManager::Instance(), manager);

    // Two records share id 4, OldHangarAtlas and then HangarAtlas; the index keeps the one written
    // last.
    EXPECT_EQ(AtlasesManager::GetAtlasDataById(AtlasId::HangarGui)->name(), "HangarAtlas")
        << "the later record";
    EXPECT_EQ(AtlasesManager::GetAtlasById(AtlasId::HangarGui)->SpriteList(),
              (std::vector<std::string>{"btnBuy", "icoGold"}));
    EXPECT_EQ(AtlasesManager::GetAtlasById(AtlasId::Consumables), nullptr);
    EXPECT_EQ(AtlasesManager::GetAtlasDataByEntity(EntityTypes::money)->name(), "BankAtlas");
    // Bank lists locations 0 and 1, hangar and battle, which makes it permanent; HangarGui lists 0
    // and 2, which does not.
    EXPECT_TRUE(AtlasesManager::GetAtlasById(AtlasId::Bank)->IsPermanent);
    EXPECT_FALSE(AtlasesManager::GetAtlasById(AtlasId::HangarGui)->IsPermanent);

    struct Case {
        int entity;
        AtlasId atlas;
    };
    // Values 0 to 3 have their own atlas. The rest, including the out-of-range -1 and 99, take the
    // default branch.
    for (Case c : {Case{0, AtlasId::Bank}, Case{1, AtlasId::Consumables}, Case{2, AtlasId::PatternIcons},
                   Case{3, AtlasId::DecalIcons}, Case{4, AtlasId::HangarGui}, Case{5, AtlasId::HangarGui},
                   Case{-1, AtlasId::HangarGui}, Case{99, AtlasId::HangarGui}})
        EXPECT_EQ(AtlasesManager::GetAtlasIdForEntity(static_cast<EntityTypes>(c.entity)), c.atlas)
            << c.entity;
}

TEST_F(AtlasesManagerTest, SceneNamesGiveLocationsAndAnUnknownOneIsLoggedAsLoading) {
    struct Case {
        const char* scene;
        GameLocation location;
    };
    engine::testing::LogCapture log;
    for (Case c : {Case{"LoadingSceneSL", GameLocation::Loading}, Case{"Hangar_Winter", GameLocation::Hangar},
                   Case{"scnh_dr_standart", GameLocation::Hangar}, Case{"scnb_desert", GameLocation::Battle},
                   Case{"Battle_Test", GameLocation::Battle}})
        EXPECT_EQ(AtlasesManager::GetSceneLocation(c.scene), c.location) << c.scene;
    // Checked before the unknown name is tried, since that one logs an error.
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(AtlasesManager::GetSceneLocation("hangar_lower"), GameLocation::Loading);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unknown structure of scene name hangar_lower"));
}

TEST_F(AtlasesManagerTest, SceneChangesUnloadAndReloadOnlyTheAtlasesOfTheirLocationThatAreNotPermanent) {
    Make();
    // Bank, old HangarGui, BattleGui, Common, HangarGui.
    Load("scnh_dr_standart");
    EXPECT_EQ(Loaded(), (std::vector<bool>{true, true, true, true, true}));
    Load("scnb_desert");
    // Leaving the hangar clears only the last record. Bank is permanent, and the old HangarGui
    // record is not in the location index, so its flag stays true.
    EXPECT_EQ(Loaded(), (std::vector<bool>{true, true, true, true, false})) << "the hangar left";
    Load("LoadingScene");
    // BattleGui drops out with the battle, while HangarGui returns because it also lists the
    // loading location.
    EXPECT_EQ(Loaded(), (std::vector<bool>{true, true, false, true, true}))
        << "the battle left, loading came";
    // Brings back BattleGui, the one flag still false, without any scene change.
    AtlasesManager::Instance()->LoadAllLocationsAtlases();
    EXPECT_EQ(Loaded(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(AtlasesManagerTest, AtlasTexturesLeaveMemoryWithTheirLocationAndPermanentOnesStay) {
    const std::string texture = R"({"texture": {"width": 4, "height": 4, "fill": [1, 1, 1, 1]}})";
    // Pictures exist for two records only; the file name is the collection name followed by
    // Texture.
    content.Write("resources/BankAtlasTexture.json", texture);
    content.Write("resources/HangarAtlasTexture.json", texture);
    Make();
    Load("scnh_dr_standart");
    const std::vector<Atlas>& atlases = AtlasesManager::Instance()->AtlasesList();
    // These references are taken before the scene change to watch the same two textures
    // afterwards; holding one does not keep the hangar texture alive.
    engine::Ref<engine::Texture2D> bank = atlases[0].texture;
    engine::Ref<engine::Texture2D> hangar = atlases[4].texture;
    ASSERT_TRUE(bank);
    ASSERT_TRUE(hangar);
    EXPECT_FALSE(atlases[2].texture) << "the resources lack it";

    Load("scnb_desert");
    // Bank has to survive this sweep through the Retain made when it was loaded.
    engine::Resources::UnloadUnusedAssets();
    EXPECT_FALSE(hangar) << "the hangar left";
    EXPECT_TRUE(bank) << "permanent, so retained";
    Load("LoadingScene");
    ASSERT_TRUE(atlases[4].texture) << "read again";
    EXPECT_EQ(atlases[4].texture->width(), 4);
    // The same object as at the start, so the permanent texture was never dropped and loaded anew.
    EXPECT_EQ(atlases[0].texture.get(), bank.get());
}

}  // namespace
