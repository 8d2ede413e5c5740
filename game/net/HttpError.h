#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

namespace Http {

// The codes of the game server's refusals; the client itself produces only InternalServerError. The server
// may send codes outside this list.
enum class Error : std::int32_t {
    NoError = 0,
    InternalInvalidParameters = 1000,
    InternalInvalidNickname = 1001,
    InternalServerError = 1002,
    InternalInvalidChatMessage = 1003,
    InternalInvalidFeedbackMessage = 1004,
    InternalDeploying = 1503,
    ShopNotEnoughMoney = 3000,
    PlayerBanned = 4000,
    PlayerUnknownToken = 4001,
    PlayerNotInClan = 4002,
    PlayerEulaNotAccepted = 4003,
    ClanInvalidName = 5000,
    ClanInvalidSlogan = 5001,
    ClanLowLevelForCreateClan = 5002,
    ClanLowLevelForJoinClan = 5003,
    ClanIsFull = 5004,
    ClanNameAlreadyExists = 5005,
    ClanCanNotRemoveCommander = 5006,
    ClanMemberAlreadyInClan = 5007,
    ClanMemberIsNotCommander = 5008,
    ClanPlayerIsNotInClan = 5009,
};

constexpr auto EnumNameTable(Error) {
    using enum Error;
    return std::to_array<engine::EnumEntry<Error>>({
        {NoError, "NoError"},
        {InternalInvalidParameters, "InternalInvalidParameters"},
        {InternalInvalidNickname, "InternalInvalidNickname"},
        {InternalServerError, "InternalServerError"},
        {InternalInvalidChatMessage, "InternalInvalidChatMessage"},
        {InternalInvalidFeedbackMessage, "InternalInvalidFeedbackMessage"},
        {InternalDeploying, "InternalDeploying"},
        {ShopNotEnoughMoney, "ShopNotEnoughMoney"},
        {PlayerBanned, "PlayerBanned"},
        {PlayerUnknownToken, "PlayerUnknownToken"},
        {PlayerNotInClan, "PlayerNotInClan"},
        {PlayerEulaNotAccepted, "PlayerEulaNotAccepted"},
        {ClanInvalidName, "ClanInvalidName"},
        {ClanInvalidSlogan, "ClanInvalidSlogan"},
        {ClanLowLevelForCreateClan, "ClanLowLevelForCreateClan"},
        {ClanLowLevelForJoinClan, "ClanLowLevelForJoinClan"},
        {ClanIsFull, "ClanIsFull"},
        {ClanNameAlreadyExists, "ClanNameAlreadyExists"},
        {ClanCanNotRemoveCommander, "ClanCanNotRemoveCommander"},
        {ClanMemberAlreadyInClan, "ClanMemberAlreadyInClan"},
        {ClanMemberIsNotCommander, "ClanMemberIsNotCommander"},
        {ClanPlayerIsNotInClan, "ClanPlayerIsNotInClan"},
    });
}

}  // namespace Http
