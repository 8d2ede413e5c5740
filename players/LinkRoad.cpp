/*
 * Plays a person who logs in to a social network, or joins the game's group there, on the account
 * linking page. Both public routines turn the network's short name into a platform and its device
 * service, and reach the page through OpenPage, by the main menu's button or the settings. They
 * then tap what the page offers and wait, up to a time limit, for the service, the hangar or the
 * group item to show the result. Success leaves `refusal` as it was; a failure writes its reason
 * there and ends the routine. `refusal` must come in empty, because text in it is taken for a
 * failure.
 */
#include "players/LinkRoad.h"

#include <array>
#include <optional>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/text/StringFormat.h"
#include "game/data/SocialPlatform.h"
#include "game/hangar/HangarController.h"
#include "game/social/LinkAccountPage.h"
#include "game/social/SocialButtons.h"
#include "game/social/SocialNetworkGroup.h"
#include "game/social/SocialSettings.h"
#include "game/social/SocialUserInfoView.h"
#include "game/ui/GUIPager.h"
#include "game/ui/MessageBox.h"
#include "game/ui/Settings.h"
#include "players/Road.h"
#include "players/SettingsRoad.h"

namespace deepreign {
namespace {

constexpr int PAGE_FRAMES = 30;
// The network answers a login within a few seconds, and the save under the new identity follows.
constexpr double LOGIN_SECONDS = 20;
constexpr double JOIN_SECONDS = 10;

struct NetworkName {
    // Also the network's key in the options' group map.
    std::string_view option;
    SocialPlatform platform;
};
// The short names a caller may pass; a network missing here is refused before its page is opened.
constexpr std::array<NetworkName, 3> NETWORKS{NetworkName{"vk", SocialPlatform::Vkontakte},
                                              NetworkName{"ok", SocialPlatform::Odnoklassniki},
                                              NetworkName{"fb", SocialPlatform::Facebook}};

// The match is exact, so "vk" finds its entry and "VK" finds none.
std::optional<NetworkName> Named(const std::string& network) {
    for (const NetworkName& entry : NETWORKS)
        if (entry.option == network)
            return entry;
    return std::nullopt;
}

std::string DisplayName(SocialPlatform platform) {
    return std::string(SocialSettings::PlatformName(platform));
}

// The device's adapter of the network, as the page lists it.
ISocialService* ServiceOf(SocialPlatform platform) {
    // Null when the device offers no service for the platform; callers have to tell that apart
    // from a service that is merely logged out.
    for (ISocialService* service : SocialSettings::AvailableSocialServices())
        if (service->Platform() == platform)
            return service;
    return nullptr;
}

// False when the button is gone, hidden or does not take the click, so callers can turn one result
// into a refusal.
bool Tap(const engine::Ref<engine::ui::Button>& button) {
    engine::ui::Button* target = button.get();
    return target && target->gameObject()->activeInHierarchy() && target->Click();
}

// From the main menu's social button while it is there, else from the settings page's.
engine::Routine OpenPage(std::string& refusal) {
    auto* menuButton = engine::FindObjectOfType<SocialLoginButton>();
    engine::ui::Button* tap = menuButton && menuButton->gameObject()->activeInHierarchy()
                                  ? menuButton->GetComponent<engine::ui::Button>()
                                  : nullptr;
    // The button being visible is not enough: the main menu must also be the active page, else the
    // way goes through the settings.
    if (tap && GUIPager::ActivePageName() == "MainMenu") {
        Road.Log("The player taps the main menu's Link account button.");
        tap->Click();
    } else {
        co_yield OpenSettingsTab(Settings::Tab::Main, refusal);
        if (!refusal.empty())
            co_return;
        Settings* settings = Settings::Instance();
        engine::GameObject* button = settings ? settings->btnOpenLinkAccountPage.get() : nullptr;
        engine::ui::Button* link = button ? button->GetComponent<engine::ui::Button>() : nullptr;
        // `link` is null whenever `button` is, so testing it first keeps `button` from being used
        // while null.
        if (!link || !button->activeInHierarchy() || !link->Click()) {
            refusal = "the settings page has no Link account button";
            co_return;
        }
        Road.Log("The player taps Link account on the settings page.");
    }
    for (int frame = 0; frame < PAGE_FRAMES && GUIPager::ActivePageName() != LinkAccountPage::PAGE_NAME;
         ++frame)
        co_yield nullptr;
    co_yield nullptr;
    // Both the page's name and its object are required. The callers use the found page without a
    // null check, relying on an empty refusal to mean that it exists.
    if (GUIPager::ActivePageName() != LinkAccountPage::PAGE_NAME ||
        !engine::FindObjectOfType<LinkAccountPage>())
        refusal = "the Link account button opens no account linking page";
}

// Lists the networks in the page's order with commas between them, passing over items that are
// gone or have no service.
std::string LoginItems(const LinkAccountPage& page) {
    std::string names;
    for (const engine::Ref<LinkAccountPageLoginItem>& item : page.loginItemViews)
        if (const LinkAccountPageLoginItem* login = item.get(); login && login->socialService)
            names += (names.empty() ? "" : ", ") + DisplayName(login->socialService->Platform());
    return names.empty() ? std::string("no network") : names;
}

}  // namespace

// Both strings are taken by reference, so the caller must keep them alive until the routine has
// finished.
engine::Routine LogInOnLinkAccountPage(const std::string& network, std::string& refusal) {
    const std::optional<NetworkName> named = Named(network);
    if (!named) {
        refusal = "no network is named '" + network + "'";
        co_return;
    }
    co_yield OpenPage(refusal);
    if (!refusal.empty())
        co_return;
    // Held by handle: the page may close while the player looks at it.
    const engine::Ref<LinkAccountPage> page(engine::FindObjectOfType<LinkAccountPage>());
    ISocialService* service = ServiceOf(named->platform);
    // Counts as success without a tap, and here no hangar reload follows. A missing service goes
    // on and is refused below, where no login item can match it.
    if (service && service->IsLoggedIn()) {
        Road.Log("The account linking page shows " + DisplayName(named->platform) +
                 " logged in already: the device's login needs no tap.");
        co_return;
    }
    const bool gameAccount =
        page->btnOpenGameAccount && page->btnOpenGameAccount->gameObject()->activeInHierarchy();
    Road.Log(core::Format("The account linking page offers {0}{1}{2}.", LoginItems(*page),
                          gameAccount ? " and the game account" : "",
                          page->goInstruction && page->goInstruction->activeInHierarchy()
                              ? ", with the reward for linking"
                              : ""));
    // Long enough on screen for the pictures.
    co_yield engine::WaitForSeconds(1);
    // The second on screen gave the page time to close, so the handle is tested before its items
    // are read.
    if (!page) {
        refusal = "the account linking page closed before the player tapped a login";
        co_return;
    }
    LinkAccountPageLoginItem* item = nullptr;
    // An item matches only when there is a service, so past the next check `service` is known not
    // to be null, and the wait below may use it freely.
    for (const engine::Ref<LinkAccountPageLoginItem>& login : page->loginItemViews)
        if (login && service && login->socialService == service)
            item = login.get();
    if (!item || !Tap(item->loginButton)) {
        refusal = "the account linking page offers no " + DisplayName(named->platform) + " login";
        co_return;
    }
    Road.Log("The player taps the " + DisplayName(named->platform) + " login.");
    // Kept only to compare addresses: a different current hangar means that the reload has already
    // happened. It is never used to reach the old hangar, which may be gone by then.
    HangarController* hangar = HangarController::Instance();
    const double until = engine::Time::realtimeSinceStartupAsDouble() + LOGIN_SECONDS;
    // Being logged in is not enough: the wait also wants the hangar to be due for a reload or
    // already replaced. Looking at the reload flag alone could miss a reload that started between
    // two checks. The time limit ends the wait in any case, so the outcome is tested again
    // afterwards.
    co_yield engine::WaitUntil([service, hangar, until] {
        const bool reloading =
            SocialSettings::IsHangarReloadRequired() || HangarController::Instance() != hangar;
        return (service->IsLoggedIn() && reloading) || engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    if (!service->IsLoggedIn()) {
        refusal = "the " + DisplayName(named->platform) + " login did not succeed in " +
                  core::Format("{0}", LOGIN_SECONDS) + " seconds";
        co_return;
    }
    // Reached when the login worked but no reload came of it: a login at second 3 with no reload
    // by second 20 ends here and not in the refusal above.
    if (!SocialSettings::IsHangarReloadRequired() && HangarController::Instance() == hangar) {
        refusal = "the profile was not saved under the " + DisplayName(named->platform) + " identity";
        co_return;
    }
    Road.Log("The player is logged in to " + DisplayName(named->platform) +
             "; the profile is saved under that identity and the hangar loads again.");
}

engine::Routine JoinGameGroupOnLinkAccountPage(const std::string& network, std::string& refusal) {
    const std::optional<NetworkName> named = Named(network);
    // An unknown name and a network without a service both become null here, and are refused like
    // a logged-out one before any page opens.
    ISocialService* service = named ? ServiceOf(named->platform) : nullptr;
    if (!service || !service->IsLoggedIn()) {
        refusal = "the " + network + " network is not logged in";
        co_return;
    }
    co_yield OpenPage(refusal);
    if (!refusal.empty())
        co_return;
    // A plain pointer is enough because the page is only read up to the next wait; after it only
    // the group's handle is used.
    const LinkAccountPage* page = engine::FindObjectOfType<LinkAccountPage>();
    const LinkAccountPageLogoutItem* logout = page->logoutItemView.get();
    const SocialUserInfoView* user = logout ? logout->socialUserInfoView.get() : nullptr;
    // The visible log-out group is what shows that the page agrees with the service about the
    // login. The user's name is optional and is left empty when there is no label.
    if (!logout || !logout->logoutGroup || !logout->logoutGroup->activeInHierarchy()) {
        refusal = "the account linking page shows no logged-in user";
        co_return;
    }
    const std::string userName = user && user->nameLabel ? user->nameLabel->text() : std::string();
    std::string groups;
    // Held by handle: the page may build its group items again while the player looks at it.
    engine::Ref<LinkAccountPageGroupItem> gameGroup;
    // Builds the text for the log and picks out the game's group in one pass. Two groups give "A
    // (Join), B (Open)". Items without a group are skipped, so the chosen item has one to read its
    // name from.
    for (const engine::Ref<LinkAccountPageGroupItem>& entry : page->groupItemViews) {
        LinkAccountPageGroupItem* item = entry.get();
        if (!item || !item->socialNetworkGroup)
            continue;
        const SocialNetworkGroupInfo& info = item->socialNetworkGroup->Info();
        const bool joinShown = item->joinGroupRoot && item->joinGroupRoot->activeInHierarchy();
        groups += core::Format("{0}{1} ({2})", groups.empty() ? "" : ", ", info.Name(),
                               joinShown ? "Join" : "Open");
        if (SocialNetworkGroup::IsGameGroup(named->option, info.Id()))
            gameGroup = item;
    }
    Road.Log(core::Format("The account linking page shows {0} user {1} with Log out; the groups: {2}.",
                          DisplayName(named->platform), userName, groups.empty() ? "none" : groups));
    // Noted before the wait, since the handle may be empty after it: this tells a group that was
    // never listed from one that left while the player looked.
    const bool listed = static_cast<bool>(gameGroup);
    co_yield engine::WaitForSeconds(1);
    if (!gameGroup) {
        refusal = std::string(listed ? "the game's group left the account linking page on "
                                     : "the account linking page lists no game group on ") +
                  DisplayName(named->platform);
        co_return;
    }
    const std::string name = gameGroup->socialNetworkGroup->Info().Name();
    // Membership already held is the wanted result, so the routine ends well without a tap.
    if (gameGroup->isMember) {
        Road.Log("The player is a member of the game's group " + name + " already.");
        co_return;
    }
    if (!Tap(gameGroup->joinGroupButton)) {
        refusal = "the game's group " + name + " shows no Join button";
        co_return;
    }
    // The player tapped Join meaning it: the page's question is answered yes whatever --answer says.
    const std::size_t opened = engine::Application::OpenedURLs().size();
    MessageBox* box = MessageBox::Instance();
    // No frame passes between the Join tap and this look, so the question has to be on screen by
    // the time the tap returns; otherwise the step is refused.
    engine::GameObject* yes = box && MessageBox::IsShown() ? box->yesButton.get() : nullptr;
    engine::ui::Button* yesButton = yes ? yes->GetComponent<engine::ui::Button>() : nullptr;
    if (!yesButton || !yesButton->Click()) {
        refusal = "the Join button asks no question";
        co_return;
    }
    Road.Log("The player taps Join on the game's group " + name + " and answers the question yes.");
    if (engine::Application::OpenedURLs().size() > opened) {
        // The network's page opened in the browser: the player joins there and comes back to the game.
        Road.Log("The browser opens " + engine::Application::OpenedURLs().back() +
                 "; the player joins there and comes back to the game.");
        // Leaving for the browser and coming back is played as a loss and a return of focus with
        // one frame between them. Both the application's flag and the engine's focus call change
        // each time, so code that reads the one or is told by the other sees the same thing.
        engine::Application::SetIsFocused(false);
        engine::Engine::Current().Focus(false);
        co_yield nullptr;
        engine::Application::SetIsFocused(true);
        engine::Engine::Current().Focus(true);
    }
    const engine::Ref<LinkAccountPageGroupItem> item = gameGroup;
    const double until = engine::Time::realtimeSinceStartupAsDouble() + JOIN_SECONDS;
    // Also ends when the item is gone, so that the wait does not run on for a group no longer on
    // the page. The lambda holds its own handle and tests it before reading the membership.
    co_yield engine::WaitUntil([item, until] {
        return !item || item->isMember || engine::Time::realtimeSinceStartupAsDouble() >= until;
    });
    // A vanished item counts as a failure too, because the membership can no longer be read from
    // it.
    if (!item || !item->isMember) {
        refusal = "the network did not join the game's group " + name + " in " +
                  core::Format("{0}", JOIN_SECONDS) + " seconds";
        co_return;
    }
    Road.Log("The player is a member of " + name + ": the page shows Open in place of Join.");
}

}  // namespace deepreign
