/*
 * Runs the game server as a child process and talks to it over loopback HTTP, to check that saves
 * survive a SIGKILL and that a busy port is refused. ServerProcess starts a server that keeps
 * running and learns its port from the first line it prints; RunToEnd is for a run expected to
 * exit, and collects its error text and exit code. Post signs and sends the form bodies that Save
 * builds, and StoredProfile reads a player back through the same save path. The first test needs
 * the old process reaped before a second server opens the same folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/TempFolder.h"
#include "tools/gameserver/Signature.h"

namespace {

using Json = nlohmann::ordered_json;

// Reaches the server through its environment and signs the requests in Post, so both sides hold
// the same secret.
constexpr const char* key = "process-test-key";
// Stamps beyond any clock, so that each save of a device follows the one before.
constexpr std::int64_t firstStamp = 4'000'000'000;

// The server program on a data folder, killed when the test ends.
class ServerProcess {
public:
    // Any failure to start leaves the port at 0, so a test has to assert a port above 0 before it
    // sends requests.
    explicit ServerProcess(const std::filesystem::path& data) {
        int out[2];
        if (::pipe(out) != 0)
            return;
        // Made before the fork: the child of a threaded process only duplicates descriptors and executes.
        const std::string folder = data.string();
        const std::string keyVariable = std::string("DEEPREIGN_AUTH_KEY=") + key;
        // This is the child's whole environment: it inherits none of the test's own variables.
        char* const environment[] = {const_cast<char*>(keyVariable.c_str()), nullptr};
        // The descriptor itself closes on exec, but the copy dup2 makes does not carry that flag
        // and stays open as stderr.
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            ::execle(DEEPREIGN_GAMESERVER_PROGRAM, DEEPREIGN_GAMESERVER_PROGRAM, "--data", folder.c_str(),
                     static_cast<char*>(nullptr), environment);
            ::_exit(127);
        }
        ::close(quiet);
        ::close(out[1]);
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The line may arrive in pieces, so reading goes on until its newline. The short poll lets
        // the deadline be checked while the server is silent, and end of file means nothing more
        // will come.
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd readable{out[0], POLLIN, 0};
            if (::poll(&readable, 1, 100) <= 0)
                continue;
            char buffer[64];
            const ssize_t got = ::read(out[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            line.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(out[0]);
        // Conversion stops at the newline, so "40123\n" gives 40123; an empty line gives 0.
        port_ = std::atoi(line.c_str());
    }
    ~ServerProcess() { Kill(SIGKILL); }

    int Port() const { return port_; }
    // Returns once the process has been reaped, so its port and files are released by then.
    // Clearing the pid makes the destructor's later call do nothing, rather than signal a process
    // that has since taken the same id.
    void Kill(int signal) {
        if (pid_ <= 0)
            return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

struct Finished {
    // -1 when it was still running after ten seconds (and was killed).
    int exitCode = -1;
    std::string errors;
};

// The program run to its end on a data folder with `args` after it.
Finished RunToEnd(const std::filesystem::path& data, const std::vector<std::string>& args) {
    Finished finished;
    int err[2];
    if (::pipe(err) != 0)
        return finished;
    std::vector<std::string> words{DEEPREIGN_GAMESERVER_PROGRAM, "--data", data.string()};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of `words`, which must not change or go away before the
    // exec. The null added last marks the end of the list.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string keyVariable = std::string("DEEPREIGN_AUTH_KEY=") + key;
    char* const environment[] = {const_cast<char*>(keyVariable.c_str()), nullptr};
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::execve(argv[0], argv.data(), environment);
        ::_exit(127);
    }
    ::close(quiet);
    ::close(err[1]);
    // One deadline covers both loops. Errors are drained before waiting, since a child blocked on
    // a full pipe would never exit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        pollfd readable{err[0], POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = ::read(err[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        finished.errors.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(err[0]);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // A child ended by a signal has no exit code and is reported as -1 too.
            finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return finished;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return finished;
}

// The reply's JSON; null when none came.
Json Post(int port, const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(5));
    // The signature covers the exact bytes sent, so the body must be fully encoded before it gets
    // here.
    const httplib::Headers headers{{"X-SIGNATURE", gameserver::Sha512Hex(key + body)}};
    auto result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
    // A body that is not JSON gives a discarded value instead of an exception; it is not an object
    // and fails the callers' checks.
    return result ? Json::parse(result->body, nullptr, false) : Json();
}

std::string Save(const std::string& device, const Json& document, std::int64_t stamp, std::int64_t last,
                 int requestNum) {
    // Only the document is percent-encoded, as JSON may hold characters that would split the form;
    // a device name must need no encoding, like "dev-3".
    return "data=" + httplib::detail::encode_query_param(document.dump()) +
           "&timestamp=" + std::to_string(stamp) + "&lastTimestamp=" + std::to_string(last) +
           "&device=" + device + "&requestNum=" + std::to_string(requestNum);
}

// Save number n of a device: its members all tell n, so a profile mixed of two saves shows.
Json Document(int n) {
    // The letter repeats every 26 saves (1 and 27 both give 'b'), so the two numbers are needed to
    // tell those apart.
    return Json{{"LaunchesCount", n},
                {"TutorialIndex", n},
                {"OverallBattleStatisticsJson", std::string(100'000, static_cast<char>('a' + n % 26))}};
}

// The stored profile, answered to a save whose copy is older than any.
Json StoredProfile(int port, const std::string& device) {
    return Post(port, "/player/save", Save(device, Json::object(), 1, 0, 1)).value("profile", Json());
}

TEST(GameServerProcessTest, AServerKilledAmidSavesRestartsWithEveryProfileWhole) {
    engine::testing::TempFolder folder{"gameserver-kill"};
    const auto data = folder.path() / "data";
    // Kept under GameServer::newPlayersAtOnce, 20, because these new players all come from one
    // address in a burst.
    constexpr int devices = 16;
    // Each thread writes its own element, and they are read after the joins, so no lock is needed.
    std::vector<int> acknowledged(devices, 0);
    {
        ServerProcess server(data);
        ASSERT_GT(server.Port(), 0);
        std::vector<std::int64_t> stamps;
        for (int d = 0; d < devices; ++d) {
            const Json profile = StoredProfile(server.Port(), "dev-" + std::to_string(d));
            ASSERT_TRUE(profile.is_object()) << profile;
            stamps.push_back(profile["timestamp"].get<std::int64_t>());
        }
        std::atomic<int> saves{0};
        std::vector<std::thread> clients;
        for (int d = 0; d < devices; ++d)
            clients.emplace_back([&, d] {
                // Each save names the stamp of the one before: save 1 quotes the server's own
                // stamp, and save 2 quotes 4000000001. Request numbers start at 2, since
                // StoredProfile used 1.
                std::int64_t last = stamps[static_cast<std::size_t>(d)];
                for (int n = 1; n < 10'000; ++n) {
                    const Json reply =
                        Post(server.Port(), "/player/save",
                             Save("dev-" + std::to_string(d), Document(n), firstStamp + n, last, n + 1));
                    // Once the server is killed the post brings no reply, which ends the thread
                    // with its last confirmed number kept.
                    if (reply != Json{{"status", 1}})
                        return;
                    acknowledged[static_cast<std::size_t>(d)] = n;
                    last = firstStamp + n;
                    ++saves;
                }
            });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (saves < 100 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        // Killed before the joins, so saves are still under way and the clients stop early.
        server.Kill(SIGKILL);
        for (std::thread& client : clients)
            client.join();
        // Checked after the joins: leaving the test with a thread still joinable would terminate
        // the program.
        ASSERT_GE(saves, 100);
    }

    ServerProcess again(data);
    ASSERT_GT(again.Port(), 0) << "the killed server's folder starts again";
    for (int d = 0; d < devices; ++d) {
        SCOPED_TRACE(d);
        const Json profile = StoredProfile(again.Port(), "dev-" + std::to_string(d));
        ASSERT_TRUE(profile.is_object()) << profile;
        const Json& stored = profile["data"];
        const int n = stored.value("LaunchesCount", 0);
        // The stored number may be higher than the confirmed one: a save can be written and the
        // server killed before its reply arrives, say 7 stored with 6 confirmed.
        EXPECT_GE(n, acknowledged[static_cast<std::size_t>(d)]) << "every acknowledged save is kept";
        if (n > 0) {
            EXPECT_EQ(stored["TutorialIndex"], n);
            EXPECT_EQ(stored["OverallBattleStatisticsJson"], Document(n)["OverallBattleStatisticsJson"]);
            EXPECT_EQ(profile["timestamp"], firstStamp + n);
        }
    }
}

TEST(GameServerProcessTest, ASecondServerOnAPortInUseIsRefusedAndTheFirstKeepsItsPlayers) {
    engine::testing::TempFolder folder{"gameserver-busy"};
    ServerProcess first(folder.path() / "first");
    ASSERT_GT(first.Port(), 0);
    const std::string port = std::to_string(first.Port());
    // The folder differs from the first server's, so the port is the one thing they contend for.
    const Finished second = RunToEnd(folder.path() / "second", {"--port", port});
    EXPECT_EQ(second.exitCode, 1);
    // Compares the end alone, so earlier lines on the error stream do not matter.
    EXPECT_TRUE(second.errors.ends_with("gameserver: port " + port + " is in use\n")) << second.errors;
    for (int d = 0; d < 8; ++d)
        EXPECT_TRUE(StoredProfile(first.Port(), "dev-" + std::to_string(d)).is_object()) << d;
}

}  // namespace
