/*
 * Drives the pool through the same dispatcher events the battle uses and checks which materials
 * the ships end up sharing, how they are named and when the final event arrives. The fixture sets
 * up a battle controller, a pool and two source materials, and records each announced player id in
 * order. Ships are built with one body mesh, so comparing the slots of two bodies shows what is
 * shared. The later tests call the pool directly for its naming and frame-splitting rules.
 */
#include "game/battle/effects/MaterialPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;

constexpr int SHIP_KIND = 6;

class MaterialPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle::testing::AddController();
        pool = GameObject::Create("MaterialPool")->AddComponent<MaterialPool>();
        hull = Make("Hull", true);
        deck = Make("Deck", false);
        // The delegate given here has to match the one in TearDown, which would otherwise leave
        // the dispatcher with a handler on a dead fixture.
        Dispatcher::Subscribe<EventId::BattleVehicleMaterialsPooled>(
            engine::MakeDelegate(this, &MaterialPoolTest::OnPooled));
    }
    void TearDown() override {
        Dispatcher::Unsubscribe<EventId::BattleVehicleMaterialsPooled>(
            engine::MakeDelegate(this, &MaterialPoolTest::OnPooled));
    }
    void OnPooled(EventInfo_I& info) { pooled.push_back(info.int1); }

    Material* Make(const std::string& name, bool camouflage) {
        // The vector owns the material through a pointer, so the raw pointers handed out stay
        // valid when the vector grows.
        auto& material = owned.emplace_back(std::make_unique<Material>("Opaque/Hull"));
        material->SetName(name);
        // A null texture is enough, since the pool asks only whether the property exists.
        if (camouflage)
            material->SetTexture("_MaskTex", nullptr);
        return material.get();
    }
    // A ship of the usual kind with a painted hull and a plain deck, painted with `camo` (0: none).
    VehicleController* Ship(int playerId, int camo) {
        VehicleController* ship = battle::testing::OfflineVehicle(playerId, false, {});
        ship->id = SHIP_KIND;
        ship->data->patternId = camo;
        GameObject* part = GameObject::Create("Mesh_Body");
        part->transform()->SetParent(ship->transform(), false);
        // The empty middle slot checks that positions survive the swap. All ships start from the
        // same two sources, and the pool works on each renderer's own copies, hence "(Instance)"
        // in the expected names.
        part->AddComponent<MeshRenderer>()->SetSharedMaterials({hull, nullptr, deck});
        return ship;
    }
    static MeshRenderer* Body(VehicleController* ship) {
        return ship->GetComponentInChildren<MeshRenderer>(true);
    }
    static void Drawn(int playerId) {
        EventInfo_II info(playerId, 0);
        Dispatcher::Send<EventId::BattleCamouflageDrawn>(info);
    }
    static void Changed(int playerId) {
        EventInfo_I info(playerId);
        Dispatcher::Send<EventId::BattleVehicleMaterialsChanged>(info);
    }

    // Declared first, so the engine is there before the other members and is destroyed after them.
    engine::testing::TestEngine t;
    std::vector<std::unique_ptr<Material>> owned;
    MaterialPool* pool = nullptr;
    Material* hull = nullptr;
    Material* deck = nullptr;
    std::vector<int> pooled;
};

TEST_F(MaterialPoolTest, ShipsOfAKindShareEverySlotAndOtherCamouflagesOnlyThePlainOnes) {
    VehicleController* first = Ship(1, 3);
    VehicleController* same = Ship(2, 3);
    VehicleController* other = Ship(3, 4);
    for (int id : {1, 2, 3}) {
        // Sent first to show that it starts nothing for a painted ship: each id must appear just
        // once in the announcements.
        Changed(id);  // painted ships wait for their camouflage
        Drawn(id);
    }
    ASSERT_TRUE(t.TickUntil([&] { return pooled.size() == 3; }));
    EXPECT_EQ(pooled, (std::vector<int>{1, 2, 3}));

    const auto a = Body(first)->sharedMaterials();
    const auto b = Body(same)->sharedMaterials();
    const auto c = Body(other)->sharedMaterials();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[1], nullptr);
    // Patterns 3 and 4 lead to different hull keys, while the deck key holds only the kind.
    EXPECT_NE(a[0], c[0]);
    EXPECT_EQ(a[2], c[2]);
    EXPECT_EQ(a[0]->name(), "Hull (Instance) (shared) (vehicleId: 6, camoId: 3)");
    EXPECT_EQ(c[0]->name(), "Hull (Instance) (shared) (vehicleId: 6, camoId: 4)");
    EXPECT_EQ(a[2]->name(), "Deck (Instance) (shared) (vehicleId: 6)");
    EXPECT_TRUE(a[0]->enableInstancing());
    // Two hulls, for patterns 3 and 4, and one deck; the second ship added nothing new.
    EXPECT_EQ(pool->Count(), 3u);

    // The pool, not the first ship, owns what its kind draws with.
    GameObject::Destroy(first->gameObject());
    // Lets the destruction take effect before the surviving ship is examined.
    t.Tick();
    EXPECT_EQ(Body(same)->sharedMaterials(), b);
    EXPECT_NE(b[0], nullptr);
}

