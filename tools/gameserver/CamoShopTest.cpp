/*
 * Checks the kit shop's rules against a small catalogue written out here, then runs the real
 * content's catalogue through Rent. The functions return changes instead of storing them, so the
 * tests put the returned "Tanks" into their own profile to get from renting to installing to
 * expiry. Time is passed in as plain numbers, which lets a test stand exactly on the second of an
 * expiry without waiting.
 */
#include "tools/gameserver/CamoShop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
namespace camo_shop = gameserver::camo_shop;
using camo_shop::Kit;

// The server's time, which the discount offers go by.
constexpr std::int64_t unixNow = 1'700'000'000;
// The same moment on the client's clock, 365 days of seconds lower: 1668464000.
constexpr std::int64_t now = unixNow - 31'536'000;

// Vehicle 6 is of group 1 and 7 of group 3. Camouflage 2 rents for 24 hours at 100/200/300 silver by group,
// 3 is gold and priced for group 1 only, 4 is for VIP players, 5 from level 10, 8 hidden; decal 1 costs 50
// silver at 20 % off.
Json Options() {
    // The decal offer ends at 1700003600, an hour after `unixNow`, so it runs in these tests.
    // Camouflage 3 has one price entry, which leaves group 3 without a price.
    return Json::parse(R"({"TanksData": {
        "tanks": [{"id": 6, "tankGroup": 1}, {"id": 7, "tankGroup": 3}],
        "patterns": [
            {"id": 2, "lifetime": 24, "pricesToGroups": [{"currency": "Silver", "value": 100},
                {"currency": "Silver", "value": 200}, {"currency": "Silver", "value": 300}]},
            {"id": 3, "lifetime": 2, "pricesToGroups": [{"currency": "Gold", "value": 5}]},
            {"id": 4, "vip": 1, "lifetime": 2, "pricesToGroups": [{"currency": "Silver", "value": 1}]},
            {"id": 5, "availabilityLevel": 10, "lifetime": 2,
             "pricesToGroups": [{"currency": "Silver", "value": 1}]},
            {"id": 8, "hidden": true, "lifetime": 2, "pricesToGroups": [{"currency": "Silver", "value": 1}]}],
        "decals": [{"id": 1, "lifetime": 1, "pricesToGroups": [{"currency": "Silver", "value": 50}]}]},
        "DiscountOfferItems": {"DecalOffers": [{"id": 1, "discount": 20, "endTime": 1700003600}]}})");
}

// With no experience the player stays below level 10, and without a "VipExpiration" it is no VIP,
// which the refusals of camouflages 5 and 4 rest on.
Json Profile(std::int64_t silver, std::int64_t gold, Json tanks) {
    return Json{{"Silver", silver}, {"Gold", gold}, {"Experience", 0}, {"Tanks", std::move(tanks)}};
}

// Vehicle 6 is an empty record, so renting for it also shows that a vehicle without a rental list
// is accepted.
Json TwoVehicles() {
    return Json{{"6", Json::object()}, {"7", {{"tankId", 7}}}};
}

