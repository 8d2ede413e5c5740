#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Document.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TemplatesTestSupport.h"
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

// A title's player vehicle from its template in the content, owned by the one client of its room and driven
// by the hands, at one fixed step of 0.02 s a frame, on ground that the test lays.
template <class Vehicle>
class TemplateVehicleInRoom : public ::testing::Test {
protected:
    void SetUp() override {
        PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(StartBattleInRoom(t, container, server, device, controller));
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
    }
    void TearDown() override {
        VehicleController::controls = savedControls;
        Dispatcher::ResetForTests();
        device.reset();
    }

    // A box of the terrain layer.
    static engine::GameObject* Ground(const char* name, engine::Vector3 at, engine::Vector3 size) {
        auto* ground = engine::GameObject::Create(name);
        ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
        ground->transform()->SetPosition(at);
        ground->AddComponent<engine::BoxCollider>()->SetSize(size);
        return ground;
    }
    // Flat terrain and on it a house as the land map has them (8 wide, 12 deep, its walls 7 high from a metre
    // below the ground), its middle at `x` and its south wall at `south`.
    static void GroundWithAHouse(float x, float south) {
        Ground("Ground", engine::Vector3(0, -0.5F, 0), engine::Vector3(400, 1, 400));
        auto* house = engine::GameObject::Create("House02");
        house->transform()->SetPosition(engine::Vector3(x, -1, south + 6));
        auto* walls = house->AddComponent<engine::BoxCollider>();
        walls->SetCenter(engine::Vector3(0, 3.5F, 0));
        walls->SetSize(engine::Vector3(8, 7, 12));
    }
    // The template `name` of the title's bundle folder, as the vehicle `tankId` of a player whose record
    // gives it `speed`.
    void Spawn(const std::string& folder, const std::string& name, engine::Vector3 at, engine::Quaternion rotation,
               int tankId, float speed) {
        source = engine::Template::Parse(
            name, templates_testing::Read(templates_testing::Content() / "bundles" / "Android" / folder /
                                          "vehicles" / (name + ".json")));
        ASSERT_NE(source, nullptr);
        engine::GameObject* object = engine::Instantiate(source.get(), at, rotation);
        ASSERT_NE(object, nullptr);
        vehicle = object->GetComponent<Vehicle>();
        auto* view = object->GetComponent<engine::rooms::NetworkView>();
        ASSERT_TRUE(vehicle != nullptr && view != nullptr);
        view->SetViewID(1001);
        auto record = Record("Ann");
        record->speed = speed;
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, tankId)->GetObjectArray());
        ASSERT_TRUE(vehicle->OnPhotonInstantiate({0, 0, view}));
        FinishSpawns(t);
        ASSERT_TRUE(vehicle->IsInitialized() && vehicle->IsAvailable()) << log.Text();
    }
    void SetControls(float throttle, float steering) {
        hands.SetAxis("Move Forward/Backward", throttle);
        hands.SetAxis("Turn Left/Right", steering);
    }
    engine::Vector3 At() const { return vehicle->transform()->position(); }

    engine::testing::TestEngine t{0.02F};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<RoomDevice> device;
    BattleController* controller = nullptr;
    core::Hook<VehicleControls*()>::Function savedControls;
    ScriptedControls hands;
    std::unique_ptr<engine::Template> source;
    Vehicle* vehicle = nullptr;
};

}  // namespace battle::testing
