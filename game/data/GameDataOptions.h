#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/bus/fwd.h"
#include "game/core/json/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/ProfileInfo.h"
#include "game/data/fwd.h"

namespace engine {
template <class... Args>
class Event;
}

// The settings that the server's options document gives at every start, with their values before it
// arrives. GameData derives from this class, so the rest of the game reads them as GameData::name.
// Sections that later readers take whole are kept here for them, as read.
class GameDataOptions {
public:
    // The current client's share of this class's statics; the static members name its fields.
    struct State;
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
    static engine::Event<const core::JsonNode&>& OnOptionsLoad;

    // Set only here.
    static int32_t& minPlayers;
    static float& ClanmateScoreBonusRatio;
    static float& ClanmateSilverBonusRatio;
    static int32_t& accountManagementMinLevel;
    static int32_t& battleChatPanelItemsMaxCount;
    static float& battleChatPanelItemLiveTime;
    static float& battleChatMessageSendInterval;
    static int32_t& consumablesInventoryCapacity;
    static int32_t& consumablesSuperWeaponInventoryCapacity;
    static float& tankIndicatorUsedConsumableShowingTime;

    // "GameData".
    static bool& isFreeSandboxRespawn;
    static int32_t& maxPlayers;
    static int32_t& respawnTime;
    static int32_t& minPlayersForBattleStart;
    static float& maxInactivityTime;
    static float& immortalityTime;
    static float& battleDuration;
    static int32_t& maxPing;
    static int32_t& maxMasterPing;
    static float& pingDetectionPeriod;
    static float& pingDetectionInterval;
    // The first price of an in-battle bonus purchase.
    static int32_t& bonusStartPrice;
    static float& bonusPriceIncreaseRatio;
    static float& intervalAP;
    static float& intervalCP;
    static float& timeMP;
    static int32_t& deltaAP;
    static int32_t& maxPingToSwitchMaster;
    static bool& isDevToDevEnabled;
    // Seconds added by a battle prolongation.
    static float& prolongTimeAddition;
    static float& goldRushMinTime;
    static int32_t& hastenPrice;
    static int32_t& cheatTreshold;
    static int32_t& fuelForInvite;
    static bool& isAwardForRateGameEnabled;
    static std::optional<ProfileInfo::Price>& awardForRateGame;
    static bool& isBonusForSocialActivityEnabled;
    static std::optional<ProfileInfo::Price>& awardForSocialActivity;
    static float& shellHitSyncInterval;
    static std::optional<ProfileInfo::Price>& changeNickPrice;
    static std::optional<ProfileInfo::Price>& fullFuelPrice;
    static bool& countryFlagsIsOn;
    static int32_t& playerSandboxLevel;
    static bool& isReconnectEnabled;
    static float& reconnectTimeout;
    static float& critDamageRatio;
    static float& normDamageRatio;
    static int32_t& levelUpAwardCoefficientSilver;
    static float& levelUpAwardCoefficientGold;
    static bool& isConsumableEnabled;
    static int32_t& meshDamageFadeOut;
    static bool& divideMobilePlayers;
    static float& speedRatio;
    static float& odometerRatio;
    static float& givenDamageRatio;
    static float& takenDamageRatio;
    // Whether help calls are on; the help-call controller takes it.
    static bool& helpCallsEnabled;

    // "HangarController".
    static int32_t& hideScoresTillLevel;
    // Seconds per fuel unit; always positive.
    static int32_t& refuellingTime;

    // "SocialSettings": an object, an object and a list, empty when missing or mistyped.
    static core::JsonNode& socialGroups;
    static core::JsonNode& vkImagesAchievements;
    static core::JsonNode& vkImagesLevels;

    // "DiscountOfferItems".
    // Unix seconds.
    static int64_t& offersEndTime;
    static std::string& holiday;
    static std::optional<core::JsonNode>& vipOffersList;
    static bool& isBlackFriday;
    static OrderedMap<std::string, bool>& offerCheckboxes;

    // "Kits".
    static int32_t& newbieKitsAfterBattleShowingRate;

