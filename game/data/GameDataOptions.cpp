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

decltype(GameDataOptions::OnOptionsLoad) GameDataOptions::OnOptionsLoad =
    engine::LiveState<GameDataOptions::State>::live.OnOptionsLoad;
decltype(GameDataOptions::minPlayers) GameDataOptions::minPlayers =
    engine::LiveState<GameDataOptions::State>::live.minPlayers;
decltype(GameDataOptions::ClanmateScoreBonusRatio) GameDataOptions::ClanmateScoreBonusRatio =
    engine::LiveState<GameDataOptions::State>::live.ClanmateScoreBonusRatio;
decltype(GameDataOptions::ClanmateSilverBonusRatio) GameDataOptions::ClanmateSilverBonusRatio =
    engine::LiveState<GameDataOptions::State>::live.ClanmateSilverBonusRatio;
decltype(GameDataOptions::accountManagementMinLevel) GameDataOptions::accountManagementMinLevel =
    engine::LiveState<GameDataOptions::State>::live.accountManagementMinLevel;
decltype(GameDataOptions::battleChatPanelItemsMaxCount) GameDataOptions::battleChatPanelItemsMaxCount =
    engine::LiveState<GameDataOptions::State>::live.battleChatPanelItemsMaxCount;
decltype(GameDataOptions::battleChatPanelItemLiveTime) GameDataOptions::battleChatPanelItemLiveTime =
    engine::LiveState<GameDataOptions::State>::live.battleChatPanelItemLiveTime;
decltype(GameDataOptions::battleChatMessageSendInterval) GameDataOptions::battleChatMessageSendInterval =
    engine::LiveState<GameDataOptions::State>::live.battleChatMessageSendInterval;
decltype(GameDataOptions::consumablesInventoryCapacity) GameDataOptions::consumablesInventoryCapacity =
    engine::LiveState<GameDataOptions::State>::live.consumablesInventoryCapacity;
decltype(GameDataOptions::consumablesSuperWeaponInventoryCapacity)
    GameDataOptions::consumablesSuperWeaponInventoryCapacity =
        engine::LiveState<GameDataOptions::State>::live.consumablesSuperWeaponInventoryCapacity;
decltype(GameDataOptions::tankIndicatorUsedConsumableShowingTime)
    GameDataOptions::tankIndicatorUsedConsumableShowingTime =
        engine::LiveState<GameDataOptions::State>::live.tankIndicatorUsedConsumableShowingTime;
decltype(GameDataOptions::isFreeSandboxRespawn) GameDataOptions::isFreeSandboxRespawn =
    engine::LiveState<GameDataOptions::State>::live.isFreeSandboxRespawn;
decltype(GameDataOptions::maxPlayers) GameDataOptions::maxPlayers =
    engine::LiveState<GameDataOptions::State>::live.maxPlayers;
decltype(GameDataOptions::respawnTime) GameDataOptions::respawnTime =
    engine::LiveState<GameDataOptions::State>::live.respawnTime;
decltype(GameDataOptions::minPlayersForBattleStart) GameDataOptions::minPlayersForBattleStart =
    engine::LiveState<GameDataOptions::State>::live.minPlayersForBattleStart;
decltype(GameDataOptions::maxInactivityTime) GameDataOptions::maxInactivityTime =
    engine::LiveState<GameDataOptions::State>::live.maxInactivityTime;
decltype(GameDataOptions::immortalityTime) GameDataOptions::immortalityTime =
    engine::LiveState<GameDataOptions::State>::live.immortalityTime;
decltype(GameDataOptions::battleDuration) GameDataOptions::battleDuration =
    engine::LiveState<GameDataOptions::State>::live.battleDuration;
decltype(GameDataOptions::maxPing) GameDataOptions::maxPing =
    engine::LiveState<GameDataOptions::State>::live.maxPing;
decltype(GameDataOptions::maxMasterPing) GameDataOptions::maxMasterPing =
    engine::LiveState<GameDataOptions::State>::live.maxMasterPing;
decltype(GameDataOptions::pingDetectionPeriod) GameDataOptions::pingDetectionPeriod =
    engine::LiveState<GameDataOptions::State>::live.pingDetectionPeriod;
decltype(GameDataOptions::pingDetectionInterval) GameDataOptions::pingDetectionInterval =
    engine::LiveState<GameDataOptions::State>::live.pingDetectionInterval;
decltype(GameDataOptions::bonusStartPrice) GameDataOptions::bonusStartPrice =
    engine::LiveState<GameDataOptions::State>::live.bonusStartPrice;
