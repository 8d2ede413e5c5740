/*
 * Builds a signed form post to the game server, sends it and hands the outcome to a callback.
 * CreateRequest appends the common fields to those the caller left in m_form, hashes the whole
 * form and only then makes the web request, so m_request stays null when building stops early.
 * Call runs the sequence of building, waiting and reading the answer. Response later reads
 * m_signingKey, the sent signature and m_notSent, so they must stay as building left them.
 */
#include "game/net/HttpRequest.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/web/WebRequest.h"
#include "game/core/debug/ILogger.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpResponse.h"
#include "game/net/Secrets.h"

namespace Http {
namespace {

// The common fields by name; setting a name again replaces its value where it first stood.
class CommonFields {
public:
    // Searches the common fields only; names the caller already put into m_form are not seen here.
    void Set(std::string name, std::string value) {
        auto it = std::find_if(fields.begin(), fields.end(),
                               [&](const auto& field) { return field.first == name; });
        if (it != fields.end())
            it->second = std::move(value);
        else
            fields.emplace_back(std::move(name), std::move(value));
    }
    std::vector<std::pair<std::string, std::string>> fields;
};

std::string Market() {
    if (GameData::IsGame(Game::AmazonBuild))
        return "amazon";
    if (GameData::IsGame(Game::ZevuraBuild))
        return "zevura";
    return "google";
}

// A protocol and a host before the path: a region without an entry leaves "://" and the path alone.
bool HasAddress(std::string_view url) {
    const std::size_t separator = url.find("://");
    return separator != std::string_view::npos && separator > 0 && url.size() > separator + 3 &&
           url[separator + 3] != '/';
}

}  // namespace

Request::Request(std::string url, const HV::ILogger& logger, std::optional<Manager::MailRuData> mailRuData)
    : m_url(std::move(url)), m_mailRuData(std::move(mailRuData)), m_logger(logger) {}

Request::~Request() = default;

bool Request::CreateRequest() {
    // m_response counts too: a response made before building has already recorded its failure, and
    // GetResponse would keep returning it.
    if (m_request || m_response) {
        m_logger.Error("Request for " + m_url + " is built once");
        return false;
    }
    // Both refusals, for the address and for the key, come before any field is added or a number
    // is taken, so the form stays as the caller filled it.
    if (!HasAddress(m_url)) {
        m_notSent = "No game server address: the request was not sent";
        m_logger.Error(core::Format("GetServer(). Cant get server with region {0}",
                                    engine::EnumName(Manager::Region())) +
                       ": request for " + m_url + " not sent");
        return false;
    }
    std::optional<std::string> key = Manager::AuthenticationKey();
    if (!key) {
        m_notSent = "No signing key: the request was not sent";
        m_logger.Error("No signing key (set " + std::string(Manager::authKeyVariable) +
                       " or name a key file): request for " + m_url + " not sent");
        return false;
    }

    CommonFields common;
    common.Set("application", GameData::GetBundleId());
    common.Set("version", GameData::GetBundleVersion());
    common.Set("device", ProfileInfo::AppGuid());
    if (!GameData::IsGame(Game::AmazonBuild) && Manager::platformGameServiceUserId) {
        if (std::optional<std::string> userId = Manager::platformGameServiceUserId())
            common.Set("googlePlus", std::move(*userId));
    }
    if (Manager::socialAuthParams) {
        for (auto& [name, value] : Manager::socialAuthParams())
            common.Set(std::move(name), std::move(value));
    }
    // Fields set from here on win over social parameters of the same name, while application,
    // version, device and googlePlus above can be replaced by them.
    common.Set("platform", "android");
    if (m_mailRuData) {
        common.Set("mailruGCId", m_mailRuData->UserID);
        common.Set("mailruGCOTP", m_mailRuData->Token);
        common.Set("currency", m_mailRuData->Currency);
    }
    common.Set("market", Market());
    if (!Manager::SessionToken().empty())
        common.Set("token", Manager::SessionToken());
    common.Set("requestNum", std::to_string(Manager::NextRequestNum()));
    for (auto& [name, value] : common.fields)
        m_form.AddField(std::move(name), std::move(value));

    m_signingKey = std::move(*key);
    // Must follow the last AddField: the hash covers the encoded form, so a field added later
    // would be posted without being signed.
    m_headers[Manager::signatureHeader] = computeRequestHash(m_signingKey, m_form);
    LogFields();

    m_request = engine::web::WebRequest::Post(m_url, m_form);
    // The signed form, the token and the device id go to the chosen server and to no address it names.
    m_request->SetRedirectLimit(0);
    for (const auto& [name, value] : m_headers)
        m_request->SetRequestHeader(name, value);
    m_notSent.clear();
    return true;
}

void Request::LogFields() const {
    // A separate form takes the masked values, so m_form keeps the real ones for posting.
    engine::web::WWWForm shown;
    for (const auto& [name, value] : m_form.fields())
        shown.AddField(name, IsSecretField(name) ? std::string(maskedValue) : value);
    if (m_logger.IsLogEnabled()) {
        std::string lines;
        for (const auto& [name, value] : shown.fields()) {
            if (!lines.empty())
                lines += '\n';
            lines += name + "=" + value;
        }
        m_logger.Log("Request " + m_url + ":\n" + lines);
    }
    if (m_logger.IsVerboseEnabled())
        m_logger.Verbose("Create UWR for " + m_url + ", form data: " + shown.Encode());
}

// Constructing the Response runs all its checks at once and the result is kept, so a call made
// before the transfer ends fixes the answer as "has not ended" for good.
Response& Request::GetResponse() {
    if (!m_response)
        m_response = std::make_unique<Response>(*this, m_logger);
    return *m_response;
}

std::string Request::computeRequestHash(std::string_view salt, const engine::web::WWWForm& form) {
    return Manager::computeHash(std::string(salt) + form.Encode());
}

engine::Routine Request::Call(std::shared_ptr<Request> request, ResponseCallback successCallback,
                              ResponseCallback failCallback) {
    request->m_requestStart = engine::Time::realtimeSinceStartup();
    // A request built beforehand is sent as it is. The result of CreateRequest needs no test,
    // since a failed build leaves m_request null and GetResponse then reports m_notSent.
    if (!request->m_request)
        request->CreateRequest();
    if (request->m_request)
        co_yield request->m_request->SendWebRequest();
    else
        co_yield nullptr;
    request->m_requestStop = engine::Time::realtimeSinceStartup();
    const HV::ILogger& logger = request->m_logger;
    logger.Log("UWR wait done for {0}, completed for {1} seconds", request->m_url,
               request->m_requestStop - request->m_requestStart);

    Response& response = request->GetResponse();
    // At most one callback runs. The warning at the end is reached when the callback for the
    // actual outcome is empty; a failure logs its error first.
    if (response.HaveErrors()) {
        if (failCallback) {
            failCallback(response);
            co_return;
        }
        logger.Error("Request for " + request->m_url + " failed! Error: " + response.error());
    } else if (successCallback) {
        successCallback(response);
        co_return;
    }
    logger.Warning("No callback called for " + request->m_url);
}

}  // namespace Http
