/*
 * Turns the server's options document into the static settings of GameDataOptions and GameData.
 * Simple values are described by a table of options whose keys are full paths, and a section is
 * read by taking the options with that prefix; records, lists and whole documents have readers of
 * their own. LoadServerOptions runs these readers in a fixed order and stops with false at the
 * first required section that is missing or refused, leaving what was already read in place.
 * Listeners are told only after a complete load. The remaining functions answer questions from the
 * stored values, such as bonus dividers, the ping limit and the fuel price.
 */
#include "game/data/GameDataOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Event.h"
#include "engine/rooms/RoomClient.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/DailyBonusInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameOffer.h"
#include "game/data/JsonView.h"
#include "game/data/Leagues.h"
#include "game/data/LevelUpBonus.h"
#include "game/data/OrderedMap.h"
#include "game/data/PriceMultiplier.h"
#include "game/data/RoulettItemInfo.h"
#include "game/data/VIPRenewal.h"

using core::JsonNode;
using Price = ProfileInfo::Price;

// The optional members tell "not sent as a list" apart from "sent but empty". Members that start
// as an object or an array can be walked before a document arrives, while the plain nodes start as
// null.
struct GameDataOptions::Sections {
    core::JsonNode socialGroups = JsonNode::object();
    core::JsonNode vkImagesAchievements = JsonNode::object();
    core::JsonNode vkImagesLevels = JsonNode::array();
    std::optional<core::JsonNode> vipOffersList;
    OrderedMap<std::string, bool> offerCheckboxes;
    core::JsonNode mapsList = JsonNode::array();
    core::JsonNode donateCatalogStorage = JsonNode::array();
    core::JsonNode questsOptionsDict = JsonNode::object();
    core::JsonNode broadcastMessengerSettings;
    core::JsonNode botBehaviourSettings;
    core::JsonNode crewsAndDecorationsData;
    std::optional<core::JsonNode> matchmakerRules;
    OrderedMap<std::string, core::JsonNode> adsServicesSettings;
    core::JsonNode roomServiceSettings;
    core::JsonNode leaguesSettings = JsonNode::object();
    core::JsonNode platoonSettings = JsonNode::object();
};

// The sections kept whole as documents: their type is not for the header, so their state lives here.
ENGINE_LIVE_FIELDS(GameDataOptions, Sections, socialGroups, vkImagesAchievements, vkImagesLevels,
                   vipOffersList, offerCheckboxes, mapsList, donateCatalogStorage, questsOptionsDict,
                   broadcastMessengerSettings, botBehaviourSettings, crewsAndDecorationsData, matchmakerRules,
                   adsServicesSettings, roomServiceSettings, leaguesSettings, platoonSettings);

// This table is what connects an option to the loader: an option that is not listed here is not
// touched by ReadOptions, whatever its key. The array is static, so the returned span stays valid.
std::span<const GameDataOptions::AnyOption> GameDataOptions::Options() {
    static constexpr AnyOption options[]{&helpCallsEnabled,
                                         &isFreeSandboxRespawn,
                                         &maxPlayers,
                                         &respawnTime,
                                         &minPlayersForBattleStart,
                                         &maxInactivityTime,
                                         &immortalityTime,
                                         &battleDuration,
                                         &maxPing,
                                         &maxMasterPing,
                                         &pingDetectionPeriod,
                                         &pingDetectionInterval,
                                         &bonusStartPrice,
                                         &bonusPriceIncreaseRatio,
                                         &intervalAP,
                                         &intervalCP,
                                         &timeMP,
                                         &deltaAP,
                                         &maxPingToSwitchMaster,
                                         &isDevToDevEnabled,
                                         &battleRoomLifetime,
                                         &prolongTimeAddition,
                                         &goldRushMinTime,
                                         &isProlongTimeEnabled,
                                         &isGoldRushEnabled,
                                         &prolongTimeShow,
                                         &prolongationPrice,
                                         &prolongationIncreaseRatio,
                                         &hastenPrice,
                                         &cheatTreshold,
                                         &fuelForInvite,
                                         &isAwardForRateGameEnabled,
                                         &awardForRateGame,
                                         &isBonusForSocialActivityEnabled,
                                         &awardForSocialActivity,
                                         &shellHitSyncInterval,
                                         &socialActivationReward,
                                         &changeNickPrice,
                                         &fullFuelPrice,
                                         &countryFlagsIsOn,
                                         &playerSandboxLevel,
                                         &isReconnectEnabled,
                                         &reconnectTimeout,
                                         &critDamageRatio,
                                         &normDamageRatio,
                                         &levelUpAwardCoefficientSilver,
                                         &levelUpAwardCoefficientGold,
                                         &isConsumableEnabled,
                                         &meshDamageFadeOut,
                                         &divideMobilePlayers,
                                         &speedRatio,
                                         &odometerRatio,
                                         &battleCountWithBuff,
                                         &givenDamageRatio,
                                         &takenDamageRatio,
                                         &hideScoresTillLevel,
                                         &offersEndTime,
                                         &holiday,
                                         &isBlackFriday,
                                         &isNewYear,
                                         &newbieKitsAfterBattleShowingRate,
                                         &isBotsEnabled,
                                         &botLifetime,
                                         &minBotCount,
                                         &maxBotCount,
                                         &minBotEngageDelay,
                                         &maxBotEngageDelay,
                                         &targetHumanChance,
                                         &roulettAttemptsCount,
                                         &weeklyTournamentEndTime,
                                         &chatMinAccessLevel,
                                         &chatMinComplainLevel,
                                         &chatIsComplaintsEnabled,
                                         &chatModeratorAvailableBanTime,
                                         &isTapJoyEnabled,
                                         &maxClanMembers,
                                         &allowBackgroundConnection,
                                         &localizationStamp,
                                         &isCrewsEnabled};
    return options;
}

