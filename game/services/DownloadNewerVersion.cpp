/*
 * Offers the player a newer version of the game when they enter the hangar. The hangar event leads
 * to OnHangarInit, which asks ProfileInfo whether an update is announced, schedules the hiding of
 * the pager's active page and shows the window. The delayed hiding is known by one name, under
 * which a later entry or a close cancels it. Closing brings the page behind back, while the store
 * and quit buttons both end in ProfileInfo's quit hook.
 */
#include "game/services/DownloadNewerVersion.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/ProfileInfo.h"
#include "game/net/bundles/SpriteFromRes.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(DownloadNewerVersion, "DownloadNewerVersion");

namespace {
constexpr const char* HIDE_ACTIVE_PAGE = "HideActivePage";
constexpr float HIDE_ACTIVE_PAGE_DELAY = 1.0F;

// The pager's active page, to switch it; none without a pager or an active page.
GUIPager::Page* ActivePage() {
    GUIPager* pager = GUIPager::Instance();
    const GUIPager::Page* active = GUIPager::ActivePage();
    if (!pager || !active)
        return nullptr;
    // ActivePage() of the pager is const, so the entry is found again by address to get a pointer
    // that can be changed.
    for (GUIPager::Page& page : pager->pages)
        if (&page == active)
            return &page;
    return nullptr;
}

void Bind(engine::ui::Button* button, engine::Delegate<void(engine::GameObject*)> handler) {
    if (button)
        button->clicked().Add(std::move(handler));
}

// The back and quit references hold game objects, not buttons; a null result is skipped by Bind.
engine::ui::Button* ButtonOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}
}  // namespace

void DownloadNewerVersion::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("btnBack", btnBack);
    f("btnQuitGame", btnQuitGame);
    f("btnUpdate", btnUpdate);
    f("lblDescription", lblDescription);
    f("lblDescriptionColor", lblDescriptionColor);
    f("lblDescription_GameNameColor", lblDescription_GameNameColor);
    f("mainCharacterTexture", mainCharacterTexture);
}

// Versions are not compared here: any non-empty version counts, so "2.0.1" without the important
// flag gives true, as does the flag with no version.
bool DownloadNewerVersion::IsNeededToShowUpdateGameWindow() {
    if (isWebPlatform())
        return false;
    return ProfileInfo::ImportantUpdate() || !ProfileInfo::Version().empty();
}

void DownloadNewerVersion::Awake() {
    Dispatcher::Subscribe<EventId::AfterHangarInit>(
        engine::MakeDelegate(this, &DownloadNewerVersion::OnHangarInit));
    Bind(btnUpdate.get(), engine::MakeDelegate(this, &DownloadNewerVersion::RedirectToPlayMarket));
    Bind(ButtonOf(btnBack.get()), engine::MakeDelegate(this, &DownloadNewerVersion::ClosePopUpWindow));
    Bind(ButtonOf(btnQuitGame.get()), engine::MakeDelegate(this, &DownloadNewerVersion::QuitGame));
}

void DownloadNewerVersion::OnDestroy() {
    // Built from the same object and method as in Awake, so that it matches the subscription made
    // there.
    Dispatcher::Unsubscribe<EventId::AfterHangarInit>(
        engine::MakeDelegate(this, &DownloadNewerVersion::OnHangarInit));
}

void DownloadNewerVersion::OnHangarInit(EventInfo_SimpleEvent&) {
    if (!IsNeededToShowUpdateGameWindow())
        return;
    // A second entry within the delay restarts it: entries at 0 s and 0.4 s hide the page once, at
    // 1.4 s.
    CancelInvoke(HIDE_ACTIVE_PAGE);
    Invoke(
        HIDE_ACTIVE_PAGE, [this] { HideActivePage(); }, HIDE_ACTIVE_PAGE_DELAY);
    Show();
}

void DownloadNewerVersion::Show() {
    // Text and buttons are set before the window appears, so it never opens with those of an
    // earlier showing.
    BeforeActivation();
    if (engine::GameObject* window = wrapper.get())
        window->SetActive(true);
    if (SpriteFromRes* character = mainCharacterTexture.get())
        character->SetupCharacterTexture(false);
}

void DownloadNewerVersion::BeforeActivation() {
    const std::string textColor = HelpTools::To2DToolKitColorFormatString(lblDescriptionColor, "^C");
    const std::string nameColor = HelpTools::To2DToolKitColorFormatString(lblDescription_GameNameColor, "^C");
    // The text colour is passed twice because a colour code holds until the next one: the second
    // restores it after the game's name.
    if (engine::ui::Label* label = lblDescription.get())
        label->SetText(Localizer::GetText("lblNewVersionUpdate", textColor, nameColor,
                                          engine::Application::productName(), textColor));
    const bool required = ProfileInfo::ImportantUpdate();
    // Back and quit get opposite states, so one way out remains either way.
    if (engine::GameObject* back = btnBack.get())
        back->SetActive(!required);
    if (engine::GameObject* quit = btnQuitGame.get())
        quit->SetActive(required);
}

void DownloadNewerVersion::Activated() {}

// The page is looked up when the delay ends, so a page switched to meanwhile is the one hidden.
void DownloadNewerVersion::HideActivePage() {
    if (GUIPager::Page* page = ActivePage())
        page->SetActive(false);
}

void DownloadNewerVersion::RedirectToPlayMarket(engine::GameObject*) {
    // The address is opened before quitting, and the quit follows whatever the address is.
    HelpTools::OpenURL(ProfileInfo::MarketURL());
    ProfileInfo::quitGameFromHangar();
}

// A window closed before the page behind it was hidden leaves that page shown.
void DownloadNewerVersion::ClosePopUpWindow(engine::GameObject*) {
    // Without this, the pending call would hide the page again after the window has closed.
    CancelInvoke(HIDE_ACTIVE_PAGE);
    if (GUIPager::Page* page = ActivePage())
        page->SetActive(true);
    if (engine::GameObject* window = wrapper.get())
        window->SetActive(false);
}

void DownloadNewerVersion::QuitGame(engine::GameObject*) {
    ProfileInfo::quitGameFromHangar();
}
