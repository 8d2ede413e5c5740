/*
 * Drives the controller through a messenger over a test link that records the sends, their failure
 * handlers and the timers. Incoming calls go in as server JSON through Deliver; outgoing ones are
 * read back from the recorded posts. Nothing waits in real time: a test calls a failure handler
 * itself or runs the timers due by a given delay. Profile 7 is the player, and server time starts
 * at 5000.
 */
#include "game/chat/HelpCallController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BroadcastLinkForTests.h"
#include "game/data/BroadcastMessenger.h"
#include "game/data/ProfileInfo.h"

namespace HV::HelpCall {
namespace {

using Broadcast::BroadcastMessenger;
using core::JsonNode;

class HelpCallControllerTest : public ::testing::Test {
protected:
    HelpCallControllerTest() {
        ProfileInfo::profileId = 7;
        link.now = now;
        messenger.ParseBroadcastSettings(JsonPrefs(
            R"({"BroadcastMessenger": {"isEnabled": true, "battle": {"country": true, "friends": true}}})"));
        controller.SetIsEnabled(true);
        // Each raise is noted as name and whole end time, such as P9@5060, so repeats and their
        // order show.
        controller.OnNewHelpCall.Add([this](const HelpCallPtr& call) {
            raised.push_back(call->PlayerNickName + "@" +
                             std::to_string(static_cast<int>(call->ExpirationTime)));
        });
    }
    // The payload and the failure handler of every send so far.
    std::vector<JsonNode> Payloads() const {
        std::vector<JsonNode> payloads;
        for (const auto& posted : link.posted)
            payloads.push_back(JsonNode::parse(posted.fields.at(2).second));
        return payloads;
    }
    // Calling the returned handler plays a failed send; for a withdrawal it is empty.
    const BroadcastMessenger::Result& Failure(std::size_t send) const {
        return link.posted.at(send).onFailure;
    }

    // Player and room make up a call's identity, so the fixed values do not matter when two calls
    // are matched.
    static HelpCall Call(int32_t player, double expiration, const std::string& room = "room-1") {
        return HelpCall(room, 3, 2, 11, expiration, player, "P" + std::to_string(player), 1, 0, 0, "", false,
                        40);
    }
    // Delivers the call as the server would, on the channel's list of a profile change.
    void Deliver(const HelpCall& call, const char* channel, const std::string& uid) {
        JsonNode payload = call.ToPayload();
        payload["uid"] = uid;
        // The payload sits inside the message as a JSON string, so it is serialized once by itself
        // and again with the whole section.
        const JsonNode section{
            {channel, JsonNode::array({JsonNode{{"payload", payload.dump()}, {"lifetime", now + 55}}})}};
        messenger.ParseBroadcastMessages(JsonPrefs(JsonNode{{"BroadcastMessages", section}}.dump()));
    }
    void RunTimersDueBy(double seconds) { link.RunTimersDueBy(seconds); }

    engine::testing::TestEngine frames;
    Broadcast::BroadcastLinkForTests link;
    double now = 5000;
    std::vector<std::string> raised;
    // Declared before the controller, which takes its address, and so destroyed after it.
    BroadcastMessenger messenger;
    HelpCallController controller{&messenger};
};

TEST_F(HelpCallControllerTest, ACallOnBothChannelsIsStoredOnceAndItsOwnCallsAreIgnored) {
    Deliver(Call(7, now + 60), "country", "own");
    EXPECT_TRUE(controller.HelpCalls().empty()) << "the player's own call";

    Deliver(Call(9, now + 60), "country", "a");
    Deliver(Call(9, now + 60), "friends", "b");
    ASSERT_EQ(controller.HelpCalls().size(), 1U);
    EXPECT_EQ(controller.HelpCalls()[0]->SenderArea, SenderArea::All);
    EXPECT_EQ(raised, (std::vector<std::string>{"P9@5060", "P9@5060"}));

    Deliver(Call(8, now + 60, "room-2"), "friends", "c");
    EXPECT_EQ(controller.GetHelpCallsBySender({SenderArea::Country, SenderArea::Friends}).size(), 2U);
    // Player 9 came on both channels and player 8 on friends alone, hence one call for country and
    // two for friends.
    EXPECT_EQ(controller.GetHelpCallsBySender({SenderArea::Country}).size(), 1U);
    EXPECT_EQ(controller.GetHelpCallsBySender({SenderArea::Friends}).size(), 2U);
}

TEST_F(HelpCallControllerTest, AWithdrawalExpiresAStoredCallOnceAndIsIgnoredOtherwise) {
    Deliver(Call(9, 0), "country", "w0");
    EXPECT_TRUE(controller.HelpCalls().empty());
    EXPECT_TRUE(raised.empty());

    Deliver(Call(9, now + 60), "country", "a");
    int expired = 0;
    controller.HelpCalls()[0]->OnExpired.Add([&](const HelpCall&) { ++expired; });
    Deliver(Call(9, 0), "country", "w1");
    EXPECT_EQ(expired, 1);
    EXPECT_TRUE(controller.HelpCalls().empty());
    // Runs the timer left from the delivery at now + 60; the call is off the list by then, so it
    // is not disposed again.
    RunTimersDueBy(1e9);
    EXPECT_EQ(expired, 1) << "the call's own end finds it gone";
}

TEST_F(HelpCallControllerTest, AnExtendedCallOutlivesTheEndOfItsFirstTime) {
    Deliver(Call(9, now + 30), "country", "a");
    Deliver(Call(9, now + 90), "country", "b");
    ASSERT_EQ(controller.HelpCalls().size(), 1U);
    // The timer for 5030 finds the end moved to 5090 and leaves the call alone; the one due at 90
    // removes it.
    RunTimersDueBy(30);
    ASSERT_EQ(controller.HelpCalls().size(), 1U) << "the first end is stale";
    EXPECT_EQ(controller.HelpCalls()[0]->ExpirationTime, now + 90);
    RunTimersDueBy(90);
    EXPECT_TRUE(controller.HelpCalls().empty());
}

TEST_F(HelpCallControllerTest, SendingWritesThePayloadInOrderAndRetriesWhileTheCallLasts) {
    const HelpCallPtr own =
        controller.SendHelpCall("room-x", 3, 2, 11, now + 10, 2, 7, "Me", 1, 0, "", true, 40);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->RoomName, "room-x");
    ASSERT_EQ(Payloads().size(), 1U);
    std::vector<std::string> keys;
    // Kept in a local because Payloads returns by value and the loop over items needs the node to
    // stay alive.
    const JsonNode first = Payloads()[0];
    for (const auto& [key, value] : first.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"HelpCall", "roomName", "mapId", "vehicleGroup", "vehicleId",
                                        "expirationTime", "gameMode", "playerId", "playerNickName", "teamId",
                                        "socialPlatform", "socialUid", "isVip", "score", "uid"}));

    engine::testing::LogCapture log;
    // The handler only starts the timer; the error is logged and the call sent again when the
    // timer runs.
    Failure(0)();
    ASSERT_EQ(link.timers.size(), 1U);
    EXPECT_DOUBLE_EQ(link.timers[0].due, 2.0);
    RunTimersDueBy(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Sending Failed, try again later"));
    ASSERT_EQ(Payloads().size(), 2U) << "sent again while it lasts";
    EXPECT_NE(Payloads()[1]["uid"], Payloads()[0]["uid"]);

    // The call ends at now + 10, so 20 seconds more on the server clock puts it past its end
    // before the next failure.
    link.now += 20;
    Failure(1)();
    RunTimersDueBy(2);
    EXPECT_EQ(Payloads().size(), 2U) << "not once it has ended";

    // Running out of time does not clear the own call, so there is still one to withdraw.
    controller.StopHelpCall();
    ASSERT_EQ(Payloads().size(), 3U);
    EXPECT_EQ(Payloads()[2]["expirationTime"], 0.0);
    EXPECT_FALSE(controller.OwnHelpCall());
    EXPECT_FALSE(Failure(2)) << "a withdrawal is never retried";
    controller.StopHelpCall();
    EXPECT_EQ(Payloads().size(), 3U) << "nothing to withdraw";
}

