/*
 * Runs the PlayerInfo window against a test server with two players and checks what it shows and
 * how its friend buttons change. The fixture builds the window by hand, with a three-ship
 * catalogue and only the widgets the tests read. ShowA then opens A's card as B and waits for the
 * server's answer. Button presses go through the handlers the window bound itself, so the path
 * from click to request to changed button is covered.
 */
#include "game/achievements/PlayerInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Clipboard.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/social/FriendsForTests.h"
#include "game/ui/UpDownButtons.h"

namespace {

using engine::GameObject;

// The window of another player on the stand-in server: player A, who owns ships 3 and 1, as player B sees it.
class PlayerInfoTest : public testing_support::FriendsOnAServer {
protected:
    PlayerInfo* window = nullptr;
    // Owns the ships, while GameData's catalogue holds only bare pointers to them; TearDown
    // therefore empties the catalogue before this vector goes.
    std::vector<std::unique_ptr<VehicleInfo>> ships;

    std::string StartProfile() const override {
        // Ship 3 stands before ship 1, against the catalogue's order, so the expected
        // "Frigate,Skiff" shows which of the two orders the window follows.
        return R"({"NickName": "Stored", "Experience": 300, "Tanks": {"3": {}, "1": {}}})";
    }
    void SetUp() override {
        FriendsOnAServer::SetUp();
        std::vector<const VehicleInfo*> sorted;
        for (const char* ship : {R"({"id": 1, "tankName": "Skiff"})", R"({"id": 2, "tankName": "Sloop"})",
                                 R"({"id": 3, "tankName": "Frigate"})"}) {
            ships.push_back(std::make_unique<VehicleInfo>(JsonPrefs(ship)));
            sorted.push_back(ships.back().get());
        }
        GameData::vehiclesSortedByPosition = sorted;
        GameObject* object = GameObject::Create(PlayerInfo::PAGE_NAME);
        // The object stays inactive until the widgets and the manager are in place, because the
        // window binds the friend buttons it finds when its page is created.
        object->SetActive(false);
        window = object->AddComponent<PlayerInfo>();
        // Only these five labels exist. The window skips those left unset, so filling the card
        // works without them.
        for (auto [name, label] : {std::pair{"nickname", &window->nicknameValueLabel},
                                   {"level", &window->levelValueLabel},
                                   {"status", &window->statusValueLabel},
                                   {"tanks", &window->tanksValueLabel},
                                   {"deaths", &window->deathsValueLabel}})
            *label = GameObject::Create(name, object->transform())->AddComponent<engine::ui::Label>();
        for (auto [name, button] :
             {std::pair{"btnFriend", &window->btnFriend}, {"btnUnfriend", &window->btnUnfriend}}) {
            GameObject* child = GameObject::Create(name, object->transform());
            // The window looks for the click handler's Button on the same object as the
            // ActivatedUpDownButton, so each child needs both.
            child->AddComponent<engine::ui::Button>();
            *button = child->AddComponent<ActivatedUpDownButton>();
        }
        // Makes the window ask the fixture's manager, whose list the tests set, before it would
        // turn to the process-wide one.
        window->friendsManager = friends;
        object->SetActive(true);
        t.Tick();
    }
    void TearDown() override {
        GameData::vehiclesSortedByPosition = {};
        FriendsOnAServer::TearDown();
    }

