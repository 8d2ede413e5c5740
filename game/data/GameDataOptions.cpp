#include "game/data/GameDataOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/app/Debug.h"
#include "engine/rooms/RoomClient.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/text/Conversions.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/text/StringFormat.h"
#include "game/data/DailyBonusInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameOffer.h"
#include "game/data/JsonView.h"
#include "game/data/LevelUpBonus.h"
#include "game/data/PriceMultiplier.h"
#include "game/data/RoulettItemInfo.h"
#include "game/data/VIPRenewal.h"

using core::JsonNode;
using Price = ProfileInfo::Price;

JsonNode GameDataOptions::socialGroups = JsonNode::object();
JsonNode GameDataOptions::vkImagesAchievements = JsonNode::object();
JsonNode GameDataOptions::vkImagesLevels = JsonNode::array();
std::optional<JsonNode> GameDataOptions::vipOffersList;
std::optional<std::vector<DailyBonusInfo>> GameDataOptions::dailyBonusInfos;
std::optional<std::vector<LevelUpBonus>> GameDataOptions::levelUpBonusInfos;
std::optional<std::vector<RoulettItemInfo>> GameDataOptions::roulettItems;
std::optional<JsonPrefs> GameDataOptions::tournamentAwardsJSONPrefs;
JsonNode GameDataOptions::mapsList = JsonNode::array();
std::vector<Halvo::Offers::GameOffer> GameDataOptions::gamesOffers;
JsonNode GameDataOptions::donateCatalogStorage = JsonNode::array();
JsonNode GameDataOptions::questsOptionsDict = JsonNode::object();
std::vector<VIPRenewal> GameDataOptions::vipRenewals;
JsonNode GameDataOptions::broadcastMessengerSettings;
JsonNode GameDataOptions::botBehaviourSettings;
JsonNode GameDataOptions::crewsAndDecorationsData;
std::optional<JsonNode> GameDataOptions::matchmakerRules;
OrderedMap<std::string, JsonNode> GameDataOptions::adsServicesSettings;
JsonNode GameDataOptions::roomServiceSettings;
JsonNode GameDataOptions::leaguesSettings = JsonNode::object();
JsonNode GameDataOptions::platoonSettings = JsonNode::object();
GameDataOptions::BonusChances GameDataOptions::bonusChancesData;
std::optional<GameDataOptions::BonusAmounts> GameDataOptions::bonusAmountsData;

