/*
 * Connects a client hosted in a VK page to its player: it reads the launch parameters from the
 * page's address, asks for the player's data and friends, then raises LoginSucceed. API requests
 * go from the routines through Call and VKApiCall to the callback pool, and a reply that does not
 * come leaves the reply text empty. GetUrlVars has to run before anything that needs UserId or
 * AccessToken. The photo steps hand their results on through uploadUrl, uploadResponse and
 * photoJson, in that order.
 */
#include "game/social/VKManager.h"

#include "engine/base/Debug.h"
#include "engine/base/Utf8.h"
#include "engine/scene/SceneManager.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Characters.h"
#include "game/data/GameData.h"
#include "game/net/WebTools.h"
#include "game/social/CallbackPool.h"
#include "game/social/PageHosted.h"
#include "game/social/SocialInviteBonus.h"
#include "game/social/SocialNetworkGroup.h"
#include "game/ui/GUIPager.h"

namespace {

constexpr const char* LOG_PREFIX = "[VKManager] ";
// The photo steps pass this as their poll interval; other API calls use the default of 0.
constexpr float UPLOAD_POLL_SECONDS = 0.1F;

}  // namespace

// The joined name holds at least the blank between its parts, so an empty cache can only mean that
// nothing was computed yet. Later changes to FirstName or LastName do not show once the cache is
// filled.
const std::string& VKData::FormatName() {
    if (!_formatNameCache.empty())
        return _formatNameCache;
    std::string name = FirstName + " " + LastName;
    // The limit counts characters, not bytes, which matters for Cyrillic names in UTF-8. A name of
    // 21 characters becomes 17 plus three dots, 20 in all.
    if (engine::CharacterCount(name) > 20)
        name = core::FirstCharacters(name, 17) + "...";
    _formatNameCache = std::move(name);
    return _formatNameCache;
}

// The pool is joined here so that it is in place when Start runs Init, whose API calls need it. Of
// the operations the page reports by name, this handler reacts to the friend invitation and
// ignores the rest.
void VKManager::Awake() {
    Instance.Take(this);
    callbackPool = CallbackPool::Join(*this, [this](const std::string& operation, const std::string&) {
        if (operation == "FriendInviteCallback")
            FriendInviteCallback();
    });
    sceneChanged_ = engine::SceneManager::activeSceneChanged().Subscribe(
        engine::Delegate<void(engine::Scene*, engine::Scene*)>::Bind(this, &VKManager::OnActiveSceneChanged));
}

void VKManager::Start() {
    StartCoroutine(Init());
}

// The subscription is bound to this object, so it has to end before the object goes. The pool is
// told to drop the object too, if there is one.
void VKManager::OnDestroy() {
    sceneChanged_.Disconnect();
    if (callbackPool)
        callbackPool->Leave(*this);
}

// The friends list is read again whenever the hangar becomes the active scene. This can overlap
// with the request made by Init; each request replaces the whole list, so the last one to finish
// decides its content.
void VKManager::OnActiveSceneChanged(engine::Scene*, engine::Scene*) {
    if (GameData::IsHangarScene())
        StartCoroutine(GetFriendsList());
}

std::string VKManager::UrlVar(const std::string& key) const {
    const auto found = url_vars.find(key);
    return found == url_vars.end() ? std::string() : found->second;
}

// Splits the text between the first and the second "?" into keys and values, stored as written
// with no percent-decoding. With "?a=1&a=2&flag?x=1" the map gets a=2 alone: the later duplicate
// wins and x lies outside the range. Without a "?" only Protocol is set. The map is not cleared,
// so keys from an earlier call remain.
void VKManager::GetUrlVars() {
    const std::string address = WebTools::GetUrlVars();
    Protocol = address.starts_with("https") ? "https" : "http";
    const std::size_t query = address.find('?');
    if (query == std::string::npos)
        return;
    const std::size_t end = address.find('?', query + 1);
    const std::string vars = address.substr(query + 1, end == std::string::npos ? std::string::npos : end - query - 1);
    std::size_t at = 0;
    // The last piece has no "&" after it, so amp becomes the length and at goes one past it, which
    // ends the loop. For "a=1" at goes from 0 to 4. An empty query gives a single empty piece.
    while (at <= vars.size()) {
        const std::size_t amp = std::min(vars.find('&', at), vars.size());
        const std::string piece = vars.substr(at, amp - at);
        const std::size_t eq = piece.find('=');
        // A piece without "=" sets nothing.
        if (eq != std::string::npos) {
            // The value stops at a second "=", so "k=a=b" sets k to "a".
            const std::size_t next = piece.find('=', eq + 1);
            url_vars[piece.substr(0, eq)] = piece.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
        }
        at = amp + 1;
    }
}

// Sends method and parameters as one JSON object and registers the action for one answer. Without
// a pool it returns -1 and the action does not run, which Call relies on to give up at once.
int64_t VKManager::VKApiCall(const std::string& method, const core::JsonNode& parameters, ApiAction action) {
    if (!callbackPool) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + method + ": the callback registry hands out no callback");
        return -1;
    }
    core::JsonNode call = core::JsonNode::object();
    call["method"] = method;
    call["params"] = parameters;
    return callbackPool->CallOnce("VKApiCall", core::WriteJson(call), [action = std::move(action)](
                                                                          const core::JsonNode& object) {
        action(PageHosted::Text(object));
    });
}

