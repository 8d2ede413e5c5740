/*
 * Runs clients against a room server on four threads and checks that its hosts act as one: a room
 * spans them, the bounds on peers count over them, and pings are answered whichever host they
 * reach. Those tests start their server through ThreadedServer, and the first uses Settle to bring
 * its clients to a known state between steps. Waits have a time limit, so a silent server fails a
 * test rather than hanging it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/rooms/NetworkRoomServer.h"
#include "engine/rooms/RegionPinger.h"
#include "engine/rooms/RoomClient.h"

namespace engine::rooms {
namespace {

using namespace std::chrono_literals;

// Each client's address lands on one of the hosts; with this many, the chance that all land on one of four
// is below one in a billion.
constexpr int Crowd = 16;

// Whatever the options say, the server gets four threads. A failed start is reported here and
// gives null, so callers must still stop with an ASSERT.
std::unique_ptr<RoomServerThread> ThreadedServer(NetworkRoomServer::Options options = {}) {
    options.threads = 4;
    std::string error;
    auto started = NetworkRoomServer::Start(options, error);
    EXPECT_NE(started, nullptr) << error;
    return started != nullptr ? std::make_unique<RoomServerThread>(std::move(started)) : nullptr;
}

// Kept on the heap by the tests, as the handlers hold a reference to it that must stay valid when
// its owner is moved into the vector.
struct Member {
    RoomClient client;
    std::vector<int> heardFrom;
    std::vector<DisconnectCause> told;
};

// Everyone's last request acted on, then what the server sent each taken in.
void Settle(std::vector<std::unique_ptr<Member>>& members) {
    // With a single pass, the first member would take in its messages before the last one's
    // request was acted on.
    for (auto& member : members)
        ASSERT_TRUE(member->client.WaitForServer(5s));
    for (auto& member : members) {
        ASSERT_TRUE(member->client.WaitForServer(5s));
        member->client.Service();
    }
}

TEST(NetworkRoomServerThreads, ClientsOnEveryHostMeetInOneRoomHearEachOtherAndAreClosedByTheirMaster) {
    std::unique_ptr<RoomServerThread> server = ThreadedServer();
    ASSERT_NE(server, nullptr);
    std::vector<std::unique_ptr<Member>> members;
    for (int i = 0; i < Crowd; ++i) {
        auto member = std::make_unique<Member>();
        Member& self = *member;
        self.client.OnEvent().Add([&self](const EventData& e) { self.heardFrom.push_back(e.Sender); });
        self.client.OnDisconnected().Add([&self](DisconnectCause cause) { self.told.push_back(cause); });
        ASSERT_TRUE(self.client.Connect("app", "1", server->Address()));
        ASSERT_TRUE(self.client.JoinOrCreateRoom("battle"));
        // Waiting out each join keeps the actors' numbers in step with the loop: members[i] is
        // actor i + 1.
        ASSERT_TRUE(self.client.WaitForServer(5s));
        members.push_back(std::move(member));
    }
    Settle(members);
    for (auto& member : members) {
        ASSERT_TRUE(member->client.InRoom());
        EXPECT_EQ(member->client.CurrentRoom()->PlayerCount(), Crowd);
        ASSERT_TRUE(member->client.RaiseEvent(1, "hello"));
    }
    Settle(members);
    for (int i = 0; i < Crowd; ++i) {
        SCOPED_TRACE(i);
        std::vector<int> others;
        // members[2], for one, must hear 1, 2, 4 and so on to 16, each once and never itself; the
        // order between senders is left open, hence the sort.
        for (int actor = 1; actor <= Crowd; ++actor) {
            if (actor != i + 1)
                others.push_back(actor);
        }
        std::sort(members[i]->heardFrom.begin(), members[i]->heardFrom.end());
        EXPECT_EQ(members[i]->heardFrom, others);
    }

    for (int actor = 2; actor <= Crowd; ++actor)
        ASSERT_TRUE(members[0]->client.CloseConnection(actor));
    ASSERT_TRUE(members[0]->client.WaitForServer(5s));
    auto end = std::chrono::steady_clock::now() + 5s;
    auto allTold = [&members] {
        return std::all_of(members.begin() + 1, members.end(), [](auto& m) { return !m->told.empty(); });
    };
    // The closed members made no request whose answer could be awaited, so they are polled until
    // each has been told or 5 seconds are up.
    while (!allTold() && std::chrono::steady_clock::now() < end) {
        for (auto& member : members) {
            member->client.WaitForServer(10ms);
            member->client.Service();
        }
    }
    for (int i = 1; i < Crowd; ++i)
        EXPECT_EQ(members[i]->told, std::vector<DisconnectCause>{DisconnectCause::ClosedByMaster}) << i;
    EXPECT_EQ(members[0]->client.CurrentRoom()->PlayerCount(), 1);
}

TEST(NetworkRoomServerThreads, ThePeerBoundsHoldOverAllHosts) {
    struct Case {
        const char* name;
        std::size_t maxPeers;
        std::size_t maxPerAddress;
        DisconnectCause cause;
    };
    // One bound is 3 and the other 64, well above the 16 clients, so the cause shows which bound
    // was met.
    const Case cases[] = {
        {"peers in all", 3, 64, DisconnectCause::ServerFull},
        {"peers of one address", 64, 3, DisconnectCause::TooManyConnections},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NetworkRoomServer::Options options;
        options.maxPeers = test.maxPeers;
        options.maxPerAddress = test.maxPerAddress;
        std::unique_ptr<RoomServerThread> server = ThreadedServer(options);
        ASSERT_NE(server, nullptr);
        std::vector<std::unique_ptr<Member>> members;
        for (int i = 0; i < Crowd; ++i) {
            auto member = std::make_unique<Member>();
            Member& self = *member;
            self.client.OnFailedToConnect().Add(
                [&self](DisconnectCause cause) { self.told.push_back(cause); });
            ASSERT_TRUE(self.client.Connect("app", "1", server->Address()));
            bool admitted = self.client.WaitForServer(5s);
            self.client.Service();
            // Were the bound kept by each of the four hosts alone, up to 12 clients could get in
            // rather than 3.
            EXPECT_EQ(admitted, i < 3) << i;
            EXPECT_EQ(self.told,
                      admitted ? std::vector<DisconnectCause>{} : std::vector<DisconnectCause>{test.cause})
                << i;
            // Kept alive, so the admitted clients go on holding their places while the rest try.
            members.push_back(std::move(member));
        }
    }
}

TEST(NetworkRoomServerThreads, EveryHostAnswersPings) {
    std::unique_ptr<RoomServerThread> server = ThreadedServer();
    ASSERT_NE(server, nullptr);
    for (int i = 0; i < Crowd; ++i) {
        SCOPED_TRACE(i);
        NetworkRegionPinger pinger(server->Address());
        pinger.PingSocket(RegionCode::Eu);
        auto end = std::chrono::steady_clock::now() + 5s;
        // A ping left unanswered ends this wait after 5 seconds and fails the check below.
        while (!pinger.Done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(pinger.LastPing(RegionCode::Eu));
    }
}

TEST(NetworkRoomServerThreads, StartsWithOneToMostThreadsOnly) {
    // The values just outside the range at either end; each must give no server and say why.
    for (std::size_t threads : {std::size_t{0}, NetworkRoomServer::MaxThreads + 1}) {
        NetworkRoomServer::Options options;
        options.threads = threads;
        std::string error;
        EXPECT_EQ(NetworkRoomServer::Start(options, error), nullptr);
        EXPECT_NE(error, "");
    }
}

}  // namespace
}  // namespace engine::rooms