namespace {

// Opens a group of the view for one scope.
class Group {
public:
    Group(JsonPrefs& prefs, std::string_view name) : prefs(prefs) { prefs.BeginGroup(name); }
    ~Group() { prefs.EndGroup(); }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

private:
    JsonPrefs& prefs;
};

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

std::optional<Price> ReadPrice(const JsonPrefs& prefs, std::string_view key) {
    return prefs.ValuePrice<Price>(key);
}

// The magnitude, with the one negative int that has none kept at the largest.
int32_t Magnitude(int32_t value) {
    return value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                        : std::abs(value);
}

void ReadGameModes(const JsonPrefs& prefs) {
    using GameMode = GameData::GameMode;
    GameData::gameModes.clear();
    if (const JsonNode* modes = prefs.ValueObjectDict("gameModes", nullptr)) {
        for (const auto& member : modes->items()) {
            std::optional<GameMode> mode = engine::EnumParse<GameMode>(member.key());
            if (!mode || *mode == GameMode::Unknown ||
                !CollectionExtensions::ExtractOrDefault(*modes, member.key(), false))
                continue;
            if (std::find(GameData::gameModes.begin(), GameData::gameModes.end(), *mode) ==
                GameData::gameModes.end())
                GameData::gameModes.push_back(*mode);
        }
    }
    if (GameData::gameModes.empty())
        GameData::gameModes.push_back(GameMode::Deathmatch);
}

void ReadGameDataSection(JsonPrefs& prefs) {
    Group group(prefs, "GameData");
    GameData::helpCallsEnabled = prefs.ValueBool("helpMode", false);
    GameData::isFreeSandboxRespawn = prefs.ValueBool("isFreeSandboxRespawn", false);
    GameData::maxPlayers = prefs.ValueInt("maxPlayers", 10);
    GameData::respawnTime = prefs.ValueInt("respawnTime", 10);
    GameData::minPlayersForBattleStart = prefs.ValueInt("minPlayersForBattleStart", 1);
    GameData::maxInactivityTime = prefs.ValueFloat("maxInactivityTime", 60);
    GameData::immortalityTime = prefs.ValueFloat("immortalityTime", 0);
    GameData::battleDuration = prefs.ValueFloat("battleDuration", 300);
    GameData::maxPing = prefs.ValueInt("maxPing", 300);
    GameData::maxMasterPing = prefs.ValueInt("maxMasterPing", 300);
    GameData::pingDetectionPeriod = prefs.ValueFloat("pingDetectionPeriod", 8);
    GameData::pingDetectionInterval = prefs.ValueFloat("pingDetectionInterval", 1);
    GameData::bonusStartPrice = prefs.ValueInt("bonusPrice", 1);
    GameData::bonusPriceIncreaseRatio = prefs.ValueFloat("bonusPriceIncreaseRatio", 2);
    GameData::intervalAP = std::fabs(prefs.ValueFloat("intervalAp", 30));
    GameData::intervalCP = std::fabs(prefs.ValueFloat("intervalCp", 1));
    GameData::timeMP = std::fabs(prefs.ValueFloat("timeMp", 3));
    GameData::deltaAP = Magnitude(prefs.ValueInt("deltaAp", 30));
    GameData::maxPingToSwitchMaster = Magnitude(prefs.ValueInt("maxPingToSwitchMaster", 500));
    GameData::isDevToDevEnabled = prefs.ValueBool("isDevToDevEnabled", false);
    GameData::SetBattleRoomLifetime(prefs.ValueFloat("battleRoomLifetime", GameData::BattleRoomLifetime()));
    GameData::prolongTimeAddition = prefs.ValueFloat("prolongTimeAddition", 180);
    GameData::goldRushMinTime = prefs.ValueFloat("goldRushMinTime", 30);
    GameData::SetIsProlongTimeEnabled(prefs.ValueBool("isProlongTimeEnabled", false));
    GameData::SetIsGoldRushEnabled(prefs.ValueBool("isGoldRushEnabled", false));
    GameData::SetProlongTimeShow(prefs.ValueFloat("prolongTimeShow", 0));
    GameData::SetProlongationPrice(prefs.ValueInt("prolongationPrice", 4));
    GameData::SetProlongationIncreaseRatio(prefs.ValueFloat("prolongationIncreaseRatio", 2));
    GameData::hastenPrice = prefs.ValueInt("hastenPrice", 1);
    GameData::cheatTreshold = prefs.ValueInt("cheatTreshold", 7000);
    GameData::fuelForInvite = prefs.ValueInt("fuelForInvite", 10);
    GameData::isAwardForRateGameEnabled = prefs.ValueBool("rateGame/enabled", false);
    GameData::awardForRateGame = ReadPrice(prefs, "rateGame/price");
    GameData::isBonusForSocialActivityEnabled = prefs.ValueBool("bonusForSocialActivity/enabled", false);
    GameData::awardForSocialActivity = ReadPrice(prefs, "bonusForSocialActivity/price");

    if (prefs.Contains("PricesMultipliers")) {
        GameData::isPriceMultiplierEnabled = prefs.ValueBool("PricesMultipliers/isEnabled", false);
        std::vector<PriceMultiplier> multipliers;
        for (const JsonNode& band : prefs.ValueObjectList("PricesMultipliers/groups"))
            multipliers.emplace_back(band);
        GameData::priceMultipliers = std::move(multipliers);
    }

    GameData::shellHitSyncInterval = prefs.ValueFloat("shellHitSyncInterval", 0.3F);
    GameData::socialActivationReward = ReadPrice(prefs, "socialActivationReward");
    GameData::changeNickPrice = ReadPrice(prefs, "changeNickPrice");
    GameData::fullFuelPrice = ReadPrice(prefs, "fullFuelPrice");
    GameData::countryFlagsIsOn = prefs.ValueBool("countryFlagsIsOn", true);
    GameData::playerSandboxLevel = prefs.ValueInt("playerSandboxLevel", 6);
    GameData::isReconnectEnabled = prefs.ValueBool("isReconnectEnabled", true);
    GameData::reconnectTimeout = prefs.ValueFloat("reconnectTimeout", 45);
    GameData::critDamageRatio = prefs.ValueFloat("critDamageRatio", 1.31F);
    GameData::normDamageRatio = prefs.ValueFloat("normDamageRatio", 0.71F);
    GameData::levelUpAwardCoefficientSilver = prefs.ValueInt("levelUpAwardCoeffSilver", 500);
    GameData::levelUpAwardCoefficientGold = prefs.ValueFloat("levelUpAwardCoeffGold", 1);
    GameData::isConsumableEnabled = prefs.ValueBool("isConsumableEnabled", true);
    if (!GameData::isConsumableEnabled && GameData::disableDynamicPage)
        GameData::disableDynamicPage("ConsumablesPage");
    GameData::meshDamageFadeOut = prefs.ValueInt("meshDamageFadeOut", 0);
    ReadGameModes(prefs);
    GameData::divideMobilePlayers = prefs.ValueBool("divideMobilePlayers", false);
    GameData::speedRatio = prefs.ValueFloat("speedRatio", 0);
    GameData::odometerRatio = prefs.ValueFloat("odometerRatio", 0);

    Group newbie(prefs, "newbie");
    GameData::battleCountWithBuff = prefs.ValueInt("battleCountWithBuff", 0);
    GameData::givenDamageRatio = prefs.ValueFloat("givenDamageRatio", 0);
    GameData::takenDamageRatio = prefs.ValueFloat("takenDamageRatio", 0);
}

bool ReadBonusesData(JsonPrefs& prefs) {
    Group group(prefs, "BonusesData");
    GameData::BonusChances& chances = GameData::BonusChancesData();
    chances.minPlayersForSpawn = prefs.ValueInt("minPlayersForBonusesSpawn", chances.minPlayersForSpawn);
    chances.goldChance = prefs.ValueInt("goldChance", chances.goldChance);
    chances.goldChanceMin = prefs.ValueInt("goldChanceMin", chances.goldChanceMin);
    chances.silverChance = prefs.ValueInt("silverChance", chances.silverChance);
    chances.experienceChance = prefs.ValueInt("experienceChance", chances.experienceChance);

    GameData::BonusAmounts amounts;
    for (const JsonNode& divider : prefs.ValueObjectList("amountDividers")) {
        const int32_t delta = JsonView(divider).ValueInt("tankGroupDelta", 0);
        if (!amounts.dividers.try_emplace(delta, divider).second) {
            engine::Debug::LogError(core::Format(
                "tankGroupDelta {0} occurs twice in 'BonusesData/amountDividers' of options from server",
                delta));
            return false;
        }
    }
    amounts.minRandomCoefficient = prefs.ValueFloat("silverRandCoeffMin", 1);
    amounts.maxRandomCoefficient = prefs.ValueFloat("silverRandCoeffMax", 1);
    GameData::SetBonusAmountsData(std::move(amounts));
    return true;
}

void ReadHangarController(const JsonPrefs& prefs) {
    if (!prefs.Contains("HangarController"))
        return;
    GameData::hideScoresTillLevel = prefs.ValueInt("HangarController/hideScoresTillLevel", 15);
    // Refuelling divides by this time, so a missing or non-positive value keeps the one in force.
    const int32_t refuelling = prefs.ValueInt("HangarController/refuellingTime", 0);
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

void ReadDiscountOfferItems(JsonPrefs& prefs) {
    if (!prefs.Contains("DiscountOfferItems"))
        return;
    Group group(prefs, "DiscountOfferItems");
    GameData::offersEndTime = prefs.ValueLong("endTime", -1);
    GameData::holiday = prefs.ValueString("holiday", "none");
    const JsonNode* vipOffers = prefs.ValueObjectList("VIPOffers", nullptr);
    GameData::vipOffersList = vipOffers ? std::optional<JsonNode>(*vipOffers) : std::nullopt;
    GameData::isBlackFriday = prefs.ValueBool("isBlackFriday", false);
    GameData::isNewYear = prefs.ValueBool("isNewYear", false);
    for (const auto& member : prefs.ValueObjectDict("/").items()) {
        if (member.value().is_boolean())
            GameData::offerCheckboxes.insert_or_assign(member.key(), member.value().get<bool>());
    }
}

void ReadBotSettings(JsonPrefs& prefs) {
    Group group(prefs, "BotSettings");
    GameData::isBotsEnabled = prefs.ValueBool("isBotsEnabled", false);
    GameData::botLifetime = static_cast<float>(prefs.ValueInt("botLifetime", 300));
    GameData::minBotCount = prefs.ValueInt("minBotCount", 0);
    GameData::maxBotCount = prefs.ValueInt("maxBotCount", 0);
    GameData::minBotEngageDelay = prefs.ValueInt("minBotEngageDelay", 0);
    GameData::maxBotEngageDelay = prefs.ValueInt("maxBotEngageDelay", 0);
    GameData::targetHumanChance = prefs.ValueInt("targetHumanChance", 0);
    if (GameData::IsGame(Game::RotorQuarrel | Game::HoverLance | Game::JollyGrove | Game::BeastQuarrels |
                         Game::DeepReign | Game::NovaRidge)) {
        GameData::botBehaviourSettings = Copy(prefs, "/");
    }
}

bool ReadTanksData(const JsonPrefs& prefs) {
    JsonNode tanksData = prefs.ValueObjectDict("TanksData");
    GameData::LoadVehicleInfos(tanksData, prefs);
    GameData::LoadModuleInfos(tanksData);
    GameData::LoadPatternInfos(tanksData, prefs);
    GameData::LoadDecalInfos(tanksData, prefs);
    if (!GameData::LoadConsumableInfos(tanksData) || !GameData::LoadConsumableKitInfos(tanksData, prefs) ||
        !GameData::LoadNonConsumableInfos(tanksData)) {
        return false;
    }
    GameData::LoadCrewOffersInfos(prefs);
    GameData::crewsAndDecorationsData = std::move(tanksData);
    return true;
}

template <class Record>
std::vector<Record> Records(const JsonPrefs& prefs, std::string_view key) {
    std::vector<Record> records;
    for (const JsonNode& element : prefs.ValueObjectList(key))
        records.emplace_back(element);
    return records;
}

void ReadAwards(const JsonPrefs& prefs) {
    if (prefs.Contains("DailyBattleBonus"))
        GameData::dailyBonusInfos = Records<DailyBonusInfo>(prefs, "DailyBattleBonus/days");
    if (prefs.Contains("LevelUpAwards"))
        GameData::levelUpBonusInfos = Records<LevelUpBonus>(prefs, "LevelUpAwards/levels");
    if (prefs.Contains("WheelOfFortune")) {
        GameData::roulettItems = Records<RoulettItemInfo>(prefs, "WheelOfFortune/sectors");
        if (prefs.Contains("WheelOfFortune/attempts"))
            GameData::roulettAttemptsCount = prefs.ValueInt("WheelOfFortune/attempts", 0);
    }
}

bool ReadMatchmakerSettings(const JsonPrefs& prefs) {
    if (!prefs.Contains("MatchmakerSettings/rules")) {
        engine::Debug::LogError("There is no rules section in matchmaker settings");
        return false;
    }
    const JsonNode* rules = prefs.ValueObjectList("MatchmakerSettings/rules", nullptr);
    GameData::matchmakerRules = rules ? std::optional<JsonNode>(*rules) : std::nullopt;
    if (prefs.Contains("MatchmakerSettings/specialCountries"))
        GameData::LoadSpecialCountries(prefs.ValueObjectList("MatchmakerSettings/specialCountries", nullptr));
    else
        engine::Debug::Log("There is no special countries section in matchmaker settings");
    return true;
}

void ReadChat(JsonPrefs& prefs) {
    Group group(prefs, "Chat");
    GameData::chatMinAccessLevel = prefs.ValueInt("minAccessLevel", 3);
    GameData::chatMinComplainLevel = prefs.ValueInt("minComplainLevel", 9);
    GameData::chatIsComplaintsEnabled = prefs.ValueBool("isComplaintsEnabled", true);
    GameData::chatModeratorAvailableBanTime = prefs.ValueInt("moderatorAvailableBanTime", 3600);
}

void ReadAdsServices(JsonPrefs& prefs) {
    Group group(prefs, "AdsServices");
    if (prefs.Contains("TapJoy"))
        GameData::isTapJoyEnabled = prefs.ValueBool("TapJoy/show", false);
    else
        engine::Debug::Log("There is no \"TapJoy\" section in option from server!");
    bool anyService = false;
    for (const char* service : {"VantaAds", "ChartBoost"}) {
        if (prefs.Contains(service)) {
            GameData::adsServicesSettings.insert_or_assign(service, Copy(prefs, service));
            anyService = true;
        } else {
            engine::Debug::Log(core::Format("There is no \"{0}\" section in option from server!", service));
        }
    }
    GameData::adsFree = !anyService;
}

void ReadText(const JsonPrefs& prefs, std::string_view key, std::string& field, std::string_view missing) {
    if (prefs.Contains(key))
        field = prefs.ValueString(key);
    else if (!missing.empty())
        engine::Debug::Log(missing);
}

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
        const JsonNode* offer = member.value().is_object() ? &member.value() : nullptr;
        GameData::gamesOffers.push_back(Halvo::Offers::GameOffer::fromDictionary(member.key(), offer));
    }
}

