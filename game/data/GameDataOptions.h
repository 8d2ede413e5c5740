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
#include "engine/base/Event.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/json/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/DailyBonusInfo.h"
#include "game/data/GameOffer.h"
#include "game/data/LevelUpBonus.h"
#include "game/data/ProfileInfo.h"
#include "game/data/RoulettItemInfo.h"
#include "game/data/VIPRenewal.h"
#include "game/data/fwd.h"

// A setting that the options document gives under one key, a path from "options", as a field of a client
// state. A read takes the read default when the key is missing or its value does not convert, and where the
// option names none, the value before any document; a price that does not read is none.
template <class State, class T, class Read = T>
class DocumentOption : public engine::LiveField<State, T, true> {
public:
    constexpr DocumentOption(T State::*field, std::string_view key)
        : DocumentOption(field, key, std::nullopt) {}
    constexpr DocumentOption(T State::*field, std::string_view key, std::optional<Read> readDefault)
        : engine::LiveField<State, T, true>(field), key(key), readDefault(readDefault), field(field) {}
    using engine::LiveField<State, T, true>::operator=;

    const std::string_view key;
    const std::optional<Read> readDefault;
    T State::*const field;
};
template <class State, class T>
DocumentOption(T State::*, std::string_view) -> DocumentOption<State, T>;
template <class State, class T, class Read>
DocumentOption(T State::*, std::string_view, Read) -> DocumentOption<State, T>;

// An option takes part in comparisons and assignments as the field it stands for.
template <class State, class T, class Read>
struct engine::IsLiveField<DocumentOption<State, T, Read>> : std::true_type {};

// The settings that the server's options document gives at every start, with their values before it
// arrives. GameData derives from this class, so the rest of the game reads them as GameData::name.
// Sections that later readers take whole are kept here for them, as read.
class GameDataOptions {
public:
    // The current client's share of this class's statics; the static members name its fields.
    struct State;
    // The current client's sections kept whole and records read from them, whose types this header leaves
    // to the source.
    struct Sections;

    template <class T, class Read = T>
    using Option = DocumentOption<State, T, Read>;
    // A struct rather than the variant itself, so that a list of them brings no field's operators into
    // its lookups; made from an option's address, so that the list needs no braces around each.
    struct AnyOption {
        template <class Read>
        constexpr AnyOption(Read read) : option(read) {}

        std::variant<const Option<bool>*, const Option<int32_t>*, const Option<int64_t>*,
                     const Option<float>*, const Option<float, int32_t>*,
                     const Option<std::string, std::string_view>*,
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

    struct State {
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
        int64_t offersEndTime = -1;
        std::string holiday = "none";
        bool isBlackFriday = false;
        bool isNewYear = false;
        int32_t newbieKitsAfterBattleShowingRate = 0;
        bool isBotsEnabled = true;
        float botLifetime = 300;
        int32_t minBotCount = 3;
        int32_t maxBotCount = 3;
        int32_t minBotEngageDelay = 5;
        int32_t maxBotEngageDelay = 5;
        int32_t targetHumanChance = 70;
        int32_t roulettAttemptsCount = 0;
        int64_t weeklyTournamentEndTime = 0;
        int32_t chatMinAccessLevel = 3;
        int32_t chatMinComplainLevel = 9;
        bool chatIsComplaintsEnabled = true;
        int32_t chatModeratorAvailableBanTime = 3600;
        bool isTapJoyEnabled = false;
        bool adsFree = false;
        int32_t adsFreeDaysQuantity = 0;
        std::string tapJoyAndroidSdkKey;
        std::string tapJoyAndroidGcmSenderId;
        std::string tapJoyIosSdkKey;
        std::string pushwooshAppCode;
        std::string pushwooshFCMSenderId;
        std::string pushwooshApiToken;
        int32_t maxClanMembers = 10;
        std::string localizationStamp;
        bool isCrewsEnabled = false;
        float battleRoomLifetime = 1;
        bool allowBackgroundConnection = false;
        bool isProlongTimeEnabled = false;
        bool isGoldRushEnabled = false;
        float prolongTimeShow = 0;
        int32_t prolongationPrice = 4;
        float prolongationIncreaseRatio = 2;
        BonusChances bonusChancesData;
        std::optional<BonusAmounts> bonusAmountsData;
        std::optional<std::vector<DailyBonusInfo>> dailyBonusInfos;
        std::optional<std::vector<LevelUpBonus>> levelUpBonusInfos;
        std::optional<std::vector<RoulettItemInfo>> roulettItems;
        std::optional<JsonPrefs> tournamentAwardsJSONPrefs;
        std::vector<Halvo::Offers::GameOffer> gamesOffers;
        std::vector<VIPRenewal> vipRenewals;
    };

