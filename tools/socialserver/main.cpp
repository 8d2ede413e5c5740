/*
 * Command-line front end of SocialServer. Options are parsed straight into a ServerOptions, the
 * stop signals are blocked, and the server is started on its own threads while the main thread
 * sleeps in sigwait. SIGINT or SIGTERM wakes it, and the server is stopped before the program
 * exits with 0. Standard output carries the port for a calling program; messages for people go to
 * standard error.
 */
#include <signal.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "tools/cli/CommandLine.h"
#include "tools/socialserver/SocialServer.h"

int main(int argc, char** argv) {
    socialserver::ServerOptions options;
    CLI::App app{
        "Serves the social networks' stand-in (VK's REST methods, OK's REST methods, the Graph paths, the\n"
        "users' pictures, logins and token checks) and prints the port it listens on as the first line\n"
        "of its output.",
        "socialserver"};
    app.footer("The users, friendships and groups are read from SEED (content/social/network.json by\n"
               "default), the pictures NETWORK_ID.png from AVATARS (content/social/avatars).");
    // Each option's callback both stores the value and returns whether it is acceptable, so the
    // target field is written even when the check fails.
    cli::Add(app, "--port", "N", "the port to listen on; 0 (the default) takes a free one",
             "a number from 0 to 65535", [&](const std::string& text) {
                 return cli::ParseWhole(text, options.port) && options.port >= 0 && options.port <= 65535;
             });
    cli::Add(app, "--host", "ADDR", "the address to listen on (default 127.0.0.1)", "an address",
             [&](const std::string& text) {
                 options.host = text;
                 return !text.empty();
             });
    cli::Add(app, "--seed", "SEED", "the users, friendships and groups", "a readable file",
             [&](const std::string& text) {
                 options.seedFile = text;
                 return std::filesystem::is_regular_file(text);
             });
    cli::Add(app, "--avatars", "AVATARS", "the folder of the users' pictures", "a folder that exists",
             [&](const std::string& text) {
                 options.avatarsDir = text;
                 return std::filesystem::is_directory(text);
             });
    cli::Add(app, "--token-seconds", "S", "how long an access token lasts (a day by default)",
             "a number of seconds from 1 to 31622400", [&](const std::string& text) {
                 // The upper bound is 366 days: 366 * 86400 = 31622400.
                 return cli::ParseWhole(text, options.tokenSeconds) && options.tokenSeconds >= 1 &&
                        options.tokenSeconds <= 31'622'400;
             });
    if (const std::optional<int> exit = cli::Read(app, {argv + 1, argv + argc}, std::cout, std::cerr))
        return *exit;

    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this must precede Start. A
    // signal that arrives during startup stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    socialserver::SocialServer server(options);
    std::string error;
    if (!server.Start(error)) {
        std::cerr << "socialserver: " << error << "\n";
        return 1;
    }
    // Printed only after Start succeeded, so a caller that reads a number can connect at once.
    // `std::endl` flushes, without which the line could sit in the buffer while the main thread
    // waits.
    std::cout << server.Port() << std::endl;
    std::cerr << "socialserver: " << server.Network().UserCount() << " users on " << server.Url() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