TEST_F(HelpCallControllerTest, ARetryNeverUndoesALaterWithdrawalOrANewerCall) {
    controller.SendHelpCall("room-x", 3, 2, 11, now + 30, 2, 7, "Me", 1, 0, "", true, 40);
    Failure(0)();
    controller.StopHelpCall();
    RunTimersDueBy(2);
    ASSERT_EQ(Payloads().size(), 2U) << "the withdrawn call is not sent again";
    EXPECT_FALSE(controller.OwnHelpCall());

    controller.SendHelpCall("room-x", 3, 2, 11, now + 30, 2, 7, "Me", 1, 0, "", true, 40);
    Failure(2)();
    const HelpCallPtr newer = controller.SendHelpCall("room-x", 3, 2, 11, now + 60, 2, 7, "Me", 1, 0, "", true, 40);
    // The pending retry belongs to the third post, whose call has been replaced. The four posts
    // are the first call, its withdrawal, the second call and the newer one.
    RunTimersDueBy(2);
    ASSERT_EQ(Payloads().size(), 4U) << "the older call does not replace the newer one";
    EXPECT_EQ(controller.OwnHelpCall(), newer);
}

TEST_F(HelpCallControllerTest, NothingIsSentOrReceivedWhileHelpCallsAreOff) {
    // Turning calls off leaves both channels and makes a send return null before anything is
    // posted.
    controller.SetIsEnabled(false);
    EXPECT_FALSE(controller.SendHelpCall("r", 1, 1, 1, now + 10, 1, 7, "Me", 0, 0, "", false, 0));
    EXPECT_TRUE(link.posted.empty());
    Deliver(Call(9, now + 60), "country", "a");
    EXPECT_TRUE(controller.HelpCalls().empty());
}

TEST_F(HelpCallControllerTest, ACallReadFromAMessageKeepsEveryValueAndOrdersByItsEnd) {
    // The numbers all differ, so two fields read in the wrong order would show up.
    const HelpCall sent("room-y", 4, 3, 12, 777.5, 9, "Nine", 2, 1, 5, "uid-9", true, 300);
    const HelpCall read =
        HelpCallController::GetHelpCallFromBroadcastMessage(Broadcast::BroadcastMessage(sent.ToPayload()));
    EXPECT_EQ(read.ToPayload(), sent.ToPayload());
    // Only the room and player 9 agree here, and that is enough for equality.
    EXPECT_EQ(read, HelpCall("room-y", 0, 0, 0, 0, 9, "", 0, 0, 0, "", false, 0)) << "room and caller";
    // An end of 777.5 against 700 gives -1, so the call that ends later orders first.
    EXPECT_EQ(read.CompareTo(Call(1, 700)), -1);
    EXPECT_EQ(read.CompareTo(Call(1, 800)), 1);
    EXPECT_EQ(read.ToString(),
              "VehicleGroup=3, RoomName=room-y, MapId=4, VehicleId=12ExpirationTime=777.5, PlayerId=9, "
              "Player Nickname=Nine");
}

}  // namespace
}  // namespace HV::HelpCall
