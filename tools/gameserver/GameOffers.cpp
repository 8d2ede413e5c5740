#include "tools/gameserver/GameOffers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "tools/gameserver/Numbers.h"

namespace gameserver::game_offers {

using Json = nlohmann::ordered_json;
using shop::At;
using shop::Refuse;
using shop::Whole;

namespace {

using shop::invalidParameters;

const Json* EnabledOffer(const Json& options, const std::string& id) {
    const Json& games = At(At(options, "HalvoOffer"), "games");
    if (!games.is_object())
        return nullptr;
    const auto found = games.find(id);
    if (found == games.end() || !found->is_object() || At(*found, "enabled") != Json(true))
        return nullptr;
    return &*found;
}

std::string Status(const Json& profile, const std::string& id) {
    const Json& status = At(At(At(profile, "HalvoOffers"), id.c_str()), "status");
    if (!status.is_string())
        return {};
    std::string text = status.get<std::string>();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Json WithStatus(const Json& profile, const std::string& id, const char* status) {
    Json offers = At(profile, "HalvoOffers");
    if (!offers.is_object())
        offers = Json::object();
    offers[id] = Json{{"status", status}};
    return offers;
}

}  // namespace

ShopVerdict Click(const Json& options, const Json& profile, const std::string& id) {
    if (!EnabledOffer(options, id))
        return Refuse(invalidParameters, "no enabled game offer '" + id + "'");
    if (Status(profile, id) == "installed")
        return ShopVerdict{Json::object(), 0, {}};
    return ShopVerdict{Json{{"HalvoOffers", WithStatus(profile, id, "Clicked")}}, 0, {}};
}

ShopVerdict Install(const Json& options, const Json& profile, const std::string& id) {
    const Json* offer = EnabledOffer(options, id);
    if (!offer)
        return Refuse(invalidParameters, "no enabled game offer '" + id + "'");
    const std::string status = Status(profile, id);
    if (status == "installed")
        return ShopVerdict{Json::object(), 0, {}};
    if (status != "clicked")
        return Refuse(invalidParameters, "the game offer '" + id + "' was never clicked");
    Json changes{{"HalvoOffers", WithStatus(profile, id, "Installed")}};
    const Json& price = At(*offer, "price");
    const std::int64_t award = std::clamp<std::int64_t>(Whole(At(price, "value")).value_or(0), 0, maxBalance);
    if (award > 0) {
        // An absent currency is silver, as the client reads the offer.
        const std::string currency = shop::Currency(price);
        changes[currency] = std::min(Balance(profile, currency) + award, maxBalance);
    }
    return ShopVerdict{changes, 0, {}};
}

}  // namespace gameserver::game_offers