void ReadPhotonSettings(JsonPrefs& prefs) {
    if (!prefs.Contains("PhotonSettings"))
        return;
    GameData::roomServiceSettings = Copy(prefs, "PhotonSettings");
    GameData::SetAllowBackgroundConnection(
        prefs.ValueBool("PhotonSettings/allowBackgroundConnection", false));
}

void ReadClientLocalization(JsonPrefs& prefs) {
    if (!prefs.Contains("ClientLocalization"))
        return;
    Group group(prefs, "ClientLocalization");
    GameData::localizationStamp = prefs.ValueString("current");
    engine::Debug::Log(core::Format("Localization stamp {0}", GameData::localizationStamp));
}

// The text of a renewal's duration; none for a container.
std::optional<int32_t> RenewalSeconds(const JsonNode& value) {
    if (value.is_string())
        return core::ParseInt32(value.get<std::string>());
    if (value.is_number() || value.is_boolean())
        return core::ParseInt32(JsonView(value).ValueString("/"));
    return std::nullopt;
}

void ReadVipRenewals(const JsonPrefs& prefs) {
    GameData::vipRenewals.clear();
    if (!prefs.Contains("VIPRenewal"))
        return;
    const JsonNode* items = prefs.ValueObjectDict("VIPRenewal/items", nullptr);
    if (items == nullptr) {
        engine::Debug::LogError("Error while parsing VIPRenewal data :'items' is not an object");
        return;
    }
    for (const auto& member : items->items()) {
        if (std::optional<int32_t> seconds = RenewalSeconds(member.value()))
            GameData::vipRenewals.emplace_back(member.key(), *seconds);
    }
}

}  // namespace