decltype(GameDataOptions::bonusPriceIncreaseRatio) GameDataOptions::bonusPriceIncreaseRatio =
    engine::LiveState<GameDataOptions::State>::live.bonusPriceIncreaseRatio;
decltype(GameDataOptions::intervalAP) GameDataOptions::intervalAP =
    engine::LiveState<GameDataOptions::State>::live.intervalAP;
decltype(GameDataOptions::intervalCP) GameDataOptions::intervalCP =
    engine::LiveState<GameDataOptions::State>::live.intervalCP;
decltype(GameDataOptions::timeMP) GameDataOptions::timeMP =
    engine::LiveState<GameDataOptions::State>::live.timeMP;
decltype(GameDataOptions::deltaAP) GameDataOptions::deltaAP =
    engine::LiveState<GameDataOptions::State>::live.deltaAP;
decltype(GameDataOptions::maxPingToSwitchMaster) GameDataOptions::maxPingToSwitchMaster =
    engine::LiveState<GameDataOptions::State>::live.maxPingToSwitchMaster;
decltype(GameDataOptions::isDevToDevEnabled) GameDataOptions::isDevToDevEnabled =
    engine::LiveState<GameDataOptions::State>::live.isDevToDevEnabled;
decltype(GameDataOptions::prolongTimeAddition) GameDataOptions::prolongTimeAddition =
    engine::LiveState<GameDataOptions::State>::live.prolongTimeAddition;
decltype(GameDataOptions::goldRushMinTime) GameDataOptions::goldRushMinTime =
    engine::LiveState<GameDataOptions::State>::live.goldRushMinTime;
decltype(GameDataOptions::hastenPrice) GameDataOptions::hastenPrice =
    engine::LiveState<GameDataOptions::State>::live.hastenPrice;
decltype(GameDataOptions::cheatTreshold) GameDataOptions::cheatTreshold =
    engine::LiveState<GameDataOptions::State>::live.cheatTreshold;
decltype(GameDataOptions::fuelForInvite) GameDataOptions::fuelForInvite =
    engine::LiveState<GameDataOptions::State>::live.fuelForInvite;
decltype(GameDataOptions::isAwardForRateGameEnabled) GameDataOptions::isAwardForRateGameEnabled =
    engine::LiveState<GameDataOptions::State>::live.isAwardForRateGameEnabled;
decltype(GameDataOptions::awardForRateGame) GameDataOptions::awardForRateGame =
    engine::LiveState<GameDataOptions::State>::live.awardForRateGame;
decltype(GameDataOptions::isBonusForSocialActivityEnabled) GameDataOptions::isBonusForSocialActivityEnabled =
    engine::LiveState<GameDataOptions::State>::live.isBonusForSocialActivityEnabled;
decltype(GameDataOptions::awardForSocialActivity) GameDataOptions::awardForSocialActivity =
    engine::LiveState<GameDataOptions::State>::live.awardForSocialActivity;
decltype(GameDataOptions::shellHitSyncInterval) GameDataOptions::shellHitSyncInterval =
    engine::LiveState<GameDataOptions::State>::live.shellHitSyncInterval;
decltype(GameDataOptions::changeNickPrice) GameDataOptions::changeNickPrice =
    engine::LiveState<GameDataOptions::State>::live.changeNickPrice;
decltype(GameDataOptions::fullFuelPrice) GameDataOptions::fullFuelPrice =
    engine::LiveState<GameDataOptions::State>::live.fullFuelPrice;
decltype(GameDataOptions::countryFlagsIsOn) GameDataOptions::countryFlagsIsOn =
    engine::LiveState<GameDataOptions::State>::live.countryFlagsIsOn;
decltype(GameDataOptions::playerSandboxLevel) GameDataOptions::playerSandboxLevel =
    engine::LiveState<GameDataOptions::State>::live.playerSandboxLevel;
decltype(GameDataOptions::isReconnectEnabled) GameDataOptions::isReconnectEnabled =
    engine::LiveState<GameDataOptions::State>::live.isReconnectEnabled;
decltype(GameDataOptions::reconnectTimeout) GameDataOptions::reconnectTimeout =
    engine::LiveState<GameDataOptions::State>::live.reconnectTimeout;
decltype(GameDataOptions::critDamageRatio) GameDataOptions::critDamageRatio =
    engine::LiveState<GameDataOptions::State>::live.critDamageRatio;
