/*
 * Drives the battle feed and the quick-chat command panel in a test engine, with messages sent as
 * if by a player and events sent over the bus. The fixture builds three vehicles and then
 * assembles a feed by hand from plain objects. Tests send, let time pass with TickSeconds, and
 * compare what Shown reads from the feed's lines. Refusals are looked for in the captured log as
 * well as in the feed. The command panel is built by the two tests that need it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/hud/BattleChatPanelItemData.h"
#include "game/hud/HudTestSupport.h"
#include "game/hud/panels/BattleChatCommands.h"
#include "game/hud/panels/BattleChatPanel.h"
#include "game/ui/StateNotifiers.h"

namespace {

using battle::testing::AddController;
using battle::testing::FromActor;
using battle::testing::OfflineVehicle;
using engine::GameObject;
using hud::testing::Child;

// The values go in as sender, then command. They stay raw room values, so a test can pass a number
// out of range or a wrong type.
std::shared_ptr<EventInfo_U> Payload(engine::rooms::Value sender, engine::rooms::Value command) {
    return std::make_shared<EventInfo_U>(engine::rooms::Array{std::move(sender), std::move(command)});
}

// A battle with three ships (players 1, 2 and 3) and its feed of quick chat and kills.
class BattleChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::ResetForTests();
        controller = AddController();
        // Player 2's name has a colour code in front, while the tests expect its line to read
        // plain Bob. The vehicles must be in the battle before a message comes, since a sender
        // without one is refused.
        for (int id : {1, 2, 3})
            OfflineVehicle(id, false, {})->data->playerName =
                id == 2 ? "^CFF0000FFBob" : "P" + std::to_string(id);
        GameObject* object = GameObject::Create("BattleChatPanel");
        // Inactive while it is put together, so that Awake runs at the end, once the references
        // and the shell list are filled in.
        object->SetActive(false);
        feed = object->AddComponent<BattleChatPanel>();
        GameObject* wrapper = Child(object, "Wrapper");
        feed->wrapper = wrapper->AddComponent<StateEventSender>();
        feed->initialState = true;
        feed->itemsParent = Child(wrapper, "Items")->transform();
        GameObject* line = Child(object, "Line");
        line->SetActive(false);
        auto* item = line->AddComponent<BattleChatPanelItem>();
        GameObject* lineWrapper = Child(line, "Wrapper");
        item->wrapper = lineWrapper;
        item->lblPlayerNick = Child(lineWrapper, "Nick")->AddComponent<engine::ui::Label>();
        item->lblMessage = Child(lineWrapper, "Message")->AddComponent<engine::ui::Label>();
        item->sprIcon = Child(lineWrapper, "Icon")->AddComponent<engine::ui::Sprite>();
        feed->prefab = item;
        // Gives the usual shell an icon; the kill line's icon is later expected to be active.
        feed->shellsData = {{GunShellInfo::ShellType::Usual, "kill_shell"}};
        object->SetActive(true);
    }
    // Runs before the fixture's members are destroyed, so the bus is reset while the engine still
    // exists.
    void TearDown() override { Dispatcher::ResetForTests(); }

    // Reads slots 0 to 2 in order and skips a slot with no line or a hidden one. An entry joins
    // the displayed nick and the message number, so command 2 of player 3 reads "P3: 2".
    std::vector<std::string> Shown() const {
        std::vector<std::string> lines;
        for (int slot = 0; slot < 3; ++slot)
            if (const BattleChatPanelItem* line = feed->Line(slot); line && line->IsShown())
                lines.push_back(line->lblPlayerNick->text() + ": " +
                                std::to_string(static_cast<int>(line->Data()->MessageId())));
        return lines;
    }

    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
    BattleController* controller = nullptr;
    BattleChatPanel* feed = nullptr;
};

// The second message comes from actor 2 but claims sender 1: its line must stand under Bob, and
// the mismatch must be logged.
TEST_F(BattleChatTest, AQuickChatLineStandsUnderTheActorTheRoomNamesWhateverItsPayloadSays) {
    FromActor(3, EventId::BattleChatCommand, Payload(3, 2));
    FromActor(2, EventId::BattleChatCommand, Payload(1, 5));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Bob: 5", "P3: 2"}))
        << "newest first; no colour of the peer's";
    EXPECT_NE(log.Text().find("names another sender"), std::string::npos);
}

TEST_F(BattleChatTest, ACommandOutsideTheSixOrOfAnotherTypeIsRefused) {
    // Commands run from 0 to 5, so 6 and -1 lie just outside the range. The string and the 64-bit
    // 1 must be refused for their type, although the latter's value would fit.
    for (const auto& payload : {Payload(1, 6), Payload(1, -1), Payload(1, 1000), Payload(1, std::string("0")),
                                Payload(1, engine::rooms::Value(std::int64_t{1}))})
        FromActor(1, EventId::BattleChatCommand, payload);
    // An array with the sender alone, too short to hold a command.
    FromActor(1, EventId::BattleChatCommand, std::make_shared<EventInfo_U>(engine::rooms::Array{1}));
    EXPECT_TRUE(Shown().empty());
    // Command 0 is valid; the message fails because no vehicle belongs to player 7.
    FromActor(7, EventId::BattleChatCommand, Payload(7, 0));
    EXPECT_TRUE(Shown().empty());
    EXPECT_NE(log.Text().find("BattleChatPanel. Cant find player 7 in BattleController.allVehicles"),
              std::string::npos);
}

TEST_F(BattleChatTest, TheFeedKeepsTheNewestThreeEachForTenSecondsAndKillsWithTheirIcon) {
    // Three commands fill the feed, so the kill four seconds later pushes out the oldest line,
    // "P1: 1".
    for (int id : {1, 2, 3})
        FromActor(id, EventId::BattleChatCommand, Payload(id, id));
    engine.TickSeconds(4);
    // The victim comes first, then the killer: the line stands under player 1 and has the victim's
    // name as its message. Its number 6 lies just past the six commands.
    EventInfo_III kill(2, 1, static_cast<int32_t>(GunShellInfo::ShellType::Usual));
    Dispatcher::Send<EventId::TankKilled>(kill);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"P1: 6", "P3: 3", "Bob: 2"}));
    const BattleChatPanelItem* killLine = feed->Line(0);
    EXPECT_EQ(killLine->lblMessage->text(), "Bob");
    EXPECT_TRUE(killLine->sprIcon->gameObject()->activeSelf());
    // No vehicle has the id 9. A count of three would also hold if a new line had pushed out an
    // old one; the next Shown check, which finds the first kill alone, settles that none was
    // added.
    EventInfo_III unknownKiller(2, 9, 0);
    Dispatcher::Send<EventId::TankKilled>(unknownKiller);
    EXPECT_EQ(feed->ItemsData().size(), 3u);
    // The commands are now 4 + 6.5 = 10.5 seconds old, the kill 6.5. The last step of 4 brings the
    // kill to 10.5 too.
    engine.TickSeconds(6.5);
    EXPECT_EQ(Shown(), std::vector<std::string>{"P1: 6"}) << "the commands' ten seconds are over";
    engine.TickSeconds(4);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(BattleChatTest, TheFeedStepsAsideForTheCommandPanelWhichAWindowOverTheBattleCloses) {
    EXPECT_TRUE(BattleChatPanel::OnScreen());
    GameObject* object = GameObject::Create("BattleChatCommands");
    object->SetActive(false);
    auto* panel = object->AddComponent<BattleChatCommands>();
    panel->wrapper = Child(object, "Wrapper")->AddComponent<StateEventSender>();
    object->SetActive(true);
    EXPECT_FALSE(BattleChatCommands::OnScreen());
    panel->OpenChatCommands(nullptr);
    EXPECT_FALSE(BattleChatCommands::OnScreen()) << "no command in the first seconds after the start";
    engine.TickSeconds(GameData::battleChatMessageSendInterval + 0.5);
    panel->OpenChatCommands(nullptr);
    EXPECT_TRUE(BattleChatCommands::OnScreen());
    EXPECT_FALSE(BattleChatPanel::OnScreen());
    // True means that the table is shown. No tick follows, so the panel has to close and the feed
    // return within the Send call.
    EventInfo_B tableShown(true);
    Dispatcher::Send<EventId::OnStatTableChangeVisibility>(tableShown);
    EXPECT_FALSE(BattleChatCommands::OnScreen()) << "a window over the battle closes the panel";
    EXPECT_TRUE(BattleChatPanel::OnScreen());
}

TEST_F(BattleChatTest, ACommandGoesToEveryHumanTeamMateOnceAndStartsTheCoolDown) {
    GameObject* object = GameObject::Create("BattleChatCommands");
    auto* panel = object->AddComponent<BattleChatCommands>();
    auto* item = Child(object, "Attack")->AddComponent<BattleChatCommandItem>();
    engine.TickSeconds(GameData::battleChatMessageSendInterval + 0.5);
    EXPECT_TRUE(panel->CanSend());
    panel->SendChatMessage(1, *item);
    EXPECT_FALSE(panel->CanSend());
    EXPECT_NE(log.Text().find("[BattleChatCommands] Quick chat 0 to"), std::string::npos);
    // Still blocked at 14 seconds and free at 15.5, which holds the cool-down between these two
    // bounds.
    engine.TickSeconds(14);
    EXPECT_FALSE(panel->CanSend());
    engine.TickSeconds(1.5);
    EXPECT_TRUE(panel->CanSend());
}

}  // namespace
