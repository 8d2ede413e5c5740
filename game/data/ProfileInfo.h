#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/base/fwd.h"
#include "engine/math/fwd.h"
#include "engine/routine/fwd.h"
#include "game/core/json/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/fwd.h"

namespace engine {
class GameObject;
}
namespace HV::Broadcast {
class BroadcastMessenger;
}
namespace BankKits {
enum class Type : int32_t;
class Kit;
}  // namespace BankKits
struct BattleInterfaceRecord;

// The hangar tutorial steps, in the order they are done.
enum class Tutorials : int32_t {
    battleTutorial = 0,
    enterName = 1,
    goToBattle = 2,
    vehicleUpgrade = 3,
    buyCamouflage = 4,
    buyVehicle = 5,
    buySuperWeapons = 6,
    crewUpgrade = 7,
    buyConsumable = 8,
};

enum class AvatarOption : int32_t {
    showEverything = 0,
    showOnlyFlags = 1,
    showNothing = 2,
    showOnlyAvatars = 3
};
enum class AutoAimingType : int32_t { WithoutAutoAiming = 0, DefaultAutoAiming = 1 };
enum class SocialAction : int32_t { bookmarked = 0, joined = 1, shared = 2, invited = 3, activated = 4 };

// The local player's profile: one per process, static, with its start values until a profile is loaded.
// A load or a change replaces the containers, so readers keep no reference into them across one.
class ProfileInfo {
public:
    enum class PriceCurrency : int32_t { Silver = 0, Gold = 1 };
    enum class PlayerPrivileges : int32_t { None = 0, Moderator = 1, Administrator = 2 };
    enum class HalvoOffersStates : int32_t { Clicked = 0, Installed = 1 };

    // An amount of one currency. A price that may be missing is a std::optional<Price>.
    class Price {
    public:
        int32_t value = 0;
        PriceCurrency currency = PriceCurrency::Silver;

        constexpr Price(int32_t value, PriceCurrency currency) : value(value), currency(currency) {}
        static constexpr Price Gold(int32_t amount) { return {amount, PriceCurrency::Gold}; }
        static constexpr Price Silver(int32_t amount) { return {amount, PriceCurrency::Silver}; }

        explicit operator bool() const { return value != 0; }
        // A missing price is false, as a price of nothing is.
        static bool ToBool(const std::optional<Price>& price) { return price && static_cast<bool>(*price); }

        // {"currency": member name, "value": the amount as a decimal text}.
        core::JsonNode ToDictionary() const;
        // "value" a number or a decimal text, 0 when absent; "currency" a member name in any letter case or
        // a number, Silver when absent or unreadable. No dictionary gives 0 silver.
        static Price FromDictionary(const core::JsonNode* dictionary);
        std::string ToString() const;
        // Grouped digits in the player's culture.
        std::string LocalizedValue() const;
        std::string SpriteName() const;
        bool PlayerHasThisMoney() const;
        // The currency's text colour in the build's title; white where the title has none.
        engine::Color MoneySpecificColor() const;
        // The bank pack sprite for this amount.
        std::string GetBankSpriteByPriceRange() const;

        friend bool operator==(const Price&, const Price&) = default;
    };

    static constexpr int32_t START_SILVER = 5000;
    static constexpr int32_t START_GOLD = 0;
    static constexpr int32_t START_FUEL = 10;
    static constexpr int32_t START_MAX_FUEL = 10;

    ProfileInfo() = delete;

    // The profile of the current client; the members below name its fields.
    struct State;

    // Identity and account.
    static const engine::LiveField<State, int32_t> profileId;
    static const engine::LiveField<State, std::string> profileIssuer;
    static const engine::LiveField<State, std::string> playerName;
    static const engine::LiveField<State, std::string> playerEmail;
    static const engine::LiveField<State, std::string> countryCode;
    static const engine::LiveField<State, std::string> appGUID;
    static const engine::LiveField<State, int32_t> playerPrivilege;
    static const engine::LiveField<State, bool> isCheater;
    static const engine::LiveField<State, bool> EULA;
    static const engine::LiveField<State, bool> nickEntered;
    static const engine::LiveField<State, bool> nickRejected;
    static const engine::LiveField<State, int64_t> lastProfileSaveTimestamp;
    static const engine::LiveField<State, std::string> version;
    static const engine::LiveField<State, std::string> marketURL;
    static const engine::LiveField<State, bool> importantUpdate;

