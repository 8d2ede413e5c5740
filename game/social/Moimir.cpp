/*
 * Talks to its network through functions of the hosting web page: calls go out as JSON, and
 * answers come back through a shared callback pool. Awake joins the pool before Start runs the
 * launch, and named messages then deliver the parameters and the profile. Post takes the longest
 * path: the picture goes to the game server, from there into the player's photos, and its final
 * address into the page's post dialog. Single answers use a one-time callback, while events that
 * can fire repeatedly use a permanent one that its handler has to release.
 */
#include "game/social/Moimir.h"

#include <map>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/base/Debug.h"
#include "engine/sdk/PageScript.h"
#include "engine/sdk/SocialHosts.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/WebTools.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/social/CallbackPool.h"
#include "game/social/PageHosted.h"
#include "game/social/SocialInviteBonus.h"

namespace {

constexpr const char* UPLOAD_PATH = "/upload/screenshot";

void NotAvailable(const char* operation) {
    engine::Debug::LogError(std::string("Moimir.") + operation + ": not implemented on this network");
}

// The picture's address is handed on only when the game server keeps it on its own host, over https.
bool OnGameServer(const std::string& url) {
    // The slash must follow the host directly. With a server called host, host/a.png passes, while
    // host.other/a.png fails although it begins the same way. The length test comes first so that
    // the index stays inside the text.
    const std::string origin = "https://" + Http::Manager::Server();
    return url.size() > origin.size() && url.compare(0, origin.size(), origin) == 0 && url[origin.size()] == '/';
}

}  // namespace

void Moimir::Awake() {
    // The lambda holds a plain pointer to this object, which is why OnDestroy has to leave the
    // pool.
    callbackPool = CallbackPool::Join(*this, [this](const std::string& operation, const std::string& text) {
        OnMessage(operation, text);
    });
}

void Moimir::Start() {
    StartCoroutine(Init());
}

void Moimir::OnDestroy() {
    if (callbackPool)
        callbackPool->Leave(*this);
}

// The names are the contract with the page and must match its spelling exactly. An unknown one is
// only logged, so it cannot disturb the launch.
void Moimir::OnMessage(const std::string& operation, const std::string& text) {
    if (operation == "GetAppParametersCallback")
        GetAppParametersCallback(text);
    else if (operation == "GetProfileInfoCallback")
        GetProfileInfoCallback(text);
    else if (operation == "FriendInvitationCallback")
        FriendInvitationCallback(text);
    else
        engine::Debug::LogWarning("Moimir has no page operation " + operation);
}

// For calls with a single answer. Without a pool nothing is sent, the action is dropped, and the
// result is -1.
int64_t Moimir::callByCallbackAndParams(const std::string& function, Answer action, const core::JsonNode& parameters) {
    return callbackPool ? callbackPool->CallOnce(function, core::WriteJson(parameters), std::move(action)) : -1;
}

int64_t Moimir::callMailruByObjectMailruListenerAndCallback(const std::string& function,
                                                            const core::JsonNode& parameters,
                                                            const std::string& event, EventAction action) {
    ::Callback* callback = callbackPool ? callbackPool->getCallback(CallbackType::PERMANENT) : nullptr;
    if (!callback)
        return -1;
    // The action is stored before the page is called, so even an immediate answer finds it in
    // place. The callback stays taken until the action releases it.
    callback->action = std::move(action);
    core::JsonNode call = core::JsonNode::object();
    call["params"] = parameters;
    call["event"] = event;
    engine::sdk::PageScript::CallFunction(function, core::WriteJson(call), callback->id());
    return callback->id();
}

// No callback id goes along here. The page answers with the operation's name, and OnMessage finds
// the handler by it.
void Moimir::InstallEventListener(const std::string& event, const std::string& operation) {
    core::JsonNode call = core::JsonNode::object();
    call["event"] = event;
    call["operation"] = operation;
    engine::sdk::PageScript::CallFunction("InstallEventListener", core::WriteJson(call));
}

