/*
 * Exercises two pieces of bundle code against a test engine: a pool that keeps separate items for
 * each template, and a script that swaps children of a model for template copies. The pool tests
 * spawn PoolCard items, which record what the container and the pool did to them, so order and
 * reuse can be checked from the item itself. Errors are counted or searched through a log capture,
 * since a refused spawn or despawn reports there. The replacement test builds a small model by
 * hand, fills the list from it and lets the engine tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/net/bundles/MultiPrefabPool.h"
#include "game/net/bundles/ReplaceSubMeshWithPrefab.h"

namespace {

// Reaches the cards through the container; its count tells how many objects were made, not how
// often they were spawned.
struct Catalogue {
    int cards = 0;
};

// A list item that tells what it was given and when.
class PoolCard : public engine::Script, public engine::di::Injectable, public IReinitializable {
public:
    Catalogue* catalogue = nullptr;
    // Set in Awake, so it holds true only if Inject ran earlier on the same object.
    bool injectedBeforeAwake = false;
    std::vector<const engine::Template*> initializedFor;

    void Inject(engine::di::Container& container) override { catalogue = container.Resolve<Catalogue>(); }
    void Awake() override {
        injectedBeforeAwake = catalogue != nullptr;
        // Awake runs once in an object's life, so a reused card does not raise the count again.
        if (catalogue)
            ++catalogue->cards;
    }
    // Adds one entry per call, which lets a test tell a first spawn from a reuse and see which
    // template was passed.
    void Initialize(const engine::Template* prefab) override { initializedFor.push_back(prefab); }
    void Fields(engine::FieldVisitor&) override {}
};
ENGINE_REGISTER_COMPONENT(PoolCard, "PoolCard");

class CardPool final : public MultiPrefabPool<PoolCard> {
public:
    CardPool(engine::di::Container& container, engine::di::MemoryPoolSettings settings)
        : MultiPrefabPool(container, settings) {}
};

class PoolsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    Catalogue catalogue;
    std::unique_ptr<engine::Template> mapCard =
        engine::Template::Parse("MapCard", R"({"name": "MapCard", "components": [{"type": "PoolCard"}]})");
    std::unique_ptr<engine::Template> modeCard =
        engine::Template::Parse("ModeCard", R"({"name": "ModeCard", "components": [{"type": "PoolCard"}]})");

    // The container gets the address of the fixture's own member, so every card a test spawns
    // shares this one count.
    void SetUp() override { container.BindInstance(&catalogue); }
};

TEST_F(PoolsTest, OnePoolPerTemplateReusesDespawnedItemsAndInitialisesEachSpawn) {
    CardPool pool(container, {});
    auto* list = engine::GameObject::Create("List");
    PoolCard* first = pool.Spawn(mapCard.get(), list->transform());
    PoolCard* second = pool.Spawn(mapCard.get(), list->transform());
    PoolCard* mode = pool.Spawn(modeCard.get(), list->transform());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(mode, nullptr);
    // Three spawns from two templates: the two map cards share a pool and the mode card has its
    // own.
    EXPECT_EQ(pool.PoolCount(), 2u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->injectedBeforeAwake);
    EXPECT_EQ(first->transform()->parent(), list->transform());
    EXPECT_EQ(mode->initializedFor, (std::vector<const engine::Template*>{modeCard.get()}));

    // The item goes back under the template it was spawned from; the pool deactivates it rather
    // than destroying it, which is why the pointer may still be read below.
    pool.Despawn(mapCard.get(), first);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    PoolCard* again = pool.Spawn(mapCard.get(), list->transform());
    EXPECT_EQ(again, first) << "a despawned item is handed out again";
    EXPECT_TRUE(again->gameObject()->activeSelf());
    // One entry from the first spawn and one from the reuse: Initialize runs on each spawn, while
    // Awake does not.
    EXPECT_EQ(again->initializedFor.size(), 2u);
    EXPECT_EQ(catalogue.cards, 3) << "three objects were made in all";
    EXPECT_EQ(log.Errors(), 0) << log.Text();

    // The card is in use at this point and belongs to the map pool. Both wrong calls must log one
    // error each and leave it active.
    pool.Despawn(modeCard.get(), first);
    pool.Despawn(nullptr, first);
    EXPECT_EQ(log.Errors(), 2) << "an item of another template's pool, and no template";
    EXPECT_TRUE(first->gameObject()->activeSelf());
}

TEST_F(PoolsTest, APoolThatMayNotGrowRefusesBeyondItsItems) {
    engine::di::MemoryPoolSettings settings;
    // One item and no growth: the first spawn takes it, the second finds none left and gets null
    // with an error.
    settings.InitialSize = 1;
    settings.expandMethod = engine::di::MemoryPoolSettings::ExpandMethod::Disabled;
    CardPool pool(container, settings);
    EXPECT_NE(pool.Spawn(mapCard.get(), nullptr), nullptr);
    EXPECT_EQ(pool.Spawn(mapCard.get(), nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "may not grow"));
}

TEST_F(PoolsTest, ReplacementsSwapFoundChildrenAndSkipTheRest) {
    auto prefab = engine::Template::Parse("Turret", R"({"name": "Turret"})");
    auto* model = engine::GameObject::Create("Model");
    // Kept inactive while the children and the list are prepared, so that Start does not run on an
    // unfinished list.
    model->SetActive(false);
    auto* hull = engine::GameObject::Create("hull", model->transform());
    hull->transform()->SetPosition({1, 2, 3});
    hull->transform()->SetLocalScale({2, 2, 2});
    engine::GameObject::Create("mast", model->transform());
    engine::GameObject::Create("mast", model->transform());
    auto* replace = model->AddComponent<ReplaceSubMeshWithPrefab>();
    replace->Reset();
    // The children are hull, mast, mast, so the second mast adds nothing and the list is hull,
    // mast.
    ASSERT_EQ(replace->replacements.size(), 2u) << "two children of one name give one entry";
    EXPECT_EQ(replace->replacements[0].childName, "hull");
    EXPECT_EQ(replace->replacements[1].childName, "mast");
    replace->replacements[0].prefab = prefab.get();
    // Three cases are now in the list: hull with a template, mast without one, and a name no child
    // has.
    replace->replacements.push_back({"absent", prefab.get()});

    model->SetActive(true);
    t.Tick(2);
    // One copy in place of the hull plus the two untouched masts makes three; the hull must be
    // gone by now.
    ASSERT_EQ(model->transform()->childCount(), 3);
    engine::Transform* copy = model->transform()->Find("Turret(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(copy->localScale(), engine::Vector3(2, 2, 2));
    EXPECT_EQ(model->transform()->Find("hull"), nullptr);
    EXPECT_NE(model->transform()->Find("mast"), nullptr) << "an entry without a template changes nothing";
}

}  // namespace
