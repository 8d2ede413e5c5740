/*
 * Fills the settings page's widgets from stored preferences and the profile, then reads them back
 * and publishes them when the player submits. Create and Init attach the handlers that Destroy
 * detaches, while Init and ProfileChanged copy stored values into the widgets. Submit runs the
 * other way: SaveParams writes the widgets into PlayerPrefs and ProfileInfo, then ApplySettings
 * saves the profile to the server and sends the events. A changed nickname first goes through
 * changeNickName, whose callbacks finish the submit. Those callbacks hold an engine::Ref to the
 * page and test it before touching the page.
 */
#include <any>
#include <string>

#include "engine/app/SystemInfo.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Characters.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/core/tools/TransformExtensions.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Aligners.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/NamedButtons.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/Settings.h"
#include "game/ui/UpDownButtons.h"

namespace {

// Used as the name when the page has no text input. Submit does not treat it as a new nickname, so
// typing exactly "Player" applies the other settings without a rename.
constexpr const char* DEFAULT_PLAYER_NAME = "Player";
// This and the next constant are compared with the error code that a failed nickname change
// reports.
constexpr int32_t SHOP_NOT_ENOUGH_MONEY = 3000;
constexpr int32_t INTERNAL_INVALID_NICKNAME = 1001;
// An index into the graphics button group, so that group needs at least five buttons before Init
// may use it.
constexpr int32_t ULTRA_QUALITY_BUTTON = 4;

void SetRefActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get())
        o->SetActive(on);
}

// Switches the game object that owns the component, so whatever else sits on that object goes with
// it.
template <class T>
void SetObjectActive(const engine::Ref<T>& component, bool on) {
    if (T* c = component.get())
        c->gameObject()->SetActive(on);
}

// A null message marks the toggle as optional: its absence passes silently. With a message, a
// missing toggle is logged as an error.
void ShowToggle(const engine::Ref<engine::ui::ToggleButton>& toggle, bool on, const char* missing) {
    if (engine::ui::ToggleButton* t = toggle.get())
        t->SetIsOn(on);
    else if (missing)
        engine::Debug::LogError(missing);
}

// Leaves the value untouched when the toggle is absent, so SaveParams keeps the stored setting for
// an option this layout lacks.
void ReadToggle(const engine::Ref<engine::ui::ToggleButton>& toggle, bool& value) {
    if (const engine::ui::ToggleButton* t = toggle.get())
        value = t->isOn();
}

void Select(const engine::Ref<engine::ui::ToggleButtonGroup>& group, int32_t index) {
    if (engine::ui::ToggleButtonGroup* g = group.get())
        g->SetSelectedIndex(index);
}

// Accepts a tab as the enum, as an int32_t index or as a name. The pointer form of any_cast yields
// null on a mismatch instead of throwing, which lets the forms be tried in turn. The type must
// match exactly: a string literal stored as const char* is not a std::string and gives nullopt.
std::optional<Settings::Tab> TabOf(const std::any& value) {
    if (const auto* tab = std::any_cast<Settings::Tab>(&value))
        return *tab;
    if (const auto* index = std::any_cast<int32_t>(&value))
        return static_cast<Settings::Tab>(*index);
    if (const auto* name = std::any_cast<std::string>(&value))
        return engine::EnumParse<Settings::Tab>(*name);
    return std::nullopt;
}

}  // namespace

