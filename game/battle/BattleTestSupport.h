#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/roomviews/ViewTypes.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleRoomTypes.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/ProfileInfo.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/effects/QualityManager.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/ui/Settings.h"

namespace battle::testing {

// The title's bundles from the content folder, through a bundle manager kept across scenes.
inline std::shared_ptr<AssetBundles::AssetBundleLoadOperation> StartBundles(
    engine::di::Container& container) {
    const std::string bundles = (std::filesystem::path(engine::Content::Root()) / "bundles").string();
    engine::Application::SetStreamingAssetsPath(bundles);
    auto* object = engine::GameObject::Create("AssetBundleManager");
    engine::Object::DontDestroyOnLoad(object);
    auto* manager = object->AddComponent<AssetBundles::AssetBundleManager>();
    AssetBundles::AssetBundleManager::BindLoadLevelOperationFactory(container);
    manager->Inject(container);
    AssetBundles::AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(bundles);
    HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
    return AssetBundles::AssetBundleManager::Initialize();
}

// A player who is past the battle tutorial, so battles take their ordinary course.
inline void PastTheTutorial() {
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
}

// One device's room side: a room client on the shared server with the battle's types, the bus raised
// through it and its network views.
struct RoomDevice {
    engine::rooms::RoomClient client;
    std::unique_ptr<engine::rooms::RoomViews> views;