    // Reads the document from a view entered into "options", section by section in a fixed order.
    // False, with an error, when a required section is missing or a section that allows no repeated id
    // repeats one; whatever was read before stays.
    static bool LoadServerOptions(JsonPrefs& prefs);
    // Raised with the "options" object at the end of a successful read.
    static constexpr auto OnOptionsLoad = engine::LiveField{&State::OnOptionsLoad};

    // Set only here.
    static constexpr auto minPlayers = engine::LiveField{&State::minPlayers};
    static constexpr auto ClanmateScoreBonusRatio = engine::LiveField{&State::ClanmateScoreBonusRatio};
    static constexpr auto ClanmateSilverBonusRatio = engine::LiveField{&State::ClanmateSilverBonusRatio};
    static constexpr auto accountManagementMinLevel = engine::LiveField{&State::accountManagementMinLevel};
    static constexpr auto battleChatPanelItemsMaxCount =
        engine::LiveField{&State::battleChatPanelItemsMaxCount};
    static constexpr auto battleChatPanelItemLiveTime =
        engine::LiveField{&State::battleChatPanelItemLiveTime};
    static constexpr auto battleChatMessageSendInterval =
        engine::LiveField{&State::battleChatMessageSendInterval};
    static constexpr auto consumablesInventoryCapacity =
        engine::LiveField{&State::consumablesInventoryCapacity};
    static constexpr auto consumablesSuperWeaponInventoryCapacity =
        engine::LiveField{&State::consumablesSuperWeaponInventoryCapacity};
    static constexpr auto tankIndicatorUsedConsumableShowingTime = engine::LiveField{
        &State::tankIndicatorUsedConsumableShowingTime};