// The visitor receives each member under the string given here, so renaming a member alone leaves
// its key unchanged.
void Settings::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("btnSettings", btnSettings);
    f("tabs", tabs);
    f("pages", pages);
    f("btnOpenLinkAccountPage", btnOpenLinkAccountPage);
    f("objectsOnlyForHandheldDevices", objectsOnlyForHandheldDevices);
    f("lblLanguage", lblLanguage);
    f("btnLanguageNext", btnLanguageNext);
    f("btnLanguagePrev", btnLanguagePrev);
    f("lblPlayerId", lblPlayerId);
    f("musicVolumeScrollbar", musicVolumeScrollbar);
    f("soundVolumeScrollbar", soundVolumeScrollbar);
    f("nickTextInput", nickTextInput);
    f("nickChangePrice", nickChangePrice);
    f("avatarAndFlagBtnGroup", avatarAndFlagBtnGroup);
    f("btnAccountManagement", btnAccountManagement);
    f("invert", invert);
    f("sliderControl", sliderControl);
    f("fireOnDoubleTap", fireOnDoubleTap);
    f("hideMyFlag", hideMyFlag);
    f("voiceDisabled", voiceDisabled);
    f("reverseControls", reverseControls);
    f("activatedTurretCenterButton", activatedTurretCenterButton);
    f("controlOptionBtnGroup", controlOptionBtnGroup);
    f("calibrateBtn", calibrateBtn);
    f("pushForDailyBonus", pushForDailyBonus);
    f("pushForUpgrade", pushForUpgrade);
    f("pushForFuel", pushForFuel);
    f("graphicsOptionsBtnGroup", graphicsOptionsBtnGroup);
    f("verticalLayout", verticalLayout);
    f("qualityLabel", qualityLabel);
}

// Wires the page in two stages. Tabs, language arrows and named buttons are attached in any case;
// the event subscriptions, nickname input and volume bars only once server data has arrived.
void Settings::Create() {
    HangarPage::Create();
    instance.Take(this);
    if (engine::ui::ToggleButtonGroup* group = tabs.get())
        group->onChange().Add(engine::MakeDelegate(this, &Settings::OnTabChanged));
    if (engine::GameObject* next = btnLanguageNext.get())
        if (auto* button = next->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &Settings::OnLanguageNextClick));
    if (engine::GameObject* previous = btnLanguagePrev.get())
        if (auto* button = previous->GetComponent<engine::ui::Button>())
            button->clicked().Add(engine::MakeDelegate(this, &Settings::OnLanguagePrevClick));
    BindButtons(true);
    if (!GameData::ServerDataReceived())
        return;
    // Remembers that the second stage ran. Destroy tests this flag instead of asking GameData
    // again, because the answer could differ by then.
    serverDataSubscribed = true;
    // No page pointer is passed for this handler, unlike the next one; it needs none, as it only
    // switches the active page.
    Dispatcher::Subscribe<EventId::SettingsSubmited>(
        Dispatcher::Handler<EventId::SettingsSubmited>(&Settings::OnSettingsSubmited));
    Dispatcher::Subscribe<EventId::OnLanguageChange, &Settings::OnLanguageChange>(this);
    // With one server there is nothing to choose, so the button is hidden; it shows from two
    // servers up.
    if (engine::Transform* server = TransformExtensions::FindInHierarchy(*transform(), "btnChooseServer"))
        server->gameObject()->SetActive(availableServersCount() > 1);
    if (engine::ui::TextInput* input = nickTextInput.get())
        input->textChanged().Add(engine::MakeDelegate(this, &Settings::OnNickChanged));
    if (engine::ui::ScrollBar* music = musicVolumeScrollbar.get())
        music->scrolled().Add(engine::MakeDelegate(this, &Settings::OnMusicVolumeScroll));
    if (engine::ui::ScrollBar* sound = soundVolumeScrollbar.get())
        sound->scrolled().Add(engine::MakeDelegate(this, &Settings::OnSoundVolumeScroll));
}

