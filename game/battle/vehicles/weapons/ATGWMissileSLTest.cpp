/*
 * Flies the missile in an offline battle built by hand and checks its speed, its decoying by
 * flares, the end of its range and what stops it. The fixture registers two aircraft and fills the
 * catalogue with missiles and flares, so `Launch` and `Flare` need only an id from it. Flight
 * tests advance the engine tick by tick, while the decoy tests call `CheckHitting` directly on a
 * missile that stands still. A handler gathers each launch event in `launched`, where the tests
 * read the alarm going on and off.
 */
#include "game/battle/vehicles/weapons/ATGWMissileSL.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/FlareSL.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/math/Random.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"

namespace {

using namespace battle::testing;
using HitObject = ATGWMissileSL::HitObject;
using engine::Vector3;

// Catalogue ids that `SetUp` fills in. The flares differ only in their interception probability: 1
// for `HEAT_FLARE`, 0 for `WEAK_FLARE`.
constexpr int SUPER_MISSILE = 30;
constexpr int SHORT_MISSILE = 31;
constexpr int LONG_MISSILE = 32;
constexpr int HEAT_FLARE = 9;
constexpr int WEAK_FLARE = 10;

// An aircraft whose speed a test sets.
class TestAircraft : public VehicleController {
public:
    float speedNow = 0;
    float CurrentSpeed() const override { return speedNow; }
};

// Finds the smallest seed whose first draw from 0 to 100 is not the unwanted number. Each
// candidate is tried on a generator of its own, so the search leaves `MiscTools::random`
// untouched. The caller then seeds the shared generator with the result.
std::uint32_t SeedDrawingNot(int unwanted) {
    for (std::uint32_t seed = 1;; ++seed) {
        core::Random twin(seed);
        if (twin.Next(0, 100) != unwanted)
            return seed;
    }
}

// An offline battle: the local player's aircraft (id 1) at the origin facing +z and an enemy aircraft (id 2)
// 2 km ahead; the super weapon flies 100 m/s for 300 m and decoys with certainty, a second one is faster.
class ATGWMissileSLTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};
    engine::testing::LogCapture log;
    engine::di::Container container;
    ShipHooksAnswerNone hooks;
    TestAircraft* plane = nullptr;
    TestAircraft* enemy = nullptr;
    std::vector<EventInfo_IB> launched;

    // The order matters: `Aircraft` looks its layers up by name, so the project's layers are
    // loaded first, and `BattleController::Instance()` is used only after `AddController`. The
    // catalogue entries must be in before a test calls `Launch` or `Flare`.
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        auto bundles = StartBundles(container);
        ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
        AddController();
        plane = Aircraft(1, true, Vector3(), "Player");
        BattleController::Instance()->SetMainVehicle(plane);
        enemy = Aircraft(2, false, Vector3(0, 0, 2000), "Enemy");
        AddMissile(SUPER_MISSILE, 100, 300);
        AddMissile(SHORT_MISSILE, 1000, 300);
        AddMissile(LONG_MISSILE, 1000, 1000);
        AddFlare(HEAT_FLARE, 1);
        AddFlare(WEAK_FLARE, 0);
        Dispatcher::Subscribe<EventId::SACLOSLaunched>(Dispatcher::Handler<EventId::SACLOSLaunched>(
            [this](EventInfo_IB& info) { launched.push_back(info); }));
    }
    // The handler subscribed in `SetUp` captures this fixture, so it must not stay in the
    // dispatcher after the test.
    void TearDown() override { Dispatcher::ResetForTests(); }

    static TestAircraft* Aircraft(int id, bool own, Vector3 at, const char* layer) {
        auto* object = engine::GameObject::Create("Aircraft_" + std::to_string(id));
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(at);
        if (own)
            object->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        auto* aircraft = object->AddComponent<TestAircraft>();
        aircraft->data = std::make_shared<TankData>();
        aircraft->data->playerId = id;
        aircraft->SetOwnLayer(object->layer());
        aircraft->SetHitMask(BattleController::HitMask());
        BattleController::AllVehicles()->insert_or_assign(id, engine::Ref<VehicleController>(aircraft));
        return aircraft;
    }

    // Builds the catalogue entry as JSON text. The raw string opens the "item" object and the last
    // "}" closes it, so a new field has to go in before that brace. `std::to_string` writes 300 as
    // 300.000000, which is still a valid JSON number.
    static void AddMissile(int id, float speed, float range) {
        AddToCatalogue(Consumable(id, "Enemy", true,
                                  R"("prefabName": "Shell_Missile_ATGW", "item": {"enabled": true,
                                  "context": "Owner", "modifier": "Fixed", "parameter": "None", "value": 120,
                                  "interceptionProbability": 1, "flightDistance": )" +
                                      std::to_string(range) + R"(, "flightSpeed": )" + std::to_string(speed) +
                                      "}"));
    }
    static void AddFlare(int id, float probability) {
        AddToCatalogue(Consumable(id, "Friend", false,
                                  R"("item": {"enabled": true, "interceptionProbability": )" +
                                      std::to_string(probability) + R"(, "flightDistance": 0})"));
    }

    // Launches from aircraft 1 at aircraft 2 with a zero aim point. The view needs its id and its
    // instantiation data before `OnNetworkInstantiate`, because the missile is set up from that
    // view. Missiles that exist side by side need different view ids.
    ATGWMissileSL* Launch(int consumableId = SUPER_MISSILE, int viewId = 1301) {
        auto* object = engine::GameObject::Create("Missile");
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        auto* missile = object->AddComponent<ATGWMissileSL>();
        view->SetInstantiationData(
            InstantiationDataSuperWeapon::Create(1, consumableId, 2, Vector3(), 0)->GetObjectArray());
        missile->OnNetworkInstantiate({0, 0, view});
        return missile;
    }

    // A warplane's flare of the consumable, released by `releaser`, touching the missile's contact sphere.
    static engine::GameObject* Flare(VehicleController& releaser, int consumableId,
                                     const ATGWMissileSL& missile) {
        auto* object = engine::GameObject::Create("Flare");
        object->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
        // Half a metre off the sphere's centre with a radius of 1 m, the flare's ball covers that
        // centre, so the two touch whatever the size of the missile's sphere.
        object->transform()->SetPosition(missile.SphereDetonationPosition() + Vector3(0, 0, 0.5F));
        auto* ball = object->AddComponent<engine::SphereCollider>();
        ball->SetIsTrigger(true);
        ball->SetRadius(1);
        auto* flare = object->AddComponent<FlareSL>();
        flare->owner = &releaser;
        flare->consumableInfo = ConsumableInfo::GetInfo(consumableId);
        return object;
    }
};