    // "GameData".
    static constexpr auto isFreeSandboxRespawn = DocumentOption{&State::isFreeSandboxRespawn,
                                                         "GameData/isFreeSandboxRespawn"};
    static constexpr auto maxPlayers = DocumentOption{&State::maxPlayers, "GameData/maxPlayers"};
    static constexpr auto respawnTime = DocumentOption{&State::respawnTime, "GameData/respawnTime"};
    static constexpr auto minPlayersForBattleStart = DocumentOption{&State::minPlayersForBattleStart,
                                                             "GameData/minPlayersForBattleStart"};
    static constexpr auto maxInactivityTime = DocumentOption{&State::maxInactivityTime,
                                                      "GameData/maxInactivityTime"};
    static constexpr auto immortalityTime =
        DocumentOption{&State::immortalityTime, "GameData/immortalityTime"};
    static constexpr auto battleDuration = DocumentOption{&State::battleDuration, "GameData/battleDuration"};
    static constexpr auto maxPing = DocumentOption{&State::maxPing, "GameData/maxPing"};
    static constexpr auto maxMasterPing = DocumentOption{&State::maxMasterPing, "GameData/maxMasterPing"};
    static constexpr auto pingDetectionPeriod = DocumentOption{&State::pingDetectionPeriod,
                                                        "GameData/pingDetectionPeriod"};
    static constexpr auto pingDetectionInterval = DocumentOption{&State::pingDetectionInterval,
                                                          "GameData/pingDetectionInterval"};
    // The first price of an in-battle bonus purchase.
    static constexpr auto bonusStartPrice = DocumentOption{&State::bonusStartPrice, "GameData/bonusPrice"};
    static constexpr auto bonusPriceIncreaseRatio = DocumentOption{&State::bonusPriceIncreaseRatio,
                                                            "GameData/bonusPriceIncreaseRatio"};
    static constexpr auto intervalAP = DocumentOption{&State::intervalAP, "GameData/intervalAp"};
    static constexpr auto intervalCP = DocumentOption{&State::intervalCP, "GameData/intervalCp"};
    static constexpr auto timeMP = DocumentOption{&State::timeMP, "GameData/timeMp"};
    static constexpr auto deltaAP = DocumentOption{&State::deltaAP, "GameData/deltaAp"};
    static constexpr auto maxPingToSwitchMaster = DocumentOption{&State::maxPingToSwitchMaster,
                                                          "GameData/maxPingToSwitchMaster"};
    static constexpr auto isDevToDevEnabled = DocumentOption{&State::isDevToDevEnabled,
                                                      "GameData/isDevToDevEnabled"};
    // Seconds added by a battle prolongation.
    static constexpr auto prolongTimeAddition = DocumentOption{&State::prolongTimeAddition,
                                                        "GameData/prolongTimeAddition"};
    static constexpr auto goldRushMinTime =
        DocumentOption{&State::goldRushMinTime, "GameData/goldRushMinTime"};
    static constexpr auto hastenPrice = DocumentOption{&State::hastenPrice, "GameData/hastenPrice"};
    static constexpr auto cheatTreshold = DocumentOption{&State::cheatTreshold, "GameData/cheatTreshold"};
    static constexpr auto fuelForInvite = DocumentOption{&State::fuelForInvite, "GameData/fuelForInvite"};
    static constexpr auto isAwardForRateGameEnabled = DocumentOption{&State::isAwardForRateGameEnabled,
                                                              "GameData/rateGame/enabled"};
    static constexpr auto awardForRateGame =
        DocumentOption{&State::awardForRateGame, "GameData/rateGame/price"};
    static constexpr auto isBonusForSocialActivityEnabled =
        DocumentOption{&State::isBonusForSocialActivityEnabled, "GameData/bonusForSocialActivity/enabled"};
    static constexpr auto awardForSocialActivity = DocumentOption{&State::awardForSocialActivity,
                                                           "GameData/bonusForSocialActivity/price"};
    static constexpr auto shellHitSyncInterval = DocumentOption{&State::shellHitSyncInterval,
                                                         "GameData/shellHitSyncInterval"};
    static constexpr auto socialActivationReward = DocumentOption{&State::socialActivationReward,
                                                           "GameData/socialActivationReward"};
    static constexpr auto changeNickPrice =
        DocumentOption{&State::changeNickPrice, "GameData/changeNickPrice"};
    static constexpr auto fullFuelPrice = DocumentOption{&State::fullFuelPrice, "GameData/fullFuelPrice"};
    static constexpr auto countryFlagsIsOn =
        DocumentOption{&State::countryFlagsIsOn, "GameData/countryFlagsIsOn"};
    static constexpr auto playerSandboxLevel =
        DocumentOption{&State::playerSandboxLevel, "GameData/playerSandboxLevel"};
    static constexpr auto isReconnectEnabled = DocumentOption{&State::isReconnectEnabled,
                                                       "GameData/isReconnectEnabled"};
    static constexpr auto reconnectTimeout =
        DocumentOption{&State::reconnectTimeout, "GameData/reconnectTimeout"};
    static constexpr auto critDamageRatio =
        DocumentOption{&State::critDamageRatio, "GameData/critDamageRatio"};
    static constexpr auto normDamageRatio =
        DocumentOption{&State::normDamageRatio, "GameData/normDamageRatio"};
    static constexpr auto levelUpAwardCoefficientSilver =
        DocumentOption{&State::levelUpAwardCoefficientSilver, "GameData/levelUpAwardCoeffSilver"};
    static constexpr auto levelUpAwardCoefficientGold = DocumentOption{&State::levelUpAwardCoefficientGold,
                                                                "GameData/levelUpAwardCoeffGold"};
    static constexpr auto isConsumableEnabled = DocumentOption{&State::isConsumableEnabled,
                                                        "GameData/isConsumableEnabled"};
    static constexpr auto meshDamageFadeOut =
        DocumentOption{&State::meshDamageFadeOut, "GameData/meshDamageFadeOut", 0};
    static constexpr auto divideMobilePlayers = DocumentOption{&State::divideMobilePlayers,
                                                        "GameData/divideMobilePlayers"};
    static constexpr auto speedRatio = DocumentOption{&State::speedRatio, "GameData/speedRatio"};
    static constexpr auto odometerRatio = DocumentOption{&State::odometerRatio, "GameData/odometerRatio"};
    static constexpr auto givenDamageRatio = DocumentOption{&State::givenDamageRatio,
                                                     "GameData/newbie/givenDamageRatio", 0};
    static constexpr auto takenDamageRatio = DocumentOption{&State::takenDamageRatio,
                                                     "GameData/newbie/takenDamageRatio", 0};
    // Battles below which a player counts as a newbie.
    static constexpr auto battleCountWithBuff = DocumentOption{&State::battleCountWithBuff,
                                                        "GameData/newbie/battleCountWithBuff", 0};
    // Whether help calls are on; the help-call controller takes it.
    static constexpr auto helpCallsEnabled = DocumentOption{&State::helpCallsEnabled, "GameData/helpMode"};

