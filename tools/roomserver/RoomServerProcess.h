#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace roomserver::testing {

// The room server program, started with a free port that it prints and the options given, stopped as a
// service manager stops it.
class RoomServerProcess {
public:
    explicit RoomServerProcess(std::vector<std::string> options = {}) {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{ROOMSERVER_PROGRAM, "--port", "0"};
        args.insert(args.end(), options.begin(), options.end());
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
    std::uint16_t Port() const { return static_cast<std::uint16_t>(std::stoi(port_)); }
    bool Started() const { return started_ && !port_.empty(); }

    // The memory the program holds, in kilobytes; 0 when it cannot be read.
    long ResidentKilobytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string key;
        long value = 0;
        while (status >> key) {
            if (key == "VmRSS:" && status >> value)
                return value;
        }
        return 0;
    }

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

    struct Finished {
        // -1 when it was still running after five seconds (and was killed).
        int exitCode = -1;
        std::string errors;
    };

    // The program run to its end with `args`.
    static Finished Run(std::vector<std::string> args) {
        Finished finished;
        int err[2];
        if (pipe(err) != 0)
            return finished;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        args.insert(args.begin(), ROOMSERVER_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(err[1]);
        char buffer[256];
        pollfd readable{err[0], POLLIN, 0};
        ssize_t got = 0;
        while (started && poll(&readable, 1, 5000) > 0 && (got = read(err[0], buffer, sizeof buffer)) > 0)
            finished.errors.append(buffer, static_cast<std::size_t>(got));
        close(err[0]);
        int status = 0;
        if (!started)
            return finished;
        for (int i = 0; i < 500; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return finished;
            }
            usleep(10'000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return finished;
    }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    bool stopped_ = false;
    std::string port_;
};

}  // namespace roomserver::testing
