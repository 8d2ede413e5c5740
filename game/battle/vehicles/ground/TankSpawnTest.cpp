/*
 * Checks what a tank holds after its spawn routine and what its explosion leaves behind. The
 * fixture puts one client in a room, builds tanks by hand and starts each spawn through
 * OnPhotonInstantiate; FinishSpawns must run before the results are read. The graphics level and
 * the terrain layer are static state, so they are set before a spawn and the level is put back
 * afterwards. The explosion test needs no room: it sets the tank's fields directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/math/Rect.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualitySettings.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameDataOptions.h"
#include "game/effects/decals/Decal.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// One client alone in a room; tanks without a template spawn there as the room would make them: a body,
// a shot animation, a burn-mark builder and the wheels the test gives.
class TankSpawnUnderCinderVale : public ::testing::Test {
protected:
    battle::testing::ShipHooksAnswerNone hooks;
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;

    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // Zero is the value at which the spawn looks the layer up, so a layer left by an earlier
        // test can't hide a failed lookup.
        TankController::terrainLayer = 0;
        // Burn marks exist only from quality level 3 on.
        engine::QualitySettings::SetQualityLevel(3);
    }
    // Level 0 is what the spawn test ends on; 1 goes back so that later tests don't inherit it.
    void TearDown() override {
        Dispatcher::ResetForTests();
        device.reset();
        Settings::SetGraphicsLevel(1);
    }

    // Builds the whole object before announcing it, since the spawn gathers the body, the
    // animation and the wheels from what is attached. The caller then finishes the spawn with
    // FinishSpawns.
    TankController* Spawn(int viewId, int activeWheels, int inactiveWheels) {
        GameObject* object = GameObject::Create("Tank_" + std::to_string(viewId));
        object->AddComponent<engine::BoxCollider>();
        object->AddComponent<engine::Rigidbody>();
        object->AddComponent<engine::Animation>();
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        auto* tank = object->AddComponent<TankController>();
        tank->destroyDecal =
            GameObject::Create("BurnMark", object->transform())->AddComponent<HV::DecalSystem::Decal>();
        GameObject* hidden = GameObject::Create("Hidden", object->transform());
        hidden->SetActive(false);
        // With 2 active and 1 inactive, wheels 0 and 1 hang on the tank and wheel 2 on the hidden
        // child, where only a search that includes inactive objects finds it.
        for (int i = 0; i < activeWheels + inactiveWheels; ++i)
            GameObject::Create("Wheel_" + std::to_string(i),
                               i < activeWheels ? object->transform() : hidden->transform())
                ->AddComponent<Wheel>();
        view->SetInstantiationData(
            InstantiationDataPlayer::Create(battle::testing::Record("Tank"), 0, 6)->GetObjectArray());
        EXPECT_TRUE(tank->OnPhotonInstantiate({0, 0, view}));
        return tank;
    }
};

TEST_F(TankSpawnUnderCinderVale, AfterTheBaseSpawnTheTankTakesItsWheelsItsGroundAndItsBurnMarkChoice) {
    Settings::SetGraphicsLevel(1);
    TankController* tank = Spawn(1001, 2, 1);
    battle::testing::FinishSpawns(t);
    ASSERT_TRUE(tank->IsInitialized()) << log.Text();
    EXPECT_EQ(tank->wheels.size(), 3U) << "inactive wheels count";
    EXPECT_EQ(tank->CachedRigidbody()->interpolation(), engine::RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(TankController::terrainLayer, engine::LayerMask::NameToLayer("Terrain"));
    EXPECT_FALSE(tank->shootAnimation) << "the cinder title's tanks shoot without the animation";
    EXPECT_TRUE(tank->setDecalOnExplode);
    EXPECT_FALSE(log.Contains("Wheels not found."));

    // The spawn reads the level near its end, so it must be lowered before the second tank's
    // routine is finished; the first tank keeps the choice it made.
    Settings::SetGraphicsLevel(0);
    TankController* plain = Spawn(2001, 0, 0);
    battle::testing::FinishSpawns(t);
    ASSERT_TRUE(plain->IsInitialized()) << log.Text();
    EXPECT_FALSE(plain->setDecalOnExplode) << "no burn marks at the lowest graphics";
    EXPECT_TRUE(plain->wheels.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "<color=yellow>[TankController][OnPhotonInstantiate] Wheels not found.</color>"))
        << log.Text();
}

// A tank that blows up over a floor, its burn-mark builder projecting down onto it.
TEST(TankExplosionUnderCinderVale, AnExplosionLeavesOneBurnMarkThatGoesAfterTheOptionsFadeTime) {
    battle::testing::VehicleLinksAnswerNone links;
    engine::testing::TestEngine t;
    engine::QualitySettings::SetQualityLevel(3);
    // One triangle in the plane y = 0; the tank at the origin is well inside it, so the mark has
    // ground to land on.
    GameObject::Create("Floor")->AddComponent<engine::MeshCollider>()->SetMesh(
        {{-5, 0, -5}, {-5, 0, 15}, {15, 0, -5}}, {0, 1, 2});
    auto* object = GameObject::Create("Tank");
    object->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
    auto* tank = object->AddComponent<TankController>();
    tank->data = std::make_shared<TankData>();
    tank->data->playerId = 1;
    GameObject* builder = GameObject::Create("BurnMark", object->transform());
    builder->transform()->SetLocalScale(Vector3(2, 2, 2));
    // The builder sits half a unit above the floor and looks straight down; its up vector must not
    // be parallel to that direction, hence forward.
    builder->transform()->SetPositionAndRotation(
        Vector3(0, 0.5F, 0), engine::Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
    builder->AddComponent<engine::MeshFilter>();
    auto* decal = builder->AddComponent<HV::DecalSystem::Decal>();
    decal->sprites.push_back({"scorch", engine::Rect(0, 0, 64, 64), engine::Vector2(128, 64)});
    tank->destroyDecal = decal;
    tank->setDecalOnExplode = true;
    t.Tick();

    tank->Explode();
    GameObject* mark = GameObject::Find("BurnMark(Clone)");
    ASSERT_NE(mark, nullptr);
    // Renamed, so that the next search by name can find only a second mark.
    mark->SetName("FirstMark");
    EXPECT_FALSE(tank->IsAvailable());
    tank->Explode();
    EXPECT_EQ(GameObject::Find("BurnMark(Clone)"), nullptr) << "one mark a life";

    // One second short of the fade time the mark must still be there; two more seconds carry the
    // clock one second past it.
    t.TickSeconds(GameDataOptions::meshDamageFadeOut - 1.0);
    EXPECT_NE(GameObject::Find("FirstMark"), nullptr);
    t.TickSeconds(2);
    EXPECT_EQ(GameObject::Find("FirstMark"), nullptr) << "faded and gone";
}

}  // namespace
