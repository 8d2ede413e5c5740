/*
 * Builds the hangar's control settings page by hand, puts it into a pager beside the main menu and
 * drives it as a player would, by opening it, moving its controls and clicking its named buttons.
 * The outcome is read from the controls and from PlayerPrefs, in places after a Reload, which
 * brings back only what reached the file. SetUp clears the store and points it to a temporary
 * folder before a page exists, so a test sets the stored values it needs before MakePage. Open
 * then shows the page, passing through the main menu first.
 */
#include "game/controls/settings/AdvancedSettingsUserInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputMapping.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/controls/settings/UserRemapKeyboard.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/tools/HookSwap.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using Page = AdvancedSettingsUserInput;

class AdvancedSettingsUserInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    }
    void TearDown() override { PlayerPrefs::ResetForTests(); }

    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object;
    }
    // The order of the toggles is the index that selectedIndex reports: Group(wrapper, "tabs", 2)
    // makes "tabs0" for 0 and "tabs1" for 1.
    engine::ui::ToggleButtonGroup* Group(GameObject* parent, const std::string& name, int buttons) {
        auto* group = Child(parent, name)->AddComponent<engine::ui::ToggleButtonGroup>();
        std::vector<engine::ui::ToggleButton*> toggles;
        for (int i = 0; i < buttons; ++i)
            toggles.push_back(Child(group->gameObject(), name + std::to_string(i))
                                  ->AddComponent<engine::ui::ToggleButton>());
        group->SetToggleButtons(toggles);
        return group;
    }
    engine::ui::Button* Button(GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<engine::ui::Button>();
    }

    // The pager with the main menu and the page, the page with both tabs and all its controls.
    Page* MakePage() {
        GameObject* root = GameObject::Create("AdvancedInputSettings");
        // The page stays inactive while it is put together, so its start-up runs at
        // SetActive(true), when the fields are set and the buttons it looks up by name exist.
        root->SetActive(false);
        GameObject* wrapper = Child(root, "Wrapper");
        auto* page = root->AddComponent<Page>();
        page->tabs = Group(wrapper, "tabs", 2);
        GameObject* touch = Child(wrapper, "pageTouch");
        GameObject* keys = Child(wrapper, "pageKeyRemap");
        // The order follows Page::Tab, Touch 0 and KeyRemap 1, as the tab's index picks the page
        // to show.
        page->pages = {touch, keys};
        for (auto [field, name] : {std::pair{&Page::TurretSensibility, "turret"},
                                   {&Page::MoveXSensibility, "moveX"},
                                   {&Page::MoveYSensibility, "moveY"},
                                   {&Page::MoveXDeadZone, "deadX"},
                                   {&Page::MoveYDeadZone, "deadY"}})
            page->*field = Child(touch, name)->AddComponent<engine::ui::ScrollBar>();
        page->typeTurret = Group(touch, "typeTurret", 2);
        Button(wrapper, "btnBack");
        Button(touch, "btnOk");
        Button(touch, "btnDefault");
        auto* panel = keys->AddComponent<UserRemapKeyboard>();
        panel->category = UserRemapKeyboard::Category::Ship;
        Button(keys, "btnSave");
        page->panelKeyRemap = panel;
        root->SetActive(true);

        // A test that makes a second page keeps its pager, and only the page in slot 1 is
        // exchanged. The first time, the pager is activated after its slots are filled.
        if (!pager) {
            GameObject* pagerObject = GameObject::Create("Pager");
            pagerObject->SetActive(false);
            pager = pagerObject->AddComponent<GUIPager>();
            pager->pages.resize(2);
            pager->pages[0].name = "MainMenu";
            pager->pages[1].name = Page::PAGE_NAME;
            pager->pages[1].hangarPage = page;
            pagerObject->SetActive(true);
        } else {
            pager->pages[1].hangarPage = page;
        }
        t.Tick();
        return page;
    }
    // Going to the main menu first makes the page open anew even when it is the active one, which
    // the second Open of the tab test needs. Without data the page gets no tab request.
    void Open(std::optional<ParamDict> data = std::nullopt) {
        GUIPager::SetActivePage("MainMenu", false, -1);
        t.Tick();
        GUIPager::SetActivePage(Page::PAGE_NAME, true, -1, std::move(data));
        t.Tick();
    }
    // ASSERT_NE can only be used in a function that returns void, and on failure it leaves Click
    // but not the calling test.
    static void Click(Page* page, const std::string& name) {
        engine::Transform* found = TransformExtensions::FindInHierarchy(*page->transform(), name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_TRUE(found->gameObject()->GetComponent<engine::ui::Button>()->Click()) << name;
    }
    // The expected lists follow this order: turret, move x, move y, dead zone x, dead zone y.
    static std::vector<float> Sliders(const Page* page) {
        return {page->TurretSensibility->Value(), page->MoveXSensibility->Value(),
                page->MoveYSensibility->Value(), page->MoveXDeadZone->Value(), page->MoveYDeadZone->Value()};
    }

    // Members are built in the order declared and destroyed in reverse: the engine has to exist
    // before bus creates an object in it, and the hook swaps at the end go first.
    engine::testing::TestEngine t;
    engine::testing::TempFolder folder;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    GUIPager* pager = nullptr;
    core::HookSwap<decltype(GUIPager::hangarControllerExists)> g1{GUIPager::hangarControllerExists,
                                                                  [] { return true; }};
    core::HookSwap<decltype(GUIPager::logScreen)> g2{GUIPager::logScreen,
                                                     [](const std::string&, const std::string&) {}};
    core::HookSwap<decltype(GUIPager::reportVisit)> g3{GUIPager::reportVisit,
                                                       [](const std::string&, const std::string&) {}};
    core::HookSwap<decltype(HangarPage::isHangarControllerInitialized)> g4{
        HangarPage::isHangarControllerInitialized, [] { return true; }};
};

