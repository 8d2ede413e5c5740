/*
 * Drives the small HUD modules through the same bus events the game sends them and checks whether
 * each one is visible and what it displays. The Module helper builds a module on an inactive
 * object, fills in its parts and then activates it. The fixture supplies an engine, a finished
 * tutorial and two game modes, while MyShip gives a test its own ship where it needs a battle.
 * Several settings used here are static and outlive a test, so the fixture and the tests put some
 * of them back by hand.
 */
#include "game/hud/SmallModules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/panels/BattleChatCommands.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/StateNotifiers.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::GameObject;
using engine::rooms::Array;
using engine::rooms::Value;
using hud::testing::Child;
using hud::testing::ME;

// A module of type T on an object that builds its wrapper (and whatever `fill` adds) before it wakes.
template <class T, class Fill>
T* Module(const std::string& name, Fill fill) {
    GameObject* object = GameObject::Create(name);
    // Kept inactive while it is assembled: a component added to an active object would wake at
    // once, before wrapper and the fields set by fill exist.
    object->SetActive(false);
    T* module = object->AddComponent<T>();
    module->wrapper = Child(object, "Wrapper")->AddComponent<StateEventSender>();
    fill(*module, object);
    object->SetActive(true);
    return module;
}

// GoogleTest builds a new fixture object for each test, so the engine member is fresh every time,
// while the static game data written in SetUp is shared by the whole process.
class SmallModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    }
    void TearDown() override {
        // These are static values, so without this a test that runs later in the same process
        // would inherit the finished tutorial and the last mode set.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
        GameData::SetMode(GameData::DefaultGameMode());
    }
    static void MyShip() { hud::testing::OwnShip(); }
    static void StatTable(bool shown) {
        EventInfo_B info(shown);
        Dispatcher::Send<EventId::OnStatTableChangeVisibility>(info);
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so both run with a
    // live engine.
    engine::testing::TestEngine engine;
};

// The 15-second interval makes the bar easy to predict: 7.5 seconds in, it stands at 7.5 / 15 =
// 0.5, and after 7.6 more, 15.1 in total, the rest is over, the button is usable and the bar is
// back at 0.
TEST_F(SmallModulesTest, TheQuickChatButtonRestsForTheIntervalAfterTheOwnCommandOnly) {
    MyShip();
    GameDataOptions::battleChatMessageSendInterval = 15;
    auto* module = Module<Module_ButtonOpenBattleCommands>("Commands", [](auto& m, GameObject* object) {
        m.activationScript = Child(object, "Button")->AddComponent<ActivatedUpDownButton>();
        GameObject* bar = Child(object, "Bar");
        m.delayProgressBar = bar->AddComponent<ProgressBar>();
        m.delayProgressBar->fillerSliced = Child(bar, "filler")->AddComponent<engine::ui::SlicedSprite>();
        m.delayProgressBar->fullSize = 100;
    });
    ActivatedUpDownButton* button = module->activationScript.get();
    // The payload names ME, yet the event comes from actor 2. The button must judge by the sender
    // and not by the content, or other players could put it to rest.
    battle::testing::FromActor(2, EventId::BattleChatCommand,
                               std::make_shared<EventInfo_U>(Array{Value(ME), Value(1)}));
    EXPECT_TRUE(button->Activated()) << "another player's command, whatever it names";
    EventInfo_U own(Array{Value(ME), Value(1)});
    Dispatcher::Send<EventId::BattleChatCommand>(own);
    EXPECT_FALSE(button->Activated());
    engine.TickSeconds(7.5);
    // The tolerance of 0.01 stands for 0.15 seconds of the 15, which leaves room for the time
    // being advanced in whole frames.
    EXPECT_NEAR(module->delayProgressBar->Percentage(), 0.5F, 0.01F);
    engine.TickSeconds(7.6);
    EXPECT_TRUE(button->Activated());
    EXPECT_FLOAT_EQ(module->delayProgressBar->Percentage(), 0);
}

// The same alarm is sent twice. Without a battle the game counts as finished and the sign stays
// hidden; once the own ship exists, the identical event shows it, and an alarm carrying false
// hides it again.
TEST_F(SmallModulesTest, TheBadConnectionSignFollowsTheAlarmUntilTheBattleHasFinished) {
    auto* sign = Module<Module_BadInternetSign>("Sign", [](auto&, GameObject*) {});
    EventInfo_B bad(true);
    Dispatcher::Send<EventId::HighPingAlarm>(bad);
    EXPECT_FALSE(sign->IsActive()) << "no battle: finished";
    MyShip();
    Dispatcher::Send<EventId::HighPingAlarm>(bad);
    EXPECT_TRUE(sign->IsActive());
    EventInfo_B good(false);
    Dispatcher::Send<EventId::HighPingAlarm>(good);
    EXPECT_FALSE(sign->IsActive());
}

