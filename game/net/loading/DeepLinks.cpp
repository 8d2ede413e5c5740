/*
 * Turns the link that started the application into a hangar page by looking up the link's host in
 * a table of actions. A change to the hangar scene sets it off: the SDK is asked at once when the
 * hangar controller has started, otherwise on AfterHangarInit. The answer comes back through
 * OnAppLink, which sets linkProcessed, and that flag stops later scene changes and hangar starts
 * from asking again.
 */
#include "game/net/loading/DeepLinks.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

ENGINE_REGISTER_COMPONENT(DeepLinks, "DeepLinks");

namespace {
constexpr int HANGAR_INIT_PRIORITY = 4;

// The closure owns its page name, because it stays in the action table long after this call has
// returned.
std::function<void()> OpenPage(std::string page) {
    return [page = std::move(page)] { GUIPager::SetActivePage(page, true, -1); };
}
}  // namespace

DeepLinks::DeepLinks()
    : actions{{"bank", OpenPage("Bank")},
              {"garage", OpenPage("VehicleShopWindow")},
              {"patterns", OpenPage("PatternShop")},
              {"decals", OpenPage("DecalShop")},
              {"sales", [] {
                   // The sale is checked when the link is answered, not when the table is built,
                   // so the link opens nothing outside a sale.
                   if (GameDataCatalogues::IsSaleGoing())
                       GUIPager::SetActivePage("SpecialOffersPage", true, OFFERS_ENTER_VOICE);
               }}} {}

void DeepLinks::Awake() {
    engine::SceneManager::activeSceneChanged().Add(
        engine::MakeDelegate(this, &DeepLinks::OnActiveSceneChanged));
}

void DeepLinks::OnDestroy() {
    engine::SceneManager::activeSceneChanged().Remove(
        engine::MakeDelegate(this, &DeepLinks::OnActiveSceneChanged));
    Dispatcher::Unsubscribe<EventId::AfterHangarInit>(engine::MakeDelegate(this, &DeepLinks::OnHangarInit));
}

void DeepLinks::OnActiveSceneChanged(engine::Scene*, engine::Scene*) {
    // Leaving here does not set linkProcessed, so a later scene change can still take the link.
    if (linkProcessed || !engine::sdk::SocialSdk::IsInitialized() || !GameData::IsHangarScene())
        return;
    if (HangarPage::isHangarControllerInitialized()) {
        RequestAppLink();
        return;
    }
    // Once is enough however many scene changes come before the hangar has started.
    const auto handler = engine::MakeDelegate(this, &DeepLinks::OnHangarInit);
    Dispatcher::Unsubscribe<EventId::AfterHangarInit>(handler);
    Dispatcher::Subscribe<EventId::AfterHangarInit>(handler, HANGAR_INIT_PRIORITY);
}

void DeepLinks::OnHangarInit(EventInfo_SimpleEvent&) {
    // The subscription stays after the answer, so later hangar starts arrive here too and the flag
    // turns them away.
    if (!linkProcessed)
        RequestAppLink();
}

void DeepLinks::RequestAppLink() {
    // The callback holds a Ref instead of this, because the component may be destroyed before the
    // SDK answers; the answer is then dropped.
    engine::Ref<DeepLinks> self(this);
    engine::sdk::SocialSdk::GetAppLink([self](const engine::sdk::SocialSdk::AppLinkResult& result) {
        if (DeepLinks* links = self.get())
            links->OnAppLink(result);
    });
}

void DeepLinks::OnAppLink(const engine::sdk::SocialSdk::AppLinkResult& result) {
    // Set before the link is looked at, so an empty link or an unknown host uses up the one answer
    // as well.
    linkProcessed = true;
    if (result.url.empty()) {
        engine::Debug::Log("[DeepLinks] The application was not started from an app link.");
        return;
    }
    const auto action = actions.find(UriHost(result.url));
    if (action != actions.end())
        action->second();
}

std::string DeepLinks::UriHost(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return {};
    const bool schemeValid =
        std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(schemeEnd), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
    if (!schemeValid || !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    const size_t start = schemeEnd + 3;
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // The user part goes before the port, since it may hold a colon itself: "a:b@bank:80" becomes
    // "bank:80" and then "bank".
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    if (const size_t port = authority.find(':'); port != std::string::npos)
        authority.erase(port);
    // The keys of the action table are lower case, so "Decals" has to become "decals" to be found.
    std::transform(authority.begin(), authority.end(), authority.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return authority;
}
