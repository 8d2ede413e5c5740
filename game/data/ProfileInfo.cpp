/*
 * Holds the player's profile in one shared State and the static rules that work on it: money,
 * level, fuel, VIP, the installed vehicle with its crew, tutorials and what the hangar may offer.
 * Setters write the state first and then send their event, so a listener reads the new value.
 * Experience drives the level, and a new level drives the price band and the maps; VIP status
 * drives the fuel limit. Catalogues come from GameData, and the rest of the game is reached
 * through optional hooks, which are tested before each call.
 */
#include "game/data/ProfileInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/BankKit.h"
#include "game/data/BattleInterfaceRecord.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/Clan.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/FlashSale.h"
#include "game/data/GameData.h"
#include "game/data/KitAwardData.h"
#include "game/data/PriceMultiplier.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

using core::JsonNode;
using Currency = ProfileInfo::PriceCurrency;

namespace {

constexpr char WAS_IN_BATTLE_KEY[] = "WasInBattle";
// The limits SetMaxFuel keeps to: a request for 0 becomes 1, one for 25 becomes 20.
constexpr int32_t MIN_MAX_FUEL = 1;
constexpr int32_t MAX_MAX_FUEL = 20;
constexpr int32_t MAX_LEVEL = 50;
// The corrected clock reads below this until the server time has arrived.
constexpr int32_t FIRST_SERVER_SECOND = 31536001;

// Gives each named step an entry, not done. TutorialIndex walks these entries in key order, so a
// fresh profile stands at index 0.
std::map<Tutorials, bool> NoTutorialsDone() {
    std::map<Tutorials, bool> steps;
    for (const auto& entry : EnumNameTable(Tutorials{}))
        steps.emplace(entry.value, false);
    return steps;
}

std::string LowerInvariant(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Null for a vehicle the player doesn't own. The shared pointer lets a UserVehicle hold the same
// state as the map.
std::shared_ptr<VehicleUpgrades> OwnedState(int32_t vehicleId) {
    auto owned = ProfileInfo::vehicleUpgrades->find(vehicleId);
    return owned == ProfileInfo::vehicleUpgrades->end() ? nullptr : owned->second;
}

// The index of the first band holding the experience, else the last one; 0 without bands.
int32_t PriceMultiplierGroup(int32_t experience) {
    const auto& bands = GameData::priceMultipliers;
    if (!bands || bands->empty())
        return 0;
    // Both bounds belong to the band. With the bands 0 to 100 and 101 to 500, an experience of 100
    // gives index 0 and 300 gives 1.
    auto band = std::find_if(bands->begin(), bands->end(), [experience](const PriceMultiplier& m) {
        return m.minExperience <= experience && experience <= m.maxExperience;
    });
    // Reached above the top band, but also below the first one or in a gap between two; with the
    // bands 0 to 100 and 101 to 500, 900 gives index 1.
    if (band == bands->end())
        return static_cast<int32_t>(bands->size()) - 1;
    return static_cast<int32_t>(band - bands->begin());
}

// Without the hook no video counts as available. The platform is read at the call, so a changed
// adsPlatform takes effect at once.
bool HasRewardedVideo() {
    return ProfileInfo::hasRewardedVideo && ProfileInfo::hasRewardedVideo(ProfileInfo::adsPlatform);
}

template <class Rental>
void RemoveExpired(std::map<int32_t, Rental>& rentals) {
    // Expired ids are gathered first and erased afterwards, since erasing inside the loop would
    // invalidate the iterator it stands on. A rental with exactly 0 seconds left is expired.
    std::vector<int32_t> expired;
    for (const auto& [id, rental] : rentals) {
        if (rental.RemainingTimeInSecondsFloat() <= 0)
            expired.push_back(id);
    }
    for (int32_t id : expired)
        rentals.erase(id);
}

constexpr engine::Color Bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return engine::Color(engine::Color32(r, g, b, 255));
}

const std::map<Interface, std::map<Currency, engine::Color>>& MoneyColors() {
    // Built at the first call and shared from then on. An interface without an entry gets white
    // from MoneySpecificColor.
    static const std::map<Interface, std::map<Currency, engine::Color>> colors = {
        {Interface::RotorQuarrel,
         {{Currency::Gold, engine::Color(1.0F, 0.64F, 0.2F, 1.0F)},
          {Currency::Silver, engine::Color::white()}}},
        {Interface::HoverLance,
         {{Currency::Gold, engine::Color::white()}, {Currency::Silver, engine::Color::white()}}},
        {Interface::Velmora,
         {{Currency::Gold, Bytes(210, 135, 55)}, {Currency::Silver, Bytes(130, 175, 175)}}},
        {Interface::CloudDuelist,
         {{Currency::Gold, Bytes(255, 194, 95)}, {Currency::Silver, Bytes(206, 206, 206)}}},
        {Interface::SkyLancer,
         {{Currency::Gold, Bytes(245, 225, 135)}, {Currency::Silver, Bytes(206, 206, 206)}}},
        {Interface::GrimHammer,
         {{Currency::Gold, Bytes(191, 151, 107)}, {Currency::Silver, Bytes(184, 177, 158)}}},
        {Interface::BeastQuarrels,
         {{Currency::Gold, Bytes(146, 222, 255)}, {Currency::Silver, Bytes(253, 206, 26)}}},
    };
    return colors;
}

// The first band whose upper bound holds the amount, else the last name.
template <std::size_t N>
const char* Band(int32_t amount, const std::array<int32_t, N - 1>& upperBounds,
                 const std::array<const char*, N>& names) {
    // The bounds have to ascend, as the first one that holds the amount wins, and there is one
    // name more than bounds for the amounts above the last. Callers spell out N because it can't
    // be deduced from their braced lists.
    for (std::size_t i = 0; i < upperBounds.size(); ++i) {
        if (amount <= upperBounds[i])
            return names[i];
    }
    return names.back();
}

}  // namespace

