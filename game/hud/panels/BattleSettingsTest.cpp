/*
 * Checks the settings window against a real preferences file in a temporary folder, with the sound
 * and voice hooks replaced by stubs. MakeWindow assembles a window by hand, and the tests work it
 * through its buttons, its sliders or events on the bus. What it announces is collected in Heard,
 * what it stores is read back from PlayerPrefs. The window is reached through one static instance,
 * so a test that needs several makes and destroys them in turn.
 */
#include "game/hud/panels/BattleSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HookSwap.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using hud::testing::Child;

// What the window's announcements and its volume changes were.
struct Heard {
    // Keeps repeats and order, so a test can tell a window that announced the same state twice
    // from one that did so once.
    std::vector<bool> visibility;
    int soundChanges = 0;
    int submits = 0;
    void OnVisibility(EventInfo_B& info) { visibility.push_back(info.bool1); }
    void OnSoundVolume(EventInfo_SimpleEvent&) { ++soundChanges; }
    void OnSubmit(EventInfo_SimpleEvent&) { ++submits; }
};

// Listens to the window's three events from before any window exists, so announcements made during
// creation are counted too.
class BattleSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        // Points the preferences at a fresh file, so a test starts without stored values and
        // leaves the player's own file alone.
        PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
        Dispatcher::Subscribe<EventId::OnBattleSettingsChangeVisibility, &Heard::OnVisibility>(&heard);
        Dispatcher::Subscribe<EventId::SoundVolumeChanged, &Heard::OnSoundVolume>(&heard);
        Dispatcher::Subscribe<EventId::BattleSettingsSubmited, &Heard::OnSubmit>(&heard);
    }
    void TearDown() override {
        // The bus was given the address of a fixture member, so the handlers must go before that
        // member is destroyed.
        Dispatcher::Unsubscribe<EventId::OnBattleSettingsChangeVisibility, &Heard::OnVisibility>(&heard);
        Dispatcher::Unsubscribe<EventId::SoundVolumeChanged, &Heard::OnSoundVolume>(&heard);
        Dispatcher::Unsubscribe<EventId::BattleSettingsSubmited, &Heard::OnSubmit>(&heard);
        PlayerPrefs::ResetForTests();
    }

    // The window with every control, or without its distance slider and turret toggle.
    BattleSettings* MakeWindow(bool complete = true) {
        GameObject* root = GameObject::Create("BattleSettings");
        // Kept inactive until the references are set, because Awake reads them and binds the
        // buttons by name.
        root->SetActive(false);
        // Lies outside the wrapper, so it can still be pressed while the window is hidden.
        Child(root, "btnOpenBattleSettings")->AddComponent<engine::ui::Button>();
        GameObject* wrapper = Child(root, "Wrapper");
        Child(wrapper, "btnSubmit")->AddComponent<engine::ui::Button>();
        auto* window = root->AddComponent<BattleSettings>();
        window->wrapper = wrapper;
        const auto slider = [&](const char* name) {
            return Child(wrapper, name)->AddComponent<engine::ui::ScrollBar>();
        };
        const auto toggle = [&](const char* name) {
            return Child(wrapper, name)->AddComponent<engine::ui::ToggleButton>();
        };
        window->musicVolumeScrollbar = slider("music");
        window->soundVolumeScrollbar = slider("sound");
        window->turretRotationSensitivityScrollbar = slider("sensitivity");
        window->voiceDisabled = toggle("voice");
        window->backwardInversion = toggle("invert");
        window->autoAimingTypeCheckbox = toggle("autoAim");
        if (complete) {
            window->camToTankDistanceScrollbar = slider("distance");
            window->turretControlTypeCheckbox = toggle("turretType");
        }
        // Awake runs here, with the references in place: it hides the wrapper and loads the
        // values.
        root->SetActive(true);
        engine.Tick();
        return window;
    }
    // Searches the whole hierarchy below the window, as btnSubmit sits one level down in the
    // wrapper. Click has to report that the press was accepted.
    static void Press(BattleSettings* window, const std::string& name) {
        engine::Transform* found = TransformExtensions::FindInHierarchy(*window->transform(), name);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->gameObject()->GetComponent<engine::ui::Button>()->Click());
    }
    // The event is chosen at run time from a table, hence the Send that takes an id and a pointer.
    static void Announce(EventId id, bool shown) {
        EventInfo_B info(shown);
        Dispatcher::Send(id, &info);
    }

    // Declared first and so destroyed last, after the hooks and the folder.
    engine::testing::TestEngine engine;
    engine::testing::TempFolder folder;
    Heard heard;
    // Stands before the box hook, whose lambda writes into it, so it outlives that hook.
    std::vector<float> musicBox;
    core::HookSwap<decltype(Settings::setMixerVolume)> mixer{Settings::setMixerVolume,
                                                             [](const std::string&, float) { return false; }};
    core::HookSwap<decltype(Settings::setMusicBoxVolume)> box{
        Settings::setMusicBoxVolume, [this](float volume) { musicBox.push_back(volume); }};
    // Answers at once with "available", so the voice toggle is already shown when Awake goes on to
    // fill it.
    core::HookSwap<decltype(Settings::voiceAvailabilityChecking)> voices{
        Settings::voiceAvailabilityChecking, [](std::function<void(bool)> answer) { answer(true); }};
};