// Runs the same steps in both modes. The labels are filled in either case, but the module becomes
// visible in Team alone, so the text checks hold for both passes and the visibility checks compare
// with team.
TEST_F(SmallModulesTest, TheTeamScoreShowsInATeamBattleOnlyWithBothScores) {
    for (const GameData::GameMode mode : {GameData::GameMode::Deathmatch, GameData::GameMode::Team}) {
        GameData::SetMode(mode);
        MyShip();
        // Set before the module is built, so the first texts, 3 and 5, come from its own initial
        // refresh and not from a TeamScoreChanged event.
        ScoreCounter::SetFriendTeamScore(3);
        ScoreCounter::SetEnemyTeamScore(5);
        auto* count = Module<Module_TeamCount>("Team", [](auto& m, GameObject* object) {
            m.ourTeamCountLabels.emplace_back(Child(object, "Ours")->AddComponent<engine::ui::Label>());
            m.enemyTeamCountLabels.emplace_back(Child(object, "Theirs")->AddComponent<engine::ui::Label>());
            m.hideIfStatTableAppears = true;
        });
        engine.Tick();
        EXPECT_EQ(count->ourTeamCountLabels[0]->text(), "3");
        EXPECT_EQ(count->enemyTeamCountLabels[0]->text(), "5");
        Dispatcher::Send<EventId::MainTankAppeared>();
        const bool team = mode == GameData::GameMode::Team;
        EXPECT_EQ(count->IsActive(), team);
        StatTable(true);
        EXPECT_FALSE(count->IsActive());
        // Closing the score table must restore the earlier visibility and not simply show the
        // module, or Deathmatch would end up with team scores on screen.
        StatTable(false);
        EXPECT_EQ(count->IsActive(), team);
        ScoreCounter::SetFriendTeamScore(4);
        Dispatcher::Send<EventId::TeamScoreChanged>();
        EXPECT_EQ(count->ourTeamCountLabels[0]->text(), "4");
        // The module and the battle both go before the next pass, so that the Team pass gets its
        // own battle and no leftover module reacts to its events.
        engine::Object::Destroy(count->gameObject());
        engine::Object::Destroy(BattleController::Instance()->gameObject());
        engine.Tick();
    }
}

// Covers two ways for the overlay to go: the own ship sinking, and the score table coming up once
// the battle is accomplished.
TEST_F(SmallModulesTest, TheZoomOverlayGoesWhenTheOwnShipSinksAndWhenTheBattleIsDone) {
    MyShip();
    auto* overlay = Module<ZoomScreen>("Zoom", [](auto&, GameObject*) {});
    int zoomRequests = 0;
    Dispatcher::Subscribe<EventId::ChangeZoomState>([&](EventInfo_SimpleEvent&) { ++zoomRequests; });
    EXPECT_FALSE(overlay->IsActive());
    // Switched on directly and not by zooming, so no camera is zoomed and hiding the overlay has
    // no reason to send ChangeZoomState; the counter checks that at the end.
    overlay->SetActive(true);
    // The first number is the ship that sank. With ME second the overlay stays; with ME first, as
    // in the next event, it goes.
    EventInfo_III other(5, ME, 0);
    Dispatcher::Send<EventId::TankKilled>(other);
    EXPECT_TRUE(overlay->IsActive());
    EventInfo_III own(ME, 5, 0);
    Dispatcher::Send<EventId::TankKilled>(own);
    EXPECT_FALSE(overlay->IsActive());
    overlay->SetActive(true);
    BattleController::SetBattleAccomplished(true);
    StatTable(true);
    EXPECT_FALSE(overlay->IsActive());
    EXPECT_EQ(zoomRequests, 0) << "no camera is zoomed";
    // The flag is static, so it is cleared here to keep later tests from starting in a finished
    // battle.
    BattleController::SetBattleAccomplished(false);
}

TEST_F(SmallModulesTest, TheSettingsButtonShowsWithTheOwnShipAndStepsAsideForTheScoreTable) {
    auto* button = Module<Module_ButtonOpenBattleSettings>("Settings", [](auto&, GameObject*) {});
    EXPECT_FALSE(button->IsActive());
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_TRUE(button->IsActive());
    StatTable(true);
    EXPECT_FALSE(button->IsActive());
    // Asks for a visible start through initialState and still expects a hidden button, because
    // IsNeededPlatformForShowingButton returns false.
    auto* stats =
        Module<Module_ButtonOpenBattleStats>("Stats", [](auto& m, GameObject*) { m.initialState = true; });
    EXPECT_FALSE(stats->IsActive());
}

// The panel and the button are separate modules, so a click that toggles the panel proves the
// whole path from one to the other.
TEST_F(SmallModulesTest, TheQuickChatButtonsPressOpensTheCommandsOnlyWhileItIsUsable) {
    MyShip();
    GameDataOptions::battleChatMessageSendInterval = 0;
    auto* panel = Module<BattleChatCommands>("Panel", [](auto& m, GameObject*) { m.initialState = false; });
    auto* module = Module<Module_ButtonOpenBattleCommands>("Commands", [](auto& m, GameObject* object) {
        GameObject* button = Child(object, "Button");
        button->AddComponent<engine::ui::Button>();
        m.activationScript = button->AddComponent<ActivatedUpDownButton>();
    });
    engine.Tick();
    auto* press = module->activationScript->gameObject()->GetComponent<engine::ui::Button>();
    ASSERT_FALSE(panel->IsActive());
    ASSERT_TRUE(press->Click());
    EXPECT_TRUE(panel->IsActive());
    ASSERT_TRUE(press->Click());
    EXPECT_FALSE(panel->IsActive()) << "a second press closes them";
    // Puts the button to rest directly, without sending a command. The panel is closed at this
    // point, so a click that still got through would open it and fail the last check.
    module->activationScript->SetActivated(false);
    press->Click();
    EXPECT_FALSE(panel->IsActive()) << "the button rests after a command";
}

}  // namespace
