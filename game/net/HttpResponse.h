#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/debug/fwd.h"
#include "game/core/json/fwd.h"
#include "game/net/HttpError.h"
#include "game/net/fwd.h"

namespace Http {

// The checked answer of a request. Making it runs every check in order: the status line, the transport,
// the reply signature, the JSON body and its status; a reply that passes them all has no errors, and its
// device id and profile changes have been handed on before any callback sees it.
class Response {
public:
    using Header = std::pair<std::string, std::string>;

    Response(Request& request, const HV::ILogger& logger);
    ~Response();
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;

    Request& request() const { return m_request; }
    bool HaveErrors() const { return m_haveErrors; }
    const std::string& error() const { return m_error; }
    // Why the answer failed, in a sentence for the person at the device; empty when it did not.
    const std::string& Reason() const { return m_reason; }
    Error ServerError() const { return m_serverError; }
    // The body's "status"; -1 until read.
    std::int64_t status() const { return m_status; }
    int HttpStatusCode() const { return m_httpStatusCode; }
    const std::string& HttpStatusMessage() const { return m_httpStatusMessage; }
    // The body's JSON object; null when the body was not one.
    const core::JsonNode* Data() const { return m_data.get(); }
    // A reader over Data; null when the body was not a JSON object.
    JsonPrefs* Prefs() const { return m_prefs.get(); }
    const std::string& text() const { return m_text; }
    const std::vector<Header>& Headers() const { return m_headers; }
    // The first header of that name in any letter case; empty when there is none.
    std::string GetHeader(std::string_view name) const;
    // True when the response has errors or the reply had no headers at all.
    bool IsNetworkError() const { return m_haveErrors || m_headers.empty(); }

    // The text with the values of the keys that hold secrets replaced, for log lines.
    static std::string MaskSecrets(std::string_view text);
    // A reply as log lines quote it: secrets masked, at most the first 2 KB.
    static std::string Quote(std::string_view text);

private:
    void Check();
    bool HasHeader(std::string_view name) const;
    void ReadStatusLine(long transportCode);
    void ReadDeployingVerdict();
    bool CheckSignature();
    bool ParseBody();
    void Refused();
    void Succeeded();
    void Fail(std::string error, std::string reason);

    Request& m_request;
    const HV::ILogger& m_logger;
    std::shared_ptr<const core::JsonNode> m_data;
    std::unique_ptr<JsonPrefs> m_prefs;
    std::vector<Header> m_headers;
    std::string m_text;
    bool m_haveErrors = true;
    std::string m_error;
    std::string m_reason;
    std::int64_t m_status = -1;
    int m_httpStatusCode = 0;
    std::string m_httpStatusMessage;
    Error m_serverError = Error::NoError;
};

}  // namespace Http
