/*
 * Checks lookups through linked containers of typed key and value items, where a container without
 * a key asks the one set as its fallback. The fixture links three levels and gives each its own
 * keys, so the value returned tells which level answered. Item asks only the first fallback and
 * logs an error on a miss, while Has follows every link in silence and Held must match the two
 * combined. Some tests relink or destroy containers halfway, so the order of their statements
 * matters. The last test builds such a chain from JSON assets that name each other as fallback.
 */
#include "game/data/VariablesCollectionData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::LogType;
using engine::Vector3;
using Halvo::Range::Range;
using B = VariablesCollectionBoolEnum;
using F = VariablesCollectionFloatEnum;
using R = VariablesCollectionRangeEnum;
using V = VariablesCollectionVector3Enum;

// A bot's values over a vehicle's over the shared defaults: each key says which level holds it.
class VariablesCollectionDataTest : public ::testing::Test {
protected:
    VariablesCollectionDataTest() {
        bot->SetVariablesCollectionData(vehicle.get());
        vehicle->SetVariablesCollectionData(shared.get());
        // BotRevengeChance stands twice, so a result of 0.25 and not 0.75 shows that the first
        // entry is taken. ShotCorrection is 1 here and 2 in vehicle, so a 2 would mean that the
        // fallback had overridden the own value.
        bot->floatsArray = {
            {F::BotRevengeChance, 0.25f}, {F::ShotCorrection, 1}, {F::BotRevengeChance, 0.75f}};
        vehicle->floatsArray = {{F::ShotCorrection, 2}, {F::RatioSpeed, 3}};
        shared->floatsArray = {{F::ShellSpeed, 40}};
        // The GetArray test depends on this order: it expects values as they are stored here, not
        // as they are asked for.
        bot->boolsArray = {{B::Test3, true}, {B::ContinuousFire, false}, {B::Log, true}, {B::Test1, false}};
        vehicle->boolsArray = {{B::BotTakingBonus, true}};
        shared->boolsArray = {{B::VTest, true}};
        bot->vector3sArray = {{V::CenterOfMass, Vector3(0, -1, 0)}};
        vehicle->vector3sArray = {{V::DroneOffsetPointSpawn, Vector3(1, 2, 3)}};
        shared->vector3sArray = {{V::ShellSphereCollisionOffset, Vector3(0, 0, 1)}};
        bot->rangesArray = {{R::BotFireDelay, Range(1, 2)}};
        vehicle->rangesArray = {{R::CountGear, Range(-1, 5)}};
        shared->rangesArray = {{R::ShotBanArea, Range(170, 190)}};
    }

    // The initializers run before the constructor body, so all three containers exist when they
    // are linked. Each is owned separately and the links are set from raw pointers, which lets a
    // test destroy one level while another is still linked to it.
    std::unique_ptr<VariablesCollectionData> bot = std::make_unique<VariablesCollectionData>("Bot");
    std::unique_ptr<VariablesCollectionData> vehicle = std::make_unique<VariablesCollectionData>("Vehicle");
    std::unique_ptr<VariablesCollectionData> shared = std::make_unique<VariablesCollectionData>("Shared");
};

