#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/data/Clan.h"

// Clans live on the game server and are managed on its web site: the hangar opens their pages there, and
// the player's clan follows the profile's clan data.
class ClansManager : public engine::Script {
public:
    enum class ClanPage : int32_t { Info = 0, Search = 1, Statistics = 2, Contribution = 4 };

    static ClansManager* Instance();
    static const char* Route(ClanPage page);
    // The address of a particular clan's page: the search page and the name as one path segment.
    static std::string ParticularClanRoute(const HV::Models::Clan& clan);
    // A text percent-encoded so that it stays one segment of a path.
    static std::string EncodePathSegment(std::string_view text);

    bool IsSiteOpened() const { return isSiteOpened_; }
    // The player's clan page, or the clan search without a clan.
    void OpenClansWebPage();
    void OpenParticularClanWebPage(const HV::Models::Clan& clan);
    static void OpenAccountManagementWebPageStatic();
    void OpenAccountManagementWebPage(engine::GameObject* clicked = nullptr);
    // The clan of a profile's clan dictionary: none for an empty one.
    static std::optional<HV::Models::Clan> ClanOf(const core::JsonNode& clanInfo);

    void Awake() override;
    void OnDestroy() override;
    // Back from the browser the profile is saved, so that the server's answer brings the clan's changes.
    void OnApplicationFocus(bool focused) override;

private:
    void Open(const std::string& route);
    void UpdateClan(EventInfo_SimpleEvent&);

    bool isSiteOpened_ = false;
};