TEST_F(MaterialPoolTest, OnlyThePlayersOwnShipIsToldInTheLog) {
    engine::testing::LogCapture log;
    // Makes ship 2 the player's own, the only one for which Pooling writes its line.
    BattleRegistry::Current().myPlayerId = 2;
    for (int id : {1, 2, 3}) {
        Ship(id, 3);
        Changed(id);
        Drawn(id);
    }
    ASSERT_TRUE(t.TickUntil([&] { return pooled.size() == 3; }));
    std::vector<std::string> told;
    for (const auto& line : log.Lines())
        if (line.message.starts_with("[MaterialPool]"))
            told.push_back(line.message);
    // All three ships have the same kind and pattern, so the count is 2, one hull and one deck,
    // however their coroutines interleave.
    EXPECT_EQ(told,
              std::vector<std::string>{"[MaterialPool] Vehicle_2: materials pooled, 2 shared in the battle"});
}

TEST_F(MaterialPoolTest, AnUnpaintedShipIsAnnouncedAtOnceAndKeepsItsOwnCopies) {
    VehicleController* plain = Ship(5, 0);
    MeshRenderer* body = Body(plain);
    const auto before = body->sharedMaterials();
    Changed(5);
    // No tick comes before this check: with nothing to collect, the event is sent within Changed
    // itself.
    EXPECT_EQ(pooled, std::vector<int>{5});
    EXPECT_EQ(body->sharedMaterials(), before);
    EXPECT_EQ(pool->Count(), 0u);
    Changed(99);  // no such ship
    EXPECT_EQ(pooled, std::vector<int>{5});
}

TEST_F(MaterialPoolTest, ASharedNameIsKeptAndItsKeyStillEntered) {
    Material* marked = Make("Sail (shared)", false);
    // The key becomes "Sail (shared) (shared) (vehicleId: 2)", while the material keeps its name.
    // The lookup by name therefore misses and hands back the material itself.
    pool->AddUnique(marked, "vehicleId: 2");
    EXPECT_EQ(marked->name(), "Sail (shared)");
    EXPECT_EQ(pool->Count(), 1u);
    EXPECT_EQ(pool->GetUnique(marked, "vehicleId: 2"), marked);  // looked up by its name, not its key

    Material* plain = Make("Sail", false);
    pool->AddUnique(plain, "vehicleId: 2");
    EXPECT_EQ(plain->name(), "Sail (shared) (vehicleId: 2)");
    EXPECT_EQ(pool->Count(), 2u);
    Material* shared = pool->GetUnique(plain, "vehicleId: 2");
    // The rename made the name equal to the key, so this time the lookup finds the pool's copy, a
    // separate object with the same name.
    EXPECT_NE(shared, plain);
    EXPECT_EQ(shared->name(), plain->name());
}

TEST_F(MaterialPoolTest, CollectingWaitsAFrameAfterEveryTwentiethMaterial) {
    VehicleController* ship = Ship(7, 0);
    MaterialPool::Renderers renderers;
    std::vector<Material*> slots;
    // Every plate has its own name and so its own key, which makes the pool's count equal to the
    // number of materials visited.
    for (int i = 0; i < 45; ++i)
        slots.push_back(Make("Plate_" + std::to_string(i), false));
    Body(ship)->SetSharedMaterials(slots);
    renderers.emplace_back(Body(ship));

    // Called directly because Pooling would skip this unpainted ship.
    engine::Routine collect = pool->CollectVehicleMaterials(renderers, engine::Ref<VehicleController>(ship));
    int waits = 0;
    // MoveNext stops with true at each wait, after materials 20 and 40; the last five end the
    // routine without another.
    while (collect.MoveNext())
        ++waits;
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(pool->Count(), 45u);
}

TEST_F(MaterialPoolTest, ADestroyedPoolStopsCollectingAndIsNoLongerTheInstance) {
    EXPECT_EQ(MaterialPool::Instance(), pool);
    EXPECT_FALSE(MaterialPool::IsNeedToStopCollectVehicleMaterials());
    GameObject::Destroy(pool->gameObject());
    // The destruction has to be carried out first, since it is OnDestroy that raises the flag and
    // gives up the instance.
    t.Tick();
    EXPECT_TRUE(MaterialPool::IsNeedToStopCollectVehicleMaterials());
    EXPECT_EQ(MaterialPool::Instance(), nullptr);
    // An unpainted ship would be announced at once if the pool were still subscribed, so the empty
    // list shows that it is not.
    Changed(Ship(8, 0)->PlayerId());
    EXPECT_TRUE(pooled.empty());
}

}  // namespace