    explicit RoomDevice(engine::rooms::RoomServer& server) {
        BattleRoomTypes::RegisterTankData(client);
        client.Connect("DeepReign", "1", server);
        Dispatcher::SetRoomClient(&client);
        views = std::make_unique<engine::rooms::RoomViews>(client);
    }
    ~RoomDevice() {
        views.reset();
        Dispatcher::SetRoomClient(nullptr);
    }
};

// The battle scene's controller object as the maps carry it: the controller on a scene view of id 1, and
// the effect pool beside it; with the client's quality manager, which runs the spawns' material swaps.
inline BattleController* AddController() {
    if (QualityManager::Instance() == nullptr)
        engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    engine::GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
    auto* object = engine::GameObject::Create("BattleController");
    object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
    return object->AddComponent<BattleController>();
}

// Brings another player's ship copy into play where it stands, as its owner's first state would.
inline void StreamInPlay(VehicleController& ship) {
    engine::rooms::Array state{BattleValues::FromVector3(ship.transform()->position()),
                               engine::rooms::Value(0.0F), BattleValues::FromVector3(engine::Vector3()),
                               engine::rooms::Value(true), BattleValues::FromVector3(engine::Vector3())};
    engine::rooms::Stream stream(state);
    ship.OnPhotonSerializeView(stream, {2, 0, ship.PhotonView()});
}

// Makes `vehicle` (with its record) the local player's own, as the battle does when its ship spawns.
inline void MakeMainVehicle(VehicleController* vehicle) {
    auto* object = engine::GameObject::Create("BattleController");
    object->AddComponent<BattleController>()->SetMainVehicle(vehicle);
}

// The spawn's and the death's links to later subsystems, answering as their absence would (no indicator,
// no body kit, no camera) for the life of the object.
class VehicleLinksAnswerNone {
public:
    VehicleLinksAnswerNone()
        : addIndicator(VehicleLinks::addIndicator.Get()),
          setIndicatorHidden(VehicleLinks::setIndicatorHidden.Get()),
          redrawIndicatorHealthBar(VehicleLinks::redrawIndicatorHealthBar.Get()),
          removeIndicator(VehicleLinks::removeIndicator.Get()),
          bodykitVehicleId(VehicleLinks::bodykitVehicleId.Get()),
          bodykitSpecialObjectsLoading(VehicleLinks::bodykitSpecialObjectsLoading.Get()),
          battleCamera(VehicleLinks::battleCamera.Get()),
          removeAllItemsCells(VehicleLinks::removeAllItemsCells.Get()),
          addEffectCell(VehicleLinks::addEffectCell.Get()),
          setEffectCellTimer(VehicleLinks::setEffectCellTimer.Get()),
          removeEffectCell(VehicleLinks::removeEffectCell.Get()),
          listener(AudioDispatcher::listener.Get()) {
        VehicleLinks::addIndicator = [](VehicleController&) { return false; };
        VehicleLinks::setIndicatorHidden = [](int, bool) {};
        VehicleLinks::redrawIndicatorHealthBar = [](int, int) {};
        VehicleLinks::removeIndicator = [](int) {};
        VehicleLinks::bodykitVehicleId = [](engine::GameObject&, int) { return false; };
        VehicleLinks::bodykitSpecialObjectsLoading = [](engine::GameObject&) {
            return Settings::MaterialsTask::Finished();
        };
        VehicleLinks::battleCamera = [] { return static_cast<engine::Transform*>(nullptr); };
        VehicleLinks::removeAllItemsCells = [] {};
        VehicleLinks::addEffectCell = [](int, const std::string&) {};
        VehicleLinks::setEffectCellTimer = [](int, int) {};
        VehicleLinks::removeEffectCell = [](int) {};
        AudioDispatcher::listener = [] { return static_cast<engine::Transform*>(nullptr); };
    }
    ~VehicleLinksAnswerNone() {
        VehicleLinks::addIndicator = addIndicator;
        VehicleLinks::setIndicatorHidden = setIndicatorHidden;
        VehicleLinks::redrawIndicatorHealthBar = redrawIndicatorHealthBar;
        VehicleLinks::removeIndicator = removeIndicator;
        VehicleLinks::bodykitVehicleId = bodykitVehicleId;
        VehicleLinks::bodykitSpecialObjectsLoading = bodykitSpecialObjectsLoading;
        VehicleLinks::battleCamera = battleCamera;
        VehicleLinks::removeAllItemsCells = removeAllItemsCells;
        VehicleLinks::addEffectCell = addEffectCell;
        VehicleLinks::setEffectCellTimer = setEffectCellTimer;
        VehicleLinks::removeEffectCell = removeEffectCell;
        AudioDispatcher::listener = listener;
    }
    VehicleLinksAnswerNone(const VehicleLinksAnswerNone&) = delete;
    VehicleLinksAnswerNone& operator=(const VehicleLinksAnswerNone&) = delete;

private:
    std::remove_cvref_t<decltype(VehicleLinks::addIndicator.Get())> addIndicator;
    std::remove_cvref_t<decltype(VehicleLinks::setIndicatorHidden.Get())> setIndicatorHidden;
    std::remove_cvref_t<decltype(VehicleLinks::redrawIndicatorHealthBar.Get())> redrawIndicatorHealthBar;
    std::remove_cvref_t<decltype(VehicleLinks::removeIndicator.Get())> removeIndicator;
    std::remove_cvref_t<decltype(VehicleLinks::bodykitVehicleId.Get())> bodykitVehicleId;
    std::remove_cvref_t<decltype(VehicleLinks::bodykitSpecialObjectsLoading.Get())>
        bodykitSpecialObjectsLoading;
    std::remove_cvref_t<decltype(VehicleLinks::battleCamera.Get())> battleCamera;
    std::remove_cvref_t<decltype(VehicleLinks::removeAllItemsCells.Get())> removeAllItemsCells;
    std::remove_cvref_t<decltype(VehicleLinks::addEffectCell.Get())> addEffectCell;
    std::remove_cvref_t<decltype(VehicleLinks::setEffectCellTimer.Get())> setEffectCellTimer;
    std::remove_cvref_t<decltype(VehicleLinks::removeEffectCell.Get())> removeEffectCell;
    std::remove_cvref_t<decltype(AudioDispatcher::listener.Get())> listener;
};

// The battle's hooks into the controls, the camera and the settings, answering "none" for a test's lifetime
// as a client without those subsystems would; the hooks it found come back at its end.
class ShipHooksAnswerNone {
public:
    ShipHooksAnswerNone()
        : controls(VehicleController::controls.Get()),
          windowOnScreen(VehicleController::isWindowOnScreen.Get()),
          zoomed(VehicleLinks::isCameraZoomed.Get()),
          volume(Settings::battleSettingsSoundVolume.Get()) {
        VehicleController::controls = [] { return static_cast<VehicleControls*>(nullptr); };
        VehicleController::isWindowOnScreen = [] { return false; };
        VehicleLinks::isCameraZoomed = [] { return false; };
        Settings::battleSettingsSoundVolume = [] { return std::optional<float>(); };
    }
    ~ShipHooksAnswerNone() {
        VehicleController::controls = controls;
        VehicleController::isWindowOnScreen = windowOnScreen;
        VehicleLinks::isCameraZoomed = zoomed;
        Settings::battleSettingsSoundVolume = volume;
    }
    ShipHooksAnswerNone(const ShipHooksAnswerNone&) = delete;
    ShipHooksAnswerNone& operator=(const ShipHooksAnswerNone&) = delete;

private:
    VehicleLinksAnswerNone links;
    std::remove_cvref_t<decltype(VehicleController::controls.Get())> controls;
    std::remove_cvref_t<decltype(VehicleController::isWindowOnScreen.Get())> windowOnScreen;
    std::remove_cvref_t<decltype(VehicleLinks::isCameraZoomed.Get())> zoomed;
    std::remove_cvref_t<decltype(Settings::battleSettingsSoundVolume.Get())> volume;
};

// A vehicle's spawn runs over frames and a 2-second settling wait; this is past it.
constexpr double SPAWN_SECONDS = 2.5;
template <class Ticker>
void FinishSpawns(Ticker& t) {
    t.TickSeconds(SPAWN_SECONDS);
}

// A battle scene as far as its first player: the title's bundles loaded, a room created on the server and a
// controller whose templates are in memory. `Ticker` runs frames (TickUntil).
template <class Ticker>
::testing::AssertionResult StartBattleInRoom(Ticker& t, engine::di::Container& container,
                                             engine::rooms::RoomServer& server,
                                             std::unique_ptr<RoomDevice>& device,
                                             BattleController*& controller) {
    auto bundles = StartBundles(container);
    if (!t.TickUntil([&] { return bundles->IsDone(); }, 10))
        return ::testing::AssertionFailure() << "the bundles did not load";
    device = std::make_unique<RoomDevice>(server);
    if (!device->client.CreateRoom("battle"))
        return ::testing::AssertionFailure() << "no room was created";
    if (!t.TickUntil([&] {
            device->client.Service();
            return device->client.InRoom();
        }))
        return ::testing::AssertionFailure() << "the room was not joined";
    controller = AddController();
    if (!t.TickUntil([&] { return controller->IsReady(); }))
        return ::testing::AssertionFailure() << "the controller's templates did not load";
    return ::testing::AssertionSuccess();
}

inline std::shared_ptr<TankData> Record(const std::string& name, int teamId = 0) {
    auto record = std::make_shared<TankData>();
    record->playerName = name;
    record->teamId = teamId;
    record->armor = 700;
    record->maxArmor = 900;
    return record;
}

inline VehicleSpawnCall SpawnCall(int viewId, const std::string& name, int teamId = 0) {
    VehicleSpawnCall call;
    call.vehiclePrefabName = "06_DR_battle";
    call.spawnPosition = engine::Vector3(10, 0, 20);
    call.spawnRotation = engine::Quaternion::identity();
    call.playerPhotonId = viewId;
    call.vehicleData = Record(name, teamId);
    call.vehicleId = 6;
    return call;
}

// A bus event as it arrives from the room, stamped with the actor that sent it.
inline void FromActor(int actor, EventId id, std::shared_ptr<EventInfo> info) {
    Dispatcher::PhotonEventAdapter adapter{static_cast<int32_t>(id), std::move(info)};
    Dispatcher::OnPhotonEvent(Dispatcher::DISPATCHER_EVENT_CODE,
                              engine::rooms::Value::Custom(Dispatcher::ADAPTER_TYPE_CODE, adapter), actor);
}

// A vehicle of the battle without a spawn, under player id `id`, on `layer` when one is named. Offline a
// vehicle on a view of its own is the local player's; one without is another client's.
inline VehicleController* OfflineVehicle(int id, bool own, engine::Vector3 position,
                                         const char* layer = nullptr) {
    auto* object = engine::GameObject::Create("Vehicle_" + std::to_string(id));
    if (layer != nullptr)
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
    object->transform()->SetPosition(position);
    if (own)
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
    auto* vehicle = object->AddComponent<VehicleController>();
    vehicle->data = std::make_shared<TankData>();
    vehicle->data->playerId = id;
    BattleController::AllVehicles()->insert_or_assign(id, engine::Ref<VehicleController>(vehicle));
    return vehicle;
}

// One client alone in an in-process room (actor 1, the master) with its own ship (player 1) and another
// player's ship (player 2), both spawned from the title's template as a battle spawns them and both in play:
// the other's copy as soon as its owner's stream says so.
template <class Ship = VehicleController>
class TwoShipsInRoom : public ::testing::Test {
protected:
    ShipHooksAnswerNone hooks;
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<RoomDevice> device;
    BattleController* controller = nullptr;
    Ship* mine = nullptr;
    Ship* other = nullptr;

