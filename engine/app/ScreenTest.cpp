/*
 * Checks that a bad resolution is refused without side effects and that a reset brings back the
 * default display.
 */
#include "engine/app/Screen.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

using testing::LogCapture;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::ResetForTests(); }
    void TearDown() override { Screen::ResetForTests(); }
};

TEST_F(ScreenTest, ResolutionThatIsNotPositiveIsRefused) {
    // Differs from the defaults in size and mode, so a refusal that fell back to them would show
    // up too.
    Screen::SetResolution(1280, 720, false);
    // Each pair has one bad side, zero or negative, beside a good one, so both sides are checked
    // on their own.
    for (auto [width, height] : {std::pair{0, 720}, {1280, 0}, {-1280, 720}, {1280, -720}}) {
        // A new capture for each pair keeps the expected count at 1.
        LogCapture log;
        Screen::SetResolution(width, height, true);
        EXPECT_EQ(log.Count(LogType::Error), 1) << width << "x" << height;
        EXPECT_EQ(Screen::width(), 1280);
        EXPECT_EQ(Screen::height(), 720);
        EXPECT_FALSE(Screen::fullScreen());
    }
}

TEST_F(ScreenTest, ResetRestoresTheDefaultDisplay) {
    Screen::SetResolution(640, 480, false);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);

    Screen::ResetForTests();

    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

}  // namespace
}  // namespace engine
