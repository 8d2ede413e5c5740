/*
 * Links the game to the OK page that hosts it. Messages from the page arrive through the callback
 * pool and are handed out by operation name, and calls go out as JSON text through the same pool,
 * so the pool must be joined before the start-up routine runs. The launch messages fill the
 * parameters and the profile that the start-up waits for before it reports the login. Routines
 * that need a reply wait in Call and share the reply text with the callback by shared pointer,
 * since both outlive the statement that made them.
 */
#include "game/social/Odnoklassniki.h"

#include "engine/base/Debug.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/WebTools.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/social/CallbackPool.h"
#include "game/social/OkMobile.h"
#include "game/social/PageHosted.h"
#include "game/social/SocialInviteBonus.h"
#include "game/social/SocialNetworkGroup.h"
#include "game/social/SocialSettings.h"

namespace {

// Poll interval of the wait for an upload address; the other calls here keep the default of 0.
constexpr float UPLOAD_POLL_SECONDS = 0.1F;

// The result includes the surrounding quotes: a"b becomes "a\"b".
std::string Escaped(const std::string& text) {
    return core::WriteJson(core::JsonNode(text));
}

// The page may hand an embedded object as quoted text: the quotes around its braces go.
std::string Unquoted(const std::string& text) {
    // Drops a quote right before { or right after }, so {"data":"{"a":1}"} becomes
    // {"data":{"a":1}}. Every other character passes unchanged, backslashes included.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The index checks come first, so neither neighbour is read outside the text.
        const bool beforeBrace = text[i] == '"' && i + 1 < text.size() && text[i + 1] == '{';
        const bool afterBrace = text[i] == '"' && i > 0 && text[i - 1] == '}';
        if (!beforeBrace && !afterBrace)
            out += text[i];
    }
    return out;
}

}  // namespace

// The adapter overrides this method and JSMethodCallback to write other prefixes; PublishCallback
// is not virtual and serves the adapter as it stands.
void OdnoklassnikiWebGLPlayerAPI::APIMethodCallback(const std::string& text) {
    WebTools::LogToConsole("APIMethodCallback: " + text);
}

void OdnoklassnikiWebGLPlayerAPI::JSMethodCallback(const std::string& text) {
    WebTools::LogToConsole("JSMethodCallback: " + text);
}

void OdnoklassnikiWebGLPlayerAPI::PublishCallback(const std::string& text) {
    WebTools::LogToConsole("PublishCallback: " + text);
}

// Writes the pairs in the order given, which callers and tests rely on. A repeated key is written
// twice.
std::string OdnoklassnikiWebGLPlayerAPI::StringDictionaryToJSON(
    const std::vector<std::pair<std::string, std::string>>& map) {
    // Without this return the last step would overwrite the opening brace and leave just "}".
    if (map.empty())
        return "{}";
    std::string text = "{";
    for (const auto& [key, value] : map)
        text += Escaped(key) + ":" + Escaped(value) + ",";
    // Each pair ended in a comma, so the last comma is turned into the closing brace: {"a":"1",
    // becomes {"a":"1"}.
    text.back() = '}';
    return text;
}

