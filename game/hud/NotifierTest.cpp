/*
 * These tests run a notifier built by hand, with its line, labels and two kinds of notice, and
 * check what it shows, logs, sends and plays. Visibility is followed in two ways: by asking the
 * notifier and through the events that Heard collects from the bus. Time passes just by ticking
 * the engine, so the two seconds of a notice are exact steps. Sound tests add a listener and a
 * dispatcher first and then read the audio record.
 */
#include "game/hud/Notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecord.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioTesting.h"
#include "game/battle/BattleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/panels/StatTable.h"

namespace {

using engine::GameObject;
using hud::testing::Child;

// Keeps the announced states in order, so that a test can tell a repeated show from a hide and a
// show.
struct Heard {
    std::vector<bool> shown;
    void OnNotifier(EventInfo_B& info) { shown.push_back(info.bool1); }
};

class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Subscribed before the notifier exists, or the hide sent by its Awake would be missed.
        Dispatcher::Subscribe<EventId::OnNotifierChangeVisibility, &Heard::OnNotifier>(&heard);
        GameObject* object = GameObject::Create("Notifier");
        // Kept inactive while the component is added and its fields are set. Awake then runs at
        // the activation below and finds the kinds to index.
        object->SetActive(false);
        notifier = object->AddComponent<Notifier>();
        GameObject* line = Child(object, "Notice");
        notifier->bonusNotify.instance = line;
        notifier->bonusNotify.topText = Child(line, "Title")->AddComponent<engine::ui::Label>();
        notifier->bonusNotify.bottomText = Child(line, "Amount")->AddComponent<engine::ui::Label>();
        notifier->bonusNotify.bottomSprite = Child(line, "Icon")->AddComponent<engine::ui::Sprite>();
        extra = Child(object, "Extra");
        notifier->outOfMapNotify = Child(object, "OutOfMap")->AddComponent<engine::ui::Label>();
        // Silver stands here twice: Awake keeps the later entry, with the sprite bonus_silver_2.
        notifier->bonusesData = {{"Silver", "noticeSilver", "bonus_silver", {extra}},
                                 {"Kill", "noticeKill", "bonus_kill", {}},
                                 {"Silver", "noticeSilver", "bonus_silver_2", {extra}}};
        object->SetActive(true);
    }
    void TearDown() override {
        // The recorder goes away with the fixture, so the bus must let go of it first.
        Dispatcher::Unsubscribe<EventId::OnNotifierChangeVisibility, &Heard::OnNotifier>(&heard);
    }
    std::string Amount() const { return notifier->bonusNotify.bottomText->text(); }
    // A listener and a dispatcher over the content's sound data.
    static void ListenToTheContentsSounds() {
        GameObject::Create("Camera")->AddComponent<engine::AudioListener>();
        audio::testing::MakeDispatcher(audio::testing::TitleSounds());
    }

    // Declared first, so that the engine is there before the other members and outlives them.
    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
    Heard heard;
    Notifier* notifier = nullptr;
    GameObject* extra = nullptr;
};

TEST_F(NotifierTest, APickUpShowsItsAmountForTwoSecondsAndANewOneRestartsThem) {
    EXPECT_EQ(heard.shown, std::vector<bool>{false}) << "hidden at creation";
    EXPECT_EQ(Notifier::Instance(), notifier);
    Notifier::ShowBonus(BonusItem::BonusType::Silver, 1500);
    EXPECT_TRUE(notifier->BonusVisible());
    EXPECT_EQ(Amount(), "1500");
    EXPECT_NE(log.Text().find("[Notifier] Silver"), std::string::npos);
    engine.TickSeconds(1);
    // At 1 s the second notice replaces the first; its end moves to 3 s.
    Notifier::ShowBonus("Kill", 0, {"^CFF0000FFRival"});
    EXPECT_EQ(Amount(), "") << "no amount below 1";
    // Now at 2.5 s: the first notice's timer would have run out at 2 s.
    engine.TickSeconds(1.5);
    EXPECT_TRUE(notifier->BonusVisible()) << "the second notice has its own two seconds";
    // At 3.1 s the second notice is over too.
    engine.TickSeconds(0.6);
    EXPECT_FALSE(notifier->BonusVisible());
    // The single false at the end shows that the first timer was stopped: had it run on, it would
    // have sent a false of its own.
    EXPECT_EQ(heard.shown, (std::vector<bool>{false, true, true, false}));
}

