/*
 * Boots one test client into the hangar and checks the interface pieces that wake there, then
 * drives the how-to-play page through opening, paging and closing. The first half reads the
 * captured log, since waking leaves its trace there; the second half works on the live page
 * object. The log gathers text from the start of the run, so a line found in it proves that
 * something happened, not that it happened just now. ExpectReadable is run on two different
 * advices, because the texts and so the label boxes change with the advice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/app/TestClients.h"
#include "game/ui/AnimUI.h"
#include "game/ui/ContextMenu.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HowToPlayPage.h"
#include "game/ui/StateNotifiers.h"

namespace {

using deepreign::testing::UnexpectedErrors;
using engine::testing::LogCapture;

// An upper bound on the frames given to the road: TickUntil stops as soon as its condition holds,
// and a client that gets stuck fails the test instead of hanging it.
constexpr int kRoadFrames = 600;

// Where the interface grid ends, in the hangar interface camera's units around its centre.
constexpr float kHalfWidth = 480;
// Both values are half extents, so the whole grid is 960 by 600 units, from (-480, -300) to (480,
// 300).
constexpr float kHalfHeight = 300;

// Compares in x and y only, whatever the depth. The comparisons are strict, so boxes that merely
// touch do not overlap: with x ranges 0..10 and 10..20 the second test is 10 < 10, which is false.
bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

// The labels of the page as a person reads them: the shown ones with their texts, each inside the grid and
// clear of the others.
void ExpectReadable(const engine::GameObject& wrapper) {
    const std::vector<engine::ui::Label*> labels = wrapper.GetComponentsInChildren<engine::ui::Label>();
    // Without this check a page with no labels would pass, as the loop below would have nothing to
    // look at. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(labels.empty());
    for (size_t i = 0; i < labels.size(); ++i) {
        const engine::ui::Label& label = *labels[i];
        const engine::Bounds box = label.WorldBounds();
        // Names the label's path and text in any failure of this round, as the checks themselves
        // print bare numbers.
        SCOPED_TRACE(label.gameObject()->transform()->Path() + " '" + label.text() + "'");
        EXPECT_FALSE(label.text().empty());
        EXPECT_GE(box.min().x, -kHalfWidth);
        EXPECT_LE(box.max().x, kHalfWidth);
        EXPECT_GE(box.min().y, -kHalfHeight);
        EXPECT_LE(box.max().y, kHalfHeight);
        // Starting at i + 1 compares each pair once and never a label with itself: three labels
        // give the pairs 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(Overlap(box, labels[j]->WorldBounds())) << "with " << labels[j]->text();
    }
}

// The how-to-play page and the leaderboard's carousels and menus wake with the hangar and say so; opened, the
// page reads on the grid, its buttons page through the touch advices and its next button blinks while it is
// open.
TEST(HangarKitTest,
     TheHowToPlayPageAndTheLeaderboardsCarouselsAndMenusWakeInTheHangarAndThePageReadsAndPagesWhenOpened) {
    // Created before the clients, so that the lines written while the hangar wakes are captured
    // too.
    LogCapture log;
    deepreign::testing::TestClients clients;
    clients.Add();
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    EXPECT_TRUE(log.Contains("[HowToPlay] The how-to-play page is ready with 3 advices for touch play."));
    EXPECT_TRUE(
        log.Contains("[AnimUI] HangarController/Hangar2D/HowToPlayPage plays Blink bg over and over, "
                     "while Wrapper is shown."));
    EXPECT_TRUE(
        log.Contains("[ContextMenu] HangarController/Hangar2D/ScoresMenus/PlayerContextMenu holds the "
                     "entries PlayerInfo, AddToFriends, RemoveFromFriends and stays closed"));
    EXPECT_TRUE(
        log.Contains("[ContextMenu] HangarController/Hangar2D/ScoresMenus/ClanContextMenu holds the "
                     "entries ClanInfo, ClanJoin and stays closed"));
    EXPECT_TRUE(
        log.Contains("[PanelSwitch] HangarController/Hangar2D/ScoresWindow/ScoresPanel/topSwitcher "
                     "switches between world, region, city, clans, friends; it opens on world."));
    EXPECT_TRUE(
        log.Contains("[PanelSwitch] HangarController/Hangar2D/ScoresWindow/ScoresPanel/leftSwitcher "
                     "switches between week, allTime, day; it opens on week."));
    const engine::GameObject* scores =
        engine::GameObject::Find("HangarController/Hangar2D/ScoresWindow/ScoresPanel");
    ASSERT_NE(scores, nullptr);
    EXPECT_FALSE(scores->transform()->Find("mainLayout")->gameObject()->activeSelf())
        << "a new player's first hangar visit keeps the leaderboard folded";
    for (const HV::ContextMenu* menu : engine::FindObjectsOfType<HV::ContextMenu>())
        EXPECT_FALSE(menu->wrapper->activeSelf()) << menu->gameObject()->name();

    // The page can be found while it is still closed, so one pointer serves for the checks before
    // opening, while open and after closing.
    HowToPlayPage* page = engine::FindObjectOfType<HowToPlayPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsActive());
    GUIPager::SetActivePage("HowToPlayPage", false, -1);
    // The page change is given two frames to take effect before the state is checked; the same is
    // done when the page is left.
    ASSERT_TRUE(clients.Clients().Tick(2));
    ASSERT_TRUE(page->IsActive());
    EXPECT_EQ(GUIPager::ActivePageName(), "HowToPlayPage");
    EXPECT_TRUE(
        log.Contains("[HowToPlay] ForMobile shows advice 1 of 3: Drag the left stick to steer and set "
                     "your speed."))
        << log.Text();
    const engine::GameObject& wrapper = *page->m_wrapper->gameObject();
    ExpectReadable(wrapper);
    EXPECT_EQ(page->buttonNext->GetComponentInChildren<engine::ui::Label>()->text(), "Next");
    EXPECT_EQ(page->buttonPrevious->GetComponentInChildren<engine::ui::Label>()->text(), "Previous");

    ASSERT_TRUE(page->buttonNext->Click());
    EXPECT_TRUE(log.Contains("[HowToPlay] ForMobile shows advice 2 of 3: Swipe on the right half"));
    // From advice 2 the first click goes back to 1 and the second wraps round to 3. The return to
    // 1 is not checked, because its line has been in the log since the page opened; advice 3 has
    // not been shown before, so its line proves the wrap.
    ASSERT_TRUE(page->buttonPrevious->Click());
    ASSERT_TRUE(page->buttonPrevious->Click());
    EXPECT_TRUE(log.Contains("[HowToPlay] ForMobile shows advice 3 of 3: Tap the fire button"));
    ExpectReadable(wrapper);

    const auto* blink = page->GetComponent<AnimUI::AnimUIController>();
    ASSERT_NE(blink, nullptr);
    const engine::ui::Sprite* nextBg =
        page->buttonNext->transform()->Find("bg")->gameObject()->GetComponent<engine::ui::Sprite>();
    // Keeps the lowest alpha seen over 60 frames, since a single sample could fall on a bright
    // moment of the blink. Samples of 1, 0.7 and 0.4 would leave 0.4, which passes the limit of
    // 0.5.
    float faintest = 1;
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(clients.Clients().Tick());
        faintest = std::min(faintest, nextBg->alpha());
    }
    EXPECT_TRUE(blink->IsRunning());
    EXPECT_LT(faintest, 0.5F) << "the next button blinks while the page is open";

    GUIPager::SetActivePage("MainMenu", false, -1);
    ASSERT_TRUE(clients.Clients().Tick(2));
    EXPECT_FALSE(page->IsActive());
    EXPECT_FALSE(blink->HasSequence());
    // Compared exactly: a blink cut off halfway must put back the full alpha, not leave the value
    // of its last frame.
    EXPECT_EQ(nextBg->alpha(), 1) << "the blink leaves the button as it found it";
    EXPECT_EQ(UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
