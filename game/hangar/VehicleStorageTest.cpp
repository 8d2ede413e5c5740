/*
 * Runs the podium with the shop, the event bus and the asset manager in a test engine, over a
 * temporary package of JSON assets. SetUp builds the catalogue, package, profile and podium;
 * MakeShop adds the shop for tests that need a vehicle in view. The tests select vehicles, wait in
 * Settle until the loads have answered, then compare the active places and the announced ids. The
 * last test needs no engine and checks only the parsing of names.
 */
#include "game/hangar/VehicleStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/VehicleShop.h"
#include "game/net/bundles/AssetBundleManager.h"

namespace {

using AssetBundles::AssetBundleManager;
using Json = nlohmann::ordered_json;

// A hangar with the vehicle bundle in the application package: vehicles 1 to 4, 3 coming soon, templates for
// 1 and 2 and the coming-soon model, none for 4; the player owns 1, 2 and 4.
class VehicleStorageTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the log capture, folder and cell template go while the
    // engine still stands.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempFolder package{"deepreign-vehicles"};
    // Owned by the fixture, since the shop is handed only the raw pointer.
    std::unique_ptr<engine::Template> cellTemplate;
    VehicleStorage* storage = nullptr;
    VehicleShop* shop = nullptr;
    // Vehicle ids from HangarVehicleGeometryLoaded in order of arrival; failed loads that are
    // announced count too.
    std::vector<int32_t> loaded;

    void SetUp() override {
        engine::Application::SetStreamingAssetsPath(package.path().string());
        auto* manager = engine::GameObject::Create("AssetBundleManager")->AddComponent<AssetBundleManager>();
        engine::di::Container container;
        manager->Inject(container);
        AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(package.path().string());
        HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
        // Comes before the podium, whose Awake subscribes to the bus.
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        for (const char* record :
             {R"({"id": 1, "position": 1})", R"({"id": 2, "position": 2})",
              R"({"id": 3, "position": 3, "comingSoon": 1})", R"({"id": 4, "position": 4})"}) {
            VehicleInfo info{JsonPrefs(record)};
            GameData::vehicleInfos->emplace(info.Id(), std::move(info));
        }
        const Json bundle{{"name", "deepreign/vehicleshangar"},
                          {"hash", std::string(32, '1')},
                          {"dependencies", Json::array()}};
        package.Write("Android/Android/AssetBundleManifest.json", Json{{"bundles", {bundle}}}.dump());
        // The files carry the names LoadGeometry asks for. Vehicle 3 needs none of its own because
        // it loads the shared model; the lack of one for 4 leads to the missing-prefab branch.
        for (const std::string& name :
             {GameData::vehicleInfos->at(1).PrefabNameHangar(),
              GameData::vehicleInfos->at(2).PrefabNameHangar(), std::string(HangarVehicle::COMING_SOON_NAME)})
            package.Write("Android/deepreign/vehicleshangar/" + name + ".json", Json{{"name", name}}.dump());
        auto initialize = AssetBundleManager::Initialize();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // ready asset manager.
        ASSERT_TRUE(t.TickUntil([&] { return initialize->IsDone(); }, 10));

        ProfileInfo::ApplyProfileChanges(
            core::JsonNode::parse(R"({"Tanks": {"1": {}, "2": {}, "4": {}}, "CurrentTank": 1})"));
        // Must precede the podium: with the flag down, its Awake returns before it creates any
        // place.
        GameData::SetServerDataReceived(true);
        // LoadGeometry gives up without a HangarController, so it has to exist before the first
        // selection.
        engine::GameObject::Create("Hangar")->AddComponent<HangarController>();
        storage = engine::GameObject::Create("Podium")->AddComponent<VehicleStorage>();
        Dispatcher::Subscribe(EventId::HangarVehicleGeometryLoaded,
                              Dispatcher::EventSubscribeHandler([this](EventId, EventInfo* info) {
                                  // The cast holds because Finished() sends this event with an
                                  // EventInfo_I, whose int1 is the vehicle id.
                                  loaded.push_back(static_cast<EventInfo_I*>(info)->int1);
                              }));
    }
    void TearDown() override { Dispatcher::ResetForTests(); }

