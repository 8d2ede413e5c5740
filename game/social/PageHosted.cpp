#include "game/social/PageHosted.h"

#include "engine/assets/JpegWriter.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Debug.h"
#include "engine/object/Script.h"
#include "engine/sdk/PageScript.h"
#include "game/social/CallbackPool.h"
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

void AskFriends(CallbackPool& pool, std::function<void(core::JsonNode friends)> done) {
    ::Callback* callback = pool.getCallback(CallbackType::DISPOSABLE);
    if (!callback)
        return;
    callback->action = [done = std::move(done)](const core::JsonNode& object, ::Callback&) {
        core::JsonNode list = core::JsonNode::array();
        if (object.is_array())
            for (const core::JsonNode& entry : object)
                if (entry.is_object() && entry.contains("uid"))
                    list.push_back(entry);
        done(std::move(list));
    };
    engine::sdk::PageScript::CallFunction("GetFriendsAppUsers", "{}", callback->id());
}

std::vector<std::string> Uids(const core::JsonNode& friends) {
    std::vector<std::string> ids;
    for (const core::JsonNode& entry : friends)
        ids.push_back(Text(entry["uid"]));
    return ids;
}

void PostPicture(engine::Script* owner, const char* path, const std::optional<std::string>& uploadUrl,
                 const engine::Texture2D* picture, std::function<void(bool success, const std::string& text)> done) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(path);
    if (uploadUrl)
        request->Form().AddField("uploadUrl", *uploadUrl);
    std::string error;
    const std::optional<std::string> jpeg =
        picture ? engine::EncodeToJPG(*picture, 75, error) : std::optional<std::string>();
    if (picture && !jpeg)
        engine::Debug::LogError("The picture for " + std::string(path) + " is lost: " + error);
    request->Form().AddField("image", MiscTools::Base64Encode(jpeg.value_or("")));
    auto shared = std::make_shared<std::function<void(bool, const std::string&)>>(std::move(done));
    Http::Manager::StartAsyncRequest(
        request,
        Http::ResponseCallback::Owned(owner, [shared](Http::Response& response) { (*shared)(true, response.text()); }),
        Http::ResponseCallback::Owned(owner, [shared](Http::Response& response) {
            (*shared)(false, response.text());
        }));
}

}  // namespace PageHosted
