/*
 * Turns presses on the account page into calls on `Http::Manager`, whose answers come back to
 * member functions that show the server's error in a message box or move the pager to the main
 * menu. `Awake` subscribes to the dispatcher and connects the buttons, and `OnDestroy` undoes
 * both. The click handlers test the inputs only for emptiness before sending.
 */
#include "game/social/GameAccount.h"

#include <regex>

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/base/Utf8.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/text/Excerpt.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpResponse.h"
#include "game/social/SocialSettings.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/TweenBase.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(GameAccount, "GameAccount");

namespace {

constexpr const char* MAIN_MENU = "MainMenu";
constexpr std::size_t MIN_PASSWORD_LENGTH = 4;
constexpr std::size_t MAX_PASSWORD_LENGTH = 20;

// An input that is not assigned reads as empty, so the click handlers treat it like one left blank
// and send nothing.
std::string TextOf(const engine::Ref<engine::ui::TextInput>& input) {
    const engine::ui::TextInput* field = input.get();
    return field ? field->text() : std::string();
}

bool Matches(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern, std::regex::ECMAScript | std::regex::icase));
}

void PlayTween(const engine::Ref<TweenBase>& tween) {
    if (TweenBase* animation = tween.get())
        animation->Play();
}

}  // namespace

void GameAccount::Fields(engine::FieldVisitor& f) {
    f("header_gameNameColor", header_gameNameColor);
    f("header_textColor", header_textColor);
    f("btnLogin", btnLogin);
    f("btnRegister", btnRegister);
    f("btnPassRecovery", btnPassRecovery);
    f("email", email);
    f("password", password);
    f("lblGameAccountTitle", lblGameAccountTitle);
    f("emailTween", emailTween);
    f("passTween", passTween);
}

// Connects or disconnects one handler, so that `Awake` and `OnDestroy` build the delegate from the
// same object and method. A button that is unset or has no `Button` beside it is skipped.
void GameAccount::Bind(const engine::Ref<ActivatedUpDownButton>& button,
                       void (GameAccount::*handler)(engine::GameObject*), bool add) {
    ActivatedUpDownButton* control = button.get();
    engine::ui::Button* clickable = control ? control->GetComponent<engine::ui::Button>() : nullptr;
    if (clickable == nullptr)
        return;
    if (add)
        clickable->clicked().Add(engine::MakeDelegate(this, handler));
    else
        clickable->clicked().Remove(engine::MakeDelegate(this, handler));
}

void GameAccount::Awake() {
    SetTitle();
    Dispatcher::Subscribe<EventId::PageChanged, &GameAccount::OnPageChanged>(this);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &GameAccount::OnLanguageChange>(this);
    for (const engine::Ref<ActivatedUpDownButton>* button : {&btnLogin, &btnRegister, &btnPassRecovery})
        if (ActivatedUpDownButton* control = button->get())
            control->SetActivated(true);
    Bind(btnLogin, &GameAccount::OnLoginClick, true);
    Bind(btnRegister, &GameAccount::OnRegisterClick, true);
    Bind(btnPassRecovery, &GameAccount::OnPassRecoveryClick, true);
}

void GameAccount::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::PageChanged, &GameAccount::OnPageChanged>(this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &GameAccount::OnLanguageChange>(this);
    Bind(btnLogin, &GameAccount::OnLoginClick, false);
    Bind(btnRegister, &GameAccount::OnRegisterClick, false);
    Bind(btnPassRecovery, &GameAccount::OnPassRecoveryClick, false);
}

void GameAccount::SetTitle() {
    engine::ui::Label* title = lblGameAccountTitle.get();
    // Before the texts are loaded the label keeps what it shows; `OnLanguageChange` comes through
    // here again.
    if (title == nullptr || !Localizer::Loaded())
        return;
    title->SetText(Localizer::GetText(
        "lblGameAccountTitle", HelpTools::To2DToolKitColorFormatString(header_gameNameColor, "^C"),
        engine::Application::productName(), HelpTools::To2DToolKitColorFormatString(header_textColor, "^C")));
}

