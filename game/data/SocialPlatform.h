/*
 * Numbers the networks 0 to 4 as single choices, not flags to combine, and pairs each with its
 * text name; a new member needs a table row too.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

// The social network of a player's account.
enum class SocialPlatform : std::int32_t {
    Undefined = 0,
    Facebook = 1,
    Vkontakte = 2,
    Odnoklassniki = 3,
    Mail = 4
};

constexpr auto EnumNameTable(SocialPlatform) {
    using enum SocialPlatform;
    return std::to_array<engine::EnumEntry<SocialPlatform>>({
        {Undefined, "Undefined"},
        {Facebook, "Facebook"},
        {Vkontakte, "Vkontakte"},
        {Odnoklassniki, "Odnoklassniki"},
        {Mail, "Mail"},
    });
}
