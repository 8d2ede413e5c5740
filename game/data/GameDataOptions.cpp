#include "game/data/GameDataOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Event.h"
#include "engine/rooms/RoomClient.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/DailyBonusInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameOffer.h"
#include "game/data/JsonView.h"
#include "game/data/LevelUpBonus.h"
#include "game/data/OrderedMap.h"
#include "game/data/PriceMultiplier.h"
#include "game/data/RoulettItemInfo.h"
#include "game/data/VIPRenewal.h"

using core::JsonNode;
using Price = ProfileInfo::Price;

struct GameDataOptions::State {
    engine::Event<const core::JsonNode&> OnOptionsLoad;
    int32_t minPlayers = 4;
    float ClanmateScoreBonusRatio = 0.5F;
    float ClanmateSilverBonusRatio = 0.5F;
    int32_t accountManagementMinLevel = 4;
    int32_t battleChatPanelItemsMaxCount = 3;
    float battleChatPanelItemLiveTime = 10;
    float battleChatMessageSendInterval = 15;
    int32_t consumablesInventoryCapacity = 3;
    int32_t consumablesSuperWeaponInventoryCapacity = 1;
    float tankIndicatorUsedConsumableShowingTime = 2;
    bool isFreeSandboxRespawn = false;
    int32_t maxPlayers = 10;
    int32_t respawnTime = 10;
    int32_t minPlayersForBattleStart = 1;
    float maxInactivityTime = 60;
    float immortalityTime = 0;
    float battleDuration = 300;
    int32_t maxPing = 300;
    int32_t maxMasterPing = 300;
    float pingDetectionPeriod = 8;
    float pingDetectionInterval = 1;
    int32_t bonusStartPrice = 1;
    float bonusPriceIncreaseRatio = 2;
    float intervalAP = 30;
    float intervalCP = 1;
    float timeMP = 3;
    int32_t deltaAP = 30;
    int32_t maxPingToSwitchMaster = 500;
    bool isDevToDevEnabled = false;
    float prolongTimeAddition = 180;
    float goldRushMinTime = 30;
    int32_t hastenPrice = 1;
    int32_t cheatTreshold = 7000;
    int32_t fuelForInvite = 10;
    bool isAwardForRateGameEnabled = false;
    std::optional<ProfileInfo::Price> awardForRateGame = ProfileInfo::Price::Silver(5000);
    bool isBonusForSocialActivityEnabled = false;
    std::optional<ProfileInfo::Price> awardForSocialActivity = ProfileInfo::Price::Gold(50);
    float shellHitSyncInterval = 0.3F;
    std::optional<ProfileInfo::Price> changeNickPrice = ProfileInfo::Price::Gold(10);
    std::optional<ProfileInfo::Price> fullFuelPrice = ProfileInfo::Price::Gold(3);
    bool countryFlagsIsOn = true;
    int32_t playerSandboxLevel = 6;
    bool isReconnectEnabled = true;
    float reconnectTimeout = 45;
    float critDamageRatio = 1.31F;
    float normDamageRatio = 0.71F;
    int32_t levelUpAwardCoefficientSilver = 500;
    float levelUpAwardCoefficientGold = 1;
    bool isConsumableEnabled = true;
    int32_t meshDamageFadeOut = 15;
    bool divideMobilePlayers = false;
    float speedRatio = 0;
    float odometerRatio = 0;
    float givenDamageRatio = 2;
    float takenDamageRatio = 0.5F;
    bool helpCallsEnabled = false;
    int32_t hideScoresTillLevel = 15;
    int32_t refuellingTime = 60;
    core::JsonNode socialGroups = JsonNode::object();
    core::JsonNode vkImagesAchievements = JsonNode::object();
    core::JsonNode vkImagesLevels = JsonNode::array();
    int64_t offersEndTime = -1;
    std::string holiday = "none";
    std::optional<core::JsonNode> vipOffersList;
    bool isBlackFriday = false;
    OrderedMap<std::string, bool> offerCheckboxes;
    int32_t newbieKitsAfterBattleShowingRate = 0;
    bool isBotsEnabled = true;
    float botLifetime = 300;
    int32_t minBotCount = 3;
    int32_t maxBotCount = 3;
    int32_t minBotEngageDelay = 5;
    int32_t maxBotEngageDelay = 5;
    int32_t targetHumanChance = 70;
    std::optional<std::vector<DailyBonusInfo>> dailyBonusInfos;
    std::optional<std::vector<LevelUpBonus>> levelUpBonusInfos;
    std::optional<std::vector<RoulettItemInfo>> roulettItems;
    int32_t roulettAttemptsCount = 0;
    std::optional<JsonPrefs> tournamentAwardsJSONPrefs;
    int64_t weeklyTournamentEndTime = 0;
    int32_t chatMinAccessLevel = 3;
    int32_t chatMinComplainLevel = 9;
    bool chatIsComplaintsEnabled = true;
    int32_t chatModeratorAvailableBanTime = 3600;
    core::JsonNode mapsList = JsonNode::array();
    bool isTapJoyEnabled = false;
    bool adsFree = false;
    std::string tapJoyAndroidSdkKey;
    std::string tapJoyAndroidGcmSenderId;
    std::string tapJoyIosSdkKey;
    std::string pushwooshAppCode;
    std::string pushwooshFCMSenderId;
    std::string pushwooshApiToken;
    int32_t maxClanMembers = 10;
    std::vector<Halvo::Offers::GameOffer> gamesOffers;
    std::string localizationStamp;
    core::JsonNode donateCatalogStorage = JsonNode::array();
    core::JsonNode questsOptionsDict = JsonNode::object();
    std::vector<VIPRenewal> vipRenewals;
    bool isCrewsEnabled = false;
    core::JsonNode broadcastMessengerSettings;
    core::JsonNode botBehaviourSettings;
    core::JsonNode crewsAndDecorationsData;
    std::optional<core::JsonNode> matchmakerRules;
    OrderedMap<std::string, core::JsonNode> adsServicesSettings;
    core::JsonNode roomServiceSettings;
    core::JsonNode leaguesSettings = JsonNode::object();
    core::JsonNode platoonSettings = JsonNode::object();
    float battleRoomLifetime = 1;
    bool allowBackgroundConnection = false;
    bool isProlongTimeEnabled = false;
    bool isGoldRushEnabled = false;
    float prolongTimeShow = 0;
    int32_t prolongationPrice = 4;
    float prolongationIncreaseRatio = 2;
    BonusChances bonusChancesData;
    std::optional<BonusAmounts> bonusAmountsData;
};

