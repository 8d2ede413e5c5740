/*
 * Checks the effect controllers by driving a live tank through the same bus events and controls
 * that the game uses. The shared fixture builds the tank inactive, lets a derived fixture add its
 * own parts through Configure, then activates it and ticks once so that Start can subscribe.
 * Health and Engine then send events, and the tests read the outcome from active flags, playing
 * states, colours and the alpha multiplier. The graphics level and the controls provider are
 * global, so they are saved and put back around each test.
 */
#include "game/battle/effects/VehicleEffectsControllerVM.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/VehicleStates.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/effects/MapAmbience.h"
#include "game/effects/ParticleSystemComponents.h"
#include "game/ui/Settings.h"

namespace {

constexpr int TANK_ID = 7;

// A modern-title tank (player 7, 1000 hit points) with fire and smoke effects of one system each, an exhaust
// puff and two dust points, its controller woken after its fields were set, as a template does.
template <class Controller>
class TankEffectsTest : public ::testing::Test {
protected:
    // Each tick lasts 0.1 s, which with a smoothing of 2 per second lets the tail lamps move by
    // 0.2 a tick.
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    engine::GameObject* tank = nullptr;
    VehicleController* vehicle = nullptr;
    Controller* controller = nullptr;
    // Read when the fixture is constructed, before SetUp overwrites the setting.
    int32_t savedGraphics = Settings::GraphicsLevel();

    void SetUp() override {
        // 2 is the lowest level at which the controllers show their effects.
        Settings::SetGraphicsLevel(2);
        tank = engine::GameObject::Create("Tank");
        // Kept inactive until every field is set, because Start reads the fields and draws the
        // damage from them.
        tank->SetActive(false);
        tank->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        vehicle = tank->AddComponent<VehicleController>();
        vehicle->data = std::make_shared<TankData>();
        vehicle->data->playerId = TANK_ID;
        vehicle->SetMaxArmor(1000);
        vehicle->SetArmor(1000);
        vehicle->SetIsAvailable(true);
        controller = tank->AddComponent<Controller>();
        controller->fireEffect = Effect("Fire");
        controller->smokeEffect = Effect("Smoke");
        controller->startEffect = System("Start");
        controller->dustEffectPoints = {Point("DustLeft"), Point("DustRight")};
        // Must come before the activation, so that Start also finds what the derived fixture adds.
        Configure();
        tank->SetActive(true);
        // Start runs in this tick; events sent before it would find no subscriber.
        t.Tick();
    }
    void TearDown() override { Settings::SetGraphicsLevel(savedGraphics); }
    virtual void Configure() {}