namespace {

// The reader is picked from the type at compile time. A type other than the four tested ones ends
// up at ValueString, so a new numeric type needs a branch here.
template <class Read>
auto ReadValue(const JsonPrefs& prefs, std::string_view key, const Read& readDefault) {
    if constexpr (std::is_same_v<Read, bool>)
        return prefs.ValueBool(key, readDefault);
    else if constexpr (std::is_same_v<Read, int32_t>)
        return prefs.ValueInt(key, readDefault);
    else if constexpr (std::is_same_v<Read, int64_t>)
        return prefs.ValueLong(key, readDefault);
    else if constexpr (std::is_same_v<Read, float>)
        return prefs.ValueFloat(key, readDefault);
    else
        return prefs.ValueString(key, readDefault);
}

// `pristine` holds the values before any document.
template <class T, class Read>
void ReadOption(const JsonPrefs& prefs, const GameDataOptions::Option<T, Read>& option,
                const GameDataOptions::State& pristine) {
    // Prices are read without a default, so the result of ValuePrice replaces the old price even
    // when the document has none.
    if constexpr (std::is_same_v<T, std::optional<Price>>) {
        option = prefs.ValuePrice<Price>(option.key);
    } else {
        // The default is the option's own or, failing that, the initial value of the field, not
        // its current one. A key left out of a later document therefore returns to its initial
        // value instead of keeping what an earlier document set.
        const Read readDefault = option.readDefault.value_or(Read(pristine.*option.field));
        // Read can differ from T: the document is read as Read and the result is then converted to
        // the field's type.
        option = static_cast<T>(ReadValue(prefs, option.key, readDefault));
    }
}

// Reads every option whose key lies in the section (a path from "options", ending in '/').
void ReadOptions(const JsonPrefs& prefs, std::string_view section) {
    // A fresh State gives the initial values, unaffected by what earlier documents wrote to the
    // live one.
    const GameDataOptions::State pristine;
    for (const GameDataOptions::AnyOption& any : GameDataOptions::Options()) {
        std::visit(
            [&](const auto* option) {
                // The ending '/' matters: "Chat/" matches the keys below Chat but not those of a
                // section whose name merely begins with Chat.
                if (option->key.starts_with(section))
                    ReadOption(prefs, *option, pristine);
            },
            any.option);
    }
}

// Opens a group of the view for one scope.
class Group {
public:
    // Between construction and destruction keys are relative to the named group. The destructor
    // closes it on early returns too, so a failed reader does not leave the view inside its
    // section.
    Group(JsonPrefs& prefs, std::string_view name) : prefs(prefs) { prefs.BeginGroup(name); }
    ~Group() { prefs.EndGroup(); }
    // A copy would end the same group twice.
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

private:
    JsonPrefs& prefs;
};

// Returns true when the section is absent, so callers leave with false on true. It reports the
// problem itself, and callers need no log line of their own.
bool MissingSection(const JsonPrefs& prefs, std::string_view section, std::string_view message) {
    if (prefs.Contains(section))
        return false;
    engine::Debug::LogError(message);
    return true;
}

// The node at the key, copied; null when there is none.
JsonNode Copy(const JsonPrefs& prefs, std::string_view key) {
    const JsonNode* node = prefs.Value(key);
    return node ? *node : JsonNode();
}

// The magnitude, with the one negative int that has none kept at the largest.
int32_t Magnitude(int32_t value) {
    // std::abs of -2147483648 does not fit an int and is undefined, so that value becomes
    // 2147483647. Others behave as usual: -5 gives 5.
    return value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                        : std::abs(value);
}

void ReadGameModes(const JsonPrefs& prefs) {
    using GameMode = GameData::GameMode;
    // The list is rebuilt for each document, so a mode that is no longer sent disappears.
    GameData::gameModes->clear();
    if (const JsonNode* modes = prefs.ValueObjectDict("gameModes", nullptr)) {
        for (const auto& member : modes->items()) {
            std::optional<GameMode> mode = engine::EnumParse<GameMode>(member.key());
            // A key counts when it names a known mode and its value is true; unknown names are
            // passed over without an error.
            if (!mode || *mode == GameMode::Unknown ||
                !CollectionExtensions::ExtractOrDefault(*modes, member.key(), false))
                continue;
            // Two keys that parse to the same mode add it once.
            if (std::find(GameData::gameModes->begin(), GameData::gameModes->end(), *mode) ==
                GameData::gameModes->end())
                GameData::gameModes->push_back(*mode);
        }
    }
    // After this the list has at least one mode, even if the document has no gameModes or switches
    // them all off.
    if (GameData::gameModes->empty())
        GameData::gameModes->push_back(GameMode::Deathmatch);
}

void ReadGameDataSection(JsonPrefs& prefs) {
    // Option keys are paths from the root, so this has to run before the group is opened; inside
    // it the same keys would be looked up below GameData.
    ReadOptions(prefs, "GameData/");
    // A negative sign on these five values is dropped instead of being refused, so -3 works like
    // 3.
    GameData::intervalAP = std::fabs(GameData::intervalAP);
    GameData::intervalCP = std::fabs(GameData::intervalCP);
    GameData::timeMP = std::fabs(GameData::timeMP);
    GameData::deltaAP = Magnitude(GameData::deltaAP);
    GameData::maxPingToSwitchMaster = Magnitude(GameData::maxPingToSwitchMaster);
    // The flag was set by ReadOptions just above, so this check must follow it. The callback is
    // optional, and nothing here turns the page back on.
    if (!GameData::isConsumableEnabled && GameData::disableDynamicPage)
        GameData::disableDynamicPage("ConsumablesPage");

    Group group(prefs, "GameData");
    // Without this section the earlier multipliers and their switch stay in force.
    if (prefs.Contains("PricesMultipliers")) {
        GameData::isPriceMultiplierEnabled = prefs.ValueBool("PricesMultipliers/isEnabled", false);
        std::vector<PriceMultiplier> multipliers;
        for (const JsonNode& band : prefs.ValueObjectList("PricesMultipliers/groups"))
            multipliers.emplace_back(band);
        // The list is built aside and moved in when complete, so the old bands are replaced as a
        // whole and not added to.
        GameData::priceMultipliers = std::move(multipliers);
    }
    ReadGameModes(prefs);
}

// Returns false on a repeated tankGroupDelta, which ends the whole load. The chances are written
// directly and stay changed in that case, while the amounts are put in place only at the end.
bool ReadBonusesData(JsonPrefs& prefs) {
    Group group(prefs, "BonusesData");
    GameData::BonusChances& chances = GameData::BonusChancesData();
    // The default is the current value, so a missing chance keeps what is in force. The options in
    // the table differ: they go back to their initial value.
    chances.minPlayersForSpawn = prefs.ValueInt("minPlayersForBonusesSpawn", chances.minPlayersForSpawn);
    chances.goldChance = prefs.ValueInt("goldChance", chances.goldChance);
    chances.goldChanceMin = prefs.ValueInt("goldChanceMin", chances.goldChanceMin);
    chances.silverChance = prefs.ValueInt("silverChance", chances.silverChance);
    chances.experienceChance = prefs.ValueInt("experienceChance", chances.experienceChance);

    GameData::BonusAmounts amounts;
    for (const JsonNode& divider : prefs.ValueObjectList("amountDividers")) {
        // A record without a delta counts as delta 0, so two of them, or one beside an explicit 0,
        // collide.
        const int32_t delta = JsonView(divider).ValueInt("tankGroupDelta", 0);
        // try_emplace leaves the first divider in place and reports the second through its flag,
        // which is how the duplicate is found.
        if (!amounts.dividers.try_emplace(delta, divider).second) {
            engine::Debug::LogError(core::Format(
                "tankGroupDelta {0} occurs twice in 'BonusesData/amountDividers' of options from server",
                delta));
            return false;
        }
    }
    // With both coefficients at 1 the random range shrinks to a single value.
    amounts.minRandomCoefficient = prefs.ValueFloat("silverRandCoeffMin", 1);
    amounts.maxRandomCoefficient = prefs.ValueFloat("silverRandCoeffMax", 1);
    GameData::SetBonusAmountsData(std::move(amounts));
    return true;
}

void ReadHangarController(const JsonPrefs& prefs) {
    if (!prefs.Contains("HangarController"))
        return;
    ReadOptions(prefs, "HangarController/");
    // Refuelling divides by this time, so a missing or non-positive value keeps the one in force.
    const int32_t refuelling = prefs.ValueInt("HangarController/refuellingTime", 0);
    // The value 0 stands for a missing key as well as for a sent 0. The second check separates
    // them, so that the warning appears only when the server did send something.
    if (refuelling > 0)
        GameData::refuellingTime = refuelling;
    else if (prefs.Contains("HangarController/refuellingTime"))
        engine::Debug::LogWarning(core::Format("refuellingTime {0} is not positive; keeping {1}", refuelling,
                                               GameData::refuellingTime));
}

void ReadSocialSettings(const JsonPrefs& prefs) {
    GameData::socialGroups = prefs.ValueObjectDict("SocialSettings/groups");
    GameData::vkImagesAchievements = prefs.ValueObjectDict("SocialSettings/vkImages/achievements");
    GameData::vkImagesLevels = prefs.ValueObjectList("SocialSettings/vkImages/levels");
}

// Without the section the checkboxes, the VIP list and the options below it stay as they were.
void ReadDiscountOfferItems(JsonPrefs& prefs) {
    if (!prefs.Contains("DiscountOfferItems"))
        return;
    ReadOptions(prefs, "DiscountOfferItems/");
    Group group(prefs, "DiscountOfferItems");
    // The pointer form tells a missing list from an empty one: null clears vipOffersList, while []
    // stores an empty array. LoadServerOptions later passes this on to LoadOffers.
    const JsonNode* vipOffers = prefs.ValueObjectList("VIPOffers", nullptr);
    GameData::vipOffersList = vipOffers ? std::optional<JsonNode>(*vipOffers) : std::nullopt;
    for (const auto& member : prefs.ValueObjectDict("/").items()) {
        // Other members, such as the offer lists, are not booleans and are passed over. Flags are
        // merged by name, so one that is not sent keeps its earlier value.
        if (member.value().is_boolean())
            GameData::offerCheckboxes->insert_or_assign(member.key(), member.value().get<bool>());
    }
}

void ReadBotSettings(JsonPrefs& prefs) {
    ReadOptions(prefs, "BotSettings/");
    // The games are combined as flags, so the test holds for each of those named. For the others
    // the whole-section copy is not made, and the options above are read all the same.
    if (GameData::IsGame(Game::RotorQuarrel | Game::HoverLance | Game::JollyGrove | Game::BeastQuarrels |
                         Game::DeepReign | Game::NovaRidge)) {
        GameData::botBehaviourSettings = Copy(prefs, "BotSettings");
    }
}

// Works on a copy of the section because the loaders take out the parts they consume. What is left
// at the end is stored for crews and decorations.
bool ReadTanksData(const JsonPrefs& prefs) {
    JsonNode tanksData = prefs.ValueObjectDict("TanksData");
    GameData::LoadVehicleInfos(tanksData, prefs);
    GameData::LoadModuleInfos(tanksData);
    GameData::LoadPatternInfos(tanksData, prefs);
    GameData::LoadDecalInfos(tanksData, prefs);
    // The checks run in this order and stop at the first failure, so later catalogues are not
    // loaded after it, and the rest of the data is not stored.
    if (!GameData::LoadConsumableInfos(tanksData) || !GameData::LoadConsumableKitInfos(tanksData, prefs) ||
        !GameData::LoadNonConsumableInfos(tanksData)) {
        return false;
    }
    // The hook is optional. It has to run before tanksData is moved away at the end.
    if (GameDataOptions::readCrews)
        GameDataOptions::readCrews(tanksData);
    GameData::LoadCrewOffersInfos(prefs);
    if (GameData::readDecorations) {
        // An empty result keeps the decorations already loaded.
        if (auto decorations = GameData::readDecorations(tanksData, prefs))
            GameData::decorationInfos = std::move(*decorations);
    }
    GameData::LoadDecorationOffersInfos(prefs);
    // Must stay last: the readers above use tanksData, and after the move its content is gone.
    GameData::crewsAndDecorationsData = std::move(tanksData);
    return true;
}

// Builds one Record per list element in the order sent, so Record must be constructible from a
// JsonNode.
template <class Record>
std::vector<Record> Records(const JsonPrefs& prefs, std::string_view key) {
    std::vector<Record> records;
    for (const JsonNode& element : prefs.ValueObjectList(key))
        records.emplace_back(element);
    return records;
}

// The three sections are optional. One that is absent keeps its earlier records, one that is
// present replaces them as a whole.
void ReadAwards(const JsonPrefs& prefs) {
    if (prefs.Contains("DailyBattleBonus"))
        GameData::dailyBonusInfos = Records<DailyBonusInfo>(prefs, "DailyBattleBonus/days");
    if (prefs.Contains("LevelUpAwards"))
        GameData::levelUpBonusInfos = Records<LevelUpBonus>(prefs, "LevelUpAwards/levels");
    if (prefs.Contains("WheelOfFortune")) {
        GameData::roulettItems = Records<RoulettItemInfo>(prefs, "WheelOfFortune/sectors");
        // ReadOptions would put back the default for a missing key, so it is called only when
        // attempts were sent; otherwise the earlier count is kept.
        if (prefs.Contains("WheelOfFortune/attempts"))
            ReadOptions(prefs, "WheelOfFortune/");
    }
}

// Only a missing rules key fails the load. Rules that are present but not a list are stored as
// none and handed on as null.
bool ReadMatchmakerSettings(const JsonPrefs& prefs) {
    if (!prefs.Contains("MatchmakerSettings/rules")) {
        engine::Debug::LogError("There is no rules section in matchmaker settings");
        return false;
    }
    const JsonNode* rules = prefs.ValueObjectList("MatchmakerSettings/rules", nullptr);
    GameData::matchmakerRules = rules ? std::optional<JsonNode>(*rules) : std::nullopt;
    // Receives the pointer obtained from the document, not the address of the stored copy.
    GameDataOptions::setMatchmakerRules(rules);
    // Special countries are optional: their absence is logged and the load goes on.
    if (prefs.Contains("MatchmakerSettings/specialCountries"))
        GameData::LoadSpecialCountries(prefs.ValueObjectList("MatchmakerSettings/specialCountries", nullptr));
    else
        engine::Debug::Log("There is no special countries section in matchmaker settings");
    return true;
}

void ReadAdsServices(JsonPrefs& prefs) {
    // Uses the full path from the root and therefore stands before the AdsServices group is
    // opened.
    if (prefs.Contains("AdsServices/TapJoy"))
        ReadOptions(prefs, "AdsServices/TapJoy/");
    else
        engine::Debug::Log("There is no \"TapJoy\" section in option from server!");
    Group group(prefs, "AdsServices");
    bool anyService = false;
    for (const char* service : {"VantaAds", "ChartBoost"}) {
        if (prefs.Contains(service)) {
            core::JsonNode settings = Copy(prefs, service);
            // The optional hook sees the settings before the next statement moves them into the
            // table.
            if (GameDataOptions::setupAdsService)
                GameDataOptions::setupAdsService(service, settings);
            GameData::adsServicesSettings->insert_or_assign(service, std::move(settings));
            anyService = true;
        } else {
            engine::Debug::Log(core::Format("There is no \"{0}\" section in option from server!", service));
        }
    }
    // TapJoy does not count here: with neither of the two services in the loop present, the game
    // is ad-free even if TapJoy is configured.
    GameData::adsFree = !anyService;
}

// A missing key leaves the field as it was. An empty message means that the absence is not worth a
// log line, as for the authToken below.
void ReadText(const JsonPrefs& prefs, std::string_view key, std::string& field, std::string_view missing) {
    if (prefs.Contains(key))
        field = prefs.ValueString(key);
    else if (!missing.empty())
        engine::Debug::Log(missing);
}

// The inner block closes the Tapjoy group before the next one opens; without it PushwooshSettings
// would be looked up inside TapjoySettings.
void ReadPushServices(JsonPrefs& prefs) {
    {
        Group group(prefs, "TapjoySettings");
        ReadText(prefs, "androidSdkKey", GameData::tapJoyAndroidSdkKey,
                 "TapJoy: There is no \"androidSdkKey\" section in option from server!");
        ReadText(prefs, "androidGcmSenderId", GameData::tapJoyAndroidGcmSenderId,
                 "TapJoy: There is no \"androidGcmSenderId\" section in option from server!");
        ReadText(prefs, "iosSdkKey", GameData::tapJoyIosSdkKey,
                 "TapJoy: There is no \"iosSdkKey\" section in option from server!");
    }
    Group group(prefs, "PushwooshSettings");
    ReadText(prefs, "appCode", GameData::pushwooshAppCode,
             "Pushwoosh: There is no \"appCode\" section in option from server!");
    ReadText(prefs, "gcmId", GameData::pushwooshFCMSenderId,
             "Pushwoosh: There is no \"gcmId\" section in option from server!");
    ReadText(prefs, "authToken", GameData::pushwooshApiToken, {});
}

void ReadHalvoOffer(JsonPrefs& prefs) {
    if (!prefs.Contains("HalvoOffer"))
        return;
    Group group(prefs, "HalvoOffer");
    for (const auto& member : prefs.ValueObjectDict("games").items()) {
        // A game whose value is not an object still gets an offer: its name is passed on with null
        // in place of the dictionary.
        const JsonNode* offer = member.value().is_object() ? &member.value() : nullptr;
        GameData::gamesOffers->push_back(Halvo::Offers::GameOffer::fromDictionary(member.key(), offer));
    }
}

// The settings and options are stored first, so they are kept even when there is no room client to
// apply them to yet.
void ReadPhotonSettings(JsonPrefs& prefs) {
    if (!prefs.Contains("PhotonSettings"))
        return;
    GameData::roomServiceSettings = Copy(prefs, "PhotonSettings");
    ReadOptions(prefs, "PhotonSettings/");
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!client)
        return;
    // A name the service does not know leaves its setting as it was.
    if (const auto protocol = engine::EnumParse<engine::rooms::ConnectionProtocol>(
            prefs.ValueString("PhotonSettings/protocol", "")))
        client->SetProtocol(*protocol);
    if (const auto region =
            engine::EnumParse<engine::rooms::RegionCode>(prefs.ValueString("PhotonSettings/region", "")))
        client->SetPreferredRegion(*region);
    // The timeout is 60 when the document has none, and the client's own setting is left alone
    // while background connection is not allowed.
    if (GameData::AllowBackgroundConnection())
        client->SetBackgroundTimeout(prefs.ValueFloat("PhotonSettings/backgroundTimeout", 60));
}

