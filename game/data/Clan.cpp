/*
 * Builds a clan from the server's preferences and defines when two clans are equal. Equality and
 * the hash work on the same nine fields.
 */
#include "game/data/Clan.h"

#include <functional>
#include <tuple>

#include "game/core/text/EnumText.h"
#include "game/core/json/JsonPrefs.h"

namespace HV::Models {

Clan Clan::Create(const JsonPrefs& prefs) {
    Clan clan;
    clan.id = prefs.ValueInt("id");
    clan.name = prefs.ValueString("name");
    clan.slogan = prefs.ValueString("slogan");
    clan.place = prefs.ValueInt("place");
    clan.score = prefs.ValueInt("score");
    clan.membersCount = prefs.ValueInt("membersCount");
    clan.image = prefs.ValueString("image");
    clan.league = static_cast<HV::Models::League>(prefs.ValueInt("league"));
    clan.lastLeague = static_cast<HV::Models::League>(prefs.ValueInt("lastLeague"));
    // The flag makes the match ignore letter case; text that names no rank becomes None.
    clan.playerRank = core::ParseEnumText<Rank>(prefs.ValueString("rank"), true).value_or(Rank::None);
    return clan;
}

// Equal clans must have equal hashes, so a field added here must also be compared in operator==.
size_t Clan::GetHashCode() const {
    size_t hash = 17;
    auto mix = [&](size_t value) { hash = hash * 31 + value; };
    mix(std::hash<int32_t>{}(id));
    mix(std::hash<std::string>{}(name));
    mix(std::hash<std::string>{}(slogan));
    mix(std::hash<std::string>{}(image));
    mix(std::hash<int32_t>{}(place));
    mix(std::hash<int32_t>{}(score));
    mix(std::hash<int32_t>{}(membersCount));
    mix(static_cast<size_t>(league));
    mix(static_cast<size_t>(lastLeague));
    return hash;
}

bool operator==(const Clan& a, const Clan& b) {
    // std::tie gathers references, so the strings are compared without being copied.
    auto fields = [](const Clan& c) {
        return std::tie(c.id, c.name, c.slogan, c.image, c.place, c.score, c.membersCount, c.league,
                        c.lastLeague);
    };
    return fields(a) == fields(b);
}

}  // namespace HV::Models
