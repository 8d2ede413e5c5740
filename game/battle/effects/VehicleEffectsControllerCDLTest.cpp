/*
 * Drives the aircraft effects through the real dispatcher and checks which objects are active and
 * when a burst was recorded. Make builds the plane, registers it as the main vehicle if it is the
 * player's own, and sends the join event; Health then changes armour and announces it. The burst
 * test skips the bus and calls UpdateEffects directly after setting a speed.
 */
#include "game/battle/effects/VehicleEffectsControllerCDL.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

constexpr int MINE = 1;

// A warplane of the local player's (or another client's) with its fire, smoke and speed streaks, at the
// best graphics detail.
class VehicleEffectsControllerCDLTest : public ::testing::Test {
protected:
    void Make(bool own) {
        engine::QualitySettings::SetQualityLevel(3);
        plane = engine::GameObject::Create("Plane");
        // Kept inactive while it is assembled, so the controller wakes only once its effect fields
        // are set.
        plane->SetActive(false);
        if (own)
            plane->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        aircraft = plane->AddComponent<AircraftController>();
        aircraft->data = std::make_shared<TankData>();
        aircraft->data->playerId = MINE;
        aircraft->SetMaxArmor(100);
        aircraft->SetArmor(100);
        aircraft->SetIsAvailable(true);
        effects = plane->AddComponent<VehicleEffectsControllerCDL>();
        effects->fireEffect = Effect("Fire");
        effects->smokeEffect = Effect("Smoke");
        effects->speedEffect = Effect("Speed");
        plane->SetActive(true);
        // The main vehicle must be set before the join event, because the handler decides by it
        // whether the streaks are shown.
        if (own)
            engine::GameObject::Create("BattleController")
                ->AddComponent<BattleController>()
                ->SetMainVehicle(aircraft);
        EventInfo_I joined(MINE);
        Dispatcher::Send<EventId::TankJoinedBattle>(joined);
    }
    // The particle system sits on the effect object itself, where the controller looks for it.
    engine::GameObject* Effect(const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name, plane->transform());
        object->AddComponent<engine::ParticleSystem>();
        return object;
    }
    // The armour always goes to this plane, whatever id the event carries, because the handler
    // reads the aircraft and not the event's value.
    void Health(int armor, int playerId = MINE) {
        aircraft->SetArmor(armor);
        EventInfo_II changed(playerId, armor);
        Dispatcher::Send<EventId::TankHealthChanged>(changed);
    }
    bool Shown(const engine::Ref<engine::GameObject>& effect) const { return effect->activeSelf(); }

    engine::testing::TestEngine t{0.1};
    engine::GameObject* plane = nullptr;
    AircraftController* aircraft = nullptr;
    VehicleEffectsControllerCDL* effects = nullptr;
};

TEST_F(VehicleEffectsControllerCDLTest, FireAndSmokeShowOnTheOwnWarplaneAtHalfAndTwoFifthsOfItsHealth) {
    Make(true);
    struct Case {
        int armor;
        bool fire, smoke;
    };
    // Both thresholds are inclusive: 50/100 lights the fire and 40/100 adds the smoke, while 51
    // and 41 stay just above them.
    for (const Case c : {Case{100, false, false}, Case{51, false, false}, Case{50, true, false},
                         Case{41, true, false}, Case{40, true, true}}) {
        Health(c.armor);
        EXPECT_EQ(Shown(effects->fireEffect), c.fire) << c.armor;
        EXPECT_EQ(Shown(effects->smokeEffect), c.smoke) << c.armor;
    }
    // Armour is back to 100, so a handler that ignored the id would put the fire out.
    Health(100, 2);
    EXPECT_TRUE(Shown(effects->fireEffect)) << "another's health leaves it";
    EXPECT_TRUE(Shown(effects->speedEffect)) << "the own warplane's speed streaks";
}

TEST_F(VehicleEffectsControllerCDLTest, AnotherPlayersWarplaneNeverBurnsOnThisScreen) {
    Make(false);
    // The event carries this plane's own id and health is far below both thresholds, so only the
    // main-aircraft test keeps the effects off.
    Health(10);
    EXPECT_FALSE(Shown(effects->fireEffect));
    EXPECT_FALSE(Shown(effects->smokeEffect));
    EXPECT_FALSE(Shown(effects->speedEffect));
}

TEST_F(VehicleEffectsControllerCDLTest,
       TheSoundBarrierBurstsOnceRisingThroughThreeQuartersAndNotAgainWithinTenSeconds) {
    Make(true);
    effects->soundBarrierEffectPoint = engine::GameObject::Create("Nose", plane->transform())->transform();
    aircraft->SetMaxSpeedPure(200);
    aircraft->minSpeed = 0;
    const float full = aircraft->MaxSpeed();
    // Returns the stored burst time, so a changed result means a burst and an equal one means
    // none.
    auto fly = [&](float share) {
        aircraft->currentSpeed = share * full;
        effects->UpdateEffects(1);
        return effects->LastSoundBarrierTime();
    };
    // Gets past the interval counted from time 0; otherwise the first rise could not burst.
    t.TickSeconds(11);
    EXPECT_EQ(fly(0.7F), 0) << "below three quarters";
    const float burst = fly(0.8F);
    EXPECT_GT(burst, 10) << "rising through three quarters";
    EXPECT_EQ(fly(0.9F), burst) << "within ten seconds";
    t.TickSeconds(11);
    EXPECT_EQ(fly(0.9F), burst) << "holding its speed";
    // Lowers the stored progress to about 0.85, so the 0.95 that follows counts as rising.
    EXPECT_EQ(fly(0.85F), burst) << "slowing down";
    EXPECT_GT(fly(0.95F), burst) << "rising again after ten seconds";
}

}  // namespace