void ReadClientLocalization(JsonPrefs& prefs) {
    if (!prefs.Contains("ClientLocalization"))
        return;
    ReadOptions(prefs, "ClientLocalization/");
    engine::Debug::Log(core::Format("Localization stamp {0}", GameData::localizationStamp));
}

// The text of a renewal's duration; none for a container.
std::optional<int32_t> RenewalSeconds(const JsonNode& value) {
    // Text such as "3600" is parsed directly. Numbers and booleans are turned into their text
    // first, so that both ways share one parser.
    if (value.is_string())
        return core::ParseInt32(value.get<std::string>());
    if (value.is_number() || value.is_boolean())
        return core::ParseInt32(JsonView(value).ValueString("/"));
    return std::nullopt;
}

void ReadVipRenewals(const JsonPrefs& prefs) {
    // Cleared before the section is looked for, so a document without VIPRenewal empties the list
    // instead of keeping the earlier renewals.
    GameData::vipRenewals->clear();
    if (!prefs.Contains("VIPRenewal"))
        return;
    const JsonNode* items = prefs.ValueObjectDict("VIPRenewal/items", nullptr);
    // Reported but not fatal: the list stays empty and the load continues.
    if (items == nullptr) {
        engine::Debug::LogError("Error while parsing VIPRenewal data :'items' is not an object");
        return;
    }
    for (const auto& member : items->items()) {
        // An entry whose duration gives no number is left out, and the others are still added
        // under their keys.
        if (std::optional<int32_t> seconds = RenewalSeconds(member.value()))
            GameData::vipRenewals->emplace_back(member.key(), *seconds);
    }
}

}  // namespace

