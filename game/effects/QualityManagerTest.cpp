/*
 * Pins down how quality levels reach the engine, how material variants are named, and how the swap
 * tasks spread their work over frames. The first fixture records level announcements; the second
 * builds a three-part vehicle and drives tasks by ticking a test engine, so an expected frame
 * number is a count of ticks. A switcher swap begins inside the call that returns its task, so
 * some results are checked before the first tick. The naming tests use no fixture and call the
 * static helpers directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/routine/Routine.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/effects/MaterialSwitcher.h"
#include "game/effects/QualityManager.h"
#include "game/ui/Settings.h"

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
    // The engine's level is set before the manager is added, because the component reads it while
    // waking: 3 is expected straight after AddComponent, without a tick.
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
    // This rests on the engine starting at level 0: the manager took that level on waking, so
    // asking for 0 is no change and sends nothing.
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

// The closing case traces one removal: cutting _max out of A_m_maxax joins A_m and ax into A_max,
// which stays, and _min is appended.
TEST(QualityManagerNames, WhichMaterialsAreReplacedAndByWhichName) {
    struct Case {
        std::string name;
        std::string target;
        bool replaced;
        std::string clearName;
    };
    // A name without a suffix is left alone, though its clear name still gains the target: Hull
    // gives Hull_min yet needs no replacement. Deck_minPlank_max contains _min and is replaced all
    // the same, so the check is not a plain search for the target; both suffixes are cut out where
    // they stand and the target is appended, giving DeckPlank_min.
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

// No tick is run: both calls must return a task that is already completed, and a null object
// counts as nothing to do rather than as a failure.
TEST_F(QualityManagerTest, ThisTitlesSceneryKeepsItsMaterialsAtEveryLevel) {
    engine::GameObject* level = engine::GameObject::Create("Level_dr_map_01");
    auto cts = std::make_shared<QualityManager::CancellationSource>();
    std::shared_ptr<QualityManager::MaterialsTask> task = QualityManager::ObjectMaterialsChanging(level, cts);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->status, QualityManager::MaterialsTask::Status::Completed);
    EXPECT_EQ(QualityManager::ObjectMaterialsChanging(nullptr, cts)->status,
              QualityManager::MaterialsTask::Status::Completed);
}

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using Status = QualityManager::MaterialsTask::Status;

// A vehicle of three parts whose hull switchers choose by level, under a manager that runs the swaps.
class QualitySwapTest : public ::testing::Test {
protected:
    // The manager is added first, then level 3 is stored, which is highQuality, so the switchers
    // are expected to pick `high`. The vehicle must exist before the loop because Part attaches to
    // it.
    void SetUp() override {
        GameObject::Create("QualityManager")->AddComponent<QualityManager>();
        Settings::SetGraphicsLevel(3);
        Dispatcher::Subscribe<EventId::BattleVehicleMaterialsChanged>(
            engine::MakeDelegate(this, &QualitySwapTest::OnMaterialsChanged));
        vehicle = GameObject::Create("Vehicle_7");
        for (int i = 0; i < 3; ++i) {
            GameObject* part = Part("Hull_" + std::to_string(i), Make("Hull"));
            auto* switcher = part->AddComponent<MaterialSwitcher>();
            switcher->settings = {{GraphicsLevel::lowQuality, engine::Ref<Material>(low)},
                                  {GraphicsLevel::highQuality, engine::Ref<Material>(high)}};
            switchers.push_back(switcher);
        }
    }
    void TearDown() override {
        Dispatcher::Unsubscribe<EventId::BattleVehicleMaterialsChanged>(
            engine::MakeDelegate(this, &QualitySwapTest::OnMaterialsChanged));
    }
    void OnMaterialsChanged(EventInfo_I& info) { announced.push_back({info.int1, frame}); }

    Material* Make(const std::string& name) {
        // `owned` keeps the material alive for the whole test. Growth of the vector moves only the
        // unique_ptrs, so pointers handed out earlier stay valid.
        auto& material = owned.emplace_back(std::make_unique<Material>("Opaque/Hull"));
        material->SetName(name);
        return material.get();
    }
    GameObject* Part(const std::string& name, Material* material) {
        GameObject* part = GameObject::Create(name);
        part->transform()->SetParent(vehicle->transform(), false);
        part->AddComponent<MeshRenderer>()->SetMaterial(material);
        return part;
    }
    // Compares pointers rather than names: a part counts only when it holds the very `high` object
    // its switcher was given.
    int Switched() const {
        int count = 0;
        for (const MaterialSwitcher* switcher : switchers)
            count += switcher->meshRenderer->sharedMaterial() == high ? 1 : 0;
        return count;
    }
    // Frames are counted from 1, so that what a frame sends carries its number.
    void Tick() {
        ++frame;
        loop.Tick();
    }

    engine::testing::TestEngine loop;
    // Must stay above `low` and `high`: members are initialised in declaration order, and both
    // initialisers call Make, which appends to this vector.
    std::vector<std::unique_ptr<Material>> owned;
    Material* low = Make("Hull_min");
    Material* high = Make("Hull_max");
    GameObject* vehicle = nullptr;
    std::vector<MaterialSwitcher*> switchers;
    std::vector<std::pair<int, int>> announced;
    int frame = 0;
};

TEST_F(QualitySwapTest, SwitchersChangeOnePerFrameWithTheStoredSettingThenTheVehicleIsAnnounced) {
    auto cts = std::make_shared<QualityManager::CancellationSource>();
    // The level passed is not what the switchers read: every caller passes the stored setting anyway.
    auto task = QualityManager::BattleVehicleMaterialsChanging(vehicle, 7, GraphicsLevel::lowQuality, cts);
    // Sampled before the first tick. The expected 1, 2, 3 means that the first switcher changes
    // inside the call and the other two in frames 1 and 2.
    std::vector<int> switched{Switched()};
    int swapDone = -1;
    while (!task->Done() && frame < 20) {
        Tick();
        switched.push_back(Switched());
        // Keeps only the first frame in which all three parts are switched. With that frame being
        // 2, the announcement may not come before frame 4.
        if (swapDone < 0 && Switched() == 3)
            swapDone = frame;
    }
    EXPECT_EQ(task->status, Status::Completed);
    EXPECT_EQ((std::vector<int>(switched.begin(), switched.begin() + 3)), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].first, 7);
    // After the last switch one more frame for the swap, and a frame's wait before the event.
    EXPECT_GE(announced[0].second, swapDone + 2);
}

TEST_F(QualitySwapTest, AVehicleWithNothingToSwitchIsAnnouncedTheNextFrame) {
    GameObject* plain = GameObject::Create("Vehicle_8");
    plain->AddComponent<MeshRenderer>()->SetMaterial(low);
    // With no switcher there is no swap to wait for, so only the single frame before the event
    // remains. A null cancellation source is accepted and the task runs to completion.
    auto task = QualityManager::BattleVehicleMaterialsChanging(plain, 8, GraphicsLevel::highQuality, nullptr);
    Tick();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], (std::pair<int, int>{8, 1}));
    EXPECT_EQ(task->status, Status::Completed);
}

TEST_F(QualitySwapTest, ACancelledSwapKeepsWhatItChangedAndTheVehicleIsStillAnnounced) {
    auto cts = std::make_shared<QualityManager::CancellationSource>();
    auto task = QualityManager::BattleVehicleMaterialsChanging(vehicle, 7, GraphicsLevel::highQuality, cts);
    // By now the call has switched one part. The expected total of 2 shows that the step already
    // pending still runs, and that the cancel stops the swap before the third part.
    cts->Cancel();
    for (int i = 0; i < 10 && !task->Done(); ++i)
        Tick();
    EXPECT_EQ(task->status, Status::Cancelled);
    EXPECT_EQ(Switched(), 2);
    EXPECT_EQ(announced.size(), 1u);

    // A vehicle gone before the announcement is not announced.
    announced.clear();
    // Starts a fresh task on the same vehicle, which is then destroyed before any tick; the task
    // must still end, only without the event.
    auto again =
        QualityManager::BattleVehicleMaterialsChanging(vehicle, 7, GraphicsLevel::highQuality, nullptr);
    GameObject::Destroy(vehicle);
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_TRUE(again->Done());
    EXPECT_TRUE(announced.empty());
}

TEST_F(QualitySwapTest, ThePodiumSwapRedrawsTheCamouflageAfterwards) {
    std::vector<GameObject*> redrawn;
    QualityManager::refreshCamo = [&redrawn](GameObject& object) {
        redrawn.push_back(&object);
    };
    auto task =
        QualityManager::HangarVehicleMaterialsChanging(vehicle, GraphicsLevel::highQuality, nullptr, true);
    EXPECT_TRUE(redrawn.empty());
    for (int i = 0; i < 10 && !task->Done(); ++i)
        Tick();
    EXPECT_EQ(task->status, Status::Completed);
    EXPECT_EQ(Switched(), 3);
    EXPECT_EQ(redrawn, std::vector<GameObject*>{vehicle});
    // The hook is static while its lambda refers to the local `redrawn`, so it has to be cleared
    // before this test returns. The checks above are EXPECTs, which carry on after a failure and
    // so do not skip this line.
    QualityManager::refreshCamo = nullptr;
}

TEST_F(QualitySwapTest, InactivePartsAreNotSwitchedAndAnObjectWithoutSwitchersKeepsItsMaterials) {
    switchers[2]->gameObject()->SetActive(false);
    auto task = QualityManager::MaterialsSetting(vehicle, GraphicsLevel::highQuality, nullptr, 0);
    for (int i = 0; i < 10 && !task->Done(); ++i)
        Tick();
    EXPECT_EQ(Switched(), 2);

    GameObject* plain = GameObject::Create("Plain");
    auto* renderer = plain->AddComponent<MeshRenderer>();
    renderer->SetMaterial(low);
    // `low` is named Hull_min, so a swap by name would want Hull_max at the upper levels; without
    // switchers the material stays and the task is completed on return.
    for (int level = 0; level <= 4; ++level) {
        auto kept = QualityManager::MaterialsSetting(plain, static_cast<GraphicsLevel>(level), nullptr, 10);
        EXPECT_EQ(kept->status, Status::Completed);
        EXPECT_EQ(renderer->sharedMaterial(), low);
    }
}

TEST_F(QualitySwapTest, ThePlainSwapWaitsBeforeEveryTenthRenderer) {
    GameObject* scenery = GameObject::Create("Scenery");
    for (int i = 0; i < 25; ++i) {
        GameObject* part = GameObject::Create("Rock_" + std::to_string(i));
        part->transform()->SetParent(scenery->transform(), false);
        // The name Rock has no suffix, so no variant is loaded and the frames counted come from
        // the batching alone: 25 renderers at 10 a frame take 3.
        part->AddComponent<MeshRenderer>()->SetMaterial(Make("Rock"));
    }
    auto task = QualityManager::PlainRendererSwap(*scenery, GraphicsLevel::lowQuality, nullptr, 10);
    int frames = 0;
    while (!task->Done() && frames < 20) {
        Tick();
        ++frames;
    }
    EXPECT_EQ(task->status, Status::Completed);
    EXPECT_EQ(frames, 3);
}

TEST_F(QualitySwapTest, ACancelDuringALoadLetsThatRendererFinishAndStopsBeforeTheNext) {
    engine::testing::LogCapture log;
    GameObject* scenery = GameObject::Create("Scenery");
    for (int i = 0; i < 25; ++i) {
        GameObject* part = GameObject::Create("Rock_" + std::to_string(i));
        part->transform()->SetParent(scenery->transform(), false);
        part->AddComponent<MeshRenderer>()->SetMaterial(Make("Rock_max"));
    }
    auto cts = std::make_shared<QualityManager::CancellationSource>();
    auto task = QualityManager::PlainRendererSwap(*scenery, GraphicsLevel::lowQuality, cts, 10);
    // Rock_max needs Rock_min at the low level, which cannot be loaded here, so each renderer
    // reached leaves one error line. Those lines serve as the counter of loads.
    auto loads = [&log] {
        size_t count = 0;
        for (const auto& line : log.Lines())
            count += line.message.find("Material 'Rock_min' doesn't loaded!") != std::string::npos ? 1 : 0;
        return count;
    };
    for (int i = 0; i < 40 && loads() < 5; ++i)
        Tick();
    // Exactly 5 is needed before cancelling, well inside the first ten, so the stop is shown to
    // come between renderers and not merely at a batch border.
    ASSERT_EQ(loads(), 5u);
    cts->Cancel();
    for (int i = 0; i < 10 && !task->Done(); ++i)
        Tick();
    EXPECT_EQ(task->status, Status::Cancelled);
    EXPECT_EQ(loads(), 5u);
}

TEST_F(QualitySwapTest, AVariantThatCannotBeLoadedLeavesTheSlotAsItWas) {
    engine::testing::LogCapture log;
    GameObject* part = Part("Deck", Make("Deck_max (Instance)"));
    auto* renderer = part->GetComponent<MeshRenderer>();
    Material* plain = Make("Rail");
    // One slot for each path: a material whose variant is missing, an empty slot, and a name
    // without a suffix, which needs no variant. All three must come out unchanged, the null
    // included.
    renderer->SetSharedMaterials({renderer->sharedMaterial(), nullptr, plain});
    const auto before = renderer->sharedMaterials();

    engine::Routine change = QualityManager::ChangeMaterials(engine::Ref<MeshRenderer>(renderer),
                                                             MaterialQualityLevel::mobile_default);
    // The routine is stepped by hand to its end rather than by the engine's ticks.
    while (change.MoveNext()) {
    }
    EXPECT_EQ(renderer->sharedMaterials(), before);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Material 'Deck_min' doesn't loaded! Current material: 'Deck_max (Instance)'."));
}

}  // namespace