namespace {
const bool stateRegistered = engine::RegisterClientState<GameDataOptions::State>();
}  // namespace

decltype(GameDataOptions::OnOptionsLoad) GameDataOptions::OnOptionsLoad{
    &GameDataOptions::State::OnOptionsLoad};
decltype(GameDataOptions::minPlayers) GameDataOptions::minPlayers{&GameDataOptions::State::minPlayers};
decltype(GameDataOptions::ClanmateScoreBonusRatio) GameDataOptions::ClanmateScoreBonusRatio{
    &GameDataOptions::State::ClanmateScoreBonusRatio};
decltype(GameDataOptions::ClanmateSilverBonusRatio) GameDataOptions::ClanmateSilverBonusRatio{
    &GameDataOptions::State::ClanmateSilverBonusRatio};
decltype(GameDataOptions::accountManagementMinLevel) GameDataOptions::accountManagementMinLevel{
    &GameDataOptions::State::accountManagementMinLevel};
decltype(GameDataOptions::battleChatPanelItemsMaxCount) GameDataOptions::battleChatPanelItemsMaxCount{
    &GameDataOptions::State::battleChatPanelItemsMaxCount};
decltype(GameDataOptions::battleChatPanelItemLiveTime) GameDataOptions::battleChatPanelItemLiveTime{
    &GameDataOptions::State::battleChatPanelItemLiveTime};
decltype(GameDataOptions::battleChatMessageSendInterval) GameDataOptions::battleChatMessageSendInterval{
    &GameDataOptions::State::battleChatMessageSendInterval};
