#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/effects/QualityManager.h"

namespace {

class QualityManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dispatcher::Subscribe<EventId::QualityLevelChanged>(
            engine::MakeDelegate(this, &QualityManagerTest::OnChanged));
    }

    void OnChanged(EventInfo_I& info) { changes.push_back(info.int1); }

    engine::testing::TestEngine loop;
    std::vector<int32_t> changes;
};

TEST_F(QualityManagerTest, TakesTheEnginesLevelOnWakingAndStaysTheOnlyManager) {
    engine::QualitySettings::SetQualityLevel(3);
    auto* first = engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    EXPECT_EQ(QualityManager::Instance(), first);
    EXPECT_EQ(QualityManager::CurrentQualityLevel(), 3);

    engine::testing::LogCapture log;
    engine::GameObject* second = engine::GameObject::Create("QualityManager");
    second->AddComponent<QualityManager>();
    loop.Tick();
    EXPECT_EQ(QualityManager::Instance(), first);
    EXPECT_EQ(second->GetComponent<QualityManager>(), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(QualityManagerTest, SetsTheEngineAndAnnouncesOnlyARealChange) {
    engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    engine::testing::LogCapture log;
    QualityManager::SetQualityLevel(0);
    EXPECT_TRUE(changes.empty());

    QualityManager::SetQualityLevel(4);
    QualityManager::SetQualityLevel(4);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 4);
    EXPECT_EQ(QualityManager::CurrentQualityLevel(), 4);
    EXPECT_EQ(changes, std::vector<int32_t>{4});
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "[QualityManager] Graphics quality level 4 (Ultra)"));
}

TEST_F(QualityManagerTest, TheShellSuffixIsRichFromTheNormalLevel) {
    const std::vector<std::pair<int32_t, std::string_view>> cases{
        {0, "_min"}, {1, "_min"}, {2, "_max"}, {3, "_max"}, {4, "_max"}};
    for (const auto& [level, suffix] : cases) {
        QualityManager::SetCurrentQualityLevel(level);
        EXPECT_EQ(QualityManager::QualitySuffix(), suffix) << level;
    }
}

TEST(QualityManagerNames, VariantSuffixes) {
    EXPECT_EQ(QualityManager::GetMaterialQualitySuffix(MaterialQualityLevel::mobile_default), "_min");
    EXPECT_EQ(QualityManager::GetMaterialQualitySuffix(MaterialQualityLevel::mobile_max), "_max");
    EXPECT_EQ(QualityManager::GetMaterialQualitySuffix(MaterialQualityLevel::pc_max), "_max");
    EXPECT_EQ(QualityManager::GetMaterialQualitySuffix(static_cast<MaterialQualityLevel>(3)), "_min");
}

TEST(QualityManagerNames, WhichMaterialsAreReplacedAndByWhichName) {
    struct Case {
        std::string name;
        std::string target;
        bool replaced;
        std::string clearName;
    };
    const std::vector<Case> cases{
        {"Hull_max (Instance)", "_max", false, "Hull_max"},
        {"Hull_max (Instance)", "_min", true, "Hull_min"},
        {"Hull", "_min", false, "Hull_min"},
        {"Hull", "_max", false, "Hull_max"},
        {"Hull_Umax", "_max", true, "Hull_max"},
        {"Hull_Umax (Instance)", "_max", true, "Hull_max"},
        {"Deck_minPlank_max", "_min", true, "DeckPlank_min"},
        {"Rock_min (Instance) (Instance)", "_max", true, "Rock_max"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QualityManager::CheckMaterialNeedsReplacement(c.name, c.target), c.replaced) << c.name;
        EXPECT_EQ(QualityManager::GetMaterialClearName(c.name, c.target), c.clearName) << c.name;
    }
    // What one removal joins is not removed again.
    EXPECT_EQ(QualityManager::GetMaterialClearName("A_m_maxax", "_min"), "A_max_min");
}

TEST_F(QualityManagerTest, ThisTitlesSceneryKeepsItsMaterialsAtEveryLevel) {
    engine::GameObject* level = engine::GameObject::Create("Level_dr_map_01");
    auto cts = std::make_shared<QualityManager::CancellationSource>();
    std::shared_ptr<QualityManager::MaterialsTask> task = QualityManager::ObjectMaterialsChanging(level, cts);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->status, QualityManager::MaterialsTask::Status::Completed);
    EXPECT_EQ(QualityManager::ObjectMaterialsChanging(nullptr, cts)->status,
              QualityManager::MaterialsTask::Status::Completed);
}

}  // namespace
