#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/SocialSdk.h"
#include "game/core/bus/EventInfo.h"

// Opens the hangar page that the app link of the social network's SDK names when the application was
// started from one. The link is asked for once the first hangar scene is active and its controller has
// started; the component answers one link in its life.
class DeepLinks : public engine::Script {
public:
    // The voice event that greets the special offers.
    static constexpr int32_t OFFERS_ENTER_VOICE = 51;

    DeepLinks();

    // By the link's host.
    const std::map<std::string, std::function<void()>>& Actions() const { return actions; }
    bool LinkProcessed() const { return linkProcessed; }

    // The host of a link ("sales" of "deepreign://sales/summer"), lower-cased; empty when the text is no
    // absolute link.
    static std::string UriHost(const std::string& url);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* current);
    void OnHangarInit(EventInfo_SimpleEvent& info);
    void RequestAppLink();
    void OnAppLink(const engine::sdk::SocialSdk::AppLinkResult& result);

    std::map<std::string, std::function<void()>> actions;
    bool linkProcessed = false;
};
