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
    std::optional<ProfileInfo::Price> socialActivationReward = ProfileInfo::Price::Gold(7);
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
    int32_t battleCountWithBuff = 5;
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
    bool isNewYear = false;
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
decltype(GameDataOptions::helpCallsEnabled) GameDataOptions::helpCallsEnabled{
    &State::helpCallsEnabled, "GameData/helpMode"};
decltype(GameDataOptions::isFreeSandboxRespawn) GameDataOptions::isFreeSandboxRespawn{
    &State::isFreeSandboxRespawn, "GameData/isFreeSandboxRespawn"};
decltype(GameDataOptions::maxPlayers) GameDataOptions::maxPlayers{&State::maxPlayers, "GameData/maxPlayers"};
decltype(GameDataOptions::respawnTime) GameDataOptions::respawnTime{
    &State::respawnTime, "GameData/respawnTime"};
decltype(GameDataOptions::minPlayersForBattleStart) GameDataOptions::minPlayersForBattleStart{
    &State::minPlayersForBattleStart, "GameData/minPlayersForBattleStart"};
decltype(GameDataOptions::maxInactivityTime) GameDataOptions::maxInactivityTime{
    &State::maxInactivityTime, "GameData/maxInactivityTime"};
decltype(GameDataOptions::immortalityTime) GameDataOptions::immortalityTime{
    &State::immortalityTime, "GameData/immortalityTime"};
decltype(GameDataOptions::battleDuration) GameDataOptions::battleDuration{
    &State::battleDuration, "GameData/battleDuration"};
decltype(GameDataOptions::maxPing) GameDataOptions::maxPing{&State::maxPing, "GameData/maxPing"};
decltype(GameDataOptions::maxMasterPing) GameDataOptions::maxMasterPing{
    &State::maxMasterPing, "GameData/maxMasterPing"};
decltype(GameDataOptions::pingDetectionPeriod) GameDataOptions::pingDetectionPeriod{
    &State::pingDetectionPeriod, "GameData/pingDetectionPeriod"};
decltype(GameDataOptions::pingDetectionInterval) GameDataOptions::pingDetectionInterval{
    &State::pingDetectionInterval, "GameData/pingDetectionInterval"};
decltype(GameDataOptions::bonusStartPrice) GameDataOptions::bonusStartPrice{
    &State::bonusStartPrice, "GameData/bonusPrice"};
decltype(GameDataOptions::bonusPriceIncreaseRatio) GameDataOptions::bonusPriceIncreaseRatio{
    &State::bonusPriceIncreaseRatio, "GameData/bonusPriceIncreaseRatio"};
decltype(GameDataOptions::intervalAP) GameDataOptions::intervalAP{&State::intervalAP, "GameData/intervalAp"};
decltype(GameDataOptions::intervalCP) GameDataOptions::intervalCP{&State::intervalCP, "GameData/intervalCp"};
decltype(GameDataOptions::timeMP) GameDataOptions::timeMP{&State::timeMP, "GameData/timeMp"};
decltype(GameDataOptions::deltaAP) GameDataOptions::deltaAP{&State::deltaAP, "GameData/deltaAp"};
decltype(GameDataOptions::maxPingToSwitchMaster) GameDataOptions::maxPingToSwitchMaster{
    &State::maxPingToSwitchMaster, "GameData/maxPingToSwitchMaster"};
decltype(GameDataOptions::isDevToDevEnabled) GameDataOptions::isDevToDevEnabled{
    &State::isDevToDevEnabled, "GameData/isDevToDevEnabled"};
decltype(GameDataOptions::battleRoomLifetime) GameDataOptions::battleRoomLifetime{
    &State::battleRoomLifetime, "GameData/battleRoomLifetime"};
decltype(GameDataOptions::prolongTimeAddition) GameDataOptions::prolongTimeAddition{
    &State::prolongTimeAddition, "GameData/prolongTimeAddition"};