// A missing amount becomes 1, which leaves a quantity divided by it unchanged.
GameDataOptions::BonusAmounts::Divider::Divider(const JsonNode& dictionary) {
    JsonPrefs prefs = JsonView(dictionary);
    experienceInstantPlayer = prefs.ValueInt("expInstantPlayer", 1);
    experienceDropPlayer = prefs.ValueInt("expDropPlayer", 1);
    experienceInstantBot = prefs.ValueInt("expInstantBot", 1);
    experienceDropBot = prefs.ValueInt("expDropBot", 1);
    silverPlayer = prefs.ValueInt("silverPlayer", 1);
    silverBot = prefs.ValueInt("silverBot", 1);
}

// Experience depends on both flags, whereas silver has one value per kind of victim and ignores
// instant. Other bonus types get 1.
float GameDataOptions::BonusAmounts::Divider::GetValue(BonusItem::BonusType type, bool forBot,
                                                       bool instant) const {
    switch (type) {
        case BonusItem::BonusType::Experience:
            if (instant)
                return static_cast<float>(forBot ? experienceInstantBot : experienceInstantPlayer);
            return static_cast<float>(forBot ? experienceDropBot : experienceDropPlayer);
        case BonusItem::BonusType::Silver:
            return static_cast<float>(forBot ? silverBot : silverPlayer);
        default:
            return 1;
    }
}

