/*
 * Drives the settings page as a player would, inside a hand-built pager, and checks what it shows,
 * stores, saves and announces. The fixture replaces the page's hooks to the server, audio,
 * quality, bank and analytics with lambdas that record their calls in its members, and guards put
 * the old hooks back afterwards. A test first sets preferences and profile, then calls MakePage,
 * then Open, and then works the controls or submits. Nickname requests stay pending until the test
 * calls one of their callbacks. The last test needs no fixture and checks how a page template
 * binds its fields by path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/app/SystemInfo.h"
#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/ui/PriceRenderer.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Aligners.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxForTests.h"
#include "game/ui/Settings.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using Action = Settings::NicknameAction;

// Puts a hook back as the test found it.
template <class H>
class HookGuard {
public:
    // Copies the function the hook holds now, so a guard must exist before the hook is replaced.
    // As fixture members, the guards are built before SetUp runs.
    explicit HookGuard(H& hook) : hook_(hook), saved_(hook.Get()) {}
    ~HookGuard() { hook_ = saved_; }

private:
    // A reference to the static hook itself, so that the destructor writes the saved function back
    // to the place the page reads.
    H& hook_;
    typename H::Function saved_;
};

// One captured nickname request. The test plays the server by calling onSuccess or onFailure
// itself, which lets it look at the page while the answer is still outstanding.
struct NickCall {
    std::string nick;
    std::function<void()> onSuccess;
    std::function<void(int32_t, const std::string&)> onFailure;
};

class SettingsPageTest : public ::testing::Test {
protected:
    // Resets shared state first, then builds the localizer and the message box, then replaces the
    // hooks. No page exists yet, so a test can still change preferences, profile or hooks before
    // MakePage.
    void SetUp() override {
        Localizer::ResetForTests();
        PlayerPrefs::ResetForTests();
        // The store gets a file in the fixture's own folder, so a test can reload it from disk and
        // see what was really written.
        PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
        engine::SystemInfo::ResetForTests();
        // Written before the Localizer component is added, because the component loads its texts
        // on being added. Asia has a server name here and Europe has none, so the player id label
        // shows "Asia server" for the one and the plain region name for the other.
        content.Write(std::string(Localizer::LOCALIZATION_FOLDER) + "English.txt",
                      "lblNotEnoughGoldForNick=Not enough gold\nlblBadNickName=Bad name\n"
                      "msgServerChooseReseted=Server forgotten\nlblServerName_Asia=Asia server\n"
                      "lblNormalQuality=Normal\nlblHighQuality=High\n");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        MakeMessageBox();
        Settings::setMixerVolume = [](const std::string&, float) { return true; };
        Settings::setQualityLevel = [this](int32_t level) { qualityLevels.push_back(level); };
        // The returned task is finished from the start, so no test here has to complete a material
        // switch by hand.
        Settings::objectMaterialsChanging = [](GameObject*, std::shared_ptr<Settings::CancellationSource>) {
            return Settings::MaterialsTask::Finished();
        };
        // An empty value means that no battle window supplies a volume.
        Settings::battleSettingsSoundVolume = [] { return std::optional<float>(); };
        Settings::currentMapName = [] { return std::string(); };
        // Reads the member at each call, so a test may change the number of servers after SetUp.
        Settings::availableServersCount = [this] { return servers; };
        // Stores the request and answers nothing. The callbacks are moved into the list and stay
        // callable there until the fixture is destroyed.
        Settings::changeNickName = [this](const std::string& nick, std::function<void()> onSuccess,
                                          std::function<void(int32_t, const std::string&)> onFailure) {
            nickCalls.push_back({nick, std::move(onSuccess), std::move(onFailure)});
        };
        // Answers within the call and counts it; tests compare the counter before and after an
        // action to see whether the page asked again.
        Settings::voiceAvailabilityChecking = [this](std::function<void(bool)> answer) {
            ++voiceChecks;
            answer(voices);
        };
        Settings::setMusicBoxVolume = [this](float volume) { musicBox.push_back(volume); };
        // Folds the three arguments into one string, so tab 0 with both flags set is recorded as
        // "0 history voice".
        Settings::goToBank = [this](int32_t tab, bool history, bool voice) {
            banks.push_back(std::to_string(tab) + (history ? " history" : "") + (voice ? " voice" : ""));
        };
        Settings::logNicknameEvent = [this](Action action, int32_t, int64_t) { analytics.push_back(action); };
        // Three different components, so a calibration that swapped two axes would not compare
        // equal.
        Settings::deviceAcceleration = [] { return engine::Vector3(0.1F, -0.9F, 0.2F); };
        Settings::openAccountManagementWebPage = [this] { ++accountPages; };
        // Keeps the saved document as text; tests search it for single fields and count the
        // entries to see how often a save was sent.
        ProfileInfo::sendSave = [this](const std::string& document, int64_t, int64_t) {
            saves.push_back(document);
        };
        ProfileInfo::serverRegionName = [] { return std::string("Europe"); };
        GUIPager::hangarControllerExists = [] { return true; };
        GUIPager::logScreen = [](const std::string&, const std::string&) {};
        GUIPager::reportVisit = [](const std::string&, const std::string&) {};
        HangarPage::isHangarControllerInitialized = [] { return true; };
        GameData::clearServerChoice = [this] { ++serverResets; };
        GameData::SetServerDataReceived(true);
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        // The starting name of each test. A submit that leaves it alone sends no nickname request,
        // and a refused change has to bring it back.
        ProfileInfo::SetPlayerName("Captain");
        // The dispatcher already exists here, since the member initialiser of bus creates it
        // before SetUp runs.
        Dispatcher::Subscribe<EventId::SettingsSubmited>(
            engine::MakeDelegate(this, &SettingsPageTest::OnSubmited));
    }
    // The hooks are not restored here: the guards do that when the fixture is destroyed, which
    // comes after TearDown.
    void TearDown() override {
        Localizer::ResetForTests();
        PlayerPrefs::ResetForTests();
        engine::SystemInfo::ResetForTests();
    }

    void OnSubmited(EventInfo_SimpleEvent&) { ++submits; }

    void MakeMessageBox() {
        // Repeats each box's text in the log, where the tests look for it as "Message Box: "
        // followed by the text.
        MessageBox::duplicateToConsole = true;
        testing_support::MakeMessageBox();
    }
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object;
    }
    engine::ui::ToggleButton* Toggle(GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<engine::ui::ToggleButton>();
    }
    // The buttons are children of the group and are named by index: Group(wrapper, "controls", 2)
    // makes controls0 and controls1. They are passed on in that order, so selected index 1 means
    // controls1.
    engine::ui::ToggleButtonGroup* Group(GameObject* parent, const std::string& name, int buttons) {
        auto* group = Child(parent, name)->AddComponent<engine::ui::ToggleButtonGroup>();
        std::vector<engine::ui::ToggleButton*> toggles;
        for (int i = 0; i < buttons; ++i)
            toggles.push_back(Toggle(group->gameObject(), name + std::to_string(i)));
        group->SetToggleButtons(toggles);
        return group;
    }

    // The hangar's pager with the main menu and the settings page, and the page with all its controls.
    Settings* MakePage(int graphicsButtons = 5) {
        GameObject* pagerObject = GameObject::Create("Pager");
        // Kept off until its page list is filled, so the pager does not start with an empty list.
        pagerObject->SetActive(false);
        pager = pagerObject->AddComponent<GUIPager>();

        GameObject* root = GameObject::Create("Settings");
        // Kept off while the fields below are set, so the page does not start half wired. It reads
        // preferences and profile into its controls when it is switched on, which is why a test
        // sets those before calling MakePage.
        root->SetActive(false);
        GameObject* wrapper = Child(root, "Wrapper");
        auto* page = root->AddComponent<Settings>();
        // Tabs and pages match by index and so must keep one order: tab 0 belongs to pageMain, tab
        // 3 to pageGraphics and tab 4 to pageGyro.
        page->tabs = Group(wrapper, "tabs", 5);
        for (const char* name :
             {"pageMain", "pageConfiguration", "pageNotifications", "pageGraphics", "pageGyro"})
            page->pages.emplace_back(Child(wrapper, name));
        // No page field is set for these two buttons. They are reached by name, and a click on
        // them still has to arrive at the page.
        Child(wrapper, "btnChooseServer")->AddComponent<engine::ui::Button>();
        Child(wrapper, "btnSubmit")->AddComponent<engine::ui::Button>();
        page->lblLanguage = Child(wrapper, "lblLanguage")->AddComponent<engine::ui::Label>();
        page->lblPlayerId = Child(wrapper, "lblPlayerId")->AddComponent<engine::ui::Label>();
        page->musicVolumeScrollbar = Child(wrapper, "music")->AddComponent<engine::ui::ScrollBar>();
        page->soundVolumeScrollbar = Child(wrapper, "sound")->AddComponent<engine::ui::ScrollBar>();
        page->nickTextInput = Child(wrapper, "nick")->AddComponent<engine::ui::TextInput>();
        page->nickChangePrice = Child(wrapper, "nickPrice")->AddComponent<PriceRenderer>();
        page->avatarAndFlagBtnGroup = Group(wrapper, "avatar", 4);
        page->btnAccountManagement = Child(wrapper, "btnAccountManagement");
        page->invert = Toggle(wrapper, "invert");
        page->sliderControl = Toggle(wrapper, "slider");
        page->fireOnDoubleTap = Toggle(wrapper, "doubleTap");
        page->hideMyFlag = Toggle(wrapper, "hideMyFlag");
        page->voiceDisabled = Toggle(wrapper, "voiceDisabled");
        page->activatedTurretCenterButton = Toggle(wrapper, "turret");
        page->controlOptionBtnGroup = Group(wrapper, "controls", 2);
        page->calibrateBtn = Child(wrapper, "calibrate")->AddComponent<engine::ui::Button>();
        page->pushForDailyBonus = Toggle(wrapper, "pushDaily");
        page->pushForUpgrade = Toggle(wrapper, "pushUpgrade");
        page->pushForFuel = Toggle(wrapper, "pushFuel");
        // One button for each quality level, so with the default of five the indexes 0 to 4 are
        // the levels themselves.
        page->graphicsOptionsBtnGroup = Group(wrapper, "graphics", graphicsButtons);
        // Switched off, the layout aligns only when the page asks it to.
        auto* layout = page->graphicsOptionsBtnGroup->gameObject()->AddComponent<VerticalLayout>();
        layout->SetEnabled(false);
        auto* frame = Child(wrapper, "graphicsFrame")->AddComponent<engine::ui::SlicedSprite>();
        // The top edge of this frame is where the first shown option has to stand. Five options of
        // height 20 take 100 of its 200 units, so they fit.
        frame->SetDimensions({100, 200});
        layout->alignOn = frame;
        for (engine::ui::ToggleButton* button : page->graphicsOptionsBtnGroup->toggleButtons()) {
            auto* sprite = button->gameObject()->AddComponent<engine::ui::SlicedSprite>();
            sprite->SetDimensions({100, 20});
            // The entries follow the order of the buttons, so a lower quality level is placed
            // before a higher one.
            layout->objectsToAlign.emplace_back();
            layout->objectsToAlign.back().objectToAlign = sprite;
        }
        page->verticalLayout = layout;
        // Made outside the page's own object, so that switching the page off does not switch this
        // button off with it.
        page->btnSettings = GameObject::Create("btnSettings")->AddComponent<ActivatedUpDownButton>();
        page->qualityLabel = Child(wrapper, "lblQuality")->AddComponent<LabelLocalizationAgent>();
        page->objectsOnlyForHandheldDevices.emplace_back(Child(wrapper, "gyroOnly"));
        // Comes after the last field is set and before the pager is filled, since from here on the
        // page is running.
        root->SetActive(true);

        // MainMenu is a bare name without a page object, which is enough for the pager to go
        // there. Any other page name is unknown to this pager.
        for (const char* name : {"MainMenu", "Settings"}) {
            GUIPager::Page entry;
            entry.name = name;
            if (entry.name == "Settings")
                entry.hangarPage = page;
            pager->pages.push_back(entry);
        }
        pagerObject->SetActive(true);
        // Gives the objects switched on above a frame to start before the test looks at them.
        t.Tick();
        return page;
    }
    // Goes through the pager and then runs a frame, so the page change is done on return. The
    // optional data carries parameters such as Tab, which picks the tab the page opens on.
    void Open(const std::string& name, std::optional<ParamDict> data = std::nullopt) {
        GUIPager::SetActivePage(name, true, -1, std::move(data));
        t.Tick();
    }
    // Reads the object's own switch and not that of its parents, so a control can be checked
    // whether or not the page around it is open.
    static bool Shown(GameObject* object) { return object->activeSelf(); }
    static bool Shown(const engine::Ref<GameObject>& object) { return object->activeSelf(); }
    template <class T>
    static bool Shown(const engine::Ref<T>& component) {
        return component->gameObject()->activeSelf();
    }

    // Stays the first member: the initialiser of bus creates a game object and needs a running
    // engine, and being first it is also destroyed last.
    engine::testing::TestEngine t;
    engine::testing::TempFolder folder;
    engine::testing::TempContent content;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // Null until MakePage has run; a test that builds a second page gets the new pager here.
    GUIPager* pager = nullptr;
    int servers = 1;
    bool voices = true;
    int submits = 0;
    int serverResets = 0;
    int accountPages = 0;
    int voiceChecks = 0;
    std::vector<int32_t> qualityLevels;
    std::vector<NickCall> nickCalls;
    std::vector<float> musicBox;
    std::vector<std::string> banks;
    std::vector<Action> analytics;
    std::vector<std::string> saves;

    // The guards stay below the counters and lists. Members are destroyed in reverse order, so the
    // hooks are restored before the members that the lambdas reach through this are gone. A
    // further hook replaced in SetUp needs its own guard here.
    HookGuard<decltype(Settings::setMixerVolume)> g1{Settings::setMixerVolume};
    HookGuard<decltype(Settings::setQualityLevel)> g2{Settings::setQualityLevel};
    HookGuard<decltype(Settings::objectMaterialsChanging)> g3{Settings::objectMaterialsChanging};
    HookGuard<decltype(Settings::battleSettingsSoundVolume)> g4{Settings::battleSettingsSoundVolume};
    HookGuard<decltype(Settings::currentMapName)> g5{Settings::currentMapName};
    HookGuard<decltype(Settings::availableServersCount)> g6{Settings::availableServersCount};
    HookGuard<decltype(Settings::changeNickName)> g7{Settings::changeNickName};
    HookGuard<decltype(Settings::voiceAvailabilityChecking)> g8{Settings::voiceAvailabilityChecking};
    HookGuard<decltype(Settings::setMusicBoxVolume)> g9{Settings::setMusicBoxVolume};
    HookGuard<decltype(Settings::goToBank)> g10{Settings::goToBank};
    HookGuard<decltype(Settings::logNicknameEvent)> g11{Settings::logNicknameEvent};
    HookGuard<decltype(Settings::deviceAcceleration)> g12{Settings::deviceAcceleration};
    HookGuard<decltype(Settings::openAccountManagementWebPage)> g13{Settings::openAccountManagementWebPage};
    HookGuard<decltype(ProfileInfo::sendSave)> g14{ProfileInfo::sendSave};
    HookGuard<decltype(ProfileInfo::serverRegionName)> g15{ProfileInfo::serverRegionName};
    HookGuard<decltype(GUIPager::hangarControllerExists)> g16{GUIPager::hangarControllerExists};
    HookGuard<decltype(GUIPager::logScreen)> g17{GUIPager::logScreen};
    HookGuard<decltype(GUIPager::reportVisit)> g18{GUIPager::reportVisit};
    HookGuard<decltype(HangarPage::isHangarControllerInitialized)> g19{
        HangarPage::isHangarControllerInitialized};
    HookGuard<decltype(GameData::clearServerChoice)> g20{GameData::clearServerChoice};
};

// Covers the first filling of the controls, from stored preferences and from the profile, and the
// effects that reach the game without a submit.
TEST_F(SettingsPageTest, TheControlsShowTheStoredSettingsAndTheProfile) {
    PlayerPrefs::SetFloat("MusicVolume", 0.7F);
    PlayerPrefs::SetInt("GraphicsLevel", 3);
    PlayerPrefs::SetInt("TurretButtonActive", 0);
    PlayerPrefs::SetInt("SwapControls", 1);
    ProfileInfo::isInvert = true;
    ProfileInfo::isPushForFuel = true;
    ProfileInfo::avatarOption = 2;
    ProfileInfo::profileId = 5021;
    Settings* page = MakePage();
    EXPECT_FLOAT_EQ(page->musicVolumeScrollbar->Value(), 0.7F);
    // No effects volume was stored, so this is the default of 0.5.
    EXPECT_FLOAT_EQ(page->soundVolumeScrollbar->Value(), 0.5F);
    EXPECT_EQ(page->graphicsOptionsBtnGroup->selectedIndex(), 3);
    // The fixture stored level 3, and the name label follows the selected button: 3 gives the key
    // for high quality.
    EXPECT_EQ(page->qualityLabel->key, "lblHighQuality");
    EXPECT_FALSE(page->activatedTurretCenterButton->isOn());
    EXPECT_TRUE(page->invert->isOn());
    EXPECT_TRUE(page->pushForFuel->isOn());
    EXPECT_FALSE(page->fireOnDoubleTap->isOn());
    EXPECT_EQ(page->avatarAndFlagBtnGroup->selectedIndex(), 2);
    EXPECT_EQ(page->nickTextInput->text(), "Captain");
    // Made of "#" and the id, the region and the bundle version. Europe has no text in the
    // fixture's language file and is shown as it is.
    EXPECT_EQ(page->lblPlayerId->text(), "#5021 Europe v" + GameData::GetBundleVersion());
    // This title stores the swapped controls off.
    EXPECT_EQ(PlayerPrefs::GetInt("SwapControls"), 0);
    EXPECT_TRUE(Shown(page->voiceDisabled));
    // No nickname entered before: no price for a change.
    EXPECT_FALSE(Shown(page->nickChangePrice));
    EXPECT_FALSE(Shown(page->btnAccountManagement));

    page->musicVolumeScrollbar->SetValue(0.3F);
    EXPECT_FLOAT_EQ(Settings::MusicVolume(), 0.3F);
    // The music box hears the new volume as soon as the bar moves, without a submit.
    EXPECT_EQ(musicBox.back(), 0.3F);
    // Typing a fifteenth character leaves the first fourteen.
    page->nickTextInput->SetText("Адмирал_Нельсон");
    // The limit counts characters, not bytes: the fourteen kept characters are thirteen two-byte
    // letters and an underscore, 27 bytes in UTF-8.
    EXPECT_EQ(page->nickTextInput->text(), "Адмирал_Нельсо");
}

TEST_F(SettingsPageTest, ThePlayerIdLabelNamesTheServerAndLeavesOutAMissingId) {
    // An id of 0 counts as missing, so the label drops the "#" part and begins with the server.
    ProfileInfo::profileId = 0;
    // Replaces the fixture's region and must come before MakePage, which fills the label.
    ProfileInfo::serverRegionName = [] { return std::string("Asia"); };
    Settings* page = MakePage();
    EXPECT_EQ(page->lblPlayerId->text(), "Asia server v" + GameData::GetBundleVersion());
}

// Builds the page twice, as a handheld with one server and no flags, then as a desktop with two
// servers and flags, and checks what each one offers.
TEST_F(SettingsPageTest, DevicesAndOptionsDecideWhatThePageOffers) {
    struct Case {
        engine::DeviceType device;
        int servers;
        bool flags;
    };
    for (const Case& c :
         {Case{engine::DeviceType::Handheld, 1, false}, Case{engine::DeviceType::Desktop, 2, true}}) {
        engine::SystemInfo::SetDeviceType(c.device);
        servers = c.servers;
        GameDataOptions::countryFlagsIsOn = c.flags;
        // Reset for each case, because the page itself may change both options while it starts and
        // the profile is shared between the cases.
        ProfileInfo::avatarOption = 0;
        ProfileInfo::controlOption = 1;
        Settings* page = MakePage();
        const bool handheld = c.device == engine::DeviceType::Handheld;
        auto& graphics = page->graphicsOptionsBtnGroup->toggleButtons();
        // Each device lacks one end of the quality range: a handheld is not offered level 4, a
        // desktop is not offered level 0.
        EXPECT_EQ(Shown(graphics[0]), handheld);
        EXPECT_EQ(Shown(graphics[4]), !handheld);
        EXPECT_EQ(Shown(page->objectsOnlyForHandheldDevices[0]), handheld);
        // One server leaves nothing to choose, so the button appears from two servers on.
        EXPECT_EQ(Shown(page->transform()->Find("Wrapper/btnChooseServer")->gameObject()), c.servers > 1);
        EXPECT_EQ(Shown(page->avatarAndFlagBtnGroup), c.flags);
        // With flags switched off the stored choice 0 is replaced by 3; with flags on it is kept.
        EXPECT_EQ(ProfileInfo::avatarOption, c.flags ? 0 : 3);
        // The calibration button shows only while the gyroscope is chosen, on a device that has one.
        EXPECT_EQ(ProfileInfo::controlOption, handheld ? 1 : 0);
        // Steering by the gyroscope keeps the picture from turning to either landscape side.
        EXPECT_EQ(engine::Screen::autorotateToLandscapeLeft(), !handheld);
        EXPECT_EQ(engine::Screen::autorotateToLandscapeRight(), !handheld);
        if (handheld) {
            EXPECT_TRUE(Shown(page->calibrateBtn));
            // Choosing the other control option hides the calibration button at once, without a
            // submit.
            page->controlOptionBtnGroup->SetSelectedIndex(0);
            EXPECT_FALSE(Shown(page->calibrateBtn));
        }
        // Reset on the shown page, the options are realigned without the hidden one: the first shown
        // stands at the top.
        Open("Settings");
        page->ResetSettings();
        const float top = page->verticalLayout->alignOn->WorldBounds().max().y;
        // On a desktop option 0 is hidden, so option 1 has to move up to the frame's top edge
        // rather than leave a gap above it.
        const auto* first =
            graphics[handheld ? 0 : 1]->gameObject()->GetComponent<engine::ui::SlicedSprite>();
        EXPECT_FLOAT_EQ(first->WorldBounds().max().y, top);
        // The page and its pager are removed and a frame is run, so that the next case does not
        // meet the objects of this one.
        engine::Object::Destroy(page->gameObject());
        engine::Object::Destroy(pager->gameObject());
        t.Tick();
    }
}

// Changes one setting of several kinds and submits with the name untouched, so the whole submit
// runs through without waiting for a nickname answer.
TEST_F(SettingsPageTest, ASubmitStoresTheSettingsSavesTheProfileAndReturnsToTheMainMenu) {
    Settings* page = MakePage();
    Open("Settings");
    page->soundVolumeScrollbar->SetValue(0.9F);
    page->graphicsOptionsBtnGroup->SetSelectedIndex(1);
    page->invert->SetIsOn(true);
    page->activatedTurretCenterButton->SetIsOn(false);
    page->avatarAndFlagBtnGroup->SetSelectedIndex(1);
    // Taken just before the submit, as opening the page may already have asked for the
    // voice-overs.
    const int checksBeforeSubmit = voiceChecks;
    page->Submit();
    // The page's own language event is not answered.
    EXPECT_EQ(voiceChecks, checksBeforeSubmit);
    // With the name unchanged, the submit is reported as a closed window and no nickname request
    // is made.
    EXPECT_EQ(analytics, (std::vector<Action>{Action::ClosedWindow}));
    EXPECT_TRUE(nickCalls.empty());
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_NE(saves[0].find("\"Invert\":true"), std::string::npos);
    EXPECT_EQ(submits, 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.9F);
    EXPECT_EQ(PlayerPrefs::GetInt("GraphicsLevel"), 1);
    // The default passed is 1, so reading 0 proves that the value was stored and not merely
    // missing.
    EXPECT_EQ(PlayerPrefs::GetInt("TurretButtonActive", 1), 0);
    EXPECT_EQ(ProfileInfo::avatarOption, 1);
    // The save and the event are done inside Submit, while the quality level and the return to the
    // main menu are looked for after further frames.
    t.Tick(2);
    EXPECT_EQ(qualityLevels.back(), 1);
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
    // A language loaded elsewhere checks the voice-overs again.
    const int checks = voiceChecks;
    Dispatcher::Send<EventId::OnLanguageChange>();
    EXPECT_EQ(voiceChecks, checks + 1);

    // The stored values survive a new start of the store.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("GraphicsLevel"), 1);
}

TEST_F(SettingsPageTest, ThePagesOwnButtonsSubmitAndForgetTheServer) {
    // With a single server the choice button would be hidden, so this must be set before MakePage.
    servers = 2;
    MakePage();
    Open("Settings");
    GameObject* server = GameObject::Find("btnChooseServer");
    GameObject* submit = GameObject::Find("btnSubmit");
    ASSERT_TRUE(server && submit);
    // Clicks the real buttons instead of calling the page's methods, so the test also covers the
    // link between button and page.
    server->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(serverResets, 1);
    submit->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(saves.size(), 1u);
}

// The same submit as above but with a changed name, which puts the rest of the work off until the
// answer arrives.
TEST_F(SettingsPageTest, ANewNicknameWaitsForTheServerAndIsAppliedWhenAccepted) {
    Settings* page = MakePage();
    Open("Settings");
    page->nickTextInput->SetText("Drake");
    page->Submit();
    ASSERT_EQ(nickCalls.size(), 1u);
    EXPECT_EQ(nickCalls[0].nick, "Drake");
    // While the answer is outstanding there is no save and no event, so nothing has been announced
    // that a refusal would have to take back.
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(submits, 0);
    // The acceptance finishes the submit within this call: analytics, save and event are there at
    // once, and the page change follows on the next frame.
    nickCalls[0].onSuccess();
    EXPECT_EQ(analytics, (std::vector<Action>{Action::Succeed}));
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_EQ(submits, 1);
    t.Tick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

TEST_F(SettingsPageTest, ARefusedNicknameForMoneyRestoresTheNameSendsTheOtherSettingsAndOffersTheBank) {
    // The box is answered without a player. Yes is the answer that leads on to the bank.
    MessageBox::automaticAnswer = MessageBox::Answer::Yes;
    Settings* page = MakePage();
    Open("Settings");
    // A second change next to the name, to show that refusing the name does not lose the other
    // settings.
    page->invert->SetIsOn(true);
    page->nickTextInput->SetText("Drake");
    // Capturing starts just before the submit, so the messages found below come from the refusal
    // and not from building the page.
    engine::testing::LogCapture log;
    page->Submit();
    ASSERT_EQ(nickCalls.size(), 1u);
    nickCalls[0].onFailure(3000, "ShopNotEnoughMoney");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Change nick error: ShopNotEnoughMoney"));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Message Box: Not enough gold"));
    EXPECT_EQ(page->nickTextInput->text(), "Captain");
    EXPECT_EQ(analytics, (std::vector<Action>{Action::NotEnoughMoney}));
    // What was stored here reaches the server too; the page stays open.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_NE(saves[0].find("\"Invert\":true"), std::string::npos);
    EXPECT_EQ(submits, 0);
    // Leaves the message box a few frames to give its automatic answer before the bank call is
    // checked.
    t.Tick(3);
    EXPECT_EQ(GUIPager::ActivePageName(), "Settings");
    EXPECT_EQ(banks, (std::vector<std::string>{"0 history voice"}));
}

TEST_F(SettingsPageTest, ABadNicknameShowsItsMessageAndGoesBackToTheMainTab) {
    Settings* page = MakePage();
    Open("Settings");
    // Starts on another tab, so that ending on tab 0 shows a real move and not the tab the page
    // opened with.
    page->SetTab(Settings::Tab::Notifications);
    page->nickTextInput->SetText("Drake");
    engine::testing::LogCapture log;
    page->Submit();
    nickCalls[0].onFailure(1001, "InternalInvalidNickname");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Message Box: Bad name"));
    EXPECT_EQ(page->CurrentTab(), 0);
    EXPECT_TRUE(Shown(page->pages[0].get()));
    EXPECT_FALSE(Shown(page->pages[2].get()));
    EXPECT_TRUE(banks.empty());
    // Another part's nickname change without analytics reports nothing when accepted.
    page->SetNickName("Nelson", nullptr, false);
    // Index 1, because the refused request above still stands at index 0.
    nickCalls[1].onSuccess();
    // The list has been filling since the start of the test, so being empty also shows that the
    // refusal for a bad name reported nothing.
    EXPECT_TRUE(analytics.empty());
}

TEST_F(SettingsPageTest, ASubmitOnTheGyroscopeTabStoresTheCalibrationOnly) {
    Settings* page = MakePage();
    // The Tab parameter opens the page straight on the gyroscope tab, and being shown there starts
    // the calibration.
    Open("Settings", ParamDict().Add("Tab", Settings::Tab::Hyroscope));
    EXPECT_EQ(page->CurrentTab(), 4);
    EXPECT_TRUE(Settings::isCalibrating);
    page->Submit();
    // The submit takes the current device reading as the new rest position and writes it to the
    // profile; the getter returns the same value.
    EXPECT_EQ(ProfileInfo::initialAcceleration, engine::Vector3(0.1F, -0.9F, 0.2F));
    EXPECT_EQ(Settings::InitialAcceleration(), engine::Vector3(0.1F, -0.9F, 0.2F));
    EXPECT_FALSE(Settings::isCalibrating);
    // Instead of leaving, the page goes back to tab 1, the configuration.
    EXPECT_EQ(page->CurrentTab(), 1);
    EXPECT_TRUE(saves.empty());
    // A normal submit stores the settings; the missing key shows that this one skipped that step.
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicVolume"));

    Open("MainMenu");
    // The page was left on tab 1, but the parameter of the new opening wins: page 3 is shown and
    // page 1 is hidden.
    Open("Settings", ParamDict().Add("Tab", Settings::Tab::Graphics));
    EXPECT_TRUE(Shown(page->pages[3].get()));
    EXPECT_FALSE(Shown(page->pages[1].get()));
}

// Follows the button through opening and leaving, and once more with a Tab parameter, since that
// way of opening must lock it too.
TEST_F(SettingsPageTest, TheHangarsSettingsButtonIsUnavailableWhileThePageIsShown) {
    Settings* page = MakePage();
    EXPECT_TRUE(page->btnSettings->Activated());
    Open("Settings");
    EXPECT_FALSE(page->btnSettings->Activated());
    Open("MainMenu");
    EXPECT_TRUE(page->btnSettings->Activated());
    Open("Settings", ParamDict().Add("Tab", Settings::Tab::Graphics));
    EXPECT_FALSE(page->btnSettings->Activated());
    EXPECT_EQ(page->CurrentTab(), 3);
}

TEST_F(SettingsPageTest, ButtonsOpenTheirPagesAndPagesTheNavigatorLacksFallBackToTheMainMenu) {
    Settings* page = MakePage();
    Open("Settings");
    for (const char* button : {"btnHowToPlay", "btnOpenBattleInterfacePage", "btnMoreGames", "btnSocial",
                               "btnOpenAdvancedInputSettings", "btnOpenLinkAccountPage"}) {
        // Each round begins on the settings page again; otherwise the name left by the round
        // before would satisfy the check without any click.
        Open("Settings");
        // A loose object with the right name is enough here, since the page tells its buttons
        // apart by name.
        page->OnClick(GameObject::Create(button));
        t.Tick(2);
        EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << button;
    }
    page->OnClick(GameObject::Create("btnAccountManagement"));
    page->OnClick(GameObject::Create("btnUnknown"));
    // Exactly one call, so the unknown name did nothing of this kind.
    EXPECT_EQ(accountPages, 1);

    engine::testing::LogCapture log;
    // Called directly, because with one server the button itself is hidden.
    page->OnChooseServerClicked();
    EXPECT_EQ(serverResets, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Message Box: Server forgotten"));
}

}  // namespace

// Binds a page from JSON text. A path begins with the template's root name, and the field takes
// the component of its own type from the object at its end. The root is inactive, so the test
// covers binding rather than a running page.
TEST(SettingsPageDocumentTest, APageTemplateBindsItsControlsByPath) {
    engine::testing::TestEngine t;
    auto prefab = engine::Template::Parse("SettingsPage", R"({"name": "Settings", "active": false,
      "components": [{"type": "Settings", "fields": {
        "tabs": "Settings/Wrapper/tabs", "pages": ["Settings/Wrapper/pageMain"],
        "nickTextInput": "Settings/Wrapper/nick", "musicVolumeScrollbar": "Settings/Wrapper/music",
        "invert": "Settings/Wrapper/invert", "nickChangePrice": "Settings/Wrapper/price",
        "graphicsOptionsBtnGroup": "Settings/Wrapper/tabs", "calibrateBtn": "Settings/Wrapper/calibrate"}}],
      "children": [{"name": "Wrapper", "children": [
        {"name": "tabs", "components": [{"type": "ToggleButtonGroup"}]},
        {"name": "pageMain"},
        {"name": "nick", "components": [{"type": "TextInput"}]},
        {"name": "music", "components": [{"type": "ScrollBar"}]},
        {"name": "invert", "components": [{"type": "ToggleButton"}]},
        {"name": "price", "components": [{"type": "PriceRenderer"}]},
        {"name": "calibrate", "components": [{"type": "Button"}]}]}]})");
    ASSERT_TRUE(prefab);
    // The checks below run on the copy, so the paths must have been resolved to objects of that
    // copy's tree.
    GameObject* copy = engine::Instantiate(prefab.get());
    ASSERT_TRUE(copy);
    auto* page = copy->GetComponent<Settings>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->tabs);
    // One path in the list gives one page, held in the list as the object itself and not as a
    // component on it.
    ASSERT_EQ(page->pages.size(), 1u);
    EXPECT_EQ(page->pages[0]->name(), "pageMain");
    EXPECT_TRUE(page->nickTextInput);
    EXPECT_TRUE(page->musicVolumeScrollbar);
    EXPECT_TRUE(page->invert);
    EXPECT_TRUE(page->nickChangePrice);
    // This path names the same object as tabs, which shows that two fields may share one
    // component.
    EXPECT_TRUE(page->graphicsOptionsBtnGroup);
    EXPECT_TRUE(page->calibrateBtn);
}