// Detaches what Create and Init attached. A handler added in either place needs its counterpart
// here, or it would still point at a destroyed page.
void Settings::Destroy() {
    if (engine::ui::ToggleButtonGroup* group = tabs.get())
        group->onChange().Remove(engine::MakeDelegate(this, &Settings::OnTabChanged));
    // This handler is added in Init, and only on a device with a gyroscope. Removing it
    // unconditionally relies on Remove accepting a handler that was not attached, as the first run
    // of Init does too.
    if (engine::ui::ToggleButtonGroup* group = controlOptionBtnGroup.get())
        group->onChange().Remove(engine::MakeDelegate(this, &Settings::SetCalibrateBtnActivity));
    if (engine::GameObject* next = btnLanguageNext.get())
        if (auto* button = next->GetComponent<engine::ui::Button>())
            button->clicked().Remove(engine::MakeDelegate(this, &Settings::OnLanguageNextClick));
    if (engine::GameObject* previous = btnLanguagePrev.get())
        if (auto* button = previous->GetComponent<engine::ui::Button>())
            button->clicked().Remove(engine::MakeDelegate(this, &Settings::OnLanguagePrevClick));
    BindButtons(false);
    if (serverDataSubscribed) {
        Dispatcher::Unsubscribe<EventId::SettingsSubmited>(
            Dispatcher::Handler<EventId::SettingsSubmited>(&Settings::OnSettingsSubmited));
        Dispatcher::Unsubscribe<EventId::OnLanguageChange, &Settings::OnLanguageChange>(this);
        if (engine::ui::TextInput* input = nickTextInput.get())
            input->textChanged().Remove(engine::MakeDelegate(this, &Settings::OnNickChanged));
        if (engine::ui::ScrollBar* music = musicVolumeScrollbar.get())
            music->scrolled().Remove(engine::MakeDelegate(this, &Settings::OnMusicVolumeScroll));
        if (engine::ui::ScrollBar* sound = soundVolumeScrollbar.get())
            sound->scrolled().Remove(engine::MakeDelegate(this, &Settings::OnSoundVolumeScroll));
    }
    // Undoes the Take in Create. The base class is torn down last because it was set up first.
    instance.Release(this);
    HangarPage::Destroy();
}

// One table serves both attaching and detaching, so a new row is released without further work.
// Four rows share OnClick, which tells the buttons apart by object name; a new row using it also
// needs a branch there.
void Settings::BindButtons(bool bind) {
    const NamedButton<Settings> buttons[] = {{"btnSubmit", &Settings::OnSubmitClick},
                                             {"btnChooseServer", &Settings::OnChooseServerClick},
                                             {"btnOpenAdvancedInputSettings", &Settings::OnClick},
                                             {"btnOpenBattleInterfacePage", &Settings::OnClick},
                                             {"btnSocial", &Settings::OnClick},
                                             {"btnOpenLinkAccountPage", &Settings::OnClick}};
    BindNamedButtons(*transform(), this, buttons, bind);
}

