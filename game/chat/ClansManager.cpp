/*
 * Sends the player to the clan pages of the web site and keeps the profile's clan in step with its
 * clan data. The opening methods choose a route and pass it to Open, which raises isSiteOpened_
 * before the browser is started; the next regained focus takes the flag down and saves the
 * profile. Apart from that, the two events subscribed between Awake and OnDestroy rebuild the clan
 * from ProfileInfo::clanInfoDict.
 */
#include "game/chat/ClansManager.h"

#include <memory>

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"

ENGINE_REGISTER_COMPONENT(ClansManager, "ClansManager");

namespace {
constexpr core::InstanceSlot<ClansManager> instance{};
}  // namespace

ClansManager* ClansManager::Instance() {
    return instance.get();
}

void ClansManager::Awake() {
    instance.Take(this);
    Dispatcher::Subscribe<EventId::AfterHangarInit, &ClansManager::UpdateClan>(this, 3);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &ClansManager::UpdateClan>(this, 3);
}

void ClansManager::OnDestroy() {
    // Event and handler must match the pair subscribed in Awake; a pair changed on one side alone
    // would leave a handler bound to a destroyed object.
    Dispatcher::Unsubscribe<EventId::AfterHangarInit, &ClansManager::UpdateClan>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &ClansManager::UpdateClan>(this);
    instance.Release(this);
}

std::optional<HV::Models::Clan> ClansManager::ClanOf(const core::JsonNode& clanInfo) {
    if (!clanInfo.is_object() || clanInfo.empty())
        return std::nullopt;
    // The node is copied into shared ownership, so the JsonPrefs does not depend on the caller's
    // dictionary staying alive.
    return HV::Models::Clan::Create(JsonPrefs(std::make_shared<const core::JsonNode>(clanInfo)));
}

void ClansManager::UpdateClan(EventInfo_SimpleEvent&) {
    ProfileInfo::SetClan(ClanOf(ProfileInfo::clanInfoDict));
}

void ClansManager::OnApplicationFocus(bool focused) {
    if (!focused || !isSiteOpened_)
        return;
    // Lowered before the save, so one visit to the site leads to one save and later focus changes
    // do nothing.
    isSiteOpened_ = false;
    ProfileInfo::SaveToServer();
}

void ClansManager::OpenAccountManagementWebPageStatic() {
    if (ClansManager* manager = Instance())
        manager->Open(Route(ClanPage::Statistics));
}

void ClansManager::OpenAccountManagementWebPage(engine::GameObject*) {
    OpenAccountManagementWebPageStatic();
}

const char* ClansManager::Route(ClanPage page) {
    switch (page) {
        case ClanPage::Info:
            return "/public/profile/myClan";
        case ClanPage::Search:
            return "/public/profile/searchClans";
        case ClanPage::Statistics:
            return "/public/profile/";
        case ClanPage::Contribution:
            return "/public/profile/contribution";
    }
    // Reached by a value that is no enumerator, such as 3.
    return "/public/profile/";
}

std::string ClansManager::EncodePathSegment(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // A plain char may be signed; the unsigned value keeps byte >> 4 between 0 and 15 as an
        // index into digits. A space (0x20) becomes %20, a slash %2F, and a two-byte UTF-8 letter
        // such as C3 A9 becomes %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                           byte == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

std::string ClansManager::ParticularClanRoute(const HV::Models::Clan& clan) {
    return std::string(Route(ClanPage::Search)) + "/" + EncodePathSegment(clan.name);
}

void ClansManager::OpenClansWebPage() {
    Open(Route(ProfileInfo::Clan() != nullptr ? ClanPage::Info : ClanPage::Search));
}

void ClansManager::OpenParticularClanWebPage(const HV::Models::Clan& clan) {
    Open(ParticularClanRoute(clan));
}

void ClansManager::Open(const std::string& route) {
    isSiteOpened_ = true;
    engine::Debug::Log("[ClansManager] The web page " + route + " opens in the browser.");
    // The server's address goes in front and the session behind it.
    Http::Manager::OpenURL(route);
}
