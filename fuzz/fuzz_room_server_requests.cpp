/*
 * Plays the input as a run of length-led packets against an in-memory ServerCore with two
 * connections that share one inbox. A packet that decodes must keep its request kind through
 * encoding and decoding, and is then acted on, after which the clock moves and the core updates.
 * Once the input is used up, the messages gathered in the inbox must encode to replies that
 * decode. The raw input is last tried as a reply itself.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <type_traits>
#include <variant>

#include "engine/rooms/Messages.h"
#include "engine/rooms/ServerCore.h"
#include "engine/rooms/Wire.h"

namespace {

using namespace engine::rooms;

// Each packet is led by its length byte and acted on as the room server acts on what it reads, for one of
// two greeted connections.
void Act(ServerCore& core, int connection, const Request& request) {
    // A request kind without a branch here falls through and does nothing.
    std::visit(
        [&](const auto& r) {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, JoinRequest>) {
                // A plain Join with an empty name is not passed on; the other modes are, with or
                // without a name.
                if (!r.name.empty() || r.mode != JoinMode::Join)
                    core.JoinRoom(connection, r.mode, r.name, r.options, r.nickName, r.playerProperties);
            } else if constexpr (std::is_same_v<T, LeaveRequest>) {
                core.LeaveRoom(connection);
            } else if constexpr (std::is_same_v<T, NickNameRequest>) {
                core.SetNickName(connection, r.nickName);
            } else if constexpr (std::is_same_v<T, RaiseEventRequest>) {
                core.RaiseEvent(connection, r.code, r.content, r.options);
            } else if constexpr (std::is_same_v<T, JoinLobbyRequest>) {
                core.JoinLobby(connection);
            } else if constexpr (std::is_same_v<T, LeaveLobbyRequest>) {
                core.LeaveLobby(connection);
            } else if constexpr (std::is_same_v<T, RoomPropertiesRequest>) {
                core.SetRoomProperties(connection, r.changes);
            } else if constexpr (std::is_same_v<T, PlayerPropertiesRequest>) {
                core.SetPlayerProperties(connection, r.changes);
            } else if constexpr (std::is_same_v<T, RoomFlagRequest>) {
                core.SetRoomFlag(connection, r.flag, r.value);
            } else if constexpr (std::is_same_v<T, SetMasterRequest>) {
                core.SetMasterClient(connection, r.actor);
            } else if constexpr (std::is_same_v<T, CloseConnectionRequest>) {
                core.CloseConnection(connection, r.actor);
            } else if constexpr (std::is_same_v<T, TimeRequest>) {
                core.Time(connection, r.clientMs);
            } else if constexpr (std::is_same_v<T, SyncRequest>) {
                core.RefreshRoomList(connection);
            }
        },
        request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    ServerCore core;
    // Time passes by packets, so that empty rooms expire the same way on every run.
    std::int64_t now = 0;
    // The clock reads now by reference, so the step of 100 after each accepted packet is what the
    // core sees as time.
    core.SetClock([&now] { return now; });
    auto inbox = std::make_shared<Inbox>();
    int connections[2] = {core.Connect("app", "1", inbox), core.Connect("app", "1", inbox)};
    std::size_t turn = 0;
    while (!input.empty()) {
        // The length is cut to what is left: a leading 10 with 3 bytes behind it gives a packet of
        // 3. A length of 0 gives an empty packet but still uses up its own byte, so the loop
        // always ends.
        std::size_t length = std::min<std::size_t>(input[0], input.size() - 1);
        std::span<const std::uint8_t> packet = input.subspan(1, length);
        input = input.subspan(1 + length);
        Result<Request> request = Wire::DecodeRequest(packet);
        // A refused packet neither takes a turn nor moves the clock.
        if (!request.Ok())
            continue;
        Result<Request> again = Wire::DecodeRequest(Wire::EncodeRequest(*request.value));
        // Only the kind of request is compared, not its fields.
        if (!again.Ok() || again.value->index() != request.value->index())
            std::abort();
        // Accepted packets alternate between the connections: the first goes to connections[0],
        // the second to connections[1], the third to connections[0] again.
        Act(core, connections[turn++ % 2], *request.value);
        now += 100;
        core.Update();
        core.PublishRoomLists();
    }
    while (std::optional<Message> message = inbox->PopBefore(inbox->NextSequence())) {
        Result<Reply> reply = Wire::DecodeReply(Wire::EncodeReply(*message));
        if (!reply.Ok())
            std::abort();
    }
    // The result is ignored; decoding the whole input, length bytes included, only has to end
    // without a crash.
    Wire::DecodeReply({data, size});
    return 0;
}