    // Progress.
    static const engine::LiveField<State, int32_t> experience;
    static const engine::LiveField<State, int32_t> level;
    static const engine::LiveField<State, int32_t> prevExperience;
    static const engine::LiveField<State, int32_t> nextExperience;
    static const engine::LiveField<State, int32_t> clanJoinMinLevel;
    static const engine::LiveField<State, int32_t> currentGroupOfPriceMultiplier;
    static const engine::LiveField<State, int32_t> lastLevelUpAward;

    // Money and fuel.
    static const engine::LiveField<State, int32_t> gold;
    static const engine::LiveField<State, int32_t> silver;
    static const engine::LiveField<State, double> fuel;
    static const engine::LiveField<State, int32_t> maxFuel;
    // On the game clock's scale.
    static const engine::LiveField<State, double> lastVisit;

    // VIP.
    static const engine::LiveField<State, bool> isPlayerVIP;
    // Unix seconds.
    static const engine::LiveField<State, int32_t> vipExpirationDate;
    static const engine::LiveField<State, float> vipExpRate;
    static const engine::LiveField<State, float> vipSilverRate;

    // Vehicles and crews. An owned vehicle's state is shared with the installed UserVehicle built on it.
    static const engine::LiveField<State, int32_t> currentVehicle;
    static const engine::LiveField<State, std::map<int32_t, std::shared_ptr<VehicleUpgrades>>> vehicleUpgrades;
    static const engine::LiveField<State, std::optional<std::map<int32_t, CrewUpgrades>>> crewUpgrades;
    static const engine::LiveField<State, std::vector<int32_t>> doubleExpVehicles;

    // Every step, in the steps' order.
    static const engine::LiveField<State, std::map<Tutorials, bool>> accomplishedTutorials;

    // Player options.
    static const engine::LiveField<State, bool> isInvert;
    static const engine::LiveField<State, bool> isSliderControl;
    static const engine::LiveField<State, bool> isFireOnDoubleTap;
    static const engine::LiveField<State, bool> isHideMyFlag;
    static const engine::LiveField<State, bool> isPushForDailyBonus;
    static const engine::LiveField<State, bool> isPushForUpgrade;
    static const engine::LiveField<State, bool> isPushForFuel;
    static const engine::LiveField<State, bool> isVoiceDisabled;
    static const engine::LiveField<State, int32_t> avatarOption;
    static const engine::LiveField<State, int32_t> controlOption;
    static const engine::LiveField<State, int32_t> autoAimingType;
    static const engine::LiveField<State, int32_t> languageIndex;
    static const engine::LiveField<State, bool> isAutoShooting;
    static const engine::LiveField<State, engine::Vector3> initialAcceleration;

    // Offers, kits and awards.
    static const engine::LiveField<State, bool> showFlashSalePage;
    static const engine::LiveField<State, std::string> bankKitsJSONObjectName;
    // The kits object of the last document, or of the last change that carried one; null after a change
    // without.
    static const engine::LiveField<State, core::JsonNode> kitsDict;
    // The kits of that object that the catalogue sells, by type and product id.
    static const engine::LiveField<State, std::map<BankKits::Type, std::map<std::string, BankKits::Kit>>> bankKits;
    static const engine::LiveField<State, std::deque<BankKits::KitAwardData>> kitsAwards;
    static const engine::LiveField<State, std::map<std::string, HalvoOffersStates>> halvoOffers;
    static const engine::LiveField<State, bool> goldKitAwardIsObtained;
    static const engine::LiveField<State, int32_t> goldKitAwardVal;
    static const engine::LiveField<State, int32_t> dailyBonusDay;
    static const engine::LiveField<State, int32_t> dailyBonusMissed;
    static const engine::LiveField<State, bool> dailyBonusIsAvailable;
    // Unix seconds.
    static const engine::LiveField<State, double> nextDayServerTime;
    static const engine::LiveField<State, int32_t> daysInARow;
    static const engine::LiveField<State, std::map<std::string, int32_t>> roulettParams;
    static const engine::LiveField<State, bool> ratedForBonus;
    static const engine::LiveField<State, bool> isGameRated;

