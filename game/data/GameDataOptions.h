#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"

class DailyBonusInfo;
class LevelUpBonus;
class RoulettItemInfo;
class VIPRenewal;
namespace Halvo::Offers {
class GameOffer;
}

// The settings that the server's options document gives at every start, with their values before it
// arrives. GameData derives from this class, so the rest of the game reads them as GameData::name.
// Sections that later readers take whole are kept here for them, as read.
class GameDataOptions {
public:
    // Battle-bonus spawn chances.
    struct BonusChances {
        int32_t minPlayersForSpawn = 3;
        int32_t goldChanceMin = 10;
        int32_t goldChance = 200;
        int32_t silverChance = 500;
        int32_t experienceChance = 600;
    };

    // What battle-bonus amounts are divided by, per vehicle-group difference.
    class BonusAmounts {
    public:
        struct Divider {
            int32_t experienceInstantPlayer = 1;
            int32_t experienceDropPlayer = 1;
            int32_t experienceInstantBot = 1;
            int32_t experienceDropBot = 1;
            int32_t silverPlayer = 1;
            int32_t silverBot = 1;

            Divider() = default;
            // "expInstantPlayer", "expDropPlayer", "expInstantBot", "expDropBot", "silverPlayer" and
            // "silverBot", each 1 when missing.
            explicit Divider(const core::JsonNode& dictionary);
            // 1 for a kind that is neither experience nor silver.
            float GetValue(BonusItem::BonusType type, bool forBot, bool instant) const;
        };

        float minRandomCoefficient = 1;
        float maxRandomCoefficient = 1;
        std::map<int32_t, Divider> dividers;

        // A missing difference gives all ones, with a warning each time.
        Divider GetDivider(int32_t tankGroupDelta) const;
        float GetDividerValue(int32_t tankGroupDelta, BonusItem::BonusType type, bool forBot,
                              bool instant) const;
    };

    // Reads the document from a view entered into "options", section by section in a fixed order.
    // False, with an error, when a required section is missing or a section that allows no repeated id
    // repeats one; whatever was read before stays.
    static bool LoadServerOptions(JsonPrefs& prefs);
    // Raised with the "options" object at the end of a successful read.
    static inline engine::Event<const core::JsonNode&> OnOptionsLoad;

    // Set only here.
    static inline int32_t minPlayers = 4;
    static inline float ClanmateScoreBonusRatio = 0.5F;
    static inline float ClanmateSilverBonusRatio = 0.5F;
    static inline int32_t accountManagementMinLevel = 4;
    static inline int32_t battleChatPanelItemsMaxCount = 3;
    static inline float battleChatPanelItemLiveTime = 10;
    static inline float battleChatMessageSendInterval = 15;
    static inline int32_t consumablesInventoryCapacity = 3;
    static inline int32_t consumablesSuperWeaponInventoryCapacity = 1;
    static inline float tankIndicatorUsedConsumableShowingTime = 2;

    // "GameData".
    static inline bool isFreeSandboxRespawn = false;
    static inline int32_t maxPlayers = 10;
    static inline int32_t respawnTime = 10;
    static inline int32_t minPlayersForBattleStart = 1;
    static inline float maxInactivityTime = 60;
    static inline float immortalityTime = 0;
    static inline float battleDuration = 300;
    static inline int32_t maxPing = 300;
    static inline int32_t maxMasterPing = 300;
    static inline float pingDetectionPeriod = 8;
    static inline float pingDetectionInterval = 1;
    // The first price of an in-battle bonus purchase.
    static inline int32_t bonusStartPrice = 1;
    static inline float bonusPriceIncreaseRatio = 2;
    static inline float intervalAP = 30;
    static inline float intervalCP = 1;
    static inline float timeMP = 3;
    static inline int32_t deltaAP = 30;
    static inline int32_t maxPingToSwitchMaster = 500;
    static inline bool isDevToDevEnabled = false;
    // Seconds added by a battle prolongation.
    static inline float prolongTimeAddition = 180;
    static inline float goldRushMinTime = 30;
    static inline int32_t hastenPrice = 1;
    static inline int32_t cheatTreshold = 7000;
    static inline int32_t fuelForInvite = 10;
    static inline bool isAwardForRateGameEnabled = false;
    static inline std::optional<ProfileInfo::Price> awardForRateGame = ProfileInfo::Price::Silver(5000);
    static inline bool isBonusForSocialActivityEnabled = false;
    static inline std::optional<ProfileInfo::Price> awardForSocialActivity = ProfileInfo::Price::Gold(50);
    static inline float shellHitSyncInterval = 0.3F;
    static inline std::optional<ProfileInfo::Price> changeNickPrice = ProfileInfo::Price::Gold(10);
    static inline std::optional<ProfileInfo::Price> fullFuelPrice = ProfileInfo::Price::Gold(3);
    static inline bool countryFlagsIsOn = true;
    static inline int32_t playerSandboxLevel = 6;
    static inline bool isReconnectEnabled = true;
    static inline float reconnectTimeout = 45;
    static inline float critDamageRatio = 1.31F;
    static inline float normDamageRatio = 0.71F;
    static inline int32_t levelUpAwardCoefficientSilver = 500;
    static inline float levelUpAwardCoefficientGold = 1;
    static inline bool isConsumableEnabled = true;
    static inline int32_t meshDamageFadeOut = 15;
    static inline bool divideMobilePlayers = false;
    static inline float speedRatio = 0;
    static inline float odometerRatio = 0;
    static inline float givenDamageRatio = 2;
    static inline float takenDamageRatio = 0.5F;
    // Whether help calls are on; the help-call controller takes it.
    static inline bool helpCallsEnabled = false;

