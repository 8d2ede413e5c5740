/*
 * Feeds the purchase and fitting functions a small catalogue and hand-made profiles, with both
 * clocks passed as arguments. The table-driven tests compare the full changes of an accepted case
 * and ask a refused one for its code and a reason. The last two tests pass malformed documents and
 * out-of-range numbers, which must neither throw nor make a vehicle cheaper.
 */
#include "tools/gameserver/TankShop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t unixNow = 1'700'000'000;
// 365 days of 86,400 seconds behind, which gives 1,668,464,000.
constexpr std::int64_t clientNow = unixNow - 31'536'000;

// Vehicle 2 costs 1000 silver, 3 is for VIP players, 4 needs level 5, 5 costs 100 gold at 30 % off until
// an hour from now, 6 is coming soon, 8 and 9 are hidden.
Json Options() {
    // The flags appear in several forms on purpose, as "hidden" and "isHidden", as 1 and true.
    // There is no vehicle 7, so the cases can use it as an unknown id.
    return Json::parse(R"({
        "TanksData": {"tanks": [
            {"id": 1, "price": {"currency": "Silver", "value": 0}},
            {"id": 2, "price": {"currency": "Silver", "value": 1000}},
            {"id": 3, "vip": true, "price": {"currency": "Silver", "value": 10}},
            {"id": 4, "availabilityLevel": 5, "price": {"currency": "Silver", "value": 10}},
            {"id": 5, "price": {"currency": "Gold", "value": 100}},
            {"id": 6, "comingSoon": 1, "price": {"currency": "Silver", "value": 10}},
            {"id": 8, "hidden": 1, "price": {"currency": "Silver", "value": 10}},
            {"id": 9, "isHidden": true, "price": {"currency": "Silver", "value": 10}}]},
        "DiscountOfferItems": {"TankOffers": [{"id": 5, "discount": 30, "endTime": 1700003600}]}})");
}

// Owns vehicle 1 only and has no experience, so level and ownership refusals need no further
// setup.
Json Profile(std::int64_t silver, std::int64_t gold) {
    return Json{{"Silver", silver},
                {"Gold", gold},
                {"Experience", 0},
                {"Tanks", {{"1", Json::object()}}},
                {"CurrentTank", 1}};
}

TEST(TankShopTest, APurchaseIsCheckedAgainstCatalogueLevelVipAndBalance) {
    struct Case {
        std::string tankId;
        Json profile;
        int refusal;
        Json changes;
    };
    // Exactly the price of vehicle 2 in silver and the discounted price of vehicle 5 in gold, so
    // both purchases must leave 0.
    Json rich = Profile(1000, 70);
    Json vip = Profile(1000, 0);
    vip["VipExpiration"] = unixNow + 60;
    Json vipEnded = Profile(1000, 0);
    // An expiry equal to the present moment counts as ended.
    vipEnded["VipExpiration"] = unixNow;
    // The expiry is Unix time: read on the profile's clock, a year behind, it would still run.
    Json vipAYearAgo = Profile(1000, 0);
    vipAYearAgo["VipExpiration"] = clientNow + 60;
    Json vipClaimed = Profile(1000, 0);
    // A flag in the profile does not make a player VIP; the expiry decides.
    vipClaimed["IsPlayerVip"] = true;
    Json levelFive = Profile(1000, 0);
    levelFive["Experience"] = 3500;
    // Prices are tested at their edge: 1000 silver buys vehicle 2 and 999 does not, 70 gold buys
    // vehicle 5 and 69 does not. Vehicles 3 and 4 cost 10, hence 990 left. The last three ids are
    // not usable numbers; "2x" must not be read as 2.
    const Case cases[] = {
        {"2", rich, 0, {{"Tanks", {{"1", Json::object()}, {"2", Json::object()}}}, {"Silver", 0}}},
        {"2", Profile(999, 0), 3000, nullptr},
        {"5", rich, 0, {{"Tanks", {{"1", Json::object()}, {"5", Json::object()}}}, {"Gold", 0}}},
        {"5", Profile(0, 69), 3000, nullptr},
        {"3", rich, 1000, nullptr},
        {"3", vip, 0, {{"Tanks", {{"1", Json::object()}, {"3", Json::object()}}}, {"Silver", 990}}},
        {"3", vipEnded, 1000, nullptr},
        {"3", vipAYearAgo, 1000, nullptr},
        {"3", vipClaimed, 1000, nullptr},
        {"4", rich, 1000, nullptr},
        {"4", levelFive, 0, {{"Tanks", {{"1", Json::object()}, {"4", Json::object()}}}, {"Silver", 990}}},
        {"1", rich, 1000, nullptr},
        {"6", rich, 1000, nullptr},
        {"7", rich, 1000, nullptr},
        {"8", rich, 1000, nullptr},
        {"9", rich, 1000, nullptr},
        {"-2", rich, 1000, nullptr},
        {"2x", rich, 1000, nullptr},
        {"", rich, 1000, nullptr},
    };
    for (const Case& c : cases) {
        const gameserver::ShopVerdict verdict =
            gameserver::BuyTank(Options(), c.profile, c.tankId, clientNow, unixNow);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.tankId << " " << c.profile.dump();
        if (c.refusal == 0)
            EXPECT_EQ(verdict.changes, c.changes) << c.tankId;
        else
            EXPECT_FALSE(verdict.reason.empty()) << c.tankId;
    }
}

