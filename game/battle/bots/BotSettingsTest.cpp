/*
 * Checks how delay ranges are drawn and which BotSettings object is the current instance. The
 * instance is followed through its three sources: a component added by hand, the asset of the
 * vehicles bundle and a scene document. Since the instance is shared static state, the tests look
 * at it after each object is created or destroyed.
 */
#include "game/battle/bots/BotSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/bots/BotSettingsGH.h"
#include "game/core/tools/MiscTools.h"

namespace {

// Tenths of a second, so that a set of draws compares exactly.
std::set<int> Draws(DelayRange range) {
    // The shared generator is reseeded before each draw, so the 200 results are the same on every
    // run.
    std::set<int> tenths;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        MiscTools::random->Seed(seed);
        tenths.insert(static_cast<int>(std::lround(range.RandWithinRange() * 10)));
    }
    return tenths;
}

TEST(DelayRange, DrawsTenthsBetweenTheWholeSecondsOfItsBounds) {
    struct Case {
        DelayRange range;
        int lowest;
        int highest;
    };
    // The bounds are cut to whole seconds and the upper one is left out: {1.9, 3.9} becomes 1 and
    // 3, so the draws run from 1.0 to 2.9, or 10 to 29 tenths. Equal or reversed bounds give the
    // minimum, as {5, 3} gives 50, and a NaN minimum counts as 0.
    for (const Case& c : {Case{{2, 2}, 20, 20}, Case{{1.9F, 3.9F}, 10, 29}, Case{{0.5F, 2.5F}, 0, 19},
                          Case{{0, 0}, 0, 0}, Case{{5, 3}, 50, 50}, Case{{-2, 1}, -20, 9},
                          Case{{std::numeric_limits<float>::quiet_NaN(), 1}, 0, 9}}) {
        // The set is ordered, so its first and last elements are the lowest and highest draw.
        const std::set<int> tenths = Draws(c.range);
        EXPECT_EQ(*tenths.begin(), c.lowest) << c.range.min << " .. " << c.range.max;
        EXPECT_EQ(*tenths.rbegin(), c.highest) << c.range.min << " .. " << c.range.max;
    }
    EXPECT_EQ(Draws({1, 3}).size(), 20u) << "every tenth from 1.0 to 2.9";
}

TEST(BotSettings, AComponentInASceneIsTheInstanceUntilItGoes) {
    engine::testing::TestEngine t;
    EXPECT_EQ(BotSettings::Instance(), nullptr);
    EXPECT_EQ(BotSettings::TargetBotVCD(), nullptr);
    auto* object = engine::GameObject::Create("Tunables");
    auto* settings = object->AddComponent<BotSettings>();
    EXPECT_EQ(BotSettings::Instance(), settings);
    EXPECT_EQ(settings->bonusSeekingRadius, 20);
    EXPECT_EQ(settings->targetBotRevengeChance, 85);
    EXPECT_EQ(BotSettings::GetInstanceOfType<BotSettings>(), settings);
    engine::Object::Destroy(object);
    // The check comes a tick after Destroy; DestroyImmediate, used in the last test, is checked
    // without one.
    t.Tick();
    EXPECT_EQ(BotSettings::Instance(), nullptr);
}

TEST(BotSettings, TheAssetOfTheVehiclesBundleBecomesTheInstance) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    auto bundles = battle::testing::StartBundles(container);
    // The bundles must be ready before the asset is asked for.
    ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
    bool done = false;
    BotSettings::AssetLoading([&] { done = true; });
    ASSERT_TRUE(t.TickUntil([&] { return done; }, 60)) << log.Text();
    const BotSettings* settings = BotSettings::Instance();
    // The callback tells only that the load has ended, so success is checked apart from it, by the
    // instance.
    ASSERT_NE(settings, nullptr) << log.Text();
    EXPECT_EQ(settings->gameObject()->name(), "BotSettings");
    EXPECT_LE(settings->pathUpdateDelays.min, settings->pathUpdateDelays.max);
    EXPECT_GT(settings->findingTargetDelaysAgressor.max, 0);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST(BotSettingsGH, StartsFromItsOwnAndTheCommonDefaultsAndReadsItsFieldsFromTheAsset) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // An object outside a scene has had no fields read into it, so it shows the bare member
    // initialisers of both classes.
    const BotSettingsGH fresh;
    const std::vector<std::pair<float, float>> defaults{
        {fresh.groundAngleMax, 5},           {fresh.yAxisControlWaypointBack, 0.75F},
        {fresh.yAxisControlWaypointFarX, 0}, {fresh.yAxisControlWaypointCloseX, 0.75F},
        {fresh.yAxisControlObstacle, 0},     {fresh.dotProdRightFar, 0.4F},
        {fresh.dotProdRightClose, 0.05F},    {fresh.xAxisControlMultiplier, 1.65F},
        {fresh.clearWaypointSqrDistance, 1}, {fresh.stuckVelocitySqrMagnitude, 2},
        {fresh.bonusSeekingRadius, 20},      {fresh.setTargetPreferenceDelay, 15}};
    for (std::size_t i = 0; i < defaults.size(); ++i)
        EXPECT_FLOAT_EQ(defaults[i].first, defaults[i].second) << i;

    // The document mixes fields of the derived and the common class, nests a range as min and max,
    // and leaves out dotProdRightFar to show that its default of 0.4 survives.
    const char* document = R"({"objects": [{"name": "BotSettings", "components": [{"type": "BotSettingsGH",
        "fields": {"groundAngleMax": 8, "xAxisControlMultiplier": 2, "stuckAngle": 6,
                   "timesToStuck": {"min": 3, "max": 4}}}]}]})";
    auto build = engine::DocumentBuilder::BeginScene("tunables", document,
                                                     engine::SceneManager::CreateScene("tunables"));
    ASSERT_NE(build, nullptr);
    engine::DocumentBuilder::Finish(*build);
    auto* gh = BotSettings::GetInstanceOfType<BotSettingsGH>();
    ASSERT_NE(gh, nullptr) << log.Text();
    EXPECT_EQ(BotSettings::Instance(), gh) << "the title's brains and the common ones read the same asset";
    EXPECT_FLOAT_EQ(gh->groundAngleMax, 8);
    EXPECT_FLOAT_EQ(gh->xAxisControlMultiplier, 2);
    EXPECT_FLOAT_EQ(gh->dotProdRightFar, 0.4F) << "a field the asset leaves out keeps its default";
    EXPECT_FLOAT_EQ(gh->stuckAngle, 6);
    EXPECT_FLOAT_EQ(gh->timesToStuck.max, 4);

    // The first object goes before the common component is added, so the instance seen next can
    // only be the common one. The typed getter is a dynamic cast and therefore gives null for it.
    engine::Object::DestroyImmediate(gh->gameObject());
    engine::GameObject::Create("Common")->AddComponent<BotSettings>();
    EXPECT_NE(BotSettings::Instance(), nullptr);
    EXPECT_EQ(BotSettings::GetInstanceOfType<BotSettingsGH>(), nullptr)
        << "the common asset is not the title's";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
