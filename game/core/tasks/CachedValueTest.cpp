/*
 * Checks when CachedValue reports a change and in which frames CachedValueFrame reads as updated.
 * The first three tests need no engine; the last one ticks a TestEngine, since the frame stamp
 * comes from engine::Time.
 */
#include "game/core/tasks/CachedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/testing/TestEngine.h"

namespace {

TEST(CachedValue, MadeFromAValueTheFirstSetCountsThenOnlyChanges) {
    CachedValue<int> cached = 5;
    // Equal to the stored 5 and still an update, because construction from a value leaves
    // isFirstSet true until this call.
    EXPECT_TRUE(cached.SetAndCheckValueUpdated(5));
    EXPECT_FALSE(cached.SetAndCheckValueUpdated(5));
    EXPECT_TRUE(cached.SetAndCheckValueUpdated(6));
    EXPECT_EQ(static_cast<int>(cached), 6);
}

TEST(CachedValue, FloatsCompareExactlyAndNaNIsNoChange) {
    CachedValue<float> cached = 1.0f;
    cached.SetAndCheckValueUpdated(1.0f);
    // The nearest float above 1 already counts: there is no tolerance.
    EXPECT_TRUE(cached.SetAndCheckValueUpdated(std::nextafter(1.0f, 2.0f)));
    EXPECT_TRUE(cached.SetAndCheckValueUpdated(NAN));
    EXPECT_FALSE(cached.SetAndCheckValueUpdated(NAN));
}

TEST(CachedValue, EmptyReferencesEqualOnlyEmptyOnes) {
    auto a = std::make_shared<std::string>("a");
    CachedValue<std::shared_ptr<std::string>> cached{nullptr};
    cached.SetAndCheckValueUpdated(nullptr);
    EXPECT_FALSE(cached.SetAndCheckValueUpdated(nullptr));
    EXPECT_TRUE(cached.SetAndCheckValueUpdated(a));
    EXPECT_TRUE(cached.SetAndCheckValueUpdated(nullptr));
}

TEST(CachedValueFrame, UpdatedOnlyInTheFrameOfTheLastUpdate) {
    engine::testing::TestEngine t;
    // Moves to frame 3, away from the default stamp of 0, so IsUpdated below holds only if the
    // constructor stamped the current frame.
    t.Tick(3);
    CachedValueFrame<int> cached = 1;
    EXPECT_TRUE(cached.IsUpdated());
    t.Tick();
    EXPECT_FALSE(cached.IsUpdated());
    EXPECT_EQ(cached.GetUpdatedValue(2), 2);
    EXPECT_TRUE(cached.IsUpdated());
    t.Tick();
    EXPECT_FALSE(cached.IsUpdated());
    cached.SetLastValue(3);
    EXPECT_FALSE(cached.IsUpdated()) << "setting the value keeps its frame";
    EXPECT_EQ(static_cast<int>(cached), 3);
}

}  // namespace
