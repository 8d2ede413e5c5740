#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"

namespace battle::testing {

// One client alone in a room (actor 1, the master) whose bot vehicles are the owner's copies: each is built
// inactive, so that a test adds its components and their fields before anything wakes, then instantiated
// from a bot's spawn record and put into play. The base vehicle drives nothing and its body floats (no
// gravity, no drag), so the velocities a test sets stay.
class OwnTankInRoom : public ::testing::Test {
protected:
    ShipHooksAnswerNone hooks;
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<RoomDevice> device;
    BattleController* controller = nullptr;

    void SetUp() override {
        PastTheTutorial();
        ASSERT_TRUE(StartBattleInRoom(t, container, server, device, controller));
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        device.reset();
    }

    VehicleController* OwnTank(int botId, const std::function<void(engine::GameObject&)>& build = {},
                               engine::Vector3 position = engine::Vector3::zero()) {
        engine::GameObject* object = engine::GameObject::Create("Tank_" + std::to_string(botId));
        object->SetActive(false);
        object->transform()->SetPosition(position);
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(botId);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetDrag(0);
        body->SetAngularDrag(0);
        auto* tank = object->AddComponent<VehicleController>();
        if (build)
            build(*object);
        object->SetActive(true);
        auto record = Record("Bot", 1);
        record->playerId = botId;
        view->SetInstantiationData(
            InstantiationDataBot::Create(record, BotBehaviours::Target, 0, 0, 1)->GetObjectArray());
        EXPECT_TRUE(tank->OnPhotonInstantiate({0, 0, view})) << log.Text();
        EXPECT_TRUE(t.TickUntil([&] { return tank->IsInitialized(); }, 600)) << log.Text();
        // As the battle puts a bot into play.
        tank->SetIsAvailable(true);
        return tank;
    }
};

}  // namespace battle::testing
