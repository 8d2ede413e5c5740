/*
 * Checks that a container swaps shared materials for its own copies slot by slot, and that a
 * waking manager empties the registry. The fixture owns the source materials and a root object;
 * the container tests hang renderers under that root, add the container and then ask it for
 * materials. The first request that finds a material makes the copies, so the parts must be in
 * place before it. The returned pointers are then compared with what the renderers hold, the
 * copies standing in the order their sources were found.
 */
#include "game/effects/MaterialsContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;

class MaterialsContainerTest : public ::testing::Test {
protected:
    // The fixture keeps ownership and hands out a bare pointer. That pointer stays good while the
    // list grows, since growth moves the owning pointers and not the materials.
    Material* Make(const std::string& name, const std::string& shader = "Opaque/Hull") {
        auto& material = owned.emplace_back(std::make_unique<Material>(shader));
        material->SetName(name);
        return material.get();
    }
    // The part must sit under the root for the container to find it. A null in the slots is an
    // empty slot.
    MeshRenderer* Part(const std::string& name, std::vector<Material*> slots) {
        GameObject* part = GameObject::Create(name);
        part->transform()->SetParent(root->transform(), false);
        auto* renderer = part->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials(slots);
        return renderer;
    }

    // Declared first, so it is built before the members below and destroyed after them.
    engine::testing::TestEngine t;
    // Must stay above the two materials: members are initialised in declaration order, and their
    // initialisers append to this list.
    std::vector<std::unique_ptr<Material>> owned;
    Material* hull = Make("Hull");
    Material* glass = Make("Glass", "Transparent/Glass");
    GameObject* root = GameObject::Create("Ship");
};

TEST_F(MaterialsContainerTest, EveryRendererUnderTheObjectDrawsWithTheContainersOwnCopies) {
    MeshRenderer* bow = Part("Bow", {hull});
    MeshRenderer* stern = Part("Stern", {hull, nullptr});
    MeshRenderer* bridge = Part("Bridge", {glass});
    bridge->gameObject()->SetActive(false);
    MeshRenderer* flag = Part("Flag", {hull});
    flag->gameObject()->SetTag(std::string(MaterialsContainer::IGNORE_MATERIAL_TAG));
    auto* container = root->AddComponent<MaterialsContainer>();

    // Three filled slots on untagged renderers, two of Hull and one of Glass, give two copies.
    const std::vector<Material*> copies = container->Materials();

    ASSERT_EQ(copies.size(), 2U);
    ASSERT_EQ(container->sharedMaterials.size(), 2U);
    EXPECT_EQ(container->sharedMaterials[0].get(), hull);
    EXPECT_EQ(container->sharedMaterials[1].get(), glass);
    EXPECT_EQ(copies[0]->name(), "Hull");
    EXPECT_EQ(copies[1]->name(), "Glass");
    EXPECT_NE(copies[0], hull);
    EXPECT_EQ(bow->sharedMaterial(), copies[0]);
    EXPECT_EQ(stern->sharedMaterial(), copies[0]);
    // Inactive renderers are included; tagged ones keep the shared material, which nothing changed.
    EXPECT_EQ(bridge->sharedMaterial(), copies[1]);
    EXPECT_EQ(flag->sharedMaterial(), hull);
    // The tagged flag counts among the four renderers but is left out of the map, where Hull lists
    // only bow and stern.
    EXPECT_EQ(container->renderers.size(), 4U);
    ASSERT_TRUE(container->renderersBySharedMaterials);
    EXPECT_EQ(container->renderersBySharedMaterials->at(hull).size(), 2U);

    copies[0]->SetFloat("_Damage", 1.0F);
    EXPECT_EQ(hull->GetFloat("_Damage"), 0.0F);
    // Initialised once: later requests hand out the same copies.
    EXPECT_EQ(container->Materials(), copies);
}

TEST_F(MaterialsContainerTest, ARendererWithSeveralMaterialsGetsEachCopyInItsSourcesSlot) {
    MeshRenderer* mast = Part("Mast", {hull, nullptr, glass});
    MeshRenderer* twice = Part("Twice", {glass, glass});
    auto* container = root->AddComponent<MaterialsContainer>();

    const std::vector<Material*> copies = container->Materials();

    ASSERT_EQ(copies.size(), 2U);
    // The empty middle slot stays empty, so Glass's copy keeps index 2 and does not move up.
    EXPECT_EQ(mast->sharedMaterials(), (std::vector<Material*>{copies[0], nullptr, copies[1]}));
    EXPECT_EQ(twice->sharedMaterials(), (std::vector<Material*>{copies[1], copies[1]}));
    // One slot on the mast and two on the other part make three entries, the same renderer being
    // listed twice.
    EXPECT_EQ(container->renderersBySharedMaterials->at(glass).size(), 3U);
}

TEST_F(MaterialsContainerTest, CopiesAreHandedOutByShader) {
    Part("Bow", {hull});
    Part("Bridge", {glass});
    auto* container = root->AddComponent<MaterialsContainer>();

    const auto glasses = container->GetMaterials("Transparent/Glass");
    ASSERT_EQ(glasses.size(), 1U);
    EXPECT_EQ(glasses[0]->name(), "Glass");
    EXPECT_TRUE(container->GetMaterials("Opaque/Deck").empty());
}

TEST_F(MaterialsContainerTest, AnObjectWithoutMaterialsLooksAgainOnEveryRequest) {
    auto* container = root->AddComponent<MaterialsContainer>();
    EXPECT_TRUE(container->GetMaterials("Opaque/Hull").empty());
    Part("Empty", {nullptr});
    EXPECT_TRUE(container->Materials().empty());
    // Finding nothing leaves both optionals unset, so the next request searches again and picks up
    // the late part.
    EXPECT_FALSE(container->processMaterials);
    EXPECT_FALSE(container->renderersBySharedMaterials);

    MeshRenderer* late = Part("Late", {hull});
    const auto copies = container->Materials();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(late->sharedMaterial(), copies[0]);
}

TEST_F(MaterialsContainerTest, ANewManagerDestroysEveryRegisteredMaterial) {
    root->AddComponent<MaterialManager>();
    EXPECT_EQ(MaterialManager::RegisterMaterial(nullptr), nullptr);
    // References are used because they test false once their material is destroyed, which a bare
    // pointer could not show.
    engine::Ref<Material> first = MaterialManager::RegisterMaterial(std::make_unique<Material>(*hull));
    engine::Ref<Material> second = MaterialManager::RegisterMaterial(std::make_unique<Material>(*glass));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(MaterialManager::RegisteredCount(), 2U);

    // Adding the second manager wakes it at once, and its waking clears the registry.
    GameObject::Create("Next scene")->AddComponent<MaterialManager>();

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(MaterialManager::RegisteredCount(), 0U);
}

}  // namespace