TEST_F(VariablesCollectionDataTest, ItemLooksTwoLevelsDeepTheFirstItemOfAKeyWinning) {
    engine::testing::LogCapture log;
    // No stored float is -1, so getting the default back can only mean a miss.
    EXPECT_EQ(bot->Item(F::BotRevengeChance, -1), 0.25f);
    EXPECT_EQ(bot->Item(F::ShotCorrection, -1), 1) << "the container's own value wins";
    EXPECT_EQ(bot->Item(F::RatioSpeed, -1), 3);
    EXPECT_TRUE(bot->Item(B::BotTakingBonus, false));
    EXPECT_EQ(bot->Item(V::DroneOffsetPointSpawn), Vector3(1, 2, 3));
    EXPECT_EQ(bot->Item(R::CountGear, Range()).Max(), 5);
    EXPECT_EQ(log.Errors(), 0);

    // The fallback's fallback is out of Item's reach, though Has sees it.
    EXPECT_TRUE(VariablesCollectionData::Has(bot.get(), F::ShellSpeed));
    EXPECT_EQ(bot->Item(F::ShellSpeed, -1), -1);
    // The full line, colour tag included, is matched once; the checks below match only the part
    // that names the item type and the key.
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "<color=purple>[VariablesCollectionData] Error! VariablesCollectionFloatItem "
                             "\"ShellSpeed\" is null!</color>"));
    // The default equals the value stored in shared, so the result can't tell a hit from a miss.
    // The logged error does.
    EXPECT_TRUE(bot->Item(B::VTest, true));
    EXPECT_TRUE(log.Contains(LogType::Error, "Error! VariablesCollectionBoolItem \"VTest\" is null!"));
    EXPECT_EQ(bot->Item(V::ShellSphereCollisionOffset), Vector3());
    EXPECT_EQ(bot->Item(V::ShellSphereCollisionOffset, Vector3(4, 4, 4)), Vector3(4, 4, 4));
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Error! VariablesCollectionVector3Item \"ShellSphereCollisionOffset\""));
    // A maximum of 1 comes from the default range; the range stored in shared would give 190.
    EXPECT_EQ(bot->Item(R::ShotBanArea, Range(0, 1)).Max(), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Error! VariablesCollectionRangeItem \"ShotBanArea\" is null!"));
    // One error each for ShellSpeed, VTest and ShotBanArea, and two for the vector key, which was
    // asked for twice. The Has call added none.
    EXPECT_EQ(log.Errors(), 5);
}

TEST_F(VariablesCollectionDataTest, AContainerWithoutFallbackLogsTheKeyByNameOrNumber) {
    engine::testing::LogCapture log;
    EXPECT_EQ(shared->Item(F::DroneTargetHeight, 7), 7);
    EXPECT_TRUE(log.Contains(LogType::Error, "VariablesCollectionFloatItem \"DroneTargetHeight\" is null!"));
    // No enumerator name is found for 4242, so the message must show the number instead.
    EXPECT_EQ(shared->Item(static_cast<F>(4242), 8), 8);
    EXPECT_TRUE(log.Contains(LogType::Error, "VariablesCollectionFloatItem \"4242\" is null!"));
}

TEST_F(VariablesCollectionDataTest, HasWalksTheWholeChainNeverLogsAndEndsAtARepeatedHolder) {
    engine::testing::LogCapture log;
    struct Case {
        const VariablesCollectionData* data;
        bool shellSpeed, botTakingBonus, centerOfMass, countGear;
    };
    // CenterOfMass lies in bot alone, so only a walk that starts there finds it: links lead from
    // bot down to shared, never back up.
    for (Case c :
         {Case{bot.get(), true, true, true, true}, Case{vehicle.get(), true, true, false, true},
          Case{shared.get(), true, false, false, false}, Case{nullptr, false, false, false, false}}) {
        EXPECT_EQ(VariablesCollectionData::Has(c.data, F::ShellSpeed), c.shellSpeed);
        EXPECT_EQ(VariablesCollectionData::Has(c.data, B::BotTakingBonus), c.botTakingBonus);
        EXPECT_EQ(VariablesCollectionData::Has(c.data, V::CenterOfMass), c.centerOfMass);
        EXPECT_EQ(VariablesCollectionData::Has(c.data, R::CountGear), c.countGear);
    }
    // This closes a loop of three. From vehicle the walk passes shared and bot and must stop on
    // meeting vehicle again, yet it still has to reach BotFireDelay in bot, the last holder before
    // the repeat.
    shared->SetVariablesCollectionData(bot.get());
    EXPECT_FALSE(VariablesCollectionData::Has(vehicle.get(), F::DroneTargetHeight));
    EXPECT_TRUE(VariablesCollectionData::Has(vehicle.get(), R::BotFireDelay));
    shared->SetVariablesCollectionData(shared.get());
    EXPECT_FALSE(VariablesCollectionData::Has(shared.get(), F::RatioSpeed));
    // A loop met after a holder outside it ends too.
    shared->SetVariablesCollectionData(vehicle.get());
    // The walk goes bot, vehicle, shared, vehicle. It never returns to bot, so comparing each
    // holder with the starting one alone would not end it.
    EXPECT_FALSE(VariablesCollectionData::Has(bot.get(), F::DroneTargetHeight));
    EXPECT_TRUE(VariablesCollectionData::Has(bot.get(), F::ShellSpeed));
    EXPECT_EQ(log.Errors(), 0);
}

