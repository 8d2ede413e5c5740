/*
 * Runs the crew storage and the model loading of HangarCrew against an AssetBundleManager that
 * reads small JSON templates from a temporary folder. The fixture prepares the bundle, catalogue,
 * profile and hangar but does not tick after creating the storage, so each test decides what
 * happens before Start. Tests then raise selection events or switch holders directly, let the
 * frames and loads settle, and compare the active holders and the names of their models.
 */
#include "game/hangar/CrewStorageDR.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/HangarCrew.h"
#include "game/net/bundles/AssetBundleManager.h"

namespace {

using AssetBundles::AssetBundleManager;
using Json = nlohmann::ordered_json;

// The storage ignores the id carried by VehicleSelected and reads the profile, so this number only
// has to agree between the event and InstallCrew.
constexpr int32_t Vehicle = 7;

// A hangar with the crew bundle in the application package: crews 1 to 3 in the catalogue, 3 coming soon,
// templates for 1 and 2 and the coming-soon model; the storage under a wrapper, started on the first tick.
class CrewStorageTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::testing::TempFolder package{"deepreign-crews"};
    engine::GameObject* hangar = nullptr;
    CrewStorageDR* storage = nullptr;

    // The order matters: the manifest and templates must be on disk before Initialize reads them,
    // and the catalogue must be filled before the first tick after the storage is created, because
    // Start builds its holders from it.
    void SetUp() override {
        engine::Application::SetStreamingAssetsPath(package.path().string());
        auto* managerObject = engine::GameObject::Create("AssetBundleManager");
        auto* manager = managerObject->AddComponent<AssetBundleManager>();
        engine::di::Container container;
        manager->Inject(container);
        AssetBundleManager::SetSourceAssetBundleAbsoluteDirectory(package.path().string());
        HelpTools::SetInterfaceNameSource([] { return std::string("DeepReign"); });
        const Json bundle{{"name", "deepreign/crewshangar"},
                          {"hash", std::string(32, '1')},
                          {"dependencies", Json::array()}};
        package.Write("Android/Android/AssetBundleManifest.json", Json{{"bundles", {bundle}}}.dump());
        // Crew 3 has no template of its own and relies on the coming-soon model. The position in
        // each template is what a test later expects as the local position of the loaded model.
        for (const std::string name : {"01_DR_crew_hangar", "02_DR_crew_hangar", "Crew_ComingSoon"})
            package.Write("Android/deepreign/crewshangar/" + name + ".json",
                          Json{{"name", name}, {"position", {0, 1, 0}}}.dump());
        auto initialize = AssetBundleManager::Initialize();
        ASSERT_TRUE(t.TickUntil([&] { return initialize->IsDone(); }, 10));

        GameData::crewInfos.live().emplace();
        GameData::crewInfos->emplace(1, CrewInfo(JsonPrefs(R"({"id": 1})")));
        GameData::crewInfos->emplace(2, CrewInfo(JsonPrefs(R"({"id": 2})")));
        GameData::crewInfos->emplace(3, CrewInfo(JsonPrefs(R"({"id": 3, "comingSoon": 1})")));

        // A hangar made before the server's data sends the player back to the loading scene.
        GameData::SetServerDataReceived(true);
        // The hangar's start resets a profile without vehicle and silver, which would install vehicle 1.
        ProfileInfo::silver = 1;
        hangar = engine::GameObject::Create("Hangar");
        hangar->AddComponent<HangarController>();
        auto* wrapper = engine::GameObject::Create("Crews", hangar->transform());
        // The offset gives the local position check its meaning: a holder left at the world origin
        // would read (-5, 0, 0) under this wrapper instead of zero.
        wrapper->transform()->SetLocalPosition(engine::Vector3(5, 0, 0));
        storage = hangar->AddComponent<CrewStorageDR>();
        // Assigned after AddComponent but still in time, since Awake only subscribes and the
        // wrapper is first used in Start.
        storage->wrapper = wrapper->transform();
    }

