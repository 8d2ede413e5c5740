#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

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
    first->material()->SetColor("_Color", Color(1, 0, 0, 0));
    EXPECT_EQ(second->material()->GetColor("_Color"), Color(0.2F, 0.4F, 0.6F, 0.8F));

    const Bounds world = second->WorldBounds();
    EXPECT_EQ(world.center(), Vector3(10, 1, 0));
    EXPECT_EQ(world.extents(), Vector3(100, 1, 25));
}

TEST(MeshRendererTest, ARendererTakesACopyOfASharedMaterialOnceAndLeavesTheSharedOneAlone) {
    testing::TestEngine t;
    Material shared("Opaque/Hull");
    shared.SetFloat("_Damage", 0.25F);
    auto* first = GameObject::Create("First")->AddComponent<MeshRenderer>();
    auto* second = GameObject::Create("Second")->AddComponent<MeshRenderer>();
    first->SetMaterial(&shared);
    second->SetMaterial(&shared);
    Material* own = first->OwnMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(first->OwnMaterial(), own) << "made once";
    EXPECT_EQ(first->material(), own);
    EXPECT_FLOAT_EQ(own->GetFloat("_Damage"), 0.25F);
    own->SetFloat("_Damage", 0.9F);
    EXPECT_FLOAT_EQ(shared.GetFloat("_Damage"), 0.25F);
    EXPECT_EQ(second->material(), &shared);
    EXPECT_EQ(GameObject::Create("Bare")->AddComponent<MeshRenderer>()->OwnMaterial(), nullptr);
}

TEST(MeshRendererTest, ARendererGivenNoMeshOrMaterialCoversItsPositionOnly) {
    testing::TestEngine t;
    GameObject* object = GameObject::Create("Plain");
    object->transform()->SetPosition(Vector3(1, 2, 3));
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->material(), nullptr);
    EXPECT_EQ(renderer->WorldBounds(), Bounds(Vector3(1, 2, 3), Vector3(0, 0, 0)));
}

}  // namespace
}  // namespace engine
