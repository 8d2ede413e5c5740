/*
 * Builds a ship with real components, changes its armour, availability or velocity, and checks the
 * smoke kit, the hull material and the water particles. SetUp ends with one tick, so the hull
 * materials exist before a test body runs. Health and Availability change the vehicle first and
 * then send the matching event, as the handlers read the vehicle's current values. Tests of speed
 * tick the engine instead, because that part runs in Update.
 */
#include "game/battle/effects/VehicleEffectsControllerDR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/effects/EffectsKitT.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

constexpr int SHIP_ID = 7;

// A ship (player 7, 1000 hit points at most) with a smoke kit, a damage hull and a plain one, one bow splash
// and one wake system, and its effects controller woken after its fields were set, as a template does.
class VehicleEffectsControllerDRTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    engine::Material damaged{VehicleEffectsControllerDR::DAMAGE_SHADER};
    engine::Material plain{"Opaque/Hull"};
    engine::GameObject* ship = nullptr;
    VehicleController* vehicle = nullptr;
    engine::Rigidbody* body = nullptr;
    EffectsKitT* kit = nullptr;
    engine::ParticleSystem* smoke = nullptr;
    engine::ParticleSystem* splash = nullptr;
    engine::ParticleSystem* trail = nullptr;
    engine::MeshRenderer* hull = nullptr;
    VehicleEffectsControllerDR* controller = nullptr;

    void SetUp() override {
        ship = engine::GameObject::Create("Ship");
        // Inactive until the end of SetUp, because the controller's Awake already uses the kit,
        // the splash and the wake.
        ship->SetActive(false);
        vehicle = ship->AddComponent<VehicleController>();
        vehicle->data = std::make_shared<TankData>();
        vehicle->data->playerId = SHIP_ID;
        vehicle->SetMaxArmor(1000);
        vehicle->SetArmor(1000);
        vehicle->SetIsAvailable(true);
        body = ship->AddComponent<engine::Rigidbody>();
        // Neither gravity nor forces act on the body, so the velocity a test sets is what the
        // controller reads.
        body->SetUseGravity(false);
        body->SetIsKinematic(true);

        auto* smokeObject = engine::GameObject::Create("DamageSmoke", ship->transform());
        smoke = smokeObject->AddComponent<engine::ParticleSystem>();
        kit = smokeObject->AddComponent<EffectsKitT>();
        kit->mainParticleSystem = smoke;
        kit->effectsKitTItems = {EffectsKitTItem(smoke)};
        splash =
            engine::GameObject::Create("Splash", ship->transform())->AddComponent<engine::ParticleSystem>();
        trail =
            engine::GameObject::Create("Trail", ship->transform())->AddComponent<engine::ParticleSystem>();
        // As the templates author them: the controller decides when they play.
        for (engine::ParticleSystem* system : {smoke, splash, trail})
            system->SetPlayOnAwake(false);
        hull = engine::GameObject::Create("Hull", ship->transform())->AddComponent<engine::MeshRenderer>();
        // Hull and deck differ in shader, which gives the material filter one renderer to keep and
        // one to drop.
        hull->SetMaterial(&damaged);
        auto* deck =
            engine::GameObject::Create("Deck", ship->transform())->AddComponent<engine::MeshRenderer>();
        deck->SetMaterial(&plain);

        controller = ship->AddComponent<VehicleEffectsControllerDR>();
        controller->DamageKit = kit;
        controller->defaultRenders = {hull, deck};
        controller->waterSplash = {splash};
        controller->waterTrail = {trail};
        ship->SetActive(true);
        // Lets Start run and fill the damage materials, which Damage dereferences without a check.
        t.Tick();
    }
    void TearDown() override { Dispatcher::ResetForTests(); }

    // A foreign id still changes this ship's armour, which lets a test prove that the event was
    // ignored because of its id.
    void Health(int armor, int playerId = SHIP_ID) {
        vehicle->SetArmor(armor);
        EventInfo_II info(playerId, armor);
        Dispatcher::Send<EventId::TankHealthChanged>(info);
    }
    void Availability(bool available) {
        vehicle->SetIsAvailable(available);
        EventInfo_II info(SHIP_ID, available ? 1 : 0);
        Dispatcher::Send<EventId::TankAvailabilityChanged>(info);
    }
    // Returns -1 when no material was collected, a value outside the 0 to 0.9 the ship's damage
    // takes, so it cannot pass for a real reading.
    float Damage() const {
        const auto& materials = *controller->DefaultMaterials();
        return materials.empty() ? -1.0F
                                 : materials.front()->GetFloat(VehicleEffectsControllerDR::DAMAGE_PROPERTY);
    }
};