// Takes the price from both sides, with exactly enough money and with one too little, and goes
// through the reasons for which a kit or vehicle is turned down.
TEST(CamoShopTest, ARentalIsRefusedWithItsReasonAndOtherwisePricedByTheVehiclesGroup) {
    // A `refusal` of 0 means the rental succeeds; `currency` and `left`, the balance after paying,
    // are looked at in that case alone.
    struct Case {
        Kit kit;
        const char* tankId;
        const char* kitId;
        std::int64_t silver, gold;
        int refusal;
        const char* currency;
        std::int64_t left;
    };
    const Kit camo = Kit::Camouflage;
    // Vehicle 7 pays the group 3 price: 350 - 300 leaves 50, and 299 is refused with 3000. The
    // decal costs 50 less 20 %, so 40 is enough and 39 is not. The id 4294967298 is 2^32 + 2 and
    // would pass for camouflage 2 if it were cut to 32 bits.
    for (const Case& c :
         {Case{camo, "6", "2", 100, 0, 0, "Silver", 0}, Case{camo, "7", "2", 350, 0, 0, "Silver", 50},
          Case{camo, "7", "2", 299, 0, 3000, "", 0}, Case{camo, "6", "3", 0, 5, 0, "Gold", 0},
          Case{camo, "6", "3", 999, 4, 3000, "", 0},
          Case{camo, "7", "3", 999, 999, 1000, "", 0},  // group 3 has no price
          Case{camo, "9", "2", 999, 999, 1000, "", 0},  // not the player's vehicle
          Case{camo, "6x", "2", 999, 999, 1000, "", 0},
          Case{camo, "6", "4", 999, 999, 1000, "", 0},  // VIP only
          Case{camo, "6", "5", 999, 999, 1000, "", 0},  // level 10
          Case{camo, "6", "8", 999, 999, 1000, "", 0},  // hidden
          Case{camo, "6", "9", 999, 999, 1000, "", 0},  // unknown
          Case{camo, "6", "1", 999, 999, 1000, "", 0},  // a decal, not a camouflage
          Case{camo, "6", "-2", 999, 999, 1000, "", 0}, Case{camo, "6", "4294967298", 999, 999, 1000, "", 0},
          Case{Kit::Decal, "6", "1", 40, 0, 0, "Silver", 0}, Case{Kit::Decal, "6", "1", 39, 0, 3000, "", 0},
          Case{Kit::Decal, "6", "2", 999, 0, 1000, "", 0}}) {
        const std::string label = std::string(c.tankId) + "/" + c.kitId;
        // Options and profile are built anew for each case, so no case sees the rental or the
        // balance of another.
        const gameserver::ShopVerdict verdict = camo_shop::Rent(
            Options(), Profile(c.silver, c.gold, TwoVehicles()), c.kit, c.tankId, c.kitId, now, unixNow);
        EXPECT_EQ(verdict.refusal, c.refusal) << label << ": " << verdict.reason;
        // A refusal must come with a reason and with no changes, not even an empty object. The
        // loop goes on here, since there is nothing further to read.
        if (c.refusal != 0) {
            EXPECT_TRUE(verdict.changes.is_null()) << label;
            EXPECT_FALSE(verdict.reason.empty()) << label;
            continue;
        }
        EXPECT_EQ(verdict.changes[c.currency], c.left) << label;
        const char* owned = c.kit == Kit::Camouflage ? "ownedCamouflages" : "ownedDecals";
        const Json& rentals = verdict.changes["Tanks"][c.tankId][owned];
        // An assertion, because the next line reads entry 0, which must exist.
        ASSERT_EQ(rentals.size(), 1U) << label;
        // The id is stored as a number: its dump equals the request's text, without quotes.
        EXPECT_EQ(rentals[0]["id"].dump(), c.kitId) << label;
    }
}