    // Inventory; a panel slot of -1 is empty.
    static const engine::LiveField<State, std::map<int32_t, ConsumableProfileData>> consumableInventory;
    static const engine::LiveField<State, std::vector<int32_t>> consumableInventoryPanelItems;
    static const engine::LiveField<State, std::vector<int32_t>> superWeaponsInventoryPanelItems;

    // Social.
    static const engine::LiveField<State, std::vector<SocialAction>> socialActivity;
    static const engine::LiveField<State, bool> isSocialActivated;
    static const engine::LiveField<State, bool> isFuelForInviteAvailable;

    // Server-held sub-documents for the subsystems that read them; null where none arrived yet.
    static const engine::LiveField<State, core::JsonNode> savedAchievements;
    static const engine::LiveField<State, core::JsonNode> questsDict;
    static const engine::LiveField<State, core::JsonNode> weeklyAwardsDict;
    static const engine::LiveField<State, core::JsonNode> clanInfoDict;
    static const engine::LiveField<State, core::JsonNode> myPlatoonsObjectList;
    static const engine::LiveField<State, std::string> notificationsJsonObjectName;
    static const engine::LiveField<State, core::JsonNode> notificationsList;
    // The battle interface's movable layout as value records, read from the stored settings at start-up
    // and rebuilt by every save of a layout page.
    static const engine::LiveField<State, std::vector<BattleInterfaceRecord>> battleInterfaceAgents;
    static const engine::LiveField<State, HV::Broadcast::BroadcastMessenger> broadcastMessenger;
    // The lifetime battle statistics as the text of a JSON object of counts; the empty object when a profile
    // brought none. The server keeps them and only the client adds battles to them, so every save writes
    // them. Until the battle statistics exist, what is held is the text as loaded.
    static const engine::LiveField<State, std::string> overallBattleStatisticsJson;
    // The battle statistics take each loaded lifetime text ("" when the profile holds none) into their
    // table, and keep the text above as the table's own once they read it.
    static inline core::Hook<void(const std::string& json)> overallBattleStatisticsLoaded{
        "ProfileInfo::overallBattleStatisticsLoaded"};

    // Advertising.
    static const engine::LiveField<State, bool> mustToShowBtnGetDoubleRewardOnAfterBattleScreen;
    static const engine::LiveField<State, bool> mustToShowBtnModuleDeliveryForAdsViewing;
    // Remaining delivery seconds at or below which a video may speed the delivery up.
    static const engine::LiveField<State, int32_t> timeToShowBtnModuleDeliveryForAdsViewing;
    static const engine::LiveField<State, std::string> adsPlatform;
    static const engine::LiveField<State, bool> adsServicesByPriority;

    // Other state.
    static const engine::LiveField<State, int32_t> launchesCount;
    static const engine::LiveField<State, int32_t> lastMapId;
    static const engine::LiveField<State, int32_t> unreadMessages;
    static const engine::LiveField<State, bool> isServerLogsEnabled;
    static const engine::LiveField<State, bool> fromSpecialCountry;

    // Where later subsystems answer the profile's questions; each answers no, none or 0 while unset.
    // The vehicle shop follows the installed vehicle while its page is not the one shown.
    static inline core::Hook<void(int32_t vehicleId)> selectVehicleInShop{"ProfileInfo::selectVehicleInShop"};
    // The hangar's podium model of a vehicle; null outside the hangar.
    static inline core::Hook<engine::GameObject*(int32_t vehicleId)> hangarVehicle{
        "ProfileInfo::hangarVehicle"};
    // The hangar's way out of the application, answered Yes.
    static inline core::Hook<void()> quitGameFromHangar{"ProfileInfo::quitGameFromHangar"};
    // Whether the hangar has finished its start: its pages then hear of every new list of owned vehicles.
    static inline core::Hook<bool()> isHangarInitialized{"ProfileInfo::isHangarInitialized"};
    // The hangar's way in through the loading scene, to the hangar scene of that name.
    static inline core::Hook<void(const std::string& scene)> loadHangarScene{"ProfileInfo::loadHangarScene"};
    // Whether the advertising service of that name exists and has a rewarded video ready.
    static inline core::Hook<bool(const std::string& platform)> hasRewardedVideo{
        "ProfileInfo::hasRewardedVideo"};
    static inline core::Hook<int32_t()> availableSocialServicesCount{
        "ProfileInfo::availableSocialServicesCount"};
    // The name of the request manager's server region.
    static inline core::Hook<std::string()> serverRegionName{"ProfileInfo::serverRegionName"};
    // The analytics hear of a profile that a server's answer replaced: its user is now this player.
    static inline core::Hook<void()> profileLoadedFromServer{"ProfileInfo::profileLoadedFromServer"};

