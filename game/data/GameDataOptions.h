#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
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

    // A setting that the document gives under one key, a path from "options". A read takes the read default
    // when the key is missing or its value does not convert, and where the option names none, the value
    // before any document; a price that does not read is none.
    template <class T, class Read = T>
    class Option : public engine::LiveField<State, T> {
    public:
        constexpr Option(T State::*field, std::string_view key, std::optional<Read> readDefault = std::nullopt)
            : engine::LiveField<State, T>(field), key(key), readDefault(readDefault), field(field) {}
        using engine::LiveField<State, T>::operator=;

        const std::string_view key;
        const std::optional<Read> readDefault;
        T State::*const field;
    };
    // A struct rather than the variant itself, so that a list of them brings no field's operators into
    // its lookups.
    struct AnyOption {
        std::variant<const Option<bool>*, const Option<int32_t>*, const Option<int64_t>*, const Option<float>*,
                     const Option<float, int32_t>*, const Option<std::string, std::string_view>*,
                     const Option<std::optional<ProfileInfo::Price>>*>
            option;
    };
    // Every option the document gives by key, in the document's order; a section's are read together.
    static std::span<const AnyOption> Options();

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
    static const Option<bool> isFreeSandboxRespawn;
    static const Option<int32_t> maxPlayers;
    static const Option<int32_t> respawnTime;
    static const Option<int32_t> minPlayersForBattleStart;
    static const Option<float> maxInactivityTime;
    static const Option<float> immortalityTime;
    static const Option<float> battleDuration;
    static const Option<int32_t> maxPing;
    static const Option<int32_t> maxMasterPing;
    static const Option<float> pingDetectionPeriod;
    static const Option<float> pingDetectionInterval;
    // The first price of an in-battle bonus purchase.
    static const Option<int32_t> bonusStartPrice;
    static const Option<float> bonusPriceIncreaseRatio;
    static const Option<float> intervalAP;
    static const Option<float> intervalCP;
    static const Option<float> timeMP;
    static const Option<int32_t> deltaAP;
    static const Option<int32_t> maxPingToSwitchMaster;
    static const Option<bool> isDevToDevEnabled;
    // Seconds added by a battle prolongation.
    static const Option<float> prolongTimeAddition;
    static const Option<float> goldRushMinTime;
    static const Option<int32_t> hastenPrice;
    static const Option<int32_t> cheatTreshold;
    static const Option<int32_t> fuelForInvite;
    static const Option<bool> isAwardForRateGameEnabled;
    static const Option<std::optional<ProfileInfo::Price>> awardForRateGame;
    static const Option<bool> isBonusForSocialActivityEnabled;
    static const Option<std::optional<ProfileInfo::Price>> awardForSocialActivity;
    static const Option<float> shellHitSyncInterval;
    static const Option<std::optional<ProfileInfo::Price>> socialActivationReward;
    static const Option<std::optional<ProfileInfo::Price>> changeNickPrice;
    static const Option<std::optional<ProfileInfo::Price>> fullFuelPrice;
    static const Option<bool> countryFlagsIsOn;
    static const Option<int32_t> playerSandboxLevel;
    static const Option<bool> isReconnectEnabled;
    static const Option<float> reconnectTimeout;
    static const Option<float> critDamageRatio;
    static const Option<float> normDamageRatio;
    static const Option<int32_t> levelUpAwardCoefficientSilver;
    static const Option<float> levelUpAwardCoefficientGold;
    static const Option<bool> isConsumableEnabled;
    static const Option<int32_t> meshDamageFadeOut;
    static const Option<bool> divideMobilePlayers;
    static const Option<float> speedRatio;
    static const Option<float> odometerRatio;
    static const Option<float> givenDamageRatio;
    static const Option<float> takenDamageRatio;
    // Battles below which a player counts as a newbie.
    static const Option<int32_t> battleCountWithBuff;
    // Whether help calls are on; the help-call controller takes it.
    static const Option<bool> helpCallsEnabled;

    // "HangarController".
    static const Option<int32_t> hideScoresTillLevel;
    // Seconds per fuel unit; always positive.
    static const engine::LiveField<State, int32_t> refuellingTime;

    // "SocialSettings": an object, an object and a list, empty when missing or mistyped.
    static const engine::LiveField<State, core::JsonNode> socialGroups;
    static const engine::LiveField<State, core::JsonNode> vkImagesAchievements;
    static const engine::LiveField<State, core::JsonNode> vkImagesLevels;

    // "DiscountOfferItems".
    // Unix seconds.
    static const Option<int64_t> offersEndTime;
    static const Option<std::string, std::string_view> holiday;
    static const engine::LiveField<State, std::optional<core::JsonNode>> vipOffersList;
    static const Option<bool> isBlackFriday;
    static const Option<bool> isNewYear;
    static const engine::LiveField<State, OrderedMap<std::string, bool>> offerCheckboxes;

    // "Kits".
    static const Option<int32_t> newbieKitsAfterBattleShowingRate;

    // "BotSettings".
    static const Option<bool> isBotsEnabled;
    static const Option<float, int32_t> botLifetime;
    static const Option<int32_t> minBotCount;
    static const Option<int32_t> maxBotCount;
    static const Option<int32_t> minBotEngageDelay;
    static const Option<int32_t> maxBotEngageDelay;
    static const Option<int32_t> targetHumanChance;

    // "DailyBattleBonus", "LevelUpAwards" and "WheelOfFortune"; absent until read.
    static const engine::LiveField<State, std::optional<std::vector<DailyBonusInfo>>> dailyBonusInfos;
    static const engine::LiveField<State, std::optional<std::vector<LevelUpBonus>>> levelUpBonusInfos;
    static const engine::LiveField<State, std::optional<std::vector<RoulettItemInfo>>> roulettItems;
    static const Option<int32_t> roulettAttemptsCount;

    // "TournamentAwards", for the leaderboards.
    static const engine::LiveField<State, std::optional<JsonPrefs>> tournamentAwardsJSONPrefs;
    static const Option<int64_t> weeklyTournamentEndTime;

    // "Chat".
    static const Option<int32_t> chatMinAccessLevel;
    static const Option<int32_t> chatMinComplainLevel;
    static const Option<bool> chatIsComplaintsEnabled;
    static const Option<int32_t> chatModeratorAvailableBanTime;

    // "Maps", as the server lists them.
    static const engine::LiveField<State, core::JsonNode> mapsList;

    // "AdsServices", "TapjoySettings" and "PushwooshSettings".
    static const Option<bool> isTapJoyEnabled;
    // No advertising service is configured.
    static const engine::LiveField<State, bool> adsFree;
    static const engine::LiveField<State, std::string> tapJoyAndroidSdkKey;
    static const engine::LiveField<State, std::string> tapJoyAndroidGcmSenderId;
    static const engine::LiveField<State, std::string> tapJoyIosSdkKey;
    static const engine::LiveField<State, std::string> pushwooshAppCode;
    static const engine::LiveField<State, std::string> pushwooshFCMSenderId;
    static const engine::LiveField<State, std::string> pushwooshApiToken;

    // "ClanSettings".
    static const Option<int32_t> maxClanMembers;

    // "HalvoOffer": the install-another-game offers in the server's order.
    static const engine::LiveField<State, std::vector<Halvo::Offers::GameOffer>> gamesOffers;

    // "ClientLocalization": the stamp of the server's text overrides.
    static const Option<std::string, std::string_view> localizationStamp;

    // "DonateCatalog" as the server lists it.
    static const engine::LiveField<State, core::JsonNode> donateCatalogStorage;
    // "DailyTasks", for the daily quests; an empty object when missing.
    static const engine::LiveField<State, core::JsonNode> questsOptionsDict;
    static const engine::LiveField<State, std::vector<VIPRenewal>> vipRenewals;
    // "Crews".
    static const Option<bool> isCrewsEnabled;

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
    static const Option<float> battleRoomLifetime;
    static const Option<bool> allowBackgroundConnection;
    static const Option<bool> isProlongTimeEnabled;
    static const Option<bool> isGoldRushEnabled;
    static const Option<float> prolongTimeShow;
    static const Option<int32_t> prolongationPrice;
    static const Option<float> prolongationIncreaseRatio;
    static const engine::LiveField<State, BonusChances> bonusChancesData;
    static const engine::LiveField<State, std::optional<BonusAmounts>> bonusAmountsData;
};

// An option takes part in comparisons and assignments as the field it stands for.
template <class T, class Read>
struct engine::IsLiveField<GameDataOptions::Option<T, Read>> : std::true_type {};
