/*
 * Checks the handler's flag and its stored map against a real PlatoonsController in a test engine.
 * OwnPlatoons fills the profile's list and sends the event on which the controller rebuilds its
 * own platoons; Check then hands the handler a friends room with the given senders. Preferences
 * are wiped in SetUp but last through a test, so a second call of Started plays the next start of
 * the game.
 */
#include "game/chat/MyNewPlatoonsHandler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"
#include "game/core/json/JsonPrefs.h"
#include "game/social/ChatModels.h"

namespace {

using HV::Models::Message;
using HV::Models::Player;
using HV::Models::FriendsRoom;

constexpr int FRIEND = 1042;
constexpr int OTHER_FRIEND = 1043;

class MyNewPlatoonsHandlerTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the other members and destroyed after them.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    HV::Platoons::PlatoonsController* controller = nullptr;

    void SetUp() override {
        engine::PlayerPrefs::DeleteAll();
        // The dispatcher comes before the controller, whose Awake subscribes to events through it.
        engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        controller = engine::GameObject::Create("PlatoonsController")->AddComponent<HV::Platoons::PlatoonsController>();
        container.BindInstance(controller);
    }
    void TearDown() override { Dispatcher::ResetForTests(); }

    // The own platoons the profile names: creator id -> platoon id.
    void OwnPlatoons(const std::vector<std::pair<int, int>>& platoons) {
        // The map name has to parse as a MapId, or Platoon::Create would refuse the record and the
        // controller would hold no platoons.
        core::JsonNode list = core::JsonNode::array();
        for (const auto& [creator, id] : platoons)
            list.push_back({{"id", id}, {"mapName", "scnb_dr_map_02"}, {"player", {{"id", creator}}}});
        // The event carries no list: the controller reads this static while handling it, so the
        // list must be in place before the sending.
        ProfileInfo::myPlatoonsObjectList = list;
        Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
    }
    std::unique_ptr<MyNewPlatoonsHandler> Started() {
        auto handler = std::make_unique<MyNewPlatoonsHandler>();
        container.Inject(*handler);
        return handler;
    }
    // The friends room of a reply with one message of each sender, and a placeholder of no one.
    static void Check(MyNewPlatoonsHandler& handler, const std::vector<int>& senders) {
        FriendsRoom room{JsonPrefs("{}")};
        for (int sender : senders)
            room.Messages.emplace_back(Player(sender, "f"), static_cast<int>(room.Messages.size()) + 1);
        // A default player has the id 0, which sends this message down the branch that skips
        // messages without a sender.
        room.Messages.emplace_back(Player(), 99);
        handler.CheckNewPlatoons(&room);
    }
};

// Seen platoons are kept across starts: the same friend's same platoon is no news, another platoon is, and a
// friend who left the room is none.
TEST_F(MyNewPlatoonsHandlerTest, AFriendsPlatoonIsNewUntilSeenAndStaysSeenOnTheNextStart) {
    OwnPlatoons({{FRIEND, 77}});
    auto first = Started();
    Check(*first, {FRIEND});
    EXPECT_TRUE(first->IsNewPlatoon());
    first->MarkPlatoonsAsViewed();
    EXPECT_FALSE(first->IsNewPlatoon());
    // Pins the stored format, with the friend's id as a string key and the platoon's id as a
    // number. A change to it would make ReadIds refuse or misread what devices already hold.
    EXPECT_EQ(engine::PlayerPrefs::GetString(MyNewPlatoonsHandler::LAST_PLATOON_IDS_PREFS_KEY),
              "{\"1042\":77}");

    auto next = Started();
    Check(*next, {FRIEND});
    EXPECT_FALSE(next->IsNewPlatoon()) << "seen on the last start";
    OwnPlatoons({{FRIEND, 78}});
    Check(*next, {FRIEND});
    EXPECT_TRUE(next->IsNewPlatoon()) << "the friend's new platoon";
    next->MarkPlatoonsAsViewed();
    // The first friend's platoon is still listed, but only the other friend writes, so the found
    // map is 1043 -> 90 against the seen 1042 -> 78.
    OwnPlatoons({{FRIEND, 78}, {OTHER_FRIEND, 90}});
    Check(*next, {OTHER_FRIEND});
    EXPECT_TRUE(next->IsNewPlatoon()) << "a friend with no platoon seen";
    Check(*next, {});
    EXPECT_FALSE(next->IsNewPlatoon()) << "no friend in the room, no news";
    // A null room returns before anything is cleared or compared, so the flag keeps its last
    // value.
    next->CheckNewPlatoons(nullptr);
    EXPECT_FALSE(next->IsNewPlatoon());
}

TEST_F(MyNewPlatoonsHandlerTest, WithoutOwnPlatoonsThereIsNeverNews) {
    auto handler = Started();
    Check(*handler, {FRIEND, OTHER_FRIEND});
    EXPECT_FALSE(handler->IsNewPlatoon());
    // No sender ever matched, so the map was never created; it is unset and not merely empty.
    EXPECT_EQ(handler->NewPlatoonIds(), std::nullopt);
}

// Whatever the device holds that is no map of numbers reads as nothing seen.
TEST_F(MyNewPlatoonsHandlerTest, AStoredSettingThatIsNoMapOfNumbersReadsAsNothingSeen) {
    struct Case {
        const char* stored;
        bool logged;
    };
    // The first two parse as JSON but are no objects, which is passed over quietly. The others
    // fail in the parser, on the key and on the string value, and each of these logs an error.
    for (const Case& c : {Case{"null", false}, Case{"[1,2]", false}, Case{"{oops", true},
                          Case{"{\"x1\":5}", true}, Case{"{\"1042\":\"77\"}", true}}) {
        engine::PlayerPrefs::SetString(MyNewPlatoonsHandler::LAST_PLATOON_IDS_PREFS_KEY, c.stored);
        // Cleared before the handler is made, because its constructor does the reading and
        // logging.
        log.Clear();
        auto handler = Started();
        ASSERT_TRUE(handler->LastPlatoonIds()) << c.stored;
        EXPECT_TRUE(handler->LastPlatoonIds()->empty()) << c.stored;
        EXPECT_EQ(log.Contains(engine::LogType::Error, ""), c.logged)
            << c.stored << "\n"
            << log.Text();
        OwnPlatoons({{FRIEND, 77}});
        Check(*handler, {FRIEND});
        EXPECT_TRUE(handler->IsNewPlatoon()) << c.stored;
    }
}

}  // namespace
