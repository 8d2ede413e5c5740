/*
 * Reads a module's catalogue entry from the options and works out its upgrade prices. The
 * constructor lets EntityData read the shared part first, then fills the enums, the ratio and the
 * base prices. GetPriceForNextUpgrade takes the installed level from the profile and goes through
 * GetPrice to GetPriceVal, where the ratio is applied.
 */
#include "game/data/ModuleData.h"

#include <string_view>

#include "engine/base/Debug.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/EnumText.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"
#include "game/data/VehicleUpgrades.h"

namespace {

template <engine::NamedEnum E>
E ReadEnum(const JsonPrefs& prefs, std::string_view key, std::string_view typeName) {
    std::string text = prefs.ValueString(key);
    if (std::optional<E> value = core::ParseEnumText<E>(text, true))
        return *value;
    engine::Debug::LogError(core::Format("Can't parse value {0} to enum of type {1}", text, typeName));
    // Unreadable text is logged and gives the enum's zero value, which is None for ModuleType.
    return E{};
}

}  // namespace

ModuleData::ModuleData(const JsonPrefs& prefs) : EntityData(prefs) {
    type = ReadEnum<ModuleType>(prefs, "type", "ModuleType");
    primaryParameter =
        ReadEnum<VehicleInfo::VehicleParameter>(prefs, "primaryParameter", "VehicleInfo.VehicleParameter");
    secondaryParameter =
        ReadEnum<VehicleInfo::VehicleParameter>(prefs, "secondaryParameter", "VehicleInfo.VehicleParameter");
    priceRatio = prefs.ValueFloat("priceRatio");
    // The list serves only for its length; each price is read through its own path, such as
    // "prices/0" for level 1.
    const core::JsonNode& list = prefs.ValueObjectList("prices");
    for (std::size_t i = 0; i < list.size(); ++i)
        prices.push_back(prefs.ValueFloat("prices/" + std::to_string(i)));
}

int32_t ModuleData::GetPriceVal(int32_t level) const {
    // The lower bound is tested first, since a negative level cast to size_t would become huge and
    // level 0 would index before the start.
    if (level < 1 || static_cast<std::size_t>(level) > prices.size())
        return 0;
    // With base prices 100 and 150.5 and a ratio of 1.5, level 2 gives 225.75, cut to 225.
    return core::TruncateToInt32(prices[level - 1] * priceRatio);
}

ProfileInfo::Price ModuleData::GetPrice(int32_t level) const {
    return ProfileInfo::Price::Silver(GetPriceVal(level));
}

ProfileInfo::Price ModuleData::GetPriceForNextUpgrade() const {
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    // Without installed upgrades the level counts as 0, so level 1 is priced. Past the last priced
    // level the result is 0 silver.
    return GetPrice((installed ? installed->GetModuleLevel(type) : 0) + 1);
}

core::JsonNode ModuleData::ToDictionary() const {
    core::JsonNode dictionary = core::JsonNode::object();
    dictionary["type"] = static_cast<int32_t>(type);
    dictionary["primaryParameter"] = static_cast<int32_t>(primaryParameter);
    dictionary["secondaryParameter"] = static_cast<int32_t>(secondaryParameter);
    // Stored as text with two decimals, unlike the prices, which stay numbers.
    dictionary["priceRatio"] = core::Format("{0:F2}", priceRatio);
    dictionary["prices"] = prices;
    return dictionary;
}