GameDataOptions::BonusAmounts::Divider::Divider(const JsonNode& dictionary) {
    JsonPrefs prefs = JsonView(dictionary);
    experienceInstantPlayer = prefs.ValueInt("expInstantPlayer", 1);
    experienceDropPlayer = prefs.ValueInt("expDropPlayer", 1);
    experienceInstantBot = prefs.ValueInt("expInstantBot", 1);
    experienceDropBot = prefs.ValueInt("expDropBot", 1);
    silverPlayer = prefs.ValueInt("silverPlayer", 1);
    silverBot = prefs.ValueInt("silverBot", 1);
}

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

bool GameDataOptions::LoadServerOptions(JsonPrefs& prefs) {
    if (MissingSection(prefs, "GameData", "ProfileInfo.LoadServerOptions: 'GameData' key not found"))
        return false;
    broadcastMessengerSettings = Copy(prefs, "BroadcastMessenger");
    ReadGameDataSection(prefs);
    if (!ReadBonusesData(prefs))
        return false;
    ReadHangarController(prefs);
    if (MissingSection(prefs, "SocialSettings",
                       "There is no 'SocialSettings' section in options from server."))
        return false;
    ReadSocialSettings(prefs);
    ReadDiscountOfferItems(prefs);
    if (prefs.Contains("Kits"))
        newbieKitsAfterBattleShowingRate = prefs.ValueInt("Kits/kitsAfterBattleShowingRate", 0);
    if (MissingSection(prefs, "BotSettings", "There is no 'BotSettings' section in options from server"))
        return false;
    ReadBotSettings(prefs);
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
    tournamentAwardsJSONPrefs.emplace(std::make_shared<const JsonNode>(Copy(prefs, "TournamentAwards")));
    weeklyTournamentEndTime = prefs.ValueLong("TournamentAwards/endTime", 0);
    if (MissingSection(prefs, "Chat", "There is no 'Chat' section in options from server"))
        return false;
    ReadChat(prefs);
    if (MissingSection(prefs, "ProfileInfo", "There is no 'ProfileInfo' section in options from server"))
        return false;
    if (MissingSection(prefs, "Maps", "There is no 'Maps' section in options from server"))
        return false;
    mapsList = prefs.ValueObjectList("Maps");
    GameData::LoadMapInfos(mapsList);
    ReadAdsServices(prefs);
    ReadPushServices(prefs);
    if (MissingSection(prefs, "ClanSettings", "There is no 'ClanSettings' section in options from server"))
        return false;
    {
        Group group(prefs, "ClanSettings");
        maxClanMembers = prefs.ValueInt("maxMembers", 10);
    }
    ReadHalvoOffer(prefs);
    ReadPhotonSettings(prefs);
    ReadClientLocalization(prefs);
    if (MissingSection(prefs, "DonateCatalog", "GameData.LoadServerOptions: 'DonateCatalog' key not found"))
        return false;
    donateCatalogStorage = prefs.ValueObjectList("DonateCatalog");
    if (!GameData::LoadProductCatalog(donateCatalogStorage))
        return false;
    GameData::LoadOffers(prefs, vipOffersList ? &*vipOffersList : nullptr);
    questsOptionsDict = prefs.ValueObjectDict("DailyTasks");
    leaguesSettings = prefs.ValueObjectDict("Leagues");
    platoonSettings = prefs.ValueObjectDict("Platoons");
    ReadVipRenewals(prefs);
    if (prefs.Contains("Crews/isEnabled"))
        isCrewsEnabled = prefs.ValueBool("Crews/isEnabled", false);
    OnOptionsLoad.Invoke(*prefs.Value("/"));
    return true;
}

