/*
 * Runs the game server as a process: reads the command line and the key file, starts the server,
 * prints its port and waits for SIGINT or SIGTERM to stop it. The exit code is 2 without a key, 1
 * when the start fails and 0 after a stop.
 */
#include <signal.h>

#include <iostream>

#include "tools/gameserver/CommandLine.h"
#include "tools/gameserver/GameServer.h"
#include "tools/socialserver/SocialClient.h"

int main(int argc, char** argv) {
    gameserver::CommandLine line;
    // A value here means the run is over already, and it is the exit code.
    if (const std::optional<int> exit =
            gameserver::ParseCommandLine({argv + 1, argv + argc}, line, std::cout, std::cerr))
        return *exit;
    std::string error;
    std::optional<std::string> key = gameserver::ReadAuthKey(line.authKeyFile, error);
    if (!key) {
        std::cerr << "gameserver: " << error << "\n";
        return 2;
    }

    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    gameserver::ServerOptions options = line.options;
    options.authKey = std::move(*key);
    options.log = [](const std::string& message) { std::cerr << "gameserver: " << message << std::endl; };
    if (!options.socialServer.empty())
        options.verifySocialToken = socialserver::TokenVerifier(options.socialServer);
    gameserver::GameServer server(std::move(options));
    if (line.fault)
        server.SetFault(*line.fault);
    if (!server.Start(error)) {
        std::cerr << "gameserver: " << error << "\n";
        return 1;
    }
    // Printed only once the start has succeeded, and flushed at once, so whoever launched the
    // process can wait for this line.
    std::cout << server.Port() << std::endl;

    int received = 0;
    // Threads inherit the blocked mask, so a signal that arrives during the start stays pending
    // until it is taken here.
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
