/*
 * Checks which states the dispatcher reports for sequences of speeds. The fixture listens to both
 * events on a real bus and gathers them into one list, so order and unexpected extras show as
 * well. Told hands over what has gathered and empties the list, which lets each check look at its
 * own step. States carry over between steps, so the order of the table rows matters.
 */
#include "game/battle/vehicles/ground/VehicleStateDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

// A dispatcher bound to vehicle 7, with every state it told, engine ones as their value and turning ones
// as their value + 100.
class VehicleStateDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The id has to be set before anything is registered, as both handlers expect 7 in each
        // event.
        vehicle->data = std::make_shared<TankData>();
        vehicle->data->playerId = 7;
        Dispatcher::Subscribe<EventId::EngineStateChanged>(
            Dispatcher::Handler<EventId::EngineStateChanged>([this](EventInfo_II& info) {
                EXPECT_EQ(info.int1, 7);
                told.push_back(info.int2);
            }));
        Dispatcher::Subscribe<EventId::VehicleRotationStateChanged>(
            Dispatcher::Handler<EventId::VehicleRotationStateChanged>([this](EventInfo_II& info) {
                EXPECT_EQ(info.int1, 7);
                told.push_back(100 + info.int2);
            }));
        states.Init(vehicle);
    }
    // Leaves an empty list behind, so an event reported once can't satisfy a later check.
    std::vector<int> Told() { return std::exchange(told, {}); }
    static int E(EngineState state) { return static_cast<int>(state); }
    static int R(VehicleRotationState state) { return 100 + static_cast<int>(state); }

    // Members are built in the order declared: the engine has to exist before the bus and the
    // vehicle are created in it.
    engine::testing::TestEngine t;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    VehicleController* vehicle = engine::GameObject::Create("Vehicle")->AddComponent<VehicleController>();
    VehicleStateDispatcher states;
    std::vector<int> told;
};

TEST_F(VehicleStateDispatcherTest, ThrottleChangesTellTheirEngineStatesOnlyWhenTheStateChanges) {
    using S = EngineState;
    struct Case {
        float from;
        float to;
        std::vector<int> told;
    };
    // One dispatcher through the whole table: each row starts from the state the row before left.
    const Case cases[] = {{0, 0.5F, {E(S::ForwardAcceleration)}},
                          {0.5F, 0.5F, {}},
                          {0.5F, 0, {E(S::ForwardBrake)}},
                          {0, 0, {E(S::Idle)}},
                          {0, 0, {}},
                          {0.5F, 0.505F, {E(S::Movement)}},
                          {1, -1, {}},
                          {0.5F, -0.5F, {}},
                          {0, -1, {E(S::BackwardAcceleration)}},
                          {-0.5F, -0.503F, {E(S::ReverseMovement)}},
                          {-1, 0, {E(S::BackwardBrake)}},
                          {0.3F, 0.6F, {E(S::ForwardAcceleration)}}};
    for (const Case& c : cases) {
        states.RegisterMovement(c.from, c.to, VehicleStateDispatcher::DEFAULT_THRESHOLD);
        EXPECT_EQ(Told(), c.told) << c.from << " -> " << c.to;
    }
}

TEST_F(VehicleStateDispatcherTest, TheFirstStateAfterInitIsAlwaysToldAndTheOneValueFormsRememberTheLast) {
    states.RegisterMovement(0);
    states.RegisterRotation(0);
    EXPECT_EQ(Told(), (std::vector<int>{E(EngineState::Idle), R(VehicleRotationState::Idle)}));

    states.RegisterMovement(0.5F);
    // Repeating 0.5 shows no rise against the remembered value and adds nothing; the following 0
    // is judged as a drop from 0.5, hence the brake.
    states.RegisterMovement(0.5F);
    states.RegisterMovement(0);
    EXPECT_EQ(Told(), (std::vector<int>{E(EngineState::ForwardAcceleration), E(EngineState::ForwardBrake)}));

    // Idle was not the last state here, so the zero that follows tells it with the remembered
    // speed already back at 0.
    states.Init(vehicle);
    states.RegisterMovement(0);
    EXPECT_EQ(Told(), std::vector<int>{E(EngineState::Idle)}) << "Init forgets the last states";
}

TEST_F(VehicleStateDispatcherTest, TurningTellsItsSideOnTheWayOutAndIdleOnlyOnceBothValuesAreZero) {
    using S = VehicleRotationState;
    struct Case {
        float to;
        std::vector<int> told;
    };
    // Each row starts from the value of the row before. Moving back towards zero, 0.3 to 0.2, is
    // silent, and so is crossing it, -0.6 to 0.5; the side is told when the value next grows away
    // from zero, at 0.6.
    const Case cases[] = {{0, {R(S::Idle)}},     {0.3F, {R(S::Right)}}, {0.2F, {}},           {0, {}},
                          {0, {R(S::Idle)}},     {-0.4F, {R(S::Left)}}, {-0.6F, {}},          {0.5F, {}},
                          {0.6F, {R(S::Right)}}, {-0.2F, {}},           {-0.3F, {R(S::Left)}}};
    // Kept for the failure message alone; the dispatcher remembers the previous value itself.
    float from = 0;
    for (const Case& c : cases) {
        states.RegisterRotation(c.to);
        EXPECT_EQ(Told(), c.told) << from << " -> " << c.to;
        from = c.to;
    }
}

}  // namespace
