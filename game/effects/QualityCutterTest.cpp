/*
 * Runs the cutters and shadow components inside a TestEngine that each test makes for itself, and
 * checks which objects are active, which distance stands and what is logged. The usual path is to
 * set the level, build the objects, tick once so that Start applies the level, then send an event
 * or destroy an object and look again. The level and the distance live in the static
 * QualitySettings, so tests that depend on them set them before the components read them.
 */
#include "game/effects/QualityCutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/effects/QualityName.h"

namespace {

using engine::GameObject;
using engine::QualitySettings;

// Both steps are needed, in this order: the event makes the cutters look again, but they read the
// level from QualitySettings and not from the event.
void LevelChanged(int level) {
    QualitySettings::SetQualityLevel(level);
    EventInfo_I info(level);
    Dispatcher::Send<EventId::QualityLevelChanged>(info);
}

// A cutter whose settings each enable an object of their own, made at the level given.
struct Cutter {
    // Object i belongs to setting i, which lets a test go from the chosen index straight to the
    // object that should show.
    explicit Cutter(const std::vector<int>& levels) {
        cutter = GameObject::Create("Details")->AddComponent<QualityCutter>();
        for (int level : levels) {
            GameObject* shown = GameObject::Create("Shown_" + std::to_string(objects.size()));
            // Starts hidden, so that finding it active later proves its setting was applied.
            shown->SetActive(false);
            objects.push_back(shown);
            cutter->settings.push_back({level, {engine::Ref<GameObject>(shown)}, {}});
        }
    }
    // The index of the chosen setting, -1 for none.
    int Chosen() const {
        if (cutter->currentSetting == nullptr)
            return -1;
        // The pointer aims into the vector's own storage, so the difference from its start is the
        // index.
        return static_cast<int>(cutter->currentSetting - cutter->settings.data());
    }
    QualityCutter* cutter = nullptr;
    std::vector<GameObject*> objects;
};

TEST(QualityCutterTest, AnExactLaterMatchWinsElseTheHighestLaterLevelBelowElseTheFirst) {
    struct Case {
        std::vector<int> levels;
        int quality;
        int chosen;
    };
    // In the first case the fallback's level 2 is nearer to 3, yet index 2 wins because the
    // fallback is not compared. {3, 1} at 3 picks index 1 for the same reason, though the first
    // entry matches exactly. {3, 4} at 3 has no later entry at or below the level, so the first
    // stands.
    const std::vector<Case> cases{
        {{2, 0, 1}, 3, 2}, {{2, 0, 1}, 0, 1}, {{2, 0, 1}, 1, 2}, {{3, 1}, 3, 1}, {{3, 4}, 3, 0}, {{2}, 4, 0},
    };
    for (const Case& c : cases) {
        engine::testing::TestEngine t;
        QualitySettings::SetQualityLevel(c.quality);
        Cutter made(c.levels);
        t.Tick();
        EXPECT_EQ(made.Chosen(), c.chosen) << "quality " << c.quality << ", first level " << c.levels[0];
        EXPECT_TRUE(made.objects[static_cast<size_t>(c.chosen)]->activeSelf());
    }
}

TEST(QualityCutterTest, EachLevelChangeAppliesTheChosenListsAndAnObjectInBothEndsActive) {
    engine::testing::TestEngine t;
    QualitySettings::SetQualityLevel(0);
    GameObject* foam = GameObject::Create("Foam");
    GameObject* rocks = GameObject::Create("Rocks");
    auto* cutter = GameObject::Create("Details")->AddComponent<QualityCutter>();
    // Level 0 hides both objects. Level 2 enables both but also lists the rocks for disabling,
    // which tests the order of the two steps.
    cutter->settings = {{0, {}, {engine::Ref<GameObject>(foam), engine::Ref<GameObject>(rocks)}},
                        {2,
                         {engine::Ref<GameObject>(foam), engine::Ref<GameObject>(rocks)},
                         {engine::Ref<GameObject>(rocks)}}};
    t.Tick();
    EXPECT_FALSE(foam->activeSelf());
    EXPECT_FALSE(rocks->activeSelf());
    // No entry has level 3, so the one for level 2 applies as the highest below it.
    LevelChanged(3);
    EXPECT_TRUE(foam->activeSelf());
    EXPECT_TRUE(rocks->activeSelf());
    // Level 2 is now too high, so the choice falls back to the first entry, which hides the foam
    // again.
    LevelChanged(1);
    EXPECT_FALSE(foam->activeSelf());
}

TEST(QualityCutterTest, ACutterWithoutSettingsLogsOnEveryRefreshAndChangesNothing) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    GameObject* other = GameObject::Create("Other");
    auto* cutter = GameObject::Create("Details")->AddComponent<QualityCutter>();
    t.Tick();
    LevelChanged(2);
    cutter->Refresh();
    // One error for each refresh: Start during the tick, the level event and the direct call.
    EXPECT_EQ(log.Errors(), 3);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Quality cutter settings not found!"));
    EXPECT_EQ(cutter->currentSetting, nullptr);
    EXPECT_TRUE(other->activeSelf());
}

