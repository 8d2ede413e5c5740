/*
 * Builds VK REST calls and sends them as form posts. A method group's class names the call through
 * prepareRequest; Start passes copies of the request's fields to the Run coroutine, which yields
 * while a post is under way, retries when the connection failed and otherwise gives the reply text
 * to the callback.
 */
#include "game/social/VkApi.h"

#include "engine/base/Debug.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/web/WWWForm.h"
#include "engine/web/WebRequest.h"
#include "game/core/text/StringFormat.h"
#include "game/social/VkSdk.h"

namespace {
// A REST reply is a few users or groups; nothing VK answers here comes near this.
constexpr std::size_t MAX_REPLY_BYTES = 256 * 1024;
}  // namespace

VkRequest VkApiBase::prepareRequest(const std::string& method,
                                    std::optional<std::map<std::string, std::string>> parameters) const {
    // Group "users" and method "get" give "users.get", which Run puts after "method/" in the
    // address.
    return VkRequest{core::Format("{0}.{1}", getMethodsGroup(), method), std::move(parameters)};
}

engine::Routine VkRequest::Start(std::function<void(const std::string& reply)> onComplete) const {
    return Run(methodName, methodParameters, std::move(onComplete));
}

engine::Routine VkRequest::Run(std::string method,
                               std::optional<std::map<std::string, std::string>> parameters,
                               std::function<void(const std::string& reply)> onComplete) {
    for (int attempt = 1; attempt <= retriesCount; ++attempt) {
        engine::web::WWWForm form;
        if (parameters)
            for (const auto& [key, value] : *parameters)
                form.AddField(key, value);
        // The token is read again for each attempt, so a retry uses whichever token the SDK holds
        // by then.
        form.AddField("access_token", VKSdk::getAccessToken());
        form.AddField("v", std::string(VKSdk::APIVersion));
        std::shared_ptr<engine::web::WebRequest> request =
            engine::web::WebRequest::Post(engine::sdk::SocialHosts::VkApi() + "method/" + method, form);
        request->SetMaxResponseBytes(MAX_REPLY_BYTES);
        std::shared_ptr<engine::AsyncOperation> sent = request->SendWebRequest();
        co_yield std::move(sent);
        if (request->result() != engine::web::WebRequest::Result::ConnectionError) {
            if (onComplete)
                onComplete(request->text());
            co_return;
        }
        engine::Debug::LogError("VkRequest error: " + request->error());
        // The pause follows the last failure too: five failed attempts log five errors and wait
        // five times before the routine ends.
        co_yield engine::WaitForSeconds(1);
    }
}
