/*
 * Reports a successful start and then answers from what the client itself knows: the login and
 * user routines end at once, and the empty uid leaves the avatar address empty. The game's page is
 * built from the options, at once in the hangar and otherwise on each data load, and an invitation
 * with a result leads to the bonus.
 */
#include "game/social/FacebookUWP.h"

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/sdk/FacebookSdk.h"
#include "engine/sdk/SocialHosts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/social/SocialInviteBonus.h"
#include "game/social/SocialNetworkGroup.h"

namespace SocialNetworks {

// The list is created before the event is raised, so a handler that asks for AllSocialGroups gets
// an empty list and not null.
void FacebookUWP::Start() {
    groups_.emplace();
    OnInitComplete();
}

void FacebookUWP::OnInitComplete() {
    InitializationFinished(this, SocialInitializationState::Success);
    StartCoroutine(Login(false, nullptr));
}

engine::Routine FacebookUWP::Login(bool, std::function<void()>) {
    co_return;
}

engine::Routine FacebookUWP::CheckIfLoggedInWithCallback(std::function<void()> action) {
    engine::Routine login = Login(false, std::move(action));
    co_yield std::move(login);
}

engine::Routine FacebookUWP::LogoutRoutine() {
    co_return;
}

void FacebookUWP::Login() {
    StartCoroutine(Login(false, nullptr));
}

void FacebookUWP::Logout() {
    StartCoroutine(LogoutRoutine());
}

// The page is handled between the two yields, after the user's data and without waiting for the
// friends.
engine::Routine FacebookUWP::LoginCallback() {
    engine::Routine info = GetMyInfo();
    co_yield std::move(info);
    CheckIfCanInitializeAppPage();
    engine::Routine friends = GetFriendsAppUsersIdsInternal();
    co_yield std::move(friends);
}

engine::Routine FacebookUWP::GetMyInfo() {
    co_return;
}

engine::Routine FacebookUWP::GetFriendsAppUsersIdsInternal() {
    engine::Debug::LogError("GetFriendsAppUsersIds() NOT LOGGED IN");
    co_return;
}

void FacebookUWP::CheckIfCanInitializeAppPage() {
    if (GameData::IsHangarScene()) {
        InitAppPage();
        return;
    }
    // Once: every later login would otherwise add one more subscription, and each data load build the
    // entry once per login.
    if (appPageSubscribed_)
        return;
    appPageSubscribed_ = true;
    // InitAppPage is overloaded; the cast picks the one that takes the event.
    Dispatcher::Subscribe<EventId::ServerDataReceived, static_cast<void (FacebookUWP::*)(EventInfo_SimpleEvent&)>(
                                                           &FacebookUWP::InitAppPage)>(this, 3);
}

void FacebookUWP::InitAppPage(EventInfo_SimpleEvent&) {
    InitAppPage();
}

// The options are read anew on each call and the whole entry is replaced. With the product name
// DeepReign and the page 90501, the entry is named "DeepReign App Page" and its address ends in
// "/90501".
void FacebookUWP::InitAppPage() {
    const std::string page = SocialNetworkGroup::GameGroupId("fb");
    if (page.empty())
        return;
    appPage = AppPage{.id = page,
                      .name = engine::Application::productName() + " App Page",
                      .url = engine::sdk::SocialHosts::Site("facebook") + "/" + page};
    engine::Debug::Log("[FacebookUWP] the game's page " + appPage->url + " is listed");
}

void FacebookUWP::FriendsInviteCallback(const core::JsonNode* result) {
    if (result)
        InviteSuccess();
}

void FacebookUWP::InviteSuccess() {
    SocialInviteBonus::Grant(this, InviteAnalyticsAction::GotViaFacebookInvitation,
                             {.onAnswer = [](bool) {
                                 engine::Debug::Log(SocialInviteBonus::FuelLine() + " for friends invite");
                             }});
}

std::string FacebookUWP::AvatarUrl() const {
    const std::string uid = Uid();
    // Without this check an empty uid would give an address with "//picture" in it, which names no
    // user.
    if (uid.empty())
        return {};
    return engine::sdk::SocialHosts::Graph() + "/" + uid + "/picture?type=square";
}

SocialAuthParams FacebookUWP::GetAuthParams() const {
    return {{"facebook", Uid()}, {"fbApp", engine::sdk::FacebookSdk::AppId()}};
}

// Points at the member itself, so the result must not be kept longer than this component.
const std::vector<std::shared_ptr<SocialNetworkGroup>>* FacebookUWP::AllSocialGroups() const {
    return groups_ ? &*groups_ : nullptr;
}

}  // namespace SocialNetworks