namespace SocialNetworks {

// The handler given to the pool holds this object's address, so OnDestroy has to leave the pool
// before the object is gone.
void Odnoklassniki::Awake() {
    callbackPool = CallbackPool::Join(*this, [this](const std::string& operation, const std::string& text) {
        OnMessage(operation, text);
    });
}

// Init passes callbackPool on, so this relies on Awake having joined the pool already.
void Odnoklassniki::Start() {
    StartCoroutine(Init());
}

void Odnoklassniki::OnDestroy() {
    if (callbackPool)
        callbackPool->Leave(*this);
}

// The operation names are a contract with the page: renaming a method here must not change its
// text. An unknown name only logs a warning. APIMethodCallback and JSMethodCallback reach the
// overrides of this class.
void Odnoklassniki::OnMessage(const std::string& operation, const std::string& text) {
    if (operation == "GetAppParametersCallback")
        GetAppParametersCallback(text);
    else if (operation == "GetProfileInfoCallback")
        GetProfileInfoCallback(text);
    else if (operation == "FriendInviteCallback")
        FriendInviteCallback(text);
    else if (operation == "APIMethodCallback")
        APIMethodCallback(text);
    else if (operation == "JSMethodCallback")
        JSMethodCallback(text);
    else if (operation == "PublishCallback")
        PublishCallback(text);
    else
        engine::Debug::LogWarning("Odnoklassniki has no page operation " + operation);
}

int64_t Odnoklassniki::CallByCallbackAndParams(const std::string& parameters, Completion action) {
    // Without a pool the action is dropped and never runs, which the caller learns from the -1.
    if (!callbackPool) {
        engine::Debug::LogError("CallByCallbackAndParams: the callback registry hands out no callback");
        return -1;
    }
    // The pool delivers a parsed node; it is turned back into text because callers parse the reply
    // themselves. The action is moved in, so it must not be used below.
    const int64_t id = callbackPool->CallOnce("CallByCallbackAndParams", parameters,
                                              [action = std::move(action)](const core::JsonNode& object) {
                                                  action(PageHosted::Text(object));
                                              });
    // Writes the call with its id, for example CallByCallbackAndParams({"method":"m"}, 5);
    WebTools::LogToConsole(core::Format("{0}({1}, {2});", "CallByCallbackAndParams", parameters, id));
    return id;
}

// The parameters are taken by value because the routine still reads them after its caller has
// moved on. The caller keeps its own pointer to the reply and reads it once this routine ends.
engine::Routine Odnoklassniki::Call(Parameters parameters, std::shared_ptr<std::string> reply, float pollSeconds) {
    auto answer = std::make_shared<CallbackPool::PendingAnswer>();
    // The text is stored before the finished flag is set, so a waiter that sees the flag also
    // finds the reply.
    const int64_t id = CallByCallbackAndParams(StringDictionaryToJSON(parameters), [answer, reply](const std::string& text) {
        *reply = text;
        answer->finished = true;
    });
    // With no callback registered no answer can arrive, so the routine ends at once and the reply
    // stays empty.
    if (id < 0 || !callbackPool)
        co_return;
    // The wait is named after the value of the first pair, so callers put "method" first:
    // {"method", "users.getInfo"} gives "users.getInfo".
    const std::string what = parameters.empty() ? std::string("a call") : parameters.front().second;
    engine::Routine wait = callbackPool->Await(answer, id, what, pollSeconds);
    co_yield std::move(wait);
}

void Odnoklassniki::GetAppParametersCallback(const std::string& text) {
    WebTools::LogToConsole("GetAppParametersCallback response: " + text);
    TakeAppParameters(text);
}

void Odnoklassniki::GetProfileInfoCallback(const std::string& text) {
    WebTools::LogToConsole("GetProfileInfoCallback response: " + text);
    const JsonPrefs parsed = PageHosted::Answer(text);
    // The stored profile is replaced only when the reply carries a data node; otherwise it keeps
    // what it had.
    if (const core::JsonNode* data = parsed.Value("data"); data && parsed.GetDataAsDictionary())
        profile_info = *data;
    // Set even for a reply without data, such as {"status":"ok"}: the start-up waits for this
    // flag, and a missing profile should not hold up the login.
    profile_loaded = true;
}

void Odnoklassniki::FriendInviteCallback(const std::string& text) {
    WebTools::LogToConsole("FriendInviteCallback parameters: " + text);
    const std::string result = PageHosted::Answer(text).ValueString("result");
    // A missing result reads as empty text and counts like a cancelled invitation, so no bonus is
    // granted.
    if (result.empty() || result == "cancel") {
        WebTools::LogToConsole("Error while friends invite");
        return;
    }
    SocialInviteBonus::Grant(this, InviteAnalyticsAction::GotViaOdnoklassnikiInvitation,
                             {.onAnswer = &PageHosted::TellFuelOnConsole});
}

void Odnoklassniki::APIMethodCallback(const std::string& text) {
    WebTools::LogToConsole("OKAPIExample APICALLBACK: " + text);
}

void Odnoklassniki::JSMethodCallback(const std::string& text) {
    WebTools::LogToConsole("JSMethodCallback parameters: " + text);
}

// The launch routine reports through the shared flag. If it ends with the flag still false, the
// routine stops without raising the login.
engine::Routine Odnoklassniki::Init() {
    auto ready = std::make_shared<bool>(false);
    engine::Routine launch = Launch(callbackPool, ready, 1);
    co_yield std::move(launch);
    if (*ready)
        LoginSucceed(this);
}

engine::Routine Odnoklassniki::CheckGroupMembership(std::function<void(bool)> completion) {
    auto reply = std::make_shared<std::string>();
    engine::Routine call = Call({{"method", "group.getUserGroupsByIds"},
                                 {"uids", UserId()},
                                 {"group_id", SocialNetworkGroup::GameGroupId("ok")}},
                                reply);
    co_yield std::move(call);
    // Reads the status of the first entry: {"data":[{"status":"BLOCKED"}]} gives BLOCKED, which
    // counts as a member. A reply without that entry gives UNKNOWN, which does not.
    const std::string status = PageHosted::Answer(*reply).ValueString("data/0/status", "UNKNOWN");
    completion(OkMobile::IsMemberStatus(status));
}

// All three flags are read before the wait, so shared and invited show the state at the start.
// Only joined can change on the way.
engine::Routine Odnoklassniki::updateSocialActivity() {
    bool joined = SocialSettings::IsCredited(SocialAction::joined);
    const bool invited = SocialSettings::IsCredited(SocialAction::invited);
    const bool shared = SocialSettings::IsCredited(SocialAction::shared);
    // The page is asked only while joining is not yet credited, which spares the call afterwards.
    if (!joined) {
        auto member = std::make_shared<bool>(false);
        engine::Routine check = CheckGroupMembership([member](bool isMember) { *member = isMember; });
        co_yield std::move(check);
        if (*member) {
            // The settings object may be absent; the credit is then not reported, but the log line
            // still says joined.
            if (SocialSettings* owner = SocialSettings::Instance())
                owner->ReportSocialActivity(SocialAction::joined);
            joined = true;
        }
    }
    core::JsonNode flags = core::JsonNode::object();
    flags["shared"] = shared;
    flags["invited"] = invited;
    flags["joined"] = joined;
    engine::Debug::Log("[Odnoklassniki] social activity " + core::WriteJson(flags));
}

void Odnoklassniki::UpdateSocialActivity() {
    StartCoroutine(updateSocialActivity());
}

// Works in two steps: ask the page for an upload address, then post the picture there through the
// game server. Exactly one of the two outcomes is called at the end. The picture is a plain
// pointer kept across the first wait, so it has to stay alive until it is posted.
engine::Routine Odnoklassniki::UploadImage(const engine::Texture2D* picture,
                                           std::function<void(const std::string&)> success,
                                           std::function<void(const std::string&)> failure) {
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
    auto reply = std::make_shared<std::string>();
    engine::Routine address =
        Call({{"method", "photosV2.getUploadUrl"}, {"aid", "other"}}, reply, UPLOAD_POLL_SECONDS);
    co_yield std::move(address);
    // The reply may hold its object as quoted text, so the quotes at the braces are removed before
    // parsing. With no address the upload step is skipped.
    const std::string uploadUrl = PageHosted::Answer(Unquoted(*reply)).ValueString("data/upload_url");
    std::string token;
    if (!uploadUrl.empty()) {
        // Shared with the callback, which fills the answer before it raises the flag that the loop
        // below watches.
        auto ended = std::make_shared<bool>(false);
        auto answer = std::make_shared<std::pair<bool, std::string>>();
        PageHosted::PostPicture(this, "/upload/ok/wall", uploadUrl, picture,
                                [ended, answer](bool ok, const std::string& text) {
                                    *answer = {ok, text};
                                    *ended = true;
                                });
        while (!*ended)
            co_yield nullptr;
        if (answer->first)
            token = PhotoToken(answer->second);
    }
    // Switched off on every path and before the outcome is told, so the callbacks run without the
    // indicator.
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    // An empty token stands for each way to fail: no address, a refused post, or an answer whose
    // last photo has no token.
    if (!token.empty())
        success(token);
    else
        failure("Error uploading photo");
}

engine::Routine Odnoklassniki::GetUserInfo(std::vector<std::string> uids, std::vector<std::string> fields,
                                           std::function<void(const core::JsonNode& data, bool success)> completion) {
    // Puts commas only between parts: {"1","2"} gives "1,2", and an empty list gives "".
    const auto joined = [](const std::vector<std::string>& parts) {
        std::string text;
        for (const std::string& part : parts)
            text += (text.empty() ? "" : ",") + part;
        return text;
    };
    auto reply = std::make_shared<std::string>();
    engine::Routine call =
        Call({{"method", "users.getInfo"}, {"uids", joined(uids)}, {"fields", joined(fields)}}, reply);
    co_yield std::move(call);
    WebTools::LogToConsole(core::Format("{0} {1} action: {2}", "GetUserInfo", "CallByCallbackAndParams", *reply));
    const JsonPrefs answer = PageHosted::Answer(*reply);
    if (answer.ValueString("status") != "ok") {
        WebTools::LogToConsole("GetUserInfo error: " + answer.ValueString("error"));
        co_return;
    }
    const core::JsonNode* data = answer.Value("data");
    // Data that is missing or no array becomes an empty list, so the completion gets an array in
    // either case.
    const core::JsonNode list = data && data->is_array() ? *data : core::JsonNode::array();
    for (const core::JsonNode& entry : list)
        WebTools::LogToConsole(PageHosted::Text(entry));
    if (completion)
        completion(list, true);
}

// Each photo overwrites the token of the one before, even with empty text: t1 followed by a photo
// without a token gives "". Text that is no JSON gives "" as well.
std::string Odnoklassniki::PhotoToken(const std::string& response) {
    std::string token;
    const JsonPrefs answer = PageHosted::Answer(response);
    if (const core::JsonNode* photos = answer.Value("photos"); photos && photos->is_object())
        for (const auto& [id, photo] : photos->items())
            token = photo.is_object() && photo.contains("token") ? PageHosted::Text(photo["token"]) : "";
    return token;
}

// The user id comes first. A launch parameter that was not sent yields an empty value, but its key
// stays in the list.
SocialAuthParams Odnoklassniki::GetAuthParams() const {
    return {{"odnoklassniki", UserId()}, {"session_key", SessionKey()}, {"signature", AuthSig()}};
}

}  // namespace SocialNetworks