int32_t GameDataOptions::MaxPing() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const bool isMaster = client && client->IsConnected() && client->IsMasterClient();
    return isMaster ? maxMasterPing : maxPing;
}

std::optional<ProfileInfo::Price> GameDataOptions::FullFuelPrice() {
    if (!fullFuelPrice || !GameData::isPriceMultiplierEnabled)
        return fullFuelPrice;
    return Price(fullFuelPrice->value * ProfileInfo::CurrentPriceMultiplier(), fullFuelPrice->currency);
}

void GameDataOptions::ResetOptionsForTests() {
    OnOptionsLoad.Clear();
    isFreeSandboxRespawn = false;
    maxPlayers = 10;
    respawnTime = 10;
    minPlayersForBattleStart = 1;
    maxInactivityTime = 60;
    immortalityTime = 0;
    battleDuration = 300;
    maxPing = 300;
    maxMasterPing = 300;
    pingDetectionPeriod = 8;
    pingDetectionInterval = 1;
    bonusStartPrice = 1;
    bonusPriceIncreaseRatio = 2;
    intervalAP = 30;
    intervalCP = 1;
    timeMP = 3;
    deltaAP = 30;
    maxPingToSwitchMaster = 500;
    isDevToDevEnabled = false;
    prolongTimeAddition = 180;
    goldRushMinTime = 30;
    hastenPrice = 1;
    cheatTreshold = 7000;
    fuelForInvite = 10;
    isAwardForRateGameEnabled = false;
    awardForRateGame = Price::Silver(5000);
    isBonusForSocialActivityEnabled = false;
    awardForSocialActivity = Price::Gold(50);
    GameData::isPriceMultiplierEnabled = false;
    GameData::priceMultipliers.reset();
    shellHitSyncInterval = 0.3F;
    GameData::socialActivationReward = Price::Gold(7);
    changeNickPrice = Price::Gold(10);
    fullFuelPrice = Price::Gold(3);
    countryFlagsIsOn = true;
    playerSandboxLevel = 6;
    isReconnectEnabled = true;
    reconnectTimeout = 45;
    critDamageRatio = 1.31F;
    normDamageRatio = 0.71F;
    levelUpAwardCoefficientSilver = 500;
    levelUpAwardCoefficientGold = 1;
    isConsumableEnabled = true;
    meshDamageFadeOut = 15;
    GameData::gameModes.clear();
    divideMobilePlayers = false;
    speedRatio = 0;
    odometerRatio = 0;
    GameData::battleCountWithBuff = 5;
    givenDamageRatio = 2;
    takenDamageRatio = 0.5F;
    helpCallsEnabled = false;
    hideScoresTillLevel = 15;
    refuellingTime = 60;
    socialGroups = JsonNode::object();
    vkImagesAchievements = JsonNode::object();
    vkImagesLevels = JsonNode::array();
    offersEndTime = -1;
    holiday = "none";
    vipOffersList.reset();
    isBlackFriday = false;
    GameData::isNewYear = false;
    offerCheckboxes.clear();
    newbieKitsAfterBattleShowingRate = 0;
    isBotsEnabled = true;
    botLifetime = 300;
    minBotCount = 3;
    maxBotCount = 3;
    minBotEngageDelay = 5;
    maxBotEngageDelay = 5;
    targetHumanChance = 70;
    dailyBonusInfos.reset();
    levelUpBonusInfos.reset();
    roulettItems.reset();
    roulettAttemptsCount = 0;
    tournamentAwardsJSONPrefs.reset();
    weeklyTournamentEndTime = 0;
    chatMinAccessLevel = 3;
    chatMinComplainLevel = 9;
    chatIsComplaintsEnabled = true;
    chatModeratorAvailableBanTime = 3600;
    mapsList = JsonNode::array();
    isTapJoyEnabled = false;
    adsFree = false;
    tapJoyAndroidSdkKey.clear();
    tapJoyAndroidGcmSenderId.clear();
    tapJoyIosSdkKey.clear();
    pushwooshAppCode.clear();
    pushwooshFCMSenderId.clear();
    pushwooshApiToken.clear();
    maxClanMembers = 10;
    gamesOffers.clear();
    localizationStamp.clear();
    donateCatalogStorage = JsonNode::array();
    questsOptionsDict = JsonNode::object();
    vipRenewals.clear();
    isCrewsEnabled = false;
    broadcastMessengerSettings = JsonNode();
    botBehaviourSettings = JsonNode();
    crewsAndDecorationsData = JsonNode();
    matchmakerRules.reset();
    adsServicesSettings.clear();
    roomServiceSettings = JsonNode();
    leaguesSettings = JsonNode::object();
    platoonSettings = JsonNode::object();
    disableDynamicPage = nullptr;
    battleRoomLifetime = 1;
    allowBackgroundConnection = false;
    isProlongTimeEnabled = false;
    isGoldRushEnabled = false;
    prolongTimeShow = 0;
    prolongationPrice = 4;
    prolongationIncreaseRatio = 2;
    bonusChancesData = {};
    bonusAmountsData.reset();
}