decltype(GameDataOptions::goldRushMinTime) GameDataOptions::goldRushMinTime{
    &State::goldRushMinTime, "GameData/goldRushMinTime"};
decltype(GameDataOptions::isProlongTimeEnabled) GameDataOptions::isProlongTimeEnabled{
    &State::isProlongTimeEnabled, "GameData/isProlongTimeEnabled"};
decltype(GameDataOptions::isGoldRushEnabled) GameDataOptions::isGoldRushEnabled{
    &State::isGoldRushEnabled, "GameData/isGoldRushEnabled"};
decltype(GameDataOptions::prolongTimeShow) GameDataOptions::prolongTimeShow{
    &State::prolongTimeShow, "GameData/prolongTimeShow"};
decltype(GameDataOptions::prolongationPrice) GameDataOptions::prolongationPrice{
    &State::prolongationPrice, "GameData/prolongationPrice"};
decltype(GameDataOptions::prolongationIncreaseRatio) GameDataOptions::prolongationIncreaseRatio{
    &State::prolongationIncreaseRatio, "GameData/prolongationIncreaseRatio"};
decltype(GameDataOptions::hastenPrice) GameDataOptions::hastenPrice{
    &State::hastenPrice, "GameData/hastenPrice"};
decltype(GameDataOptions::cheatTreshold) GameDataOptions::cheatTreshold{
    &State::cheatTreshold, "GameData/cheatTreshold"};
decltype(GameDataOptions::fuelForInvite) GameDataOptions::fuelForInvite{
    &State::fuelForInvite, "GameData/fuelForInvite"};
decltype(GameDataOptions::isAwardForRateGameEnabled) GameDataOptions::isAwardForRateGameEnabled{
    &State::isAwardForRateGameEnabled, "GameData/rateGame/enabled"};
decltype(GameDataOptions::awardForRateGame) GameDataOptions::awardForRateGame{
    &State::awardForRateGame, "GameData/rateGame/price"};
decltype(GameDataOptions::isBonusForSocialActivityEnabled) GameDataOptions::isBonusForSocialActivityEnabled{
    &State::isBonusForSocialActivityEnabled, "GameData/bonusForSocialActivity/enabled"};
decltype(GameDataOptions::awardForSocialActivity) GameDataOptions::awardForSocialActivity{
    &State::awardForSocialActivity, "GameData/bonusForSocialActivity/price"};
decltype(GameDataOptions::shellHitSyncInterval) GameDataOptions::shellHitSyncInterval{
    &State::shellHitSyncInterval, "GameData/shellHitSyncInterval"};
decltype(GameDataOptions::socialActivationReward) GameDataOptions::socialActivationReward{
    &State::socialActivationReward, "GameData/socialActivationReward"};
decltype(GameDataOptions::changeNickPrice) GameDataOptions::changeNickPrice{
    &State::changeNickPrice, "GameData/changeNickPrice"};
decltype(GameDataOptions::fullFuelPrice) GameDataOptions::fullFuelPrice{
    &State::fullFuelPrice, "GameData/fullFuelPrice"};
decltype(GameDataOptions::countryFlagsIsOn) GameDataOptions::countryFlagsIsOn{
    &State::countryFlagsIsOn, "GameData/countryFlagsIsOn"};
decltype(GameDataOptions::playerSandboxLevel) GameDataOptions::playerSandboxLevel{
    &State::playerSandboxLevel, "GameData/playerSandboxLevel"};
decltype(GameDataOptions::isReconnectEnabled) GameDataOptions::isReconnectEnabled{
    &State::isReconnectEnabled, "GameData/isReconnectEnabled"};
decltype(GameDataOptions::reconnectTimeout) GameDataOptions::reconnectTimeout{
    &State::reconnectTimeout, "GameData/reconnectTimeout"};
decltype(GameDataOptions::critDamageRatio) GameDataOptions::critDamageRatio{
    &State::critDamageRatio, "GameData/critDamageRatio"};
