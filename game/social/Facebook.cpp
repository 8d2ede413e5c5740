/*
 * Connects the game to the Facebook SDK: login, the check of the game's page, picture sharing and
 * friend invitations. Start leads through OnInitComplete to LoginCallback, which builds the player
 * and reports the login to the service's base. SDK answers arrive in callbacks that may outlive
 * the component, so those needing it hold an engine::Ref and test it first. Sharing takes two
 * steps, an upload to the game server and then a share of the address it returns. The page id
 * comes from the game's options, so outside the hangar the page check waits for the server data.
 */
#include "game/social/Facebook.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/assets/JpegWriter.h"
#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/FacebookSdk.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/web/WWWForm.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/social/SharedPage.h"
#include "game/social/SocialInviteBonus.h"
#include "game/social/SocialSettings.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(SocialNetworks::Facebook, "SocialNetworks.Facebook");

namespace SocialNetworks {
namespace {

using engine::sdk::FacebookSdk;

// The page check waits for the options this late in their handling, after those who read them first.
constexpr int SERVER_DATA_PRIORITY = 3;

void Log(const std::string& line) {
    engine::Debug::Log(std::string(Facebook::LOG_PREFIX) + line);
}

// Turns a list of string views into owned strings, the form in which the SDK's login call is given
// its permissions.
std::vector<std::string> Texts(auto list) {
    return {list.begin(), list.end()};
}

// The game's page id from the options, when they name one.
std::optional<std::string> AppPageId() {
    std::string id = SocialNetworkGroup::GameGroupId(Facebook::GROUP_KEY);
    if (id.empty())
        return std::nullopt;
    return id;
}

// Gives nothing for empty text, malformed JSON, or valid JSON that is not an object, so callers
// can look up keys without another type check.
std::optional<core::JsonNode> ParseObject(const std::string& text) {
    core::JsonNode node;
    std::string error;
    if (text.empty() || !core::ParseJson(text, node, error) || !node.is_object())
        return std::nullopt;
    return node;
}

// A member of another type counts as absent: {"id": 12} gives nothing for "id", while {"id": "12"}
// gives "12".
std::optional<std::string> TextMember(const core::JsonNode& node, const char* key) {
    const auto found = node.find(key);
    if (found == node.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

bool Facebook::IsLoggedIn() const {
    return FacebookSdk::IsLoggedIn();
}

bool Facebook::IsInitialized() const {
    return FacebookSdk::IsInitialized();
}

void Facebook::Start() {
    // From here on AllSocialGroups() returns an empty list instead of null; CheckAppPage fills it
    // later.
    allSocialGroups_.emplace();
    // The SDK's state is static and does not belong to this component, so a later instance can
    // find it already initialised and must then run the completion step itself.
    if (FacebookSdk::IsInitialized()) {
        OnInitComplete();
        return;
    }
    engine::Ref<Facebook> self(this);
    FacebookSdk::Init([self] {
        if (Facebook* adapter = self.get())
            adapter->OnInitComplete();
    });
}

// The subscription exists only if a login happened outside the hangar, which is what the flag
// records.
void Facebook::OnDestroy() {
    if (pageCheckSubscribed_)
        Dispatcher::Unsubscribe<EventId::ServerDataReceived, &Facebook::OnServerDataReceived>(this);
}

void Facebook::OnInitComplete() {
    Log("initialised");
    InitializationFinished(this, SocialInitializationState::Success);
    if (!FacebookSdk::IsLoggedIn())
        return;
    const std::optional<FacebookSdk::AccessToken> token = FacebookSdk::CurrentAccessToken();
    // A kept login counts only if its token holds every entry of requiredPermissions_. A token
    // with just "public_profile" lacks "email" and leads to a new login request. The wider button
    // permissions are not demanded here.
    const bool granted =
        token &&
        std::all_of(requiredPermissions_.begin(), requiredPermissions_.end(), [&](const std::string& p) {
            return std::find(token->permissions.begin(), token->permissions.end(), p) !=
                   token->permissions.end();
        });
    if (granted)
        LoginCallback();
    else
        Login();
}

void Facebook::Login() {
    engine::Ref<Facebook> self(this);
    // The login result is ignored, because LoginCallback asks the SDK itself whether the player is
    // logged in. A cancelled or failed login therefore ends in LoginFail there.
    FacebookSdk::LogInWithReadPermissions(requiredPermissions_, [self](const FacebookSdk::LoginResult&) {
        if (Facebook* adapter = self.get())
            adapter->LoginCallback();
    });
}

// The player's own way to log in. Unlike Login it does nothing when already logged in, and it asks
// for the friends and likes permissions as well.
void Facebook::OnFacebookButtonClicked() {
    if (FacebookSdk::IsLoggedIn())
        return;
    engine::Ref<Facebook> self(this);
    FacebookSdk::LogInWithReadPermissions(Texts(BUTTON_PERMISSIONS), [self](const FacebookSdk::LoginResult&) {
        if (Facebook* adapter = self.get())
            adapter->LoginCallback();
    });
}

// Runs after each login attempt and also for a kept login at start. The name request and the login
// report are independent: neither branch below waits for the name, so Player() can still be null
// when LoginSucceed is called.
void Facebook::LoginCallback() {
    if (!FacebookSdk::IsLoggedIn()) {
        LoginFail();
        engine::Debug::LogWarning("Not logged in to Facebook!!!");
        return;
    }
    engine::Ref<Facebook> self(this);
    FacebookSdk::API("/me?fields=first_name,last_name", [self](const FacebookSdk::GraphResult& result) {
        Facebook* adapter = self.get();
        if (adapter == nullptr)
            return;
        // An error is only logged. The player is still created below, with empty names if the
        // reply cannot be read, so a failed name request does not leave Player() null.
        if (!result.error.empty())
            engine::Debug::LogError("Facebook.LoginCallback Error: " + result.error);
        std::string firstName;
        std::string lastName;
        if (const std::optional<core::JsonNode> me = ParseObject(result.rawResult)) {
            firstName = TextMember(*me, "first_name").value_or("");
            lastName = TextMember(*me, "last_name").value_or("");
        }
        adapter->player_.emplace(SocialPlatform::Facebook, adapter->Uid(), firstName, lastName,
                                 adapter->AvatarUrl());
        Log("logged in as " + firstName + " " + lastName + " (id " + adapter->Uid() + ")");
    });
    // In the hangar the login is reported only after the page check, so that listeners find the
    // group list already filled if the check succeeded. The answer itself does not matter: the
    // callback ignores its flag, and without a page id it runs at once with false.
    if (GameData::IsHangarScene()) {
        CheckAppPage([self](bool) {
            if (Facebook* adapter = self.get())
                adapter->LoginSucceed(adapter);
        });
        return;
    }
    // One check when the options come, however many logins come before them.
    if (!pageCheckSubscribed_) {
        // Set before subscribing and never reset, so a second login adds no second handler;
        // OnDestroy reads the same flag.
        pageCheckSubscribed_ = true;
        Dispatcher::Subscribe<EventId::ServerDataReceived, &Facebook::OnServerDataReceived>(
            this, SERVER_DATA_PRIORITY);
    }
    LoginSucceed(this);
}

void Facebook::OnServerDataReceived(EventInfo_SimpleEvent&) {
    CheckAppPage();
}

// Whenever a completion is given it is called exactly once per answer, including after an error or
// when the component is gone; in those cases it gets false. Callers that touch the component must
// therefore test their own Ref.
void Facebook::CheckAppPage(std::function<void(bool)> completion) {
    const std::optional<std::string> pageId = AppPageId();
    if (!pageId) {
        if (completion)
            completion(false);
        return;
    }
    engine::Ref<Facebook> self(this);
    FacebookSdk::API("/me/likes/" + *pageId, [self, pageId = *pageId, completion = std::move(completion)](
                                                 const FacebookSdk::GraphResult& result) {
        Facebook* adapter = self.get();
        bool isMember = false;
        if (adapter != nullptr && result.error.empty()) {
            if (const std::optional<core::JsonNode> answer = ParseObject(result.rawResult)) {
                const auto data = answer->find("data");
                // The page is liked when "data" is an array with at least one entry: {"data": []}
                // means not liked, {"data": [{"id": "7"}]} means liked.
                isMember = data != answer->end() && data->is_array() && !data->empty();
            }
            SocialNetworkGroupInfo info(SocialPlatform::Facebook, pageId,
                                        engine::Application::productName() + " App Page",
                                        std::string(PAGE_ADDRESS) + engine::web::WWWForm::Escape(pageId));
            // The list is replaced, not extended, so repeated checks still leave one group. This
            // also happens when the reply cannot be parsed, with the page then listed as not
            // liked; after a request error the old list stays.
            adapter->allSocialGroups_.emplace();
            adapter->allSocialGroups_->push_back(
                std::make_shared<SocialNetworkGroup>(info, isMember, adapter));
            Log("the game's page " + pageId + (isMember ? " is liked" : " is not liked"));
        } else if (!result.error.empty()) {
            engine::Debug::LogError("Facebook.CheckAppPage Error: " + result.error);
        }
        if (completion)
            completion(isMember);
    });
}

void Facebook::Logout() {
    FacebookSdk::LogOut();
    LogoutSucceed();
}

// Read from the current token on each call, so it is empty whenever the SDK has no token.
std::string Facebook::Uid() const {
    const std::optional<FacebookSdk::AccessToken> token = FacebookSdk::CurrentAccessToken();
    return token ? token->userId : std::string();
}

std::string Facebook::AvatarUrl() const {
    const std::string uid = Uid();
    // Without an id there is no picture address to build, so the result is empty.
    if (uid.empty())
        return {};
    return engine::sdk::SocialHosts::Graph() + "/" + engine::web::WWWForm::Escape(uid) +
           "/picture?type=square";
}

SocialAuthParams Facebook::GetAuthParams() const {
    const std::optional<FacebookSdk::AccessToken> token = FacebookSdk::CurrentAccessToken();
    SocialAuthParams params = IdentityParams(SocialPlatform::Facebook, token ? token->userId : std::string(),
                                             token ? token->tokenString : std::string());
    // Puts the application's id second, right after the first identity entry. This relies on
    // IdentityParams returning at least one entry, because begin() + 1 is past the end of an empty
    // list.
    params.emplace(params.begin() + 1, "fbApp", FacebookSdk::AppId());
    return params;
}

void Facebook::InviteFriend() {
    if (!FacebookSdk::IsInitialized())
        return;
    if (!FacebookSdk::IsLoggedIn()) {
        // The click only starts the login. The invitation is not resumed afterwards, so the player
        // has to ask again.
        OnFacebookButtonClicked();
        return;
    }
    engine::Ref<Facebook> self(this);
    FacebookSdk::AppRequest(Localizer::GetText("textVkInvitation"),
                            [self](const FacebookSdk::AppRequestResult& result) {
                                if (Facebook* adapter = self.get())
                                    adapter->OnInviteAnswer(result.error, result.rawResult);
                            });
}

void Facebook::OnInviteAnswer(const std::string& error, const std::string& rawResult) {
    if (!error.empty()) {
        engine::Debug::LogWarning("Error while friends invite: " + error);
        return;
    }
    const std::optional<core::JsonNode> answer = ParseObject(rawResult);
    // The default iterator only fills the slot when there is no answer. The test below checks the
    // answer first, so that iterator is never compared.
    const auto to = answer ? answer->find("to") : core::JsonNode::const_iterator();
    if (!answer || to == answer->end()) {
        engine::Debug::Log("Key 'to' not found in answer");
        return;
    }
    std::vector<std::string> invited;
    // The ids come either as one comma-separated string or as an array. A value of any other type
    // leaves the list empty and ends as "no one invited".
    if (to->is_string()) {
        const std::string& text = to->get_ref<const std::string&>();
        // Empty pieces are skipped. For "12,,34" the pieces start at 0, 3 and 4: "12" is taken,
        // the empty one is dropped, "34" runs to the end at 6, and start becomes 7, which stops
        // the loop.
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find(',', start), text.size());
            if (end > start)
                invited.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    } else if (to->is_array()) {
        for (const core::JsonNode& id : *to)
            invited.push_back(id.is_string() ? id.get<std::string>() : id.dump());
    }
    if (invited.empty()) {
        engine::Debug::Log("No one friend invited, cancel");
        return;
    }
    Log(std::to_string(invited.size()) + " friends invited");
    // The bonus is asked for once per answer, however many friends were invited; the ids serve
    // only for the count.
    SocialInviteBonus::Grant(
        this, InviteAnalyticsAction::GotViaFacebookInvitation, {.onAnswer = [](bool success) {
            // Fuel the server did not give is not reported as given.
            if (!success) {
                engine::Debug::LogWarning("The fuel for the friends invite was not given");
                return;
            }
            engine::Debug::Log(SocialInviteBonus::FuelLine() + " for friends invite");
        }});
}

// Uploads the picture as the first half of sharing; OnUploaded does the rest. The text is not
// used. A player who is not logged in gets the login instead, and the picture is not kept for
// later.
void Facebook::Post(const std::string&, engine::Texture2D* img) {
    if (!FacebookSdk::IsInitialized())
        return;
    if (!FacebookSdk::IsLoggedIn()) {
        OnFacebookButtonClicked();
        return;
    }
    // This text stays in place when no picture was passed, so the log line below has a reason for
    // that case too.
    std::string error = "no picture";
    const std::optional<std::string> jpeg =
        img ? engine::EncodeToJPG(*img, JPEG_QUALITY, error) : std::nullopt;
    if (!jpeg) {
        engine::Debug::LogError("Facebook.Post: screenshot upload to server failed: " + error);
        return;
    }
    // Signed and numbered like every request, so the server takes the picture only from this session.
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(UPLOAD_PATH);
    // Base64 lets the binary JPEG travel as a text form field, at about a third more size: 3 bytes
    // become 4 characters.
    request->Form().AddField("image", MiscTools::Base64Encode(*jpeg));
    Log("uploading a picture of " + std::to_string(jpeg->size()) + " bytes to share");
    Http::Manager::StartAsyncRequest(
        request,
        Http::ResponseCallback::Owned(this, [this](Http::Response& response) { OnUploaded(response); }),
        Http::ResponseCallback::Owned(this, [](Http::Response& response) {
            engine::Debug::LogError("Facebook.Post: screenshot upload to server failed: " + response.error());
        }));
}

// Second half of Post. The reply must be an object whose "url" is a non-empty string that
// SharedPage accepts; otherwise nothing is shared and only the log tells why.
void Facebook::OnUploaded(Http::Response& response) {
    if (response.text().empty()) {
        engine::Debug::LogError("Facebook.Post: server reply is empty");
        return;
    }
    const core::JsonNode* reply = response.Data();
    if (reply == nullptr || !reply->is_object()) {
        engine::Debug::LogError("Facebook.Post: can't deserialize server reply");
        return;
    }
    const std::optional<std::string> url = TextMember(*reply, "url");
    // Only a page the game made is shared under the player's name.
    if (!url || url->empty() || !SharedPage::IsSharedPageAddress(*url)) {
        engine::Debug::LogError("Facebook.Post: server returned incorrect URL");
        return;
    }
    Log("sharing " + *url);
    // The callback captures nothing, as it only logs, so it needs no Ref to the component. A
    // cancelled share is logged on the error line too, possibly with an empty error text.
    FacebookSdk::FeedShare(*url, [](const FacebookSdk::ShareResult& result) {
        if (result.cancelled || !result.error.empty())
            engine::Debug::LogError("FB.FeedShare Error: " + result.error);
        else if (result.postId.empty())
            engine::Debug::Log("FB.FeedShare: success!");
        else
            engine::Debug::Log("FB.FeedShare postId: " + result.postId);
    });
}

// Returns at once with what an earlier answer left, so the first call gives an empty list. A
// caller that needs fresh ids has to call again after the reply has arrived.
std::vector<std::string> Facebook::GetFriendsAppUsersIds() const {
    // The list of the last answer; the request just sent renews it for the next caller.
    std::vector<std::string> known = *friends_;
    // The callback shares ownership of the list instead of holding the component, so a late answer
    // still has a valid place to write. Through the pointer this const method can also renew the
    // list.
    FacebookSdk::API("/me/friends", [friends = friends_](const FacebookSdk::GraphResult& result) {
        if (!result.error.empty()) {
            engine::Debug::LogError("Facebook: getting friends failed: " + result.error);
            return;
        }
        const std::optional<core::JsonNode> answer = ParseObject(result.rawResult);
        const auto data = answer ? answer->find("data") : core::JsonNode::const_iterator();
        if (!answer || data == answer->end() || !data->is_array())
            return;
        // Cleared only once the reply is known to hold an array; an error or an unreadable reply
        // keeps the previous ids.
        friends->clear();
        for (const core::JsonNode& entry : *data)
            if (const std::optional<std::string> id =
                    entry.is_object() ? TextMember(entry, "id") : std::nullopt)
                friends->push_back(*id);
    });
    return known;
}

// GroupJoined is called each time, with an empty id when the options name no page. The activity
// itself is reported only while it is not yet credited and a SocialSettings instance exists.
void Facebook::UpdateSocialActivity() {
    const std::optional<std::string> pageId = AppPageId();
    GroupJoined(pageId.value_or(""));
    if (SocialSettings::IsCredited(SocialAction::joined))
        return;
    if (SocialSettings* owner = SocialSettings::Instance())
        owner->ReportSocialActivity(SocialAction::joined);
}

void Facebook::JoinGroup(const std::string& id) {
    // Remembers that the player left for the page, so that the next return of focus counts as
    // coming back from it.
    isAppPageOpened_ = true;
    HelpTools::OpenURL(std::string(PAGE_ADDRESS) + engine::web::WWWForm::Escape(id));
}

void Facebook::OnApplicationFocus(bool focused) {
    if (!focused || !isAppPageOpened_)
        return;
    // Cleared before the update, so one opened page leads to one update however often the focus
    // changes later.
    isAppPageOpened_ = false;
    UpdateSocialActivity();
}

}  // namespace SocialNetworks