decltype(GameDataOptions::consumablesInventoryCapacity) GameDataOptions::consumablesInventoryCapacity{
    &GameDataOptions::State::consumablesInventoryCapacity};
decltype(GameDataOptions::consumablesSuperWeaponInventoryCapacity)
    GameDataOptions::consumablesSuperWeaponInventoryCapacity{
        &GameDataOptions::State::consumablesSuperWeaponInventoryCapacity};
decltype(GameDataOptions::tankIndicatorUsedConsumableShowingTime)
    GameDataOptions::tankIndicatorUsedConsumableShowingTime{
        &GameDataOptions::State::tankIndicatorUsedConsumableShowingTime};
decltype(GameDataOptions::isFreeSandboxRespawn) GameDataOptions::isFreeSandboxRespawn{
    &GameDataOptions::State::isFreeSandboxRespawn};
decltype(GameDataOptions::maxPlayers) GameDataOptions::maxPlayers{&GameDataOptions::State::maxPlayers};
decltype(GameDataOptions::respawnTime) GameDataOptions::respawnTime{&GameDataOptions::State::respawnTime};
decltype(GameDataOptions::minPlayersForBattleStart) GameDataOptions::minPlayersForBattleStart{
    &GameDataOptions::State::minPlayersForBattleStart};
decltype(GameDataOptions::maxInactivityTime) GameDataOptions::maxInactivityTime{
    &GameDataOptions::State::maxInactivityTime};
decltype(GameDataOptions::immortalityTime) GameDataOptions::immortalityTime{
    &GameDataOptions::State::immortalityTime};
decltype(GameDataOptions::battleDuration) GameDataOptions::battleDuration{
    &GameDataOptions::State::battleDuration};
decltype(GameDataOptions::maxPing) GameDataOptions::maxPing{&GameDataOptions::State::maxPing};
decltype(GameDataOptions::maxMasterPing) GameDataOptions::maxMasterPing{
    &GameDataOptions::State::maxMasterPing};
decltype(GameDataOptions::pingDetectionPeriod) GameDataOptions::pingDetectionPeriod{
    &GameDataOptions::State::pingDetectionPeriod};
decltype(GameDataOptions::pingDetectionInterval) GameDataOptions::pingDetectionInterval{
    &GameDataOptions::State::pingDetectionInterval};
decltype(GameDataOptions::bonusStartPrice) GameDataOptions::bonusStartPrice{
    &GameDataOptions::State::bonusStartPrice};
decltype(GameDataOptions::bonusPriceIncreaseRatio) GameDataOptions::bonusPriceIncreaseRatio{
    &GameDataOptions::State::bonusPriceIncreaseRatio};
decltype(GameDataOptions::intervalAP) GameDataOptions::intervalAP{&GameDataOptions::State::intervalAP};
decltype(GameDataOptions::intervalCP) GameDataOptions::intervalCP{&GameDataOptions::State::intervalCP};
decltype(GameDataOptions::timeMP) GameDataOptions::timeMP{&GameDataOptions::State::timeMP};
decltype(GameDataOptions::deltaAP) GameDataOptions::deltaAP{&GameDataOptions::State::deltaAP};
decltype(GameDataOptions::maxPingToSwitchMaster) GameDataOptions::maxPingToSwitchMaster{
    &GameDataOptions::State::maxPingToSwitchMaster};
decltype(GameDataOptions::isDevToDevEnabled) GameDataOptions::isDevToDevEnabled{
    &GameDataOptions::State::isDevToDevEnabled};
decltype(GameDataOptions::prolongTimeAddition) GameDataOptions::prolongTimeAddition{
    &GameDataOptions::State::prolongTimeAddition};
decltype(GameDataOptions::goldRushMinTime) GameDataOptions::goldRushMinTime{
    &GameDataOptions::State::goldRushMinTime};
decltype(GameDataOptions::hastenPrice) GameDataOptions::hastenPrice{&GameDataOptions::State::hastenPrice};
decltype(GameDataOptions::cheatTreshold) GameDataOptions::cheatTreshold{
    &GameDataOptions::State::cheatTreshold};
