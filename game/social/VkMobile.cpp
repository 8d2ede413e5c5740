/*
 * Connects the game to VK: SDK events drive logins and logouts, and REST calls through VkApi
 * supply the data the adapter hands out. A stored login or a loginSucceed event starts
 * LoginRoutine, which reads the user, the friends who play, the friends to invite and the groups,
 * one call after another, and raises LoginSucceed only at its end. A login without its own user
 * ends in LoginFail, while a later call that fails just leaves its list empty. Sharing goes
 * through the SDK's dialogs and uses none of the data read at login.
 */
#include "game/social/VkMobile.h"

#include <exception>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/PngWriter.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/social/FriendInvitation.h"
#include "game/social/NetworkReply.h"
#include "game/social/SocialSettings.h"
#include "game/social/VkApi.h"
#include "game/social/VkSdk.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(VkMobile, "VkMobile");

namespace {

// Serves both as the "count" sent to VK and as the cap on the rows kept from its reply, so the two
// can't drift apart.
constexpr std::size_t FRIENDS_TO_INVITE_ASKED = 500;

using Json = nlohmann::json;

// Held through engine::Live and not in the component, because static functions reach both members
// without a VkMobile at hand.
struct VkState {
    std::optional<VkSettings> settings;
    std::vector<VkUser> friendsToInvite;
};

using NetworkReply::Parse;
using NetworkReply::Text;

// A missing member and a non-object both give an empty string, so callers test for empty instead
// of handling malformed replies themselves.
std::string Field(const Json& object, const char* name) {
    if (!object.is_object())
        return {};
    const auto found = object.find(name);
    return found == object.end() ? std::string() : Text(*found);
}

// Accepts true or a non-zero integer: 1 gives true, while 0, a missing member and the string "1"
// all give false.
bool Flag(const Json& object, const char* name) {
    if (!object.is_object())
        return false;
    const auto found = object.find(name);
    if (found == object.end())
        return false;
    if (found->is_boolean())
        return found->get<bool>();
    return found->is_number_integer() && found->get<std::int64_t>() != 0;
}

// Doesn't check that the entry is usable: members that are missing become empty strings.
// LoginRoutine tests the id itself before it accepts the own user.
VkUser UserFrom(const Json& entry) {
    return {Field(entry, "id"), Field(entry, "first_name"), Field(entry, "last_name"),
            Field(entry, "photo_50")};
}

// An error reply has no "response" and gives a null Json, which then fails the callers' is_array
// or is_object test. The result is a copy, so it may outlive the temporary that Parse returned.
Json Response(const Json& reply) {
    if (!reply.is_object())
        return {};
    const auto found = reply.find("response");
    return found == reply.end() ? Json() : *found;
}

}  // namespace

VkSettings& VkSettings::Instance() {
    std::optional<VkSettings>& settings = engine::Live<VkState>().settings;
    if (!settings) {
        // The defaults are in place before the resource is read; a missing resource, or an empty
        // or absent value in it, leaves the matching default standing.
        settings.emplace();
        if (const engine::TextAsset* asset = engine::Resources::LoadText("VkSettings")) {
            const Json read = Parse(asset->text());
            if (const std::string value = Field(read, "mobileAppId"); !value.empty())
                settings->mobileAppId = value;
            if (const std::string value = Field(read, "gameGroupId"); !value.empty())
                settings->gameGroupId = value;
            if (const std::string value = Field(read, "vkGamingGroupId"); !value.empty())
                settings->vkGamingGroupId = value;
            if (const std::string value = Field(read, "winPhoneProductId"); !value.empty())
                settings->winPhoneProductId = value;
        }
    }
    return *settings;
}

const std::vector<VkUser>& VkMobile::FriendsToInvite() {
    return engine::Live<VkState>().friendsToInvite;
}