    // Fails the test, fatally, when the ships do not come into play.
    void SpawnBoth(int myTeam = 0, int otherTeam = 0) {
        PastTheTutorial();
        ASSERT_TRUE(StartBattleInRoom(t, container, server, device, controller));
        ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(1001, "Ann", myTeam).ToArgs()));
        ASSERT_TRUE(controller->VehicleSpawn(SpawnCall(2001, "Bob", otherTeam).ToArgs()));
        mine = Vehicle(1);
        other = Vehicle(2);
        ASSERT_TRUE(mine && other);
        ASSERT_TRUE(t.TickUntil([&] { return mine->IsInitialized() && other->IsInitialized(); }, 600))
            << log.Text();
        StreamInPlay(*other);
        t.Tick();
        ASSERT_TRUE(mine->IsAvailable() && other->IsAvailable()) << log.Text();
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        device.reset();
    }

    static Ship* Vehicle(int playerId) {
        const auto* vehicles = BattleController::AllVehicles();
        return vehicles && vehicles->contains(playerId) ? dynamic_cast<Ship*>(vehicles->at(playerId).get())
                                                        : nullptr;
    }
};

// Players' clients on one in-process room server, each in its battle scene with its battle controller. A
// fixture starts them with `StartClients`; its hooks add what its scene and options need on each client,
// with that client current.
class BattleSceneClients : public ::testing::Test {
protected:
    ShipHooksAnswerNone hooks;
    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients;
    struct Device {
        std::unique_ptr<engine::di::Container> container;
        std::unique_ptr<RoomDevice> room;
        BattleController* controller = nullptr;
    };
    std::vector<Device> devices;