    void MakeShop() {
        cellTemplate = engine::Template::Parse("Cell", R"({"name": "Cell", "components": [
                {"type": "VehicleShopItemCell", "fields": {"toggle": "Cell"}}, {"type": "ToggleButton"}]})");
        auto* object = engine::GameObject::Create("Shop");
        // Kept inactive while its fields are filled, so the shop does not start without its area,
        // group and cell prefab.
        object->SetActive(false);
        shop = object->AddComponent<VehicleShop>();
        auto* area =
            engine::GameObject::Create("Area", object->transform())->AddComponent<engine::ui::ScrollArea>();
        area->SetContentLayoutContainer(engine::GameObject::Create("Content", area->transform())
                                            ->AddComponent<engine::ui::LayoutContainer>());
        shop->scrollableArea = area;
        shop->toggleButtonGroup = engine::GameObject::Create("Group", object->transform())
                                      ->AddComponent<engine::ui::ToggleButtonGroup>();
        shop->shopItemCellPrefab = cellTemplate.get();
        object->SetActive(true);
        shop->FillPanel();
        // The hangar's own start fills the shop again: let it finish before the player acts.
        ASSERT_TRUE(t.TickUntil([] { return HangarController::Instance()->IsInitialized(); }, 120));
        Settle();
    }
    // The shown places with the names of their models.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& [id, vehicle] : storage->hangarVehicles) {
            if (!vehicle->gameObject()->activeSelf())
                continue;
            // An active place without a model reads "4:", and two models would stand one after the
            // other behind the id. One comparison thus catches a missing as well as a doubled
            // model.
            std::string entry = std::to_string(id) + ":";
            for (int i = 0; i < vehicle->transform()->childCount(); ++i)
                entry += vehicle->transform()->GetChild(i)->gameObject()->name();
            shown.push_back(entry);
        }
        return shown;
    }
    std::string Model(int32_t id) const {
        return GameData::vehicleInfos->at(id).PrefabNameHangar() + "(Clone)";
    }
    void Settle() {
        // The ticks come before the wait because a count of zero, read before a new request is
        // counted, would end it at once. The ticks after it let the answers take effect.
        t.Tick(2);
        ASSERT_TRUE(t.TickUntil([] { return AssetBundleManager::InProgressOperationCount() == 0; }, 60));
        t.Tick(2);
    }
};

TEST_F(VehicleStorageTest, OnlyTheLastSelectedVehicleTakesAModelWhateverOrderTheLoadsAnswerIn) {
    MakeShop();
    // Drops the announcement of vehicle 1, which filling the shop has already selected and loaded.
    loaded.clear();
    // No Settle() stands between the three selections, so each is made while earlier loads may
    // still be open.
    shop->SelectItem(2);
    shop->SelectItem(1);
    shop->SelectItem(2);
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"2:" + Model(2)}));
    EXPECT_EQ(storage->hangarVehicles.at(1)->transform()->childCount(), 0);
    // A single entry shows that superseded loads are dropped without an announcement.
    EXPECT_EQ(loaded, (std::vector<int32_t>{2}));
    EXPECT_EQ(VehicleShop::HangarVehicleInView(), storage->hangarVehicles.at(2).get());

    // The player does not own vehicle 3, yet its place is shown, with the shared model in place of
    // one named after the vehicle.
    shop->SelectItem(3);
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"3:Tank_ComingSoon(Clone)"}))
        << "a coming-soon vehicle in view";
}

TEST_F(VehicleStorageTest, AModelArrivingWithNoVehicleInViewIsDroppedAndTheShopsFirstSelectionLoadsIt) {
    // Sent by hand without a shop, so the place loads while the vehicle in view is not 1, and
    // OnTemplateLoaded refuses the model.
    EventInfo_I selected(1);
    Dispatcher::Send<EventId::VehicleSelected>(selected);
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1:"}));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Ignore loading geometry!"));
    EXPECT_TRUE(loaded.empty());

    // Place 1 is already active, so activation cannot start a second load; the branch for an
    // active, empty and idle place has to.
    MakeShop();
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1:" + Model(1)}));
    EXPECT_EQ(loaded, (std::vector<int32_t>{1}));
}

TEST_F(VehicleStorageTest, AMissingModelIsLoggedAndStillAnnounced) {
    MakeShop();
    Settle();
    loaded.clear();
    shop->SelectItem(4);
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"4:"}));
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "There is no vehicle prefab in bundle 'vehicleshangar'"));
    // The place is empty, yet its id arrives: the missing-prefab branch ends in Finished(), unlike
    // the refusal in the test above.
    EXPECT_EQ(loaded, (std::vector<int32_t>{4}));
}

TEST_F(VehicleStorageTest, BeforeTheServersDataTheStorageStaysOutOfTheWay) {
    // Lowered before the second storage is added, because Awake reads the flag only then. The
    // early return comes before the slot is taken, so the first storage remains the instance.
    GameData::SetServerDataReceived(false);
    auto* early = engine::GameObject::Create("Early")->AddComponent<VehicleStorage>();
    EXPECT_TRUE(early->hangarVehicles.empty());
    EXPECT_EQ(VehicleStorage::Instance(), storage);
}

// "DR_12_hangar" fails because "DR" does not name the title whose ids stand second, so "DR" itself
// is read as the number.
TEST(HangarVehicleNames, TheIdIsTheFirstPieceOfTheName) {
    struct Case {
        const char* name;
        bool parsed;
        int32_t id;
    };
    for (const Case& c : {Case{"12_DR_hangar", true, 12}, Case{"07", true, 7}, Case{"DR_12_hangar", false, 0},
                          Case{"", false, 0}, Case{"x12_hangar", false, 0}}) {
        int32_t id = 0;
        EXPECT_EQ(HangarVehicle::TryParseIdFromObjectName(c.name, id), c.parsed) << c.name;
        // The id starts at 0, so the failing cases also show that a failed parse leaves the output
        // untouched.
        EXPECT_EQ(id, c.id) << c.name;
    }
}

}  // namespace