// Returns a copy, so a caller may keep it across a new load. An unknown delta gives a default
// divider and a warning, not an error.
GameDataOptions::BonusAmounts::Divider GameDataOptions::BonusAmounts::GetDivider(
    int32_t tankGroupDelta) const {
    auto found = dividers.find(tankGroupDelta);
    if (found != dividers.end())
        return found->second;
    engine::Debug::LogWarning(
        core::Format("Suitable divider for tankGroupDelta = {0} not found! Using 1.", tankGroupDelta));
    return {};
}

float GameDataOptions::BonusAmounts::GetDividerValue(int32_t tankGroupDelta, BonusItem::BonusType type,
                                                     bool forBot, bool instant) const {
    return GetDivider(tankGroupDelta).GetValue(type, forBot, instant);
}

// Order matters in several places: sections used by later steps come first, and a false return
// does not undo the earlier ones. Required sections are guarded by MissingSection; the others
// either test for themselves or cope with an absent key.
bool GameDataOptions::LoadServerOptions(JsonPrefs& prefs) {
    if (MissingSection(prefs, "GameData", "ProfileInfo.LoadServerOptions: 'GameData' key not found"))
        return false;
    broadcastMessengerSettings = Copy(prefs, "BroadcastMessenger");
    // The messenger is enabled before help calls switch on, so that their subscriptions hold.
    ProfileInfo::broadcastMessenger->ParseBroadcastSettings(prefs);
    ReadGameDataSection(prefs);
    // Passes on the flag just read, so that switching help calls has its side effects and is not
    // merely a stored value.
    setHelpCallsEnabled(helpCallsEnabled);
    if (!ReadBonusesData(prefs))
        return false;
    ReadHangarController(prefs);
    if (MissingSection(prefs, "SocialSettings",
                       "There is no 'SocialSettings' section in options from server."))
        return false;
    ReadSocialSettings(prefs);
    ReadDiscountOfferItems(prefs);
    // The check keeps the current kit options when the section is absent; ReadOptions alone would
    // return them to their defaults.
    if (prefs.Contains("Kits"))
        ReadOptions(prefs, "Kits/");
    if (MissingSection(prefs, "BotSettings", "There is no 'BotSettings' section in options from server"))
        return false;
    ReadBotSettings(prefs);
    // The order of the two operands matters: with the section missing, ReadTanksData is not called
    // at all.
    if (MissingSection(prefs, "TanksData", "There is no 'TanksData' section in options from server") ||
        !ReadTanksData(prefs)) {
        return false;
    }
    ReadAwards(prefs);
    if (MissingSection(prefs, "MatchmakerSettings",
                       "There is no 'MatchmakerSettings' section in options from server") ||
        !ReadMatchmakerSettings(prefs)) {
        return false;
    }
    if (MissingSection(prefs, "TournamentAwards",
                       "There is no 'TournamentAwards' section in options from server"))
        return false;
    // The stored view is built on its own shared copy of the section, so it does not depend on how
    // long the caller's document lives.
    tournamentAwardsJSONPrefs.live().emplace(
        std::make_shared<const JsonNode>(Copy(prefs, "TournamentAwards")));
    ReadOptions(prefs, "TournamentAwards/");
    if (MissingSection(prefs, "Chat", "There is no 'Chat' section in options from server"))
        return false;
    ReadOptions(prefs, "Chat/");
    // Only the presence of this section is checked here; none of its values are read in this
    // function.
    if (MissingSection(prefs, "ProfileInfo", "There is no 'ProfileInfo' section in options from server"))
        return false;
    if (MissingSection(prefs, "Maps", "There is no 'Maps' section in options from server"))
        return false;
    // Stored before use, so that the maps are loaded from the kept list and not from a temporary
    // one.
    mapsList = prefs.ValueObjectList("Maps");
    GameData::LoadMapInfos(mapsList);
    ReadAdsServices(prefs);
    ReadPushServices(prefs);
    if (MissingSection(prefs, "ClanSettings", "There is no 'ClanSettings' section in options from server"))
        return false;
    ReadOptions(prefs, "ClanSettings/");
    ReadHalvoOffer(prefs);
    ReadPhotonSettings(prefs);
    ReadClientLocalization(prefs);
    if (MissingSection(prefs, "DonateCatalog", "GameData.LoadServerOptions: 'DonateCatalog' key not found"))
        return false;
    donateCatalogStorage = prefs.ValueObjectList("DonateCatalog");
    // The catalogue can refuse its data, which ends the load before offers, quests and leagues are
    // read.
    if (!GameData::LoadProductCatalog(donateCatalogStorage))
        return false;
    // Relies on ReadDiscountOfferItems having set vipOffersList earlier in this load; null tells
    // the callee that there is no such list.
    GameData::LoadOffers(prefs, vipOffersList ? &*vipOffersList : nullptr);
    questsOptionsDict = prefs.ValueObjectDict("DailyTasks");
    leaguesSettings = prefs.ValueObjectDict("Leagues");
    // Gets the address of the stored node, so the node must be assigned first.
    HV::Models::Leagues::Load(&leaguesSettings.live());
    platoonSettings = prefs.ValueObjectDict("Platoons");
    ReadVipRenewals(prefs);
    // Tests the key itself and not just the section: a Crews section without isEnabled keeps the
    // current flag.
    if (prefs.Contains("Crews/isEnabled"))
        ReadOptions(prefs, "Crews/");
    GameData::bonusForPurchaseOptions.live().ParseOptions(*prefs.Value("/"));
    // Comes last, so listeners that read the settings find the new ones. A load that returned
    // false earlier does not reach it.
    OnOptionsLoad->Invoke(*prefs.Value("/"));
    return true;
}