// Applies the limits of the device and the game first, since they may overwrite profile values,
// and only then calls ProfileChanged to show the result.
void Settings::Init() {
    HangarPage::Init();
    const bool handheld = GameData::DeviceHasHyroscope();
    for (const auto& object : objectsOnlyForHandheldDevices)
        SetRefActive(object, handheld);
    engine::ui::ToggleButtonGroup* controls = controlOptionBtnGroup.get();
    if (handheld && controls) {
        // Init runs again on a reset; the handler stays attached once.
        controls->onChange().Remove(engine::MakeDelegate(this, &Settings::SetCalibrateBtnActivity));
        controls->onChange().Add(engine::MakeDelegate(this, &Settings::SetCalibrateBtnActivity));
        controls->SetSelectedIndex(ProfileInfo::controlOption);
        // Called directly so that the calibrate button is right whether or not the selection above
        // raised a change.
        SetCalibrateBtnActivity(controls);
    } else {
        // The profile value itself is overwritten, not just the widget, so the orientation check
        // at the end of this method sees option 0 as well.
        ProfileInfo::controlOption = 0;
        Select(controlOptionBtnGroup, 0);
    }
    // The size check covers both indices used below: five buttons pass, four skip the block.
    // Exactly one of the first and the ultra button is left visible, depending on the device, and
    // the layout is aligned afterwards because the visible set has changed.
    if (engine::ui::ToggleButtonGroup* graphics = graphicsOptionsBtnGroup.get();
        graphics && graphics->toggleButtons().size() > ULTRA_QUALITY_BUTTON) {
        const engine::DeviceType device = engine::SystemInfo::deviceType();
        const bool desktopOrConsole =
            device == engine::DeviceType::Desktop || device == engine::DeviceType::Console;
        SetObjectActive(graphics->toggleButtons()[0], !desktopOrConsole);
        SetObjectActive(graphics->toggleButtons()[ULTRA_QUALITY_BUTTON], desktopOrConsole);
        if (VerticalLayout* layout = verticalLayout.get())
            layout->Align();
    }
    // The toggle for this preference is read and saved only in CinderVale, so elsewhere a value of
    // 1 left in the preferences could not be switched off by the player.
    if (!GameData::IsGame(Game::CinderVale))
        engine::PlayerPrefs::SetInt("SwapControls", 0);
    // The level must be settled before the selection below, which displays it.
    if (engine::PlayerPrefs::HasKey("GraphicsLevel"))
        graphicsLevel = engine::PlayerPrefs::GetInt("GraphicsLevel");
    else
        DefaultGraphicsLevel();
    Select(graphicsOptionsBtnGroup, graphicsLevel);
    SetQuality();
    SetQualityLabelKey();
    // Must come before ProfileChanged, which selects the avatar button from the option forced
    // here.
    if (!GameDataOptions::countryFlagsIsOn) {
        SetObjectActive(hideMyFlag, false);
        SetObjectActive(avatarAndFlagBtnGroup, false);
        ProfileInfo::avatarOption = SHOW_ONLY_AVATARS;
    }
    ProfileChanged();
    // Steering by tilting turns the device; the picture must not turn with it.
    MiscTools::SetScreenAutoOrientation(ProfileInfo::controlOption != GYROSCOPE_CONTROL);
}

// Serves both as change handler and as a direct call from Init. A null group hides the button.
void Settings::SetCalibrateBtnActivity(engine::ui::ToggleButtonGroup* group) {
    SetObjectActive(calibrateBtn, group && group->selectedIndex() == GYROSCOPE_CONTROL);
}

// Reloads the widgets from stored values, so edits not yet submitted are replaced. It can run
// repeatedly: Init calls it, and so may a profile update.
void Settings::ProfileChanged() {
    HangarPage::ProfileChanged();
    SetLanguage();
    // Both volumes are set on the page before the scroll bars, which take their positions from the
    // page's values.
    SetMusicVolume(StoredMusicVolume());
    SetSoundVolume(engine::PlayerPrefs::GetFloat("SoundVolume", DEFAULT_SOUND_VOLUME));
    if (engine::ui::ScrollBar* music = musicVolumeScrollbar.get())
        music->SetValue(musicvolume);
    if (engine::ui::ScrollBar* sound = soundVolumeScrollbar.get())
        sound->SetValue(SoundVolume());
    // The fallback of 1 shows the toggle as on until the player has saved a choice.
    ShowToggle(activatedTurretCenterButton, engine::PlayerPrefs::GetInt("TurretButtonActive", 1) != 0,
               nullptr);
    if (GameData::IsGame(Game::CinderVale))
        ShowToggle(reverseControls,
                   engine::PlayerPrefs::GetInt("SwapControls", DEFAULT_SWAP_CONTROLS_VALUE) != 0, nullptr);
    ShowToggle(invert, ProfileInfo::isInvert, "Invert is null");
    ShowToggle(fireOnDoubleTap, ProfileInfo::isFireOnDoubleTap, "FireOnDoubleTap is null");
    ShowToggle(hideMyFlag, ProfileInfo::isHideMyFlag, "HideMyFlagbonus is null");
    ShowToggle(sliderControl, ProfileInfo::isSliderControl, nullptr);
    ShowToggle(pushForDailyBonus, ProfileInfo::isPushForDailyBonus, nullptr);
    ShowToggle(pushForUpgrade, ProfileInfo::isPushForUpgrade, nullptr);
    ShowToggle(pushForFuel, ProfileInfo::isPushForFuel, nullptr);
    ShowToggle(voiceDisabled, ProfileInfo::isVoiceDisabled, nullptr);
    Select(avatarAndFlagBtnGroup, ProfileInfo::avatarOption);
    // SaveParams writes the page's copy back to the profile. Without this line, a submit with no
    // calibration would replace the stored value with whatever the page held before.
    initialAcceleration = ProfileInfo::initialAcceleration;
    if (PriceRenderer* price = nickChangePrice.get()) {
        // A player who has not entered a nickname yet sees no price. The has_value test also
        // guards SetPrice, which runs only when a price exists.
        const bool shown = ProfileInfo::nickEntered && GameDataOptions::changeNickPrice.live().has_value();
        price->gameObject()->SetActive(shown);
        if (shown)
            price->SetPrice(GameDataOptions::changeNickPrice);
    }
    CheckVoiceDisabling();
    if (engine::ui::TextInput* input = nickTextInput.get())
        input->SetText(ProfileInfo::PlayerName());
    SetPlayerIdLbl();
    // The limit is inclusive: with a minimum level of 5, level 5 shows the button and level 4 does
    // not.
    SetRefActive(btnAccountManagement, ProfileInfo::Level() >= GameDataOptions::accountManagementMinLevel);
}