decltype(GameDataOptions::normDamageRatio) GameDataOptions::normDamageRatio{
    &State::normDamageRatio, "GameData/normDamageRatio"};
decltype(GameDataOptions::levelUpAwardCoefficientSilver) GameDataOptions::levelUpAwardCoefficientSilver{
    &State::levelUpAwardCoefficientSilver, "GameData/levelUpAwardCoeffSilver"};
decltype(GameDataOptions::levelUpAwardCoefficientGold) GameDataOptions::levelUpAwardCoefficientGold{
    &State::levelUpAwardCoefficientGold, "GameData/levelUpAwardCoeffGold"};
decltype(GameDataOptions::isConsumableEnabled) GameDataOptions::isConsumableEnabled{
    &State::isConsumableEnabled, "GameData/isConsumableEnabled"};
decltype(GameDataOptions::meshDamageFadeOut) GameDataOptions::meshDamageFadeOut{
    &State::meshDamageFadeOut, "GameData/meshDamageFadeOut", 0};
decltype(GameDataOptions::divideMobilePlayers) GameDataOptions::divideMobilePlayers{
    &State::divideMobilePlayers, "GameData/divideMobilePlayers"};
decltype(GameDataOptions::speedRatio) GameDataOptions::speedRatio{&State::speedRatio, "GameData/speedRatio"};
decltype(GameDataOptions::odometerRatio) GameDataOptions::odometerRatio{
    &State::odometerRatio, "GameData/odometerRatio"};
decltype(GameDataOptions::battleCountWithBuff) GameDataOptions::battleCountWithBuff{
    &State::battleCountWithBuff, "GameData/newbie/battleCountWithBuff", 0};
decltype(GameDataOptions::givenDamageRatio) GameDataOptions::givenDamageRatio{
    &State::givenDamageRatio, "GameData/newbie/givenDamageRatio", 0};
decltype(GameDataOptions::takenDamageRatio) GameDataOptions::takenDamageRatio{
    &State::takenDamageRatio, "GameData/newbie/takenDamageRatio", 0};
decltype(GameDataOptions::hideScoresTillLevel) GameDataOptions::hideScoresTillLevel{
    &State::hideScoresTillLevel, "HangarController/hideScoresTillLevel"};
decltype(GameDataOptions::offersEndTime) GameDataOptions::offersEndTime{
    &State::offersEndTime, "DiscountOfferItems/endTime"};
decltype(GameDataOptions::holiday) GameDataOptions::holiday{&State::holiday, "DiscountOfferItems/holiday"};
decltype(GameDataOptions::isBlackFriday) GameDataOptions::isBlackFriday{
    &State::isBlackFriday, "DiscountOfferItems/isBlackFriday"};
decltype(GameDataOptions::isNewYear) GameDataOptions::isNewYear{
    &State::isNewYear, "DiscountOfferItems/isNewYear"};
decltype(GameDataOptions::newbieKitsAfterBattleShowingRate) GameDataOptions::newbieKitsAfterBattleShowingRate{
    &State::newbieKitsAfterBattleShowingRate, "Kits/kitsAfterBattleShowingRate"};
decltype(GameDataOptions::isBotsEnabled) GameDataOptions::isBotsEnabled{
    &State::isBotsEnabled, "BotSettings/isBotsEnabled", false};
decltype(GameDataOptions::botLifetime) GameDataOptions::botLifetime{
    &State::botLifetime, "BotSettings/botLifetime"};
decltype(GameDataOptions::minBotCount) GameDataOptions::minBotCount{
    &State::minBotCount, "BotSettings/minBotCount", 0};
decltype(GameDataOptions::maxBotCount) GameDataOptions::maxBotCount{
    &State::maxBotCount, "BotSettings/maxBotCount", 0};
