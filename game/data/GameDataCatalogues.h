#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "game/core/json/fwd.h"
#include "game/data/fwd.h"

// The shop catalogues and the map list of the options document, and the questions the hangar and the shops
// ask of them. GameData derives from this class, so they read as GameData::name.
class GameDataCatalogues {
public:
    // The current client's share of this class's statics; the static members name its fields.
    struct State;
    static const engine::LiveField<State, std::vector<const VehicleInfo*>> vehiclesSortedByPosition;
    static const engine::LiveField<State, std::map<ModuleType, ModuleData>> moduleInfos;
    // The delivery-time steps in minutes and the gold price of each; absent until read.
    static const engine::LiveField<State, std::optional<std::vector<float>>> moduleInventionTimes;
    static const engine::LiveField<State, std::optional<std::vector<float>>> moduleSpeedupPrices;
    static const engine::LiveField<State, OrderedMap<int32_t, PatternData>> patternInfos;
    // Set by the loading driver once the camouflage assets are in.
    static const engine::LiveField<State, std::vector<const PatternData*>> patternsSortedByPosition;
    static const engine::LiveField<State, OrderedMap<int32_t, DecalData>> decalInfos;
    static const engine::LiveField<State, std::vector<const DecalData*>> decalsSortedByPosition;
    // Absent until read.
    static const engine::LiveField<State, std::optional<OrderedMap<int32_t, ConsumableKitInfo>>> consumableKitInfos;
    static const engine::LiveField<State, std::optional<OrderedMap<int32_t, NonConsumableInfo>>> nonConsumableInfos;
    // The list-wide record.
    static const engine::LiveField<State, std::optional<NonConsumableInfo>> nonConsumableInfo;
    static const engine::LiveField<State, OrderedMap<std::string, HalvoProduct>> productCatalog;
    static const engine::LiveField<State, std::vector<BankOffer>> bankOffers;
    static const engine::LiveField<State, std::vector<VIPOffer>> vipOffers;
    static const engine::LiveField<State, OrderedMap<MapId, MapInfo>> allMapsDic;
    // The maps the player can choose now.
    static const engine::LiveField<State, OrderedMap<MapId, MapInfo>> availableMapsDic;
    // Lower-case country codes that the matchmaker treats specially in team choice.
    static const engine::LiveField<State, std::set<std::string>> matchmakerSpecialCountries;

    // Readers of the options' "TanksData" object, which each takes its entry out of. Where discounts apply
    // they come from the options view's "DiscountOfferItems".
    static void LoadVehicleInfos(core::JsonNode& tanksData, const JsonPrefs& options);
    static void LoadModuleInfos(core::JsonNode& tanksData);
    static void LoadPatternInfos(core::JsonNode& tanksData, const JsonPrefs& options);
    static void LoadDecalInfos(core::JsonNode& tanksData, const JsonPrefs& options);
    // False, with an error, at an id that occurs twice; the entries before it stay.
    static bool LoadConsumableInfos(core::JsonNode& tanksData);
    static bool LoadConsumableKitInfos(core::JsonNode& tanksData, const JsonPrefs& options);
    static bool LoadNonConsumableInfos(core::JsonNode& tanksData);
    // The crew discounts, on the crew catalogue when there is one.
    static void LoadCrewOffersInfos(const JsonPrefs& options);
    // A null list only logs.
    static void LoadSpecialCountries(const core::JsonNode* list);
    // Rebuilds the map catalogue from the options' "Maps".
    static void LoadMapInfos(const core::JsonNode& list);
    // The products of the options' "DonateCatalog" by id; false, with an error, at an id that occurs twice.
    static bool LoadProductCatalog(const core::JsonNode& list);
    // Keeps the bank and VIP offers whose product is in the catalogue and active.
    static void LoadOffers(const JsonPrefs& options, const core::JsonNode* vipOfferList);
    static void UpdateAvailableMaps();

    static bool IsVehicleSaleGoing();
    static bool IsCrewSaleGoing();
    static bool IsPatternSaleGoing();
    static bool IsDecalSaleGoing();
    static bool IsConsumableKitsSaleGoing();
    static bool IsSilverSaleGoing();
    static bool IsGoldSaleGoing();
    static bool IsCurrencySaleGoing();
    static bool IsVipSaleGoing();
    // Crew and decoration sales do not count.
    static bool IsSaleGoing();
    // Percent; 0 when no entry of the sale query has a discount.
    static int32_t MaxVehicleDiscount();
    static int32_t MaxCrewDiscount();
    static int32_t MaxPatternDiscount();
    static int32_t MaxDecalDiscount();
    static int32_t MaxConsumableKitsDiscount();

    static std::optional<std::vector<const EntityData*>> GetShopItems(ShopItemType type);
    // Gold for finishing a module delivery that still needs the minutes; at least 1, and 0 without steps.
    static int32_t GetQuickDeliveryPrice(float minutes);
    // The first tutorial map, else the first available map; 0 (no map) when there is neither.
    static int32_t GetTutorialMapId();

    static void ResetCataloguesForTests();

protected:
    GameDataCatalogues() = default;
};
