/*
 * Checks the naval battle tutorial's hit counting, the emptying of its super-weapon slots and the
 * icon handling of its keyboard part. The first fixture sends damage events through the Dispatcher
 * and reads the two hit flags, so the route from event to handler is tested along with the filter
 * on shell and lesson. The second builds on it with a tutor panel, a frame and two icons, and
 * follows the frame's extra length while icons are shown and hidden.
 */
#include "game/tutorials/battle/BattleTutorialShips.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/tutorials/battle/BattleTutorialShips_PC.h"
#include "game/ui/FittedFrames.h"

namespace {

using engine::GameObject;
using Lesson = BattleTutorial::BattleLessons;
using Shell = GunShellInfo::ShellType;

// The keyboard part with its template's references set by hand.
class PartUnderTest : public BattleTutorialShips_PC {
public:
    // Must run before the part's first tick, because Start takes battleTutorial from here and
    // casts it to the naval type.
    void Wire(BattleTutorial* tutorial, StretchImageByText* stretcher, engine::ui::Sprite* first,
              engine::ui::Sprite* second) {
        battleTutorial = tutorial;
        imageStretcher = stretcher;
        spr = first;
        sprAlt = second;
    }
};

class BattleTutorialShipsTest : public ::testing::Test {
protected:
    engine::testing::LogCapture log;
    engine::testing::TestEngine t;
    BattleTutorialShips* tutorial = nullptr;

    void SetUp() override {
        tutorial = GameObject::Create("BattleTutorial")->AddComponent<BattleTutorialShips>();
        t.Tick();
        ASSERT_EQ(BattleTutorial::Instance(), tutorial);
    }
    // Subscriptions live in the Dispatcher, outside the fixture, so they are dropped here lest one
    // test's handlers hear the next test's events.
    void TearDown() override { Dispatcher::ResetForTests(); }

    static void Hit(engine::rooms::Array items) {
        EventInfo_U taken(std::move(items));
        Dispatcher::Send<EventId::TankTakesDamage>(taken);
    }
    // The shell type is the fourth item, index 3, sent as an integer; a payload without it there
    // must not count as a hit.
    static engine::rooms::Array Taken(Shell shell) {
        return {int32_t{2001}, int32_t{40}, int32_t{7}, static_cast<int32_t>(shell), int32_t{1}};
    }
};

TEST_F(BattleTutorialShipsTest, AHitCountsOnlyWithItsOwnShellInItsOwnLesson) {
    struct Case {
        const char* name;
        Lesson lesson;
        Shell shell;
        bool first;
        bool second;
    };
    // Two of the six rows raise a flag: the usual shell in fireOnTarget and the guided missile in
    // useSuperWeapon. The others change the shell or the lesson, which shows that neither is
    // enough alone.
    for (const Case& c : {Case{"main gun on target", Lesson::fireOnTarget, Shell::Usual, true, false},
                          Case{"missile on target", Lesson::fireOnTarget, Shell::Missile_ATGW, false, false},
                          Case{"missile as super weapon", Lesson::useSuperWeapon, Shell::Missile_ATGW, false, true},
                          Case{"main gun as super weapon", Lesson::useSuperWeapon, Shell::Usual, false, false},
                          Case{"main gun while firing freely", Lesson::fire, Shell::Usual, false, false},
                          Case{"missile while killing", Lesson::killEnemies, Shell::Missile_ATGW, false, false}}) {
        SCOPED_TRACE(c.name);
        // A flag raised by one row would spoil the next, so each starts with both lowered.
        tutorial->isFirstHit = tutorial->isSecondHit = false;
        tutorial->SetCurrentBattleLesson(c.lesson);
        Hit(Taken(c.shell));
        EXPECT_EQ(tutorial->isFirstHit, c.first);
        EXPECT_EQ(tutorial->isSecondHit, c.second);
    }
}

TEST_F(BattleTutorialShipsTest, APayloadWithoutAnIntegerShellTypeIsLeftAlone) {
    tutorial->SetCurrentBattleLesson(Lesson::fireOnTarget);
    // Three items leave no index 3 to read; the next payload has one, but it holds a string, which
    // must not be taken for a shell type.
    Hit({int32_t{2001}, int32_t{40}, int32_t{7}});
    Hit({int32_t{2001}, int32_t{40}, int32_t{7}, std::string("0")});
    EXPECT_FALSE(tutorial->isFirstHit);
    // A well-formed hit must still count, which shows that the refusals above came from the
    // payload and not from a missing subscription or a wrong lesson.
    Hit(Taken(Shell::Usual));
    EXPECT_TRUE(tutorial->isFirstHit);
}

TEST_F(BattleTutorialShipsTest, ADestroyedTutorialNoLongerHearsTheHits) {
    tutorial->SetCurrentBattleLesson(Lesson::fireOnTarget);
    engine::Object::Destroy(tutorial->gameObject());
    // This tick carries the destruction through before the hit is sent.
    t.Tick();
    EXPECT_EQ(BattleTutorial::Instance(), nullptr);
    Hit(Taken(Shell::Usual));  // would reach a freed handler if it stayed subscribed
}

TEST_F(BattleTutorialShipsTest, TheLessonsLeaveTheSuperWeaponSlotsEmpty) {
    // A filled slot beforehand makes the empty list below the work of the call.
    SuperWeaponsInventoryPanel::inventoryList() = std::vector<int32_t>{31};
    BattleTutorialShips::ClearSuperWeaponLoadout();
    ASSERT_TRUE(SuperWeaponsInventoryPanel::inventoryList().has_value());
    EXPECT_TRUE(SuperWeaponsInventoryPanel::inventoryList()->empty());
}

// The keyboard part: icons beside the tutor's message, the frame widened for each.
class KeyboardPartTest : public BattleTutorialShipsTest {
protected:
    PartUnderTest* part = nullptr;
    StretchImageByText* stretcher = nullptr;
    engine::ui::Label* label = nullptr;
    engine::ui::Sprite* first = nullptr;
    engine::ui::Sprite* second = nullptr;