// The answer state and the reply are shared pointers because the page's callback may outlive this
// routine or its caller. Method and parameters are taken by value, since a coroutine can resume
// after the caller's arguments are gone. After the wait the caller tells success from failure by
// whether reply is empty.
engine::Routine VKManager::Call(std::string method, core::JsonNode parameters, std::shared_ptr<std::string> reply,
                                float pollSeconds) {
    auto answer = std::make_shared<CallbackPool::PendingAnswer>();
    const int64_t id = VKApiCall(method, parameters, [answer, reply](const std::string& text) {
        *reply = text;
        // Set after the text is stored, so a waiter that sees the flag finds the reply in place.
        answer->finished = true;
    });
    if (id < 0 || !callbackPool)
        co_return;
    engine::Routine step = callbackPool->Await(answer, id, method, pollSeconds);
    co_yield std::move(step);
}

// The order matters: the address gives the user id, the id is needed for the requests, and
// LoginSucceed comes after both the player's data and the friends request have ended. A missing id
// or missing player data stops the login, a missing friends list does not. The permission check
// starts after the login and its result is only logged.
engine::Routine VKManager::Init() {
    GetUrlVars();
    const std::string userId = UserId();
    if (userId.empty()) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + "no viewer_id in the page's address: no login");
        co_return;
    }
    // A shared slot that the completion fills; it stays null when GetUserInfo gets no reply, and
    // the check after the wait reads that as failure.
    auto data = std::make_shared<std::shared_ptr<VKData>>();
    engine::Routine userInfo = GetUserInfo(userId, [data](std::shared_ptr<VKData> got) { *data = std::move(got); });
    co_yield std::move(userInfo);
    if (!*data) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + "the player's VK data did not come: no login");
        co_return;
    }
    MyData = *data;
    engine::Routine friendsList = GetFriendsList();
    co_yield std::move(friendsList);
    LoginSucceed(this);
    StartCoroutine(CheckPermissions(NEEDED_PERMISSIONS, [](bool granted) {
        if (!granted)
            WebTools::LogToConsole("Init: needed permissions denied.");
    }));
}

// No reply keeps the list as it was. A reply whose "response" is not an array still replaces it,
// leaving just the player's own id.
engine::Routine VKManager::GetFriendsList() {
    auto reply = std::make_shared<std::string>();
    engine::Routine step = Call("friends.getAppUsers", core::JsonNode::object(), reply);
    co_yield std::move(step);
    if (reply->empty())
        co_return;
    const JsonPrefs answer = PageHosted::Answer(*reply);
    std::vector<std::string> friends;
    if (const core::JsonNode* list = answer.Value("response"); list && list->is_array())
        for (const core::JsonNode& id : *list)
            friends.push_back(PageHosted::Text(id));
    // The player counts among the app's users: the answer [7,8,9] for viewer 42 is stored as 7, 8,
    // 9, 42.
    friends.push_back(UserId());
    friends_app_users = std::move(friends);
}

// The completion is called only when some reply came, so a caller has to handle its not being
// called at all.
engine::Routine VKManager::GetUserInfo(std::string, std::function<void(std::shared_ptr<VKData>)> completion) {
    auto reply = std::make_shared<std::string>();
    core::JsonNode parameters = core::JsonNode::object();
    parameters["user_ids"] = UserId();
    parameters["fields"] = std::string("first_name, photo, last_name");
    engine::Routine step = Call("users.get", std::move(parameters), reply);
    co_yield std::move(step);
    if (reply->empty())
        co_return;
    const JsonPrefs answer = PageHosted::Answer(*reply);
    auto data = std::make_shared<VKData>();
    // Each path goes through "response" to its first element, 0, and then to a field, as users.get
    // answers with an array even for one user.
    data->ViewerId = answer.ValueString("response/0/uid");
    data->FirstName = answer.ValueString("response/0/first_name");
    data->LastName = answer.ValueString("response/0/last_name");
    data->Photo = answer.ValueString("response/0/photo");
    completion(std::move(data));
}

// Unlike GetFriendsList, this leaves the player out of the count and calls the completion even
// without a usable list, with 0.
engine::Routine VKManager::GetFriendsAppUsersCount(std::function<void(int)> completion) {
    auto reply = std::make_shared<std::string>();
    engine::Routine step = Call("friends.getAppUsers", core::JsonNode::object(), reply);
    co_yield std::move(step);
    const JsonPrefs answer = PageHosted::Answer(*reply);
    const core::JsonNode* list = answer.Value("response");
    completion(list && list->is_array() ? static_cast<int>(list->size()) : 0);
}