    // "HangarController".
    static inline int32_t hideScoresTillLevel = 15;
    // Seconds per fuel unit; always positive.
    static inline int32_t refuellingTime = 60;

    // "SocialSettings": an object, an object and a list, empty when missing or mistyped.
    static core::JsonNode socialGroups;
    static core::JsonNode vkImagesAchievements;
    static core::JsonNode vkImagesLevels;

    // "DiscountOfferItems".
    // Unix seconds.
    static inline int64_t offersEndTime = -1;
    static inline std::string holiday = "none";
    static std::optional<core::JsonNode> vipOffersList;
    static inline bool isBlackFriday = false;
    static inline OrderedMap<std::string, bool> offerCheckboxes;

    // "Kits".
    static inline int32_t newbieKitsAfterBattleShowingRate = 0;

    // "BotSettings".
    static inline bool isBotsEnabled = true;
    static inline float botLifetime = 300;
    static inline int32_t minBotCount = 3;
    static inline int32_t maxBotCount = 3;
    static inline int32_t minBotEngageDelay = 5;
    static inline int32_t maxBotEngageDelay = 5;
    static inline int32_t targetHumanChance = 70;

    // "DailyBattleBonus", "LevelUpAwards" and "WheelOfFortune"; absent until read.
    static std::optional<std::vector<DailyBonusInfo>> dailyBonusInfos;
    static std::optional<std::vector<LevelUpBonus>> levelUpBonusInfos;
    static std::optional<std::vector<RoulettItemInfo>> roulettItems;
    static inline int32_t roulettAttemptsCount = 0;

    // "TournamentAwards", for the leaderboards.
    static std::optional<JsonPrefs> tournamentAwardsJSONPrefs;
    static inline int64_t weeklyTournamentEndTime = 0;

    // "Chat".
    static inline int32_t chatMinAccessLevel = 3;
    static inline int32_t chatMinComplainLevel = 9;
    static inline bool chatIsComplaintsEnabled = true;
    static inline int32_t chatModeratorAvailableBanTime = 3600;

    // "Maps", as the server lists them.
    static core::JsonNode mapsList;

    // "AdsServices", "TapjoySettings" and "PushwooshSettings".
    static inline bool isTapJoyEnabled = false;
    // No advertising service is configured.
    static inline bool adsFree = false;
    static inline std::string tapJoyAndroidSdkKey;
    static inline std::string tapJoyAndroidGcmSenderId;
    static inline std::string tapJoyIosSdkKey;
    static inline std::string pushwooshAppCode;
    static inline std::string pushwooshFCMSenderId;
    static inline std::string pushwooshApiToken;

    // "ClanSettings".
    static inline int32_t maxClanMembers = 10;

    // "HalvoOffer": the install-another-game offers in the server's order.
    static std::vector<Halvo::Offers::GameOffer> gamesOffers;

    // "ClientLocalization": the stamp of the server's text overrides.
    static inline std::string localizationStamp;