TEST_F(BattleSettingsTest, AFirstBattleReadsTheDefaultsAndTheDistanceOnceTheShipIsInPlay) {
    BattleSettings* window = MakeWindow();
    EXPECT_EQ(BattleSettings::Instance(), window);
    EXPECT_FALSE(BattleSettings::OnScreen());
    EXPECT_FLOAT_EQ(window->MusicVolume(), 0.2F);
    EXPECT_FLOAT_EQ(window->SoundVolume(), 0.5F);
    EXPECT_FLOAT_EQ(window->TurretRotationSensitivity(), 0.5F);
    // The toggle is on only when the type equals the speed control, so together with the next
    // check this fixes 1 as that control's number.
    EXPECT_EQ(window->TurretControlType(), 1);
    EXPECT_TRUE(window->turretControlTypeCheckbox->isOn());
    EXPECT_FLOAT_EQ(window->musicVolumeScrollbar->Value(), 0.2F);
    // One entry: the slider moves from 0 to 0.2 and its handler passes that on. The direct
    // SetMusicVolume call in Awake does not reach the music box.
    EXPECT_EQ(musicBox, std::vector<float>{0.2F}) << "the music slider's handler runs at creation";
    // The step from 0 to 0.5 counts as one change; the slider write that follows brings the same
    // 0.5 and adds none.
    EXPECT_EQ(heard.soundChanges, 1);
    EXPECT_TRUE(heard.visibility.empty()) << "hiding at creation announces nothing";
    // The distance stays 0 until the event below announces the own vehicle, which loads the
    // default of 1 and attaches the slider's handler. Only then can the 0.25 reach the window.
    EXPECT_FLOAT_EQ(window->CamToTankScrollValue(), 0);
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_FLOAT_EQ(window->CamToTankScrollValue(), 1);
    EXPECT_FLOAT_EQ(window->camToTankDistanceScrollbar->Value(), 1);
    window->camToTankDistanceScrollbar->SetValue(0.25F);
    EXPECT_FLOAT_EQ(window->CamToTankScrollValue(), 0.25F);
}

