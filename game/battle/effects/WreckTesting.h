/*
 * Builds a two-vehicle battle for tests and drives it through bus events rather than direct calls.
 * SetUp runs the base fixture first and then subscribes a counter for finished death animations. A
 * test calls SpawnBoth before anything that needs a vehicle, because mine and other are null until
 * then. It then sends kills, respawns or the main tank's appearance and reads the outcome from the
 * wreck helpers, the log and deathsDone.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleController.h"
#include "game/battle/VehicleSoundTesting.h"
#include "game/battle/effects/CrashTransformVehicle.h"
#include "game/battle/effects/CrashableVehicleBase.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace wreck_testing {

// Two vehicles of another title made from its template and known to the battle: the local player's own
// (player 1) and another's (player 2), 30 units apart, with the count of death presentations told over.
class TitleWrecks : public vehicle_sound_testing::TitleVehicles {
protected:
    void SetUp() override {
        TitleVehicles::SetUp();
        Dispatcher::Subscribe<EventId::DeathAnimationDone>(
            engine::MakeDelegate(this, &TitleWrecks::OnDeathAnimationDone));
    }
    // The delegate subscribed in SetUp points at this fixture, so the subscription must not
    // outlive it.
    void TearDown() override { Dispatcher::ResetForTests(); }

    template <class Vehicle>
    void SpawnBoth(const std::string& templatePath) {
        mine = Make<Vehicle>(templatePath, true);
        other = Make<Vehicle>(templatePath, false, {30, 0, 0});
        // A failed ASSERT leaves SpawnBoth but not the test that called it.
        ASSERT_TRUE(mine && other);
        ASSERT_NE(BattleController::AllVehicles(), nullptr);
        BattleController::AllVehicles()->insert_or_assign(1, engine::Ref<VehicleController>(mine));
        BattleController::AllVehicles()->insert_or_assign(2, engine::Ref<VehicleController>(other));
    }
    static void Kill(int victim) {
        // The other player is named beside the victim: 3 - 1 gives 2, and 3 - 2 gives 1.
        EventInfo_III killed(victim, 3 - victim, 0);
        Dispatcher::Send<EventId::TankKilled>(killed);
    }
    static void Respawn(int playerId) {
        EventInfo_I respawned(playerId);
        Dispatcher::Send<EventId::TankRespawned>(respawned);
    }
    static void MainAppeared() { Dispatcher::Send<EventId::MainTankAppeared>(); }
    template <class Wreck>
    static Wreck* Crashable(VehicleController* vehicle) {
        return vehicle->GetComponent<Wreck>();
    }
    template <class Wreck>
    static engine::Transform* WreckOf(VehicleController* vehicle) {
        // Nothing is checked for null here, so the vehicle must already have this component and
        // its crash object.
        return vehicle->GetComponent<Wreck>()->CrashObject()->transform();
    }
    void OnDeathAnimationDone(EventInfo_SimpleEvent&) { ++deathsDone; }

    engine::testing::LogCapture log;
    VehicleController* mine = nullptr;
    VehicleController* other = nullptr;
    int deathsDone = 0;
};

}  // namespace wreck_testing