    // Identity.
    static const std::string& PlayerName() { return playerName; }
    // Announces NickNameChanged.
    static void SetPlayerName(std::string value);
    static const std::string& PlayerEmail() { return playerEmail; }
    // The game server that issued `profileId`: servers number their players alike.
    static const std::string& ProfileIssuer() { return profileIssuer; }
    static void SetProfileIssuer(std::string value) { profileIssuer = std::move(value); }
    // Tells this player from every other, whatever server issued each: "<profile id>@<issuer>".
    static std::string Account();
    // Whether two players are one account: by their accounts where both are known, else (a peer that
    // names none) by their profile ids.
    static bool SameAccount(const std::string& accountA, int32_t profileA, const std::string& accountB,
                            int32_t profileB);
    static bool IsOwnAccount(const std::string& account, int32_t profile) {
        return SameAccount(account, profile, Account(), profileId);
    }
    static const std::string& CountryCode() { return countryCode; }
    // Taken only while no code is stored.
    static void SetCountryCode(const std::string& value);
    static const std::string& AppGuid() { return appGUID; }
    // Also stored under DeviceGuidKey, and the stored settings saved.
    static void SetAppGuid(std::string value);
    static int32_t PlayerPrivilege() { return playerPrivilege; }
    static void SetPlayerPrivilege(int32_t value) { playerPrivilege = value; }
    // Null without a clan.
    static const HV::Models::Clan* Clan();
    // Announces ClanChanged unless the clan stays the same.
    static void SetClan(const std::optional<HV::Models::Clan>& value);
    static bool IsCheater() { return isCheater; }
    static void SetIsCheater(bool value) { isCheater = value; }
    static const std::string& MarketURL() { return marketURL; }
    static void SetMarketURL(std::string value) { marketURL = std::move(value); }
    static const std::string& Version() { return version; }
    static void SetVersion(std::string value) { version = std::move(value); }
    static bool ImportantUpdate() { return importantUpdate; }
    static void SetImportantUpdate(bool value) { importantUpdate = value; }

    // Progress.
    static int32_t Experience() { return experience; }
    // Recomputes the level; a new level picks the price multiplier group and announces PlayerLevelChanged.
    static void SetExperience(int32_t value);
    static int32_t Level() { return level; }
    static int32_t PrevExperience() { return prevExperience; }
    static int32_t NextExperience() { return nextExperience; }
    static int32_t LevelForExperience(int32_t experience);
    static int32_t ExperienceForLevel(int32_t level);
    static void CalcLevel();
    static int32_t ClanJoinMinLevel() { return clanJoinMinLevel; }
    static HV::Models::League League() { return league; }
    static void SetLeague(HV::Models::League value) { league = value; }
    static HV::Models::League LastLeague() { return lastLeague; }
    static void SetLastLeague(HV::Models::League value) { lastLeague = value; }

    // Money and fuel.
    static int32_t Gold() { return gold; }
    static int32_t Silver() { return silver; }
    static double Fuel() { return fuel; }
    // Clamped to the capacity in single precision; announces FuelUpdated with the whole units.
    static void SetFuel(double value);
    static int32_t MaxFuel() { return maxFuel; }
    // Clamped to 1..20; the fuel is refitted without FuelUpdated, and MaxFuelUpdated announced.
    static void SetMaxFuel(int32_t value);
    static bool IsFullTank() { return fuel >= maxFuel; }
    static int32_t FuelRequired() { return fuelRequired; }
    static void SetFuelRequired(int32_t value) { fuelRequired = value; }

