/*
 * Runs one NetworkRoomServer from the command line until a signal stops it. Each option's callback
 * checks its text and writes into one Options value while cli::Read parses; limits that depend on
 * two options are checked afterwards, then the server starts and its port goes to standard output.
 * From there main calls Service in a loop, and the signal handler talks to that loop through a
 * single flag. The exit code is 2 for too many clients a thread, 1 for a failed start and 0 after
 * a stop.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "engine/rooms/NetworkRoomServer.h"
#include "tools/cli/CommandLine.h"

namespace {

// Set by the signal handler and read by main's loop. The volatile sig_atomic_t type is what the
// language lets a handler write, and it keeps the loop from caching the value.
volatile std::sig_atomic_t stopRequested = 0;

// The clients one thread's network host takes, besides the few it keeps for refusing those beyond.
constexpr std::size_t HostPeers =
    engine::rooms::NetworkRoomServer::MaxPeerSlots - engine::rooms::NetworkRoomServer::RefusalSlots;

void RequestStop(int) {
    stopRequested = 1;
}

// The whole text must be the number: "50x" leaves characters over, while "", " 5" and "+5" do not
// parse at all. A value too large for long comes back as an error, not as a wrapped number.
std::optional<long> Number(std::string_view text, long min, long max) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// A whole-number option from `min` to `max`, taken by `take`.
void AddNumber(CLI::App& app, const std::string& name, const std::string& value, const std::string& help,
               long min, long max, std::function<void(long)> take) {
    // The callback runs later, inside cli::Read, when AddNumber has long returned, so it captures
    // its parameters by copy; references would dangle.
    app.add_option_function<std::string>(
           name,
           [=](const std::string& text) {
               const std::optional<long> value = Number(text, min, max);
               // The dereference below relies on cli::Refuse not returning, since value is empty
               // in this branch.
               if (!value)
                   cli::Refuse(name,
                               "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
                               text);
               take(*value);
           },
           help)
        ->type_name(value);
}

}  // namespace

int main(int argc, char** argv) {
    using engine::rooms::NetworkRoomServer;
    NetworkRoomServer::Options options;
    CLI::App app{"The room server: serves the rooms of the multiplayer service over UDP and prints its port.",
                 "roomserver"};
    // The range 0 to 65535 is what makes the narrowing to uint16_t lossless.
    AddNumber(app, "--port", "N",
              "UDP port to listen on; 0 (the default) picks a free one. The port is printed.", 0, 65535,
              [&](long port) { options.port = static_cast<std::uint16_t>(port); });
    app.add_option_function<std::string>(
           "--region",
           [&](const std::string& text) {
               const std::optional<engine::rooms::RegionCode> region =
                   engine::EnumParse<engine::rooms::RegionCode>(text);
               if (!region)
                   cli::Refuse("--region", "eu, us, usw, asia, jp, au, sa, kr, in or ru", text);
               options.region = *region;
           },
           "the region this server names itself (eu, us, usw, asia, jp, au, sa, kr, in, ru)")
        ->type_name("CODE");
    AddNumber(app, "--timeout-ms", "MS", "a client silent this long is dropped (default 5000)", 100, 600'000,
              [&](long ms) { options.peerTimeout = std::chrono::milliseconds(ms); });
    // This is the ceiling for the largest thread count. The tighter one for the count actually
    // chosen has to wait until parsing is over, because --threads may follow --max-peers.
    constexpr auto most = static_cast<long>(HostPeers * NetworkRoomServer::MaxThreads);
    AddNumber(app, "--max-peers", "N", "clients connected at once, at most 4031 a thread (default 1024)", 1,
              most, [&](long peers) { options.maxPeers = static_cast<std::size_t>(peers); });
    AddNumber(app, "--max-per-address", "N", "clients of one address connected at once (default 64)", 1, most,
              [&](long peers) { options.maxPerAddress = static_cast<std::size_t>(peers); });
    AddNumber(app, "--threads", "N", "threads serving the port, 1 to 64 (default 1)", 1,
              static_cast<long>(NetworkRoomServer::MaxThreads),
              [&](long threads) { options.threads = static_cast<std::size_t>(threads); });
    if (const std::optional<int> exit = cli::Read(app, {argv + 1, argv + argc}, std::cout, std::cerr))
        return *exit;

    // With the 4031 clients a thread of the help text, --max-peers 5000 is refused for one thread
    // but passes with --threads 2, where the bound is 8062.
    if (options.maxPeers > HostPeers * options.threads ||
        options.maxPerAddress > HostPeers * options.threads) {
        std::cerr << "roomserver: at most " << HostPeers << " clients a thread (see --help)\n";
        return 2;
    }

    std::string error;
    std::unique_ptr<engine::rooms::NetworkRoomServer> server =
        engine::rooms::NetworkRoomServer::Start(options, error);
    if (server == nullptr) {
        std::cerr << "roomserver: " << error << "\n";
        return 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Printed after Start, which is when a port asked for as 0 is known, and after the handlers
    // are set, so a parent that signals on seeing the port gets the orderly exit. std::endl
    // flushes, which matters when the output is a pipe.
    std::cout << server->Port() << std::endl;
    while (stopRequested == 0)
        server->Service(std::chrono::milliseconds(50));
    return 0;
}