    // Changes the profile without raising an event; the storage notices nothing until
    // SelectVehicle is called.
    static void InstallCrew(int32_t crewId) {
        auto upgrades =
            std::make_shared<VehicleUpgrades>(Vehicle, 0, std::nullopt, ModuleType::None, 0, 0, 0);
        upgrades->crewID = crewId;
        ProfileInfo::vehicleUpgrades[Vehicle] = upgrades;
        ProfileInfo::currentVehicle = Vehicle;
    }
    static void SelectVehicle() {
        EventInfo_I info(Vehicle);
        Dispatcher::Send<EventId::VehicleSelected>(info);
    }
    static void SelectCrew(int32_t crewId) {
        EventInfo_I info(crewId);
        Dispatcher::Send<EventId::CrewSelected>(info);
    }

    // A missing holder makes at() throw, so the test fails there and not on a null pointer later.
    HangarCrew* Holder(int32_t crewId) const { return storage->hangarCrews.at(crewId).get(); }
    // The active holders with the names of their models.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& [id, crew] : storage->hangarCrews) {
            if (!crew->gameObject()->activeSelf())
                continue;
            // An active holder whose model has not arrived yet reads as its bare id, for example
            // "2:", and so differs from the loaded "2:02_DR_crew_hangar(Clone)".
            std::string entry = std::to_string(id) + ":";
            for (int i = 0; i < crew->transform()->childCount(); ++i)
                entry += crew->transform()->GetChild(i)->gameObject()->name();
            shown.push_back(entry);
        }
        return shown;
    }
    // Two frames for the show, then until every load has answered.
    void Settle() {
        // The storage waits a frame before it activates a holder, so without these ticks the
        // operation count could already be zero because no load had begun.
        t.Tick(2);
        ASSERT_TRUE(t.TickUntil([] { return AssetBundleManager::InProgressOperationCount() == 0; }, 60));
        t.Tick(2);
    }
};