// The master's limit applies only with a client that is connected and is the master; with no
// client or no connection the ordinary limit is used.
int32_t GameDataOptions::MaxPing() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const bool isMaster = client && client->IsConnected() && client->IsMasterClient();
    return isMaster ? maxMasterPing : maxPing;
}

std::optional<ProfileInfo::Price> GameDataOptions::FullFuelPrice() {
    // No price stays no price, and with multipliers switched off the price is returned as it was
    // sent.
    if (!fullFuelPrice || !GameData::isPriceMultiplierEnabled)
        return fullFuelPrice;
    // Both factors come from the server; a product past the int range is held at its end.
    const int64_t amount = int64_t{fullFuelPrice->value} * ProfileInfo::CurrentPriceMultiplier();
    // The product is formed in 64 bits first: 2000000000 * 2 = 4000000000 would overflow an int,
    // and is returned as 2147483647. The currency is carried over unchanged.
    return Price(static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())),
                 fullFuelPrice->currency);
}

// Whole fresh structs are assigned, so a field added to State or Sections is reset without a
// change here. The two hooks are cleared by hand.
void GameDataOptions::ResetOptionsForTests() {
    engine::Live<State>() = State{};
    engine::Live<Sections>() = Sections{};
    disableDynamicPage = nullptr;
    readCrews = nullptr;
}