TEST(QualityCutterTest, AnObjectWithDefaultBoundsIsShownFromTheLowestLevelToHighAndHiddenAtUltra) {
    engine::testing::TestEngine t;
    QualitySettings::SetQualityLevel(0);
    GameObject* gull = GameObject::Create("Gull");
    GameObject* foam = GameObject::Create("Foam");
    foam->SetActive(false);
    auto* cutter = GameObject::Create("Details")->AddComponent<QualityCutter2>();
    // The gull keeps the default bounds 0 to 3, the foam gets 2 to 4, and the entry without an
    // object must be passed over.
    cutter->objectsForQualityCheck = {ObjectsForQualityCutting(gull), ObjectsForQualityCutting(foam, 2, 4),
                                      ObjectsForQualityCutting(nullptr, 0, 0)};
    t.Tick();
    // The index is the level, and each pair holds the gull's state, then the foam's.
    const std::vector<std::pair<bool, bool>> shown{
        {true, false}, {true, false}, {true, true}, {true, true}, {false, true}};
    for (int level = 0; level <= 4; ++level) {
        LevelChanged(level);
        EXPECT_EQ(gull->activeSelf(), shown[static_cast<size_t>(level)].first) << level;
        EXPECT_EQ(foam->activeSelf(), shown[static_cast<size_t>(level)].second) << level;
    }

    // An object hidden by its parent is switched on itself, since it does not show.
    GameObject* parent = GameObject::Create("Islands");
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetParent(parent->transform(), false);
    parent->SetActive(false);
    // With its parent off the rock is inactive in the hierarchy, which already equals the state
    // asked for, so its own flag stays true.
    QualityCutter2::SmartSetActivity(rock, false);
    EXPECT_TRUE(rock->activeSelf()) << "already not shown: left alone";
}

TEST(QualityCutterTest, AShadowDistanceSetsItsLevelsDistanceAndRestoresTheOneBeforeItsLastUpdate) {
    engine::testing::TestEngine t;
    QualitySettings::SetQualityLevel(3);
    QualitySettings::SetShadowDistance(100);
    auto* high = GameObject::Create("Shadows")->AddComponent<ShadowDistance>();
    high->qualityName = "High";
    high->shadowDistance = 250;
    high->restoreOnDestroy = true;
    auto* unknown = GameObject::Create("Shadows")->AddComponent<ShadowDistance>();
    unknown->qualityName = "Cinematic";
    unknown->shadowDistance = 999;
    t.Tick();
    EXPECT_EQ(QualitySettings::shadowDistance(), 250);
    // The first component had already replaced 100 with 250 when this one started and recorded the
    // distance.
    EXPECT_EQ(unknown->oldDistance, 250) << "an unknown name only records";

    EventInfo_SimpleEvent submitted;
    Dispatcher::Send<EventId::SettingsSubmited>(submitted);
    // The second update found the component's own 250 standing and recorded that in place of 100.
    EXPECT_EQ(high->oldDistance, 250);
    GameObject::Destroy(high->gameObject());
    t.Tick();
    EXPECT_EQ(QualitySettings::shadowDistance(), 250) << "restored to what stood before the last update";

    // "High" is level 3, so at level 1 the update returns before it sets 50.
    QualitySettings::SetQualityLevel(1);
    auto* other = GameObject::Create("Shadows")->AddComponent<ShadowDistance>();
    other->qualityName = "High";
    other->shadowDistance = 50;
    t.Tick();
    EXPECT_EQ(QualitySettings::shadowDistance(), 250) << "another level keeps the distance";
}

TEST(QualityCutterTest, ASwitcherHoldsItsDistanceForItsObjectsLifetime) {
    engine::testing::TestEngine t;
    QualitySettings::SetShadowDistance(120);
    GameObject* scene = GameObject::Create("Hangar");
    scene->AddComponent<ShadowDistanceSwitcher>();
    // Checked without a tick, because the switcher sets its default of 400 in Awake.
    EXPECT_EQ(QualitySettings::shadowDistance(), 400);
    GameObject::Destroy(scene);
    t.Tick();
    EXPECT_EQ(QualitySettings::shadowDistance(), 120);
}

TEST(QualityCutterTest, AQualityNameAssetHoldsOneOfTheLevelNames) {
    engine::testing::TestEngine t;
    const auto* asset = engine::DataAssets::Read(
        "Quality/High", "High", R"({"type": "QualityName", "fields": {"qualityName": "High"}})", "test");
    const auto* name = dynamic_cast<const QualityName*>(asset);
    // Stops the test here on failure, since the next line follows the pointer.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->qualityName, "High");
    EXPECT_EQ(QualityNameAttribute::choices.size(), 5U);
    // ShadowDistance compares this index with the engine's level, so the order of the names
    // matters as much as their spelling.
    EXPECT_EQ(QualityNameAttribute::choices[3], name->qualityName);
}

}  // namespace