decltype(GameDataOptions::normDamageRatio) GameDataOptions::normDamageRatio =
    engine::LiveState<GameDataOptions::State>::live.normDamageRatio;
decltype(GameDataOptions::levelUpAwardCoefficientSilver) GameDataOptions::levelUpAwardCoefficientSilver =
    engine::LiveState<GameDataOptions::State>::live.levelUpAwardCoefficientSilver;
decltype(GameDataOptions::levelUpAwardCoefficientGold) GameDataOptions::levelUpAwardCoefficientGold =
    engine::LiveState<GameDataOptions::State>::live.levelUpAwardCoefficientGold;
decltype(GameDataOptions::isConsumableEnabled) GameDataOptions::isConsumableEnabled =
    engine::LiveState<GameDataOptions::State>::live.isConsumableEnabled;
decltype(GameDataOptions::meshDamageFadeOut) GameDataOptions::meshDamageFadeOut =
    engine::LiveState<GameDataOptions::State>::live.meshDamageFadeOut;
decltype(GameDataOptions::divideMobilePlayers) GameDataOptions::divideMobilePlayers =
    engine::LiveState<GameDataOptions::State>::live.divideMobilePlayers;
decltype(GameDataOptions::speedRatio) GameDataOptions::speedRatio =
    engine::LiveState<GameDataOptions::State>::live.speedRatio;
decltype(GameDataOptions::odometerRatio) GameDataOptions::odometerRatio =
    engine::LiveState<GameDataOptions::State>::live.odometerRatio;
decltype(GameDataOptions::givenDamageRatio) GameDataOptions::givenDamageRatio =
    engine::LiveState<GameDataOptions::State>::live.givenDamageRatio;
decltype(GameDataOptions::takenDamageRatio) GameDataOptions::takenDamageRatio =
    engine::LiveState<GameDataOptions::State>::live.takenDamageRatio;
decltype(GameDataOptions::helpCallsEnabled) GameDataOptions::helpCallsEnabled =
    engine::LiveState<GameDataOptions::State>::live.helpCallsEnabled;
decltype(GameDataOptions::hideScoresTillLevel) GameDataOptions::hideScoresTillLevel =
    engine::LiveState<GameDataOptions::State>::live.hideScoresTillLevel;
decltype(GameDataOptions::refuellingTime) GameDataOptions::refuellingTime =
    engine::LiveState<GameDataOptions::State>::live.refuellingTime;
decltype(GameDataOptions::socialGroups) GameDataOptions::socialGroups =
    engine::LiveState<GameDataOptions::State>::live.socialGroups;
decltype(GameDataOptions::vkImagesAchievements) GameDataOptions::vkImagesAchievements =
    engine::LiveState<GameDataOptions::State>::live.vkImagesAchievements;
decltype(GameDataOptions::vkImagesLevels) GameDataOptions::vkImagesLevels =
    engine::LiveState<GameDataOptions::State>::live.vkImagesLevels;
decltype(GameDataOptions::offersEndTime) GameDataOptions::offersEndTime =
    engine::LiveState<GameDataOptions::State>::live.offersEndTime;
decltype(GameDataOptions::holiday) GameDataOptions::holiday =
    engine::LiveState<GameDataOptions::State>::live.holiday;
decltype(GameDataOptions::vipOffersList) GameDataOptions::vipOffersList =
    engine::LiveState<GameDataOptions::State>::live.vipOffersList;
decltype(GameDataOptions::isBlackFriday) GameDataOptions::isBlackFriday =
    engine::LiveState<GameDataOptions::State>::live.isBlackFriday;
decltype(GameDataOptions::offerCheckboxes) GameDataOptions::offerCheckboxes =
    engine::LiveState<GameDataOptions::State>::live.offerCheckboxes;
decltype(GameDataOptions::newbieKitsAfterBattleShowingRate)
    GameDataOptions::newbieKitsAfterBattleShowingRate =
        engine::LiveState<GameDataOptions::State>::live.newbieKitsAfterBattleShowingRate;
decltype(GameDataOptions::isBotsEnabled) GameDataOptions::isBotsEnabled =
    engine::LiveState<GameDataOptions::State>::live.isBotsEnabled;
decltype(GameDataOptions::botLifetime) GameDataOptions::botLifetime =
    engine::LiveState<GameDataOptions::State>::live.botLifetime;
decltype(GameDataOptions::minBotCount) GameDataOptions::minBotCount =
    engine::LiveState<GameDataOptions::State>::live.minBotCount;