// Every needed bit has to be granted. For 8198 (2 + 4 + 8192) an answer of 8194 lacks the 4, so
// 8194 & 8198 gives 8194 and the result is false. A missing answer counts as 0.
engine::Routine VKManager::CheckPermissions(int32_t needed, std::function<void(bool)> completion) {
    auto reply = std::make_shared<std::string>();
    engine::Routine step = Call("account.getAppPermissions", core::JsonNode::object(), reply);
    co_yield std::move(step);
    const int64_t granted = PageHosted::Answer(*reply).ValueLong("response", 0);
    completion((granted & needed) == needed);
}

engine::Routine VKManager::CheckGroupMembership(std::function<void(bool)> completion) {
    auto reply = std::make_shared<std::string>();
    core::JsonNode parameters = core::JsonNode::object();
    parameters["user_id"] = UserId();
    parameters["group_id"] = SocialNetworkGroup::GameGroupId("vk");
    engine::Routine step = Call("groups.isMember", std::move(parameters), reply);
    co_yield std::move(step);
    completion(PageHosted::Answer(*reply).ValueBool("response", false));
}

// Leaves the address in uploadUrl; UploadImage takes an empty one as the sign to skip the
// transfer.
engine::Routine VKManager::GetPhotoUploadUrl() {
    auto reply = std::make_shared<std::string>();
    core::JsonNode parameters = core::JsonNode::object();
    parameters["access_token"] = AccessToken();
    engine::Routine step = Call("photos.getWallUploadServer", std::move(parameters), reply, UPLOAD_POLL_SECONDS);
    co_yield std::move(step);
    uploadUrl = PageHosted::Answer(*reply).ValueString("response/upload_url");
}

// Starts the transfer and waits for its end. The flag is shared and the manager is held through a
// Ref that is checked, because the answer may arrive after the routine or the manager is gone. A
// failed transfer leaves uploadResponse as UploadImage cleared it.
engine::Routine VKManager::Upload(const engine::Texture2D* picture) {
    WebTools::LogToConsole("Upload, uploadUrl: " + uploadUrl);
    auto ended = std::make_shared<bool>(false);
    engine::Ref<VKManager> self(this);
    PageHosted::PostPicture(this, "/upload/vk/wall", uploadUrl, picture,
                            [self, ended](bool success, const std::string& text) {
                                *ended = true;
                                if (!success || !self)
                                    return;
                                WebTools::LogToConsole("Upload, response: " + text);
                                self->uploadResponse = text;
                            });
    while (!*ended)
        co_yield engine::WaitForSeconds(UPLOAD_POLL_SECONDS);
}

// Hands the three values from the upload host's reply back to VK, which then saves the photo. The
// raw reply goes into photoJson, empty if none came.
engine::Routine VKManager::CommitUpload() {
    const JsonPrefs upload = PageHosted::Answer(uploadResponse);
    auto reply = std::make_shared<std::string>();
    core::JsonNode parameters = core::JsonNode::object();
    for (const char* key : {"server", "photo", "hash"})
        parameters[key] = upload.ValueString(key);
    parameters["access_token"] = AccessToken();
    engine::Routine step = Call("photos.saveWallPhoto", std::move(parameters), reply, UPLOAD_POLL_SECONDS);
    co_yield std::move(step);
    photoJson = *reply;
}

// Runs address, transfer and save in turn, each step only if the one before left a result. The
// results live in members, so uploads must not overlap. When the routine runs to its end, exactly
// one of success and failure is called.
engine::Routine VKManager::UploadImage(const engine::Texture2D* picture, std::function<void(const std::string&)> success,
                                       std::function<void(const std::string&)> failure) {
    // Cleared first, since a result left from an earlier upload would pass for one of this run.
    uploadResponse.clear();
    photoJson.clear();
    uploadUrl.clear();
    engine::Routine address = GetPhotoUploadUrl();
    co_yield std::move(address);
    if (!uploadUrl.empty()) {
        engine::Routine upload = Upload(picture);
        co_yield std::move(upload);
    }
    // A host reply without a photo means there is nothing to save, so photoJson stays empty and
    // failure follows.
    if (!PageHosted::Answer(uploadResponse).ValueString("photo").empty()) {
        engine::Routine commit = CommitUpload();
        co_yield std::move(commit);
    }
    if (!photoJson.empty())
        success(photoJson);
    else
        failure("Error uploading photo");
}

engine::Routine VKManager::PostToWall(std::string, const engine::Texture2D*) {
    co_return;
}

void VKManager::Post(const std::string& text, engine::Texture2D* img) {
    StartCoroutine(PostToWall(text, img));
}

std::string VKManager::AvatarUrl() const {
    const std::shared_ptr<VKData>& data = MyData;
    if (!data)
        return {};
    if (data->Photo.starts_with("http://"))
        return "https" + data->Photo.substr(4);
    return data->Photo;
}

SocialAuthParams VKManager::GetAuthParams() const {
    return {{"vkontakte", UserId()}, {"api_id", API_id()}, {"signature", AuthKey()}};
}

void VKManager::FriendInviteCallback() {
    SocialInviteBonus::Grant(this, InviteAnalyticsAction::GotViaVKWebGLInvitation,
                             {.afterEvent = [] { GUIPager::Back(); }});
}
