#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine::rooms {

// The network transport's channels and its datagrams outside the connection protocol.
namespace net {

constexpr std::uint8_t ReliableChannel = 0;
constexpr std::uint8_t SequencedChannel = 1;
constexpr std::size_t ChannelCount = 2;

// Why the server ended a connection, as the disconnect's data; a timeout carries none.
constexpr std::uint32_t DropMalformed = 1;
constexpr std::uint32_t DropShutdown = 2;
constexpr std::uint32_t DropClosedByMaster = 3;
constexpr std::uint32_t DropServerFull = 4;
constexpr std::uint32_t DropTooManyFromAddress = 5;

// A region ping: the magic, then 8 bytes the server sends back after its magic and its region's byte.
constexpr std::array<std::uint8_t, 8> PingMagic{0xD7, 'r', 'o', 'o', 'm', 'p', 'i', 'n'};
constexpr std::array<std::uint8_t, 8> PongMagic{0xD7, 'r', 'o', 'o', 'm', 'p', 'o', 'n'};
constexpr std::size_t PingSize = PingMagic.size() + 8;
constexpr std::size_t PongSize = PongMagic.size() + 1 + 8;

// ENet's own state is per host, but its start-up is process-wide.
bool Initialize();

}  // namespace net
}  // namespace engine::rooms
