#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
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
    static const engine::LiveField<State, engine::Event<const core::JsonNode&>> OnOptionsLoad;

    // Set only here.
    static const engine::LiveField<State, int32_t> minPlayers;
    static const engine::LiveField<State, float> ClanmateScoreBonusRatio;
    static const engine::LiveField<State, float> ClanmateSilverBonusRatio;
    static const engine::LiveField<State, int32_t> accountManagementMinLevel;
    static const engine::LiveField<State, int32_t> battleChatPanelItemsMaxCount;
    static const engine::LiveField<State, float> battleChatPanelItemLiveTime;
    static const engine::LiveField<State, float> battleChatMessageSendInterval;
    static const engine::LiveField<State, int32_t> consumablesInventoryCapacity;
    static const engine::LiveField<State, int32_t> consumablesSuperWeaponInventoryCapacity;
    static const engine::LiveField<State, float> tankIndicatorUsedConsumableShowingTime;

    // "GameData".
    static const engine::LiveField<State, bool> isFreeSandboxRespawn;
    static const engine::LiveField<State, int32_t> maxPlayers;
    static const engine::LiveField<State, int32_t> respawnTime;
    static const engine::LiveField<State, int32_t> minPlayersForBattleStart;
    static const engine::LiveField<State, float> maxInactivityTime;
    static const engine::LiveField<State, float> immortalityTime;
    static const engine::LiveField<State, float> battleDuration;
    static const engine::LiveField<State, int32_t> maxPing;
    static const engine::LiveField<State, int32_t> maxMasterPing;
    static const engine::LiveField<State, float> pingDetectionPeriod;
    static const engine::LiveField<State, float> pingDetectionInterval;
    // The first price of an in-battle bonus purchase.
    static const engine::LiveField<State, int32_t> bonusStartPrice;
    static const engine::LiveField<State, float> bonusPriceIncreaseRatio;
    static const engine::LiveField<State, float> intervalAP;
    static const engine::LiveField<State, float> intervalCP;
    static const engine::LiveField<State, float> timeMP;
    static const engine::LiveField<State, int32_t> deltaAP;
    static const engine::LiveField<State, int32_t> maxPingToSwitchMaster;
    static const engine::LiveField<State, bool> isDevToDevEnabled;
    // Seconds added by a battle prolongation.
    static const engine::LiveField<State, float> prolongTimeAddition;
    static const engine::LiveField<State, float> goldRushMinTime;
    static const engine::LiveField<State, int32_t> hastenPrice;
    static const engine::LiveField<State, int32_t> cheatTreshold;
    static const engine::LiveField<State, int32_t> fuelForInvite;
    static const engine::LiveField<State, bool> isAwardForRateGameEnabled;
    static const engine::LiveField<State, std::optional<ProfileInfo::Price>> awardForRateGame;
    static const engine::LiveField<State, bool> isBonusForSocialActivityEnabled;
    static const engine::LiveField<State, std::optional<ProfileInfo::Price>> awardForSocialActivity;
    static const engine::LiveField<State, float> shellHitSyncInterval;
    static const engine::LiveField<State, std::optional<ProfileInfo::Price>> changeNickPrice;
    static const engine::LiveField<State, std::optional<ProfileInfo::Price>> fullFuelPrice;
    static const engine::LiveField<State, bool> countryFlagsIsOn;
    static const engine::LiveField<State, int32_t> playerSandboxLevel;
    static const engine::LiveField<State, bool> isReconnectEnabled;
    static const engine::LiveField<State, float> reconnectTimeout;
    static const engine::LiveField<State, float> critDamageRatio;
    static const engine::LiveField<State, float> normDamageRatio;
    static const engine::LiveField<State, int32_t> levelUpAwardCoefficientSilver;
    static const engine::LiveField<State, float> levelUpAwardCoefficientGold;
    static const engine::LiveField<State, bool> isConsumableEnabled;
    static const engine::LiveField<State, int32_t> meshDamageFadeOut;
    static const engine::LiveField<State, bool> divideMobilePlayers;
    static const engine::LiveField<State, float> speedRatio;
    static const engine::LiveField<State, float> odometerRatio;
    static const engine::LiveField<State, float> givenDamageRatio;
    static const engine::LiveField<State, float> takenDamageRatio;
    // Whether help calls are on; the help-call controller takes it.
    static const engine::LiveField<State, bool> helpCallsEnabled;

    // "HangarController".
    static const engine::LiveField<State, int32_t> hideScoresTillLevel;
    // Seconds per fuel unit; always positive.
    static const engine::LiveField<State, int32_t> refuellingTime;

    // "SocialSettings": an object, an object and a list, empty when missing or mistyped.
    static const engine::LiveField<State, core::JsonNode> socialGroups;
    static const engine::LiveField<State, core::JsonNode> vkImagesAchievements;
    static const engine::LiveField<State, core::JsonNode> vkImagesLevels;

    // "DiscountOfferItems".
    // Unix seconds.
    static const engine::LiveField<State, int64_t> offersEndTime;
    static const engine::LiveField<State, std::string> holiday;
    static const engine::LiveField<State, std::optional<core::JsonNode>> vipOffersList;
    static const engine::LiveField<State, bool> isBlackFriday;
    static const engine::LiveField<State, OrderedMap<std::string, bool>> offerCheckboxes;

    // "Kits".
    static const engine::LiveField<State, int32_t> newbieKitsAfterBattleShowingRate;

    // "BotSettings".
    static const engine::LiveField<State, bool> isBotsEnabled;
    static const engine::LiveField<State, float> botLifetime;
    static const engine::LiveField<State, int32_t> minBotCount;
    static const engine::LiveField<State, int32_t> maxBotCount;
    static const engine::LiveField<State, int32_t> minBotEngageDelay;
    static const engine::LiveField<State, int32_t> maxBotEngageDelay;
    static const engine::LiveField<State, int32_t> targetHumanChance;

    // "DailyBattleBonus", "LevelUpAwards" and "WheelOfFortune"; absent until read.
    static const engine::LiveField<State, std::optional<std::vector<DailyBonusInfo>>> dailyBonusInfos;
    static const engine::LiveField<State, std::optional<std::vector<LevelUpBonus>>> levelUpBonusInfos;
    static const engine::LiveField<State, std::optional<std::vector<RoulettItemInfo>>> roulettItems;
    static const engine::LiveField<State, int32_t> roulettAttemptsCount;

    // "TournamentAwards", for the leaderboards.
    static const engine::LiveField<State, std::optional<JsonPrefs>> tournamentAwardsJSONPrefs;
    static const engine::LiveField<State, int64_t> weeklyTournamentEndTime;

    // "Chat".
    static const engine::LiveField<State, int32_t> chatMinAccessLevel;
    static const engine::LiveField<State, int32_t> chatMinComplainLevel;
    static const engine::LiveField<State, bool> chatIsComplaintsEnabled;
    static const engine::LiveField<State, int32_t> chatModeratorAvailableBanTime;

    // "Maps", as the server lists them.
    static const engine::LiveField<State, core::JsonNode> mapsList;

    // "AdsServices", "TapjoySettings" and "PushwooshSettings".
    static const engine::LiveField<State, bool> isTapJoyEnabled;
    // No advertising service is configured.
    static const engine::LiveField<State, bool> adsFree;
    static const engine::LiveField<State, std::string> tapJoyAndroidSdkKey;
    static const engine::LiveField<State, std::string> tapJoyAndroidGcmSenderId;
    static const engine::LiveField<State, std::string> tapJoyIosSdkKey;
    static const engine::LiveField<State, std::string> pushwooshAppCode;
    static const engine::LiveField<State, std::string> pushwooshFCMSenderId;
    static const engine::LiveField<State, std::string> pushwooshApiToken;

    // "ClanSettings".
    static const engine::LiveField<State, int32_t> maxClanMembers;

    // "HalvoOffer": the install-another-game offers in the server's order.
    static const engine::LiveField<State, std::vector<Halvo::Offers::GameOffer>> gamesOffers;

    // "ClientLocalization": the stamp of the server's text overrides.
    static const engine::LiveField<State, std::string> localizationStamp;

    // "DonateCatalog" as the server lists it.
    static const engine::LiveField<State, core::JsonNode> donateCatalogStorage;
    // "DailyTasks", for the daily quests; an empty object when missing.
    static const engine::LiveField<State, core::JsonNode> questsOptionsDict;
    static const engine::LiveField<State, std::vector<VIPRenewal>> vipRenewals;
    // "Crews".
    static const engine::LiveField<State, bool> isCrewsEnabled;

    // Kept for their later readers, as the server sent them: the broadcast messenger's
    // "BroadcastMessenger", the bot personalities' "BotSettings", the crew and decoration managers' rest of
    // "TanksData" once the catalogues here are taken out, the matchmaker's "rules", the advertising services'
    // settings by service name, the room service's "PhotonSettings", and the leagues' and platoons' settings
    // (empty objects when missing). Null or absent when the document has none.
    static const engine::LiveField<State, core::JsonNode> broadcastMessengerSettings;
    static const engine::LiveField<State, core::JsonNode> botBehaviourSettings;
    static const engine::LiveField<State, core::JsonNode> crewsAndDecorationsData;
    static const engine::LiveField<State, std::optional<core::JsonNode>> matchmakerRules;
    static const engine::LiveField<State, OrderedMap<std::string, core::JsonNode>> adsServicesSettings;
    static const engine::LiveField<State, core::JsonNode> roomServiceSettings;
    static const engine::LiveField<State, core::JsonNode> leaguesSettings;
    static const engine::LiveField<State, core::JsonNode> platoonSettings;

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
    static const engine::LiveField<State, float> battleRoomLifetime;
    static const engine::LiveField<State, bool> allowBackgroundConnection;
    static const engine::LiveField<State, bool> isProlongTimeEnabled;
    static const engine::LiveField<State, bool> isGoldRushEnabled;
    static const engine::LiveField<State, float> prolongTimeShow;
    static const engine::LiveField<State, int32_t> prolongationPrice;
    static const engine::LiveField<State, float> prolongationIncreaseRatio;
    static const engine::LiveField<State, BonusChances> bonusChancesData;
    static const engine::LiveField<State, std::optional<BonusAmounts>> bonusAmountsData;
};