    // "HangarController".
    static constexpr auto hideScoresTillLevel = DocumentOption{&State::hideScoresTillLevel,
                                                        "HangarController/hideScoresTillLevel"};
    // Seconds per fuel unit; always positive.
    static constexpr auto refuellingTime = engine::LiveField{&State::refuellingTime};

    // "SocialSettings": an object, an object and a list, empty when missing or mistyped.
    static const engine::LiveField<Sections, core::JsonNode> socialGroups;
    static const engine::LiveField<Sections, core::JsonNode> vkImagesAchievements;
    static const engine::LiveField<Sections, core::JsonNode> vkImagesLevels;

    // "DiscountOfferItems".
    // Unix seconds.
    static constexpr auto offersEndTime = DocumentOption{&State::offersEndTime, "DiscountOfferItems/endTime"};
    static constexpr DocumentOption<State, std::string, std::string_view> holiday{
        &State::holiday, "DiscountOfferItems/holiday"};
    static const engine::LiveField<Sections, std::optional<core::JsonNode>> vipOffersList;
    static constexpr auto isBlackFriday =
        DocumentOption{&State::isBlackFriday, "DiscountOfferItems/isBlackFriday"};
    static constexpr auto isNewYear = DocumentOption{&State::isNewYear, "DiscountOfferItems/isNewYear"};
    static const engine::LiveField<Sections, OrderedMap<std::string, bool>> offerCheckboxes;

    // "Kits".
    static constexpr auto newbieKitsAfterBattleShowingRate =
        DocumentOption{&State::newbieKitsAfterBattleShowingRate, "Kits/kitsAfterBattleShowingRate"};

