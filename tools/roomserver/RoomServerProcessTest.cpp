#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/rooms/RoomClient.h"
#include "tools/roomserver/RoomServerProcess.h"

namespace {

using namespace std::chrono_literals;
using engine::rooms::EventData;
using engine::rooms::Player;
using engine::rooms::RoomClient;
using roomserver::testing::RoomServerProcess;

void Service(RoomClient& client) {
    client.WaitForServer(5s);
    client.Service();
}

TEST(RoomServerProgram, ClientsMeetInOneRoomAndSeeWhatEachOtherSpawns) {
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--threads", "4"}}) {
        SCOPED_TRACE(options.empty() ? "one thread" : "four threads");
        RoomServerProcess server(options);
        ASSERT_TRUE(server.Started());
        RoomClient ann, bob;
        std::vector<std::string> annSaw, bobSaw;
        ann.OnEvent().Add([&](const EventData& e) { annSaw.push_back(e.Content.AsString()); });
        bob.OnEvent().Add([&](const EventData& e) { bobSaw.push_back(e.Content.AsString()); });
        ann.SetNickName("Ann");
        bob.SetNickName("Bob");
        for (RoomClient* client : {&ann, &bob}) {
            ASSERT_TRUE(client->Connect("app", "1", server.Address()));
            ASSERT_TRUE(client->JoinOrCreateRoom("battle"));
            Service(*client);
            ASSERT_TRUE(client->InRoom());
        }
        const engine::rooms::RaiseEventOptions buffered{
            engine::rooms::ReceiverGroup::All, {}, engine::rooms::EventCaching::AddToRoomCache};
        ASSERT_TRUE(ann.RaiseEvent(1, "Vehicle_1", buffered));
        ASSERT_TRUE(ann.WaitForServer(5s));
        ASSERT_TRUE(bob.RaiseEvent(1, "Vehicle_2", buffered));
        Service(ann);
        Service(bob);
        Service(ann);

        EXPECT_EQ(ann.CurrentRoom()->PlayerCount(), 2);
        EXPECT_EQ(bob.CurrentRoom()->GetPlayer(1)->NickName(), "Ann");
        EXPECT_EQ(annSaw, (std::vector<std::string>{"Vehicle_1", "Vehicle_2"}));
        EXPECT_EQ(bobSaw, (std::vector<std::string>{"Vehicle_1", "Vehicle_2"}));
        EXPECT_EQ(server.Stop(), 0);
    }
}

}  // namespace