    // Before the client's bundles: options, layers, modes.
    virtual void PrepareClient(std::size_t) {}
    // Before its room client serves: the room's extra types.
    virtual void PrepareRoom(std::size_t, RoomDevice&) {}
    // The scene's objects, while the bundles load.
    virtual void PrepareScene(std::size_t) {}
    // Just before and just after the client's battle controller is made.
    virtual void BeforeController(std::size_t) {}
    virtual void AfterController(std::size_t) {}

    // Fails the test, fatally, when a client's bundles or controller do not get ready.
    void StartClients(std::size_t count) {
        std::vector<std::shared_ptr<AssetBundles::AssetBundleLoadOperation>> bundles;
        for (std::size_t i = 0; i < count; ++i) {
            clients.Add();
            PrepareClient(i);
            PastTheTutorial();
            Device device;
            device.container = std::make_unique<engine::di::Container>();
            bundles.push_back(StartBundles(*device.container));
            device.room = std::make_unique<RoomDevice>(server);
            PrepareRoom(i, *device.room);
            device.room->client.ServiceEveryFrame();
            engine::GameObject::Create("BattleConnectManager")->AddComponent<Disconnect::BattleConnectManager>();
            devices.push_back(std::move(device));
            PrepareScene(i);
        }
        const auto all = [&](auto&& each) {
            for (std::size_t i = 0; i < count; ++i)
                if (!each(i))
                    return false;
            return true;
        };
        ASSERT_TRUE(clients.TickUntil([&] { return all([&](std::size_t i) { return bundles[i]->IsDone(); }); }, 10));
        for (std::size_t i = 0; i < count; ++i)
            clients.As(i, [&] {
                BeforeController(i);
                devices[i].controller = AddController();
                AfterController(i);
            });
        ASSERT_TRUE(clients.TickUntil([&] { return all([&](std::size_t i) { return Ready(i); }); })) << log.Text();
    }
    // The first client makes the room "battle"; fails the test, fatally, when it does not get in.
    void CreateRoom() {
        clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
    }
    void TearDown() override {
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                devices[i].room.reset();
            });
    }

    bool Ready(std::size_t i) {
        return clients.As(i, [&] { return devices[i].controller->IsReady(); });
    }
    engine::rooms::RoomClient& Room(std::size_t i) { return devices[i].room->client; }
    // The player's vehicle on client i; none before it has spawned there.
    VehicleController* Vehicle(std::size_t i, int playerId) {
        return clients.As(i, [&]() -> VehicleController* {
            const auto* vehicles = BattleController::AllVehicles();
            if (vehicles == nullptr || !vehicles->contains(playerId))
                return nullptr;
            return vehicles->at(playerId).get();
        });
    }
};

}  // namespace battle::testing
