/*
 * Declares the game's data types by name only, so that headers can mention them through pointers
 * and references without including their definitions. Code that creates such a class, reads its
 * members or needs its size must include the real header.
 */
#pragma once

#include <cstdint>

// The fixed underlying type lets these enums be stored and passed by value from here on. Each
// definition must repeat int32_t, or it will not compile beside this declaration.
enum class Game : int32_t;
enum class Interface : int32_t;
enum class MapId : int32_t;
enum class ModuleType : int32_t;
enum class ShopItemType : int32_t;
enum class Tutorials : int32_t;
enum class AvatarOption : int32_t;
enum class AutoAimingType : int32_t;
enum class SocialAction : int32_t;
enum class ConsumableType : int32_t;
enum class ConsumableTargetType : int32_t;
enum class SuperWeaponType : int32_t;
enum class DamageCalcContext : int32_t;

template <class Key, class Value>
class OrderedMap;
class BonusForPurchaseOptions;

class GameData;
class IShopItemData;
class EntityData;
class VehicleInfo;
class VehicleUpgrades;
class UserVehicle;
class ModuleData;
class BodykitData;
class PatternData;
class DecalData;
class PurchasedPattern;
class PurchasedDecal;
struct PurchasedDecoration;
class CrewInfo;
class CrewUpgrades;
class IConsumableInfo;
class ConsumableInfo;
class ConsumableKitInfo;
class ConsumableProfileData;
class NonConsumableInfo;
struct MapInfo;
struct PriceMultiplier;
struct SimplePrice;
class BankOffer;
class VIPOffer;
class VIPRenewal;
class HalvoProduct;
class FlashSale;
class DailyBonusInfo;
class LevelUpBonus;
class RoulettItemInfo;

namespace Halvo {
enum class EntityTypes : int32_t;
enum class BgType : int32_t;
class Entity;
class EntityVip;
class DiscountInfo;
}  // namespace Halvo
namespace Halvo::Offers {
class GameOffer;
}
namespace BankKits {
class KitAwardData;
}
namespace HV::Models {
enum class League : int32_t;
class Clan;
}  // namespace HV::Models
