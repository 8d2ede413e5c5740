/*
 * Tests the player panels, workshop tabs and shop button on live game objects, with the global
 * game state reset around each case. Where a component needs references, its object is switched
 * off before the component is added and switched on once they are set, so that Awake and OnEnable
 * find them in place. The tests then change global data or a toggle, send the event or re-enable
 * the object where the component waits for that, and compare texts, colours and active flags.
 */
#include "game/hangar/MainMenuBQ.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/DiscountInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/HangarModuleWindow.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpServer.h"
#include "game/ui/Localizer.h"
#include "game/ui/StateNotifiers.h"

namespace {

using engine::GameObject;

// Supplies a dispatcher, a localizer with a tiny English text file and an empty game data object.
// The state behind these classes is static and would otherwise leak from one test into the next,
// hence the resets on both sides.
class MainMenuBQTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the content and the objects made in the
    // constructor body, and destroyed after the destructor's resets have run.
    engine::testing::TestEngine frames;
    engine::testing::TempContent content;

    MainMenuBQTest() {
        Localizer::ResetForTests();
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        Http::Manager::ResetForTests();
        // Written before the Localizer component is created, so the texts are there when it looks
        // for them. Asia gets a server name and Europe does not, which lets one test cover both
        // the localized name and the fallback.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblPlayerIdLabel=Player\nlblServerName_Asia=Asian server\n");
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        GameObject::Create("GameData")->AddComponent<GameData>();
    }
    ~MainMenuBQTest() override {
        Dispatcher::ResetForTests();
        Http::Manager::ResetForTests();
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
        Localizer::ResetForTests();
    }
};

TEST_F(MainMenuBQTest, TheTopPanelNamesThePlayerTheServerAndTheVersion) {
    const std::string version = " v" + GameData::GetBundleVersion();
    Http::Manager::SetRegion(WorldRegion::Europe);
    GameObject* object = GameObject::Create("lblPlayerInfo");
    auto* label = object->AddComponent<engine::ui::Label>();
    object->AddComponent<TopPanelPlayerInfoBQ>();
    // Adding the component to an active object already runs Awake, so the text is there without
    // any event.
    EXPECT_EQ(label->text(), "Player #Europe" + version) << "no id yet, a region without its own text";

    ProfileInfo::profileId = 4711;
    Http::Manager::SetRegion(WorldRegion::Asia);
    // Changing the id and the region does not touch the label by itself; the event makes the panel
    // read them again.
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_EQ(label->text(), "Player #4711 Asian server" + version);
}

TEST_F(MainMenuBQTest, ThePlayerBlockShowsTheProfileAndFadesTheVipIconsOfOthers) {
    // The underscore in the name is there to check its replacement by a space.
    GameData::vehicleInfos->emplace(4, VehicleInfo(JsonPrefs(R"({"id": 4, "tankName": "Grey_Bear"})")));
    ProfileInfo::currentVehicle = 4;
    ProfileInfo::level = 7;
    ProfileInfo::experience = 12500;
    ProfileInfo::SetPlayerName("Nelson");
    GameObject* object = GameObject::Create("PlayerInfo");
    // Keeps Awake, and with it the first Refresh, waiting until the labels and icons are assigned.
    object->SetActive(false);
    auto* block = object->AddComponent<PlayerInfoUpdaterBQ>();
    block->lblUserLevel = GameObject::Create("lblUserLevel")->AddComponent<engine::ui::Label>();
    block->lblUserName = GameObject::Create("lblUserName")->AddComponent<engine::ui::Label>();
    block->lblVehicleName = GameObject::Create("lblVehicleName")->AddComponent<engine::ui::Label>();
    block->experienceLabel = GameObject::Create("experienceLabel")->AddComponent<engine::ui::Label>();
    auto* first = GameObject::Create("vip1")->AddComponent<engine::ui::Sprite>();
    auto* beyondGap = GameObject::Create("vip3")->AddComponent<engine::ui::Sprite>();
    // A colour with unequal channels shows that fading replaces alpha alone.
    first->SetColor(engine::Color(1, 0.5F, 0, 1));
    // The null in the middle is deliberate: the icon behind it must keep its alpha of 1.
    block->vipIcons = {first, nullptr, beyondGap};
    object->SetActive(true);

    EXPECT_EQ(block->lblUserLevel->text(), "7");
    EXPECT_EQ(block->lblUserName->text(), "Nelson");
    EXPECT_EQ(block->lblVehicleName->text(), "Grey Bear");
    EXPECT_EQ(block->experienceLabel->text(), MiscTools::GetCultureSpecificFormatOfNumber(12500));
    EXPECT_EQ(first->color(), engine::Color(1, 0.5F, 0, 0.3F)) << "its colour kept, faded";
    EXPECT_EQ(beyondGap->color().a, 1.0F) << "the icons stop at the first missing one";

    // The same icon has to come back from 0.3 to full alpha, which shows that alpha is set
    // outright and not multiplied on each refresh.
    ProfileInfo::SetIsPlayerVIP(true);
    Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    EXPECT_EQ(first->color(), engine::Color(1, 0.5F, 0, 1));
}