TEST_F(ATGWMissileSLTest, ItFliesAtTheCataloguesSpeedPlusItsOwnersSpeedOfTheMoment) {
    ATGWMissileSL* missile = Launch();
    ASSERT_TRUE(missile->IsSetUp());
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].int1, 2);
    EXPECT_TRUE(launched[0].bool1);
    struct Step {
        float ownerSpeed;
        float metres;
    };
    // One tick is 0.02 s, so 100 m/s alone gives 2 m. The owner's speed counts by its size, not
    // its sign: -50 gives (100 + 50) * 0.02 = 3 m, and 150 gives 5 m. The last step returns to 0
    // and must give 2 m again, which shows that earlier speeds are not added up.
    for (const Step& s : {Step{0, 2}, Step{-50, 3}, Step{150, 5}, Step{0, 2}}) {
        plane->speedNow = s.ownerSpeed;
        const float before = missile->FlightDistance();
        t.Tick();
        EXPECT_NEAR(missile->FlightDistance() - before, s.metres, 1e-3F) << s.ownerSpeed;
    }
}

// The owner's flare cannot draw the missile off by itself. Once another aircraft's flare is there
// too, the highest probability among them decides, even if it is the owner's: in the second case
// the enemy's flare has 0 and the owner's has 1, and the missile is decoyed.
TEST_F(ATGWMissileSLTest, OnlyAnotherAircraftsFlareDrawsItOffAndTheSurestOfSeveralCounts) {
    struct Case {
        const char* what;
        std::vector<std::pair<VehicleController*, int>> flares;
        HitObject result;
    };
    for (const Case& c : {Case{"the owner's sure flare alone", {{plane, HEAT_FLARE}}, HitObject::None},
                          Case{"the owner's sure flare and the enemy's useless one",
                               {{plane, HEAT_FLARE}, {enemy, WEAK_FLARE}},
                               HitObject::Flare},
                          Case{"the enemy's useless flare alone", {{enemy, WEAK_FLARE}}, HitObject::None},
                          Case{"the enemy's sure flare", {{enemy, HEAT_FLARE}}, HitObject::Flare}}) {
        // Seeded anew for each case, so no case depends on the draws of the one before, and the
        // first draw is not 0, the number at the edge of a zero probability.
        MiscTools::random->Seed(SeedDrawingNot(0));
        ATGWMissileSL* missile = Launch();
        std::vector<engine::GameObject*> made;
        for (const auto& [releaser, consumable] : c.flares)
            made.push_back(Flare(*releaser, consumable, *missile));
        // The flares were placed without a tick in between, so physics has to be told of their
        // positions before `CheckHitting` looks for contacts.
        engine::Physics::SyncTransforms();
        EXPECT_EQ(missile->CheckHitting(), c.result) << c.what;
        // Removed at once, since no tick runs between cases: a flare left over would count in the
        // next case, and the next missile takes the same view id.
        for (engine::GameObject* object : made)
            engine::Object::DestroyImmediate(object);
        engine::Object::DestroyImmediate(missile->gameObject());
    }
}