// Whoever opens the page can ask for a tab by putting a "Tab" entry in the window data. If the
// entry is missing or TabOf cannot read it, the current tab stays.
void Settings::Show() {
    HangarPage::Show();
    const GUIPager::Page* active = GUIPager::ActivePage();
    if (active && active->WindowData()) {
        const auto found = active->WindowData()->find("Tab");
        if (found != active->WindowData()->end())
            if (std::optional<Tab> tab = TabOf(found->second))
                SetTab(*tab);
    }
    // The settings button is deactivated while its own page is open; Hide activates it again.
    if (ActivatedUpDownButton* button = btnSettings.get())
        button->SetActivated(false);
}

void Settings::Hide() {
    HangarPage::Hide();
    if (ActivatedUpDownButton* button = btnSettings.get())
        button->SetActivated(true);
}

// Shows the page whose index equals the selected tab and hides the others; a null group gives -1,
// which matches no page. The calibration flag follows the tab, so leaving the Hyroscope tab turns
// Submit back into a normal save.
void Settings::OnTabChanged(engine::ui::ToggleButtonGroup* group) {
    const int32_t selected = group ? group->selectedIndex() : -1;
    for (size_t i = 0; i < pages.size(); ++i)
        SetRefActive(pages[i], static_cast<int32_t>(i) == selected);
    isCalibrating = selected == static_cast<int32_t>(Tab::Hyroscope);
}

// Does nothing when the tab is already selected or the group is missing.
void Settings::SetTab(Tab tab) {
    engine::ui::ToggleButtonGroup* group = tabs.get();
    if (group && group->selectedIndex() != static_cast<int32_t>(tab))
        group->SetSelectedIndex(static_cast<int32_t>(tab));
}

// Without a tab group the answer is 0, the same as for the first tab.
int32_t Settings::CurrentTab() const {
    const engine::ui::ToggleButtonGroup* group = tabs.get();
    return group ? group->selectedIndex() : 0;
}