    // VIP.
    static bool IsPlayerVIP() { return isPlayerVIP; }
    // A change announces VipStatusUpdated and gives a VIP player a capacity of 12, others 10.
    static void SetIsPlayerVIP(bool value);
    static int32_t VIPExpirationDate() { return vipExpirationDate; }
    // VIP while the date lies ahead of the server clock; never before the clock is known.
    static void SetVIPExpirationDate(int32_t value);
    static float VipExpRate() { return vipExpRate; }
    static float VipSilverRate() { return vipSilverRate; }
    static bool LastSessionVipStatus() { return lastSessionVipStatus; }
    static void SetLastSessionVipStatus(bool value) { lastSessionVipStatus = value; }
    // Set while the hangar is loaded again for a VIP change; the hangar's start clears it.
    static bool IsHangarReloadRequired() { return isHangarReloadRequired; }
    static void SetIsHangarReloadRequired(bool value) { isHangarReloadRequired = value; }
    static bool IsGoldDiscountLimitReached() { return isGoldDiscountLimitReached; }
    static void SetIsGoldDiscountLimitReached(bool value) { isGoldDiscountLimitReached = value; }
    static bool IsSilverDiscountLimitReached() { return isSilverDiscountLimitReached; }
    static void SetIsSilverDiscountLimitReached(bool value) { isSilverDiscountLimitReached = value; }
    static bool IsVIPDiscountLimitReached() { return isVIPDiscountLimitReached; }
    static void SetIsVIPDiscountLimitReached(bool value) { isVIPDiscountLimitReached = value; }
    // Null without one.
    static const FlashSale* CurrentFlashSale();
    static void SetCurrentFlashSale(const std::optional<FlashSale>& value);

    // Options.
    static ::AvatarOption AvatarOption() { return static_cast<::AvatarOption>(avatarOption); }
    static int32_t ControlOption() { return controlOption; }
    static ::AutoAimingType AutoAimingType() { return static_cast<::AutoAimingType>(autoAimingType); }
    static void SetAutoAimingType(::AutoAimingType value) { autoAimingType = static_cast<int32_t>(value); }

    // The installed vehicle and crew.
    static int32_t InstalledVehicle() { return currentVehicle; }
    // Rebuilds the installed UserVehicle when the catalogue is loaded, announces VehicleSelected and lets
    // the vehicle shop follow.
    static void SetInstalledVehicle(int32_t id);
    // Null until built.
    static UserVehicle* InstalledUserVehicle();
    static void SetInstalledUserVehicle(const std::optional<UserVehicle>& value);
    static void UpdateInstalledUseVehicle();
    // Each null when the catalogue or the owned map lacks its entry.
    static const VehicleInfo* InstalledVehicleInfo();
    static VehicleUpgrades* InstalledVehicleUpgrades();
    static bool IsWaitingForModuleForInstalledVehicle();
    // The crew recorded on the installed vehicle (-1 for none); no answer when that vehicle is not owned.
    static std::optional<int32_t> InstalledCrewID();
    static CrewUpgrades* InstalledCrewUpgrades();
    static const CrewInfo* InstalledCrewInfo();
    // False without an owned installed crew.
    static bool IsWaitingForLevelUpForInstalledCrew();
    static bool IsOwnFreeVehicle();
    // The hangar's model of the installed vehicle; null outside the hangar.
    static engine::GameObject* InstalledHangarVehicle();

    // Tutorial progress: the number of leading completed steps.
    static int32_t TutorialIndex();
    // The index is 0; read off the first step alone, as every friends test of a battle asks it.
    static bool IsBattleTutorial();
    static bool IsBattleTutorialCompleted();
    static bool IsEnterNickTutorialCompleted();
    static int32_t RecentlyFinishedTutorialIndex() { return TutorialIndex() - 1; }
    static bool AllTutorialsCompleted();
    // The completion a step takes when a profile gives none.
    static bool GetTutorDefaultValue(Tutorials step);

    // Player and battle.
    static bool IsNewbie();
    // Without the stored setting, whether a battle was fought, which is then stored.
    static bool WasInBattle();
    static void SetWasInBattle(bool value);
    static std::string FlagSprite();
    static std::string DeviceGuidKey();
    // 1 when no multiplier group applies.
    static int32_t CurrentPriceMultiplier();
    static bool AnyProKitAwardsAvailable();
    static bool HaveConsumable(int32_t id);
    // The way out after an error the player was told about.
    static void AfterErrorInforming();
    // "BattlesCount" of the lifetime statistics; 0 when they hold none.
    static int32_t BattlesCount();

    // Advert and reward offers.
    static bool IsNeededToShowBtnModuleDeliveryForAdsViewing();
    static bool IsNeededToShowBtnGetDoubleRewardForAdsViewing();
    static bool IsNeededToShowRewardForLinkSocial();

