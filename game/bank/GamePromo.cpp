/*
 * Holds the promotion table as JSON text and turns it into GamePromo values. BuiltInTable parses
 * the text and hands each object row to FromDictionary, which reads the plain fields through Text
 * and the web pages one by one. Bad data costs as little as possible: a field turns empty, a web
 * page is left out, an id becomes Undefined, and only a table that does not parse gives an empty
 * list. Nothing is cached, so each call parses the text again and returns a list of its own.
 */
#include "game/bank/GamePromo.h"

#include <optional>
#include <string>

#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/text/EnumText.h"
#include "game/core/text/StringFormat.h"

namespace {

// The titles of the family with their stores and pages; the running title's own row is never shown.
constexpr const char* PROMOS = R"({"promos": [
 {"id": "NovaRidge", "serverId": "novaridge", "texture": "MoreGamesPromos/novaridge", "googleBundleId": "com.novaridge.game",
  "amazonBundleId": "com.novaridge.game.amazon", "displayName": "Nova Ridge", "wsaPdpId": "9NOVARIDGE01",
  "iosId": "id100000016", "iosScheme": "novaridge://", "macId": "id200000016",
  "webUrls": {"Facebook": "https://apps.facebook.com/novaridge", "Vkontakte": "https://vk.com/novaridge"}},
 {"id": "RotorQuarrel", "serverId": "rotorquarrel", "texture": "MoreGamesPromos/rotorquarrel",
  "googleBundleId": "com.rotorquarrel.game", "amazonBundleId": "com.rotorquarrel.game.amazon",
  "displayName": "Rotor Quarrel", "wsaPdpId": "9ROTORQUARREL", "iosId": "id116777216", "iosScheme": "rotorquarrel://",
  "macId": "id216777216", "webUrls": {"Facebook": "https://apps.facebook.com/rotorquarrel"}},
 {"id": "CinderVale", "serverId": "cindervale", "texture": "MoreGamesPromos/cindervale", "googleBundleId": "com.cindervale.game",
  "amazonBundleId": "com.cindervale.game.amazon", "displayName": "Cinder Vale", "wsaPdpId": "9CINDERVALE01",
  "iosId": "id100000001", "iosScheme": "cindervale://", "macId": "",
  "webUrls": {"Facebook": "https://apps.facebook.com/cindervale", "Vkontakte": "https://vk.com/cindervale",
              "Odnoklassniki": "https://ok.ru/game/cindervale", "Mail": "https://my.mail.ru/apps/cindervale"}},
 {"id": "Velmora", "serverId": "velmora", "texture": "MoreGamesPromos/velmora", "googleBundleId": "com.velmora.game",
  "amazonBundleId": "com.velmora.game.amazon", "displayName": "Velmora", "wsaPdpId": "", "iosId": "id100000002",
  "iosScheme": "velmora://", "macId": "", "webUrls": {"Vkontakte": "https://vk.com/velmora"}},
 {"id": "GrimHammer", "serverId": "grimhammer", "texture": "MoreGamesPromos/grimhammer", "googleBundleId": "com.grimhammer.game",
  "amazonBundleId": "com.grimhammer.game.amazon", "displayName": "Grim Hammer", "wsaPdpId": "9GRIMHAMMER01",
  "iosId": "id100000004", "iosScheme": "grimhammer://", "macId": "id200000004",
  "webUrls": {"Facebook": "https://apps.facebook.com/grimhammer"}},
 {"id": "SkyLancer", "serverId": "skylancer", "texture": "MoreGamesPromos/skylancer", "googleBundleId": "com.skylancer.game",
  "amazonBundleId": "com.skylancer.game.amazon", "displayName": "Sky Lancer", "wsaPdpId": "", "iosId": "id100000008",
  "iosScheme": "skylancer://", "macId": "", "webUrls": {"Odnoklassniki": "https://ok.ru/game/skylancer"}},
 {"id": "DeepReign", "serverId": "deepreign", "texture": "MoreGamesPromos/deepreign", "googleBundleId": "com.deepreign.game",
  "amazonBundleId": "com.deepreign.game.amazon", "displayName": "Deep Reign", "wsaPdpId": "9DEEPREIGN001",
  "iosId": "id100000032", "iosScheme": "deepreign://", "macId": "id200000032",
  "webUrls": {"Facebook": "https://apps.facebook.com/deepreign"}},
 {"id": "BeastQuarrels", "serverId": "beastquarrels", "texture": "MoreGamesPromos/beastquarrels",
  "googleBundleId": "com.beastquarrels.game", "amazonBundleId": "com.beastquarrels.game.amazon",
  "displayName": "Beast Quarrels", "wsaPdpId": "", "iosId": "id100000128", "iosScheme": "beastquarrels://", "macId": "",
  "webUrls": {"Mail": "https://my.mail.ru/apps/beastquarrels"}},
 {"id": "JollyGrove", "serverId": "jollygrove", "texture": "MoreGamesPromos/jollygrove", "googleBundleId": "com.jollygrove.game",
  "amazonBundleId": "com.jollygrove.game.amazon", "displayName": "Jolly Grove", "wsaPdpId": "", "iosId": "id100000256",
  "iosScheme": "jollygrove://", "macId": "", "webUrls": {"Facebook": "https://apps.facebook.com/jollygrove"}},
 {"id": "HoverLance", "serverId": "hoverlance", "texture": "MoreGamesPromos/hoverlance", "googleBundleId": "com.hoverlance.game",
  "displayName": "Hover Lance", "wsaPdpId": "", "iosId": "id100000512", "iosScheme": "hoverlance://", "macId": "",
  "webUrls": {}},
 {"id": "OrbitLynx", "serverId": "orbitlynx", "texture": "MoreGamesPromos/orbitlynx", "googleBundleId": "com.orbitlynx.game",
  "amazonBundleId": "com.orbitlynx.game.amazon", "displayName": "Orbit Lynx", "wsaPdpId": "9ORBITLYNX001",
  "iosId": "id100004096", "iosScheme": "orbitlynx://", "macId": "id200004096",
  "webUrls": {"Vkontakte": "https://vk.com/orbitlynx"}},
 {"id": "RumbleDash", "serverId": "rumbledash", "texture": "MoreGamesPromos/rumbledash", "googleBundleId": "com.rumbledash.game",
  "amazonBundleId": "com.rumbledash.game.amazon", "displayName": "Rumble Dash", "wsaPdpId": "", "iosId": "id100065536",
  "iosScheme": "rumbledash://", "macId": "", "webUrls": {"Facebook": "https://apps.facebook.com/rumbledash"}},
 {"id": "CloudDuelist", "serverId": "cloudduelist", "texture": "MoreGamesPromos/cloudduelist",
  "googleBundleId": "com.cloudduelist.game", "displayName": "Cloud Duelist", "wsaPdpId": "", "iosId": "id101048576",
  "iosScheme": "cloudduelist://", "macId": "", "webUrls": {"Odnoklassniki": "https://ok.ru/game/cloudduelist"}}
]})";

