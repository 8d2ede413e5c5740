/*
 * Decides from the options and a profile whether a flash sale starts, goes on or ends, and what a
 * purchase credits meanwhile. Nothing is stored here: Settle returns changes that the caller has
 * to merge into the profile before Running and Price can see them. The profile keeps only the
 * product and the end time, so the price is read from the options at each purchase.
 */
#include "tools/gameserver/FlashSale.h"

#include <algorithm>

#include "tools/gameserver/Numbers.h"
#include "tools/gameserver/ShopRules.h"

namespace gameserver::flash_sale {

namespace {

using Json = nlohmann::ordered_json;
using shop::At;

// A week: a longer sale is a slip of the options, not a flash sale.
constexpr std::int64_t maxLifetime = 7 * 24 * 3600;

// The options' sale after its checks: the lifetime lies between one second and `maxLifetime`, and
// the price is rebuilt with a bounded value.
struct Section {
    std::string id;
    std::int64_t lifetime = 0;
    Json price;
};

bool InCatalog(const Json& options, const std::string& id) {
    const Json& catalog = At(options, "DonateCatalog");
    if (!catalog.is_array())
        return false;
    return std::any_of(catalog.begin(), catalog.end(), [&](const Json& product) {
        const Json& productId = At(product, "id");
        return productId.is_string() && productId.get<std::string>() == id;
    });
}

// The options' sale when it is switched on and whole.
std::optional<Section> Offered(const Json& options) {
    const Json& section = At(options, "FlashSale");
    const Json& enabled = At(section, "enabled");
    const Json& id = At(section, "id");
    const std::optional<std::int64_t> lifetime = WholeNumber(At(section, "lifetime"));
    const Json& price = At(section, "price");
    // The order matters: each type is tested before its value is taken, since get throws on
    // another type and an empty optional must not be read.
    if (!enabled.is_boolean() || !enabled.get<bool>() || !id.is_string() || !lifetime || *lifetime < 1 ||
        *lifetime > maxLifetime || !price.is_object() || !WholeNumber(At(price, "value")) ||
        !InCatalog(options, id.get<std::string>()))
        return std::nullopt;
    // A value out of range is pulled in and does not cancel the sale: -5 becomes 0.
    const std::int64_t value = std::clamp<std::int64_t>(*WholeNumber(At(price, "value")), 0, maxBalance);
    return Section{id.get<std::string>(), *lifetime, Json{{"currency", shop::Currency(price)}, {"value", value}}};
}

bool WasOffered(const Json& profile, const std::string& id) {
    const Json& offered = At(profile, "FlashSalesOffered");
    return offered.is_array() && std::find(offered.begin(), offered.end(), Json(id)) != offered.end();
}

}  // namespace

std::optional<Json> Running(const Json& profile, std::int64_t unixNow) {
    const Json& sale = At(profile, "FlashSale");
    const Json& id = At(sale, "id");
    const std::optional<std::int64_t> end = WholeNumber(At(sale, "lifetimeEnd"));
    // The end is exclusive: a sale with lifetimeEnd 1000 runs at 999 and is over at 1000.
    if (!id.is_string() || !end || *end <= unixNow)
        return std::nullopt;
    return sale;
}

std::optional<Json> Settle(const Json& options, const Json& profile, std::int64_t unixNow) {
    // A running sale blocks everything below, so a new product in the options waits until it ends.
    if (Running(profile, unixNow))
        return std::nullopt;
    const std::optional<Section> offered = Offered(options);
    if (offered && !WasOffered(profile, offered->id)) {
        // The list is returned whole, because merging replaces the key. The product is noted when
        // its sale starts, in the same changes, so the two must be merged together or it could be
        // offered again.
        Json seen = At(profile, "FlashSalesOffered").is_array() ? At(profile, "FlashSalesOffered") : Json::array();
        seen.push_back(offered->id);
        return Json{{"FlashSale", {{"id", offered->id}, {"lifetimeEnd", unixNow + offered->lifetime}}},
                    {"FlashSalesOffered", std::move(seen)}};
    }
    // Clears a sale that is over or malformed when no new one takes its place. An explicit null
    // overwrites the old record on merging; the next call then finds null and changes nothing.
    if (!At(profile, "FlashSale").is_null())
        return Json{{"FlashSale", nullptr}};
    return std::nullopt;
}

std::optional<Json> Price(const Json& options, const Json& profile, const std::string& productId,
                          std::int64_t unixNow) {
    const std::optional<Json> sale = Running(profile, unixNow);
    const std::optional<Section> offered = Offered(options);
    // The product bought, the player's sale and the options' sale must all agree. If the options
    // move on to another product, the old sale may still run but gives no price. Running has
    // already checked that the sale's id is a string.
    if (!sale || !offered || At(*sale, "id").get<std::string>() != productId || offered->id != productId)
        return std::nullopt;
    return offered->price;
}

}  // namespace gameserver::flash_sale
