#include "tools/gameserver/FuelStation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::ordered_json;
namespace fuel_station = gameserver::fuel_station;

constexpr std::int64_t unixNow = 1'700'000'000;

Json Options() {
    return Json::parse(R"({"GameData": {"fullFuelPrice": {"currency": "Gold", "value": 3}},
        "HangarController": {"refuellingTime": 60},
        "Maps": [{"mapId": 1001, "tutorMap": true, "fuelRequired": 1},
                 {"mapId": 1002, "tutorMap": false, "fuelRequired": 2}]})");
}

TEST(FuelStationTest, TheCapacityIsTenAndTwelveForAVipPlayerOrTheOwnerOfVehicleSix) {
    struct Case {
        const char* what;
        Json profile;
        std::int64_t capacity;
    } cases[] = {
        {"a plain player", Json{{"Tanks", {{"1", Json::object()}}}}, 10},
        {"the owner of vehicle 6", Json{{"Tanks", {{"1", Json::object()}, {"6", Json::object()}}}}, 12},
        {"a stored VIP flag past its expiry", Json{{"IsPlayerVip", true}, {"VipExpiration", unixNow - 60}}, 10},
        {"a running VIP expiry", Json{{"VipExpiration", unixNow + 60}}, 12},
        {"an ended VIP expiry", Json{{"VipExpiration", unixNow - 60}}, 10},
        {"vehicles that are not an object", Json{{"Tanks", Json::array({6})}}, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fuel_station::Capacity(c.profile, unixNow), c.capacity) << c.what;
}

TEST(FuelStationTest, TheTankRefillsOnTheServersClockWithinTheCapacity) {
    struct Case {
        const char* what;
        Json profile;
        double fuel;
        std::int64_t capacity;
    } cases[] = {
        {"half a unit in 30 s", Json{{"Fuel", 3.25}, {"FuelTime", unixNow - 30}}, 3.75, 10},
        {"never past the capacity", Json{{"Fuel", 9.5}, {"FuelTime", unixNow - 3600}}, 10, 10},
        {"VIP cans fill too", Json{{"Fuel", 10.0}, {"FuelTime", unixNow - 120}, {"VipExpiration", unixNow + 60}}, 12,
         12},
        {"an ended VIP cuts the tank to 10", Json{{"Fuel", 12.0}, {"FuelTime", unixNow}}, 10, 10},
        {"an earlier server's profile keeps its fuel", Json{{"Fuel", 4.0}, {"MaxFuel", 6}}, 4, 10},
        {"a stamp ahead of the clock adds nothing", Json{{"Fuel", 4.0}, {"FuelTime", unixNow + 600}}, 4, 10},
        {"no fuel yet is a full tank", Json::object(), 10, 10},
        {"fuel that is no number is none", Json{{"Fuel", "lots"}, {"FuelTime", unixNow}}, 0, 10},
        {"negative fuel is none", Json{{"Fuel", -5.0}, {"FuelTime", unixNow}}, 0, 10},
    };
    for (const Case& c : cases) {
        const Json settled = fuel_station::Settled(Options(), c.profile, unixNow);
        EXPECT_DOUBLE_EQ(settled["Fuel"].get<double>(), c.fuel) << c.what;
        EXPECT_EQ(settled["MaxFuel"], c.capacity) << c.what;
        EXPECT_EQ(settled["FuelTime"], unixNow) << c.what;
    }
    const Json slow = fuel_station::Settled(Json::parse(R"({"HangarController": {"refuellingTime": -5}})"),
                                            Json{{"Fuel", 1.0}, {"FuelTime", unixNow - 60}}, unixNow);
    EXPECT_DOUBLE_EQ(slow["Fuel"].get<double>(), 2.0) << "a time that is not positive counts 60 s a unit";
}

TEST(FuelStationTest, ABattleTakesItsMapsFuelAndIsRefusedWithoutIt) {
    const Json done{{"battleTutorial", true}};
    struct Case {
        const char* what;
        Json profile;
        Json start;
        int refusal;
        double left;
    } cases[] = {
        {"the map's fuel is taken", Json{{"Fuel", 3.5}, {"CompletedTutorials", done}}, Json{{"mapId", 1002}},
         0, 1.5},
        {"the start's own figure is not", Json{{"Fuel", 3.5}, {"CompletedTutorials", done}},
         Json{{"mapId", 1002}, {"fuel", 0}}, 0, 1.5},
        {"too little fuel", Json{{"Fuel", 1.9}, {"CompletedTutorials", done}}, Json{{"mapId", 1002}}, 1000,
         0},
        {"the tutorial's map is free during the tutorial", Json{{"Fuel", 0.0}}, Json{{"mapId", 1001}}, 0, 0},
        {"and costs once it is done", Json{{"Fuel", 0.0}, {"CompletedTutorials", done}},
         Json{{"mapId", 1001}}, 1000, 0},
        {"a map the options do not list", Json{{"Fuel", 10.0}}, Json{{"mapId", 4242}}, 1000, 0},
        {"a start without a map", Json{{"Fuel", 10.0}}, Json::object(), 1000, 0},
    };
    for (const Case& c : cases) {
        const gameserver::ShopVerdict verdict = fuel_station::Spend(Options(), c.profile, c.start);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.what;
        if (c.refusal == 0) {
            EXPECT_DOUBLE_EQ(verdict.changes["Fuel"].get<double>(), c.left) << c.what;
        }
    }
    EXPECT_EQ(fuel_station::Spend(Options(), Json{{"Fuel", 1.94}, {"CompletedTutorials", done}},
                                  Json{{"mapId", 1002}})
                  .reason,
              "not enough fuel: the map needs 2, the tank holds 1.9");
    const Json noMaps = Json::parse(R"({"Maps": []})");
    EXPECT_EQ(
        fuel_station::Spend(noMaps, Json{{"Fuel", 3.0}}, Json{{"mapId", 7}, {"fuel", 2}}).changes["Fuel"],
        1.0)
        << "without a map list the start's own figure is taken";
    EXPECT_EQ(fuel_station::Spend(noMaps, Json{{"Fuel", 3.0}}, Json{{"fuel", 1e9}}).refusal, 1000)
        << "and bounded";
}

TEST(FuelStationTest, TheFullTankIsSoldForTheOptionsPriceOnlyToATankNotFull) {
    const gameserver::ShopVerdict bought =
        fuel_station::BuyFull(Options(), Json{{"Gold", 4}, {"Fuel", 2.5}, {"VipExpiration", unixNow + 60}}, unixNow);
    EXPECT_EQ(bought.refusal, 0);
    EXPECT_EQ(bought.changes, (Json{{"Gold", 1}, {"Fuel", 12.0}, {"MaxFuel", 12}, {"FuelTime", unixNow}}));

    const gameserver::ShopVerdict poor =
        fuel_station::BuyFull(Options(), Json{{"Gold", 2}, {"Fuel", 2.5}}, unixNow);
    EXPECT_EQ(poor.refusal, 3000);
    EXPECT_EQ(poor.reason, "the full tank costs 3 Gold, the player has 2");
    EXPECT_EQ(fuel_station::BuyFull(Options(), Json{{"Gold", 9}, {"Fuel", 10.0}}, unixNow).refusal, 1000);
    EXPECT_EQ(
        fuel_station::BuyFull(Json::object(), Json{{"Gold", 3}, {"Fuel", 0.0}}, unixNow).changes["Gold"], 0)
        << "3 gold without a price in the options";
}

TEST(FuelStationTest, ASaveNeverSetsTheFuelAndGetsTheServersBackWhereItDiffers) {
    const Json stored{{"Fuel", 4.0}, {"MaxFuel", 10}, {"FuelTime", unixNow}};
    Json honest{{"Fuel", 4.004}, {"MaxFuel", 10}, {"LaunchesCount", 3}};
    EXPECT_EQ(fuel_station::TakeFromSave(honest, stored), Json::object()) << "a float's rounding is no claim";
    EXPECT_EQ(honest, (Json{{"LaunchesCount", 3}}));

    Json forged{{"Fuel", 12.0}, {"MaxFuel", 20}, {"FuelTime", unixNow + 999'999}};
    EXPECT_EQ(fuel_station::TakeFromSave(forged, stored), (Json{{"Fuel", 4.0}, {"MaxFuel", 10}}));
    EXPECT_EQ(forged, Json::object());
}

}  // namespace
