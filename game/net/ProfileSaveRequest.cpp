/*
 * Posts one profile save as form fields and routes the asynchronous reply back into ProfileInfo.
 * Both outcomes pass through the same conversion, so success and failure handlers receive the same
 * kind of answer.
 */
#include "game/net/ProfileSaveRequest.h"

#include <memory>

#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"

namespace Http {

namespace {

ProfileInfo::SaveAnswer Answer(const Response& response) {
    return {response.Data(), response.text(), response.error()};
}

}  // namespace

void ProfileSaveRequest::Send(const std::string& document, std::int64_t timestamp,
                              std::int64_t lastTimestamp) {
    std::shared_ptr<Request> request = Manager::CreateRequest("/player/save");
    request->Form().AddField("data", document);
    request->Form().AddField("timestamp", std::to_string(timestamp));
    request->Form().AddField("lastTimestamp", std::to_string(lastTimestamp));
    addDeviceId(*request);
    Manager::StartAsyncRequest(
        std::move(request), [](Response& response) {
            // Runs before the profile hears of the success, so a save started from there finds the
            // clearing done. The failure path does not clear.
            clearDeviceId();
            ProfileInfo::SaveSucceeded(Answer(response));
        },
        [](Response& response) { ProfileInfo::SaveFailed(Answer(response)); });
}

}  // namespace Http