// Only one slider is moved, so 0.2 shows that a control's value is saved and the other three keys
// show that untouched defaults are written too. The -1 given to GetInt lets a missing turret type
// show up as such, since 0 is a valid type.
TEST_F(AdvancedSettingsUserInputTest, AFirstStartShowsTheDefaultsAndOkStoresThemOnDisk) {
    Page* page = MakePage();
    Open();
    EXPECT_EQ(Sliders(page), (std::vector<float>{0.5F, 0.5F, 0.5F, 0.07F, 0.3F}));
    EXPECT_EQ(page->typeTurret->selectedIndex(), 1) << "the naval title's default is speed";
    page->MoveXDeadZone->SetValue(0.2F);
    Click(page, "btnOk");
    t.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    // What was not flushed is gone after a reload.
    PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoveJDeadZoneX"), 0.2F);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoveJDeadZoneY"), 0.3F);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TurretRotationSensitivity"), 0.5F);
    EXPECT_EQ(PlayerPrefs::GetInt("TurretControlType", -1), 1);
}

TEST_F(AdvancedSettingsUserInputTest, TheBackButtonSavesLikeOk) {
    Page* page = MakePage();
    Open();
    page->TurretSensibility->SetValue(0.9F);
    Click(page, "btnBack");
    t.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TurretRotationSensitivity"), 0.9F);
}

// Two toggles stand for more than two stored values. Types 0 and 2, and 3, which has no named
// type, select toggle 0, and saving turns them all into 2; only 1 selects toggle 1 and stays 1. So
// opening and saving alone rewrites a stored 0 as 2.
TEST_F(AdvancedSettingsUserInputTest, TheNavalTurretToggleShowsSpeedOnlyForAStoredOne) {
    struct Case {
        int stored;
        int shownIndex;
        int storedAfterSave;
    };
    for (const Case& c : {Case{0, 0, 2}, Case{3, 0, 2}, Case{2, 0, 2}, Case{1, 1, 1}}) {
        PlayerPrefs::SetInt("TurretControlType", c.stored);
        Page* page = MakePage();
        Open();
        EXPECT_EQ(page->typeTurret->selectedIndex(), c.shownIndex) << c.stored;
        page->SaveParams();
        EXPECT_EQ(PlayerPrefs::GetInt("TurretControlType"), c.storedAfterSave) << c.stored;
        engine::Object::DestroyImmediate(page->gameObject());
    }
}