// Reads an optional string field. A missing key and a value of another type both give an empty
// string without a log, so a caller can't tell them from a field written as "". Two rows of the
// table have no "amazonBundleId", for example, and their AmazonBundleId ends up just like a
// "macId" that is given as "".
std::string Text(const core::JsonNode& row, const char* key) {
    const auto found = row.find(key);
    // The order of the tests matters: the iterator may be read only after it is known not to be
    // the end, and get<std::string>() throws on a value that is not a string.
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// Makes a promo from whatever the row offers and never rejects the row: even with a bad id the
// remaining fields are read and the promo is returned. Callers that need a known title have to
// look at GameId.
GamePromo GamePromo::FromDictionary(const core::JsonNode& row) {
    GamePromo promo;
    const std::optional<Game> game = core::ParseEnumText<Game>(Text(row, "id"), true);
    // Parsing alone is not enough. A value that parses but has no enumerator name is treated like
    // text that does not parse at all, so GameId holds either a named title or the Undefined it
    // starts with.
    if (game && !engine::FindEnumName(*game).empty()) {
        promo.GameId = *game;
    } else {
        // Only the log is written here, since GameId already is Undefined. The message takes
        // "GameId" for {0} and the name of the Undefined enumerator for {1}.
        engine::Debug::LogError(
            core::Format("Incorrect {0} was passed, please use {1} for games from other projects.", "GameId",
                         engine::EnumName(Game::Undefined)));
    }
    promo.ServerId = Text(row, "serverId");
    promo.Texture = Text(row, "texture");
    promo.GoogleBundleId = Text(row, "googleBundleId");
    promo.AmazonBundleId = Text(row, "amazonBundleId");
    promo.Name = Text(row, "displayName");
    promo.WsaPdpId = Text(row, "wsaPdpId");
    promo.IosId = Text(row, "iosId");
    promo.IosScheme = Text(row, "iosScheme");
    promo.MacId = Text(row, "macId");
    // The pages are optional: without "webUrls", or with something other than an object there, the
    // map stays empty. A pair is kept when its key parses as a SocialPlatform and its value is a
    // string; other pairs are skipped without a log, so a misspelt network shows up only as a
    // missing page. The map sorts by platform value, so the order in the table is lost.
    const auto urls = row.find("webUrls");
    if (urls != row.end() && urls->is_object())
        for (const auto& [network, url] : urls->items())
            if (const std::optional<SocialPlatform> platform = engine::EnumParse<SocialPlatform>(network);
                platform && url.is_string())
                promo.webUrls[*platform] = url.get<std::string>();
    return promo;
}

// Applies no filter by title, so leaving a title out is up to the caller.
std::vector<GamePromo> GamePromo::BuiltInTable() {
    core::JsonNode table;
    std::string error;
    std::vector<GamePromo> promos;
    // A table that fails to parse is logged with the parser's message, and the caller gets an
    // empty list instead of an exception.
    if (!core::ParseJson(PROMOS, table, error)) {
        engine::Debug::LogError("The built-in promotion table does not read: " + error);
        return promos;
    }
    // Entries that are not objects are skipped, since FromDictionary looks its fields up by key.
    // The others are appended as they come, which keeps the table's order.
    for (const core::JsonNode& row : table["promos"])
        if (row.is_object())
            promos.push_back(FromDictionary(row));
    return promos;
}