TEST_F(CrewStorageTest, HoldersAreBuiltHiddenUnderTheWrapperOnePerCatalogueCrew) {
    // The first tick runs Start, which builds the holders.
    t.Tick();
    ASSERT_EQ(storage->hangarCrews.size(), 3u);
    EXPECT_FALSE(storage->IsSetupingBlankCrews());
    for (const auto& [id, crew] : storage->hangarCrews) {
        EXPECT_EQ(crew->Id, id);
        EXPECT_EQ(crew->transform()->parent(), storage->wrapper.get());
        EXPECT_EQ(crew->transform()->localPosition(), engine::Vector3::zero());
        EXPECT_FALSE(crew->gameObject()->activeSelf());
    }
    EXPECT_EQ(Holder(2)->gameObject()->name(), "02_DR_crew_hangar");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CrewStorageTest, VehicleSelectionsBeforeTheStartShowTheInstalledCrewOnce) {
    InstallCrew(2);
    int shows = 0;
    // Both events arrive before Start, so the storage can only register for OnReady; no holder
    // exists yet.
    SelectVehicle();
    SelectVehicle();
    EXPECT_EQ(storage->OnReady.Count(), 1u) << "the second selection replaces the first registration";
    t.Tick();
    // Added after OnReady has fired, so the counter stays at 0 unless settling raises the event a
    // second time. It is also the one registration counted below.
    storage->OnReady.Add(engine::Event<>::Handler([&] { ++shows; }));
    Settle();
    ASSERT_EQ(Shown(), (std::vector<std::string>{"2:02_DR_crew_hangar(Clone)"})) << log.Text();
    EXPECT_EQ(storage->OnReady.Count(), 1u) << "the storage's own registration removed itself";
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(Holder(2)->transform()->GetChild(0)->localPosition(), engine::Vector3(0, 1, 0))
        << "the model is placed by its own local coordinates";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// Which crew is shown after the requests of one frame.
struct ShowCase {
    const char* name;
    std::vector<int32_t> crewRequests;
    std::vector<std::string> shown;
};

void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

class CrewStorageShowTest : public CrewStorageTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(CrewStorageShowTest, OnlyTheLastRequestOfAFrameTakesEffect) {
    t.Tick();
    // There is no tick between the requests, so each one cancels the coroutine of the one before
    // it.
    for (int32_t crewId : GetParam().crewRequests)
        SelectCrew(crewId);
    Settle();
    EXPECT_EQ(Shown(), GetParam().shown);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// The last request wins even when it matches no holder: in {2, 9} crew 2 is cancelled and crew 9
// is not in the catalogue, so nothing is shown. The printed case name becomes the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(Requests, CrewStorageShowTest,
                         ::testing::Values(ShowCase{"SecondOfTwo", {1, 2}, {"2:02_DR_crew_hangar(Clone)"}},
                                           ShowCase{"ComingSoonModel", {3}, {"3:Crew_ComingSoon(Clone)"}},
                                           ShowCase{"NoCrewHidesAll", {1, 0}, {}},
                                           ShowCase{"CrewOutsideTheCatalogue", {2, 9}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrewStorageTest, InstalledCrewOfNoneOrAVehicleNotOwnedHidesEveryModel) {
    t.Tick();
    SelectCrew(1);
    Settle();
    ASSERT_EQ(Shown().size(), 1u);
    // Crew 0 has no holder, so the routine hides crew 1 and activates nothing.
    InstallCrew(0);
    SelectVehicle();
    Settle();
    EXPECT_TRUE(Shown().empty());

    SelectCrew(1);
    Settle();
    // The current vehicle stays set but has no entry left, which is the other way to arrive at
    // crew 0.
    ProfileInfo::vehicleUpgrades->clear();
    SelectVehicle();
    Settle();
    EXPECT_TRUE(Shown().empty()) << "no owned state reads as no crew";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(CrewStorageTest, ALoadSupersededByHidingOrAnotherShowingAttachesNothing) {
    t.Tick();
    HangarCrew* crew = Holder(1);
    int loaded = 0;
    crew->OnGeometryLoaded.Add(engine::Event<>::Handler([&] { ++loaded; }));
    // Shown, hidden and shown again before the first load has answered.
    crew->gameObject()->SetActive(true);
    crew->gameObject()->SetActive(false);
    crew->gameObject()->SetActive(true);
    Settle();
    EXPECT_EQ(crew->transform()->childCount(), 1);
    EXPECT_EQ(loaded, 1);

    crew->gameObject()->SetActive(false);
    t.Tick();
    EXPECT_TRUE(crew->transform()->childCount() == 0) << "hiding destroys the model";
    // This load is overtaken by hiding alone, with no later showing to replace it. The counter
    // staying at 1 shows that a dropped load is not announced either.
    crew->gameObject()->SetActive(true);
    crew->gameObject()->SetActive(false);
    Settle();
    EXPECT_TRUE(crew->transform()->childCount() == 0) << "a load that ends under a hidden holder is dropped";
    EXPECT_EQ(loaded, 1);
}

TEST_F(CrewStorageTest, AFailedLoadIsLoggedAndStillAnnounced) {
    t.Tick();
    // Crew 4 joins the catalogue after the holders were built and has no template in the package,
    // so the test makes its own holder and the load must fail.
    GameData::crewInfos->emplace(4, CrewInfo(JsonPrefs(R"({"id": 4})")));
    auto* object = engine::GameObject::Create("04_DR_crew_hangar");
    // Inactive until the Id is set, the same order the storage uses.
    object->SetActive(false);
    auto* crew = object->AddComponent<HangarCrew>();
    crew->Id = 4;
    int loaded = 0;
    crew->OnGeometryLoaded.Add(engine::Event<>::Handler([&] { ++loaded; }));
    object->SetActive(true);
    Settle();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error,
                     "There is no crew prefab in bundle 'crewshangar' with name '04_DR_crew_hangar'."));
    // Listeners are told even though no model was attached, so code waiting for the geometry is
    // not left hanging.
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(crew->transform()->childCount() == 0);

    log.Clear();
    // Destroying the hangar takes away HangarController::Instance. The holder must then be
    // switched off and on, because activation is what starts a load; the error and the second
    // announcement come without a tick.
    engine::Object::DestroyImmediate(hangar);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "HangarController.Instance is null!!! exit LoadGeometry()"));
    EXPECT_EQ(loaded, 2);
}

TEST_F(CrewStorageTest, AHolderWithoutACrewLoadsNothing) {
    auto* object = engine::GameObject::Create("Empty");
    object->SetActive(false);
    // The Id is deliberately left unset, so activation must neither start an operation nor log an
    // error.
    object->AddComponent<HangarCrew>();
    object->SetActive(true);
    Settle();
    EXPECT_TRUE(object->transform()->childCount() == 0);
    EXPECT_EQ(AssetBundleManager::InProgressOperationCount(), 0u);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
