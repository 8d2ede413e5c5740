/*
 * Checks how paint spreads from a model's main mesh to its distance meshes, on a model built mesh
 * by mesh. Each mesh gets its own material copy up front, so a test can paint one of them, call
 * CopyToDistanceCopies and read the others through the pointers it kept.
 */
#include "game/appearance/drawing/MaskPaint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"

namespace {

// A ship model in a running engine, its meshes sharing the masked or the plain material.
struct Model {
    // First member, so the engine runs before the root object is created and outlives the
    // materials.
    engine::testing::TestEngine t;
    engine::Material masked{"Opaque/Camouflage Mask"};
    engine::Material plain{"Opaque"};
    engine::GameObject* root = engine::GameObject::Create("Ship");

    Model() {
        // Gives the masked material its mask property, though still empty. The plain one never
        // gets it, and that is what makes CopyToDistanceCopies skip it.
        masked.SetTexture("_MaskTex", nullptr);
        masked.SetColor("_Color1", engine::Color(1, 1, 1, 1));
        plain.SetColor("_Color", engine::Color(0, 0, 0, 1));
    }
    // Returns the renderer's own copy and not the shared material. The copy is made once, so this
    // pointer stays the one that the code under test later changes.
    engine::Material* Mesh(const std::string& name, engine::Material& material) {
        engine::GameObject* object = engine::GameObject::Create(name, root->transform());
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetMaterial(&material);
        return renderer->OwnMaterial();
    }
};

TEST(MaskPaint, DistanceCopiesTakeTheFirstMainMaterialsPaintAndTheGivenScale) {
    // A new model for each round: otherwise the 4 by 4 tiling of the first would still be on the
    // copies when the second expects 1 by 1.
    for (const bool scaled : {true, false}) {
        Model model;
        engine::Material* main = model.Mesh("Hull_LOD0", model.masked);
        engine::Material* near = model.Mesh("Hull_LOD1", model.masked);
        engine::Material* far = model.Mesh("Hull_LOD2", model.masked);
        engine::Material* mast = model.Mesh("Mast_LOD1", model.plain);
        std::unique_ptr<engine::Texture2D> mask = engine::Texture2D::Create(2, 2);
        // Painted after all copies exist, so the distance meshes can have this paint only through
        // the call below.
        main->SetTexture("_MaskTex", mask.get());
        main->SetColor("_Color1", engine::Color(0.5F, 0, 0, 1));
        main->SetColor("_Color3", engine::Color(0, 0, 0.25F, 1));

        MaskPaint::CopyToDistanceCopies(*model.root,
                                        scaled ? std::optional(engine::Vector2(4, 4)) : std::nullopt);
        for (engine::Material* copy : {near, far}) {
            EXPECT_EQ(copy->GetTexture("_MaskTex"), mask.get());
            EXPECT_EQ(copy->GetColor("_Color1"), engine::Color(0.5F, 0, 0, 1));
            EXPECT_EQ(copy->GetColor("_Color3"), engine::Color(0, 0, 0.25F, 1));
            EXPECT_EQ(copy->GetTextureScale("_MaskTex"),
                      scaled ? engine::Vector2(4, 4) : engine::Vector2(1, 1));
        }
        // Its name marks it as a distance mesh, so only the absent mask property keeps it out.
        EXPECT_FALSE(mast->HasProperty("_MaskTex")) << "a mesh without a mask is no copy to paint";
        EXPECT_EQ(main->GetTextureScale("_MaskTex"), engine::Vector2(1, 1))
            << "the model keeps its own scale";
    }
}

TEST(MaskPaint, AModelOfDistanceCopiesOnlyLeavesThemAsTheyAre) {
    Model model;
    engine::Material* copy = model.Mesh("Hull_LOD1", model.masked);
    // A scale is passed on purpose: with no main mesh the function returns before it applies even
    // that.
    MaskPaint::CopyToDistanceCopies(*model.root, engine::Vector2(4, 4));
    EXPECT_EQ(copy->GetColor("_Color1"), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(copy->GetTextureScale("_MaskTex"), engine::Vector2(1, 1));
}

}  // namespace