    // Drops every owned vehicle's expired camouflage and decal rentals; announces nothing.
    static void RemoveExpiredBodykits();
    // Drops one decal rental that has run out by the caller's measure and announces DecalExpired.
    static bool RemoveExpiredDecalDirectly(int32_t vehicleId, int32_t decalId, float remainingSeconds);

    // The balance of the currency; 0 for a value that names none.
    static int32_t GetMoneyValue(PriceCurrency currency);
    static bool CanBuy(const Price& price);
    // Both change the client's copy only and announce ProfileMoneyChange (gold, silver). A credit is
    // refused during the battle tutorial, for a negative amount or a currency without a balance, and when
    // the balance would pass the 32-bit range; a debit for a negative amount or one the player cannot pay.
    static bool ReplenishBalance(const Price& price);
    static bool WriteoffBalance(const Price& price);

    // What a save's answer carried: the reply's JSON object (null when there was none), its text and, for a
    // failure, why.
    struct SaveAnswer {
        const core::JsonNode* data = nullptr;
        std::string text;
        std::string error;
    };
    using SaveCallback = std::function<void(const SaveAnswer& answer, bool isSuccess)>;
    // Posts "/player/save" with the document and both stamps, then answers once through SaveSucceeded or
    // SaveFailed. Unset, every save fails at once.
    static inline core::Hook<void(const std::string& document, int64_t timestamp, int64_t lastTimestamp)>
        sendSave{"ProfileInfo::sendSave"};
    // A report to the server's log: location, action and the pairs, in order; nothing comes back.
    static inline core::Hook<void(const std::string& location, const std::string& action,
                                  const std::vector<std::pair<std::string, std::string>>& query)>
        reportStats{"ProfileInfo::reportStats"};
    // The localiser's default language, and the switch to the language a loaded profile names.
    static inline core::Hook<int32_t()> defaultLanguage{"ProfileInfo::defaultLanguage"};
    static inline core::Hook<void(int32_t languageIndex)> applyLanguage{"ProfileInfo::applyLanguage"};

    // How the start-up load went, for whoever waits for it.
    struct LoadTask {
        bool IsCompleted = false;
        // What the load failed with; null when it succeeded.
        std::exception_ptr exception;
    };
    // The start-up load: a frame later, the stored device id, then a fresh player. Waiting on the routine
    // waits for the load, which then completes the task.
    static engine::Routine Load(std::shared_ptr<LoadTask> task);
    static void LoadDefaults();
    // At most one save is in flight; asks made meanwhile are folded into one follow-up save, and their
    // callbacks wait for its end. After a critical error every save fails at once.
    static void SaveToServer(SaveCallback finishCallback = {});
    static std::string PrepareForSave();
    static void SaveSucceeded(const SaveAnswer& answer);
    static void SaveFailed(const SaveAnswer& answer);
    // An envelope {"data", "timestamp", "playerId"}, refused when the stamp is beyond the 64-bit range.
    // Everything readable is applied; false when a required value was missing or out of range, which then
    // keeps its previous value.
    static bool LoadProfile(const core::JsonNode& profileData);
    static bool ApplyLoadedData(const core::JsonNode& document, int64_t timestamp);
    // Only the members present change the profile; a balance, the experience, the fuel and the other values
    // the load requires are refused as the load refuses them, and keep their value.
    static void ApplyProfileChanges(const core::JsonNode& changes);
    static void NotifyAboutChanges(bool tanksChanged);
    static bool IsSaveToServerActive() { return m_isSaveToServerActive; }

    // Readers of the documents' parts.
    static void GetVehiclesFromDict(const core::JsonNode* vehicles);
    static void GetDoubleExpVehiclesList(const core::JsonNode* list);
    // Kits by the types named in exact case, each built by the kit factory; a kit the catalogue does not sell
    // is left out, and a type holds one kit per product id.
    static void ParseKits(const core::JsonNode* kits);
    static void ParseKitsAwards(const core::JsonNode* awards);
    static void GetSocialActivity(const core::JsonNode* list);
    static void SetGameMode(const JsonPrefs& prefs);
    static void LoadInventory(const core::JsonNode& inventory);
    // The battle inventory sections, read alike from a loaded profile and from server changes.
    static void ReadBattleInventory(const JsonPrefs& prefs);
    static void LoadConsumableInventoryPanelItemsFromDict(const core::JsonNode* list);
    static void LoadSuperWeaponsInventoryPanelItemsFromDict(const core::JsonNode* list);
    static void LoadRoulettParamsFromDict(const core::JsonNode* wheel);
    static void LoadAdsParametersFromDic(const JsonPrefs& ads);
    static void LoadTutorials(const core::JsonNode* tutorials);

