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

TEST(RoomServerProgram, ASecondServerOnAPortInUseIsRefusedWhateverEitherServersThreads) {
    for (const char* firstThreads : {"1", "4"}) {
        RoomServerProcess first({"--threads", firstThreads});
        ASSERT_TRUE(first.Started());
        const std::string port = std::to_string(first.Port());
        for (const char* secondThreads : {"1", "4"}) {
            SCOPED_TRACE(std::string(firstThreads) + " threads, then " + secondThreads);
            const RoomServerProcess::Finished second =
                RoomServerProcess::Run({"--port", port, "--threads", secondThreads});
            EXPECT_EQ(second.exitCode, 1);
            EXPECT_EQ(second.errors, "roomserver: port " + port + " is in use\n");
        }
        RoomClient client;
        ASSERT_TRUE(client.Connect("app", "1", first.Address()));
        ASSERT_TRUE(client.JoinOrCreateRoom("battle"));
        Service(client);
        EXPECT_TRUE(client.InRoom()) << "the first server still serves its port";
        EXPECT_EQ(first.Stop(), 0);
    }
}

}  // namespace
