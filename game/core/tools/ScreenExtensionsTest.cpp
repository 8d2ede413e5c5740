/*
 * Drives ScreenExtensions through a test engine frame by frame and checks which screen events
 * arrive, when and with what size. The fixture listens on the bus and stores each event as text,
 * and Run puts the frame number in front of it. Run returns the whole list, so a test clears it
 * when earlier events must not count.
 */
#include "game/core/tools/ScreenExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::GameObject;
using engine::Screen;

// Records the screen events by frame.
class ScreenExtensionsTest : public ::testing::Test {
protected:
    ScreenExtensionsTest() {
        Dispatcher::Subscribe<EventId::ResolutionChanged>(
            engine::MakeDelegate(this, &ScreenExtensionsTest::OnResolution));
        Dispatcher::Subscribe<EventId::WindowModeChanged>(
            engine::MakeDelegate(this, &ScreenExtensionsTest::OnMode));
    }
    void OnResolution(EventInfo_SimpleEvent&) { events.push_back("resolution " + Size()); }
    void OnMode(EventInfo_SimpleEvent&) {
        events.push_back(std::string("mode ") + (Screen::fullScreen() ? "full" : "window"));
    }
    static std::string Size() {
        return std::to_string(Screen::width()) + "x" + std::to_string(Screen::height());
    }

    // The size is set before the component exists, so Awake takes it as the starting size and not
    // as a change.
    ScreenExtensions* Watch(int width, int height, bool fullScreen = false) {
        Screen::SetResolution(width, height, fullScreen);
        return GameObject::Create("Screen")->AddComponent<ScreenExtensions>();
    }
    // Ticks frames and gives the frame numbers (from 1) at which each event arrived.
    std::vector<std::string> Run(int frames) {
        for (int i = 1; i <= frames; ++i) {
            // Only the events added by this tick get its number; older ones have theirs already.
            const size_t before = events.size();
            engine.Tick();
            for (size_t e = before; e < events.size(); ++e)
                events[e] = std::to_string(i) + ": " + events[e];
        }
        return events;
    }

    engine::testing::TestEngine engine;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    std::vector<std::string> events;
};

TEST_F(ScreenExtensionsTest, AResizeIsAnnouncedOnceTwoFramesAfterItIsSeen) {
    Watch(1280, 720);
    Run(2);
    // Frame 1 sees the new size and starts the routine, whose two yields put the announcement in
    // frame 3.
    Screen::SetResolution(1024, 768, false);
    events.clear();
    EXPECT_EQ(Run(5), (std::vector<std::string>{"3: resolution 1024x768"}));
}

TEST_F(ScreenExtensionsTest, AScreenWiderThanSixteenToNineIsNarrowedAtStartAndThenAnnounced) {
    ScreenExtensions* watcher = Watch(2160, 1080);
    EXPECT_EQ(Size(), "1920x1080");
    EXPECT_TRUE(watcher->IsExecutingNarrowScreenFix());
    // The fix holds two frames; the narrowed width is seen in the third and announced two frames on.
    EXPECT_EQ(Run(6), (std::vector<std::string>{"5: resolution 1920x1080"}));
}

TEST_F(ScreenExtensionsTest, AResizeTooWideIsNarrowedBeforeItIsAnnouncedAndTheNarrowedSizeAgain) {
    Watch(1280, 720);
    Run(1);
    Screen::SetResolution(2400, 1080, false);
    events.clear();
    // Frame 1 sees 2400x1080, frame 3 narrows it, and the fix still holds in frame 4, so nothing
    // has been announced yet.
    std::vector<std::string> seen = Run(4);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Size(), "1920x1080");
    events.clear();
    // The first event ends the routine that narrowed the screen. Frame 2 then compares 1920 with
    // the stored 2400, starts a second routine and announces the same size in frame 4.
    EXPECT_EQ(Run(8), (std::vector<std::string>{"1: resolution 1920x1080", "4: resolution 1920x1080"}));
}

TEST_F(ScreenExtensionsTest, AWindowModeSwitchIsAnnouncedOnceAndOnlyAfterAResolutionChange) {
    Watch(1280, 720, true);
    Run(1);
    Screen::SetFullScreen(false);
    EXPECT_EQ(Run(3), (std::vector<std::string>{"1: mode window"}));
    events.clear();
    Screen::SetResolution(1024, 768, false);
    Run(1);
    // The routine is already running, so Update does not look at the mode until the resolution
    // event has gone out.
    Screen::SetFullScreen(true);
    events.clear();
    EXPECT_EQ(Run(4), (std::vector<std::string>{"2: resolution 1024x768", "3: mode full"}));
}

TEST(ScreenExtensionsAspect, AspectsAreClassifiedWithinTheirTolerance) {
    using A = ScreenExtensions::AspectRatio;
    // 1.725 and 1.335 lie 0.005 from their centres, inside the band; 1.345 lies 0.015 from 1.33
    // and takes the fallback.
    const std::vector<std::pair<float, A>> cases = {{1.725F, A::SixteenToNine},  {1.335F, A::FourToThree},
                                                    {1.6F, A::SixteenToTen},     {2.0F, A::SixteenToNine},
                                                    {1.7778F, A::SixteenToNine}, {1.345F, A::SixteenToNine}};
    for (const auto& [aspect, expected] : cases)
        EXPECT_EQ(ScreenExtensions::AspectOf(aspect), expected) << aspect;
}

}  // namespace