TEST_F(MainMenuBQTest, AWorkshopTabShowsItsPageExactlyWhileItsToggleIsOn) {
    GameObject* object = GameObject::Create("Tab");
    object->SetActive(false);
    auto* tab = object->AddComponent<WorkshopPageBQ>();
    tab->wrapper = GameObject::Create("Wrapper");
    tab->toggle = GameObject::Create("Toggle")->AddComponent<engine::ui::ToggleButton>();
    object->SetActive(true);
    // No toggle change has happened yet; the wrapper was hidden by the direct OnToggle call in
    // Awake.
    EXPECT_FALSE(tab->wrapper->activeSelf()) << "hidden when made with its toggle off";
    tab->toggle->SetIsOn(true);
    EXPECT_TRUE(tab->wrapper->activeSelf());
    tab->toggle->SetIsOn(false);
    EXPECT_FALSE(tab->wrapper->activeSelf());
}

// Leaves both shops unset, so the test also runs OnToggle without them.
TEST_F(MainMenuBQTest, TheStatisticsTabTakesTheActionBoxWithItsPage) {
    GameObject* boxObject = GameObject::Create("ActionBox");
    boxObject->SetActive(false);
    auto* box = boxObject->AddComponent<ActionBoxModuleBQ>();
    box->wrapper = GameObject::Create("BoxWrapper");
    boxObject->SetActive(true);
    GameObject* object = GameObject::Create("StatTab");
    object->SetActive(false);
    auto* tab = object->AddComponent<StatPageBQ>();
    tab->wrapper = GameObject::Create("Wrapper");
    tab->toggle = GameObject::Create("Toggle")->AddComponent<engine::ui::ToggleButton>();
    tab->actionBoxModuleBQ = box;
    GameObject* windowObject = GameObject::Create("ModuleWindow");
    windowObject->SetActive(false);
    auto* window = windowObject->AddComponent<HangarModuleWindowBQ>();
    // The window's wrapper field holds a notifier component, while Wrapper() gives the game object
    // whose active flag is checked below.
    window->wrapper =
        GameObject::Create("Wrapper", windowObject->transform())->AddComponent<StateActiveChangeNotifier>();
    windowObject->SetActive(true);
    tab->hangarModuleWindowBQ = window;
    object->SetActive(true);
    // Both start out shown or unknown to the tab; switching the tab on with its toggle off is what
    // hides them.
    EXPECT_FALSE(box->Wrapper()->activeSelf());
    EXPECT_FALSE(window->Wrapper()->activeSelf()) << "the module window opens with the tab only";
    tab->toggle->SetIsOn(true);
    EXPECT_TRUE(tab->wrapper->activeSelf());
    EXPECT_TRUE(box->Wrapper()->activeSelf());
    EXPECT_TRUE(window->Wrapper()->activeSelf());
    // The toggle stays on here; only the tab's object goes, so OnDisable does the hiding.
    object->SetActive(false);
    EXPECT_FALSE(box->Wrapper()->activeSelf()) << "a tab switched off takes the box away";
    EXPECT_FALSE(window->Wrapper()->activeSelf());
    // No toggle change is fired this time: OnEnable reads the toggle, still on, and shows both
    // again.
    object->SetActive(true);
    EXPECT_TRUE(box->Wrapper()->activeSelf()) << "and brings it back with its toggle on";
    EXPECT_TRUE(window->Wrapper()->activeSelf());
}

TEST_F(MainMenuBQTest, TheShopButtonShowsItsStickerWhileAVehicleIsDiscounted) {
    GameData::vehicleInfos->emplace(4, VehicleInfo(JsonPrefs(R"({"id": 4})")));
    GameObject* object = GameObject::Create("btnShop");
    object->SetActive(false);
    auto* button = object->AddComponent<ShopButtonBQ>();
    button->saleSticker = GameObject::Create("SaleSticker");
    // Hidden by hand, since the component only ever switches the sticker on.
    button->saleSticker->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(button->saleSticker->activeSelf());

    // Discounts are looked up in OnEnable, so the object has to go off and on again for the new
    // one to be noticed.
    object->SetActive(false);
    GameData::vehicleInfos->at(4).SetDiscount(
        Halvo::DiscountInfo(JsonPrefs(R"({"discount": 50, "endTime": 4000000000})")));
    object->SetActive(true);
    EXPECT_TRUE(button->saleSticker->activeSelf());
}

}  // namespace