decltype(GameDataOptions::minBotEngageDelay) GameDataOptions::minBotEngageDelay{
    &State::minBotEngageDelay, "BotSettings/minBotEngageDelay", 0};
decltype(GameDataOptions::maxBotEngageDelay) GameDataOptions::maxBotEngageDelay{
    &State::maxBotEngageDelay, "BotSettings/maxBotEngageDelay", 0};
decltype(GameDataOptions::targetHumanChance) GameDataOptions::targetHumanChance{
    &State::targetHumanChance, "BotSettings/targetHumanChance", 0};
decltype(GameDataOptions::roulettAttemptsCount) GameDataOptions::roulettAttemptsCount{
    &State::roulettAttemptsCount, "WheelOfFortune/attempts"};
decltype(GameDataOptions::weeklyTournamentEndTime) GameDataOptions::weeklyTournamentEndTime{
    &State::weeklyTournamentEndTime, "TournamentAwards/endTime"};
decltype(GameDataOptions::chatMinAccessLevel) GameDataOptions::chatMinAccessLevel{
    &State::chatMinAccessLevel, "Chat/minAccessLevel"};
decltype(GameDataOptions::chatMinComplainLevel) GameDataOptions::chatMinComplainLevel{
    &State::chatMinComplainLevel, "Chat/minComplainLevel"};
decltype(GameDataOptions::chatIsComplaintsEnabled) GameDataOptions::chatIsComplaintsEnabled{
    &State::chatIsComplaintsEnabled, "Chat/isComplaintsEnabled"};
decltype(GameDataOptions::chatModeratorAvailableBanTime) GameDataOptions::chatModeratorAvailableBanTime{
    &State::chatModeratorAvailableBanTime, "Chat/moderatorAvailableBanTime"};
decltype(GameDataOptions::isTapJoyEnabled) GameDataOptions::isTapJoyEnabled{
    &State::isTapJoyEnabled, "AdsServices/TapJoy/show"};
decltype(GameDataOptions::maxClanMembers) GameDataOptions::maxClanMembers{
    &State::maxClanMembers, "ClanSettings/maxMembers"};
decltype(GameDataOptions::allowBackgroundConnection) GameDataOptions::allowBackgroundConnection{
    &State::allowBackgroundConnection, "PhotonSettings/allowBackgroundConnection"};
decltype(GameDataOptions::localizationStamp) GameDataOptions::localizationStamp{
    &State::localizationStamp, "ClientLocalization/current"};
decltype(GameDataOptions::isCrewsEnabled) GameDataOptions::isCrewsEnabled{
    &State::isCrewsEnabled, "Crews/isEnabled"};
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
decltype(GameDataOptions::refuellingTime) GameDataOptions::refuellingTime{
    &GameDataOptions::State::refuellingTime};
decltype(GameDataOptions::socialGroups) GameDataOptions::socialGroups{&GameDataOptions::State::socialGroups};
decltype(GameDataOptions::vkImagesAchievements) GameDataOptions::vkImagesAchievements{
    &GameDataOptions::State::vkImagesAchievements};
decltype(GameDataOptions::vkImagesLevels) GameDataOptions::vkImagesLevels{
    &GameDataOptions::State::vkImagesLevels};
decltype(GameDataOptions::vipOffersList) GameDataOptions::vipOffersList{
    &GameDataOptions::State::vipOffersList};
decltype(GameDataOptions::offerCheckboxes) GameDataOptions::offerCheckboxes{
    &GameDataOptions::State::offerCheckboxes};
decltype(GameDataOptions::dailyBonusInfos) GameDataOptions::dailyBonusInfos{
    &GameDataOptions::State::dailyBonusInfos};
decltype(GameDataOptions::levelUpBonusInfos) GameDataOptions::levelUpBonusInfos{
    &GameDataOptions::State::levelUpBonusInfos};
