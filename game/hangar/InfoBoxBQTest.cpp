/*
 * Checks the vehicle and crew boxes by sending the shops' events through the dispatcher and
 * reading the labels, icons and VIP mark afterwards. The fixture's constructor fills the static
 * catalogues and the profile with two vehicles and two crews, one owned and one not of each, and
 * its destructor clears them. Make builds a box with its parts attached, and MakeVehicleBox adds
 * type icons and group colours. The last tests cover the wrapper: its effect on the hangar camera
 * and on IsActive().
 */
#include "game/hangar/InfoBoxBQ.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/Value.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ModuleType.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarCameraBQTestSupport.h"
#include "game/ui/Localizer.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::Color;
using engine::GameObject;

const Color Red(1, 0, 0, 1);
const Color Green(0, 1, 0, 1);
const Color Blue(0, 0, 1, 1);
const Color White(1, 1, 1, 1);

// Vehicles 4 (owned, cannon at 3, heavy, group 2, VIP) and 5 (not owned, light, group 5); crews 3 (owned,
// level 4) and 6 (not owned, VIP). The level line reads "Level <n>".
class InfoBoxBQTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames;
    engine::testing::TempContent content;

    // The static state is reset before it is filled, so leftovers of an earlier test cannot mix
    // in. The language file is written before the Localizer component is created, so the text is
    // there for it to load.
    InfoBoxBQTest() {
        Localizer::ResetForTests();
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        // The key is the default of strLevel, so the boxes need no setting of their own; %%0 is
        // where the level goes.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "ModuleLevel_1=Level %%0\n");
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        GameObject::Create("GameData")->AddComponent<GameData>();
        GameData::vehicleInfos->emplace(
            4,
            VehicleInfo(JsonPrefs(
                R"({"id": 4, "tankName": "Grizzly", "tankType": "Heavy", "tankGroup": 2, "isVip": true})")));
        // No isVip here, and none for crew 3 below: the tests expect a missing mark to read as not
        // VIP.
        GameData::vehicleInfos->emplace(
            5,
            VehicleInfo(JsonPrefs(R"({"id": 5, "tankName": "Fox", "tankType": "Light", "tankGroup": 5})")));
        // Vehicle 5 gets no entry, which is what makes it not owned.
        ProfileInfo::vehicleUpgrades[4] = std::make_shared<VehicleUpgrades>(
            4, 0, VehicleUpgrades::ModuleLevelMap{{ModuleType::Cannon, 3}}, ModuleType::None, 0, 0, 0);
        // The crew catalogue is optional and has to be given an empty map before entries can be
        // added; the same goes for crewUpgrades below.
        GameData::crewInfos.live().emplace();
        GameData::crewInfos->emplace(3, CrewInfo(JsonPrefs(R"({"id": 3, "name": "Badgers"})")));
        GameData::crewInfos->emplace(6, CrewInfo(JsonPrefs(R"({"id": 6, "name": "Wolves", "isVip": true})")));
        ProfileInfo::crewUpgrades.live().emplace();
        CrewUpgrades owned(3);
        owned.SetLevel(4);
        ProfileInfo::crewUpgrades->emplace(3, owned);
    }
    // This body runs before the members are destroyed, so the static state is cleared while the
    // engine still exists.
    ~InfoBoxBQTest() override {
        Dispatcher::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
        Localizer::ResetForTests();
    }

    // The root stays inactive until the references are set, because the box subscribes to its
    // wrapper in Awake and would miss one attached later. The VIP mark starts hidden, so finding
    // it active proves that the box showed it.
    template <class Box>
    Box* Make() {
        GameObject* root = GameObject::Create("InfoBox");
        root->SetActive(false);
        auto* box = root->AddComponent<Box>();
        box->wrapper =
            GameObject::Create("Wrapper", root->transform())->AddComponent<StateActiveChangeNotifier>();
        box->lblName = GameObject::Create("lblName", root->transform())->AddComponent<engine::ui::Label>();
        box->lblLevel = GameObject::Create("lblLevel", root->transform())->AddComponent<engine::ui::Label>();
        box->sprVip = GameObject::Create("sprVip", root->transform());
        box->sprVip->SetActive(false);
        // Wakes the box and its wrapper together; TheBoxFollowsItsWrapper expects IsActive() to be
        // true from this step alone.
        root->SetActive(true);
        return box;
    }
    // Icons and colours can be added after the box is awake, since it reads them at each redraw.
    // The two sprites check that every icon in the list is changed, not just the first.
    InfoBoxVehBQ* MakeVehicleBox() {
        engine::ui::SpriteCollections::Register(engine::ui::SpriteCollection(
            "InfoBoxIcons", {{"vehicleTypeIcon_light", {8, 8}}, {"vehicleTypeIcon_heavy", {8, 8}}}));
        auto* box = Make<InfoBoxVehBQ>();
        for (const char* name : {"sprType", "sprTypeShadow"}) {
            auto* sprite = GameObject::Create(name, box->transform())->AddComponent<engine::ui::Sprite>();
            sprite->SetCollection("InfoBoxIcons");
            sprite->SetColor(White);
            box->vehicleTypeSprites.emplace_back(sprite);
        }
        box->useColoringForVehicleTypeIcons = true;
        // Colours for groups 1 to 3. Vehicle 4 is in group 2 and takes position 1, green; vehicle
        // 5 is in group 5, past the end.
        box->colorsForGroups = {Red, Green, Blue};
        return box;
    }
    // Goes through the dispatcher instead of calling UpdateVehInfo, so a lost subscription makes
    // the tests fail too.
    static void SelectVehicle(int32_t id) {
        EventInfo_I info(id);
        Dispatcher::Send<EventId::VehicleSelected>(info);
    }
    static void SelectCrew(int32_t id) {
        EventInfo_I info(id);
        Dispatcher::Send<EventId::CrewSelected>(info);
    }
};

