#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "engine/rooms/NetworkRoomServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

// The clients one thread's network host takes, besides the few it keeps for refusing those beyond.
constexpr std::size_t HostPeers =
    engine::rooms::NetworkRoomServer::MaxPeerSlots - engine::rooms::NetworkRoomServer::RefusalSlots;

void RequestStop(int) {
    stopRequested = 1;
}

constexpr const char* usage =
    "usage: roomserver [--port N] [--region CODE] [--timeout-ms MS] [--max-peers N] [--max-per-address N]\n"
    "                  [--threads N]\n"
    "  --port N            UDP port to listen on; 0 (the default) picks a free one. The port is printed.\n"
    "  --region CODE       the region this server names itself (eu, us, usw, asia, jp, au, sa, kr, in, ru)\n"
    "  --timeout-ms MS     a client silent this long is dropped (default 5000)\n"
    "  --max-peers N       clients connected at once, at most 4031 a thread (default 1024)\n"
    "  --max-per-address N clients of one address connected at once (default 64)\n"
    "  --threads N         threads serving the port, 1 to 64 (default 1)\n";

std::optional<long> Number(std::string_view text, long min, long max) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    engine::rooms::NetworkRoomServer::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") {
            std::cout << usage;
            return 0;
        }
        if (i + 1 >= argc) {
            std::cerr << "roomserver: " << arg << " needs a value\n" << usage;
            return 2;
        }
        std::string_view value = argv[++i];
        if (arg == "--port") {
            std::optional<long> port = Number(value, 0, 65535);
            if (!port) {
                std::cerr << "roomserver: bad port \"" << value << "\"\n";
                return 2;
            }
            options.port = static_cast<std::uint16_t>(*port);
        } else if (arg == "--region") {
            std::optional<engine::rooms::RegionCode> region =
                engine::EnumParse<engine::rooms::RegionCode>(value);
            if (!region) {
                std::cerr << "roomserver: unknown region \"" << value << "\"\n";
                return 2;
            }
            options.region = *region;
        } else if (arg == "--timeout-ms") {
            std::optional<long> ms = Number(value, 100, 600'000);
            if (!ms) {
                std::cerr << "roomserver: bad timeout \"" << value << "\"\n";
                return 2;
            }
            options.peerTimeout = std::chrono::milliseconds(*ms);
        } else if (arg == "--max-peers" || arg == "--max-per-address") {
            constexpr auto most = static_cast<long>(HostPeers * engine::rooms::NetworkRoomServer::MaxThreads);
            std::optional<long> peers = Number(value, 1, most);
            if (!peers) {
                std::cerr << "roomserver: bad " << arg.substr(2) << " \"" << value << "\"\n";
                return 2;
            }
            (arg == "--max-peers" ? options.maxPeers : options.maxPerAddress) =
                static_cast<std::size_t>(*peers);
        } else if (arg == "--threads") {
            std::optional<long> threads =
                Number(value, 1, static_cast<long>(engine::rooms::NetworkRoomServer::MaxThreads));
            if (!threads) {
                std::cerr << "roomserver: bad threads \"" << value << "\"\n";
                return 2;
            }
            options.threads = static_cast<std::size_t>(*threads);
        } else {
            std::cerr << "roomserver: unknown option " << arg << "\n" << usage;
            return 2;
        }
    }

    if (options.maxPeers > HostPeers * options.threads ||
        options.maxPerAddress > HostPeers * options.threads) {
        std::cerr << "roomserver: at most " << HostPeers << " clients a thread\n";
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
    std::cout << server->Port() << std::endl;
    while (stopRequested == 0)
        server->Service(std::chrono::milliseconds(50));
    return 0;
}