TEST_F(BattleSettingsTest, OpeningAndClosingAnnounceTheStateEveryTime) {
    BattleSettings* window = MakeWindow();
    Press(window, "btnOpenBattleSettings");
    EXPECT_TRUE(BattleSettings::OnScreen());
    // Opening an open window is announced again but applies nothing, which explains two "true"
    // entries beside a single submit.
    BattleSettings::SetActive(true);
    Press(window, "btnSubmit");
    EXPECT_FALSE(BattleSettings::OnScreen());
    EXPECT_EQ(heard.visibility, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(heard.submits, 1) << "only the close of an open window applies";
}

TEST_F(BattleSettingsTest, WindowsOverTheBattleCloseIt) {
    // One row gives the event, whether the window was open, the announcements expected and whether
    // the values must have been stored. With a closed window the table and the message box still
    // cause a "false", while the notifier and the chat commands cause nothing.
    struct Case {
        EventId id;
        bool wasOpen;
        std::vector<bool> announced;
        bool stored;
    };
    const Case cases[] = {
        {EventId::OnStatTableChangeVisibility, false, {false}, false},
        {EventId::MessageBoxChangeVisibility, false, {false}, false},
        {EventId::OnNotifierChangeVisibility, false, {}, false},
        {EventId::OnBattleChatCommandsChangeVisibility, false, {}, false},
        {EventId::OnStatTableChangeVisibility, true, {true, false}, true},
        {EventId::OnNotifierChangeVisibility, true, {true, false}, true},
        {EventId::OnBattleChatCommandsChangeVisibility, true, {true, false}, true},
    };
    for (const Case& c : cases) {
        // Clears what an earlier row stored; otherwise HasKey below would find that row's value.
        PlayerPrefs::DeleteAll();
        heard.visibility.clear();
        BattleSettings* window = MakeWindow();
        // Opening is announced as well, so the rows with an open window expect "true" before
        // "false".
        if (c.wasOpen)
            BattleSettings::SetActive(true);
        Announce(c.id, true);
        EXPECT_FALSE(BattleSettings::OnScreen()) << static_cast<int>(c.id);
        EXPECT_EQ(heard.visibility, c.announced) << static_cast<int>(c.id);
        EXPECT_EQ(PlayerPrefs::HasKey("MusicVolume"), c.stored) << static_cast<int>(c.id);
        // Destroyed at once to free the instance slot; the next row's window would otherwise count
        // as a second one and destroy itself.
        engine::Object::DestroyImmediate(window->gameObject());
        EXPECT_EQ(BattleSettings::Instance(), nullptr);
    }
}

TEST_F(BattleSettingsTest, ClosingStoresTheWindowsValuesOnDisk) {
    // These are static and may hold values from an earlier test. Both start opposite to what the
    // toggles will be set to, so the checks at the end can see a change.
    ProfileInfo::isInvert = false;
    ProfileInfo::SetAutoAimingType(AutoAimingType::WithoutAutoAiming);
    BattleSettings* window = MakeWindow();
    // Needed before the distance is moved: without it the slider has no handler and closing would
    // skip the distance.
    Dispatcher::Send<EventId::MainTankAppeared>();
    BattleSettings::SetActive(true);
    window->musicVolumeScrollbar->SetValue(0.6F);
    window->turretRotationSensitivityScrollbar->SetValue(0.8F);
    window->camToTankDistanceScrollbar->SetValue(0.4F);
    window->turretControlTypeCheckbox->SetIsOn(false);
    window->backwardInversion->SetIsOn(true);
    window->autoAimingTypeCheckbox->SetIsOn(true);
    BattleSettings::SetActive(false);
    // Drops the values in memory for those in the file, so the checks below cover the save to disk
    // as well.
    PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.6F);
    // The sound slider was not touched, yet its loaded default is stored along with the rest.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.5F);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TurretRotationSensitivity"), 0.8F);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CamToTankScrollValue"), 0.4F);
    EXPECT_EQ(PlayerPrefs::GetInt("TurretControlType"), 2) << "the naval title's floating control";
    EXPECT_EQ(window->TurretControlType(), 2);
    EXPECT_TRUE(ProfileInfo::isInvert);
    EXPECT_EQ(ProfileInfo::AutoAimingType(), AutoAimingType::DefaultAutoAiming);
    // Static state outlives the fixture, so it is put back for the tests that follow.
    ProfileInfo::isInvert = false;
}

// A window without the distance slider never reads the stored distance, nor without the turret toggle the
// stored control type: closing it leaves both as they were.
TEST_F(BattleSettingsTest, ClosingStoresOnlyTheValuesTheWindowLoaded) {
    // Stored before the window is made, with values that differ from the defaults of 1 and 1, so
    // an overwrite by either a default or a 0 would show.
    PlayerPrefs::SetFloat("CamToTankScrollValue", 0.7F);
    PlayerPrefs::SetInt("TurretControlType", 2);
    BattleSettings* window = MakeWindow(false);
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_FLOAT_EQ(window->CamToTankScrollValue(), 0);
    BattleSettings::SetActive(true);
    BattleSettings::SetActive(false);
    PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CamToTankScrollValue"), 0.7F);
    EXPECT_EQ(PlayerPrefs::GetInt("TurretControlType"), 2);
    // Shows that closing did store the window's other values, so the two unchanged ones were not
    // spared by a skipped save.
    EXPECT_TRUE(PlayerPrefs::HasKey("MusicVolume"));
}

TEST_F(BattleSettingsTest, OnlyAChangedSoundVolumeIsAnnounced) {
    BattleSettings* window = MakeWindow();
    // Creation itself has already counted one change, from 0 to the default 0.5.
    heard.soundChanges = 0;
    // Equal to the loaded default and so no change; the slider's 0.3 then counts once.
    window->SetSoundVolume(0.5F);
    EXPECT_EQ(heard.soundChanges, 0);
    window->soundVolumeScrollbar->SetValue(0.3F);
    EXPECT_EQ(heard.soundChanges, 1);
    EXPECT_FLOAT_EQ(window->SoundVolume(), 0.3F);
}

// With no instance SetActive returns before it switches or sends anything.
TEST_F(BattleSettingsTest, WithoutAWindowNothingOpensAndNothingIsAnnounced) {
    BattleSettings::SetActive(true);
    EXPECT_FALSE(BattleSettings::OnScreen());
    EXPECT_TRUE(heard.visibility.empty());
}

}  // namespace
