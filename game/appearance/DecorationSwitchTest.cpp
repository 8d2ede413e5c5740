/*
 * Builds a mast with two hidden flags and drives DecorationSwitch through valid, negative and too
 * large indices, checking after each call which flag is active and which material its cloth has.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"
#include "game/appearance/DecorationSwitch.h"

namespace {

TEST(DecorationSwitchTest, AVariantShowsWithTheMaterialOnItsWholeHierarchyAndMinusOneShowsNone) {
    engine::testing::TestEngine engine;
    engine::GameObject* mast = engine::GameObject::Create("Mast");
    auto* decorationSwitch = mast->AddComponent<DecorationSwitch>();
    engine::MeshRenderer* cloth[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* flag = engine::GameObject::Create("Flag");
        flag->transform()->SetParent(mast->transform());
        // The flags start hidden, so the switch has to find renderers under inactive objects.
        flag->SetActive(false);
        // The renderer sits on a child, so a lookup on the flag alone would miss it.
        engine::GameObject* part = engine::GameObject::Create("Cloth");
        part->transform()->SetParent(flag->transform());
        cloth[i] = part->AddComponent<engine::MeshRenderer>();
        decorationSwitch->gameObjects.emplace_back(flag);
    }
    engine::Material blue("Decoration/Flag");
    decorationSwitch->Switch(1, &blue);
    EXPECT_FALSE(decorationSwitch->gameObjects[0]->activeSelf());
    EXPECT_TRUE(decorationSwitch->gameObjects[1]->activeSelf());
    EXPECT_EQ(cloth[1]->material(), &blue);
    EXPECT_EQ(cloth[0]->material(), nullptr);

    // The materials are told apart by address, so the equal constructor argument does not matter.
    engine::Material black("Decoration/Flag");
    decorationSwitch->Switch(-1, &black);
    EXPECT_FALSE(decorationSwitch->gameObjects[1]->activeSelf());
    EXPECT_EQ(cloth[1]->material(), &blue) << "no material is set without a variant";
    decorationSwitch->Switch(0, &black);
    EXPECT_TRUE(decorationSwitch->gameObjects[0]->activeSelf());
    EXPECT_EQ(cloth[0]->material(), &black);
    // With two variants the valid indices are 0 and 1, so 7 hides the shown flag and its cloth
    // keeps the black material.
    decorationSwitch->Switch(7, &blue);
    EXPECT_FALSE(decorationSwitch->gameObjects[0]->activeSelf()) << "an index past the end shows none";
    EXPECT_EQ(cloth[0]->material(), &black);
}

}  // namespace