TEST(TankShopTest, AnEndedOfferChargesTheFullPrice) {
    // The time is the offer's end itself, which no longer gets the discount: 99 gold is too little
    // for the full 100, and 100 leaves 0.
    gameserver::ShopVerdict verdict =
        gameserver::BuyTank(Options(), Profile(0, 99), "5", clientNow, 1'700'003'600);
    EXPECT_EQ(verdict.refusal, 3000);
    verdict = gameserver::BuyTank(Options(), Profile(0, 100), "5", clientNow, 1'700'003'600);
    EXPECT_EQ(verdict.refusal, 0);
    EXPECT_EQ(verdict.changes["Gold"], 0);
}

TEST(TankShopTest, OnlyAnOwnedVehicleIsInstalled) {
    Json profile = Profile(0, 0);
    // An empty record is enough, because the key alone shows ownership.
    profile["Tanks"]["4"] = Json::object();
    // The id is stored as a number, although it arrives as text.
    EXPECT_EQ(gameserver::InstallTank(profile, "4").changes, (Json{{"CurrentTank", 4}}));
    for (const char* id : {"2", "0", "abc", ""})
        EXPECT_EQ(gameserver::InstallTank(profile, id).refusal, 1000) << id;
    EXPECT_EQ(gameserver::InstallTank(Json::object(), "1").refusal, 1000);
}

// Crews 7 and 8 are in the catalogue; the player owns vehicles 1 and 4, has hired crew 7 and once hired crew
// 9, which the catalogue no longer holds.
TEST(TankShopTest, AHiredCrewOfTheCatalogueIsPutOnAnOwnedVehicle) {
    const Json options = Json::parse(R"({"TanksData": {"crews": {"info": [{"id": 7}, {"id": 8}]}}})");
    Json profile = Profile(0, 0);
    // Vehicle 4 already has a crew and a module level, so the test sees the first replaced and the
    // second kept.
    profile["Tanks"]["4"] = Json{{"tankId", 4}, {"crew", {{"crewId", 9}}}, {"moduleLevels", {{"Armor", 2}}}};
    // The keys "a" and "b" are no crew ids, so a match has to come from "crewId".
    profile["Crews"] = Json{{"a", {{"crewId", 7}, {"level", 1}}}, {"b", {{"crewId", 9}, {"level", 3}}}};
    // Crew 8 is in the catalogue but not hired, crew 9 is hired but not in the catalogue; both are
    // refused. Vehicle 1 starts as an empty record and gains its "tankId" with the crew.
    const struct {
        const char* tankId;
        const char* crewId;
        int refusal;
        Json changes;
    } cases[] = {
        {"1",
         "7",
         0,
         {{"Tanks", {{"1", {{"tankId", 1}, {"crew", {{"crewId", 7}}}}}, {"4", profile["Tanks"]["4"]}}}}},
        {"4",
         "7",
         0,
         {{"Tanks",
           {{"1", Json::object()},
            {"4", {{"tankId", 4}, {"crew", {{"crewId", 7}}}, {"moduleLevels", {{"Armor", 2}}}}}}}}},
        {"4", "8", 1000, nullptr},
        {"4", "9", 1000, nullptr},
        {"2", "7", 1000, nullptr},
        {"1", "0", 1000, nullptr},
        {"x", "7", 1000, nullptr},
        {"1", "", 1000, nullptr},
    };
    for (const auto& c : cases) {
        const gameserver::ShopVerdict verdict = gameserver::InstallCrew(options, profile, c.tankId, c.crewId);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.tankId << " " << c.crewId;
        if (c.refusal == 0)
            EXPECT_EQ(verdict.changes, c.changes) << c.tankId << " " << c.crewId;
        else
            EXPECT_FALSE(verdict.reason.empty()) << c.tankId << " " << c.crewId;
    }
}

TEST(TankShopTest, DocumentsOfAnyShapeAreReadWithoutThrowing) {
    // Each options document goes wrong one step deeper: no object at all, a number for
    // "TanksData", an object where the list belongs, then unusable fields within an otherwise
    // found vehicle.
    for (const char* options :
         {R"(null)", R"({"TanksData": 3})", R"({"TanksData": {"tanks": {"id": 2}}})",
          R"({"TanksData": {"tanks": [7, {"id": 2, "price": {"currency": 1, "value": "x"}}]},
                                    "DiscountOfferItems": {"TankOffers": [{"id": 2, "endTime": "soon"}]}})"})
        for (const Json& profile :
             {Json(), Json::array(), Json{{"Tanks", 5}, {"Silver", "much"}},
              Json{{"Silver", 1e300}, {"Gold", -1e300}, {"Experience", 1e300}, {"VipExpiration", 1e300}}}) {
            // The verdict's content is not checked here; the test only asks that nothing throws.
            gameserver::ShopVerdict verdict;
            EXPECT_NO_THROW(verdict =
                                gameserver::BuyTank(Json::parse(options), profile, "2", clientNow, unixNow))
                << options << " " << profile.dump();
            EXPECT_NO_THROW(gameserver::InstallTank(profile, "2")) << profile.dump();
            EXPECT_NO_THROW(gameserver::InstallCrew(Json::parse(options), profile, "2", "7"))
                << profile.dump();
        }
}

// Out-of-range numbers in a profile or the catalogue are read as none, never converted as they are.
TEST(TankShopTest, NumbersOutOfRangeBuyNothingForLess) {
    Json options = Options();
    // Index 1 is vehicle 2. The largest signed 64-bit number is about 9.22e18, so this price does
    // not fit.
    options["TanksData"]["tanks"][1]["price"]["value"] = 9.3e18;
    options["DiscountOfferItems"]["TankOffers"][0]["discount"] = 1e300;
    // The middle value is the largest unsigned 64-bit number, which would turn into -1 if it were
    // converted to signed.
    for (const Json& silver : {Json(1e300), Json(18446744073709551615ULL), Json(-1e300)}) {
        Json profile = Profile(0, 0);
        profile["Silver"] = silver;
        profile["Gold"] = silver;
        // The unreadable price is refused before the balance is looked at, hence 1000 and not
        // 3000.
        EXPECT_EQ(gameserver::BuyTank(options, profile, "2", clientNow, unixNow).refusal, 1000)
            << silver << ": a price past the whole numbers sells nothing";
        // Vehicle 5 has a readable price, so the check gets as far as the balance. The oversized
        // amount counts as no money, and the absurd discount must not bring the price down to
        // nothing.
        EXPECT_EQ(gameserver::BuyTank(options, profile, "5", clientNow, unixNow).refusal, 3000) << silver;
    }
}

}  // namespace