// The stored values differ from the defaults, so the checks before the click prove that they were
// shown. There is no Tick after the click: the reset has to store and show the defaults within it.
// The store is read from memory here, not after a Reload.
TEST_F(AdvancedSettingsUserInputTest, ResetStoresTheDefaultsAndShowsThem) {
    PlayerPrefs::SetFloat("MoveJYSensibility", 0.1F);
    PlayerPrefs::SetFloat("MoveJDeadZoneY", 0.9F);
    PlayerPrefs::SetInt("TurretControlType", 2);
    Page* page = MakePage();
    Open();
    EXPECT_FLOAT_EQ(page->MoveYSensibility->Value(), 0.1F);
    EXPECT_EQ(page->typeTurret->selectedIndex(), 0);
    Click(page, "btnDefault");
    EXPECT_EQ(Sliders(page), (std::vector<float>{0.5F, 0.5F, 0.5F, 0.07F, 0.3F}));
    EXPECT_EQ(page->typeTurret->selectedIndex(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TurretControlType"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoveJDeadZoneY"), 0.3F);
    EXPECT_EQ(GUIPager::ActivePageName(), Page::PAGE_NAME) << "the page stays";
}

// The request is a Page::Tab under "SetTab". The second Open carries none and has to land on tab
// 0, although tab 1 was the last one shown.
TEST_F(AdvancedSettingsUserInputTest, TheWindowDataChoosesTheTabAndEachTabShowsItsPage) {
    Page* page = MakePage();
    Open(ParamDict().Add("SetTab", Page::Tab::KeyRemap));
    EXPECT_EQ(page->tabs->selectedIndex(), 1);
    EXPECT_FALSE(page->pages[0]->activeSelf());
    EXPECT_TRUE(page->pages[1]->activeSelf());
    Open();
    EXPECT_EQ(page->tabs->selectedIndex(), 0);
    EXPECT_TRUE(page->pages[0]->activeSelf());
    EXPECT_FALSE(page->pages[1]->activeSelf());
}

// The key map a player stores on the page is what the page loads when it is next created.
TEST_F(AdvancedSettingsUserInputTest, AKeyRemappedAndSavedOnThePageIsLoadedWhenThePageIsMadeAgain) {
    const auto upshiftKey = [](const UserRemapKeyboard& panel) {
        for (const KeyRemapItem::Data& row : panel.Rows())
            if (row.Name == "Upshift")
                return row.ActionElementMaps.at(0).keyCode;
        return engine::KeyCode::None;
    };
    // Calls the panel directly, so no row has to wait for a key press.
    const auto remapUpshift = [](UserRemapKeyboard& panel, engine::KeyCode key) {
        for (const KeyRemapItem::Data& row : panel.Rows())
            if (row.Name == "Upshift")
                panel.Remap(row, UserRemapKeyboard::ButtonType::General, key);
    };
    Page* page = MakePage();
    Open(ParamDict().Add("SetTab", Page::Tab::KeyRemap));
    remapUpshift(*page->panelKeyRemap, engine::KeyCode::U);
    Click(page, "btnSave");
    t.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    // An edit left unsaved is not what the next page shows.
    remapUpshift(*page->panelKeyRemap, engine::KeyCode::I);
    // Destroying the page and reloading the store drop the unsaved I, so U can only come from the
    // file.
    engine::Object::DestroyImmediate(page->gameObject());
    PlayerPrefs::Reload();

    // The new page is never opened: making it has to be enough for the panel to hold the stored
    // maps.
    page = MakePage();
    EXPECT_EQ(upshiftKey(*page->panelKeyRemap), engine::KeyCode::U);
}

}  // namespace