TEST_F(ATGWMissileSLTest, ASureFlareAndASureMissileDecoyOnEveryDraw) {
    ATGWMissileSL* missile = Launch();
    engine::GameObject* flare = Flare(*enemy, HEAT_FLARE, *missile);
    engine::Physics::SyncTransforms();
    int decoyed = 0;
    // No tick runs in the loop, so the flare stays in contact and each pass repeats the same check
    // with new luck. With 300 passes even the extreme numbers of a range of 100 are likely to turn
    // up, where a comparison off by one would show.
    for (int draw = 0; draw < 300; ++draw)
        decoyed += missile->CheckHitting() == HitObject::Flare ? 1 : 0;
    EXPECT_EQ(decoyed, 300);
    engine::Object::DestroyImmediate(flare);
}

TEST_F(ATGWMissileSLTest, ItExplodesAtThreeTimesItsRangeOrAt1500MetresWhicheverComesFirst) {
    enemy->SetIsAvailable(false);
    struct Case {
        int consumable;
        float endsAt;
    };
    int viewId = 1310;
    // The short missile ends at 3 * 300 = 900 m. The long one would reach 3 * 1000 = 3000 m, so
    // the 1500 m limit comes first. At 1000 m/s a tick covers 20 m, and the limit is noticed only
    // after it has been passed, hence the tolerance of 20 m above it.
    for (const Case& c : {Case{SHORT_MISSILE, 900}, Case{LONG_MISSILE, 1500}}) {
        launched.clear();
        ATGWMissileSL* missile = Launch(c.consumable, viewId++);
        ASSERT_TRUE(t.TickUntil([&] { return missile->IsExploded(); }, 200)) << c.consumable;
        EXPECT_GT(missile->FlightDistance(), c.endsAt) << c.consumable;
        EXPECT_LE(missile->FlightDistance(), c.endsAt + 20) << c.consumable;
        // One event at the launch and one at the end. It is an assertion because the next line
        // reads the second element.
        ASSERT_EQ(launched.size(), 2u) << c.consumable;
        EXPECT_FALSE(launched[1].bool1) << "the alarm ends with the flight";
    }
}

TEST_F(ATGWMissileSLTest, AnotherAircraftMetOnTheWayStopsIt) {
    // The box reaches from 38 m to 42 m on the straight line to the target 2 km away. At 2 m a
    // tick the missile meets it long before its range runs out, so the victim is aircraft 3
    // although the missile was launched at aircraft 2.
    TestAircraft* other = Aircraft(3, false, Vector3(0, 0, 40), "Enemy");
    other->gameObject()->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 4));
    ATGWMissileSL* missile = Launch();
    ASSERT_TRUE(t.TickUntil([&] { return missile->IsExploded(); }, 60));
    EXPECT_EQ(missile->LastHitObject(), HitObject::Flight);
    EXPECT_EQ(missile->Victim(), other);
}

}  // namespace
