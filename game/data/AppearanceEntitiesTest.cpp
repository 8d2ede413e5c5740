#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "game/data/AppearanceEntities.h"

namespace {

using Type = DecorationsData::DecorationsType;
using Target = DecorationsData::DecorationsTarget;

class DecorationCollectionDataTest : public ::testing::Test {
protected:
    engine::testing::TestEngine engine;
    engine::testing::TempContent content;

    DecorationCollectionDataTest() {
        for (const char* name : {"Red", "Blue", "Grey", "Default"})
            content.Write(std::string("resources/Decor/") + name + ".asset.json",
                          std::string(R"({"type": "Material", "fields": {"shader": ")") + name + R"("}})");
    }

    static DecorationCollectionData Read(const std::string& lists) {
        std::optional<DecorationCollectionData> collection = DecorationCollectionData::FromDocument(
            "DecorationsCD_Ship",
            R"({"type": "DecorationCollectionData", "decorationsTarget": "tank", "decorationLists": )" +
                lists + "}");
        EXPECT_TRUE(collection);
        return collection ? std::move(*collection) : DecorationCollectionData{};
    }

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
    int32_t index = 99;
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, 3, 0)), "Red") << "any index for a real id";
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, 3, &index)), "Red");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, -1, 5)), "Default");
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, -1, &index)), "none") << "never by index -1";
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, 8, 0)), "none") << "only the first Decal list";
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Decal, 7, &index)), "none") << "a path naming nothing";
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Shader(collection.GetMaterialById(Type::Flag, 3, &index)), "none") << "no Flag list";
    EXPECT_EQ(index, -1);
}

TEST_F(DecorationCollectionDataTest, IdsAreThoseOfZeroAndAboveInListOrderWithRepeats) {
    DecorationCollectionData collection = Read(R"([
        {"decorationsType": "Flag", "decorationListItems": [{"id": 3}, {"id": -1}, {"id": 7}]},
        {"decorationsType": "Camouflage", "decorationListItems": [{"id": 3}, {"id": 4294967299}, "text", {"id": 0}]}])");
    EXPECT_EQ(collection.GetIds(), (std::vector<int32_t>{3, 7, 3, 0}));
    EXPECT_FALSE(DecorationCollectionData::FromDocument("x", R"({"type": "DecorationEntity"})"));
}

}  // namespace