decltype(GameDataOptions::fuelForInvite) GameDataOptions::fuelForInvite{
    &GameDataOptions::State::fuelForInvite};
decltype(GameDataOptions::isAwardForRateGameEnabled) GameDataOptions::isAwardForRateGameEnabled{
    &GameDataOptions::State::isAwardForRateGameEnabled};
decltype(GameDataOptions::awardForRateGame) GameDataOptions::awardForRateGame{
    &GameDataOptions::State::awardForRateGame};
decltype(GameDataOptions::isBonusForSocialActivityEnabled) GameDataOptions::isBonusForSocialActivityEnabled{
    &GameDataOptions::State::isBonusForSocialActivityEnabled};
decltype(GameDataOptions::awardForSocialActivity) GameDataOptions::awardForSocialActivity{
    &GameDataOptions::State::awardForSocialActivity};
decltype(GameDataOptions::shellHitSyncInterval) GameDataOptions::shellHitSyncInterval{
    &GameDataOptions::State::shellHitSyncInterval};
decltype(GameDataOptions::changeNickPrice) GameDataOptions::changeNickPrice{
    &GameDataOptions::State::changeNickPrice};
decltype(GameDataOptions::fullFuelPrice) GameDataOptions::fullFuelPrice{
    &GameDataOptions::State::fullFuelPrice};
decltype(GameDataOptions::countryFlagsIsOn) GameDataOptions::countryFlagsIsOn{
    &GameDataOptions::State::countryFlagsIsOn};
decltype(GameDataOptions::playerSandboxLevel) GameDataOptions::playerSandboxLevel{
    &GameDataOptions::State::playerSandboxLevel};
decltype(GameDataOptions::isReconnectEnabled) GameDataOptions::isReconnectEnabled{
    &GameDataOptions::State::isReconnectEnabled};
decltype(GameDataOptions::reconnectTimeout) GameDataOptions::reconnectTimeout{
    &GameDataOptions::State::reconnectTimeout};
decltype(GameDataOptions::critDamageRatio) GameDataOptions::critDamageRatio{
    &GameDataOptions::State::critDamageRatio};
decltype(GameDataOptions::normDamageRatio) GameDataOptions::normDamageRatio{
    &GameDataOptions::State::normDamageRatio};
decltype(GameDataOptions::levelUpAwardCoefficientSilver) GameDataOptions::levelUpAwardCoefficientSilver{
    &GameDataOptions::State::levelUpAwardCoefficientSilver};
decltype(GameDataOptions::levelUpAwardCoefficientGold) GameDataOptions::levelUpAwardCoefficientGold{
    &GameDataOptions::State::levelUpAwardCoefficientGold};
decltype(GameDataOptions::isConsumableEnabled) GameDataOptions::isConsumableEnabled{
    &GameDataOptions::State::isConsumableEnabled};
decltype(GameDataOptions::meshDamageFadeOut) GameDataOptions::meshDamageFadeOut{
    &GameDataOptions::State::meshDamageFadeOut};
decltype(GameDataOptions::divideMobilePlayers) GameDataOptions::divideMobilePlayers{
    &GameDataOptions::State::divideMobilePlayers};
decltype(GameDataOptions::speedRatio) GameDataOptions::speedRatio{&GameDataOptions::State::speedRatio};
decltype(GameDataOptions::odometerRatio) GameDataOptions::odometerRatio{
    &GameDataOptions::State::odometerRatio};
decltype(GameDataOptions::givenDamageRatio) GameDataOptions::givenDamageRatio{
    &GameDataOptions::State::givenDamageRatio};
decltype(GameDataOptions::takenDamageRatio) GameDataOptions::takenDamageRatio{
    &GameDataOptions::State::takenDamageRatio};
decltype(GameDataOptions::helpCallsEnabled) GameDataOptions::helpCallsEnabled{
    &GameDataOptions::State::helpCallsEnabled};
