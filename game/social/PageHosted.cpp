#include "game/social/PageHosted.h"

#include "engine/assets/ImageConversion.h"
#include "engine/assets/Texture2D.h"
#include "engine/object/Script.h"
#include "game/core/json/Json.h"
#include "game/core/tools/MiscTools.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"

namespace PageHosted {

std::string Text(const core::JsonNode& value) {
    return value.is_string() ? value.get<std::string>() : core::WriteJson(value);
}

JsonPrefs Answer(const std::string& text) {
    auto tree = std::make_shared<core::JsonNode>();
    std::string error;
    if (!core::ParseJson(text, *tree, error))
        tree.reset();
    return JsonPrefs(std::move(tree));
}

void PostPicture(engine::Script* owner, const char* path, const std::optional<std::string>& uploadUrl,
                 const engine::Texture2D* picture, std::function<void(bool success, const std::string& text)> done) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(path);
    if (uploadUrl)
        request->Form().AddField("uploadUrl", *uploadUrl);
    const std::string jpeg = picture ? engine::ImageConversion::EncodeToJPG(*picture) : std::string();
    request->Form().AddField("image", MiscTools::Base64Encode(jpeg));
    auto shared = std::make_shared<std::function<void(bool, const std::string&)>>(std::move(done));
    Http::Manager::StartAsyncRequest(
        request,
        Http::ResponseCallback::Owned(owner, [shared](Http::Response& response) { (*shared)(true, response.text()); }),
        Http::ResponseCallback::Owned(owner, [shared](Http::Response& response) {
            (*shared)(false, response.text());
        }));
}

}  // namespace PageHosted