void Moimir::GetAppParametersCallback(const std::string& text) {
    WebTools::LogToConsole("GetAppParametersCallback result\n" + text);
    TakeAppParameters(text);
}

void Moimir::GetProfileInfoCallback(const std::string& text) {
    WebTools::LogToConsole("GetProfileInfoCallback result\n" + text);
    const JsonPrefs parsed = PageHosted::Answer(text);
    const core::JsonNode* profile = parsed.GetDataAsDictionary();
    // A profile that is no object is unusable and never counts as loaded.
    if (!profile)
        return;
    // Missing keys get defaults before the loaded flag is set, so code that waits for the flag can
    // count on both a name and a picture entry, even if the picture is empty.
    profile_info = *profile;
    if (!profile_info.contains("first_name"))
        profile_info["first_name"] = ProfileInfo::PlayerName();
    if (!profile_info.contains("pic_50"))
        profile_info["pic_50"] = "";
    profile_loaded = true;
}

void Moimir::FriendInvitationCallback(const std::string& text) {
    WebTools::LogToConsole("FriendInvitationCallback " + text);
    // A message without "data" grants no bonus.
    if (!PageHosted::Answer(text).Contains("data"))
        return;
    SocialInviteBonus::Grant(this, InviteAnalyticsAction::GotViaMoimirInvitation,
                             {.onAnswer = &PageHosted::TellFuelOnConsole});
}

engine::Routine Moimir::Init() {
    // Registered before the launch begins, so an invitation that arrives during the launch is
    // already heard.
    InstallEventListener("app.friendsInvitation", "FriendInvitationCallback");
    auto ready = std::make_shared<bool>(false);
    engine::Routine launch = Launch(callbackPool, ready);
    co_yield std::move(launch);
    // The launch routine sets the shared flag, and a launch that ends without it announces no
    // login.
    if (*ready)
        LoginSucceed(this);
}

// Works in three steps: send the picture to the game server, have the page upload it from that
// address, then ask for the stored photo's address. Each step may end the whole upload with a
// failure.
engine::Routine Moimir::UploadImage(const engine::Texture2D* picture, Outcome success, Outcome failure) {
    // The outcome is told once, by whichever step ends the upload.
    auto done = std::make_shared<bool>(false);
    // The flag is shared because these callbacks can outlive the routine. The first outcome wins,
    // so an answer that comes after the timeout is dropped.
    auto finish = [done](const Outcome& outcome, const std::string& text) {
        if (*done)
            return;
        *done = true;
        outcome(text);
    };
    // Turns false when the component is destroyed, which lets a late callback notice that and not
    // use a dead object.
    engine::Ref<Moimir> self(this);
    PageHosted::PostPicture(this, UPLOAD_PATH, std::nullopt, picture,
                            [self, finish, success, failure](bool ok, const std::string& text) {
        if (!ok) {
            finish(failure, std::string(UPLOAD_PATH) + " failed? result - " + text);
            return;
        }
        const std::string url = PageHosted::Answer(text).ValueString("url");
        if (url.empty()) {
            finish(failure, "Empty img_url");
            return;
        }
        if (!OnGameServer(url)) {
            finish(failure, "img_url is not an https address of the game server");
            return;
        }
        if (!self)
            return;
        core::JsonNode parameters = core::JsonNode::object();
        parameters["url"] = url;
        parameters["aid"] = "_myphoto";
        // The upload dialog can report several statuses. "closed" and "uploadSuccess" end the wait
        // and release the callback, and others leave it in place for the next event.
        self->callMailruByObjectMailruListenerAndCallback(
            "mailru.common.photos.upload", parameters, "mailru.common.events.upload",
            [self, finish, success, failure](const core::JsonNode& event, ::Callback& callback) {
                const std::string status = event.is_object() ? event.value("status", "") : "";
                if (status == "closed") {
                    if (self && self->callbackPool)
                        self->callbackPool->releasePermanentCallback(&callback);
                    finish(failure, "Confirmation dialog closed by user");
                    return;
                }
                if (status != "uploadSuccess" || !self)
                    return;
                if (self->callbackPool)
                    self->callbackPool->releasePermanentCallback(&callback);
                const core::JsonNode pid = event.value("pid", core::JsonNode(""));
                self->callByCallbackAndParams(
                    "mailru.common.photos.get",
                    [finish, success, failure](const core::JsonNode& answer) {
                        WebTools::LogToConsole(PageHosted::Text(answer));
                        // The answer is a list of photos, so "0/src" reads the address of the
                        // first one.
                        const std::string src = JsonPrefs(std::make_shared<const core::JsonNode>(answer))
                                                    .ValueString("0/src");
                        if (src.empty())
                            finish(failure, "img_url on mailru server is empty");
                        else
                            finish(success, src);
                    },
                    core::JsonNode::array({"_myphoto", pid}));
            });
    });
    auto timedOut = std::make_shared<bool>(false);
    // Waits until an outcome was told or the time is up. If both happen together, the guard in
    // finish still lets only one through.
    engine::Routine wait = CallbackPool::AwaitMessage([done] { return *done; }, "the photo upload", timedOut);
    co_yield std::move(wait);
    if (*timedOut)
        finish(failure, "The page did not finish the photo upload");
}

