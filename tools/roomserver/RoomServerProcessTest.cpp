#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/rooms/RoomClient.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using engine::rooms::EventData;
using engine::rooms::Player;
using engine::rooms::RoomClient;

// The room server program, started with a free port that it prints, stopped as a service manager stops it.
class RoomServerProcess {
public:
    RoomServerProcess() {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{ROOMSERVER_PROGRAM, "--port", "0"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        started_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        char c = 0;
        pollfd readable{out[0], POLLIN, 0};
        while (started_ && line.size() < 8 && poll(&readable, 1, 5000) > 0 && read(out[0], &c, 1) == 1 &&
               c != '\n')
            line += c;
        close(out[0]);
        port_ = line;
    }

    ~RoomServerProcess() {
        if (started_ && !stopped_)
            Stop();
    }

    std::string Address() const { return "127.0.0.1:" + port_; }
    bool Started() const { return started_ && !port_.empty(); }

    // The exit status, or -1 when it outlived five seconds (and was killed).
    int Stop() {
        stopped_ = true;
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            usleep(10'000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        return -1;
    }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    bool stopped_ = false;
    std::string port_;
};

void Service(RoomClient& client) {
    client.WaitForServer(5s);
    client.Service();
}

TEST(RoomServerProgram, ClientsMeetInOneRoomAndSeeWhatEachOtherSpawns) {
    RoomServerProcess server;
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

}  // namespace
