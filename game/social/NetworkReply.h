#pragma once

#include <string>

#include <nlohmann/json.hpp>

// What the networks answer, read without trusting it: a reply that is no JSON reads as nothing.
namespace NetworkReply {

inline nlohmann::json Parse(const std::string& text) {
    return nlohmann::json::parse(text, nullptr, false);
}

// The networks' ids come as numbers or as text; the client keeps them as text. Anything else is none.
inline std::string Text(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return value.dump();
    return {};
}

}  // namespace NetworkReply
