/*
 * Puts two clients in one room and makes the second's event handler overrun a frame, then checks
 * that its servicing logs one warning naming the message that took longest.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/testing/LogCapture.h"

namespace engine::rooms {
namespace {

using namespace std::chrono_literals;

TEST(RoomFrameStall, AServicingThatHoldsTheFrameNamesItsSlowestMessage) {
    RoomServer server;
    RoomClient ann, bob;
    for (RoomClient* client : {&ann, &bob}) {
        // Ann goes first and so creates the room as actor 1, the number expected in the warning.
        ASSERT_TRUE(client->Connect("app", "1.0", server));
        ASSERT_TRUE(client->JoinOrCreateRoom("arena"));
        client->Service();
    }
    ann.Service();
    // The bound is of wall time, so the handler really holds the frame, as a costly message would.
    bob.OnEvent().Add([](const EventData& event) {
        if (event.Code != 9)
            return;
        const auto until = std::chrono::steady_clock::now() + 80ms;
        while (std::chrono::steady_clock::now() < until) {
        }
    });
    ASSERT_TRUE(ann.RaiseEvent(8, "quick"));
    ASSERT_TRUE(ann.RaiseEvent(9, "slow"));
    // Capturing starts after the setup, so only warnings from Bob's servicing are counted. That
    // one call handles both events, and it has to pick 9 over 8.
    engine::testing::LogCapture log;
    bob.Service();

    ASSERT_EQ(log.Count(LogType::Warning), 1) << log.Text();
    const std::string& line = log.Lines()[0].message;
    EXPECT_TRUE(line.starts_with("Room: servicing held the frame for ")) << line;
    EXPECT_NE(line.find(" ms; the slowest message: Event 9 from actor 1, "), std::string::npos) << line;
}

}  // namespace
}  // namespace engine::rooms