// Held is Has and then Item in one walk: nothing where Has is false, else Item's value with Item's error
// line, for every level a key may lie at, in chains that end and chains that loop.
TEST_F(VariablesCollectionDataTest, HeldReadsAsHasAndThenItem) {
    engine::testing::LogCapture log;
    // The expectation comes from Has and Item themselves, so this proves only that Held agrees
    // with them; the tests above pin the values. The caller passes the comparison in, since ranges
    // are compared by their bounds.
    const auto check = [&log](const VariablesCollectionData* data, auto key, auto defaultValue, auto same) {
        SCOPED_TRACE(testing::Message() << (data ? data->name() : "none") << " " << engine::EnumName(key));
        log.Clear();
        std::optional<decltype(defaultValue)> expected;
        // Has is false for a null container, which also keeps Item from being called through a
        // null pointer.
        if (VariablesCollectionData::Has(data, key))
            expected = data->Item(key, defaultValue);
        const std::string expectedLog = log.Text();
        // Clearing between the two halves leaves only Held's own lines to compare with the text
        // saved above.
        log.Clear();
        const auto held = VariablesCollectionData::Held(data, key, defaultValue);
        EXPECT_EQ(log.Text(), expectedLog);
        // A failed assertion leaves the lambda here, so expected surely holds a value when it is
        // read below.
        ASSERT_EQ(held.has_value(), expected.has_value());
        if (held) {
            EXPECT_TRUE(same(*held, *expected));
        }
    };
    const auto equal = [](auto a, auto b) { return a == b; };
    const auto sameRange = [](const Range& a, const Range& b) {
        return a.Min() == b.Min() && a.Max() == b.Max();
    };
    // The steps run in turn on the same fixture, and each replaces the link of shared set by the
    // one before. The first keeps the chain that ends; the others loop over all three levels, over
    // shared alone, and over vehicle and shared.
    const std::vector<std::function<void()>> chains = {
        [] {},
        [this] { shared->SetVariablesCollectionData(bot.get()); },
        [this] { shared->SetVariablesCollectionData(shared.get()); },
        [this] { shared->SetVariablesCollectionData(vehicle.get()); },
    };
    for (const auto& chain : chains) {
        chain();
        // The cast is needed because a braced list must deduce a single element type, and a bare
        // nullptr has a type of its own.
        for (const VariablesCollectionData* data :
             {bot.get(), vehicle.get(), shared.get(), static_cast<VariablesCollectionData*>(nullptr)}) {
            // The keys cover each place a float can lie: twice in bot, in bot and vehicle, in
            // vehicle, in shared, and nowhere.
            for (F key :
                 {F::BotRevengeChance, F::ShotCorrection, F::RatioSpeed, F::ShellSpeed, F::DroneTargetHeight})
                check(data, key, -1.0F, equal);
            for (B key : {B::Test3, B::ContinuousFire, B::BotTakingBonus, B::VTest})
                check(data, key, true, equal);
            for (R key : {R::BotFireDelay, R::CountGear, R::ShotBanArea, R::MaxTiltAngleX})
                check(data, key, Range(-3, 3), sameRange);
        }
    }
}

