/*
 * Follows decoration collections and camouflage records from JSON text to the material or texture
 * they hand out. The collection tests write small material assets to temporary content, parse a
 * collection that names them and tell the materials apart by shader name. A PatternTextureParams
 * is built from an id alone, so the record tests first put its asset into the shared
 * GameData::patternEntities map, and they reset GameData to keep entries from reaching other
 * tests. The last test reads the bundle's own pattern files in place of made-up ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/object/Scene.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "game/data/AppearanceEntities.h"
#include "game/data/GameData.h"

namespace {

using Type = DecorationsData::DecorationsType;
using Target = DecorationsData::DecorationsTarget;

// Each material's shader bears the name of its asset, so a shader name shows which list entry a
// lookup chose.
class DecorationCollectionDataTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the engine is there before the
    // content and outlives it.
    engine::testing::TestEngine engine;
    engine::testing::TempContent content;

    DecorationCollectionDataTest() {
        // "Missing" is left out on purpose: one list entry names it to stand for a path without a
        // material.
        for (const char* name : {"Red", "Blue", "Grey", "Default"})
            content.Write(std::string("resources/Decor/") + name + ".asset.json",
                          std::string(R"({"type": "Material", "fields": {"shader": ")") + name + R"("}})");
    }

    // Takes the JSON array of lists alone and wraps it in a document. The target is written in
    // lower case, so a check against Target::Tank also covers reading the name without regard to
    // case.
    static DecorationCollectionData Read(const std::string& lists) {
        std::optional<DecorationCollectionData> collection = DecorationCollectionData::FromDocument(
            "DecorationsCD_Ship",
            R"({"type": "DecorationCollectionData", "decorationsTarget": "tank", "decorationLists": )" +
                lists + "}");
        // ASSERT_TRUE works only in functions returning void, so a failed parse is recorded here
        // and the caller goes on with an empty collection.
        EXPECT_TRUE(collection);
        return collection ? std::move(*collection) : DecorationCollectionData{};
    }

    // A null material becomes "none", a name that none of the written shaders has, so it can't be
    // mistaken for a found one.
    static std::string Shader(const engine::Material* material) {
        return material ? material->shaderName() : "none";
    }
};

TEST_F(DecorationCollectionDataTest, LookupsTakeTheFirstListOfTheTypeAndItsFirstEntryOfTheId) {
    DecorationCollectionData collection = Read(R"([
        {"decorationsType": "Decal", "decorationListItems": [
            {"id": 3, "associatedIndex": 2, "material": "Decor/Red"},
            {"id": 3, "associatedIndex": 4, "material": "Decor/Blue"},
            {"id": -1, "associatedIndex": 5, "material": "Decor/Default"},
            {"id": 7, "associatedIndex": 1, "material": "Decor/Missing"}]},
        {"decorationsType": 2, "decorationListItems": [{"id": 8, "associatedIndex": 0, "material": "Decor/Grey"}]}])");
    EXPECT_EQ(collection.decorationsTarget, Target::Tank);
    // No entry has the index 99, so the 2 expected below can only have been written by the lookup.
    int32_t index = 99;
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, 3, 0)), "Red") << "any index for a real id";
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, 3, &index)), "Red");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, -1, 5)), "Default");
    // The index goes in as 2, left by the lookup of id 3. The entry of id -1 has index 5 and is
    // not reached this way, so the index comes back as -1.
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, -1, &index)), "none") << "never by index -1";
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, 8, 0)), "none") << "only the first Decal list";
    // The entry is found but its material isn't, so the index still becomes 1. A null material
    // alone therefore doesn't mean that the id is absent; the index tells the two cases apart.
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, 7, &index)), "none") << "a path naming nothing";
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Flag, 3, &index)), "none") << "no Flag list";
    EXPECT_EQ(index, -1);
}

TEST_F(DecorationCollectionDataTest, AMaterialLetGoOfBetweenScenesIsLoadedAgain) {
    DecorationCollectionData collection = Read(R"([
        {"decorationsType": "Flag", "decorationListItems": [{"id": 5, "associatedIndex": 0, "material": "Decor/Blue"}]}])");
    // Loads the material into the entry. Without this first success the second lookup would prove
    // nothing about loading again, hence the ASSERT.
    ASSERT_EQ(Shader(collection.GetMaterialById(Type::Flag, 5, 0)), "Blue");
    // Does directly what a scene change would do to a material that no renderer holds.
    engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Flag, 5, 0)), "Blue") << "no renderer held it";
}

TEST_F(DecorationCollectionDataTest, IdsAreThoseOfZeroAndAboveInListOrderWithRepeats) {
    // 4294967299 is 2^32 + 3: cut to 32 bits it would pass for another 3, so the expected list
    // also shows that it is dropped and not wrapped. The bare "text" is no item and is passed over
    // without losing the 0 after it.
    DecorationCollectionData collection = Read(R"([
        {"decorationsType": "Flag", "decorationListItems": [{"id": 3}, {"id": -1}, {"id": 7}]},
        {"decorationsType": "Camouflage", "decorationListItems": [{"id": 3}, {"id": 4294967299}, "text", {"id": 0}]}])");
    EXPECT_EQ(collection.GetIds(), (std::vector<int32_t>{3, 7, 3, 0}));
    EXPECT_FALSE(DecorationCollectionData::FromDocument("x", R"({"type": "DecorationEntity"})"));
}

TEST(PatternTextureParamsTest, TheRecordTakesItsAssetsColoursScalesAndTextureName) {
    GameData::ResetForTests();
    // Must be listening before the records are built, because a missing texture path is logged
    // during construction.
    engine::testing::LogCapture log;
    // Asset 7 sets every member the record reads, 8 has only a path with two dots in its file
    // name, and 9 has no path at all.
    for (auto [id, document] : std::initializer_list<std::pair<int32_t, const char*>>{
             {7, R"({"type": "PatternEntity", "texturePath": {"assetPath": "Assets/Art/Masks/camo_07.png"},
                     "colors": [{"propertyKey": "_Color1", "color": [1, 0, 0, 1]}, {"propertyKey": "_Color3"}],
                     "scale": [1.5, 1.5], "scales": [{"vehicleId": 3, "scale": [2, 2]}, {"vehicleId": 5, "scale": [3, 3]},
                                                    {"vehicleId": 3, "scale": [4, 4]}]})"},
             {8, R"({"type": "PatternEntity", "texturePath": {"assetPath": "Masks/mask.two.png"}})"},
             {9, R"({"type": "PatternEntity"})"}}) {
        std::optional<PatternEntity> entity =
            PatternEntity::FromDocument("Pattern_" + std::to_string(id), document);
        ASSERT_TRUE(entity);
        GameData::patternEntities->insert_or_assign(id, std::move(*entity));
    }
    PatternTextureParams seven(7);
    ASSERT_EQ(seven.PropertyKeysToColors.size(), 2u);
    EXPECT_EQ(seven.PropertyKeysToColors[0],
              (std::pair<std::string, engine::Color>{"_Color1", {1, 0, 0, 1}}));
    EXPECT_EQ(seven.PropertyKeysToColors[1].second, engine::Color(1, 1, 1, 1)) << "white without a colour";
    // Vehicle 4 has no pair of its own, so the asset's scale of 1.5 applies.
    EXPECT_EQ(seven.GetScale(4), engine::Vector2(1.5F, 1.5F));
    EXPECT_EQ(seven.GetScale(5), engine::Vector2(3, 3));
    EXPECT_EQ(seven.GetScale(3), engine::Vector2(4, 4)) << "the later pair of a vehicle";
    // "Assets/Art/Masks/camo_07.png" loses its folders, then everything from the first dot. For
    // asset 8 "mask.two.png" is cut at the first dot too, not the last, which gives "mask".
    EXPECT_EQ(seven.TextureName(), "camo_07");
    EXPECT_EQ(PatternTextureParams(8).TextureName(), "mask");
    EXPECT_EQ(PatternTextureParams(8).PropertyKeysToColors.size(), 3u)
        << "the three white colours by default";
    // Has to come before record 9 is built, since that one logs an error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    PatternTextureParams nine(9);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Texture mask of pattern Pattern_9 not found!"));
    GameData::ResetForTests();
}

// The mask is loaded once from the class's bundle and shared by the record's copies; a release or a scene
// unload forgets it, and the next use loads it again.
TEST(PatternTextureParamsTest, TheMaskIsLoadedOnceUntilItIsReleasedOrTheSceneUnloads) {
    engine::testing::TestEngine t;
    GameData::ResetForTests();
    // The hook is static and outlives the test, so its former value is kept and put back at the
    // end.
    auto saved = AbstractBodyKitPatternTextureParams::loadGameTexture.Get();
    std::vector<std::string> loads;
    std::unique_ptr<engine::Texture2D> picture = engine::Texture2D::Create(1, 1);
    // Calls `done` before returning, which lets the helper below return the texture straight away.
    AbstractBodyKitPatternTextureParams::loadGameTexture =
        [&](const std::string& bundle, const std::string& name, const engine::Object*,
            AbstractBodyKitPatternTextureParams::TextureLoaded done) {
            loads.push_back(bundle + "/" + name);
            done(picture.get());
        };
    for (auto [id, path] : {std::pair{1, "Assets/Art/Masks/camo_01.png"}, {2, ""}}) {
        PatternEntity entity;
        entity.name = "Pattern_" + std::to_string(id);
        entity.texturePath.assetPath = path;
        GameData::patternEntities->insert_or_assign(id, entity);
    }
    PatternTextureParams record(1);
    engine::Texture2D* got = nullptr;
    // Clears the result first, so that a callback that never runs shows as null and not as the
    // texture of an earlier call.
    const auto get = [&](AbstractBodyKitPatternTextureParams& params) {
        got = nullptr;
        params.GetTextureMask(nullptr, [&](engine::Texture2D* texture) { got = texture; });
        return got;
    };
    EXPECT_EQ(get(record), picture.get());
    // Copied after the load: the copy points to the same held mask, so its request adds no second
    // entry to `loads`.
    PatternTextureParams copy = record;
    EXPECT_EQ(get(copy), picture.get());
    EXPECT_EQ(loads, std::vector<std::string>{"patterns/camo_01"});
    record.UnloadTexture();
    EXPECT_EQ(copy.TextureMask(), nullptr);
    get(record);
    // The record has no tie to this scene; the unload of any scene drops the mask. The unload is
    // asynchronous, so the ticks let it finish before the check.
    engine::SceneManager::UnloadSceneAsync(engine::SceneManager::CreateScene("Shown")->name());
    t.Tick(2);
    EXPECT_EQ(record.TextureMask(), nullptr) << "each scene loads the masks it shows";
    // One load at first and one after UnloadTexture; asking TextureMask for the held mask loads
    // nothing.
    EXPECT_EQ(loads.size(), 2u);
    PatternTextureParams pathless(2);
    EXPECT_EQ(get(pathless), nullptr);
    EXPECT_EQ(loads.size(), 2u) << "an asset without a texture path loads nothing";
    // The lambda refers to locals of this test, so it must be out of the hook before they are
    // destroyed.
    AbstractBodyKitPatternTextureParams::loadGameTexture = saved;
    GameData::ResetForTests();
}

TEST(PatternTextureParamsTest, EveryCamouflageOfTheBundleHasAMaskPictureOfThreeChannels) {
    engine::testing::TestEngine engine;
    for (int32_t id : {1, 2, 3, 4, 11}) {
        std::string document;
        ASSERT_TRUE(engine::Content::ReadFile(
            "bundles/Android/deepreign/patterns/Pattern_" + std::to_string(id) + ".json", document));
        std::optional<PatternEntity> entity =
            PatternEntity::FromDocument("Pattern_" + std::to_string(id), document);
        ASSERT_TRUE(entity);
        GameData::patternEntities->insert_or_assign(id, std::move(*entity));
        // The picture lies beside its pattern in the bundle, under the name the record derives
        // from the texture path.
        const std::string name = PatternTextureParams(id).TextureName();
        std::string picture;
        ASSERT_TRUE(
            engine::Content::ReadFile("bundles/Android/deepreign/patterns/" + name + ".json", picture))
            << name;
        std::unique_ptr<engine::Texture2D> mask = engine::Texture2D::Parse(name, picture);
        ASSERT_NE(mask, nullptr) << name;
        // Each flag stays set once some pixel passes one half in its channel; the three may come
        // from different pixels. A channel that never does would leave its colour off the model.
        bool channels[3] = {};
        for (int y = 0; y < mask->height(); ++y) {
            for (int x = 0; x < mask->width(); ++x) {
                const engine::Color pixel = mask->GetPixel(x, y);
                channels[0] = channels[0] || pixel.r > 0.5F;
                channels[1] = channels[1] || pixel.g > 0.5F;
                channels[2] = channels[2] || pixel.b > 0.5F;
            }
        }
        EXPECT_TRUE(channels[0] && channels[1] && channels[2]) << name << " paints all three colours";
    }
    GameData::ResetForTests();
}

}  // namespace