// Has two meanings. On the calibration tab it only captures the device's position; elsewhere it
// saves and applies the settings.
void Settings::Submit() {
    // Calibrating ends with a return to the Configuration tab. Nothing is written to the
    // preferences or sent yet, so the player has to submit once more from there.
    if (isCalibrating) {
        const engine::Vector3 acceleration = deviceAcceleration();
        ProfileInfo::initialAcceleration = acceleration;
        // Both copies are updated, because SaveParams later overwrites the profile's value with
        // the page's.
        initialAcceleration = acceleration;
        isCalibrating = false;
        SetTab(Tab::Configuration);
        return;
    }
    // An index outside the list leaves the language as it is: with three languages, 0 to 2 are
    // accepted while -1 and 3 are ignored.
    if (languageIndex >= 0 && languageIndex < static_cast<int32_t>(languagesList->size()))
        Localizer::SetLanguage(languagesList[languageIndex]);
    const engine::ui::TextInput* input = nickTextInput.get();
    playerName = input ? input->text() : DEFAULT_PLAYER_NAME;
    SaveParams();
    if (playerName != ProfileInfo::PlayerName() && playerName != DEFAULT_PLAYER_NAME) {
        // A refused name leaves the other settings applied and sent, as they are already stored here.
        engine::Ref<Settings> self(this);
        // The two callbacks differ in one event. Success calls ApplySettings, which also sends
        // SettingsSubmited and so leads to the main menu; refusal calls SendSettings, which does
        // not, so the player stays on the page and can try another name.
        SetNickName(
            playerName,
            [self] {
                if (Settings* page = self.get())
                    page->ApplySettings();
            },
            true,
            [self] {
                if (Settings* page = self.get())
                    page->SendSettings();
            });
        return;
    }
    // Reached only when no rename was requested; the rename path logs its own outcome.
    LogNicknameEvent(NicknameAction::ClosedWindow);
    ApplySettings();
}

// Saves and applies like Submit, but without its calibration, language selection and nickname
// steps.
void Settings::SubmitForAdvancedInput() {
    SaveParams();
    ApplySettings();
}

// Copies the widgets into the page, the profile and the local preferences. A widget that is
// missing leaves its setting at the previous value. Nothing goes to the server here; that is left
// to SendSettings.
void Settings::SaveParams() {
    if (const engine::ui::ScrollBar* music = musicVolumeScrollbar.get())
        SetMusicVolume(music->Value());
    if (const engine::ui::ScrollBar* sound = soundVolumeScrollbar.get())
        SetSoundVolume(sound->Value());
    // In BeastQuarrels the buttons are not read, so the level chosen in Init is written back
    // unchanged.
    if (!GameData::IsGame(Game::BeastQuarrels))
        if (const engine::ui::ToggleButtonGroup* graphics = graphicsOptionsBtnGroup.get())
            graphicsLevel = graphics->selectedIndex();
    if (const engine::ui::ToggleButton* turret = activatedTurretCenterButton.get())
        engine::PlayerPrefs::SetInt("TurretButtonActive", turret->isOn() ? 1 : 0);
    if (GameData::IsGame(Game::CinderVale))
        if (const engine::ui::ToggleButton* swap = reverseControls.get())
            engine::PlayerPrefs::SetInt("SwapControls", swap->isOn() ? 1 : 0);
    ReadToggle(invert, ProfileInfo::isInvert);
    ReadToggle(fireOnDoubleTap, ProfileInfo::isFireOnDoubleTap);
    ReadToggle(pushForDailyBonus, ProfileInfo::isPushForDailyBonus);
    ReadToggle(pushForUpgrade, ProfileInfo::isPushForUpgrade);
    ReadToggle(pushForFuel, ProfileInfo::isPushForFuel);
    ProfileInfo::languageIndex = languageIndex;
    ProfileInfo::initialAcceleration = initialAcceleration;
    ReadToggle(voiceDisabled, ProfileInfo::isVoiceDisabled);
    ReadToggle(sliderControl, ProfileInfo::isSliderControl);
    // Without a gyroscope Init has already forced option 0, and the button group is not consulted.
    if (GameData::DeviceHasHyroscope())
        if (const engine::ui::ToggleButtonGroup* controls = controlOptionBtnGroup.get())
            ProfileInfo::controlOption = controls->selectedIndex();
    ReadToggle(hideMyFlag, ProfileInfo::isHideMyFlag);
    if (const engine::ui::ToggleButtonGroup* avatar = avatarAndFlagBtnGroup.get())
        ProfileInfo::avatarOption = avatar->selectedIndex();
    // Written from the page's members rather than the bars, so a value exists even when a scroll
    // bar is absent.
    engine::PlayerPrefs::SetFloat("MusicVolume", musicvolume);
    engine::PlayerPrefs::SetFloat("SoundVolume", soundVolume);
    engine::PlayerPrefs::SetInt("GraphicsLevel", graphicsLevel);
    engine::PlayerPrefs::Save();
}