void Moimir::Post(const std::string& text, engine::Texture2D* img) {
    StartCoroutine(PostRoutine(text, img));
}

// The text is taken by value because the routine runs on after its caller has returned. The
// picture is only a pointer, so it must stay alive until the upload has read it.
engine::Routine Moimir::PostRoutine(std::string text, const engine::Texture2D* picture) {
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
    auto uploaded = std::make_shared<std::optional<std::string>>();
    engine::Routine upload = UploadImage(
        picture, [uploaded](const std::string& url) { *uploaded = url; },
        [](const std::string& failure) { WebTools::LogToConsole(failure); });
    co_yield std::move(upload);
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    // The page's dialog shows beside a window, not over the full screen.
    if (engine::Screen::fullScreen())
        engine::Screen::SetResolution(960, 600, false);
    // Still empty after a failed upload, in which case the failure has been logged and nothing is
    // posted.
    if (*uploaded)
        StreamPost(text, **uploaded);
}

void Moimir::StreamPost(const std::string& text, const std::string& imageUrl) {
    core::JsonNode parameters = core::JsonNode::object();
    parameters["title"] = engine::Application::productName();
    parameters["text"] = text + " " + engine::sdk::SocialHosts::Site("mailru") + "/apps/" + AppParam("app_id");
    parameters["img_url"] = imageUrl;
    engine::Ref<Moimir> self(this);
    callMailruByObjectMailruListenerAndCallback(
        "mailru.common.stream.post", parameters, "mailru.common.events.streamPublish",
        [self](const core::JsonNode& event, ::Callback& callback) {
            const std::string status = event.is_object() ? event.value("status", "") : "";
            // "opened" only says that the dialog is up, so the callback stays for the event that
            // follows. Any other status ends it, including the empty one given to an event that is
            // no object.
            if (status != "opened" && self && self->callbackPool)
                self->callbackPool->releasePermanentCallback(&callback);
        });
}

void Moimir::Login() {
    NotAvailable("Login");
}

void Moimir::Logout() {
    NotAvailable("Logout");
}

void Moimir::JoinGroup(const std::string&) {
    NotAvailable("JoinGroup");
}

// The map puts the keys in order, so the order in which they arrived does not matter. With app_id
// 5, vid 7 and a sig, the text is "app_id=5vid=7", and the signature travels separately. A
// separator or another order would give a text the signature does not fit.
SocialAuthParams Moimir::GetAuthParams() const {
    // The signature's text: every launch parameter but "sig", by key, with nothing between them.
    std::map<std::string, std::string> sorted;
    for (const auto& [key, value] : app_params.items())
        if (key != "sig")
            sorted[key] = PageHosted::Text(value);
    std::string params;
    for (const auto& [key, value] : sorted)
        params += key + "=" + value;
    return {{"mailru", UserId()}, {"signature", AuthSig()}, {"params", params}};
}