TEST_F(VehicleEffectsControllerDRTest, SmokeAndHullDamageFollowTheShipsHealth) {
    ASSERT_TRUE(controller->DefaultMaterials().has_value());
    ASSERT_EQ(controller->DefaultMaterials()->size(), 1u) << "only the damage shader's hull";
    EXPECT_NE(controller->DefaultMaterials()->front().get(), &damaged) << "the hull works on its own copy";
    EXPECT_FALSE(kit->isPlaying());

    struct Case {
        int armor;
        bool smoking;
        float damage;
    };
    // The order matters: 499 starts the smoke, 0 finds it already playing and 1000 stops it, which
    // is why the log must hold just one line. For 499 the damage is 0.9 - 0.499 * 0.9 = 0.4509.
    const Case cases[] = {{500, false, 0.45F}, {499, true, 0.4509F}, {0, true, 0.9F}, {1000, false, 0.0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.armor);
        Health(c.armor);
        EXPECT_EQ(kit->isPlaying(), c.smoking);
        EXPECT_NEAR(Damage(), c.damage, 1e-4F);
    }
    const auto smokes = std::count_if(log.Lines().begin(), log.Lines().end(),
                                      [](const auto& line) { return line.message == "Vehicle_7 smokes."; });
    EXPECT_EQ(smokes, 1) << "the start of the smoke is logged once\n" << log.Text();
    // Armour is now a tenth of the maximum, so this ship would smoke if the event were taken as
    // its own.
    Health(100, SHIP_ID + 1);
    EXPECT_FALSE(kit->isPlaying()) << "another ship's health is not this ship's";
    // The shared source material stays at 0, which shows that the damage was written to the copy.
    EXPECT_FLOAT_EQ(damaged.GetFloat(VehicleEffectsControllerDR::DAMAGE_PROPERTY), 0.0F);
}

TEST_F(VehicleEffectsControllerDRTest, AShipWithoutAMaximumReadsAsWhole) {
    // Zero armour over a zero maximum would be 0/0; the ratio falls back to 1, hence no smoke and
    // no damage.
    vehicle->SetMaxArmor(0);
    Health(0);
    EXPECT_FLOAT_EQ(controller->ArmorRatio(), 1.0F);
    EXPECT_FALSE(kit->isPlaying());
    EXPECT_FLOAT_EQ(Damage(), 0.0F);
}

TEST_F(VehicleEffectsControllerDRTest, AnUnavailableShipChangesItsHullButNotItsSmokeUntilItComesBack) {
    Health(300);
    ASSERT_TRUE(kit->isPlaying());
    Availability(false);
    EXPECT_FALSE(kit->isPlaying());
    EXPECT_FALSE(splash->isPlaying());
    EXPECT_FALSE(trail->isPlaying());

    // A ratio of 0.2 would start the smoke on an available ship. Here only the hull reacts: 0.9 -
    // 0.2 * 0.9 = 0.72.
    Health(200);
    EXPECT_FALSE(kit->isPlaying());
    EXPECT_NEAR(Damage(), 0.72F, 1e-4F);
    Health(1000);
    EXPECT_FLOAT_EQ(Damage(), 0.0F) << "full health also on an unavailable ship";

    // Set directly, without a health event, so that only the availability event can start the
    // smoke.
    vehicle->SetArmor(300);
    Availability(true);
    EXPECT_TRUE(kit->isPlaying()) << "a ship back below half smokes again";
    EXPECT_TRUE(splash->isPlaying());
    EXPECT_TRUE(trail->isPlaying());
}

TEST_F(VehicleEffectsControllerDRTest, TheSplashFollowsTheDirectionOfTravel) {
    Availability(true);
    // Stopped by hand so that the next tick has to start it again; the velocity is still zero,
    // which counts as not going astern.
    splash->Stop();
    t.Tick();
    EXPECT_TRUE(splash->isPlaying()) << "at standstill the splash shows";
    // Multiples of the forward vector give forward speeds of -2 and then 3, whichever way the ship
    // faces.
    body->SetVelocity(-2.0F * ship->transform()->forward());
    t.Tick();
    EXPECT_FALSE(splash->isPlaying()) << "astern";
    body->SetVelocity(3.0F * ship->transform()->forward());
    t.Tick();
    EXPECT_TRUE(splash->isPlaying());
}

TEST_F(VehicleEffectsControllerDRTest, FasterShipsLeaveShorterSmoke) {
    kit->divideVelocity = 10;
    // With a divisor of 10, the speeds 0, 5, 20 and -5 become shares of 0, 0.5, 2 and -0.5. Shares
    // beyond 0 to 1 hold at the ends of the range, so 20 gives 2 and -5 gives 6.
    kit->effectsKitTItems.front().startLifeTimeRange = Halvo::Range::Range(2, 6);
    // The lifetime is updated only while the kit plays, so the ship has to be smoking first.
    Health(100);
    struct Case {
        float speed;
        float lifetime;
    };
    const Case cases[] = {{0.0F, 6.0F}, {5.0F, 4.0F}, {20.0F, 2.0F}, {-5.0F, 6.0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        body->SetVelocity(c.speed * ship->transform()->forward());
        t.Tick();
        // The value is drawn at random from the half second above the mapped lifetime, so the test
        // checks bounds and not an exact number.
        EXPECT_GE(smoke->startLifetime(), c.lifetime);
        EXPECT_LE(smoke->startLifetime(), c.lifetime + 0.5F);
    }
}

}  // namespace