decltype(GameDataOptions::hideScoresTillLevel) GameDataOptions::hideScoresTillLevel{
    &GameDataOptions::State::hideScoresTillLevel};
decltype(GameDataOptions::refuellingTime) GameDataOptions::refuellingTime{
    &GameDataOptions::State::refuellingTime};
decltype(GameDataOptions::socialGroups) GameDataOptions::socialGroups{&GameDataOptions::State::socialGroups};
decltype(GameDataOptions::vkImagesAchievements) GameDataOptions::vkImagesAchievements{
    &GameDataOptions::State::vkImagesAchievements};
decltype(GameDataOptions::vkImagesLevels) GameDataOptions::vkImagesLevels{
    &GameDataOptions::State::vkImagesLevels};
decltype(GameDataOptions::offersEndTime) GameDataOptions::offersEndTime{
    &GameDataOptions::State::offersEndTime};
decltype(GameDataOptions::holiday) GameDataOptions::holiday{&GameDataOptions::State::holiday};
decltype(GameDataOptions::vipOffersList) GameDataOptions::vipOffersList{
    &GameDataOptions::State::vipOffersList};
decltype(GameDataOptions::isBlackFriday) GameDataOptions::isBlackFriday{
    &GameDataOptions::State::isBlackFriday};
decltype(GameDataOptions::offerCheckboxes) GameDataOptions::offerCheckboxes{
    &GameDataOptions::State::offerCheckboxes};
decltype(GameDataOptions::newbieKitsAfterBattleShowingRate) GameDataOptions::newbieKitsAfterBattleShowingRate{
    &GameDataOptions::State::newbieKitsAfterBattleShowingRate};
decltype(GameDataOptions::isBotsEnabled) GameDataOptions::isBotsEnabled{
    &GameDataOptions::State::isBotsEnabled};
decltype(GameDataOptions::botLifetime) GameDataOptions::botLifetime{&GameDataOptions::State::botLifetime};
decltype(GameDataOptions::minBotCount) GameDataOptions::minBotCount{&GameDataOptions::State::minBotCount};
decltype(GameDataOptions::maxBotCount) GameDataOptions::maxBotCount{&GameDataOptions::State::maxBotCount};
decltype(GameDataOptions::minBotEngageDelay) GameDataOptions::minBotEngageDelay{
    &GameDataOptions::State::minBotEngageDelay};
decltype(GameDataOptions::maxBotEngageDelay) GameDataOptions::maxBotEngageDelay{
    &GameDataOptions::State::maxBotEngageDelay};
decltype(GameDataOptions::targetHumanChance) GameDataOptions::targetHumanChance{
    &GameDataOptions::State::targetHumanChance};
decltype(GameDataOptions::dailyBonusInfos) GameDataOptions::dailyBonusInfos{
    &GameDataOptions::State::dailyBonusInfos};
decltype(GameDataOptions::levelUpBonusInfos) GameDataOptions::levelUpBonusInfos{
    &GameDataOptions::State::levelUpBonusInfos};
decltype(GameDataOptions::roulettItems) GameDataOptions::roulettItems{&GameDataOptions::State::roulettItems};
decltype(GameDataOptions::roulettAttemptsCount) GameDataOptions::roulettAttemptsCount{
    &GameDataOptions::State::roulettAttemptsCount};
decltype(GameDataOptions::tournamentAwardsJSONPrefs) GameDataOptions::tournamentAwardsJSONPrefs{
    &GameDataOptions::State::tournamentAwardsJSONPrefs};
decltype(GameDataOptions::weeklyTournamentEndTime) GameDataOptions::weeklyTournamentEndTime{
    &GameDataOptions::State::weeklyTournamentEndTime};
decltype(GameDataOptions::chatMinAccessLevel) GameDataOptions::chatMinAccessLevel{
    &GameDataOptions::State::chatMinAccessLevel};
decltype(GameDataOptions::chatMinComplainLevel) GameDataOptions::chatMinComplainLevel{
    &GameDataOptions::State::chatMinComplainLevel};