    // "DonateCatalog" as the server lists it.
    static core::JsonNode donateCatalogStorage;
    // "DailyTasks", for the daily quests; an empty object when missing.
    static core::JsonNode questsOptionsDict;
    static std::vector<VIPRenewal> vipRenewals;
    // "Crews".
    static inline bool isCrewsEnabled = false;

    // Kept for their later readers, as the server sent them: the broadcast messenger's
    // "BroadcastMessenger", the bot personalities' "BotSettings", the crew and decoration managers' rest of
    // "TanksData" once the catalogues here are taken out, the matchmaker's "rules", the advertising services'
    // settings by service name, the room service's "PhotonSettings", and the leagues' and platoons' settings
    // (empty objects when missing). Null or absent when the document has none.
    static core::JsonNode broadcastMessengerSettings;
    static core::JsonNode botBehaviourSettings;
    static core::JsonNode crewsAndDecorationsData;
    static std::optional<core::JsonNode> matchmakerRules;
    static OrderedMap<std::string, core::JsonNode> adsServicesSettings;
    static core::JsonNode roomServiceSettings;
    static core::JsonNode leaguesSettings;
    static core::JsonNode platoonSettings;

    // Where the page navigator connects: a dynamic page the options switch off.
    static inline std::function<void(std::string_view page)> disableDynamicPage;

    static float BattleDuration() { return battleDuration; }
    static void SetBattleDuration(float value) { battleDuration = value; }
    static float ProlongTimeAddition() { return prolongTimeAddition; }
    static void SetProlongTimeAddition(float value) { prolongTimeAddition = value; }
    static float GoldRushMinTime() { return goldRushMinTime; }
    static void SetGoldRushMinTime(float value) { goldRushMinTime = value; }
    static float BattleRoomLifetime() { return battleRoomLifetime; }
    static void SetBattleRoomLifetime(float value) { battleRoomLifetime = value; }
    static bool AllowBackgroundConnection() { return allowBackgroundConnection; }
    static void SetAllowBackgroundConnection(bool value) { allowBackgroundConnection = value; }
    static bool IsProlongTimeEnabled() { return isProlongTimeEnabled; }
    static void SetIsProlongTimeEnabled(bool value) { isProlongTimeEnabled = value; }
    static bool IsGoldRushEnabled() { return isGoldRushEnabled; }
    static void SetIsGoldRushEnabled(bool value) { isGoldRushEnabled = value; }
    static float ProlongTimeShow() { return prolongTimeShow; }
    static void SetProlongTimeShow(float value) { prolongTimeShow = value; }
    static int32_t ProlongationPrice() { return prolongationPrice; }
    static void SetProlongationPrice(int32_t value) { prolongationPrice = value; }
    static float ProlongationIncreaseRatio() { return prolongationIncreaseRatio; }
    static void SetProlongationIncreaseRatio(float value) { prolongationIncreaseRatio = value; }
    static int32_t BonusStartPrice() { return bonusStartPrice; }
    static void SetBonusStartPrice(int32_t value) { bonusStartPrice = value; }
    static float BonusPriceIncreaseRatio() { return bonusPriceIncreaseRatio; }
    static void SetBonusPriceIncreaseRatio(float value) { bonusPriceIncreaseRatio = value; }
    static BonusChances& BonusChancesData() { return bonusChancesData; }
    static void SetBonusChancesData(const BonusChances& value) { bonusChancesData = value; }
    // Absent until the document is read.
    static const std::optional<BonusAmounts>& BonusAmountsData() { return bonusAmountsData; }
    static void SetBonusAmountsData(std::optional<BonusAmounts> value) {
        bonusAmountsData = std::move(value);
    }

    // The master client's limit while this client is the room's master.
    static int32_t MaxPing();
    // Multiplied by the player's price multiplier while multipliers are on.
    static std::optional<ProfileInfo::Price> FullFuelPrice();

    // The values before any document, as at the start of the process.
    static void ResetOptionsForTests();

protected:
    GameDataOptions() = default;

private:
    static inline float battleRoomLifetime = 1;
    static inline bool allowBackgroundConnection = false;
    static inline bool isProlongTimeEnabled = false;
    static inline bool isGoldRushEnabled = false;
    static inline float prolongTimeShow = 0;
    static inline int32_t prolongationPrice = 4;
    static inline float prolongationIncreaseRatio = 2;
    static BonusChances bonusChancesData;
    static std::optional<BonusAmounts> bonusAmountsData;
};