    // "BotSettings".
    static bool& isBotsEnabled;
    static float& botLifetime;
    static int32_t& minBotCount;
    static int32_t& maxBotCount;
    static int32_t& minBotEngageDelay;
    static int32_t& maxBotEngageDelay;
    static int32_t& targetHumanChance;

    // "DailyBattleBonus", "LevelUpAwards" and "WheelOfFortune"; absent until read.
    static std::optional<std::vector<DailyBonusInfo>>& dailyBonusInfos;
    static std::optional<std::vector<LevelUpBonus>>& levelUpBonusInfos;
    static std::optional<std::vector<RoulettItemInfo>>& roulettItems;
    static int32_t& roulettAttemptsCount;

    // "TournamentAwards", for the leaderboards.
    static std::optional<JsonPrefs>& tournamentAwardsJSONPrefs;
    static int64_t& weeklyTournamentEndTime;

    // "Chat".
    static int32_t& chatMinAccessLevel;
    static int32_t& chatMinComplainLevel;
    static bool& chatIsComplaintsEnabled;
    static int32_t& chatModeratorAvailableBanTime;

    // "Maps", as the server lists them.
    static core::JsonNode& mapsList;

    // "AdsServices", "TapjoySettings" and "PushwooshSettings".
    static bool& isTapJoyEnabled;
    // No advertising service is configured.
    static bool& adsFree;
    static std::string& tapJoyAndroidSdkKey;
    static std::string& tapJoyAndroidGcmSenderId;
    static std::string& tapJoyIosSdkKey;
    static std::string& pushwooshAppCode;
    static std::string& pushwooshFCMSenderId;
    static std::string& pushwooshApiToken;

    // "ClanSettings".
    static int32_t& maxClanMembers;

    // "HalvoOffer": the install-another-game offers in the server's order.
    static std::vector<Halvo::Offers::GameOffer>& gamesOffers;

    // "ClientLocalization": the stamp of the server's text overrides.
    static std::string& localizationStamp;

    // "DonateCatalog" as the server lists it.
    static core::JsonNode& donateCatalogStorage;
    // "DailyTasks", for the daily quests; an empty object when missing.
    static core::JsonNode& questsOptionsDict;
    static std::vector<VIPRenewal>& vipRenewals;
    // "Crews".
    static bool& isCrewsEnabled;

    // Kept for their later readers, as the server sent them: the broadcast messenger's
    // "BroadcastMessenger", the bot personalities' "BotSettings", the crew and decoration managers' rest of
    // "TanksData" once the catalogues here are taken out, the matchmaker's "rules", the advertising services'
    // settings by service name, the room service's "PhotonSettings", and the leagues' and platoons' settings
    // (empty objects when missing). Null or absent when the document has none.
    static core::JsonNode& broadcastMessengerSettings;
    static core::JsonNode& botBehaviourSettings;
    static core::JsonNode& crewsAndDecorationsData;
    static std::optional<core::JsonNode>& matchmakerRules;
    static OrderedMap<std::string, core::JsonNode>& adsServicesSettings;
    static core::JsonNode& roomServiceSettings;
    static core::JsonNode& leaguesSettings;
    static core::JsonNode& platoonSettings;

    // Where the matchmakers connect: the options' matchmaker rule list, null when the options have none.
    static inline core::Hook<void(const core::JsonNode* rules)> setMatchmakerRules{
        "GameDataOptions::setMatchmakerRules"};

    // Where the page navigator connects: a dynamic page the options switch off.
    static inline core::Hook<void(std::string_view page)> disableDynamicPage{
        "GameDataOptions::disableDynamicPage"};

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
    static float& battleRoomLifetime;
    static bool& allowBackgroundConnection;
    static bool& isProlongTimeEnabled;
    static bool& isGoldRushEnabled;
    static float& prolongTimeShow;
    static int32_t& prolongationPrice;
    static float& prolongationIncreaseRatio;
    static BonusChances& bonusChancesData;
    static std::optional<BonusAmounts>& bonusAmountsData;
};