// The subscriptions come before initialize so that an event raised during initialization already
// finds its handler. A login kept on the device then goes straight to LoginRoutine, without a call
// to Login.
void VkMobile::Start() {
    VKSdk& sdk = VKSdk::Instance();
    sdkEvents_.push_back(sdk.initializationFinished.Subscribe(
        engine::MakeDelegate(this, &VkMobile::OnInitializationFinished)));
    sdkEvents_.push_back(sdk.loginSucceed.Subscribe(engine::MakeDelegate(this, &VkMobile::OnLoginSucceed)));
    sdkEvents_.push_back(sdk.loginFail.Subscribe(engine::MakeDelegate(this, &VkMobile::OnLoginFail)));
    sdkEvents_.push_back(sdk.logoutSucceed.Subscribe(engine::MakeDelegate(this, &VkMobile::OnLogoutSucceed)));
    VKSdk::initialize(VkSettings::Instance().mobileAppId);
    if (IsLoggedIn())
        StartCoroutine(LoginRoutine());
}

// The delegates are bound to this object, so they must be disconnected before it goes; otherwise a
// later SDK event would call into a destroyed component.
void VkMobile::OnDestroy() {
    for (engine::Connection& connection : sdkEvents_)
        connection.Disconnect();
    sdkEvents_.clear();
}

bool VkMobile::IsLoggedIn() const {
    return VKSdk::isLoggedIn();
}

bool VkMobile::IsInitialized() const {
    return VKSdk::isInitialized();
}

void VkMobile::Login() {
    VKSdk::login();
}

void VkMobile::Logout() {
    VKSdk::logout();
    // OnLogoutSucceed raises the same event when the SDK reports the logout, so listeners can hear
    // one logout twice and must cope with that.
    LogoutSucceed();
}

void VkMobile::OnInitializationFinished() {
    InitializationFinished(this, SocialInitializationState::Success);
}

// The SDK's grant is only the beginning: listeners hear LoginSucceed once LoginRoutine has read
// the user's data.
void VkMobile::OnLoginSucceed() {
    StartCoroutine(LoginRoutine());
}

void VkMobile::OnLoginFail() {
    engine::Debug::Log("[VKMobile] the VK login was refused");
    LoginFail();
}

void VkMobile::OnLogoutSucceed() {
    LogoutSucceed();
}

