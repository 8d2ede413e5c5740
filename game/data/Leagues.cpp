/*
 * Reads the league lists from the options and answers award questions by combining them with the
 * profile. Load fills one State, reached through engine::Live, and the accessors return references
 * into it. The award checks first compare the last league with the current one, then look up the
 * current league's entry with FirstOf and ask HasAward whether it pays anything. Before the first
 * Load both lists are none, so no award is available.
 */
#include "game/data/Leagues.h"

#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/data/Clan.h"

namespace HV::Models::Leagues {

namespace {

struct State {
    bool enabled = false;
    std::optional<std::vector<LeagueModel>> playerLeagues;
    std::optional<std::vector<LeagueModel>> clanLeagues;
};

std::optional<std::vector<LeagueModel>> ReadList(const core::JsonNode& section, const char* key) {
    const auto found = section.find(key);
    if (found == section.end() || !found->is_array())
        return std::nullopt;
    // The list comes into being with the first object, so an empty array, or one like [1, "gold"],
    // gives none and not an empty vector.
    std::optional<std::vector<LeagueModel>> models;
    for (const core::JsonNode& element : *found) {
        if (!element.is_object())
            continue;
        if (!models)
            models.emplace();
        // The dereference relies on the is_object check above: Create returns none only for null
        // or a non-object.
        models->push_back(*LeagueModel::Create(&element));
    }
    return models;
}

// An award of value 0 counts as no award, and so does a league without an entry.
bool HasAward(const LeagueModel* model) {
    return model != nullptr && model->award && model->award->value != 0;
}

}  // namespace

// The pointer refers into the given vector, so a pointer into the loaded lists must not be kept
// across a Load, which replaces them.
const LeagueModel* FirstOf(const std::optional<std::vector<LeagueModel>>& models, League league) {
    if (!models)
        return nullptr;
    for (const LeagueModel& model : *models) {
        if (model.league == league)
            return &model;
    }
    return nullptr;
}

std::optional<LeagueModel> LeagueModel::Create(const core::JsonNode* dictionary) {
    if (dictionary == nullptr || !dictionary->is_object())
        return std::nullopt;
    LeagueModel model;
    model.league = CollectionExtensions::ExtractOrDefault(*dictionary, "league", League::None);
    model.minExperience = CollectionExtensions::ExtractOrDefault<uint64_t>(*dictionary, "minExperience", 0);
    model.maxExperience = CollectionExtensions::ExtractOrDefault<uint64_t>(*dictionary, "maxExperience", 0);
    const auto award = dictionary->find("award");
    if (award != dictionary->end() && award->is_object()) {
        model.award = ProfileInfo::Price(
            CollectionExtensions::ExtractOrDefault<int32_t>(*award, "value", 0),
            CollectionExtensions::ExtractOrDefault(*award, "currency", ProfileInfo::PriceCurrency::Silver));
    }
    return model;
}

std::string LeagueModel::ToString() const {
    // Stays JSON null when the model has no award, so the "award" key is written either way.
    core::JsonNode award = nullptr;
    if (this->award)
        award = {{"value", this->award->value}, {"currency", engine::EnumName(this->award->currency)}};
    return core::WriteJson(core::JsonNode{{"league", engine::EnumName(league)},
                                          {"minExperience", minExperience},
                                          {"maxExperience", maxExperience},
                                          {"award", std::move(award)}});
}

bool Enabled() {
    return engine::Live<State>().enabled;
}

const std::optional<std::vector<LeagueModel>>& PlayerLeagues() {
    return engine::Live<State>().playerLeagues;
}

const std::optional<std::vector<LeagueModel>>& ClanLeagues() {
    return engine::Live<State>().clanLeagues;
}

void Load(const core::JsonNode* section) {
    if (section == nullptr)
        return;
    State& state = engine::Live<State>();
    state.enabled =
        section->is_object() && CollectionExtensions::ExtractOrDefault(*section, "isEnabled", false);
    // A section that is not an object is read as an empty one, which clears both lists; only a
    // null pointer leaves them as they were.
    const core::JsonNode empty = core::JsonNode::object();
    const core::JsonNode& object = section->is_object() ? *section : empty;
    state.playerLeagues = ReadList(object, "playerLeagues");
    state.clanLeagues = ReadList(object, "clanLeagues");
}

bool PlayerLeagueAwardAvailable() {
    if (ProfileInfo::Clan() != nullptr)
        return false;
    // Only a rise counts: Bronze (1) to Silver (2) goes on, while Silver to Silver or Gold to
    // Silver stops here.
    if (static_cast<int32_t>(ProfileInfo::LastLeague()) >= static_cast<int32_t>(ProfileInfo::League()))
        return false;
    return HasAward(FirstOf(PlayerLeagues(), ProfileInfo::League()));
}

bool ClanLeagueAwardAvailable() {
    const Clan* clan = ProfileInfo::Clan();
    if (clan == nullptr)
        return false;
    if (static_cast<int32_t>(clan->lastLeague) >= static_cast<int32_t>(clan->league) ||
        clan->playerRank != Clan::Rank::Commander) {
        return false;
    }
    // Only the league reached is looked up, so a rise from Bronze to Gold depends on the Gold
    // entry alone.
    return HasAward(FirstOf(ClanLeagues(), clan->league));
}

bool AnyLeagueAwardAvailable() {
    // At most one side can be true, since the player's award requires having no clan and the
    // clan's requires one.
    return PlayerLeagueAwardAvailable() || ClanLeagueAwardAvailable();
}

League CurrentPlayerOrClanLeague() {
    const Clan* clan = ProfileInfo::Clan();
    return clan != nullptr ? clan->league : ProfileInfo::League();
}

}  // namespace HV::Models::Leagues
