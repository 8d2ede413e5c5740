/*
 * Runs start-up from the wait for the texts to the announcement that the server's options are in
 * place. The coroutine Run loads the profile, then posts in a loop until a reply is fit to be
 * judged, the player declines a retry or no transfer can be made. A judged reply passes
 * CheckReply, which looks at HTTP status and errors, and then ReadEnvelope, which stores each
 * value in the static state of ProfileInfo, GameData and Manager as it reads it. Nothing is rolled
 * back: a reply that fails halfway leaves the values read before that point.
 */
#include "game/net/OptionsRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <memory>
#include <optional>

#include "engine/app/SystemInfo.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/web/WebRequest.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventId.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Excerpt.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/Localizer.h"

namespace Http {
namespace {

// Shown as it stands, without a lookup through Text, when a reply has passed CheckReply but its
// envelope cannot be used.
constexpr const char* serverDataError = "Server data error";
// It travels to every player of a battle with the profile id.
constexpr std::size_t MAX_ISSUER_BYTES = 64;

// Before the texts are loaded a key stands for its text.
std::string Text(std::string_view key) {
    return Localizer::Loaded() ? Localizer::GetText(key) : std::string(key);
}

// Asks the hook at each call, so Run's wait sees an answer that a test puts in or changes later.
bool LocalizationLoaded() {
    return OptionsRequest::localizationLoaded();
}

std::string Lower(std::string text) {
    // The cast is needed because std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold for bytes above 127. "DE" becomes "de".
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

enum class Verdict { Go, Stop, ForcedUpdate };

// A required key that is missing ends start-up; the log shows the reply without its secrets.
bool Require(const JsonPrefs& prefs, const char* key, const Response& response) {
    if (prefs.Contains(key))
        return true;
    engine::Debug::LogError(std::string("'") + key + "' key in loaded options not found, options: " +
                            Response::Quote(response.text()));
    GameData::CriticalError(serverDataError);
    return false;
}

// The envelope in its order; on Stop the critical message has been shown.
Verdict ReadEnvelope(Response& response) {
    JsonPrefs* prefs = response.Prefs();
    if (!prefs) {
        GameData::CriticalError(serverDataError);
        return Verdict::Stop;
    }
    if (!prefs->Contains("version")) {
        engine::Debug::LogError("'Version' key in loaded options not found, options: " +
                                Response::Quote(response.text()));
        GameData::CriticalError(serverDataError);
        return Verdict::Stop;
    }
    // The slash steps into the nested object. A version of "0" stands for none and is stored as an
    // empty string.
    std::string version = prefs->ValueString("version/version");
    ProfileInfo::SetVersion(version == "0" ? std::string() : version);
    ProfileInfo::SetImportantUpdate(prefs->ValueInt("version/important") == 1);
    ProfileInfo::SetMarketURL(prefs->ValueString("version/market"));
    // Decided before the other keys are demanded, so a reply that forces an update may lack
    // "time", "options" and the rest.
    if (ProfileInfo::ImportantUpdate()) {
        // Set although no options were read: a later Run then stops at its first check instead of
        // posting again.
        GameData::SetServerDataReceived(true);
        // The client has no update prompt: start-up ends with the update message, not in a silent wait.
        engine::Debug::LogError("Version " + ProfileInfo::Version() + " is required to play; it is at '" +
                                ProfileInfo::MarketURL() + "'");
        GameData::CriticalError(Text("lblNewVersionUpdate"));
        return Verdict::ForcedUpdate;
    }
    // Each key is demanded just before its value is used. A reply without "playerId" therefore
    // still sets the server time and the country code before it ends start-up.
    if (!Require(*prefs, "time", response))
        return Verdict::Stop;
    // A time out of range, such as 9'000'000'000'000'000'000, makes this line throw; Run catches
    // that and ends start-up with the same message as for a missing key.
    GameData::ReceiveServerTime(prefs->ValueLong("time"));
    if (!Require(*prefs, "location", response))
        return Verdict::Stop;
    ProfileInfo::SetCountryCode(Lower(prefs->ValueString("location/country_code")));
    if (!Require(*prefs, "playerId", response))
        return Verdict::Stop;
    ProfileInfo::profileId = prefs->ValueInt("playerId");
    // A server that names no fit issuer is told from others by its address.
    std::string issuer = prefs->ValueString("issuer");
    // std::all_of is true for an empty string, so emptiness needs its own test. std::isgraph turns
    // down blanks and control characters: "eu-1" is fit, "eu 1" is not, and 65 bytes are one too
    // many.
    const bool fit =
        !issuer.empty() && issuer.size() <= MAX_ISSUER_BYTES &&
        std::all_of(issuer.begin(), issuer.end(), [](unsigned char c) { return std::isgraph(c); });
    ProfileInfo::SetProfileIssuer(fit ? std::move(issuer) : Manager::CurrentServer());
    ProfileInfo::SetPlayerPrivilege(prefs->ValueInt("playerPrivilege"));
    Manager::SetSessionToken(prefs->ValueString("token"));
    if (!Require(*prefs, "options", response))
        return Verdict::Stop;
    // LoadServerOptions reads inside the group. EndGroup comes before the result is looked at, so
    // success and refusal both leave the reader back at the top level.
    prefs->BeginGroup("options");
    bool parsed = GameData::LoadServerOptions(*prefs);
    prefs->EndGroup();
    if (!parsed) {
        engine::Debug::LogError("'options' load error, options: " + Response::Quote(response.text()));
        GameData::CriticalError(serverDataError);
        return Verdict::Stop;
    }
    return Verdict::Go;
}

// The checks before the envelope; false when one of them ended start-up, with its reason in the log.
bool CheckReply(Response& response) {
    if (response.HaveErrors())
        engine::Debug::LogError("The server's options could not be loaded. " + response.Reason());
    // Statuses 502 and 503 are handled before the general test for errors, which would otherwise
    // show "NTPConnectionError" for a server that is merely down.
    if (response.HttpStatusCode() == 502) {
        GameData::CriticalError(Text("ServerUnavailable"));
        return false;
    }
    if (response.HttpStatusCode() == 503) {
        JsonPrefs body(response.text());
        std::string message = body.ValueString("message");
        // A missing status or error reads as -1 and fails the test, so only a body with status 0,
        // a positive error and a message has its own words shown.
        if (body.ValueLong("status", -1) == 0 && body.ValueLong("error", -1) > 0 && !message.empty())
            GameData::CriticalError(core::Excerpt(message));
        else
            GameData::CriticalError(Text("ServerUnavailable"));
        return false;
    }
    if (response.ServerError() == Error::PlayerBanned) {
        GameData::CriticalError(Text("lblBannedMsg"));
        return false;
    }
    if (response.HaveErrors()) {
        GameData::CriticalError(Text("NTPConnectionError"));
        return false;
    }
    return true;
}

// Whether a finished attempt goes on to the checks of its reply: when its transfer ended without an error, or
// its reply is no network error, or the server answered one of the two statuses the checks name. Any other
// failure is worth a retry.
bool IsJudged(const engine::web::WebRequest& web, const Response& response) {
    // A reply with a wrong signature has errors, but its transfer ended well, so it is judged and
    // no retry is offered. A 404 leaves an error on the transfer and leads to the retry question.
    if (web.error().empty() || !response.IsNetworkError())
        return true;
    const int status = response.HttpStatusCode();
    return status == 502 || status == 503;
}

// The wait a busy server asks for; none for any other reply, a 503 with the server's verdict included.
std::optional<float> BusyWait(const engine::web::WebRequest& web, const Response& response) {
    if (response.HttpStatusCode() != 503)
        return std::nullopt;
    JsonPrefs body(response.text());
    // The same three tests as in CheckReply, and the two must stay in step: a reply whose message
    // is to be shown there must not be waited out here.
    if (body.ValueLong("status", -1) == 0 && body.ValueLong("error", -1) > 0 && !body.ValueString("message").empty())
        return std::nullopt;
    const std::string header = web.GetResponseHeader("Retry-After");
    int seconds = 0;
    // std::from_chars stops at the first character that is no digit, so the end is compared too:
    // "12" gives 12, while "12s" and an HTTP date give no wait. It accepts a minus sign, hence the
    // test for negative values.
    const auto [end, failure] = std::from_chars(header.data(), header.data() + header.size(), seconds);
    if (header.empty() || failure != std::errc() || end != header.data() + header.size() || seconds < 0)
        return std::nullopt;
    // 0 becomes 1 and 45 becomes 30. With at least a second added each time, the sum in Run is
    // bound to reach its limit.
    return std::clamp(static_cast<float>(seconds), 1.0F, OptionsRequest::busyWaitSeconds);
}

// Ticks at once and then every second, without an end of its own. The instance is looked up anew
// each time because it may have gone during the wait.
engine::Routine TimerTicks() {
    for (;;) {
        if (GameData* data = GameData::Instance())
            data->GameTimerTick();
        co_yield engine::WaitForSeconds{1};
    }
}

}  // namespace

void OptionsRequest::ReceiveServerData() {
    if (Manager* manager = Manager::Instance())
        manager->StartCoroutine(Run());
    else
        GameData::CriticalError(Text("NTPConnectionError"));
}

std::string OptionsRequest::CollectSystemInfo() {
    using engine::SystemInfo;
    core::JsonNode info = core::JsonNode::object();
    // Enums are sent by name, not by number. The start-up test expects the posted body to begin
    // with this key.
    info["deviceType"] = engine::EnumName(SystemInfo::deviceType());
    info["deviceModel"] = SystemInfo::deviceModel();
    info["systemMemorySize"] = SystemInfo::systemMemorySize();
    info["processorType"] = SystemInfo::processorType();
    info["processorCount"] = SystemInfo::processorCount();
    // The stand-in device reports neither.
    info["processorFrequency"] = 0;
    info["graphicsDeviceType"] = engine::EnumName(SystemInfo::graphicsDeviceType());
    info["graphicsDeviceName"] = SystemInfo::graphicsDeviceName();
    info["graphicsMemorySize"] = SystemInfo::graphicsMemorySize();
    info["graphicsShaderLevel"] = 0;
    info["operatingSystem"] = SystemInfo::operatingSystem();
    return info.dump();
}

// Every way out before the event has shown a critical message, asked the game to quit or found the
// data already received, so start-up does not stall unexplained.
engine::Routine OptionsRequest::Run() {
    if (GameData::ServerDataReceived()) {
        engine::Debug::LogWarning("Server data already received! Break double loading!");
        co_return;
    }
    co_yield engine::WaitUntil([] { return LocalizationLoaded(); });
    auto profileLoad = std::make_shared<ProfileInfo::LoadTask>();
    co_yield ProfileInfo::Load(profileLoad);
    // The load leaves its failure in the shared task instead of throwing it through the yield, so
    // it has to be looked for here.
    if (profileLoad->exception) {
        engine::Debug::LogException(profileLoad->exception);
        GameData::CriticalError(Text("NTPConnectionError"));
        co_return;
    }

    // Declared outside the loop because the last attempt's reply is read after it; each pass puts
    // a new request here.
    std::shared_ptr<Request> request;
    // Sums the waits of all attempts; a retry chosen by the player does not set it back.
    float busyWaited = 0;
    for (;;) {
        engine::Debug::Log("[GameData] /options/load");
        std::shared_ptr<engine::web::WebRequest> web;
        try {
            request = Manager::CreateRequest("/options/load");
            request->Form().AddField("SystemInfo", CollectSystemInfo());
            if (request->CreateRequest())
                web = request->Result();
            if (web)
                web->SendWebRequest();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
            web.reset();
        }
        // An exception, a refused CreateRequest and a missing transfer all arrive here as a null
        // pointer and end start-up without a retry.
        if (!web) {
            GameData::CriticalError(Text("NTPConnectionError"));
            co_return;
        }

        float waited = 0;
        while (!web->isDone()) {
            waited += engine::Time::deltaTime();
            if (waited > attemptSeconds)
                break;
            co_yield nullptr;
        }
        if (web->isDone()) {
            const std::optional<float> wait = BusyWait(*web, request->GetResponse());
            // Two waits of 30 s just fit into the 60; a third does not. The 503 then falls through
            // to IsJudged, which accepts it, and CheckReply shows the message.
            if (wait && busyWaited + *wait <= busyPatienceSeconds) {
                busyWaited += *wait;
                engine::Debug::Log(
                    core::Format("The game server is busy; the options are asked for again in {0} s.", *wait));
                // Real seconds, as the server means them, unlike the attempt's limit above, which
                // adds up frame times.
                co_yield engine::WaitForSecondsRealtime{*wait};
                continue;
            }
        }
        if (web->isDone() && IsJudged(*web, request->GetResponse()))
            break;

        if (web->isDone()) {
            engine::Debug::LogError("The connection to the game server failed (" + web->error() + ").");
        } else {
            // The attempt is over: its transfer must not go on beside the next one.
            web->Abort();
            engine::Debug::LogError(core::Format("The game server did not answer {0} within {1} seconds.",
                                                 request->Url(), attemptSeconds));
        }
        // Must come before Show: a Yes left from an earlier round would answer this question at
        // once, and a reset after Show could wipe an answer already given.
        userAnswer = MessageBox::Answer::Uncertain;
        MessageBox::Show(MessageBox::Type::Question, Text("RetryConnectQuestion"),
                         [](MessageBox::Answer answer) { userAnswer = answer; });
        co_yield engine::WaitUntil([] { return userAnswer != MessageBox::Answer::Uncertain; });
        if (userAnswer == MessageBox::Answer::No) {
            GameData::QuitGame();
            co_return;
        }
    }

    Response& response = request->GetResponse();
    if (!CheckReply(response))
        co_return;
    try {
        Verdict verdict = ReadEnvelope(response);
        if (verdict != Verdict::Go)
            co_return;
    } catch (const std::exception& e) {
        // Sends the exception to the server as well, under this action name; the next line keeps
        // it in the local log.
        Manager::ReportException("GameData.ReceiveServerData", e);
        engine::Debug::LogException(e);
        GameData::CriticalError(serverDataError);
        co_return;
    }

    if (engine::Coroutine texts = Localizer::LoadServerLocalization())
        co_yield texts;
    if (GameData* data = GameData::Instance())
        data->InitTime();
    // The steps above can raise a critical error without returning it, as when the server time
    // cannot set the device's clock. Neither the ticks, the flag nor the event may follow then.
    if (GameData::HadCriticalError())
        co_return;
    if (Manager* manager = Manager::Instance())
        manager->StartCoroutine(TimerTicks());
    // Set before the event goes out, so that a handler asking GameData already finds the data
    // received.
    GameData::SetServerDataReceived(true);
    Dispatcher::Send<EventId::ServerDataReceived>();
}

void OptionsRequest::ResetForTests() {
    engine::Live<State>() = State{};
    localizationLoaded = &Localizer::Loaded;
}

}  // namespace Http
