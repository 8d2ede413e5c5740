/*
 * Requests shells from the pools and checks which shell arrives, in which state and from which
 * template. SetUp waits for the bundles, and Take requests a number of shells in one go and runs
 * the engine until every callback has come. The pools are per-client state reached by name through
 * statics, so the tests steer them by the order in which they preload, take, return and clear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Debug.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/effects/QualityManager.h"

namespace {

using engine::Vector3;

// The title's bundles, with the usual shell's templates in the bundle "shells".
class ShellPoolManagerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;

    void SetUp() override {
        auto bundles = battle::testing::StartBundles(container);
        ASSERT_TRUE(t.TickUntil([&] { return bundles->IsDone(); }, 10));
    }

    // Requests shells in one frame and waits for all of them.
    std::vector<Shell*> Take(int count, const char* name = "Shell_1") {
        std::vector<Shell*> taken;
        for (int i = 0; i < count; ++i)
            ShellPoolManager::GetShell(name, Vector3(1, 2, 3), engine::Quaternion::identity(),
                                       [&](Shell* shell) { taken.push_back(shell); });
        // A null shell is pushed as well, so a failed load also ends the wait.
        EXPECT_TRUE(t.TickUntil([&] { return taken.size() == static_cast<size_t>(count); }, 30))
            << log.Text();
        return taken;
    }
};

TEST_F(ShellPoolManagerTest, NewShellsComeFromTheTemplateAndReturnedOnesAreReusedInTheirOrder) {
    ShellPoolManager::PreloadShells();
    t.Tick(3);
    const std::vector<Shell*> first = Take(2);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_NE(first[0], nullptr);
    EXPECT_NE(first[0], first[1]);
    for (Shell* shell : first) {
        EXPECT_EQ(shell->shellName, "Shell_1");
        EXPECT_FALSE(shell->gameObject()->activeSelf()) << "handed out, not flying";
        EXPECT_FLOAT_EQ(shell->speed, 350) << "the template's values";
        EXPECT_EQ(shell->transform()->position(), Vector3(1, 2, 3));
    }
    // Returned in reverse, so that a queue gives back first[1] and then first[0], while a stack
    // would give the opposite.
    ShellPoolManager::ReturnToPool(*first[1]);
    ShellPoolManager::ReturnToPool(*first[0]);
    std::vector<Shell*> again;
    // No tick runs between these requests and the check, which therefore holds only if idle shells
    // are handed over inside GetShell.
    for (Vector3 at : {Vector3(7, 0, 0), Vector3(8, 0, 0)})
        ShellPoolManager::GetShell("Shell_1", at, engine::Quaternion::identity(),
                                   [&](Shell* shell) { again.push_back(shell); });
    EXPECT_EQ(again, (std::vector<Shell*>{first[1], first[0]})) << "at once, first returned first";
    EXPECT_EQ(again[0]->transform()->position(), Vector3(7, 0, 0)) << "a reused shell is moved";
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "AddShell")) << "the preload loaded the template";
}

TEST_F(ShellPoolManagerTest, AShellReturnedTwiceIsQueuedOnce) {
    Shell* shell = Take(1)[0];
    ShellPoolManager::ReturnToPool(*shell);
    ShellPoolManager::ReturnToPool(*shell);
    EXPECT_EQ(ShellPoolManager::Pool("Shell_1")->IdleCount(), 1u);
    // The one queued shell answers the first request; had it been queued twice, the second would
    // get it too.
    const std::vector<Shell*> next = Take(2);
    EXPECT_EQ(next[0], shell);
    EXPECT_NE(next[1], shell) << "the second request gets a new shell";
}

TEST_F(ShellPoolManagerTest, ATemplateNotPreloadedIsLoadedOnDemandWithAWarning) {
    // No PreloadShells here, so the request itself makes the pool and loads the template.
    const std::vector<Shell*> taken = Take(1);
    ASSERT_NE(taken[0], nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning,
                     "ShellPool.AddShell(): shellPrefab == null, shellName = Shell_1, did you foget add "
                     "shell to caching"));
    const std::vector<Shell*> missing = Take(1, "Shell_Missing");
    EXPECT_EQ(missing[0], nullptr) << "the caller learns there is none";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Shell_Missing"));
}

TEST_F(ShellPoolManagerTest, AShellWithoutAPoolIsLoggedAndKeptNowhere) {
    Shell* shell = Take(1)[0];
    // The shell outlives its pool and still names it. The return must not make a new pool for that
    // name.
    ShellPoolManager::ClearAllPools();
    ShellPoolManager::ReturnToPool(*shell);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Pool (Shell_1) doesn't exist"));
    EXPECT_EQ(ShellPoolManager::Pool("Shell_1"), nullptr);
}

TEST_F(ShellPoolManagerTest, TheQualityLevelPicksTheTemplateAndOnlyAReloadChangesIt) {
    QualityManager::SetCurrentQualityLevel(1);
    ShellPoolManager::PreloadShells();
    // rfind at position 0 gives 0 only when the name begins with the text, so whatever follows the
    // prefix does not matter.
    EXPECT_EQ(Take(1)[0]->gameObject()->name().rfind("Shell_1_min", 0), 0u);
    QualityManager::SetCurrentQualityLevel(3);
    // No shell was returned, so this one is new, made from the template the pool has held since
    // level 1.
    EXPECT_EQ(Take(1)[0]->gameObject()->name().rfind("Shell_1_min", 0), 0u);
    ShellPoolManager::ReloadAllPools();
    EXPECT_EQ(Take(1)[0]->gameObject()->name().rfind("Shell_1_max", 0), 0u);
}

// Needs no fixture: ContainsShell reads the current title's list and no pool or bundle. The title
// in force here lists Shell_1 but not Shell_Flare, and the last name differs from a listed one by
// case alone.
TEST(ShellPoolPreloadTest, OnlyTheTitlesPreloadedTemplatesAreItsShells) {
    EXPECT_TRUE(ShellPoolManager::ContainsShell("Shell_1"));
    EXPECT_FALSE(ShellPoolManager::ContainsShell("Shell_Flare"));
    EXPECT_FALSE(ShellPoolManager::ContainsShell("shell_1"));
}

}  // namespace
