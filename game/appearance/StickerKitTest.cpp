/*
 * Checks each kind of sticker kit by activating it with several ids and reading back the object's
 * active state, and for the material kits the texture offset as well. The last test builds a small
 * tree of named objects and checks how it is grouped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"
#include "game/appearance/StickerKit.h"

namespace {

// The order of the calls sets the order of the siblings, which the grouping test relies on.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform());
    return child;
}

TEST(StickerKitTest, AKitShowsOnlyForItsOwnDecalAndNeverForNone) {
    engine::testing::TestEngine engine;
    auto* kit = engine::GameObject::Create("Sticker")->AddComponent<StickerKit>();
    kit->id = 3;
    kit->TryActivate(3);
    EXPECT_TRUE(kit->gameObject()->activeSelf());
    kit->TryActivate(4);
    EXPECT_FALSE(kit->gameObject()->activeSelf());
    // With both ids 0 the comparison alone would show the kit, so this reaches the separate test
    // for 0.
    kit->id = 0;
    kit->TryActivate(0);
    EXPECT_FALSE(kit->gameObject()->activeSelf());
}

TEST(StickerKitTest, AnOffsetKitMovesItsOwnMaterialCopyToTheDecalsPicture) {
    engine::testing::TestEngine engine;
    engine::GameObject* object = engine::GameObject::Create("Sticker");
    engine::Material shared("Sticker");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMaterial(&shared);
    auto* kit = object->AddComponent<StickerKitCD>();
    // Id 5 is listed twice on purpose, to show that the search stops at the first entry.
    kit->offsets = {{2, {0.25F, 0}}, {5, {0.5F, 0.5F}}, {5, {0.75F, 0}}};
    kit->TryActivate(5);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(renderer->material()->GetTextureOffset("_MainTex"), engine::Vector2(0.5F, 0.5F)) << "the first";
    EXPECT_EQ(shared.GetTextureOffset("_MainTex"), engine::Vector2()) << "the shared material is not changed";
    // No entry has id 3, so the kit hides although it was shown just before.
    kit->TryActivate(3);
    EXPECT_FALSE(object->activeSelf());
}

TEST(StickerKitTest, ASheetKitPlacesTheCellOfTheDecalAndMakesItsMaterialOnce) {
    engine::testing::TestEngine engine;
    engine::GameObject* object = engine::GameObject::Create("Sticker");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    auto* kit = object->AddComponent<StickerKitSL>();
    kit->unlitDiffuseCutoutReference = "Unlit/Cutout";
    struct Case {
        int32_t sticker;
        engine::Vector2 offset;
    };
    // The renderer starts without a material, so this first call has to make one. Its name then
    // carries the 6.
    kit->TryActivate(6);
    engine::Material* made = renderer->material();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Material_sticker_SL_6") << "made outside the hangar";
    EXPECT_EQ(made->shaderName(), "Unlit/Cutout");
    EXPECT_EQ(made->GetTextureScale("_MainTex"), engine::Vector2(1.5F, 1.5F));
    // On the default 4 by 4 grid sticker 6 has n = 5, so column 1 and row 1, and the offset is (0
    // + 0.25, 0.5 - 0.25). Sticker 16 has n = 15, so column 3 and row 3, which gives (0.75,
    // -0.25). Quarters are exact in a float, so plain equality works.
    for (const Case& c :
         {Case{1, {0, 0.5F}}, Case{6, {0.25F, 0.25F}}, Case{16, {0.75F, -0.25F}}, Case{7, {0.5F, 0.25F}}}) {
        kit->TryActivate(c.sticker);
        EXPECT_EQ(renderer->material(), made) << "reused for " << c.sticker;
        EXPECT_EQ(made->GetTextureOffset("_MainTex"), c.offset) << c.sticker;
        EXPECT_TRUE(object->activeSelf());
    }
    kit->TryActivate(0);
    EXPECT_FALSE(object->activeSelf());
}

TEST(StickerKitTest, GroupsAreTheObjectsNamedAfterOneDecalInEitherCase) {
    engine::testing::TestEngine engine;
    engine::GameObject* root = engine::GameObject::Create("Ship");
    engine::GameObject* body = Child(root, "Body");
    engine::GameObject* hull = Child(body, "Obves_Stickers_2");
    engine::GameObject* mesh = Child(root, "mesh_stickers_2");
    engine::GameObject* seven = Child(body, "Stickers_7");
    // In turn: no number, text after the number, no "_" at all, and a number with a letter behind
    // it.
    for (const char* ignored : {"Stickers_x", "Stickers_2_left", "Stickers", "tickers_3a"})
        Child(body, ignored);
    // The walk finishes Body before it reaches mesh_stickers_2, so group 7 is met in between, yet
    // the mesh still joins the earlier group 2.
    std::vector<StickerKitGH> groups = StickerKitGH::ParseList(root->transform());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id, 2);
    ASSERT_EQ(groups[0].transforms.size(), 2u);
    EXPECT_EQ(groups[0].transforms[0].get(), hull->transform());
    EXPECT_EQ(groups[0].transforms[1].get(), mesh->transform());
    EXPECT_EQ(groups[1].id, 7);
    // Each group switches only its own objects, so all of them must be told for the old decal to
    // disappear.
    for (const StickerKitGH& group : groups)
        group.TryActivate(7);
    EXPECT_FALSE(hull->activeSelf());
    EXPECT_FALSE(mesh->activeSelf());
    EXPECT_TRUE(seven->activeSelf());
    for (const StickerKitGH& group : groups)
        group.TryActivate(0);
    EXPECT_FALSE(seven->activeSelf());
}

}  // namespace