    // "BotSettings".
    static constexpr auto isBotsEnabled =
        DocumentOption{&State::isBotsEnabled, "BotSettings/isBotsEnabled", false};
    static constexpr DocumentOption<State, float, int32_t> botLifetime{&State::botLifetime,
                                                                       "BotSettings/botLifetime"};
    static constexpr auto minBotCount = DocumentOption{&State::minBotCount, "BotSettings/minBotCount", 0};
    static constexpr auto maxBotCount = DocumentOption{&State::maxBotCount, "BotSettings/maxBotCount", 0};
    static constexpr auto minBotEngageDelay = DocumentOption{&State::minBotEngageDelay,
                                                      "BotSettings/minBotEngageDelay", 0};
    static constexpr auto maxBotEngageDelay = DocumentOption{&State::maxBotEngageDelay,
                                                      "BotSettings/maxBotEngageDelay", 0};
    static constexpr auto targetHumanChance = DocumentOption{&State::targetHumanChance,
                                                      "BotSettings/targetHumanChance", 0};

    // "DailyBattleBonus", "LevelUpAwards" and "WheelOfFortune"; absent until read.
    static constexpr auto dailyBonusInfos = engine::LiveField{&State::dailyBonusInfos};
    static constexpr auto levelUpBonusInfos = engine::LiveField{&State::levelUpBonusInfos};
    static constexpr auto roulettItems = engine::LiveField{&State::roulettItems};
    static constexpr auto roulettAttemptsCount = DocumentOption{&State::roulettAttemptsCount,
                                                         "WheelOfFortune/attempts"};

    // "TournamentAwards", for the leaderboards.
    static constexpr auto tournamentAwardsJSONPrefs = engine::LiveField{&State::tournamentAwardsJSONPrefs};
    static constexpr auto weeklyTournamentEndTime = DocumentOption{&State::weeklyTournamentEndTime,
                                                            "TournamentAwards/endTime"};

    // "Chat".
    static constexpr auto chatMinAccessLevel =
        DocumentOption{&State::chatMinAccessLevel, "Chat/minAccessLevel"};
    static constexpr auto chatMinComplainLevel =
        DocumentOption{&State::chatMinComplainLevel, "Chat/minComplainLevel"};
    static constexpr auto chatIsComplaintsEnabled = DocumentOption{&State::chatIsComplaintsEnabled,
                                                            "Chat/isComplaintsEnabled"};
    static constexpr auto chatModeratorAvailableBanTime =
        DocumentOption{&State::chatModeratorAvailableBanTime, "Chat/moderatorAvailableBanTime"};

    // "Maps", as the server lists them.
    static const engine::LiveField<Sections, core::JsonNode> mapsList;

    // "AdsServices", "TapjoySettings" and "PushwooshSettings".
    static constexpr auto isTapJoyEnabled =
        DocumentOption{&State::isTapJoyEnabled, "AdsServices/TapJoy/show"};
    // No advertising service is configured.
    static constexpr auto adsFree = engine::LiveField{&State::adsFree};
    // The shortest ad-free period the advertising services grant, in days; 0 until one does.
    static constexpr auto adsFreeDaysQuantity = engine::LiveField{&State::adsFreeDaysQuantity};
    static constexpr auto tapJoyAndroidSdkKey = engine::LiveField{&State::tapJoyAndroidSdkKey};
    static constexpr auto tapJoyAndroidGcmSenderId = engine::LiveField{&State::tapJoyAndroidGcmSenderId};
    static constexpr auto tapJoyIosSdkKey = engine::LiveField{&State::tapJoyIosSdkKey};
    static constexpr auto pushwooshAppCode = engine::LiveField{&State::pushwooshAppCode};
    static constexpr auto pushwooshFCMSenderId = engine::LiveField{&State::pushwooshFCMSenderId};
    static constexpr auto pushwooshApiToken = engine::LiveField{&State::pushwooshApiToken};

    // "ClanSettings".
    static constexpr auto maxClanMembers = DocumentOption{&State::maxClanMembers, "ClanSettings/maxMembers"};

    // "HalvoOffer": the install-another-game offers in the server's order.
    static constexpr auto gamesOffers = engine::LiveField{&State::gamesOffers};

    // "ClientLocalization": the stamp of the server's text overrides.
    static constexpr DocumentOption<State, std::string, std::string_view> localizationStamp{
        &State::localizationStamp, "ClientLocalization/current"};