decltype(GameDataOptions::maxBotCount) GameDataOptions::maxBotCount =
    engine::LiveState<GameDataOptions::State>::live.maxBotCount;
decltype(GameDataOptions::minBotEngageDelay) GameDataOptions::minBotEngageDelay =
    engine::LiveState<GameDataOptions::State>::live.minBotEngageDelay;
decltype(GameDataOptions::maxBotEngageDelay) GameDataOptions::maxBotEngageDelay =
    engine::LiveState<GameDataOptions::State>::live.maxBotEngageDelay;
decltype(GameDataOptions::targetHumanChance) GameDataOptions::targetHumanChance =
    engine::LiveState<GameDataOptions::State>::live.targetHumanChance;
decltype(GameDataOptions::dailyBonusInfos) GameDataOptions::dailyBonusInfos =
    engine::LiveState<GameDataOptions::State>::live.dailyBonusInfos;
decltype(GameDataOptions::levelUpBonusInfos) GameDataOptions::levelUpBonusInfos =
    engine::LiveState<GameDataOptions::State>::live.levelUpBonusInfos;
decltype(GameDataOptions::roulettItems) GameDataOptions::roulettItems =
    engine::LiveState<GameDataOptions::State>::live.roulettItems;
decltype(GameDataOptions::roulettAttemptsCount) GameDataOptions::roulettAttemptsCount =
    engine::LiveState<GameDataOptions::State>::live.roulettAttemptsCount;
decltype(GameDataOptions::tournamentAwardsJSONPrefs) GameDataOptions::tournamentAwardsJSONPrefs =
    engine::LiveState<GameDataOptions::State>::live.tournamentAwardsJSONPrefs;
decltype(GameDataOptions::weeklyTournamentEndTime) GameDataOptions::weeklyTournamentEndTime =
    engine::LiveState<GameDataOptions::State>::live.weeklyTournamentEndTime;
decltype(GameDataOptions::chatMinAccessLevel) GameDataOptions::chatMinAccessLevel =
    engine::LiveState<GameDataOptions::State>::live.chatMinAccessLevel;
decltype(GameDataOptions::chatMinComplainLevel) GameDataOptions::chatMinComplainLevel =
    engine::LiveState<GameDataOptions::State>::live.chatMinComplainLevel;
decltype(GameDataOptions::chatIsComplaintsEnabled) GameDataOptions::chatIsComplaintsEnabled =
    engine::LiveState<GameDataOptions::State>::live.chatIsComplaintsEnabled;
decltype(GameDataOptions::chatModeratorAvailableBanTime) GameDataOptions::chatModeratorAvailableBanTime =
    engine::LiveState<GameDataOptions::State>::live.chatModeratorAvailableBanTime;
decltype(GameDataOptions::mapsList) GameDataOptions::mapsList =
    engine::LiveState<GameDataOptions::State>::live.mapsList;
decltype(GameDataOptions::isTapJoyEnabled) GameDataOptions::isTapJoyEnabled =
    engine::LiveState<GameDataOptions::State>::live.isTapJoyEnabled;
decltype(GameDataOptions::adsFree) GameDataOptions::adsFree =
    engine::LiveState<GameDataOptions::State>::live.adsFree;
decltype(GameDataOptions::tapJoyAndroidSdkKey) GameDataOptions::tapJoyAndroidSdkKey =
    engine::LiveState<GameDataOptions::State>::live.tapJoyAndroidSdkKey;
decltype(GameDataOptions::tapJoyAndroidGcmSenderId) GameDataOptions::tapJoyAndroidGcmSenderId =
    engine::LiveState<GameDataOptions::State>::live.tapJoyAndroidGcmSenderId;
decltype(GameDataOptions::tapJoyIosSdkKey) GameDataOptions::tapJoyIosSdkKey =
    engine::LiveState<GameDataOptions::State>::live.tapJoyIosSdkKey;
decltype(GameDataOptions::pushwooshAppCode) GameDataOptions::pushwooshAppCode =
    engine::LiveState<GameDataOptions::State>::live.pushwooshAppCode;
decltype(GameDataOptions::pushwooshFCMSenderId) GameDataOptions::pushwooshFCMSenderId =
    engine::LiveState<GameDataOptions::State>::live.pushwooshFCMSenderId;
decltype(GameDataOptions::pushwooshApiToken) GameDataOptions::pushwooshApiToken =
    engine::LiveState<GameDataOptions::State>::live.pushwooshApiToken;