// Each co_yield of a call suspends this routine until that call has finished, so the callbacks may
// hold references to locals here and the next step can rely on what they stored.
engine::Routine VkMobile::LoginRoutine() {
    // What an earlier login read is not this login's user.
    me_.reset();
    const VkRequest own = VkApi::users().get({{"fields", "photo_50,city,verified"}});
    // When no attempt connects, the callback never runs and me_ stays empty, which leads to the
    // same failure branch as an error reply.
    engine::Routine ownCall = own.Start([this](const std::string& text) {
        const Json response = Response(Parse(text));
        if (response.is_array() && !response.empty() && response[0].is_object() &&
            !Field(response[0], "id").empty())
            me_ = UserFrom(response[0]);
    });
    co_yield std::move(ownCall);
    if (!me_) {
        // Without its own user a login names no one: the server would get no identity, the pages no user.
        engine::Debug::LogError(core::Format("[VKMobile] {0} is null", std::string("me")));
        LoginFail();
        co_return;
    }

    // Each login lists its own user's friends, not every earlier login's.
    friends_app_users_.clear();
    std::vector<std::string> ids;
    const VkRequest appUsers = VkApi::friends().getAppUsers();
    engine::Routine appUsersCall = appUsers.Start([&ids](const std::string& text) {
        const Json response = Response(Parse(text));
        if (response.is_array())
            for (const Json& id : response)
                if (const std::string value = Text(id); !value.empty())
                    ids.push_back(value);
    });
    co_yield std::move(appUsersCall);
    // With no friends who play, the profile call is skipped and friends_app_users_ stays empty,
    // without even the own user.
    if (!ids.empty()) {
        std::string joined;
        // Ids 1002 and 1004 become "1002,1004": the comma is added only once something precedes
        // it.
        for (const std::string& id : ids)
            joined += (joined.empty() ? "" : ",") + id;
        const VkRequest profiles =
            VkApi::users().get({{"user_ids", joined}, {"fields", "photo_50, last_name, first_name"}});
        engine::Routine profilesCall = profiles.Start([this](const std::string& text) {
            const Json response = Response(Parse(text));
            if (response.is_array())
                for (const Json& entry : response)
                    friends_app_users_.push_back(UserFrom(entry));
            // The own user goes last, after the friends: friends 1002 and 1004 of user 1001 give
            // 1002, 1004, 1001. The log line below counts on this entry when it subtracts one,
            // which makes 2 friends here.
            friends_app_users_.push_back(*me_);
        });
        co_yield std::move(profilesCall);
    }

    // Cleared before the call goes out, so that a failed call can't leave an earlier login's
    // friends on the invitation page.
    engine::Live<VkState>().friendsToInvite.clear();
    const VkRequest toInvite =
        VkApi::apps().getFriendsList({{"fields", "photo_50"},
                                      {"extended", "1"},
                                      {"count", std::to_string(FRIENDS_TO_INVITE_ASKED)},
                                      {"type", "invite"}});
    engine::Routine toInviteCall = toInvite.Start([](const std::string& text) {
        const Json response = Response(Parse(text));
        // This reply wraps its list in an object with "items", unlike the plain arrays above. The
        // contains test must come first, as operator[] on a const Json requires the key to exist.
        if (!response.is_object() || !response.contains("items") || !response["items"].is_array())
            return;
        // The invitation page makes a row per friend: no more than the request asked for.
        std::vector<VkUser>& friends = engine::Live<VkState>().friendsToInvite;
        for (const Json& entry : response["items"]) {
            if (friends.size() >= FRIENDS_TO_INVITE_ASKED)
                break;
            friends.push_back(UserFrom(entry));
        }
    });
    co_yield std::move(toInviteCall);

    const VkSettings& settings = VkSettings::Instance();
    std::vector<std::shared_ptr<SocialNetworkGroup>> groups;
    const VkRequest gameGroups =
        VkApi::groups().getById({{"group_ids", settings.gameGroupId + "," + settings.vkGamingGroupId}});
    // The groups are collected in a local and moved over after the call, so AllSocialGroups never
    // shows a half-filled list. After a failed call it returns an empty list, not null.
    engine::Routine gameGroupsCall = gameGroups.Start([this, &groups](const std::string& text) {
        const Json response = Response(Parse(text));
        if (!response.is_array())
            return;
        for (const Json& entry : response) {
            SocialNetworkGroupInfo info(SocialPlatform::Vkontakte, Field(entry, "gid"), Field(entry, "name"),
                                        std::string(SITE) + Field(entry, "screen_name"));
            groups.push_back(
                std::make_shared<SocialNetworkGroup>(std::move(info), Flag(entry, "is_member"), this));
        }
    });
    co_yield std::move(gameGroupsCall);
    allSocialGroups_ = std::move(groups);

    // Player() returns null until a first login gets this far.
    player_.emplace(SocialPlatform::Vkontakte, me_->Id, me_->FirstName, me_->LastName, me_->AvatarUrl);
    engine::Debug::Log("[VKMobile] logged in to VK as " + me_->FirstName + " " + me_->LastName + " (id " +
                       me_->Id + "), " +
                       std::to_string(friends_app_users_.empty() ? 0 : friends_app_users_.size() - 1) +
                       " friends play, " + std::to_string(allSocialGroups_->size()) + " groups");
    // Raised last, so that a listener can read the user, friends, groups and player right away.
    LoginSucceed(this);
}

SocialAuthParams VkMobile::GetAuthParams() const {
    // Without its own user the adapter names no one.
    if (!me_)
        return {};
    // The token is taken from the SDK at the time of asking; the adapter keeps no copy of its own.
    return IdentityParams(SocialPlatform::Vkontakte, me_->Id, VKSdk::getAccessToken());
}

std::vector<std::string> VkMobile::GetFriendsAppUsersIds() const {
    std::vector<std::string> ids;
    for (const VkUser& user : friends_app_users_)
        ids.push_back(user.Id);
    return ids;
}

// The list is filled before the page is shown. Without a page instance the fill is skipped, but
// the switch to the page is still requested.
void VkMobile::InviteFriend() {
    if (FriendInviteListController* page = FriendInviteListController::Instance())
        page->Fill();
    GUIPager::SetActivePage(FriendInviteListController::PAGE_NAME, true, -1);
}