TEST_F(InfoBoxBQTest, TheVehicleBoxShowsTheSelectedVehicle) {
    struct Case {
        int32_t id;
        std::string name;
        std::string level;
        std::string sprite;
        Color color;
        bool vip;
    };
    // Vehicle 5's group has no colour, so its icons keep the colour vehicle 4 gave them.
    const Case cases[] = {
        {4, "Grizzly", "Level 4", "vehicleTypeIcon_heavy", Green, true},
        {5, "Fox", "Level 1", "vehicleTypeIcon_light", Green, false},
    };
    // One box serves both cases, and their order matters: vehicle 5 has to hide the VIP mark that
    // vehicle 4 showed. The levels are the cannon's plus one, 3 + 1 = 4 and 0 + 1 = 1.
    InfoBoxVehBQ* box = MakeVehicleBox();
    for (const Case& c : cases) {
        SelectVehicle(c.id);
        EXPECT_EQ(box->lblName->text(), c.name);
        EXPECT_EQ(box->lblLevel->text(), c.level) << c.name;
        for (const auto& sprite : box->vehicleTypeSprites) {
            EXPECT_EQ(sprite->spriteName(), c.sprite) << c.name;
            EXPECT_EQ(sprite->color(), c.color) << c.name;
        }
        EXPECT_EQ(box->sprVip->activeSelf(), c.vip) << c.name;
    }
}

TEST_F(InfoBoxBQTest, AVehicleOutsideTheCatalogueLeavesTheBoxAsItIs) {
    InfoBoxVehBQ* box = MakeVehicleBox();
    SelectVehicle(4);
    // Vehicle 4 comes first so that there is something to keep; on a fresh box, unchanged labels
    // would prove little.
    SelectVehicle(77);
    EXPECT_EQ(box->lblName->text(), "Grizzly");
    EXPECT_EQ(box->lblLevel->text(), "Level 4");
}