    void SetUp() override {
        BattleTutorialShipsTest::SetUp();
        GameObject* panel = GameObject::Create("TutorPanel");
        label = panel->AddComponent<engine::ui::Label>();
        label->SetText("Sail with the arrows");
        GameObject* frame = GameObject::Create("sprFrame");
        frame->transform()->SetParent(panel->transform(), false);
        frame->AddComponent<engine::ui::SlicedSprite>();
        stretcher = panel->AddComponent<StretchImageByText>();
        // Set before the first tick, since the part reports this length as its default and goes
        // back to it on hiding.
        stretcher->addToTextLength = 15;
        first = Icon("spr");
        second = Icon("sprAlt");
        part = GameObject::Create("PC_Part")->AddComponent<PartUnderTest>();
    }
    engine::ui::Sprite* Icon(const char* name) {
        GameObject* icon = GameObject::Create(name);
        // Icons start hidden, so finding one active later shows that SetBtnsSprite turned it on.
        icon->SetActive(false);
        auto* sprite = icon->AddComponent<engine::ui::Sprite>();
        sprite->SetCollection("DeepReign/Textures/TutorialKeys");
        return sprite;
    }
};

TEST_F(KeyboardPartTest, EachIconSetWidensTheFrameAndTheHidingGivesItsLengthBack) {
    part->Wire(tutorial, stretcher, first, second);
    t.Tick();
    EXPECT_EQ(part->Ships(), tutorial);
    EXPECT_FLOAT_EQ(part->DefaultAddToTextLength(), 15);
    part->SetBtnsSprite(first, "arrowBtns");
    const float once = stretcher->addToTextLength;
    EXPECT_GT(once, 15);
    EXPECT_GT(first->transform()->localPosition().x, 0) << "right of the text";
    part->SetBtnsSprite(second, "wasdBtns");
    // If one icon adds w, the length goes from 15 to 15 + w and then to 15 + 2w: the widenings add
    // up, so hiding has to take back both.
    EXPECT_FLOAT_EQ(stretcher->addToTextLength - once, once - 15) << "the second icon widens it again";
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(second->spriteName(), "wasdBtns");

    part->StartCoroutine(part->HideTutorMessage());
    t.TickSeconds(2);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(stretcher->addToTextLength, 15);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(KeyboardPartTest, WithoutAFrameTheIconsKeepTheirPlacesAndStillHide) {
    part->Wire(tutorial, nullptr, first, second);
    t.Tick();
    // With no stretcher to measure by, SetBtnsSprite must leave this hand-set place as it is.
    first->transform()->SetLocalPosition({5, 6, 0});
    part->SetBtnsSprite(first, "icon-mouse-left");
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->localPosition(), engine::Vector3(5, 6, 0));
    part->StartCoroutine(part->HideTutorMessage());
    t.TickSeconds(2);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

}  // namespace