std::string VkMobile::AttachmentText() {
    // Flags are cleared first, since a value that still carried them would not compare equal to
    // the plain Game::DeepReign.
    const Game title = GameData::ClearGameFlags(GameData::CurrentGame());
    return title == Game::DeepReign ? std::string("TideBastion") : std::string(engine::EnumName(title));
}

std::string VkMobile::AttachmentLink() {
    return std::string(SITE) + "app" + VkSettings::Instance().mobileAppId;
}

void VkMobile::Post(const std::string& text, engine::Texture2D* img) {
    // Without an image the picture is an empty string, and the dialog still opens with the text
    // and the attachment.
    const std::string picture = img ? MiscTools::Base64Encode(engine::EncodeToPNG(*img)) : std::string();
    VKSdk::ShowShareDialog(text, picture, AttachmentText(), AttachmentLink());
}

void VkMobile::PostNewLevelToWall() {
    const int32_t level = ProfileInfo::Level();
    const std::string text = Localizer::GetText("textNewLevel", level);
    const core::JsonNode& levels = GameDataOptions::vkImagesLevels;
    // The photo list starts at level 2: level 2 takes index 0, level 5 index 3, and level 1 gives
    // -1 and posts nothing. A level beyond the end of the list, or an entry that is no string,
    // posts nothing either.
    const int64_t index = static_cast<int64_t>(level) - 2;
    if (!levels.is_array() || index < 0 || index >= static_cast<int64_t>(levels.size()) ||
        !levels[index].is_string())
        return;
    VKSdk::ShowShareDialogWithPhoto(text, levels[index].get<std::string>(), AttachmentText(),
                                    AttachmentLink());
}

// Both a name missing from the photo table and an entry that is no string throw here; the catch
// logs the error, and no dialog opens.
void VkMobile::PostAchievement(AchievementId webAchievement, const std::string& text) {
    try {
        const core::JsonNode& photos = GameDataOptions::vkImagesAchievements;
        const std::string photo =
            photos.at(SocialSettings::achievementName(webAchievement)).get<std::string>();
        VKSdk::ShowShareDialogWithPhoto(text, photo, AttachmentText(), AttachmentLink());
    } catch (const std::exception& error) {
        engine::Debug::LogError(error.what());
    }
}

// Asks VK whether the user is in the game's group and reports the joined action if so. Once that
// action is credited, the request is no longer sent.
void VkMobile::UpdateSocialActivity() {
    if (SocialSettings::IsCredited(SocialAction::joined))
        return;
    StartCoroutine(VkApi::groups()
                       .getById({{"group_ids", VkSettings::Instance().gameGroupId}})
                       .Start([](const std::string& text) {
                           engine::Debug::LogError("UpdateSocialActivity" + text);
                           const Json response = Response(Parse(text));
                           // One group id was asked for, so only the first entry matters; the
                           // empty test keeps the index valid.
                           if (response.is_array() && !response.empty() && Flag(response[0], "is_member"))
                               if (SocialSettings* owner = SocialSettings::Instance())
                                   owner->ReportSocialActivity(SocialAction::joined);
                       }));
}

void VkMobile::JoinGroup(const std::string& id) {
    StartCoroutine(JoinRoutine(id));
}

// The id is taken by value because the routine goes on after JoinGroup has returned and the
// caller's string may be gone.
engine::Routine VkMobile::JoinRoutine(std::string id) {
    bool answered = false;
    const VkRequest join = VkApi::groups().join({{"group_id", id}});
    engine::Routine joinCall = join.Start([this, &answered, id](const std::string& text) {
        answered = true;
        const Json reply = Parse(text);
        // Here "response" is itself the flag, so it is read from the whole reply: 1 means joined,
        // while an error reply has no such member and counts as a failed join.
        if (reply.is_object() && Flag(reply, "response"))
            GroupJoined(id);
        else
            GroupJoinErrorOccured();
    });
    co_yield std::move(joinCall);
    // A join VK never answered has failed too: whoever waits for it hears so.
    if (!answered)
        GroupJoinErrorOccured();
}