TEST_F(InfoBoxBQTest, TheCrewBoxShowsTheOwnedLevelOrOne) {
    auto* box = Make<InfoBoxCrewBQ>();
    SelectCrew(3);
    EXPECT_EQ(box->lblName->text(), "Badgers");
    EXPECT_EQ(box->lblLevel->text(), "Level 4");
    EXPECT_FALSE(box->sprVip->activeSelf());
    // Crew 6 has no upgrades entry and falls back to level 1. Its VIP mark appears on the same box
    // where crew 3 left it hidden.
    SelectCrew(6);
    EXPECT_EQ(box->lblName->text(), "Wolves");
    EXPECT_EQ(box->lblLevel->text(), "Level 1");
    EXPECT_TRUE(box->sprVip->activeSelf());
}

TEST_F(InfoBoxBQTest, ACrewOutsideTheCatalogueLeavesTheBoxAsItIs) {
    auto* box = Make<InfoBoxCrewBQ>();
    SelectCrew(3);
    SelectCrew(99);
    EXPECT_EQ(box->lblName->text(), "Badgers");
    EXPECT_EQ(box->lblLevel->text(), "Level 4");
    // Removes the catalogue itself, not just its entries, so crew 3, found a moment ago, must now
    // be passed over without the missing map being read.
    GameData::crewInfos.live().reset();
    SelectCrew(3);
    EXPECT_EQ(box->lblName->text(), "Badgers") << "a title without a crew catalogue reads as no crew";
}

TEST_F(InfoBoxBQTest, ShowingTheVehicleBoxTurnsTheCameraToTheStatisticsAndOnlyTheShownVehiclesNewsRedrawsIt) {
    hangar_camera_bq_testing::CameraRig rig;
    InfoBoxVehBQ* box = MakeVehicleBox();
    // Attached after Make, which has already shown the box once; with no camera manager at that
    // point nothing was sent, so the action checked below comes from the explicit showing.
    box->hangarCameraManagerBQ = rig.manager;
    frames.Tick();
    box->wrapper->gameObject()->SetActive(false);
    // Hiding sends no action, so the manager still reports the one it had before.
    EXPECT_EQ(rig.manager->LastAction(), hangar_camera_bq_testing::Events::OnBackToMainMenu) << "hidden";
    box->wrapper->gameObject()->SetActive(true);
    // Gives the camera three frames to reach the look point that is compared next.
    frames.Tick(3);
    EXPECT_EQ(rig.manager->LastAction(), hangar_camera_bq_testing::Events::OnOpenStatPageOfVehShop);
    EXPECT_EQ(rig.camera->position(), hangar_camera_bq_testing::CameraRig::LookPointOf(
                                          hangar_camera_bq_testing::Events::OnOpenStatPageOfVehShop));

    SelectVehicle(5);
    // A cannon at 2 would read "Level 3" if the box redrew. With no vehicle shop there is no
    // selection to match the event, so "Level 1" from the selection above has to stay.
    ProfileInfo::vehicleUpgrades[5] = std::make_shared<VehicleUpgrades>(
        5, 0, VehicleUpgrades::ModuleLevelMap{{ModuleType::Cannon, 2}}, ModuleType::None, 0, 0, 0);
    EventInfo_U received(engine::rooms::Array{engine::rooms::Value(5)});
    Dispatcher::Send<EventId::ModuleReceived>(received);
    EXPECT_EQ(box->lblLevel->text(), "Level 1") << "no vehicle shop selects vehicle 5";
    // An event without values has to be dropped before its first value is read.
    EventInfo_U empty;
    Dispatcher::Send<EventId::ModuleReceived>(empty);
    EXPECT_EQ(box->lblName->text(), "Fox");
}

TEST_F(InfoBoxBQTest, TheBoxFollowsItsWrapper) {
    // The crew box does not override the wrapper handler, so this exercises the base class's
    // behaviour alone.
    auto* box = Make<InfoBoxCrewBQ>();
    EXPECT_TRUE(box->IsActive());
    box->wrapper->gameObject()->SetActive(false);
    EXPECT_FALSE(box->IsActive());
    box->wrapper->gameObject()->SetActive(true);
    EXPECT_TRUE(box->IsActive());
}

}  // namespace