    // Opens A's window as B, under the name the caller's row gives.
    void ShowA(int count) {
        As("dev-b", idB);
        window->Show(idA, "Alpha");
        // The count is the total of answers on this path since the test began, not those of this
        // call, so successive openings pass 1, 2, 3. A failed ASSERT leaves only this helper; the
        // test itself goes on.
        ASSERT_TRUE(Answered("/player/info", count));
    }
    std::string Text(const engine::Ref<engine::ui::Label>& label) const { return label->text(); }
    bool Active(const engine::Ref<ActivatedUpDownButton>& button) const { return button->Activated(); }
};

// The window shows the caller's name, the level, the online state and the ships by the catalogue, and puts
// the card on the clipboard; the friend buttons follow the list: none before it, add for a stranger, remove
// once the request is pending, neither for the own player.
TEST_F(PlayerInfoTest, TheWindowShowsTheCardAndTheFriendButtonsFollowTheList) {
    ShowA(1);
    EXPECT_EQ(Text(window->nicknameValueLabel), "Alpha") << "the caller's name, not the card's";
    EXPECT_EQ(window->ShownPlayer().Id(), idA);
    EXPECT_NE(Text(window->levelValueLabel), "");
    EXPECT_EQ(Text(window->statusValueLabel), "Online") << "A's request was just now";
    EXPECT_EQ(Text(window->tanksValueLabel), "Frigate,Skiff") << "in the card's order";
    EXPECT_EQ(Text(window->deathsValueLabel), "No data") << "no battle statistics";
    // Parsed twice, here and below, since the clipboard holds the card's JSON text wrapped in a
    // JSON string. The inner card still has the server's name "Stored", although the window shows
    // "Alpha".
    const core::JsonNode copied = core::JsonNode::parse(engine::Clipboard::Text());
    ASSERT_TRUE(copied.is_string()) << "the card as one JSON text value";
    EXPECT_EQ(core::JsonNode::parse(copied.get<std::string>())["nickName"], "Stored");
    EXPECT_FALSE(Active(window->btnFriend)) << "no list taken yet";
    EXPECT_FALSE(Active(window->btnUnfriend));

    // An empty list differs from no list at all: the manager now knows that A is a stranger, so
    // the next opening offers the add button.
    friends->SetFriendsScoresData(core::JsonNode::array());
    ShowA(2);
    EXPECT_TRUE(Active(window->btnFriend));
    EXPECT_FALSE(Active(window->btnUnfriend));
    // Both halves of the change are checked: the pressed button goes off before any answer, and
    // the opposite one comes on only after the server has replied.
    ASSERT_TRUE(window->btnFriend->GetComponent<engine::ui::Button>()->Click());
    EXPECT_FALSE(Active(window->btnFriend)) << "greyed at once";
    ASSERT_TRUE(Answered("/player/addFriend", 1));
    EXPECT_FALSE(Active(window->btnFriend));
    EXPECT_TRUE(Active(window->btnUnfriend)) << "the request is pending";

    ASSERT_TRUE(window->btnUnfriend->GetComponent<engine::ui::Button>()->Click());
    EXPECT_FALSE(Active(window->btnUnfriend));
    ASSERT_TRUE(Answered("/player/removeFriend", 1));
    EXPECT_TRUE(Active(window->btnFriend)) << "off the list again";

    // Puts A on the list as a friend, which must leave the remove button alone active at the next
    // opening.
    friends->SetFriendsScoresData(
        core::JsonNode::parse(R"([{"id": )" + std::to_string(idA) + R"(, "status": 1}])"));
    ShowA(3);
    EXPECT_FALSE(Active(window->btnFriend)) << "a friend";
    EXPECT_TRUE(Active(window->btnUnfriend));

    // Doesn't use ShowA, which would switch back to B; here A looks at the own card. The list
    // still names A, yet neither button may be active.
    As("dev-a", idA);
    window->Show(idA, "Alpha");
    ASSERT_TRUE(Answered("/player/info", 4));
    EXPECT_FALSE(Active(window->btnFriend)) << "the own player";
    EXPECT_FALSE(Active(window->btnUnfriend));
}

// The ships' names in the list's order; ids the catalogue lacks are skipped; no list gives the "NoData" text,
// and a card whose "tanks" is no list is told as a warning too.
TEST_F(PlayerInfoTest, TheShipListFollowsTheCatalogue) {
    // Opening the window once loads the "NoData" text; before that the window would return an
    // empty string for the cards without ships.
    ShowA(1);
    struct Case {
        const char* card;
        const char* names;
        bool warned;
    };
    // In [9, "2"] the unknown 9 is skipped without leaving a comma, and the id written as a string
    // still matches, which gives "Sloop". The last two cards hold a number and an object instead
    // of a list, and only these are expected to warn.
    for (const Case& c :
         {Case{R"({"tanks": [3, 1]})", "Frigate,Skiff", false},
          Case{R"({"tanks": [9, "2"]})", "Sloop", false}, Case{R"({"tanks": []})", "No data", false},
          Case{R"({})", "No data", false}, Case{R"({"tanks": 5})", "No data", true},
          Case{R"({"tanks": {"3": 1}})", "No data", true}}) {
        // A new capture for each case, so a warning logged by one card can't be counted for the
        // next.
        engine::testing::LogCapture log;
        EXPECT_EQ(window->BuildVehiclesList(JsonPrefs(c.card)), c.names) << c.card;
        EXPECT_EQ(log.Contains(engine::LogType::Warning,
                               "Vehicle list parsing failed. Exception: \"tanks\" is not a list"),
                  c.warned)
            << c.card << "\n"
            << log.Text();
    }
}

}  // namespace
