/*
 * Connects the game's social layer to OK's client library: login, token upkeep, friends, the
 * game's group, invitations and wall posts. Start and Login both lead to LoginRoutine, a coroutine
 * that refreshes the token if needed, then puts its questions to the library one after another and
 * waits for each answer before going on. What it learns is kept in members that the getters,
 * dialogs and group check read later. Update keeps the token fresh once that routine has finished.
 * Library callbacks can come after the component is gone, so those that touch it hold an
 * engine::Ref and test it first.
 */
#include "game/social/OkMobile.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <map>

#include "engine/app/Application.h"
#include "engine/assets/Asset.h"
#include "engine/assets/PngWriter.h"
#include "engine/assets/Resources.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UICamera.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/social/NetworkReply.h"
#include "game/social/SocialSettings.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(SocialNetworks::OkMobile, "SocialNetworks.OkMobile");

namespace SocialNetworks {
namespace {

using Json = nlohmann::json;
using engine::sdk::OkSdk;

// The optional tells "not read yet" from "read, but with defaults", so Instance loads the resource
// once for this state.
struct OkState {
    std::optional<OdnoklassnikiSettings> settings;
};

using NetworkReply::Parse;
using NetworkReply::Text;

// Reads one field of a reply shaped as an array of objects, looking at the first object alone. An
// empty array, another shape, a missing field and an empty value all give the fallback, so callers
// need no checks of their own. For [{"status":""}] the field "status" yields the fallback, just as
// [] does.
std::string FirstField(const Json& reply, const char* name, std::string fallback = {}) {
    if (!reply.is_array() || reply.empty() || !reply[0].is_object())
        return fallback;
    const auto found = reply[0].find(name);
    if (found == reply[0].end())
        return fallback;
    std::string value = Text(*found);
    return value.empty() ? fallback : value;
}

// An answer of the library, filled when it comes; the routine that waits for it may be gone by then.
using Answer = std::shared_ptr<std::optional<OkSdk::Response>>;

// Sends a request and returns at once with an empty slot. The callback shares ownership of the
// slot, so an answer that comes after the waiting routine has ended still has a valid place to be
// written. The caller polls has_value() to learn that it came.
Answer Ask(const std::string& method, const std::map<std::string, std::string>& arguments) {
    auto answer = std::make_shared<std::optional<OkSdk::Response>>();
    OkSdk::API(method, arguments, [answer](const OkSdk::Response& response) { *answer = response; });
    return answer;
}

Answer AskGet(const std::string& method) {
    auto answer = std::make_shared<std::optional<OkSdk::Response>>();
    OkSdk::APIGet(method, [answer](const OkSdk::Response& response) { *answer = response; });
    return answer;
}

// The status of the first entry of "group.getUserGroupsByIds"; "UNKNOWN" without one.
std::string MemberStatus(const OkSdk::Response& response) {
    // "UNKNOWN" is not among the statuses IsMemberStatus accepts, so an error reply or an empty
    // list counts as no membership.
    return FirstField(Parse(response.text), "status", "UNKNOWN");
}

}  // namespace

OdnoklassnikiSettings& OdnoklassnikiSettings::Instance() {
    std::optional<OdnoklassnikiSettings>& settings = engine::Live<OkState>().settings;
    if (!settings) {
        // The defaults are put in place before the resource is read, so a missing or malformed
        // resource leaves usable settings and is not looked up again on the next call.
        settings.emplace();
        if (const engine::TextAsset* asset = engine::Resources::LoadText("OkSettings")) {
            const Json read = Parse(asset->text());
            if (read.is_object()) {
                // An absent key or an empty text keeps the default, and each of the two keys is
                // judged on its own.
                if (const std::string value = Text(read.value("gameGroupId", Json())); !value.empty())
                    settings->gameGroupId = value;
                if (const std::string value = Text(read.value("baseUrlForPostImages", Json()));
                    !value.empty())
                    settings->baseUrlForPostImages = value;
            }
        }
    }
    return *settings;
}

bool OkMobile::IsMemberStatus(const std::string& status) {
    // The match is exact and case-sensitive. A blocked user still counts as a member here.
    constexpr std::array<std::string_view, 4> MEMBER{"ACTIVE", "BLOCKED", "MODERATOR", "ADMIN"};
    return std::find(MEMBER.begin(), MEMBER.end(), status) != MEMBER.end();
}

double OkMobile::Now() {
    // The game server's clock once it is known: a device's own clock may be far off, and a token's end is
    // told by the network's clock, which the server's follows.
    if (GameData::TimeLoaded() && !GameData::TimeGettingError())
        return GameData::CorrectedCurrentTimeStamp();
    // Whole seconds since the epoch, the same unit as the token's end that RefreshToken compares
    // it with.
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

// Ends in one of three ways: a kept login goes on to LoginRoutine, a started library without a
// login reports Success at once, and a failed start reports Error.
void OkMobile::Start() {
    engine::Ref<OkMobile> self(this);
    OkSdk::Init([self](bool success) {
        OkMobile* adapter = self.get();
        if (adapter == nullptr)
            return;
        if (success && OkSdk::IsLoggedIn()) {
            // Returning here leaves InitializationFinished to LoginRoutine, which raises it after
            // the user's data is read. Raising it here as well would report the start twice.
            adapter->StartCoroutine(adapter->LoginRoutine());
            return;
        }
        if (!success)
            engine::Debug::LogWarning("[OkMobile] the OK library did not initialise");
        adapter->InitializationFinished(
            adapter, success ? SocialInitializationState::Success : SocialInitializationState::Error);
    });
}

void OkMobile::Update() {
    // isLoggedIn_ is first set at the end of LoginRoutine, so during a first login the routine's
    // own call is the one that refreshes the token.
    if (OkSdk::IsInitialized() && isLoggedIn_)
        RefreshToken();
}

bool OkMobile::IsLoggedIn() const {
    // This is the library's view, not isLoggedIn_: it can already be true while LoginRoutine is
    // still waiting for answers.
    return OkSdk::IsLoggedIn();
}

bool OkMobile::IsInitialized() const {
    return OkSdk::IsInitialized();
}

void OkMobile::Login() {
    engine::Ref<OkMobile> self(this);
    OkSdk::Auth([self](bool success) {
        OkMobile* adapter = self.get();
        if (adapter == nullptr)
            return;
        if (success) {
            // The library's consent is not yet a finished login: LoginSucceed or LoginFail follows
            // from the routine, once it knows whether there is a user.
            adapter->StartCoroutine(adapter->LoginRoutine());
        } else {
            engine::Debug::Log("[OkMobile] the OK login was refused");
            adapter->LoginFail();
        }
    });
}

void OkMobile::Logout() {
    OkSdk::Logout();
    // Stops Update from refreshing the token, and is cleared before the listeners of LogoutSucceed
    // run.
    isLoggedIn_ = false;
    LogoutSucceed();
}

// Starts at most one refresh at a time and returns without waiting for it. Cheap enough to call
// every frame: it does nothing while a refresh runs, while the token is live or while the wait
// after a failure lasts.
void OkMobile::RefreshToken() {
    if (isTokenRefreshing_ || !OkSdk::IsInitialized())
        return;
    const double now = Now();
    // The token counts as live through the very second of its end: with an end of 1000, a time of
    // 1000 returns here and 1001 goes on to refresh.
    if (static_cast<double>(OkSdk::AccessTokenExpiresAt()) >= now || now < nextRefreshAt_)
        return;
    // Set before the library is called. Were it set afterwards, a callback that answers during the
    // call would clear it too early, and LoginRoutine would wait for good.
    isTokenRefreshing_ = true;
    engine::Ref<OkMobile> self(this);
    // A refresh token that is still valid by the same clock renews the access token; otherwise the
    // OAuth refresh is used. The choice is captured so that the log names the way taken.
    const bool refresh = OkSdk::IsRefreshTokenValid(static_cast<std::int64_t>(now));
    auto done = [self, refresh](bool success) {
        engine::Debug::Log(std::string(refresh ? "RefreshAccessToken success:" : "RefreshOAuth success:") +
                           (success ? "True" : "False"));
        OkMobile* adapter = self.get();
        if (adapter == nullptr)
            return;
        // Cleared on failure too, since LoginRoutine waits for this flag and not for a success.
        adapter->isTokenRefreshing_ = false;
        // A refresh the service refused is not asked again every frame: the wait doubles up to its cap.
        if (success) {
            adapter->nextRefreshAt_ = 0;
            adapter->refreshBackoff_ = FIRST_REFRESH_BACKOFF_SECONDS;
        } else {
            // The clock is read again because the answer may come well after the request. Refusals
            // in a row wait 5, 10, 20, 40, 80, 160 and then 300 seconds, as 320 is cut to the cap.
            adapter->nextRefreshAt_ = Now() + adapter->refreshBackoff_;
            adapter->refreshBackoff_ = std::min(adapter->refreshBackoff_ * 2, MAX_REFRESH_BACKOFF_SECONDS);
        }
    };
    if (refresh)
        OkSdk::RefreshAccessToken(std::move(done));
    else
        OkSdk::RefreshOAuth(std::move(done));
}

// Runs over many frames, each co_yield handing control back until its condition holds. The order
// matters: the token comes before the user, the user's id before the membership request, and all
// data before the events.
engine::Routine OkMobile::LoginRoutine() {
    RefreshToken();
    // Ends at once when no refresh was needed, and also after a refused one; the user request
    // below then decides whether the login stands.
    engine::WaitWhile refreshed([this] { return isTokenRefreshing_; });
    co_yield std::move(refreshed);

    // Until the new user arrives, Uid and AvatarUrl give empty texts and GetAuthParams gives no
    // identity, rather than those of the previous user.
    me_.reset();
    // The outer optional says that the answer came, the inner one whether it holds a user. With a
    // single optional, an answer without a user would look like no answer and the wait would not
    // end.
    auto user = std::make_shared<std::optional<std::optional<OkSdk::User>>>();
    OkSdk::GetCurrentUser([user](const std::optional<OkSdk::User>& answer) { *user = answer; });
    engine::WaitUntil userArrived([user] { return user->has_value(); });
    co_yield std::move(userArrived);
    if (!**user || (**user)->uid.empty()) {
        // Without its own user a login names no one.
        engine::Debug::LogError("[OkMobile] the OK library gave no current user; the login failed");
        LoginFail();
        co_return;
    }
    me_ = **user;

    Answer valuable = Ask("users.hasAppPermission", {{"ext_perm", "VALUABLE_ACCESS"}});
    engine::WaitUntil valuableArrived([valuable] { return valuable->has_value(); });
    co_yield std::move(valuableArrived);
    // The reply is expected to be a bare JSON true or false. An error object, or the text "true"
    // in quotes, counts as not granted.
    const Json granted = Parse((*valuable)->text);
    hasValuableAccessPermission_ = granted.is_boolean() && granted.get<bool>();
    Answer photo = Ask("users.hasAppPermission", {{"ext_perm", "PHOTO_CONTENT"}});
    engine::WaitUntil photoArrived([photo] { return photo->has_value(); });
    co_yield std::move(photoArrived);

    if (hasValuableAccessPermission_) {
        Answer friends = AskGet("friends.get");
        engine::WaitUntil friendsArrived([friends] { return friends->has_value(); });
        co_yield std::move(friendsArrived);
        Answer appUsers = AskGet("friends.getAppUsers");
        engine::WaitUntil appUsersArrived([appUsers] { return appUsers->has_value(); });
        co_yield std::move(appUsersArrived);
        const Json uids = Parse((*appUsers)->text);
        // The expected shape is {"uids":["5002"]}. The old list is dropped only once a reply of
        // that shape is in hand.
        if (uids.is_object() && uids.contains("uids") && uids["uids"].is_array()) {
            friendsAppUsers_.clear();
            for (const Json& uid : uids["uids"])
                if (std::string text = Text(uid); !text.empty())
                    friendsAppUsers_.push_back(std::move(text));
        }

        // A copy, so both group requests use the same id even if the setting changes during the
        // waits between them.
        const std::string groupId = OdnoklassnikiSettings::Instance().gameGroupId;
        Answer group = Ask("group.getInfo", {{"uids", groupId}, {"fields", "uid,name,shortname"}});
        engine::WaitUntil groupArrived([group] { return group->has_value(); });
        co_yield std::move(groupArrived);
        const Json about = Parse((*group)->text);
        // The link is built from the short name in the reply, not from the numeric id that was
        // asked for.
        SocialNetworkGroupInfo info(SocialPlatform::Odnoklassniki, FirstField(about, "uid"),
                                    FirstField(about, "name"),
                                    std::string(SITE) + "group/" + FirstField(about, "shortname"));
        Answer membership = Ask("group.getUserGroupsByIds", {{"uids", me_->uid}, {"group_id", groupId}});
        engine::WaitUntil membershipArrived([membership] { return membership->has_value(); });
        co_yield std::move(membershipArrived);
        allSocialGroups_ = {std::make_shared<SocialNetworkGroup>(
            std::move(info), IsMemberStatus(MemberStatus(**membership)), this)};
    }

    player_.emplace(SocialPlatform::Odnoklassniki, me_->uid, me_->firstName, me_->lastName, me_->pic1);
    engine::Debug::Log("[OkMobile] logged in to OK as " + me_->firstName + " " + me_->lastName + " (uid " +
                       me_->uid + "), " + std::to_string(friendsAppUsers_.size()) + " friends play, " +
                       std::to_string(allSocialGroups_.size()) + " groups");
    // Raised before LoginSucceed, and again for each later login, so a listener can receive it
    // more than once. Its listeners run before isLoggedIn_ is set by this login; those of
    // LoginSucceed run after.
    InitializationFinished(this, SocialInitializationState::Success);
    isLoggedIn_ = true;
    LoginSucceed(this);
}

SocialAuthParams OkMobile::GetAuthParams() const {
    if (!me_)
        return {};
    // The token is taken from the library at each call, so a refreshed one is used without a copy
    // to keep in step.
    return IdentityParams(SocialPlatform::Odnoklassniki, me_->uid, OkSdk::AccessToken());
}

// Prepares the screen, then hands the opener two callbacks, one for an answer and one for closing.
// Both run the same cleanup, and the answer's success flag is ignored.
void OkMobile::OpenDialog(const std::function<void(OkSdk::Done, std::function<void()>)>& open) {
    engine::GameObject* surface = engine::GameObject::Create("Canvas");
    engine::ui::UICamera* input = engine::ui::UICamera::Main();
    // The camera and the surface may be destroyed while the dialog is open, for instance by a
    // scene change, so the cleanup checks each one before touching it.
    engine::Ref<engine::ui::UICamera> inputRef(input);
    if (input)
        input->SetEnabled(false);
    engine::Ref<engine::GameObject> surfaceRef(surface);
    // The dialog answers or is closed, once.
    auto end = std::make_shared<std::function<void()>>([inputRef, surfaceRef] {
        if (engine::ui::UICamera* camera = inputRef.get())
            camera->SetEnabled(true);
        if (engine::GameObject* object = surfaceRef.get())
            engine::Object::Destroy(object);
    });
    open([end](bool) { (*end)(); }, [end] { (*end)(); });
}

void OkMobile::InviteFriend() {
    if (!hasValuableAccessPermission_)
        return;
    OpenDialog([](OkSdk::Done done, std::function<void()> closed) {
        OkSdk::OpenInvite(std::move(done), std::move(closed), Localizer::GetText("textVkInvitation"), {});
    });
}

void OkMobile::Post(const std::string& text, engine::Texture2D* img) {
    if (!hasValuableAccessPermission_)
        return;
    // Media fields are texts, so the PNG bytes are carried as Base64.
    const std::string picture = img ? MiscTools::Base64Encode(engine::EncodeToPNG(*img)) : std::string();
    std::vector<OkSdk::Media> media{{"text", {{"text", text}}}, {"photo", {{"data", picture}}}};
    OpenDialog([media](OkSdk::Done done, std::function<void()> closed) {
        OkSdk::OpenPublish(std::move(done), std::move(closed), media);
    });
}

// Unlike Post, this does not ask for the valuable access permission. The picture is named by
// joining the configured base, the photo id and ".png", so the base must bring its own closing
// slash: "level/7" becomes the base followed by "level/7.png".
void OkMobile::ShowShareDialog(const std::string& text, const std::string& photoId) {
    const OdnoklassnikiSettings& settings = OdnoklassnikiSettings::Instance();
    std::vector<OkSdk::Media> media{{"text", {{"text", text}}},
                                    {"app",
                                     {{"text", text},
                                      {"image", settings.baseUrlForPostImages + photoId + ".png"},
                                      {"mark", photoId},
                                      {"title", engine::Application::productName()},
                                      {"actionText", std::string(SITE) + "game/" + OkSdk::AppId()},
                                      {"actionMark", " "}}}};
    OpenDialog([media](OkSdk::Done done, std::function<void()> closed) {
        OkSdk::OpenPublish(std::move(done), std::move(closed), media);
    });
}

void OkMobile::PostNewLevelToWall() {
    // Errors while the post is being put together are logged here and do not reach the caller.
    try {
        const int32_t level = ProfileInfo::Level();
        ShowShareDialog(Localizer::GetText("textNewLevel", level), "level/" + std::to_string(level));
    } catch (const std::exception& error) {
        engine::Debug::LogError(error.what());
    }
}

void OkMobile::PostAchievement(AchievementId webAchievement, const std::string& text) {
    try {
        ShowShareDialog(text, "achievements/" + SocialSettings::achievementName(webAchievement));
    } catch (const std::exception& error) {
        engine::Debug::LogError(error.what());
    }
}

void OkMobile::UpdateSocialActivity() {
    // Nothing is asked once joining has been credited, or before a user is known.
    if (SocialSettings::IsCredited(SocialAction::joined) || !me_)
        return;
    // The callback holds no reference to this adapter and looks up SocialSettings when the answer
    // comes, so it may outlive both.
    OkSdk::API("group.getUserGroupsByIds", {{"group_id", SocialNetworkGroup::GameGroupId("ok")}, {"uids", me_->uid}},
               [](const OkSdk::Response& response) {
                   engine::Debug::Log("group.getUserGroupsByIds response: " + response.text);
                   if (IsMemberStatus(MemberStatus(response)))
                       if (SocialSettings* owner = SocialSettings::Instance())
                           owner->ReportSocialActivity(SocialAction::joined);
               });
}

void OkMobile::JoinGroup(const std::string&) {
    // The argument plays no part: the page opened is that of the configured game group.
    HelpTools::OpenURL(std::string(SITE) + "group/" + OdnoklassnikiSettings::Instance().gameGroupId);
}

}  // namespace SocialNetworks
