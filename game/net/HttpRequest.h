#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/web/WWWForm.h"
#include "game/net/HttpManager.h"

namespace engine::web {
class WebRequest;
}

namespace Http {

// One call of the game server, used once: filled by its caller, built (common fields, number, signature),
// sent, and answered by one response.
class Request {
public:
    Request(std::string url, const HV::ILogger& logger, std::optional<Manager::MailRuData> mailRuData);
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    const std::string& Url() const { return m_url; }
    // The caller's own fields go here before the request is built.
    engine::web::WWWForm& Form() { return m_form; }
    const engine::web::WWWForm& Form() const { return m_form; }
    const std::map<std::string, std::string>& Headers() const { return m_headers; }
    // The web request, made when the request is built; null before, and when building failed.
    const std::shared_ptr<engine::web::WebRequest>& Result() const { return m_request; }

    // Appends the common fields, numbers and signs the body and makes the web request, ready to send. False,
    // with an error line, when there is no key to sign with (nothing is counted or sent, and the response
    // tells so) or when the request was built before.
    bool CreateRequest();
    // Made once, when the transfer has ended or building has failed, by running every check of the answer.
    Response& GetResponse();

    // The computeHash of the salt followed by the form's url-encoded body.
    static std::string computeRequestHash(std::string_view salt, const engine::web::WWWForm& form);

    // Seconds since start-up when the request was sent and when its transfer ended.
    float RequestStart() const { return m_requestStart; }
    float RequestStop() const { return m_requestStop; }

    // Builds, sends and waits, then calls one callback; the routine keeps the request alive.
    static engine::Routine Call(std::shared_ptr<Request> request, ResponseCallback successCallback,
                                ResponseCallback failCallback);

private:
    friend class Response;

    void LogFields() const;

    std::string m_url;
    engine::web::WWWForm m_form;
    std::map<std::string, std::string> m_headers;
    std::shared_ptr<engine::web::WebRequest> m_request;
    std::unique_ptr<Response> m_response;
    std::optional<Manager::MailRuData> m_mailRuData;
    const HV::ILogger& m_logger;
    float m_requestStart = 0;
    float m_requestStop = 0;
    // The key the request was signed with, for checking the reply against the same one.
    std::string m_signingKey;
    // Why the request was not sent; empty once it is built.
    std::string m_notSent = "The request was not sent";
};

}  // namespace Http