TEST_F(VariablesCollectionDataTest, ADestroyedFallbackCountsAsAbsent) {
    // The link in vehicle was set to this container and is not cleared by hand, so the lookup
    // itself has to notice that its target is gone.
    shared.reset();
    EXPECT_FALSE(VariablesCollectionData::Has(bot.get(), F::ShellSpeed));
    vehicle.reset();
    engine::testing::LogCapture log;
    // RatioSpeed lay only in vehicle, so with vehicle destroyed the default comes back along with
    // one error.
    EXPECT_EQ(bot->Item(F::RatioSpeed, -1), -1);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(VariablesCollectionDataTest, GetArrayFollowsTheStoredOrderOfTheOwnBools) {
    // Asked for Test1, Log, Test3, the call answers in stored order: Test3 true, Log true, Test1
    // false.
    EXPECT_EQ(bot->GetArray({B::Test1, B::Log, B::Test3}), (std::vector<bool>{true, true, false}));
    // Keys missing from the own array leave no placeholder, so three keys give one value. Callers
    // can't match results to keys by position.
    EXPECT_EQ(bot->GetArray({B::ContinuousFire, B::BotTakingBonus, B::VTest}), (std::vector<bool>{false}))
        << "the fallbacks are not consulted";
    EXPECT_TRUE(bot->GetArray({}).empty());
}

TEST(VariablesCollectionDocuments, AssetsFromTheBundleKeepTheirKeysAndACycleOfFallbacksEnds) {
    engine::testing::TempContent content;
    engine::testing::TestEngine engine;
    // Assets key their items by enumerator number. The number 1100 stands under both boolsArray
    // and rangesArray, yet reads back as IsBurstOnlyEffects in one and as CountGear in the other,
    // because each array has its own enum.
    content.Write("resources/Tuning/Frigate.asset.json", R"({"type": "VariablesCollectionData", "fields": {
        "variablesCollectionData": "Tuning/Ship",
        "floatsArray": [{"floatType": 1105, "floatValue": 0.5}],
        "boolsArray": [{"boolType": 1100, "boolValue": true}],
        "vector3sArray": [{"vector3Type": 0, "vector3Value": [0, -0.5, 0.25]}],
        "rangesArray": [{"rangeType": 1100, "rangeValue": {"min": -1, "max": 4}}]}})");
    content.Write("resources/Tuning/Ship.asset.json", R"({"type": "VariablesCollectionData", "fields": {
        "variablesCollectionData": "Tuning/Frigate", "floatsArray": [{"floatType": 5000, "floatValue": 60}]}})");
    engine::testing::LogCapture log;
    // Loading this asset leads to Ship, which names Frigate in turn; the load must still finish,
    // and without an error.
    const auto* frigate = engine::DataAssets::Load<VariablesCollectionData>("Tuning/Frigate");
    ASSERT_NE(frigate, nullptr);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    EXPECT_EQ(frigate->Item(F::StepAccelX, 0), 0.5f);
    // The value 60 is written only in Ship, so this shows that the fallback named by path was
    // resolved.
    EXPECT_EQ(frigate->Item(F::ShellSpeed, 0), 60);
    EXPECT_TRUE(frigate->Item(B::IsBurstOnlyEffects, false));
    EXPECT_EQ(frigate->Item(V::CenterOfMass), Vector3(0, -0.5f, 0.25f));
    EXPECT_EQ(frigate->Item(R::CountGear, Range()).Min(), -1);
    EXPECT_FALSE(VariablesCollectionData::Has(frigate, F::BotStuckAngle));
    // Starting from Ship, the key is found in Frigate, so the link back was resolved as well.
    EXPECT_TRUE(VariablesCollectionData::Has(frigate->variablesCollectionData.get(), R::CountGear));
}

}  // namespace
