#include "tools/gameserver/GameOffers.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
namespace game_offers = gameserver::game_offers;

Json Options() {
    return Json::parse(R"({"HalvoOffer": {"games": {
        "novaridge": {"enabled": true, "price": {"currency": "Gold", "value": 20}},
        "plain": {"enabled": true},
        "closed": {"enabled": false, "price": {"currency": "Gold", "value": 20}},
        "broken": 7}}})");
}

Json Clicked(const char* id) {
    return Json{{"Gold", 5}, {"Silver", 100}, {"HalvoOffers", {{id, {{"status", "Clicked"}}}}}};
}

TEST(GameOffersTest, AClickMarksAnEnabledOfferAndLeavesAnInstalledOneAsItIs) {
    const gameserver::ShopVerdict clicked = game_offers::Click(Options(), Json{{"Gold", 5}}, "novaridge");
    ASSERT_EQ(clicked.refusal, 0);
    EXPECT_EQ(clicked.changes, Json::parse(R"({"HalvoOffers": {"novaridge": {"status": "Clicked"}}})"));
    const Json installed{{"HalvoOffers", {{"novaridge", {{"status", "installed"}}}}}};
    EXPECT_EQ(game_offers::Click(Options(), installed, "novaridge").changes, Json::object());
    for (const char* id : {"closed", "broken", "unknown"})
        EXPECT_NE(game_offers::Click(Options(), Json::object(), id).refusal, 0) << id;
}

TEST(GameOffersTest, TheAwardIsPaidOnceForAClickedOfferThatWasInstalled) {
    struct Case {
        const char* what;
        Json profile;
        const char* id;
        bool refused;
        Json changes;
    } cases[] = {
        {"a clicked offer", Clicked("novaridge"), "novaridge", false,
         Json::parse(R"({"HalvoOffers": {"novaridge": {"status": "Installed"}}, "Gold": 25})")},
        {"an offer without a price pays nothing", Clicked("plain"), "plain", false,
         Json::parse(R"({"HalvoOffers": {"plain": {"status": "Installed"}}})")},
        {"reported again", Json{{"HalvoOffers", {{"novaridge", {{"status", "Installed"}}}}}}, "novaridge",
         false, Json::object()},
        {"never clicked", Json{{"Gold", 5}}, "novaridge", true, Json()},
        {"a disabled offer", Clicked("closed"), "closed", true, Json()},
        {"clicks stored in a wrong shape", Json{{"HalvoOffers", Json::array()}}, "novaridge", true, Json()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gameserver::ShopVerdict verdict = game_offers::Install(Options(), c.profile, c.id);
        EXPECT_EQ(verdict.refusal != 0, c.refused) << verdict.reason;
        if (!c.refused) {
            EXPECT_EQ(verdict.changes, c.changes);
        }
    }
}

TEST(GameOffersTest, ThePathsIdIsPlainAndBounded) {
    const std::regex id(game_offers::idPattern);
    for (const char* good : {"novaridge", "rotor.quarrel_2-x"})
        EXPECT_TRUE(std::regex_match(good, id)) << good;
    for (const std::string& bad : {std::string(), std::string("../options"), std::string("a b"),
                                   std::string("a%2F"), std::string(65, 'a')})
        EXPECT_FALSE(std::regex_match(bad, id)) << bad;
}

}  // namespace