// Applies and sends what SaveParams stored, but does not announce the submit. That lets a refused
// nickname use it without closing the page.
void Settings::SendSettings() {
    SetQuality();
    SetQualityLabelKey();
    ProfileInfo::SaveToServer();
    // The page's own language handler leaves this one alone.
    sendingLanguageChange = true;
    // The flag can hold back OnLanguageChange only while Send is running; a handler called after
    // Send returned would not be skipped.
    Dispatcher::Send<EventId::OnLanguageChange>();
    sendingLanguageChange = false;
}

// The settings go out before the submit event, since the handler of that event moves to another
// page.
void Settings::ApplySettings() {
    SendSettings();
    Dispatcher::Send<EventId::SettingsSubmited>();
}

// Any sender of the event brings up the main menu, not just the submit button.
void Settings::OnSettingsSubmited(EventInfo_SimpleEvent&) {
    GUIPager::SetActivePage("MainMenu", true, -1);
}

void Settings::LogNicknameEvent(NicknameAction action) const {
    logNicknameEvent(action, ProfileInfo::Level(), ProfileInfo::Gold());
}

// Passes an empty function for the refusal step, which the failure handler tests for before
// calling.
void Settings::SetNickName(const std::string& nick, std::function<void()> successCallback,
                           bool withAnalytic) {
    SetNickName(nick, std::move(successCallback), withAnalytic, {});
}

// Lets another page change the nickname through the live settings page. With none available it
// logs a warning tagged with the caller's name, such as "[Shop] No settings page...", and the
// success callback is not run.
void Settings::SetNickNameFrom(std::string_view page, const std::string& nick,
                               std::function<void()> successCallback, bool withAnalytic) {
    Settings* settings = Instance();
    if (!settings) {
        engine::Debug::LogWarning("[" + std::string(page) +
                                  "] No settings page to change the nickname through");
        return;
    }
    settings->SetNickName(nick, std::move(successCallback), withAnalytic);
}

void Settings::SetNickName(const std::string& nick, std::function<void()> successCallback, bool withAnalytic,
                           std::function<void()> afterRefusal) {
    // Held as a reference rather than a bare pointer, because the answer may come after the page
    // is gone.
    engine::Ref<Settings> self(this);
    auto onSuccess = [self, successCallback = std::move(successCallback), withAnalytic] {
        // The caller's callback runs even if the page no longer exists; only the analytics need
        // the page.
        if (successCallback)
            successCallback();
        if (withAnalytic)
            if (const Settings* page = self.get())
                page->LogNicknameEvent(NicknameAction::Succeed);
    };
    auto onFailure = [self, afterRefusal = std::move(afterRefusal)](int32_t error,
                                                                    const std::string& errorName) {
        engine::Debug::Log("Change nick error: " + errorName);
        Settings* page = self.get();
        // Unlike success, a refusal is dropped once the page is gone: there is no message, and
        // afterRefusal is not run either.
        if (!page)
            return;
        // Puts the current profile name back in place of the refused one.
        if (engine::ui::TextInput* input = page->nickTextInput.get())
            input->SetText(ProfileInfo::PlayerName());
        if (error == SHOP_NOT_ENOUGH_MONEY) {
            const char* key =
                GameData::IsGame(Game::BeastQuarrels) ? "lblNotEnoughGemsForNick" : "lblNotEnoughGoldForNick";
            // The handler ignores which answer was given, so the bank opens for whatever answer
            // the box reports.
            MessageBox::Show(MessageBox::Type::Info, Localizer::GetText(key),
                             [](MessageBox::Answer) { goToBank(BANK_GOLD_TAB, true, true); });
            page->LogNicknameEvent(NicknameAction::NotEnoughMoney);
        } else if (error == INTERNAL_INVALID_NICKNAME) {
            MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("lblBadNickName"));
            // The request may have come from another page through SetNickNameFrom, so the tab
            // changes only when the settings page is the active one.
            if (GUIPager::ActivePageName() == "Settings")
                page->SetTab(Tab::Main);
        }
        // Runs for every error code, including those that show no message.
        if (afterRefusal)
            afterRefusal();
    };
    changeNickName(nick, std::move(onSuccess), std::move(onFailure));
}