    // "DonateCatalog" as the server lists it.
    static const engine::LiveField<Sections, core::JsonNode> donateCatalogStorage;
    // "DailyTasks", for the daily quests; an empty object when missing.
    static const engine::LiveField<Sections, core::JsonNode> questsOptionsDict;
    static constexpr auto vipRenewals = engine::LiveField{&State::vipRenewals};
    // "Crews".
    static constexpr auto isCrewsEnabled = DocumentOption{&State::isCrewsEnabled, "Crews/isEnabled"};

    // Kept for their later readers, as the server sent them: the broadcast messenger's
    // "BroadcastMessenger", the bot personalities' "BotSettings", the crew and decoration managers' rest of
    // "TanksData" once the catalogues here are taken out, the matchmaker's "rules", the advertising services'
    // settings by service name, the room service's "PhotonSettings", and the leagues' and platoons' settings
    // (empty objects when missing). Null or absent when the document has none.
    static const engine::LiveField<Sections, core::JsonNode> broadcastMessengerSettings;
    static const engine::LiveField<Sections, core::JsonNode> botBehaviourSettings;
    static const engine::LiveField<Sections, core::JsonNode> crewsAndDecorationsData;
    static const engine::LiveField<Sections, std::optional<core::JsonNode>> matchmakerRules;
    static const engine::LiveField<Sections, OrderedMap<std::string, core::JsonNode>> adsServicesSettings;
    static const engine::LiveField<Sections, core::JsonNode> roomServiceSettings;
    static const engine::LiveField<Sections, core::JsonNode> leaguesSettings;
    static const engine::LiveField<Sections, core::JsonNode> platoonSettings;

    // Where the matchmakers connect: the options' matchmaker rule list, null when the options have none.
    static inline core::Hook<void(const core::JsonNode* rules)> setMatchmakerRules{
        "GameDataOptions::setMatchmakerRules"};

    // Where the help calls connect: switched on or off by "GameData"/"helpMode" at every options load.
    static inline core::Hook<void(bool enabled)> setHelpCallsEnabled{"GameDataOptions::setHelpCallsEnabled"};

    // Where the crew manager connects, in the titles that make one: it takes "crews" out of "TanksData".
    static inline core::Hook<void(core::JsonNode& tanksData)> readCrews{"GameDataOptions::readCrews"};

    // Where the ads manager connects: one advertising section of the options, as the server sent it.
    static inline core::Hook<void(const std::string& service, const core::JsonNode& settings)> setupAdsService{
        "GameDataOptions::setupAdsService"};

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
    static constexpr auto battleRoomLifetime = DocumentOption{&State::battleRoomLifetime,
                                                       "GameData/battleRoomLifetime"};
    static constexpr auto allowBackgroundConnection = DocumentOption{&State::allowBackgroundConnection,
                                                              "PhotonSettings/allowBackgroundConnection"};
    static constexpr auto isProlongTimeEnabled = DocumentOption{&State::isProlongTimeEnabled,
                                                         "GameData/isProlongTimeEnabled"};
    static constexpr auto isGoldRushEnabled = DocumentOption{&State::isGoldRushEnabled,
                                                      "GameData/isGoldRushEnabled"};
    static constexpr auto prolongTimeShow =
        DocumentOption{&State::prolongTimeShow, "GameData/prolongTimeShow"};
    static constexpr auto prolongationPrice =
        DocumentOption{&State::prolongationPrice, "GameData/prolongationPrice"};
    static constexpr auto prolongationIncreaseRatio = DocumentOption{&State::prolongationIncreaseRatio,
                                                              "GameData/prolongationIncreaseRatio"};
    static constexpr auto bonusChancesData = engine::LiveField{&State::bonusChancesData};
    static constexpr auto bonusAmountsData = engine::LiveField{&State::bonusAmountsData};
};