decltype(GameDataOptions::roulettItems) GameDataOptions::roulettItems{&GameDataOptions::State::roulettItems};
decltype(GameDataOptions::tournamentAwardsJSONPrefs) GameDataOptions::tournamentAwardsJSONPrefs{
    &GameDataOptions::State::tournamentAwardsJSONPrefs};
decltype(GameDataOptions::mapsList) GameDataOptions::mapsList{&GameDataOptions::State::mapsList};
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
decltype(GameDataOptions::gamesOffers) GameDataOptions::gamesOffers{&GameDataOptions::State::gamesOffers};
decltype(GameDataOptions::donateCatalogStorage) GameDataOptions::donateCatalogStorage{
    &GameDataOptions::State::donateCatalogStorage};
decltype(GameDataOptions::questsOptionsDict) GameDataOptions::questsOptionsDict{
    &GameDataOptions::State::questsOptionsDict};
decltype(GameDataOptions::vipRenewals) GameDataOptions::vipRenewals{&GameDataOptions::State::vipRenewals};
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
decltype(GameDataOptions::bonusChancesData) GameDataOptions::bonusChancesData{
    &GameDataOptions::State::bonusChancesData};
decltype(GameDataOptions::bonusAmountsData) GameDataOptions::bonusAmountsData{
    &GameDataOptions::State::bonusAmountsData};

std::span<const GameDataOptions::AnyOption> GameDataOptions::Options() {
    static constexpr AnyOption options[]{
        &helpCallsEnabled, &isFreeSandboxRespawn, &maxPlayers, &respawnTime, &minPlayersForBattleStart,
        &maxInactivityTime, &immortalityTime, &battleDuration, &maxPing, &maxMasterPing, &pingDetectionPeriod,
        &pingDetectionInterval, &bonusStartPrice, &bonusPriceIncreaseRatio, &intervalAP, &intervalCP, &timeMP,
        &deltaAP, &maxPingToSwitchMaster, &isDevToDevEnabled, &battleRoomLifetime, &prolongTimeAddition,
        &goldRushMinTime, &isProlongTimeEnabled, &isGoldRushEnabled, &prolongTimeShow, &prolongationPrice,
        &prolongationIncreaseRatio, &hastenPrice, &cheatTreshold, &fuelForInvite, &isAwardForRateGameEnabled,
        &awardForRateGame, &isBonusForSocialActivityEnabled, &awardForSocialActivity, &shellHitSyncInterval,
        &socialActivationReward, &changeNickPrice, &fullFuelPrice, &countryFlagsIsOn, &playerSandboxLevel,
        &isReconnectEnabled, &reconnectTimeout, &critDamageRatio, &normDamageRatio,
        &levelUpAwardCoefficientSilver, &levelUpAwardCoefficientGold, &isConsumableEnabled,
        &meshDamageFadeOut, &divideMobilePlayers, &speedRatio, &odometerRatio, &battleCountWithBuff,
        &givenDamageRatio, &takenDamageRatio, &hideScoresTillLevel, &offersEndTime, &holiday, &isBlackFriday,
        &isNewYear, &newbieKitsAfterBattleShowingRate, &isBotsEnabled, &botLifetime, &minBotCount,
        &maxBotCount, &minBotEngageDelay, &maxBotEngageDelay, &targetHumanChance, &roulettAttemptsCount,
        &weeklyTournamentEndTime, &chatMinAccessLevel, &chatMinComplainLevel, &chatIsComplaintsEnabled,
        &chatModeratorAvailableBanTime, &isTapJoyEnabled, &maxClanMembers, &allowBackgroundConnection,
        &localizationStamp, &isCrewsEnabled,
    };
    return options;
}

namespace {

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
    if constexpr (std::is_same_v<T, std::optional<Price>>) {
        option = prefs.ValuePrice<Price>(option.key);
    } else {
        const Read readDefault = option.readDefault.value_or(Read(pristine.*option.field));
        option = static_cast<T>(ReadValue(prefs, option.key, readDefault));
    }
}

