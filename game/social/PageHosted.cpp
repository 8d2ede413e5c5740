/*
 * Turns what a hosting page hands over into values the network adapters can read, and posts
 * pictures to the game server on their behalf. Requests to the page go out through PageScript or a
 * CallbackPool, and the answers arrive later as JSON. Storing an answer also raises its loaded
 * flag, and Launch suspends on those flags rather than on the calls themselves. Launch asks for
 * the launch parameters and the profile together, and for the friends once both flags are up.
 */
#include "game/social/PageHosted.h"

#include "engine/assets/JpegWriter.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/object/Script.h"
#include "engine/sdk/PageScript.h"
#include "game/social/CallbackPool.h"
#include "game/core/json/Json.h"
#include "game/core/tools/MiscTools.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/net/WebTools.h"
#include "game/social/SocialInviteBonus.h"

namespace PageHosted {

std::string Text(const core::JsonNode& value) {
    // A JSON string is taken raw because WriteJson would add quotes: the text "42" and the number
    // 42 both come out as 42, so a uid reads the same whichever way the page sends it.
    return value.is_string() ? value.get<std::string>() : core::WriteJson(value);
}

JsonPrefs Answer(const std::string& text) {
    auto tree = std::make_shared<core::JsonNode>();
    std::string error;
    // After a failed parse JsonPrefs gets a null tree, not whatever the parser had built up to the
    // error.
    if (!core::ParseJson(text, *tree, error))
        tree.reset();
    return JsonPrefs(std::move(tree));
}

void PostPicture(engine::Script* owner, const char* path, const std::optional<std::string>& uploadUrl,
                 const engine::Texture2D* picture, std::function<void(bool success, const std::string& text)> done) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(path);
    if (uploadUrl)
        request->Form().AddField("uploadUrl", *uploadUrl);
    std::string error;
    const std::optional<std::string> jpeg =
        picture ? engine::EncodeToJPG(*picture, 75, error) : std::optional<std::string>();
    // Having no picture is a normal case and stays silent; an error is logged only when a picture
    // was given and could not be encoded.
    if (picture && !jpeg)
        engine::Debug::LogError("The picture for " + std::string(path) + " is lost: " + error);
    // The field is sent even without a JPEG, then with empty text, so the request still goes out
    // and `done` still hears the server's answer.
    request->Form().AddField("image", MiscTools::Base64Encode(jpeg.value_or("")));
    // Success and failure are two separate callbacks but share one `done`, hence the shared
    // pointer. `done` must hold a function, since calling an empty std::function throws.
    auto shared = std::make_shared<std::function<void(bool, const std::string&)>>(std::move(done));
    Http::Manager::StartAsyncRequest(
        request,
        Http::ResponseCallback::Owned(owner, [shared](Http::Response& response) { (*shared)(true, response.text()); }),
        Http::ResponseCallback::Owned(owner, [shared](Http::Response& response) {
            (*shared)(false, response.text());
        }));
}

void TellFuelOnConsole(bool success) {
    if (success)
        WebTools::LogToConsole(SocialInviteBonus::FuelLine());
}

}  // namespace PageHosted

const std::vector<std::shared_ptr<SocialNetworkGroup>>* HostedSocialService::AllSocialGroups() const {
    // The returned pointer aims at this member, so it is valid only as long as the service lives,
    // and every call hands out the same list.
    noGroups_.clear();
    return &noGroups_;
}

std::string PageLaunchData::Member(const core::JsonNode& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? std::string() : PageHosted::Text(*found);
}

void PageLaunchData::GetAppParameters() {
    engine::sdk::PageScript::CallFunction("GetAppParameters", "{}");
}

void PageLaunchData::GetProfileInfo() {
    engine::sdk::PageScript::CallFunction("GetProfileInfo", "{}");
}

void PageLaunchData::GetFriendsAppUsers(CallbackPool* pool) {
    // Cleared before the pool is checked: without a pool the flag stays false, and a wait on it
    // runs into its timeout instead of accepting an older answer.
    friends_loaded = false;
    if (!pool)
        return;
    pool->CallOnce("GetFriendsAppUsers", "{}", [this, life = std::weak_ptr<int>(life_)](const core::JsonNode& object) {
        if (life.expired())
            return;
        // An answer that is no array gives an empty list but still counts as loaded, so a player
        // without friends does not hold up the launch.
        core::JsonNode list = core::JsonNode::array();
        if (object.is_array())
            for (const core::JsonNode& entry : object)
                if (entry.is_object() && entry.contains("uid"))
                    list.push_back(entry);
        friends = std::move(list);
        friends_loaded = true;
    });
}

std::vector<std::string> PageLaunchData::FriendUids() const {
    std::vector<std::string> ids;
    // Reads "uid" without a check, relying on the filter in GetFriendsAppUsers; whatever else
    // fills `friends` must keep to objects that carry a "uid".
    for (const core::JsonNode& entry : friends)
        ids.push_back(PageHosted::Text(entry["uid"]));
    return ids;
}

void PageLaunchData::TakeAppParameters(const std::string& text) {
    const JsonPrefs parsed = PageHosted::Answer(text);
    const core::JsonNode* params = parsed.GetDataAsDictionary();
    // Copied, because the parsed document ends with this method.
    app_params = params ? *params : core::JsonNode::object();
    // Set for unreadable text too: the page has answered, and Launch should go on with empty
    // parameters rather than wait for its timeout.
    app_parameters_loaded = true;
}

engine::Routine PageLaunchData::Launch(engine::Ref<CallbackPool> pool, std::shared_ptr<bool> ready,
                                       float launchPollSeconds) {
    // The two flags awaited first are not cleared here, so a message that came before Launch
    // counts. The class itself never raises profile_loaded; its holder must do so when the profile
    // arrives.
    GetAppParameters();
    GetProfileInfo();
    auto timedOut = std::make_shared<bool>(false);
    engine::Routine launch =
        CallbackPool::AwaitMessage([this] { return app_parameters_loaded && profile_loaded; },
                                   "the launch parameters and profile", timedOut, launchPollSeconds);
    co_yield std::move(launch);
    // On this path `ready` is not written at all, so the caller has to pass it in as false.
    if (*timedOut)
        co_return;
    // Must come before the friends wait is made, since it lowers friends_loaded; the other way
    // round, the flag of an earlier answer could end the wait at once.
    GetFriendsAppUsers(pool.get());
    engine::Routine friendsWait =
        CallbackPool::AwaitMessage([this] { return friends_loaded; }, "the friends", timedOut);
    co_yield std::move(friendsWait);
    *ready = !*timedOut;
}