// Follows one rental through its life: rented, installed, ended, cleared away and rented again.
TEST(CamoShopTest, ARentalIsInstalledAndIsGoneWithItsInstallationOnceItExpires) {
    gameserver::ShopVerdict rented =
        camo_shop::Rent(Options(), Profile(100, 0, TwoVehicles()), Kit::Camouflage, "6", "2", now, unixNow);
    ASSERT_EQ(rented.refusal, 0) << rented.reason;
    const Json rental = rented.changes["Tanks"]["6"]["ownedCamouflages"][0];
    // Compares the text, which fixes the order of the members and the number types as well: the
    // hours come out as 24.0 because Rent computes them as a double. The expiry goes through the
    // same conversion to be printed alike.
    EXPECT_EQ(rental.dump(), R"({"id":2,"lifetime":24.0,"deathTime":)" +
                                 Json(static_cast<double>(now + 86'400)).dump() + "}");

    // Rent leaves its input alone, so the rental enters the profile here. The 999 silver would pay
    // for a second rental, which leaves the running one as the reason for the refusal below.
    Json profile = Profile(999, 0, rented.changes["Tanks"]);
    EXPECT_EQ(camo_shop::Rent(Options(), profile, Kit::Camouflage, "6", "2", now, unixNow).refusal, 1000)
        << "rented already";
    EXPECT_EQ(camo_shop::Install(profile, Kit::Camouflage, "7", "2", now).refusal, 1000)
        << "the other vehicle does not rent it";
    EXPECT_EQ(camo_shop::Install(profile, Kit::Decal, "6", "2", now).refusal, 1000)
        << "a camouflage rental is no decal rental";
    gameserver::ShopVerdict installed = camo_shop::Install(profile, Kit::Camouflage, "6", "2", now);
    ASSERT_EQ(installed.refusal, 0) << installed.reason;
    EXPECT_EQ(installed.changes["Tanks"]["6"]["camouflageId"], 2);
    // Installing is free, so no balance may be among the changes.
    EXPECT_FALSE(installed.changes.contains("Silver"));
    profile["Tanks"] = installed.changes["Tanks"];

    const std::int64_t expiry = now + 86'400;
    // One second before the expiry the rental still runs and there is nothing to settle; at the
    // expiry itself it has ended.
    EXPECT_FALSE(camo_shop::SettleExpired(profile, expiry - 1));
    // Asked before settling: the ended rental is still in the list, so its time must be what
    // refuses it.
    EXPECT_EQ(camo_shop::Install(profile, Kit::Camouflage, "6", "2", expiry).refusal, 1000)
        << "an expired rental is not installed";
    const std::optional<Json> settled = camo_shop::SettleExpired(profile, expiry);
    // Stops the test here when there is no value, as the next lines dereference it.
    ASSERT_TRUE(settled);
    const Json& vehicle = (*settled)["Tanks"]["6"];
    EXPECT_TRUE(vehicle["ownedCamouflages"].empty());
    EXPECT_EQ(vehicle["camouflageId"], 0);
    // The vehicle that had nothing to settle comes back unchanged, since the change replaces the
    // whole "Tanks" member.
    EXPECT_EQ((*settled)["Tanks"]["7"], profile["Tanks"]["7"]);

    profile["Tanks"] = (*settled)["Tanks"];
    // The list is empty by now, and settling a settled profile must report no change.
    EXPECT_FALSE(camo_shop::SettleExpired(profile, expiry + 1));
    gameserver::ShopVerdict again =
        camo_shop::Rent(Options(), profile, Kit::Camouflage, "6", "2", expiry, unixNow);
    EXPECT_EQ(again.refusal, 0) << "an expired kit is rented anew: " << again.reason;
}

// The two kinds of kit are settled apart: losing the decals must not take off the camouflage.
TEST(CamoShopTest, ARentalWithoutAnExpiryIsExpiredAndAnotherInstalledKitStays) {
    // Decal 1 has hours but no "deathTime" and decal 3 has text for one, so both count as ended.
    // Camouflage 2 has 5 seconds left.
    const Json profile = Profile(
        0, 0,
        Json{{"6",
              {{"camouflageId", 2},
               {"decalId", 1},
               {"ownedCamouflages", Json::array({{{"id", 2}, {"lifetime", 24}, {"deathTime", now + 5}}})},
               {"ownedDecals",
                Json::array({{{"id", 1}, {"lifetime", 1}}, {{"id", 3}, {"deathTime", "soon"}}})}}}});
    const std::optional<Json> settled = camo_shop::SettleExpired(profile, now);
    ASSERT_TRUE(settled);
    const Json& vehicle = (*settled)["Tanks"]["6"];
    EXPECT_EQ(vehicle["ownedCamouflages"].size(), 1U);
    EXPECT_EQ(vehicle["camouflageId"], 2);
    EXPECT_TRUE(vehicle["ownedDecals"].empty());
    // Decal 1 was installed, so losing its rental resets the member to 0.
    EXPECT_EQ(vehicle["decalId"], 0);
}

// Every kit the game's own options list is for rent on a vehicle of every group they list.
TEST(CamoShopTest, TheContentsKitsArePricedForEveryVehicleGroup) {
    // The folder comes from the environment, so this test fails at once when the variable is not
    // set.
    const char* content = std::getenv("DEEPREIGN_CONTENT_DIR");
    ASSERT_NE(content, nullptr);
    std::ifstream file(std::filesystem::path(content) / "server" / "options.json");
    const Json options = Json::parse(file);
    // The player owns each listed vehicle with an empty record, so that no group is left out and
    // no rental is running.
    Json tanks = Json::object();
    for (const Json& vehicle : options["TanksData"]["tanks"])
        tanks[std::to_string(vehicle["id"].get<std::int64_t>())] = Json::object();
    // Money, experience and VIP time are ample, so a refusal points to the catalogue and not to
    // the player. `unixNow` + 1 lies ahead on the client's clock too, which is a year lower.
    const Json profile = Json{{"Silver", 1'000'000},
                              {"Gold", 1'000'000},
                              {"Experience", 10'000'000},
                              {"VipExpiration", unixNow + 1},
                              {"Tanks", tanks}};
    for (const auto& [kit, list] : {std::pair{Kit::Camouflage, "patterns"}, std::pair{Kit::Decal, "decals"}})
        for (const Json& record : options["TanksData"][list]) {
            // Rent refuses such kits by design, so they are passed over.
            if (record.value("hidden", 0) != 0 || record.value("comingSoon", 0) != 0)
                continue;
            const std::string id = std::to_string(record["id"].get<std::int64_t>());
            for (const auto& [tankId, vehicle] : tanks.items()) {
                // The profile is const and the changes are dropped, so each rental starts with the
                // full balance.
                const gameserver::ShopVerdict verdict =
                    camo_shop::Rent(options, profile, kit, tankId, id, now, unixNow);
                // An expectation and not an assertion, so that one run names the failing pairs of
                // kit and vehicle together.
                EXPECT_EQ(verdict.refusal, 0)
                    << list << " " << id << " on " << tankId << ": " << verdict.reason;
            }
        }
}

}  // namespace
