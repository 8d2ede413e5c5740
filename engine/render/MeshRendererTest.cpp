/*
 * Checks how a renderer keeps the material a slot was given apart from the copy it draws with, and
 * how a document fills the slots, the box and the shadow flags. Renderers are made in code, with
 * materials that live on the test's stack, or from JSON written to temporary content, loaded as a
 * template and instantiated. Expectations compare pointers where it matters whether two renderers
 * share a material, and property values where it matters that a change stayed local.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/scene/Document.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

TEST(MeshRendererTest, ADocumentGivesTheMeshItsBoxAndEachCopyAMaterialOfItsOwn) {
    testing::TestEngine t;
    testing::TempContent content;
    // With "shader" and "color" in place of "material" the first slot's material belongs to the
    // renderer, so two instances of this template must not end up with the same pointer.
    content.Write("resources/Grid.json", R"({"name": "Grid", "position": [10, 0, 0], "scale": [2, 1, 1],
        "components": [{"type": "MeshRenderer", "fields": {"meshCenter": [0, 1, 0], "meshSize": [100, 2, 50],
          "shader": "Unlit/Transparent", "color": [0.2, 0.4, 0.6, 0.8]}}]})");
    Template* grid = Resources::Load<Template>("Grid");
    ASSERT_NE(grid, nullptr);
    MeshRenderer* first = Instantiate(grid)->GetComponent<MeshRenderer>();
    MeshRenderer* second = Instantiate(grid)->GetComponent<MeshRenderer>();
    ASSERT_NE(first->material(), nullptr);
    ASSERT_NE(second->material(), nullptr);
    EXPECT_NE(first->material(), second->material());
    EXPECT_EQ(second->material()->shaderName(), "Unlit/Transparent");
    // Changing the first instance's colour and then reading the second's shows that the two share
    // no property storage either.
    first->material()->SetColor("_Color", Color(1, 0, 0, 0));
    EXPECT_EQ(second->material()->GetColor("_Color"), Color(0.2F, 0.4F, 0.6F, 0.8F));

    // The object is scaled by (2, 1, 1) and moved by (10, 0, 0). The centre (0, 1, 0) lands on
    // (10, 1, 0), and the half size (50, 1, 25) grows to (100, 1, 25).
    const Bounds world = second->WorldBounds();
    EXPECT_EQ(world.center(), Vector3(10, 1, 0));
    EXPECT_EQ(world.extents(), Vector3(100, 1, 25));
}

TEST(MeshRendererTest, ARendererTakesACopyOfASharedMaterialOnceAndLeavesTheSharedOneAlone) {
    testing::TestEngine t;
    // The test owns this material and the renderers only refer to it; it has to outlive the
    // checks, since a destroyed material reads as none.
    Material shared("Opaque/Hull");
    shared.SetFloat("_Damage", 0.25F);
    auto* first = GameObject::Create("First")->AddComponent<MeshRenderer>();
    auto* second = GameObject::Create("Second")->AddComponent<MeshRenderer>();
    first->SetMaterial(&shared);
    second->SetMaterial(&shared);
    // The copy starts with the shared material's values, so `_Damage` is 0.25 in both until one of
    // them is written.
    Material* own = first->OwnMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(first->OwnMaterial(), own) << "made once";
    EXPECT_EQ(first->material(), own);
    EXPECT_FLOAT_EQ(own->GetFloat("_Damage"), 0.25F);
    // From here the values part: 0.9 in the copy, 0.25 in the shared material, which the second
    // renderer still draws with.
    own->SetFloat("_Damage", 0.9F);
    EXPECT_FLOAT_EQ(shared.GetFloat("_Damage"), 0.25F);
    EXPECT_EQ(second->material(), &shared);
    // A renderer that was given nothing has no slots, so there is nothing to copy and asking makes
    // no slot.
    EXPECT_EQ(GameObject::Create("Bare")->AddComponent<MeshRenderer>()->OwnMaterial(), nullptr);
}

TEST(MeshRendererTest, ARendererGivenNoMeshOrMaterialCoversItsPositionOnly) {
    testing::TestEngine t;
    GameObject* object = GameObject::Create("Plain");
    object->transform()->SetPosition(Vector3(1, 2, 3));
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->material(), nullptr);
    // Without a mesh the box has no extent, so placing it in the world leaves just the object's
    // position.
    EXPECT_EQ(renderer->WorldBounds(), Bounds(Vector3(1, 2, 3), Vector3(0, 0, 0)));
}

TEST(MeshRendererTest, EachSlotTakesItsOwnCopyOnceAndAnEmptySlotStaysEmpty) {
    testing::TestEngine t;
    Material hull("Opaque/Hull");
    hull.SetName("Hull");
    Material deck("Opaque/Deck");
    deck.SetName("Deck");
    auto* renderer = GameObject::Create("Ship")->AddComponent<MeshRenderer>();
    auto* other = GameObject::Create("Other")->AddComponent<MeshRenderer>();
    // The null in the middle counts as a slot. Were it skipped, the deck would move from slot 2 to
    // slot 1 and be drawn on the wrong submesh.
    renderer->SetSharedMaterials({&hull, nullptr, &deck});
    other->SetSharedMaterials({&hull, &deck});
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<Material*>{&hull, nullptr, &deck}));
    EXPECT_EQ(renderer->material(), &hull);

    const std::vector<Material*> own = renderer->materials();
    ASSERT_EQ(own.size(), 3U);
    ASSERT_NE(own[0], nullptr);
    ASSERT_NE(own[2], nullptr);
    EXPECT_EQ(own[1], nullptr);
    EXPECT_EQ(own[0]->name(), "Hull (Instance)");
    EXPECT_EQ(own[2]->name(), "Deck (Instance)");
    // Vectors of pointers compare by address, so equality here means the same copies came back,
    // not equal new ones.
    EXPECT_EQ(renderer->materials(), own) << "made once";
    EXPECT_EQ(renderer->OwnMaterial(), own[0]) << "the single-material form is the first slot";
    // Making copies changes what the slots draw with, not what they were given.
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<Material*>{&hull, nullptr, &deck}));
    own[2]->SetFloat("_Damage", 0.9F);
    // The deck never had this property, so finding it there would mean that the write to the copy
    // had reached the shared material.
    EXPECT_FALSE(deck.HasProperty("_Damage"));
    EXPECT_EQ(other->sharedMaterials(), (std::vector<Material*>{&hull, &deck}));

    // The first slot alone changes through the single-material form.
    renderer->SetMaterial(&deck);
    // Slot 0 now names the deck, while the empty slot 1 and the deck in slot 2 stay as they were.
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<Material*>{&deck, nullptr, &deck}));
    auto* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_TRUE(bare->materials().empty());
    bare->SetMaterial(&hull);
    EXPECT_EQ(bare->sharedMaterials(), std::vector<Material*>{&hull});
}

TEST(MeshRendererTest, CopiesGivenBackInAnotherOrderStayAliveWhenTheSlotsCopyAgain) {
    testing::TestEngine t;
    Material hull("Opaque/Hull");
    Material deck("Opaque/Deck");
    auto* renderer = GameObject::Create("Ship")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({&hull, &deck});
    const std::vector<Material*> own = renderer->materials();
    // Each slot is now given the copy that the other one made, so the renderer owns materials that
    // its own slots also name as given.
    renderer->SetSharedMaterials({own[1], own[0]});
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<Material*>{own[1], own[0]}));
    // Copying again replaces the copy kept for each slot index. The one replaced at slot 0 is what
    // slot 1 was given, so freeing it at that point would leave slot 1 without a source.
    const std::vector<Material*> again = renderer->materials();
    ASSERT_EQ(again.size(), 2U);
    ASSERT_NE(again[0], nullptr);
    ASSERT_NE(again[1], nullptr);
    // The shaders have changed places, which shows that the new copies were made from the swapped
    // materials.
    EXPECT_EQ(again[0]->shaderName(), "Opaque/Deck");
    EXPECT_EQ(again[1]->shaderName(), "Opaque/Hull");
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<Material*>{own[1], own[0]}))
        << "the copies given as slots' materials were not freed";
}

TEST(MeshRendererTest, ADocumentGivesEverySlotAndTheShadowFlagsToEachCopy) {
    testing::TestEngine t;
    testing::TempContent content;
    content.Write("resources/Materials/Hull.asset.json",
                  R"({"type": "Material", "fields": {"shader": "Opaque/Hull"}})");
    content.Write("resources/Materials/Deck.asset.json",
                  R"({"type": "Material", "fields": {"shader": "Opaque/Deck"}})");
    // "material" fills slot 0 and "otherMaterials" counts on from slot 1: the empty name leaves
    // slot 1 without a material and the deck goes to slot 2.
    content.Write("resources/Ship.json", R"({"name": "Ship", "components": [{"type": "MeshRenderer",
        "fields": {"material": "Materials/Hull", "otherMaterials": ["", "Materials/Deck"],
                   "castShadows": false}}]})");
    content.Write("resources/Plain.json", R"({"name": "Plain", "components": [{"type": "MeshRenderer"}]})");
    Template* ship = Resources::Load<Template>("Ship");
    ASSERT_NE(ship, nullptr);
    // Loading by the same path gives the very asset that the slots refer to, so the lists below
    // can be compared by pointer.
    auto* hull = DataAssets::Load<Material>("Materials/Hull");
    auto* deck = DataAssets::Load<Material>("Materials/Deck");
    MeshRenderer* first = Instantiate(ship)->GetComponent<MeshRenderer>();
    // This one is instantiated from a live object instead of the template; the slots and flags
    // must come through both ways.
    MeshRenderer* copy = Instantiate(first->gameObject())->GetComponent<MeshRenderer>();
    for (MeshRenderer* renderer : {first, copy}) {
        EXPECT_EQ(renderer->sharedMaterials(), (std::vector<Material*>{hull, nullptr, deck}));
        EXPECT_FALSE(renderer->castShadows());
        // The document does not mention this flag, so it keeps its default.
        EXPECT_TRUE(renderer->receiveShadows());
    }
    MeshRenderer* plain = Instantiate(Resources::Load<Template>("Plain"))->GetComponent<MeshRenderer>();
    EXPECT_TRUE(plain->castShadows());
    EXPECT_TRUE(plain->sharedMaterials().empty());
}

}  // namespace
}  // namespace engine