JsonNode ProfileInfo::Price::ToDictionary() const {
    JsonNode dictionary = JsonNode::object();
    dictionary["currency"] = engine::EnumName(currency);
    // The number is written as text: 250 goes out as "250".
    dictionary["value"] = std::to_string(value);
    return dictionary;
}

ProfileInfo::Price ProfileInfo::Price::FromDictionary(const JsonNode* dictionary) {
    // Without a readable object the price is 0 silver, so callers get a valid price and no error.
    if (dictionary == nullptr || !dictionary->is_object())
        return Silver(0);
    // A shared pointer with an empty owner: it refers to the caller's node without owning or
    // deleting it. That holds because prefs doesn't outlive this call.
    JsonPrefs prefs(std::shared_ptr<const JsonNode>(std::shared_ptr<const JsonNode>(), dictionary));
    // A dictionary without a currency counts as silver, one without a value as 0.
    return {prefs.ValueInt("value", 0),
            CollectionExtensions::ExtractOrDefault(*dictionary, "currency", Currency::Silver)};
}

std::string ProfileInfo::Price::ToString() const {
    return core::Format("(currency: {0}, value = {1})", currency, value);
}

std::string ProfileInfo::Price::LocalizedValue() const {
    return MiscTools::GetCultureSpecificFormatOfNumber(value);
}