// Builds one line from id, server and version. Profile 42 in region "eu", with no translation for
// that region and bundle version 1.5, gives "#42 eu v1.5". An id below 1 is left out together with
// its trailing space, giving "eu v1.5".
void Settings::SetPlayerIdLbl() {
    engine::ui::Label* label = lblPlayerId.get();
    if (!label)
        return;
    const std::string id = ProfileInfo::profileId >= 1 ? core::Format("#{0} ", ProfileInfo::profileId) : "";
    const std::string region = ProfileInfo::serverRegionName();
    const std::string serverKey = "lblServerName_" + region;
    const std::string server = Localizer::ContainsKey(serverKey) ? Localizer::GetText(serverKey) : region;
    label->SetText(core::Format("{0}{1} v{2}", id, server, GameData::GetBundleVersion()));
}

// The answer arrives through a callback, so the toggle keeps its present visibility until then.
void Settings::CheckVoiceDisabling() {
    engine::Ref<Settings> self(this);
    voiceAvailabilityChecking([self](bool available) {
        if (Settings* page = self.get())
            SetObjectActive(page->voiceDisabled, available);
    });
}

// Refreshes the voice toggle and the label holding the translated server name. It ignores the
// event that SendSettings itself sends.
void Settings::OnLanguageChange(EventInfo_SimpleEvent&) {
    if (sendingLanguageChange)
        return;
    CheckVoiceDisabling();
    SetPlayerIdLbl();
}

void Settings::OnNickChanged(engine::ui::TextInput* input) {
    if (!input)
        return;
    // The limit counts characters, while the sizes compared below are in bytes. That comparison
    // still works, because the cut text is shorter in bytes exactly when something was removed.
    const std::string cut = core::FirstCharacters(input->text(), MAX_NAME_LENGTH);
    // Writes back only when the text was shortened. If SetText raises this handler again, the
    // second pass finds nothing to cut and the chain ends.
    if (cut.size() != input->text().size())
        input->SetText(cut);
}

// The music box follows the bar while it is being dragged; SaveParams writes the preference on
// submit.
void Settings::OnMusicVolumeScroll(engine::ui::ScrollBar* bar) {
    SetMusicVolume(bar->Value());
    setMusicBoxVolume(bar->Value());
}

void Settings::OnSoundVolumeScroll(engine::ui::ScrollBar* bar) {
    SetSoundVolume(bar->Value());
}

// Chooses the destination by the clicked object's name, so renaming a button in the layout breaks
// its link. An unknown name does nothing.
void Settings::OnClick(engine::GameObject* item) {
    if (!item)
        return;
    const std::string& name = item->name();
    if (name == "btnHowToPlay")
        GUIPager::SetActivePage("HowToPlayPage", false, -1);
    else if (name == "btnOpenBattleInterfacePage")
        GUIPager::SetActivePage("BattleInterfacePage", false, -1);
    else if (name == "btnMoreGames")
        GUIPager::SetActivePage("MoreGamesPage", false, -1);
    else if (name == "btnSocial")
        GUIPager::SetActivePage("SocialNetworkPage", false, -1);
    else if (name == "btnOpenAdvancedInputSettings")
        GUIPager::SetActivePage("AdvancedInputSettings", true, -1);
    else if (name == "btnOpenLinkAccountPage")
        GUIPager::SetActivePage("LinkAccountPage", false, -1);
    else if (name == "btnAccountManagement")
        openAccountManagementWebPage();
}

// The message box gets no answer handler, so closing it triggers nothing further here.
void Settings::OnChooseServerClicked() {
    GameData::clearServerChoice();
    MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("msgServerChooseReseted"));
}