decltype(GameDataOptions::maxClanMembers) GameDataOptions::maxClanMembers =
    engine::LiveState<GameDataOptions::State>::live.maxClanMembers;
decltype(GameDataOptions::gamesOffers) GameDataOptions::gamesOffers =
    engine::LiveState<GameDataOptions::State>::live.gamesOffers;
decltype(GameDataOptions::localizationStamp) GameDataOptions::localizationStamp =
    engine::LiveState<GameDataOptions::State>::live.localizationStamp;
decltype(GameDataOptions::donateCatalogStorage) GameDataOptions::donateCatalogStorage =
    engine::LiveState<GameDataOptions::State>::live.donateCatalogStorage;
decltype(GameDataOptions::questsOptionsDict) GameDataOptions::questsOptionsDict =
    engine::LiveState<GameDataOptions::State>::live.questsOptionsDict;
decltype(GameDataOptions::vipRenewals) GameDataOptions::vipRenewals =
    engine::LiveState<GameDataOptions::State>::live.vipRenewals;
decltype(GameDataOptions::isCrewsEnabled) GameDataOptions::isCrewsEnabled =
    engine::LiveState<GameDataOptions::State>::live.isCrewsEnabled;
decltype(GameDataOptions::broadcastMessengerSettings) GameDataOptions::broadcastMessengerSettings =
    engine::LiveState<GameDataOptions::State>::live.broadcastMessengerSettings;
decltype(GameDataOptions::botBehaviourSettings) GameDataOptions::botBehaviourSettings =
    engine::LiveState<GameDataOptions::State>::live.botBehaviourSettings;
decltype(GameDataOptions::crewsAndDecorationsData) GameDataOptions::crewsAndDecorationsData =
    engine::LiveState<GameDataOptions::State>::live.crewsAndDecorationsData;
decltype(GameDataOptions::matchmakerRules) GameDataOptions::matchmakerRules =
    engine::LiveState<GameDataOptions::State>::live.matchmakerRules;
decltype(GameDataOptions::adsServicesSettings) GameDataOptions::adsServicesSettings =
    engine::LiveState<GameDataOptions::State>::live.adsServicesSettings;
decltype(GameDataOptions::roomServiceSettings) GameDataOptions::roomServiceSettings =
    engine::LiveState<GameDataOptions::State>::live.roomServiceSettings;
decltype(GameDataOptions::leaguesSettings) GameDataOptions::leaguesSettings =
    engine::LiveState<GameDataOptions::State>::live.leaguesSettings;
decltype(GameDataOptions::platoonSettings) GameDataOptions::platoonSettings =
    engine::LiveState<GameDataOptions::State>::live.platoonSettings;
decltype(GameDataOptions::battleRoomLifetime) GameDataOptions::battleRoomLifetime =
    engine::LiveState<GameDataOptions::State>::live.battleRoomLifetime;
decltype(GameDataOptions::allowBackgroundConnection) GameDataOptions::allowBackgroundConnection =
    engine::LiveState<GameDataOptions::State>::live.allowBackgroundConnection;
decltype(GameDataOptions::isProlongTimeEnabled) GameDataOptions::isProlongTimeEnabled =
    engine::LiveState<GameDataOptions::State>::live.isProlongTimeEnabled;
decltype(GameDataOptions::isGoldRushEnabled) GameDataOptions::isGoldRushEnabled =
    engine::LiveState<GameDataOptions::State>::live.isGoldRushEnabled;
decltype(GameDataOptions::prolongTimeShow) GameDataOptions::prolongTimeShow =
    engine::LiveState<GameDataOptions::State>::live.prolongTimeShow;
decltype(GameDataOptions::prolongationPrice) GameDataOptions::prolongationPrice =
    engine::LiveState<GameDataOptions::State>::live.prolongationPrice;
decltype(GameDataOptions::prolongationIncreaseRatio) GameDataOptions::prolongationIncreaseRatio =
    engine::LiveState<GameDataOptions::State>::live.prolongationIncreaseRatio;
decltype(GameDataOptions::bonusChancesData) GameDataOptions::bonusChancesData =
    engine::LiveState<GameDataOptions::State>::live.bonusChancesData;
decltype(GameDataOptions::bonusAmountsData) GameDataOptions::bonusAmountsData =
    engine::LiveState<GameDataOptions::State>::live.bonusAmountsData;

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
    engine::LiveState<State>::live = State{};
    disableDynamicPage = nullptr;
}
