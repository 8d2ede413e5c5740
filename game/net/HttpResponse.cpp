/*
 * Judges a finished transfer and leaves the verdict in the response's fields. The constructor runs
 * Check, which goes through transport result, signature, JSON body and status in that order and
 * stops at the first failure. Succeeded clears m_haveErrors, and the failure paths leave it alone,
 * filling an error code and a reason instead. Both outcomes of a signed reply can also act on the
 * game: Succeeded updates the profile, and Refused may reset the EULA flag or quit. Text of the
 * reply is masked by Quote before it is logged.
 */
#include "game/net/HttpResponse.h"

#include <openssl/crypto.h>

#include <exception>
#include <functional>
#include <limits>
#include <optional>

#include "engine/base/Debug.h"
#include "engine/web/WebRequest.h"
#include "game/core/debug/ILogger.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/Excerpt.h"
#include "game/core/text/OrdinalIgnoreCase.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpRequest.h"
#include "game/net/Secrets.h"

namespace Http {
namespace {

using core::JsonNode;

// A whole number as a Convert-style conversion makes one of the value: texts are read, fractions round to
// the nearest (ties to even), null is 0.
std::optional<std::int64_t> ToInt64(const JsonNode& value, std::string& reason) {
    std::optional<std::int64_t> result;
    switch (value.type()) {
        case JsonNode::value_t::null:
            return 0;
        case JsonNode::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case JsonNode::value_t::number_integer:
            return value.get<std::int64_t>();
        // Compared as unsigned before the cast: 9223372036854775808 is one above the largest int64
        // and gets the range message below instead of turning negative.
        case JsonNode::value_t::number_unsigned:
            if (value.get<std::uint64_t>() <=
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(value.get<std::uint64_t>());
            break;
        case JsonNode::value_t::number_float:
            result = core::ConvertToInt64(value.get<double>());
            if (result)
                return result;
            break;
        case JsonNode::value_t::string:
            result = core::ParseInt64(value.get_ref<const std::string&>());
            if (result)
                return result;
            reason = "Input string was not in a correct format.";
            return std::nullopt;
        default:
            reason = "Unable to cast a JSON " + std::string(value.type_name()) + " to a number.";
            return std::nullopt;
    }
    reason = "Value was either too large or too small for an Int64.";
    return std::nullopt;
}

// Returns the index of the closing quote. For "a\"b" with the opening quote at 0, i goes 1, 2, 4,
// 5: the backslash at 2 skips the quote at 3. Without a closing quote the result is the text's
// size, or one more when the text ends in a backslash, so callers compare with >= or clamp.
std::size_t EndOfString(std::string_view text, std::size_t openingQuote) {
    std::size_t i = openingQuote + 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return i;
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    return i;
}

std::string TransportReason(const engine::web::WebRequest& web) {
    // ProtocolError means that the server did answer, with an HTTP error code; the other failures
    // are reported as a broken connection.
    if (web.result() != engine::web::WebRequest::Result::ProtocolError)
        return "The connection to the game server failed (" + web.error() + ").";
    if (web.responseCode() >= 300 && web.responseCode() < 400)
        return "The game server answered with a redirect, which signed requests never follow.";
    return "The game server answered " + web.error() + ".";
}

}  // namespace

Response::Response(Request& request, const HV::ILogger& logger) : m_request(request), m_logger(logger) {
    Check();
}

Response::~Response() = default;

// The error text is logged and the reason is a full sentence kept beside it. The code becomes
// InternalServerError because no usable code came from the server.
void Response::Fail(std::string error, std::string reason) {
    m_error = std::move(error);
    m_reason = std::move(reason);
    m_serverError = Error::InternalServerError;
    m_logger.Warning(m_error);
}

// HTTP header names ignore case. The first match wins, and a missing header gives the same empty
// text as an empty one, so HasHeader is needed to tell them apart.
std::string Response::GetHeader(std::string_view name) const {
    for (const auto& [headerName, value] : m_headers) {
        if (core::EqualsOrdinalIgnoreCase(headerName, name))
            return value;
    }
    return {};
}

bool Response::HasHeader(std::string_view name) const {
    for (const auto& header : m_headers) {
        if (core::EqualsOrdinalIgnoreCase(header.first, name))
            return true;
    }
    return false;
}

void Response::Check() {
    const engine::web::WebRequest* web = m_request.m_request.get();
    if (!web) {
        Fail(m_request.m_notSent, m_request.m_notSent + ".");
        return;
    }
    if (!web->isDone()) {
        Fail("Request for " + m_request.Url() + " has not ended", "The request has not ended.");
        return;
    }
    // Copied before the checks, so a failed answer still keeps its body and headers.
    m_text = web->text();
    m_headers = web->GetResponseHeaders();
    if (m_logger.IsLogEnabled())
        m_logger.Log("Response body: " + Quote(m_text));

    // Has to run before the result is examined, since the 503 test below uses m_httpStatusCode.
    ReadStatusLine(web->responseCode());
    if (web->result() != engine::web::WebRequest::Result::Success) {
        m_error = web->error();
        m_reason = TransportReason(*web);
        m_serverError = Error::InternalServerError;
        m_logger.Warning("Request '{0}' error: {1}", m_request.Url(), m_error);
        // On a 503 the body may name a more exact code, which then replaces InternalServerError;
        // the error text and the reason stay those of the transport.
        if (m_httpStatusCode == 503)
            ReadDeployingVerdict();
        return;
    }
    if (!HasHeader(Manager::signatureHeader)) {
        Fail("Response doesn't contain header 'X-SIGNATURE'",
             "The game server's reply is not signed, so it cannot be trusted.");
        return;
    }
    // The signature covers the raw text, so it is checked first and a body that fails it is never
    // parsed. Each of the two records its own failure.
    if (!CheckSignature() || !ParseBody())
        return;

    const JsonNode& data = *m_data;
    auto status = data.find("status");
    if (status == data.end()) {
        Fail("JSON result doesn't contain key 'status'", "The game server's reply has no status.");
        return;
    }
    std::string reason;
    std::optional<std::int64_t> value = ToInt64(*status, reason);
    if (!value) {
        m_logger.Error("Can't convert 'status' value to int64 value, error: " + reason);
        m_reason = "The game server's reply has a status that is not a number.";
        m_serverError = Error::InternalServerError;
        return;
    }
    m_status = *value;
    // Only 0 is a refusal; any other number, negative ones included, is a success. A status of
    // null, false or "0" has become 0 by now and is refused too.
    if (m_status == 0)
        Refused();
    else
        Succeeded();
}

// Splits a line such as "HTTP/1.1 503 Service Unavailable": the spaces at 8 and 12 enclose the
// code 503, and the message starts at 13. With no such line, no second space or a code that is not
// a number, the transport's code is used and the message is left unset.
void Response::ReadStatusLine(long transportCode) {
    std::string line = HasHeader("STATUS") ? GetHeader("STATUS") : GetHeader("NULL");
    std::size_t first = line.find(' ');
    std::size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    if (line.empty() || second == std::string::npos) {
        m_httpStatusCode = static_cast<int>(transportCode);
        return;
    }
    const std::string code = line.substr(first + 1, second - first - 1);
    if (std::optional<std::int32_t> parsed = core::ParseInt32(code)) {
        m_httpStatusCode = *parsed;
        m_httpStatusMessage = line.substr(second + 1);
        return;
    }
    m_logger.Warning("Can't parse HTTP status code: '" + code + "' is not a number");
    m_httpStatusCode = static_cast<int>(transportCode);
}

void Response::ReadDeployingVerdict() {
    JsonNode body;
    std::string parseError;
    if (!core::ParseJson(m_text, body, parseError) || !body.is_object())
        return;
    JsonPrefs prefs(std::make_shared<const JsonNode>(std::move(body)));
    // The default of -1 fails both tests below, so a body lacking either key changes nothing. The
    // upper bound keeps the cast to Error within 32 bits.
    const std::int64_t error = prefs.ValueLong("error", -1);
    const std::int64_t status = prefs.ValueLong("status", -1);
    const JsonNode* message = prefs.Value("message");
    if (error < 1 || error > std::numeric_limits<std::int32_t>::max() || status != 0 || !message ||
        !message->is_string() || message->get_ref<const std::string&>().empty())
        return;
    m_serverError = static_cast<Error>(error);
    m_logger.Error(core::Excerpt(message->get_ref<const std::string&>()));
}

// The expected value hashes the key, the signature this request was sent with and the reply's
// text, which ties the reply to this very request. Headers().at() finds its entry because
// CreateRequest stores the signature before it makes m_request, and Check returns early without
// one.
bool Response::CheckSignature() {
    const std::string received = GetHeader(Manager::signatureHeader);
    const std::string expected = Manager::computeHash(
        m_request.m_signingKey + m_request.Headers().at(Manager::signatureHeader) + m_text);
    // The sizes must match first, as CRYPTO_memcmp reads expected.size() bytes from both; its
    // running time does not depend on where they differ.
    if (received.size() == expected.size() &&
        CRYPTO_memcmp(received.data(), expected.data(), expected.size()) == 0)
        return true;
    Fail("Wrong check answer signature. May be HACK!",
         "The game server's reply carries a wrong signature: it was changed on the way, or the server does "
         "not share this client's key.");
    m_logger.Log("Signatures: in='" + core::Excerpt(received) + "', computed='" + expected + "'");
    return false;
}

bool Response::ParseBody() {
    JsonNode body;
    std::string parseError;
    if (!core::ParseJson(m_text, body, parseError)) {
        // The parser's message ends with the bytes it read last; the quote below shows the reply once.
        const std::string where = parseError.substr(0, parseError.find("; last read:"));
        Fail("JSON parse error: " + where + ", text: " + Quote(m_text),
             "The game server's reply is not valid JSON.");
        return false;
    }
    if (!body.is_object()) {
        Fail("JSON parse result is NULL, text: " + Quote(m_text),
             "The game server's reply is not a JSON object.");
        return false;
    }
    // Set only for an object, which lets Check, Refused and Succeeded look up keys without testing
    // again. m_prefs shares this same node.
    m_data = std::make_shared<const JsonNode>(std::move(body));
    m_prefs = std::make_unique<JsonPrefs>(m_data);
    return true;
}

void Response::Refused() {
    m_error = "JSON result 'status' equals to 0";
    auto errorValue = m_data->find("error");
    if (errorValue != m_data->end()) {
        std::string reason;
        std::optional<std::int64_t> code = ToInt64(*errorValue, reason);
        // A code that cannot be converted or does not fit 32 bits is quoted in the error text
        // instead, and m_reason stays empty to receive the general sentence below.
        if (code && *code >= std::numeric_limits<std::int32_t>::min() &&
            *code <= std::numeric_limits<std::int32_t>::max()) {
            m_serverError = static_cast<Error>(*code);
            m_error += core::Format(", error: {0} ({1})", *code, engine::EnumName(m_serverError));
            m_reason = core::Format("The game server refused the request with error {0} ({1}).", *code,
                                    engine::EnumName(m_serverError));
        } else {
            m_serverError = Error::InternalServerError;
            m_error += ", error: " + Quote(core::WriteJson(*errorValue)) + " (not a code)";
        }
    }
    if (m_reason.empty())
        m_reason = "The game server refused the request.";
    if (m_serverError == Error::PlayerEulaNotAccepted)
        ProfileInfo::EULA = false;
    // Quits at once, without the warning or the look at "banned" below.
    if (m_serverError == Error::PlayerUnknownToken) {
        GameData::QuitGame();
        return;
    }
    m_logger.Warning(m_error);
    // The presence of the key decides; its value is not read.
    if (m_data->contains("banned"))
        GameData::QuitGame();
}

void Response::Succeeded() {
    // Cleared first, so unreadable profile changes only cause a warning and the response still
    // counts as a success.
    m_haveErrors = false;
    auto device = m_data->find("device");
    if (device != m_data->end() && device->is_string() && !device->get_ref<const std::string&>().empty())
        ProfileInfo::SetAppGuid(device->get_ref<const std::string&>());

    auto changes = m_data->find("profileChanges");
    if (changes == m_data->end())
        return;
    if (!changes->is_object()) {
        m_logger.Warning("Can't read profile changes from server answer");
        return;
    }
    engine::Debug::Guard([&] { ProfileInfo::ApplyProfileChanges(*changes); });
    // Reached only when the reply carried an object of changes, and after these were passed on;
    // the hook may be unset.
    if (Manager::refreshAnalyticsUser)
        engine::Debug::Guard(Manager::refreshAnalyticsUser);
}

// Works on the raw text, not on parsed JSON, so it also serves bodies that fail to parse. If token
// is a secret name, {"token": "ab", "n": 1} keeps everything but ab, which becomes maskedValue.
// Throughout the loop, the text before i has already been copied or replaced.
std::string Response::MaskSecrets(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t quote = text.find('"', i);
        if (quote == std::string_view::npos)
            break;
        const std::size_t end = EndOfString(text, quote);
        if (end >= text.size())
            break;
        shown.append(text.substr(i, end + 1 - i));
        i = end + 1;
        if (!IsSecretField(text.substr(quote + 1, end - quote - 1)))
            continue;
        std::size_t value = SkipBlanks(text, i);
        // A string equal to a secret name but without a colon after it is a value, not a field,
        // and stays as it is.
        if (value >= text.size() || text[value] != ':')
            continue;
        value = SkipBlanks(text, value + 1);
        shown.append(text.substr(i, value - i));
        std::size_t after = value;
        if (after < text.size() && text[after] == '"') {
            // The clamp handles a value cut off before its closing quote: it is masked up to the
            // end of the text, and a closing quote is still written.
            after = std::min(EndOfString(text, after) + 1, text.size());
            shown += '"';
            shown += maskedValue;
            shown += '"';
        } else {
            // Bare values such as numbers, true or null run up to the next comma, bracket or
            // blank.
            while (after < text.size() &&
                   std::string_view(",}] \t\r\n").find(text[after]) == std::string_view::npos)
                ++after;
            if (after > value)
                shown += maskedValue;
        }
        // Continuing behind the value is what keeps the original out of the copy.
        i = after;
    }
    shown.append(text.substr(std::min(i, text.size())));
    return shown;
}

std::string Response::Quote(std::string_view text) {
    // Masking comes first, on the whole text, so names and values are still complete when they are
    // matched.
    return core::Excerpt(MaskSecrets(text));
}

}  // namespace Http
