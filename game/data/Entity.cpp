/*
 * Reads a reward or shop entity from JSON and produces its sprite name and amount text. The type
 * is read first and decides which nested object supplies the rest: money, a consumable, or a
 * camouflage or decal. Consumables are also looked up in GameData, since super weapons are
 * measured in time and others by count. EntityVip runs the base constructor first and then reads
 * the VIP values from the same object by the same type.
 */
#include "game/data/Entity.h"

#include "engine/base/Debug.h"
#include "game/core/time/Clock.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/text/Conversions.h"
#include "game/core/json/Json.h"
#include "game/core/tools/MiscTools.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"
#include "game/data/IConsumableInfo.h"

using core::JsonDictRef;
using core::JsonNode;

namespace Halvo {

namespace {

// The object under the key of the dictionary; logs when it is missing.
const JsonNode* RequiredObject(const JsonNode& dictionary, std::string_view key) {
    JsonDictRef object;
    // A key may read successfully and still leave no node, so both are checked before the callers
    // dereference the result.
    if (!CollectionExtensions::Extract(dictionary, key, object, true) || object.node == nullptr)
        return nullptr;
    return object.node;
}

// A whole number read into a float field; the field keeps its value when the key does not read.
void ExtractWholeNumber(const JsonNode& dictionary, std::string_view key, float& output) {
    // Goes through an integer so that the float is written only after a successful read.
    int32_t number = 0;
    if (CollectionExtensions::Extract(dictionary, key, number, false))
        output = static_cast<float>(number);
}

std::string RemainingTimeText(float seconds) {
    // Halves go to the even neighbour: 2.5 seconds show as 2 and 3.5 as 4.
    return Clock::GetTimerString(core::TruncateToInt64(core::RoundHalfToEven(seconds)), true);
}

// Meant for the two bodykit types only; any type other than cam yields the decal key.
const char* BodykitKey(EntityTypes type) {
    return type == EntityTypes::cam ? "camouflage" : "decal";
}

}  // namespace

Entity::Entity(const JsonNode& dictionary) {
    // A bad type is logged but does not stop construction; the switch below then works with
    // whatever type holds.
    if (!CollectionExtensions::Extract(dictionary, "type", type, true))
        engine::Debug::LogError(core::Format("Entity parsing errors!!! type  = {0}", type));
    CollectionExtensions::Extract(dictionary, "backColor", bgType, false);
    JsonDictRef priceObject;
    if (CollectionExtensions::Extract(dictionary, "price", priceObject, false))
        price = SimplePrice::FromDictionary(priceObject.node);
    switch (type) {
        case EntityTypes::money: {
            JsonDictRef money;
            // For money this replaces a price read from the general "price" key above.
            if (CollectionExtensions::Extract(dictionary, "money", money, true))
                price = SimplePrice::FromDictionary(money.node);
            break;
        }
        case EntityTypes::consumable:
            if (const JsonNode* consumable = RequiredObject(dictionary, "consumable")) {
                // The id must be read before Consumable(), which searches the catalogue by it.
                CollectionExtensions::Extract(*consumable, "id", id, false);
                // The catalogue has to be loaded before entities are built: for an unknown
                // consumable neither amount nor lifeTime is read, and a later load does not fill
                // them in.
                if (const IConsumableInfo* info = Consumable()) {
                    if (info->IsSuperWeapon())
                        CollectionExtensions::Extract(*consumable, "amount", lifeTime, false);
                    else
                        CollectionExtensions::Extract(*consumable, "amount", amount, false);
                }
            }
            break;
        case EntityTypes::cam:
        case EntityTypes::decal:
            if (const JsonNode* bodykit = RequiredObject(dictionary, BodykitKey(type))) {
                CollectionExtensions::Extract(*bodykit, "id", id, false);
                ExtractWholeNumber(*bodykit, "lifetime", lifeTime);
            }
            break;
        default:
            break;
    }
}

std::string Entity::GetSprite(bool useConsumableSpriteWithFrame) const {
    switch (type) {
        case EntityTypes::cam:
        case EntityTypes::decal:
            // Sprites of these types are named by the id padded to two digits, so id 7 gives "07".
            return core::Format("{0:00}", id);
        case EntityTypes::consumable: {
            const IConsumableInfo* info = Consumable();
            return info ? info->GetIcon(useConsumableSpriteWithFrame) : std::string();
        }
        case EntityTypes::money:
            return Price().GetBankSpriteByPriceRange();
        default:
            return {};
    }
}

// The values come in as parameters, so one formatter can serve different sets of them; the type
// and id still come from this entity.
std::string Entity::AmountText(int32_t amountValue, float lifeTimeValue,
                               const SimplePrice& priceValue) const {
    switch (type) {
        case EntityTypes::money:
            return priceValue.ToPrice().LocalizedValue();
        case EntityTypes::consumable: {
            const IConsumableInfo* info = Consumable();
            if (info == nullptr)
                return {};
            // Super weapon time is in hours and is converted to seconds: 1.5 becomes 5400. The
            // lifetime of a camouflage or decal is passed on as seconds unchanged.
            if (info->IsSuperWeapon())
                return RemainingTimeText(lifeTimeValue * 3600.0F);
            return MiscTools::GetCultureSpecificFormatOfNumber(amountValue);
        }
        case EntityTypes::cam:
        case EntityTypes::decal:
            return RemainingTimeText(lifeTimeValue);
        default:
            return {};
    }
}

// The catalogue keeps ownership of the result, so the pointer must not be kept beyond the entry's
// life. Null means no catalogue or an unknown id.
const IConsumableInfo* Entity::Consumable() const {
    if (!GameData::consumableInfos)
        return nullptr;
    auto found = GameData::consumableInfos->find(id);
    return found == GameData::consumableInfos->end() ? nullptr : found->second.get();
}

// The base constructor has already set type and id, which the switch and the Consumable() lookup
// here depend on.
EntityVip::EntityVip(const JsonNode& dictionary) : Entity(dictionary) {
    switch (type) {
        case EntityTypes::money: {
            JsonDictRef money;
            if (CollectionExtensions::Extract(dictionary, "vipMoney", money, true))
                vipPrice = SimplePrice::FromDictionary(money.node);
            break;
        }
        case EntityTypes::consumable:
            if (const JsonNode* consumable = RequiredObject(dictionary, "consumable")) {
                const IConsumableInfo* info = Consumable();
                // The same test as in the base class keeps the VIP value in the matching unit,
                // hours for a super weapon and a count otherwise.
                if (info && info->IsSuperWeapon())
                    CollectionExtensions::Extract(*consumable, "vipAmount", vipLifeTime, false);
                else
                    CollectionExtensions::Extract(*consumable, "vipAmount", vipAmount, false);
            }
            break;
        case EntityTypes::cam:
        case EntityTypes::decal:
            if (const JsonNode* bodykit = RequiredObject(dictionary, BodykitKey(type)))
                ExtractWholeNumber(*bodykit, "vipLifeTime", vipLifeTime);
            break;
        default:
            break;
    }
}

}  // namespace Halvo