decltype(GameDataOptions::chatIsComplaintsEnabled) GameDataOptions::chatIsComplaintsEnabled{
    &GameDataOptions::State::chatIsComplaintsEnabled};
decltype(GameDataOptions::chatModeratorAvailableBanTime) GameDataOptions::chatModeratorAvailableBanTime{
    &GameDataOptions::State::chatModeratorAvailableBanTime};
decltype(GameDataOptions::mapsList) GameDataOptions::mapsList{&GameDataOptions::State::mapsList};
decltype(GameDataOptions::isTapJoyEnabled) GameDataOptions::isTapJoyEnabled{
    &GameDataOptions::State::isTapJoyEnabled};
decltype(GameDataOptions::adsFree) GameDataOptions::adsFree{&GameDataOptions::State::adsFree};
decltype(GameDataOptions::tapJoyAndroidSdkKey) GameDataOptions::tapJoyAndroidSdkKey{
    &GameDataOptions::State::tapJoyAndroidSdkKey};
decltype(GameDataOptions::tapJoyAndroidGcmSenderId) GameDataOptions::tapJoyAndroidGcmSenderId{
    &GameDataOptions::State::tapJoyAndroidGcmSenderId};
decltype(GameDataOptions::tapJoyIosSdkKey) GameDataOptions::tapJoyIosSdkKey{
    &GameDataOptions::State::tapJoyIosSdkKey};
decltype(GameDataOptions::pushwooshAppCode) GameDataOptions::pushwooshAppCode{
    &GameDataOptions::State::pushwooshAppCode};
decltype(GameDataOptions::pushwooshFCMSenderId) GameDataOptions::pushwooshFCMSenderId{
    &GameDataOptions::State::pushwooshFCMSenderId};
decltype(GameDataOptions::pushwooshApiToken) GameDataOptions::pushwooshApiToken{
    &GameDataOptions::State::pushwooshApiToken};
decltype(GameDataOptions::maxClanMembers) GameDataOptions::maxClanMembers{
    &GameDataOptions::State::maxClanMembers};
decltype(GameDataOptions::gamesOffers) GameDataOptions::gamesOffers{&GameDataOptions::State::gamesOffers};
decltype(GameDataOptions::localizationStamp) GameDataOptions::localizationStamp{
    &GameDataOptions::State::localizationStamp};
decltype(GameDataOptions::donateCatalogStorage) GameDataOptions::donateCatalogStorage{
    &GameDataOptions::State::donateCatalogStorage};
decltype(GameDataOptions::questsOptionsDict) GameDataOptions::questsOptionsDict{
    &GameDataOptions::State::questsOptionsDict};
decltype(GameDataOptions::vipRenewals) GameDataOptions::vipRenewals{&GameDataOptions::State::vipRenewals};
decltype(GameDataOptions::isCrewsEnabled) GameDataOptions::isCrewsEnabled{
    &GameDataOptions::State::isCrewsEnabled};
decltype(GameDataOptions::broadcastMessengerSettings) GameDataOptions::broadcastMessengerSettings{
    &GameDataOptions::State::broadcastMessengerSettings};
decltype(GameDataOptions::botBehaviourSettings) GameDataOptions::botBehaviourSettings{
    &GameDataOptions::State::botBehaviourSettings};
decltype(GameDataOptions::crewsAndDecorationsData) GameDataOptions::crewsAndDecorationsData{
    &GameDataOptions::State::crewsAndDecorationsData};
decltype(GameDataOptions::matchmakerRules) GameDataOptions::matchmakerRules{
    &GameDataOptions::State::matchmakerRules};
decltype(GameDataOptions::adsServicesSettings) GameDataOptions::adsServicesSettings{
    &GameDataOptions::State::adsServicesSettings};
decltype(GameDataOptions::roomServiceSettings) GameDataOptions::roomServiceSettings{
    &GameDataOptions::State::roomServiceSettings};
decltype(GameDataOptions::leaguesSettings) GameDataOptions::leaguesSettings{
    &GameDataOptions::State::leaguesSettings};
decltype(GameDataOptions::platoonSettings) GameDataOptions::platoonSettings{
    &GameDataOptions::State::platoonSettings};