    // Back to the start values, with the connections cut.
    static void ResetForTests();

private:
    // An initialised hangar of the other VIP state is loaded again as the hangar of the current one.
    static void ReloadHangarForVipState();
    static int32_t* Balance(PriceCurrency currency);
    static void SendMoneyChange();
    static bool IsTutorialDone(Tutorials step);
    static void SaveFinished(const SaveAnswer& answer, bool isSuccess);
    // A count or an amount the profile keeps, read alike from a loaded profile and from server changes:
    // a whole number of the 32-bit range, or a finite number, never below 0. None, with an error line,
    // for a value that is missing or does not pass, so that the value held stays.
    static std::optional<int32_t> ReadCount(const JsonPrefs& prefs, const char* key);
    static std::optional<double> ReadAmount(const JsonPrefs& prefs, const char* key);
    static void ReadFlashSale(const JsonPrefs& prefs);
    static void ReadOverallBattleStatistics(const core::JsonNode* statistics);
    static void ReportSavingFailed(const SaveAnswer& answer, const std::string& error);
    static void ReadHalvoOffers(const JsonPrefs& prefs);

    static const engine::LiveField<State, HV::Models::League> league;
    static const engine::LiveField<State, HV::Models::League> lastLeague;
    static const engine::LiveField<State, int32_t> fuelRequired;
    static const engine::LiveField<State, bool> lastSessionVipStatus;
    static const engine::LiveField<State, bool> isHangarReloadRequired;
    static const engine::LiveField<State, bool> isGoldDiscountLimitReached;
    static const engine::LiveField<State, bool> isSilverDiscountLimitReached;
    static const engine::LiveField<State, bool> isVIPDiscountLimitReached;
    static const engine::LiveField<State, std::optional<HV::Models::Clan>> clan;
    static const engine::LiveField<State, std::optional<FlashSale>> currentFlashSale;
    static const engine::LiveField<State, std::optional<UserVehicle>> installedUserVehicle;

    static const engine::LiveField<State, bool> m_isSaveToServerActive;
    static const engine::LiveField<State, bool> m_isSaveToServerRequired;
    static const engine::LiveField<State, std::deque<SaveCallback>> m_awaitedSaveCallbacks;
    // The callback, document and stamp of the save in flight.
    static const engine::LiveField<State, SaveCallback> m_saveCallback;
    static const engine::LiveField<State, std::string> m_saveDocument;
    static const engine::LiveField<State, int64_t> m_saveTimestamp;
};

constexpr auto EnumNameTable(ProfileInfo::PriceCurrency) {
    using enum ProfileInfo::PriceCurrency;
    return std::to_array<engine::EnumEntry<ProfileInfo::PriceCurrency>>({{Silver, "Silver"}, {Gold, "Gold"}});
}

constexpr auto EnumNameTable(Tutorials) {
    using enum Tutorials;
    return std::to_array<engine::EnumEntry<Tutorials>>({
        {battleTutorial, "battleTutorial"},
        {enterName, "enterName"},
        {goToBattle, "goToBattle"},
        {vehicleUpgrade, "vehicleUpgrade"},
        {buyCamouflage, "buyCamouflage"},
        {buyVehicle, "buyVehicle"},
        {buySuperWeapons, "buySuperWeapons"},
        {crewUpgrade, "crewUpgrade"},
        {buyConsumable, "buyConsumable"},
    });
}

constexpr auto EnumNameTable(ProfileInfo::HalvoOffersStates) {
    using enum ProfileInfo::HalvoOffersStates;
    return std::to_array<engine::EnumEntry<ProfileInfo::HalvoOffersStates>>(
        {{Clicked, "Clicked"}, {Installed, "Installed"}});
}

constexpr auto EnumNameTable(SocialAction) {
    using enum SocialAction;
    return std::to_array<engine::EnumEntry<SocialAction>>({{bookmarked, "bookmarked"},
                                                           {joined, "joined"},
                                                           {shared, "shared"},
                                                           {invited, "invited"},
                                                           {activated, "activated"}});
}
