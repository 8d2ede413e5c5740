#include "tools/gameserver/BattleStore.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace gameserver {
namespace {

constexpr std::array<std::string_view, 9> recordPaths{
    "/battle/begin",
    "/battle/kill",
    "/battle/death",
    "/battle/useConsumable",
    "/battle/buyBonus",
    "/battle/buyProlongation",
    "/battle/buyHastenRespawn",
    "/battle/takeItem",
    "/battle/end",
};
constexpr std::string_view endPath = "/battle/end";

std::optional<BattleStore::Json> ParseObject(const std::string& text) {
    BattleStore::Json parsed = BattleStore::Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

std::int64_t Whole(const BattleStore::Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

}  // namespace

std::optional<std::int64_t> BattleStore::Start(const std::string& document, std::string& error) {
    std::optional<Json> start = ParseObject(document);
    if (!start) {
        error = "the start document is not a JSON object";
        return std::nullopt;
    }
    if (battles_.size() == battlesKept)
        battles_.erase(battles_.begin());
    battles_.push_back({nextId_, std::move(*start), {}, false});
    return nextId_++;
}

std::optional<BattleStore::Json> BattleStore::Events(std::int64_t battleId,
                                                     const std::vector<std::string>& texts,
                                                     std::string& error) {
    const auto battle = std::find_if(battles_.begin(), battles_.end(),
                                     [battleId](const StoredBattle& b) { return b.battleId == battleId; });
    if (battle == battles_.end()) {
        error = "no battle " + std::to_string(battleId);
        return std::nullopt;
    }
    if (texts.empty() || texts.size() > recordsPerBatch) {
        error = "a batch holds 1 to " + std::to_string(recordsPerBatch) + " records";
        return std::nullopt;
    }
    std::vector<Json> taken;
    std::optional<Json> end;
    for (const std::string& text : texts) {
        std::optional<Json> record = text.size() <= recordBytes ? ParseObject(text) : std::nullopt;
        const bool known =
            record && record->contains("eventId") && (*record)["eventId"].is_number_unsigned() &&
            record->contains("path") && (*record)["path"].is_string() &&
            std::find(recordPaths.begin(), recordPaths.end(), (*record)["path"].get<std::string>()) !=
                recordPaths.end();
        if (!known) {
            error = "a record is not an object with a known \"path\" and a whole \"eventId\"";
            return std::nullopt;
        }
        const auto number = (*record)["eventId"].get<std::uint64_t>();
        const std::size_t next = battle->records.size() + taken.size();
        if (number < battle->records.size()) {
            if (battle->records[number] != *record) {
                error = "event " + std::to_string(number) + " was stored with other content";
                return std::nullopt;
            }
        } else if (number == next && !battle->ended) {
            if (next == recordsPerBattle) {
                error = "the battle holds " + std::to_string(recordsPerBattle) + " records";
                return std::nullopt;
            }
            taken.push_back(*record);
        } else {
            error = "event " + std::to_string(number) + " does not follow event " + std::to_string(next) +
                    (battle->ended ? " of an ended battle" : "");
            return std::nullopt;
        }
        if ((*record)["path"] == endPath)
            end = *record;
    }
    for (Json& record : taken)
        battle->records.push_back(std::move(record));
    if (!end)
        return Json::object();
    battle->ended = true;
    return Result(*battle, *end);
}

BattleStore::Json BattleStore::Result(const StoredBattle& battle, const Json& end) {
    std::int64_t frags = 0;
    std::int64_t deaths = 0;
    for (const Json& record : battle.records) {
        frags += record.value("path", "") == "/battle/kill" ? 1 : 0;
        deaths += record.value("path", "") == "/battle/death" ? 1 : 0;
    }
    const Json stats = end.contains("stats") && end["stats"].is_object() ? end["stats"] : Json::object();
    Json reply = {
        {"result",
         {{"place", Whole(end, "place")},
          {"isProperBattleEnd", Whole(end, "isProperBattleEnd") == 1},
          {"isEnoughPlayers", end.contains("isEnoughPlayers") && end["isEnoughPlayers"].is_boolean() &&
                                  end["isEnoughPlayers"].get<bool>()}}},
        {"stats", Json::object()},
    };
    for (const char* key :
         {"shoots", "shootsSaclos", "shootsIrcm", "hits", "hitsSaclos", "takenHits", "takenHitsSaclos",
          "givenDamage", "givenDamageSaclos", "takenDamage", "takenDamageSaclos"})
        reply["stats"][key] = Whole(stats, key);
    reply["stats"]["frags"] = frags;
    reply["stats"]["deaths"] = deaths;
    reply["stats"]["mileage"] =
        stats.contains("odometer") && stats["odometer"].is_number() ? stats["odometer"].get<double>() : 0.0;
    return reply;
}

}  // namespace gameserver