decltype(GameDataOptions::battleRoomLifetime) GameDataOptions::battleRoomLifetime{
    &GameDataOptions::State::battleRoomLifetime};
decltype(GameDataOptions::allowBackgroundConnection) GameDataOptions::allowBackgroundConnection{
    &GameDataOptions::State::allowBackgroundConnection};
decltype(GameDataOptions::isProlongTimeEnabled) GameDataOptions::isProlongTimeEnabled{
    &GameDataOptions::State::isProlongTimeEnabled};
decltype(GameDataOptions::isGoldRushEnabled) GameDataOptions::isGoldRushEnabled{
    &GameDataOptions::State::isGoldRushEnabled};
decltype(GameDataOptions::prolongTimeShow) GameDataOptions::prolongTimeShow{
    &GameDataOptions::State::prolongTimeShow};
decltype(GameDataOptions::prolongationPrice) GameDataOptions::prolongationPrice{
    &GameDataOptions::State::prolongationPrice};
decltype(GameDataOptions::prolongationIncreaseRatio) GameDataOptions::prolongationIncreaseRatio{
    &GameDataOptions::State::prolongationIncreaseRatio};
decltype(GameDataOptions::bonusChancesData) GameDataOptions::bonusChancesData{
    &GameDataOptions::State::bonusChancesData};
decltype(GameDataOptions::bonusAmountsData) GameDataOptions::bonusAmountsData{
    &GameDataOptions::State::bonusAmountsData};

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
    GameData::gameModes->clear();
    if (const JsonNode* modes = prefs.ValueObjectDict("gameModes", nullptr)) {
        for (const auto& member : modes->items()) {
            std::optional<GameMode> mode = engine::EnumParse<GameMode>(member.key());
            if (!mode || *mode == GameMode::Unknown ||
                !CollectionExtensions::ExtractOrDefault(*modes, member.key(), false))
                continue;
            if (std::find(GameData::gameModes->begin(), GameData::gameModes->end(), *mode) ==
                GameData::gameModes->end())
                GameData::gameModes->push_back(*mode);
        }
    }
    if (GameData::gameModes->empty())
        GameData::gameModes->push_back(GameMode::Deathmatch);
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
            GameData::offerCheckboxes->insert_or_assign(member.key(), member.value().get<bool>());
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
    GameDataOptions::setMatchmakerRules(rules);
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
            GameData::adsServicesSettings->insert_or_assign(service, Copy(prefs, service));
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
        GameData::gamesOffers->push_back(Halvo::Offers::GameOffer::fromDictionary(member.key(), offer));
    }
}

void ReadPhotonSettings(JsonPrefs& prefs) {
    if (!prefs.Contains("PhotonSettings"))
        return;
    GameData::roomServiceSettings = Copy(prefs, "PhotonSettings");
    GameData::SetAllowBackgroundConnection(
        prefs.ValueBool("PhotonSettings/allowBackgroundConnection", false));
    if (GameData::AllowBackgroundConnection())
        if (engine::rooms::RoomClient* client = Dispatcher::RoomClient())
            client->SetBackgroundTimeout(prefs.ValueFloat("PhotonSettings/backgroundTimeout", 60));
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
    GameData::vipRenewals->clear();
    if (!prefs.Contains("VIPRenewal"))
        return;
    const JsonNode* items = prefs.ValueObjectDict("VIPRenewal/items", nullptr);
    if (items == nullptr) {
        engine::Debug::LogError("Error while parsing VIPRenewal data :'items' is not an object");
        return;
    }
    for (const auto& member : items->items()) {
        if (std::optional<int32_t> seconds = RenewalSeconds(member.value()))
            GameData::vipRenewals->emplace_back(member.key(), *seconds);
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
    tournamentAwardsJSONPrefs.live().emplace(
        std::make_shared<const JsonNode>(Copy(prefs, "TournamentAwards")));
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
    OnOptionsLoad->Invoke(*prefs.Value("/"));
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
    engine::Live<State>() = State{};
    disableDynamicPage = nullptr;
}