void GameAccount::OnLanguageChange(EventInfo_SimpleEvent&) {
    SetTitle();
}

void GameAccount::OnPageChanged(EventInfo_U&) {
    // The event also comes for switches to other pages, which must not touch the input. An empty
    // stored address leaves the typed text alone.
    if (GUIPager::ActivePageName() != PAGE_NAME)
        return;
    if (engine::ui::TextInput* field = email.get(); field && !ProfileInfo::PlayerEmail().empty())
        field->SetText(ProfileInfo::PlayerEmail());
}

bool GameAccount::IsEmailValid() const {
    return Matches(TextOf(email), emailRegexString);
}

bool GameAccount::IsPassValid() const {
    const std::string text = TextOf(password);
    // Counts characters, not bytes: four Cyrillic letters take eight bytes in UTF-8 but count as 4
    // and just reach the minimum. Both bounds are inclusive.
    const std::size_t length = engine::CharacterCount(text);
    return length >= MIN_PASSWORD_LENGTH && length <= MAX_PASSWORD_LENGTH && Matches(text, passRegexString);
}

void GameAccount::OnLoginClick(engine::GameObject*) {
    const std::string address = TextOf(email);
    const std::string secret = TextOf(password);
    if (address.empty() || secret.empty()) {
        // Tested separately so that both tweens play when both inputs are empty.
        if (address.empty())
            PlayTween(emailTween);
        if (secret.empty())
            PlayTween(passTween);
        return;
    }
    // Runs before the request is sent, so the social network is logged out even when the server
    // then refuses the login.
    if (ISocialService* active = SocialSettings::GetSocialService())
        active->Logout();
    Http::Manager::Login(address, secret, engine::MakeDelegate(this, &GameAccount::OnLoginAnswered));
}

void GameAccount::OnLoginAnswered(bool success, Http::Response& response) {
    if (!success) {
        MessageBox::Show(MessageBox::Type::Info,
                         Http::Manager::LocalizeServerErrCode(response.ServerError()));
        return;
    }
    const core::JsonNode* answer = response.Data();
    // Stays null unless the answer is an object that has the key, so "profile" is never looked up
    // in a missing answer or in one of another kind.
    const core::JsonNode* profile =
        answer && answer->is_object() && answer->contains("profile") ? &(*answer)["profile"] : nullptr;
    // The order matters: `LoadProfile` gets only an object, and the hook and the page change
    // follow only once it has returned true.
    if (profile != nullptr && profile->is_object() && ProfileInfo::LoadProfile(*profile)) {
        ProfileInfo::profileLoadedFromServer();
        GUIPager::SetActivePage(MAIN_MENU, true, -1);
        return;
    }
    // Reached when the request succeeded but brought no profile that loads. The page stays open,
    // and the log and the statistics get the same excerpt of the answer.
    const std::string text = core::Excerpt(response.text());
    engine::Debug::LogError("Can't load profile! result: " + text);
    Http::Manager::ReportStats("Login", "loadFailed", {{"response", text}});
}

void GameAccount::OnRegisterClick(engine::GameObject*) {
    const std::string address = TextOf(email);
    if (address.empty()) {
        PlayTween(emailTween);
        return;
    }
    Http::Manager::Register(address, engine::MakeDelegate(this, &GameAccount::OnRegisterAnswered));
}

void GameAccount::OnRegisterAnswered(bool success, Http::Response& response) {
    if (!success) {
        MessageBox::Show(MessageBox::Type::Info,
                         Http::Manager::LocalizeServerErrCode(response.ServerError()));
        return;
    }
    // The main menu opens from the box's callback, whatever the answer was. The lambda captures
    // nothing, so it does not depend on this page still being alive.
    MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("successfulRegistrationMessage"),
                     [](MessageBox::Answer) { GUIPager::SetActivePage(MAIN_MENU, true, -1); });
}

void GameAccount::OnPassRecoveryClick(engine::GameObject*) {
    Http::Manager::OpenURL(Http::Manager::ROUTE_RESETPASSWORD);
}
