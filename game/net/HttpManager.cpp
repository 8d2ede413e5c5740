#include "game/net/HttpManager.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/debug/EngineLogger.h"
#include "game/core/debug/LogsManager.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/GameData.h"
#include "game/data/Titles.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(Http::Manager, "Http.Manager");

namespace Http {
namespace {

// The channel of a manager that has not been given one: registered with its own LogsManager, so a level
// set for the whole run reaches it too.
std::vector<HV::Logger::ChannelOptions> DefaultChannels() {
    std::vector<HV::Logger::ChannelOptions> channels;
    channels.emplace_back("http", HV::Logger::LogLevel::Error,
                          engine::Color(210.0F / 255, 135.0F / 255, 55.0F / 255), true);
    return channels;
}

struct DefaultChannel {
    HV::Logger::LogsManager manager{DefaultChannels()};
    HV::Logger::EngineLogger logger{manager.Channels().front()};
};

// The hosts are the deployment's: none is built in, so a region gets an address only from the program.
std::vector<Server> Entries(bool withAsia) {
    std::vector<Server> entries{{WorldRegion::Debug, "http", "", "d"},
                                {WorldRegion::Europe, "https", "", "e"}};
    if (withAsia)
        entries.emplace_back(WorldRegion::Asia, "https", "", "a");
    return entries;
}

}  // namespace

const HV::ILogger& Manager::Logger() {
    if (instance && instance->m_logger)
        return *instance->m_logger;
    static DefaultChannel channel;
    return channel.logger;
}

std::shared_ptr<Request> Manager::CreateRequest(std::string_view path) {
    return std::make_shared<Request>(CurrentServer() + std::string(path), Logger(),
                                     mailRuData ? mailRuData() : std::nullopt);
}

void Manager::StartAsyncRequest(std::shared_ptr<Request> request, ResponseCallback successCallback,
                                ResponseCallback failCallback) {
    if (!request)
        return;
    if (!instance || !instance->gameObject()->activeInHierarchy()) {
        Logger().Error("No active Http.Manager to send " + request->Url());
        Response& response = request->GetResponse();
        if (failCallback)
            failCallback(response);
        return;
    }
    instance->StartCoroutine(
        Request::Call(std::move(request), std::move(successCallback), std::move(failCallback)));
}

const std::map<Interface, std::vector<Http::Server>>& Manager::Servers() {
    using enum Interface;
    static const std::map<Interface, std::vector<Http::Server>> servers{
        {CinderVale, Entries(true)},    {NovaRidge, Entries(false)},  {JollyGrove, Entries(false)},
        {OrbitLynx, Entries(false)},    {RumbleDash, Entries(false)}, {CloudDuelist, Entries(true)},
        {RotorQuarrel, Entries(false)}, {Velmora, Entries(true)},     {GrimHammer, Entries(true)},
        {SkyLancer, Entries(true)},     {DeepReign, Entries(true)},   {BeastQuarrels, Entries(true)},
        {HoverLance, Entries(false)},
    };
    return servers;
}

std::vector<Http::Server> Manager::GetAvailableServers() {
    std::vector<Http::Server> available;
    const auto title = Servers().find(GameData::CurInterface());
    if (title == Servers().end())
        return available;
    for (const Http::Server& entry : title->second) {
        if (entry.region == WorldRegion::Debug)
            continue;
        Http::Server served = *GetServer(title->first, entry.region);
        if (!served.domain.empty())
            available.push_back(std::move(served));
    }
    return available;
}

std::optional<Http::Server> Manager::GetServer(Interface iface, WorldRegion region) {
    const auto title = Servers().find(iface);
    if (title == Servers().end())
        return std::nullopt;
    for (Http::Server entry : title->second) {
        if (entry.region != region)
            continue;
        if (auto address = regionAddresses->find(region); address != regionAddresses->end()) {
            const std::size_t separator = address->second.find("://");
            if (separator == std::string::npos) {
                entry.domain = address->second;
            } else {
                entry.protocol = address->second.substr(0, separator);
                entry.domain = address->second.substr(separator + 3);
            }
        }
        return entry;
    }
    return std::nullopt;
}

void Manager::SetRegionAddress(WorldRegion region, const std::string& address) {
    regionAddresses[region] = address;
}

void Manager::SetRegion(WorldRegion value) {
    region = value;
    if (std::optional<Http::Server> entry = GetServer(GameData::CurInterface(), value)) {
        protocol = entry->protocol;
        server = entry->domain;
        photonPostfix = entry->photonPostfix;
        return;
    }
    const std::string name = engine::EnumName(value);
    Logger().Error(core::Format("GetServer(). Cant get server with region {0}", name));
    Logger().Error(core::Format("GetPhotonPostfix(). Cant get server with region {0}", name));
    protocol->clear();
    server->clear();
    photonPostfix->clear();
}

void Manager::SetCurrentServer(const std::string& address) {
    const std::size_t separator = address.find("://");
    if (separator == std::string::npos) {
        protocol->clear();
        server = address;
        return;
    }
    protocol = address.substr(0, separator);
    server = address.substr(separator + 3);
}

void Manager::Register(const std::string& email, ResultCallback result) {
    std::shared_ptr<Request> request = CreateRequest("/player/registration/register");
    request->Form().AddField("email", email);
    StartWithResult(std::move(request), std::move(result));
}

void Manager::Login(const std::string& email, const std::string& password, ResultCallback result) {
    std::shared_ptr<Request> request = CreateRequest("/player/login");
    request->Form().AddField("email", email);
    request->Form().AddField("password", password);
    StartWithResult(std::move(request), std::move(result));
}

void Manager::RateThisGame(ResponseCallback successCallback, ResponseCallback failCallback) {
    StartAsyncRequest(CreateRequest("/player/rateGame"), std::move(successCallback), std::move(failCallback));
}

void Manager::RateThisGameCancel(ResponseCallback successCallback, ResponseCallback failCallback) {
    StartAsyncRequest(CreateRequest("/player/rateGameCancel"), std::move(successCallback),
                      std::move(failCallback));
}

void Manager::RejectNickName(ResultCallback result) {
    StartWithResult(CreateRequest("/player/rejectNickName"), std::move(result));
}

void Manager::FuelForInvite(ResultCallback result) {
    StartWithResult(CreateRequest("/shop/fuelForInvite"), std::move(result));
}

void Manager::BuyFullFuel(ResultCallback result) {
    StartWithResult(CreateRequest("/shop/buyFullFuel"), std::move(result));
}

void Manager::StartWithResult(std::shared_ptr<Request> request, ResultCallback result) {
    if (!result) {
        StartAsyncRequest(std::move(request));
        return;
    }
    StartAsyncRequest(
        std::move(request), [result](Response& response) { result(true, response); },
        [result](Response& response) { result(false, response); });
}

void Manager::OpenURL(const std::string& url) {
    if (protocol->empty() || server->empty()) {
        Logger().Error(
            core::Format("GetServer(). Cant get server with region {0}", engine::EnumName(region.live())) +
            ": page " + url + " not opened");
        return;
    }
    const std::string address = CurrentServer() + url + "?token=";
    Logger().Log("Opening URL: " + address + (sessionToken->empty() ? "" : "***"));
    HelpTools::OpenURL(address + sessionToken);
}

void Manager::ChangeNickName(const std::string& nick, ResponseCallback successCallback,
                             ResponseCallback failCallback) {
    std::shared_ptr<Request> request = CreateRequest("/player/changeNickName");
    request->Form().AddField("nick", nick);
    StartAsyncRequest(std::move(request), std::move(successCallback), std::move(failCallback));
}

void Manager::ReportStats(
    const std::optional<std::string>& location, const std::optional<std::string>& action,
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>& query) {
    std::shared_ptr<Request> request = CreateRequest("/player/log");
    request->Form().AddField("location", location.value_or(""));
    request->Form().AddField("action", action.value_or(""));
    request->Form().AddField("timestamp", core::Format("{0}", GameData::CurrentTimeStamp()));
    for (const auto& [key, value] : query) {
        if (key && value)
            request->Form().AddField(*key, *value);
    }
    StartAsyncRequest(std::move(request));
}

void Manager::ReportException(const std::string& action, const std::exception& e) {
    // A caught exception tells its message only: it carries no source and no stack trace to send.
    ReportStats("Exception", action, {{"Message", std::string(e.what())}});
}

std::string Manager::computeHash(std::string_view data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("SHA-512 digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0F];
    }
    return text;
}

std::string Manager::LocalizeServerErrCode(Error err) {
    const std::string code = std::to_string(static_cast<std::int32_t>(err));
    if (!Localizer::Loaded())
        return "Error " + code;
    const std::string key = "serverErrCode_" + code;
    if (Localizer::ContainsKey(key))
        return Localizer::GetText(key);
    return Localizer::GetText("ApplicationError", code);
}

std::optional<std::string> Manager::AuthenticationKey() {
    if (!authenticationKey->empty())
        return authenticationKey;
    const char* fromEnvironment = std::getenv(authKeyVariable);
    if (fromEnvironment && *fromEnvironment)
        return std::string(fromEnvironment);
    return std::nullopt;
}

bool Manager::SetAuthenticationKeyFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        engine::Debug::LogError("Http.Manager: can't read the key file " + path);
        return false;
    }
    std::string key = text.str();
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r'))
        key.pop_back();
    if (key.empty()) {
        engine::Debug::LogError("Http.Manager: the key file " + path + " holds no key");
        return false;
    }
    authenticationKey = std::move(key);
    return true;
}

void Manager::Inject(engine::di::Container& container) {
    m_logger = container.TryResolve<HV::ILogger>("http");
}

void Manager::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItself, "There is more than one Http.Manager"))
        return;
    m_battleServer = gameObject()->GetComponent<Http::BattleServer>();
    if (!m_battleServer)
        m_battleServer = gameObject()->AddComponent<Http::BattleServer>();
}

Http::BattleServer* Manager::BattleServer() {
    return instance ? instance->m_battleServer.get() : nullptr;
}

void Manager::OnDestroy() {
    instance.Release(this);
}

void Manager::ResetForTests() {
    engine::Live<State>() = State{};
    refreshAnalyticsUser = nullptr;
    platformGameServiceUserId = nullptr;
    socialAuthParams = nullptr;
    mailRuData = nullptr;
}

}  // namespace Http