// Reads every option whose key lies in the section (a path from "options", ending in '/').
void ReadOptions(const JsonPrefs& prefs, std::string_view section) {
    const GameDataOptions::State pristine;
    for (const GameDataOptions::AnyOption& any : GameDataOptions::Options()) {
        std::visit(
            [&](const auto* option) {
                if (option->key.starts_with(section))
                    ReadOption(prefs, *option, pristine);
            },
            any.option);
    }
}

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
    ReadOptions(prefs, "GameData/");
    GameData::intervalAP = std::fabs(GameData::intervalAP);
    GameData::intervalCP = std::fabs(GameData::intervalCP);
    GameData::timeMP = std::fabs(GameData::timeMP);
    GameData::deltaAP = Magnitude(GameData::deltaAP);
    GameData::maxPingToSwitchMaster = Magnitude(GameData::maxPingToSwitchMaster);
    if (!GameData::isConsumableEnabled && GameData::disableDynamicPage)
        GameData::disableDynamicPage("ConsumablesPage");

    Group group(prefs, "GameData");
    if (prefs.Contains("PricesMultipliers")) {
        GameData::isPriceMultiplierEnabled = prefs.ValueBool("PricesMultipliers/isEnabled", false);
        std::vector<PriceMultiplier> multipliers;
        for (const JsonNode& band : prefs.ValueObjectList("PricesMultipliers/groups"))
            multipliers.emplace_back(band);
        GameData::priceMultipliers = std::move(multipliers);
    }
    ReadGameModes(prefs);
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
    ReadOptions(prefs, "HangarController/");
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
    ReadOptions(prefs, "DiscountOfferItems/");
    Group group(prefs, "DiscountOfferItems");
    const JsonNode* vipOffers = prefs.ValueObjectList("VIPOffers", nullptr);
    GameData::vipOffersList = vipOffers ? std::optional<JsonNode>(*vipOffers) : std::nullopt;
    for (const auto& member : prefs.ValueObjectDict("/").items()) {
        if (member.value().is_boolean())
            GameData::offerCheckboxes->insert_or_assign(member.key(), member.value().get<bool>());
    }
}

void ReadBotSettings(JsonPrefs& prefs) {
    ReadOptions(prefs, "BotSettings/");
    if (GameData::IsGame(Game::RotorQuarrel | Game::HoverLance | Game::JollyGrove | Game::BeastQuarrels |
                         Game::DeepReign | Game::NovaRidge)) {
        GameData::botBehaviourSettings = Copy(prefs, "BotSettings");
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
            ReadOptions(prefs, "WheelOfFortune/");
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

void ReadAdsServices(JsonPrefs& prefs) {
    if (prefs.Contains("AdsServices/TapJoy"))
        ReadOptions(prefs, "AdsServices/TapJoy/");
    else
        engine::Debug::Log("There is no \"TapJoy\" section in option from server!");
    Group group(prefs, "AdsServices");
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
    ReadOptions(prefs, "PhotonSettings/");
    if (GameData::AllowBackgroundConnection())
        if (engine::rooms::RoomClient* client = Dispatcher::RoomClient())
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
        ReadOptions(prefs, "Kits/");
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
    ReadOptions(prefs, "TournamentAwards/");
    if (MissingSection(prefs, "Chat", "There is no 'Chat' section in options from server"))
        return false;
    ReadOptions(prefs, "Chat/");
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
    ReadOptions(prefs, "ClanSettings/");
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
        ReadOptions(prefs, "Crews/");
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
    // Both factors come from the server; a product past the int range is held at its end.
    const int64_t amount = int64_t{fullFuelPrice->value} * ProfileInfo::CurrentPriceMultiplier();
    return Price(static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())),
                 fullFuelPrice->currency);
}

void GameDataOptions::ResetOptionsForTests() {
    engine::Live<State>() = State{};
    disableDynamicPage = nullptr;
}