    engine::ParticleSystem* System(const char* name) {
        auto* system =
            engine::GameObject::Create(name, tank->transform())->AddComponent<engine::ParticleSystem>();
        // With this off, a system plays only when the controller starts it, so isPlaying tells
        // what the controller did.
        system->SetPlayOnAwake(false);
        return system;
    }
    // Made awake, so the wrapper has found its system, then hung on the tank.
    ParticleSystemWrapper* Effect(const char* name) {
        engine::GameObject* root = engine::GameObject::Create(name);
        engine::GameObject::Create("Flames", root->transform())->AddComponent<engine::ParticleSystem>();
        auto* wrapper = root->AddComponent<ParticleSystemWrapper>();
        root->transform()->SetParent(tank->transform(), false);
        return wrapper;
    }
    engine::Transform* Point(const char* name) {
        return engine::GameObject::Create(name, tank->transform())->transform();
    }
    void Health(int armor) {
        // The armour goes in before the event, since the controller reads it from the vehicle and
        // not from the event.
        vehicle->SetArmor(armor);
        EventInfo_II info(TANK_ID, armor);
        Dispatcher::Send<EventId::TankHealthChanged>(info);
    }
    // Another player id lets a test send an event that this tank must ignore.
    void Engine(EngineState state, int playerId = TANK_ID) {
        EventInfo_II info(playerId, static_cast<int>(state));
        Dispatcher::Send<EventId::EngineStateChanged>(info);
    }
    bool Shown(ParticleSystemWrapper* effect) const { return effect->gameObject()->activeSelf(); }
};

using VehicleEffectsControllerVMTest = TankEffectsTest<VehicleEffectsControllerVM>;

TEST_F(VehicleEffectsControllerVMTest, FireAndSmokeShowBelowTheirShareOfHealthOnFineGraphicsAndDarkenWithIt) {
    struct Case {
        int graphics, armor;
        bool fire, smoke;
    };
    // With 1000 points these are ratios of 0.3, 0.25, 0.6 and 0.1. 250 sits exactly on the fire
    // threshold, which is inclusive. The cases share one tank, so 600 also proves that effects
    // already shown go off again.
    for (const Case c : {Case{2, 300, false, true}, Case{2, 250, true, true}, Case{2, 600, false, false},
                         Case{1, 100, false, false}}) {
        Settings::SetGraphicsLevel(c.graphics);
        Health(c.armor);
        EXPECT_EQ(Shown(controller->fireEffect.get()), c.fire) << c.graphics << " " << c.armor;
        EXPECT_EQ(Shown(controller->smokeEffect.get()), c.smoke) << c.graphics << " " << c.armor;
    }
    Settings::SetGraphicsLevel(2);
    // At a ratio of 0 the blend returns its first colour, the final one, unmixed.
    Health(0);
    // Asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(controller->fireEffect->children.size(), 1U);
    const engine::Color flames = controller->fireEffect->children.front().ParticleSystem->startColor();
    EXPECT_EQ(flames, VehicleEffectsControllerVM::FIRE_FINAL_COLOR) << "no health: the final colour";
}

TEST_F(VehicleEffectsControllerVMTest, TheOwnTanksDustIsCopiedFromTheMapOnceAndFollowsItsAcceleration) {
    Engine(EngineState::ForwardAcceleration);
    EXPECT_TRUE(controller->DustEffects().empty()) << "not the local player's tank yet";
    battle::testing::MakeMainVehicle(vehicle);
    t.Tick();
    // The tank now passes the main vehicle check, but there is no map dust yet: creation fails
    // with the warning while the puff still plays.
    Engine(EngineState::ForwardAcceleration);
    EXPECT_TRUE(controller->DustEffects().empty());
    EXPECT_TRUE(log.Contains("Не навешен эффект MapParticles.groundDustVM!"));
    EXPECT_TRUE(controller->startEffect->isPlaying()) << "the puff needs no map";

    engine::GameObject* map = engine::GameObject::Create("MapParticles");
    // Inactive until groundDustVM is set, so that the component wakes with its dust in place.
    map->SetActive(false);
    auto* particles = map->AddComponent<MapParticles>();
    auto* dust =
        engine::GameObject::Create("DustVM", map->transform())->AddComponent<engine::ParticleSystem>();
    dust->SetPlayOnAwake(false);
    particles->groundDustVM = dust;
    map->SetActive(true);
    // The earlier failure left the list empty, so this event tries again. Movement neither starts
    // nor stops dust; it only gets the copies made.
    Engine(EngineState::Movement);
    ASSERT_EQ(controller->DustEffects().size(), 2U) << "made at the first event, whatever the state";
    EXPECT_EQ(controller->DustEffects()[0]->transform()->parent(), controller->dustEffectPoints[0].get());
    // The second copy is checked here to show that the whole list starts, not just the first copy,
    // whose state decides.
    Engine(EngineState::BackwardAcceleration);
    EXPECT_TRUE(controller->DustEffects()[1]->isPlaying());
    Engine(EngineState::Idle);
    EXPECT_FALSE(controller->DustEffects()[0]->isPlaying());
    Engine(EngineState::ForwardAcceleration, TANK_ID + 1);
    EXPECT_FALSE(controller->DustEffects()[0]->isPlaying()) << "another tank's engine";
    // Later events reused the two copies and added none.
    EXPECT_EQ(controller->DustEffects().size(), 2U);
}

class VehicleEffectsControllerGHTest : public TankEffectsTest<VehicleEffectsControllerGH> {
protected:
    // Replaces the static controls provider with one that returns this fixture's hands, and adds
    // two cones and two tail lamps. The turret cone stays unset, so the controller's null checks
    // are exercised too.
    void Configure() override {
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        controller->headlampVolumeLeft = System("HeadLeft");
        controller->headlampVolumeRight = System("HeadRight");
        for (auto* lamp : {&controller->tailLampsLeft, &controller->tailLampsRight}) {
            *lamp = System("Tail");
            (*lamp)->gameObject()->template AddComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(
                &tailMaterial);
        }
        // The source tint must be in place before Start reads it; its alpha of 0.5 is what the
        // multiplier scales.
        tailMaterial.SetColor(VehicleEffectsControllerGH::COLOR_PROPERTY_KEY, {1, 0, 0, 0.5F});
    }
    // The replaced provider captures this fixture, so it must not outlive it.
    void TearDown() override {
        VehicleController::controls = savedControls;
        TankEffectsTest::TearDown();
    }

    engine::Material tailMaterial{"Particles/Additive"};
    ScriptedControls hands;
    // The decayed type holds a copy of the old provider, even if Get returns a reference that
    // would follow the replacement.
    std::decay_t<decltype(VehicleController::controls.Get())> savedControls;
};

TEST_F(VehicleEffectsControllerGHTest,
       TheTailLampsLightWithTheBrakeAtABoundedRateAndTheHeadlampsStayOffByDay) {
    EXPECT_FALSE(controller->HeadLampEnabled()) << "no dark map";
    EXPECT_FALSE(controller->headlampVolumeLeft->gameObject()->activeSelf());
    // Full forward gives the target 0.2, and five ticks are more than enough to settle there.
    hands.SetAxis("Move Forward/Backward", 1);
    t.Tick(5);
    EXPECT_NEAR(controller->CurrentAlphaMultiplier(), 0.2F, 1e-5F) << "driving on: dim";
    hands.SetAxis("Move Forward/Backward", -1);
    // One tick adds 2 * 0.1 = 0.2 to the settled 0.2.
    t.Tick();
    EXPECT_NEAR(controller->CurrentAlphaMultiplier(), 0.4F, 1e-5F) << "two a second";
    // The remaining 0.6 needs three ticks; the others show that the value stops at 1.
    t.Tick(10);
    EXPECT_NEAR(controller->CurrentAlphaMultiplier(), 1, 1e-5F);
    const engine::Material* lit = controller->tailLampsRight->gameObject()
                                      ->template GetComponent<engine::ParticleSystemRenderer>()
                                      ->material();
    // Fully lit, the alpha is the source's 0.5 * 1.
    EXPECT_NEAR(lit->GetColor(VehicleEffectsControllerGH::COLOR_PROPERTY_KEY).a, 0.5F, 1e-5F);
}

}  // namespace