std::string ProfileInfo::Price::SpriteName() const {
    std::string name = engine::EnumName(currency);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Differs from CanBuy for a currency without a balance: that counts as 0 money here, so a price of
// 0 passes, while CanBuy refuses it.
bool ProfileInfo::Price::PlayerHasThisMoney() const {
    return GetMoneyValue(currency) >= value;
}

engine::Color ProfileInfo::Price::MoneySpecificColor() const {
    const auto& colors = MoneyColors();
    auto title = colors.find(GameData::CurInterface());
    // White is the fallback twice over: for an interface without colors and for a currency its
    // entry doesn't list.
    if (title == colors.end())
        return engine::Color::white();
    auto color = title->second.find(currency);
    return color == title->second.end() ? engine::Color::white() : color->second;
}

std::string ProfileInfo::Price::GetBankSpriteByPriceRange() const {
    // A negative value gets this sprite in every game and for either currency, before the bands
    // are looked at.
    if (value < 0)
        return "gold_0";
    bool isGold = currency == Currency::Gold;
    if (GameData::IsGame(Game::BeastQuarrels)) {
        if (!isGold)
            return "bonus_silver";
        // A bound belongs to the lower sprite: 4 gives bonus_diamond02, 8 gives bonus_diamond05
        // and 11 the last one.
        return Band<6>(value, {4, 5, 7, 9, 10},
                       {"bonus_diamond02", "bonus_diamond03", "bonus_diamond04", "bonus_diamond05",
                        "bonus_diamond06", "bonus_diamond07"});
    }
    // 10 gold gives gold_1, 11 gives gold_2, and anything above 25 gives gold_5.
    if (isGold)
        return Band<6>(value, {5, 10, 15, 20, 25},
                       {"gold_0", "gold_1", "gold_2", "gold_3", "gold_4", "gold_5"});
    // The silver steps are 1000 wide: 1000 still gives silver_0, 1001 gives silver_1.
    return Band<6>(value, {1000, 2000, 3000, 4000, 5000},
                   {"silver_0", "silver_1", "silver_2", "silver_3", "silver_4", "silver_5"});
}

int32_t ProfileInfo::GetMoneyValue(PriceCurrency currency) {
    const int32_t* balance = Balance(currency);
    return balance ? *balance : 0;
}

// A balance equal to the price is enough.
bool ProfileInfo::CanBuy(const Price& price) {
    const int32_t* balance = Balance(price.currency);
    return balance != nullptr && *balance >= price.value;
}

bool ProfileInfo::ReplenishBalance(const Price& price) {
    // Income is refused while the first tutorial step is open, which includes a fresh profile.
    // Callers learn of it only from the false result.
    if (IsBattleTutorial())
        return false;
    int32_t* balance = Balance(price.currency);
    // Tested before the addition, which could overflow: with a balance of 2147483000 and a price
    // of 1000, the limit is 2147482647 and the call is refused. The test for a negative price has
    // to stand before the subtraction, which would itself overflow otherwise.
    if (balance == nullptr || price.value < 0 || *balance > std::numeric_limits<int32_t>::max() - price.value)
        return false;
    *balance += price.value;
    SendMoneyChange();
    return true;
}

bool ProfileInfo::WriteoffBalance(const Price& price) {
    // A negative price would raise the balance. CanBuy also proves that the currency has a
    // balance, so the pointer below can be used without a test of its own.
    if (price.value < 0 || !CanBuy(price))
        return false;
    *Balance(price.currency) -= price.value;
    SendMoneyChange();
    return true;
}

// Points into the live state, so writing through the result changes the profile. Such writes send
// nothing themselves; ReplenishBalance and WriteoffBalance follow them with SendMoneyChange. A
// currency that is neither gold nor silver gives null.
int32_t* ProfileInfo::Balance(PriceCurrency currency) {
    switch (currency) {
        case PriceCurrency::Gold:
            return &gold.live();
        case PriceCurrency::Silver:
            return &silver.live();
    }
    return nullptr;
}

void ProfileInfo::SendMoneyChange() {
    // Both balances go along whichever one changed, so a listener needs no second lookup.
    EventInfo_II info(gold, silver);
    Dispatcher::Send<EventId::ProfileMoneyChange>(info);
}

// The whole profile with its starting values, in one struct so that ResetForTests can restore them
// with a single assignment. The fields are named again in ENGINE_LIVE_FIELDS below, and the two
// lists have to be kept together.
struct ProfileInfo::State {
    int32_t profileId = 0;
    std::string profileIssuer;
    std::string playerName = "Guest";
    std::string playerEmail;
    std::string countryCode;
    std::string appGUID;
    int32_t playerPrivilege = 0;
    bool isCheater = false;
    bool EULA = false;
    bool nickEntered = false;
    bool nickRejected = false;
    int64_t lastProfileSaveTimestamp = 0;
    std::string version;
    std::string marketURL;
    bool importantUpdate = false;
    int32_t experience = 0;
    int32_t level = 1;
    // These two bounds stand only until the first CalcLevel, which gives 0 and 500 for an
    // experience of 0.
    int32_t prevExperience = 240;
    int32_t nextExperience = 320;
    int32_t clanJoinMinLevel = 10;
    int32_t currentGroupOfPriceMultiplier = 0;
    int32_t lastLevelUpAward = 1;
    int32_t gold = 0;
    int32_t silver = 0;
    double fuel = 0;
    int32_t maxFuel = 0;
    double lastVisit = 0;
    bool isPlayerVIP = false;
    int32_t vipExpirationDate = 0;
    float vipExpRate = 1.5F;
    float vipSilverRate = 1.2F;
    int32_t currentVehicle = 0;
    std::map<int32_t, std::shared_ptr<VehicleUpgrades>> vehicleUpgrades;
    // Empty until crews have been read; InstalledCrewUpgrades gives null until then.
    std::optional<std::map<int32_t, CrewUpgrades>> crewUpgrades;
    std::vector<int32_t> doubleExpVehicles;
    // With all steps open, IsBattleTutorial is true from the start and ReplenishBalance refuses.
    std::map<Tutorials, bool> accomplishedTutorials = NoTutorialsDone();
    bool isInvert = false;
    bool isSliderControl = true;
    bool isFireOnDoubleTap = false;
    bool isHideMyFlag = false;
    bool isPushForDailyBonus = false;
    bool isPushForUpgrade = false;
    bool isPushForFuel = false;
    bool isVoiceDisabled = false;
    int32_t avatarOption = 0;
    int32_t controlOption = 0;
    int32_t autoAimingType = 1;
    int32_t languageIndex = -1;
    bool isAutoShooting = false;
    engine::Vector3 initialAcceleration;
    bool showFlashSalePage = false;
    std::string bankKitsJSONObjectName = "Kits";
    core::JsonNode kitsDict;
    std::map<BankKits::Type, std::map<std::string, BankKits::Kit>> bankKits;
    std::deque<BankKits::KitAwardData> kitsAwards;
    std::map<std::string, HalvoOffersStates> halvoOffers;
    bool goldKitAwardIsObtained = true;
    int32_t goldKitAwardVal = 0;
    int32_t dailyBonusDay = 0;
    int32_t dailyBonusMissed = 0;
    bool dailyBonusIsAvailable = false;
    double nextDayServerTime = 0;
    int32_t daysInARow = 0;
    std::map<std::string, int32_t> roulettParams;
    bool ratedForBonus = false;
    bool isGameRated = false;
    std::map<int32_t, ConsumableProfileData> consumableInventory;
    std::vector<int32_t> consumableInventoryPanelItems;
    std::vector<int32_t> superWeaponsInventoryPanelItems;
    std::vector<SocialAction> socialActivity;
    bool isSocialActivated = false;
    bool isFuelForInviteAvailable = false;
    core::JsonNode savedAchievements = JsonNode::object();
    core::JsonNode questsDict;
    core::JsonNode weeklyAwardsDict = JsonNode::object();
    core::JsonNode clanInfoDict = JsonNode::object();
    core::JsonNode myPlatoonsObjectList;
    std::string notificationsJsonObjectName = "Notifications";
    core::JsonNode notificationsList = JsonNode::array();
    std::vector<BattleInterfaceRecord> battleInterfaceAgents;
    HV::Broadcast::BroadcastMessenger broadcastMessenger;
    // Kept as text and parsed at each BattlesCount call; the empty object counts as 0 battles.
    std::string overallBattleStatisticsJson = "{}";
    bool mustToShowBtnGetDoubleRewardOnAfterBattleScreen = false;
    bool mustToShowBtnModuleDeliveryForAdsViewing = false;
    int32_t timeToShowBtnModuleDeliveryForAdsViewing = 0;
    std::string adsPlatform = "VantaAds";
    bool adsServicesByPriority = false;
    int32_t launchesCount = 0;
    int32_t lastMapId = -1;
    int32_t unreadMessages = 0;
    bool isServerLogsEnabled = false;
    bool fromSpecialCountry = false;
    HV::Models::League league = HV::Models::League::None;
    HV::Models::League lastLeague = HV::Models::League::None;
    int32_t fuelRequired = 0;
    bool lastSessionVipStatus = false;
    bool isHangarReloadRequired = false;
    bool isGoldDiscountLimitReached = false;
    bool isSilverDiscountLimitReached = false;
    bool isVIPDiscountLimitReached = false;
    std::optional<HV::Models::Clan> clan;
    std::optional<FlashSale> currentFlashSale;
    std::optional<UserVehicle> installedUserVehicle;
    bool m_isSaveToServerActive = false;
    bool m_isSaveToServerRequired = false;
    std::deque<SaveCallback> m_awaitedSaveCallbacks;
    SaveCallback m_saveCallback;
    std::string m_saveDocument;
    int64_t m_saveTimestamp = 0;
};

ENGINE_LIVE_FIELDS(ProfileInfo, State, profileId, profileIssuer, playerName, playerEmail, countryCode,
                   appGUID, playerPrivilege, isCheater, EULA, nickEntered, nickRejected,
                   lastProfileSaveTimestamp, version, marketURL, importantUpdate, experience, level,
                   prevExperience, nextExperience, clanJoinMinLevel, currentGroupOfPriceMultiplier,
                   lastLevelUpAward, gold, silver, fuel, maxFuel, lastVisit, isPlayerVIP, vipExpirationDate,
                   vipExpRate, vipSilverRate, currentVehicle, vehicleUpgrades, crewUpgrades,
                   doubleExpVehicles, accomplishedTutorials, isInvert, isSliderControl, isFireOnDoubleTap,
                   isHideMyFlag, isPushForDailyBonus, isPushForUpgrade, isPushForFuel, isVoiceDisabled,
                   avatarOption, controlOption, autoAimingType, languageIndex, isAutoShooting,
                   initialAcceleration, showFlashSalePage, bankKitsJSONObjectName, kitsDict, bankKits,
                   kitsAwards, halvoOffers, goldKitAwardIsObtained, goldKitAwardVal, dailyBonusDay,
                   dailyBonusMissed, dailyBonusIsAvailable, nextDayServerTime, daysInARow, roulettParams,
                   ratedForBonus, isGameRated, consumableInventory, consumableInventoryPanelItems,
                   superWeaponsInventoryPanelItems, socialActivity, isSocialActivated,
                   isFuelForInviteAvailable, savedAchievements, questsDict, weeklyAwardsDict, clanInfoDict,
                   myPlatoonsObjectList, notificationsJsonObjectName, notificationsList,
                   battleInterfaceAgents, broadcastMessenger, overallBattleStatisticsJson,
                   mustToShowBtnGetDoubleRewardOnAfterBattleScreen, mustToShowBtnModuleDeliveryForAdsViewing,
                   timeToShowBtnModuleDeliveryForAdsViewing, adsPlatform, adsServicesByPriority,
                   launchesCount, lastMapId, unreadMessages, isServerLogsEnabled, fromSpecialCountry, league,
                   lastLeague, fuelRequired, lastSessionVipStatus, isHangarReloadRequired,
                   isGoldDiscountLimitReached, isSilverDiscountLimitReached, isVIPDiscountLimitReached, clan,
                   currentFlashSale, installedUserVehicle, m_isSaveToServerActive, m_isSaveToServerRequired,
                   m_awaitedSaveCallbacks, m_saveCallback, m_saveDocument, m_saveTimestamp);

// The event goes out even if the name is the same as before.
void ProfileInfo::SetPlayerName(std::string value) {
    playerName = std::move(value);
    Dispatcher::Send<EventId::NickNameChanged>();
}

std::string ProfileInfo::Account() {
    return std::to_string(profileId) + "@" + profileIssuer.live();
}

// The account texts decide when both are known: "17@a" and "17@b" differ although the ids match.
// If either text is empty, the ids alone are compared.
bool ProfileInfo::SameAccount(const std::string& accountA, int32_t profileA, const std::string& accountB,
                              int32_t profileB) {
    if (!accountA.empty() && !accountB.empty())
        return accountA == accountB;
    return profileA == profileB;
}

// The first code that isn't empty wins; later calls have no effect.
void ProfileInfo::SetCountryCode(const std::string& value) {
    if (countryCode->empty())
        countryCode = value;
}

void ProfileInfo::SetAppGuid(std::string value) {
    appGUID = std::move(value);
    // Stored under the key of the current region, and saved at once so that it doesn't depend on a
    // later Save.
    engine::PlayerPrefs::SetString(DeviceGuidKey(), appGUID.live());
    engine::PlayerPrefs::Save();
}

// The pointer leads into the state and must not be kept across SetClan, which may clear or replace
// the clan.
const HV::Models::Clan* ProfileInfo::Clan() {
    return clan ? &*clan : nullptr;
}

void ProfileInfo::SetClan(const std::optional<HV::Models::Clan>& value) {
    // No event without a change: two empty clans count as equal, as do two with equal contents.
    if (!clan && !value)
        return;
    if (clan && value && *clan == *value)
        return;
    clan = value;
    Dispatcher::Send<EventId::ClanChanged>();
}

void ProfileInfo::SetExperience(int32_t value) {
    experience = value;
    // Taken before CalcLevel overwrites the level, as the comparison below needs the old one.
    int32_t previousLevel = level;
    CalcLevel();
    if (level == previousLevel)
        return;
    // The band is worked out only when the level changes, so experience gained within a level
    // leaves prices alone. It comes before the event, so listeners find the new band and maps.
    if (GameData::isPriceMultiplierEnabled)
        currentGroupOfPriceMultiplier = PriceMultiplierGroup(experience);
    GameData::UpdateAvailableMaps();
    Dispatcher::Send<EventId::PlayerLevelChanged>();
}

// Experience plus 500 doubles every two levels: 500 gives level 2, 1500 gives 4 and 3500 gives 6.
// The result isn't bounded here; 0 experience gives 0, which CalcLevel lifts to 1.
int32_t ProfileInfo::LevelForExperience(int32_t experience) {
    return core::TruncateToInt32(2 * (std::log2((static_cast<double>(experience) + 500) / 1000) + 1));
}

// The inverse of LevelForExperience: level 4 starts at 2 * 1000 - 500 = 1500. Levels below 2 need
// their own answer, as the formula would give 207 for level 1.
int32_t ProfileInfo::ExperienceForLevel(int32_t level) {
    if (level < 2)
        return 0;
    return core::TruncateToInt32(std::pow(2.0, level * 0.5 - 1) * 1000) - 500;
}

// Sets the level and the bounds of its experience range together. With 2000 experience the formula
// gives 4.64, so the level is 4 and the range runs from 1500 to 2328.
void ProfileInfo::CalcLevel() {
    level = std::clamp(LevelForExperience(experience), 1, MAX_LEVEL);
    prevExperience = level >= 2 ? ExperienceForLevel(level) : 0;
    nextExperience = ExperienceForLevel(level + 1);
}

void ProfileInfo::SetFuel(double value) {
    // With a limit of 10, 12.7 is stored as 10. While maxFuel is still its starting 0, any value
    // becomes 0, so the limit has to be set first.
    fuel = engine::Mathf::Clamp(core::ToSingle(value), 0.0F, static_cast<float>(maxFuel));
    EventInfo_I info(core::TruncateToInt32(fuel));
    Dispatcher::Send<EventId::FuelUpdated>(info);
}

void ProfileInfo::SetMaxFuel(int32_t value) {
    maxFuel = engine::Mathf::Clamp(value, MIN_MAX_FUEL, MAX_MAX_FUEL);
    // A lower limit cuts the fuel too: 12 becomes 10 under a new limit of 10. MaxFuelUpdated is
    // the one event sent for both.
    fuel = engine::Mathf::Clamp(core::ToSingle(fuel), 0.0F, static_cast<float>(maxFuel));
    EventInfo_I info(maxFuel);
    Dispatcher::Send<EventId::MaxFuelUpdated>(info);
}

void ProfileInfo::SetIsPlayerVIP(bool value) {
    // Repeating the same status must not go on, as that would put maxFuel back to the standard for
    // it.
    if (value == isPlayerVIP)
        return;
    isPlayerVIP = value;
    EventInfo_B info(value);
    // Sent before the new limit is set, so its listeners still see the old maxFuel; MaxFuelUpdated
    // follows with the new one.
    Dispatcher::Send<EventId::VipStatusUpdated>(info);
    SetMaxFuel(value ? GameData::MAX_GAME_FUEL_AMOUNT : START_MAX_FUEL);
}

void ProfileInfo::SetVIPExpirationDate(int32_t value) {
    vipExpirationDate = value;
    int32_t now = core::TruncateToInt32(GameData::CorrectedCurrentTimeStamp());
    // Until the server time has arrived nobody is VIP, whatever the date. An expiration equal to
    // now is already over. The status is worked out at this call alone, so it doesn't end by
    // itself when the date passes.
    SetIsPlayerVIP(now >= FIRST_SERVER_SECOND && value > now);
}

const FlashSale* ProfileInfo::CurrentFlashSale() {
    return currentFlashSale ? &*currentFlashSale : nullptr;
}

void ProfileInfo::SetCurrentFlashSale(const std::optional<FlashSale>& value) {
    currentFlashSale = value;
}

void ProfileInfo::SetInstalledVehicle(int32_t id) {
    currentVehicle = id;
    // Without catalogue entries the previous user vehicle stays, although currentVehicle is
    // already the new id. A vehicle that isn't owned is built with a null state.
    if (!GameData::vehicleInfos->empty())
        installedUserVehicle.live().emplace(id, OwnedState(id));
    EventInfo_I info(id);
    Dispatcher::Send<EventId::VehicleSelected>(info);
    // Called after the event, so the shop follows once the listeners have run.
    if (selectVehicleInShop)
        selectVehicleInShop(id);
}

UserVehicle* ProfileInfo::InstalledUserVehicle() {
    return installedUserVehicle ? &*installedUserVehicle : nullptr;
}

void ProfileInfo::SetInstalledUserVehicle(const std::optional<UserVehicle>& value) {
    installedUserVehicle = value;
}

// Builds the user vehicle again from the current id and the owned state, without
// SetInstalledVehicle's test for a filled catalogue and without an event. emplace destroys the old
// UserVehicle, so a pointer taken earlier from InstalledUserVehicle must not be used after this.
void ProfileInfo::UpdateInstalledUseVehicle() {
    installedUserVehicle.live().emplace(currentVehicle, OwnedState(currentVehicle));
}

const VehicleInfo* ProfileInfo::InstalledVehicleInfo() {
    auto info = GameData::vehicleInfos->find(currentVehicle);
    return info == GameData::vehicleInfos->end() ? nullptr : &info->second;
}

VehicleUpgrades* ProfileInfo::InstalledVehicleUpgrades() {
    // The shared pointer made here ends with the call; the result stays valid only while something
    // else, such as vehicleUpgrades, holds the state.
    return OwnedState(currentVehicle).get();
}

bool ProfileInfo::IsWaitingForModuleForInstalledVehicle() {
    const VehicleUpgrades* upgrades = InstalledVehicleUpgrades();
    return upgrades != nullptr && upgrades->IsWaitingForAnyModule();
}

// Empty only when the installed vehicle isn't owned; otherwise it is the stored crewID, whether or
// not that crew is known.
std::optional<int32_t> ProfileInfo::InstalledCrewID() {
    const VehicleUpgrades* upgrades = InstalledVehicleUpgrades();
    if (upgrades == nullptr)
        return std::nullopt;
    return upgrades->crewID;
}

// Goes from the installed vehicle to its crew id and on to the crew's entry; a gap at any step
// gives null.
CrewUpgrades* ProfileInfo::InstalledCrewUpgrades() {
    std::optional<int32_t> crewId = InstalledCrewID();
    if (!crewId || !crewUpgrades)
        return nullptr;
    auto crew = crewUpgrades->find(*crewId);
    return crew == crewUpgrades->end() ? nullptr : &crew->second;
}

// Takes the same path as InstalledCrewUpgrades, but ends in the GameData catalogue, so it can
// answer before the player's crews have been read.
const CrewInfo* ProfileInfo::InstalledCrewInfo() {
    std::optional<int32_t> crewId = InstalledCrewID();
    if (!crewId || !GameData::crewInfos)
        return nullptr;
    auto info = GameData::crewInfos->find(*crewId);
    return info == GameData::crewInfos->end() ? nullptr : &info->second;
}

bool ProfileInfo::IsWaitingForLevelUpForInstalledCrew() {
    const CrewUpgrades* crew = InstalledCrewUpgrades();
    return crew != nullptr && crew->IsWaitingForLevelUp();
}

bool ProfileInfo::IsOwnFreeVehicle() {
    return vehicleUpgrades->contains(GameData::CurGameFreeVehicleId());
}

bool ProfileInfo::IsTutorialDone(Tutorials step) {
    auto done = accomplishedTutorials->find(step);
    // A step without an entry counts as not done.
    return done != accomplishedTutorials->end() && done->second;
}

// Counts the done steps up to the first open one, in key order: done, done, open, done gives 2.
int32_t ProfileInfo::TutorialIndex() {
    int32_t index = 0;
    for (const auto& [step, done] : accomplishedTutorials) {
        if (!done)
            break;
        ++index;
    }
    return index;
}

bool ProfileInfo::IsBattleTutorial() {
    // The count of leading done steps is 0 exactly when the first step is missing or not done.
    const std::map<Tutorials, bool>& steps = accomplishedTutorials.live();
    return steps.empty() || !steps.begin()->second;
}

bool ProfileInfo::IsBattleTutorialCompleted() {
    return IsTutorialDone(Tutorials::battleTutorial);
}

bool ProfileInfo::IsEnterNickTutorialCompleted() {
    return IsTutorialDone(Tutorials::enterName);
}

bool ProfileInfo::AllTutorialsCompleted() {
    int32_t index = TutorialIndex();
    // The number of leading steps needed depends on the game: 7 for these three, 5 for
    // BeastQuarrels and 6 otherwise. One open step early on keeps the answer false, even if later
    // ones are done.
    if (GameData::IsGame(Game::SkyLancer | Game::DeepReign | Game::RotorQuarrel))
        return index >= 7;
    if (GameData::IsGame(Game::BeastQuarrels) && index >= 5)
        return true;
    return index >= 6;
}

// Judges a step by the player's progress and not by accomplishedTutorials. At level 3 the battle,
// name and goToBattle steps count as done, while upgrade and camouflage need level 4.
bool ProfileInfo::GetTutorDefaultValue(Tutorials step) {
    switch (step) {
        case Tutorials::battleTutorial:
        case Tutorials::enterName:
            return level > 1;
        case Tutorials::goToBattle:
            return level > 2;
        case Tutorials::vehicleUpgrade:
        case Tutorials::buyCamouflage:
            return level > 3;
        case Tutorials::buyVehicle:
            return vehicleUpgrades->size() > 1;
        // Neither level nor vehicle count says anything about these steps, so they are taken as
        // open.
        case Tutorials::buySuperWeapons:
        case Tutorials::crewUpgrade:
        case Tutorials::buyConsumable:
            break;
    }
    return false;
}

int32_t ProfileInfo::BattlesCount() {
    JsonNode statistics;
    std::string error;
    // Text that doesn't parse, or parses to something other than an object, counts as no battles;
    // a missing key below leaves the 0 as well.
    if (!core::ParseJson(overallBattleStatisticsJson.live(), statistics, error) || !statistics.is_object())
        return 0;
    int32_t count = 0;
    CollectionExtensions::Extract(statistics, "BattlesCount", count, false);
    return count;
}

engine::GameObject* ProfileInfo::InstalledHangarVehicle() {
    return hangarVehicle ? hangarVehicle(currentVehicle) : nullptr;
}

void ProfileInfo::AfterErrorInforming() {
    if (quitGameFromHangar)
        quitGameFromHangar();
}

bool ProfileInfo::IsNewbie() {
    // Strictly below the limit: with a limit of 10, the tenth battle ends it.
    return BattlesCount() < GameData::battleCountWithBuff;
}

bool ProfileInfo::WasInBattle() {
    // A stored answer wins over the battle count. The first call without one derives it from the
    // count and stores it, so a stored false stays until SetWasInBattle changes it.
    if (engine::PlayerPrefs::HasKey(WAS_IN_BATTLE_KEY))
        return engine::PlayerPrefs::GetInt(WAS_IN_BATTLE_KEY) != 0;
    bool fought = BattlesCount() > 0;
    SetWasInBattle(fought);
    return fought;
}

void ProfileInfo::SetWasInBattle(bool value) {
    engine::PlayerPrefs::SetInt(WAS_IN_BATTLE_KEY, value ? 1 : 0);
}

std::string ProfileInfo::FlagSprite() {
    std::string code = LowerInvariant(countryCode);
    // The code is in lower case by now, so "Unknown" is caught too; "US" comes back as "us".
    if (code.empty() || code == "unknown")
        return GameData::UNKNOWN_FLAG_NAME;
    return code;
}

// The key holds the region's name, so each region keeps an id of its own. Without the hook it is
// just "GUID_".
std::string ProfileInfo::DeviceGuidKey() {
    return "GUID_" + (serverRegionName ? serverRegionName() : std::string());
}

int32_t ProfileInfo::CurrentPriceMultiplier() {
    const auto& bands = GameData::priceMultipliers;
    // The index was stored at an earlier level change and the bands may be absent or fewer now, so
    // it is checked before use. The fallback 1 is also the default multiplier of a band.
    if (!bands || currentGroupOfPriceMultiplier < 0 ||
        static_cast<std::size_t>(currentGroupOfPriceMultiplier) >= bands->size()) {
        return 1;
    }
    return (*bands)[static_cast<std::size_t>(currentGroupOfPriceMultiplier)].multiplier;
}

bool ProfileInfo::AnyProKitAwardsAvailable() {
    return !kitsAwards->empty();
}

bool ProfileInfo::HaveConsumable(int32_t id) {
    auto owned = consumableInventory->find(id);
    // An entry can remain with a count of 0, which is not owning the item.
    return owned != consumableInventory->end() && owned->second.count > 0;
}

bool ProfileInfo::IsNeededToShowBtnModuleDeliveryForAdsViewing() {
    // The hook for videos comes last, so it is asked only when a module is really awaited.
    if (!mustToShowBtnModuleDeliveryForAdsViewing || !IsWaitingForModuleForInstalledVehicle() ||
        !HasRewardedVideo()) {
        return false;
    }
    // No null test is needed, as a waiting module implies an owned vehicle. The button is for the
    // last stretch: with a limit of 600 seconds it is hidden at 601 and shown at 600.
    return InstalledVehicleUpgrades()->ModuleDeliveryRemainingTimeInSecondsFloat() <=
           static_cast<float>(timeToShowBtnModuleDeliveryForAdsViewing);
}

bool ProfileInfo::IsNeededToShowBtnGetDoubleRewardForAdsViewing() {
    return mustToShowBtnGetDoubleRewardOnAfterBattleScreen && !isPlayerVIP && HasRewardedVideo();
}

bool ProfileInfo::IsNeededToShowRewardForLinkSocial() {
    // A missing hook counts as no social services, which hides the reward.
    int32_t services = availableSocialServicesCount ? availableSocialServicesCount() : 0;
    return services > 0 && !isSocialActivated && Price::ToBool(GameData::socialActivationReward);
}

// Erases expired camouflages and decals from all owned vehicles without sending events, unlike
// RemoveExpiredDecalDirectly.
void ProfileInfo::RemoveExpiredBodykits() {
    for (auto& [id, upgrades] : vehicleUpgrades) {
        RemoveExpired(upgrades->OwnedCamouflages());
        RemoveExpired(upgrades->OwnedDecals());
    }
}

bool ProfileInfo::RemoveExpiredDecalDirectly(int32_t vehicleId, int32_t decalId, float remainingSeconds) {
    std::shared_ptr<VehicleUpgrades> upgrades = OwnedState(vehicleId);
    if (!upgrades)
        return false;
    auto decal = upgrades->OwnedDecals().find(decalId);
    // The caller sets how early a decal may go: with 5 remaining seconds allowed, one with 4 left
    // is removed and one with 6 stays.
    if (decal == upgrades->OwnedDecals().end() ||
        decal->second.RemainingTimeInSecondsFloat() > remainingSeconds)
        return false;
    upgrades->OwnedDecals().erase(decal);
    EventInfo_II info(vehicleId, decalId);
    // Sent after the erase, so a listener no longer finds the decal and gets the two ids instead.
    Dispatcher::Send<EventId::DecalExpired>(info);
    return true;
}

// The hooks are not part of State, so they are cleared one by one, and a new hook needs its own
// line here. Values in PlayerPrefs, such as the WasInBattle answer, are left as they are.
void ProfileInfo::ResetForTests() {
    engine::Live<State>() = State{};
    selectVehicleInShop = nullptr;
    hangarVehicle = nullptr;
    quitGameFromHangar = nullptr;
    reportStats = nullptr;
    hasRewardedVideo = nullptr;
    availableSocialServicesCount = nullptr;
    serverRegionName = nullptr;
    profileLoadedFromServer = nullptr;
    sendSave = nullptr;
    defaultLanguage = nullptr;
    applyLanguage = nullptr;
    loadHangarScene = nullptr;
}