TEST_F(NotifierTest, AnUnknownKindIsLoggedAndOpeningTheScoreTableHidesTheNoticeAndTheWarning) {
    // Landmine has no entry in the fixture's table.
    Notifier::ShowBonus(BonusItem::BonusType::Landmine, 1);
    EXPECT_NE(log.Text().find("Cant show Notifier for bonus Landmine"), std::string::npos);
    EXPECT_FALSE(notifier->BonusVisible());
    Notifier::ShowBonus(BonusItem::BonusType::Silver, 10);
    notifier->ShowOutOfMapNotify();
    // Switched on by hand, so that hiding the notice has something to switch off.
    extra->SetActive(true);
    EventInfo_B tableShown(true);
    // The event alone stands for the opening table; no table is created here.
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(tableShown);
    EXPECT_FALSE(notifier->BonusVisible());
    EXPECT_FALSE(extra->activeSelf()) << "a kind's extra objects go with the notice";
    EXPECT_FALSE(notifier->outOfMapNotify->gameObject()->activeSelf());
}

TEST_F(NotifierTest, AShownNoticeSoundsTheBattleTablesPickUp) {
    ListenToTheContentsSounds();
    Notifier::ShowBonus(BonusItem::BonusType::Silver, 1500);
    // An assertion, not an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(engine::AudioRecord::Events().empty());
    EXPECT_EQ(engine::AudioRecord::Events().back().clip, "bui_bonus_pick_up");
    EXPECT_EQ(engine::AudioRecord::Events().back().group, "Master/SFX/UI_Battle");
}

TEST_F(NotifierTest, APickUpBehindTheScoreTableSoundsWithoutANotice) {
    ListenToTheContentsSounds();
    GameObject::Create("StatTable")->AddComponent<StatTable>();
    StatTable::Show({}, 1, StatTable::TableState::Quit);
    ASSERT_TRUE(StatTable::OnScreen());
    // Drops what was recorded up to here, so that the one event counted below belongs to the
    // pick-up.
    engine::AudioRecord::Clear();
    Notifier::ShowBonus(BonusItem::BonusType::Silver, 1500);
    EXPECT_FALSE(notifier->BonusVisible());
    ASSERT_EQ(engine::AudioRecord::Events().size(), 1U);
    EXPECT_EQ(engine::AudioRecord::Events().back().clip, "bui_bonus_pick_up");
}

TEST_F(NotifierTest, ABonusTakenSoundsTheBattlesOwnClipAtTheShipOnlyWhenTheTableHasNoPickUp) {
    engine::AudioClip battleClip("battle_bonus_taken");
    battleClip.SetLength(1);
    GameObject::Create("Camera")->AddComponent<engine::AudioListener>();
    // The first round has no sound table, so the notice falls back to the battle's clip; in the
    // second the table's pick-up must win.
    for (const bool tableHasPickUp : {false, true}) {
        SCOPED_TRACE(tableHasPickUp ? "a table with its pick-up" : "no sound table");
        AudioDispatcher* dispatcher =
            audio::testing::MakeDispatcher(tableHasPickUp ? audio::testing::TitleSounds() : nullptr);
        VehicleController* mine = hud::testing::OwnShip();
        // Away from the origin, so that a sound played at a default position would fail the check.
        mine->transform()->SetPosition({40, 0, -25});
        BattleController::Instance()->bonusGetSound = &battleClip;
        engine::AudioRecord::Clear();
        Notifier::ShowBonus(BonusItem::BonusType::Silver, 1500);
        ASSERT_EQ(engine::AudioRecord::Events().size(), 1U);
        const engine::AudioEvent& heard = engine::AudioRecord::Events().back();
        EXPECT_EQ(heard.clip, tableHasPickUp ? "bui_bonus_pick_up" : "battle_bonus_taken");
        if (!tableHasPickUp) {
            EXPECT_EQ(heard.position, std::optional<engine::Vector3>(engine::Vector3(40, 0, -25)));
        }
        // The kill notice passes no clip. With a table its pick-up sounds again, making two
        // events; without one the count stays at 1.
        Notifier::ShowBonus("Kill", 0, {"Rival"});
        EXPECT_EQ(engine::AudioRecord::Events().size(), tableHasPickUp ? 2U : 1U)
            << "a notice of a kill brings no clip of its own";
        // Destroyed at once, because the next round makes its own objects with no tick in between.
        GameObject::DestroyImmediate(BattleController::Instance()->gameObject());
        GameObject::DestroyImmediate(mine->gameObject());
        GameObject::DestroyImmediate(dispatcher->gameObject());
    }
}

}  // namespace
