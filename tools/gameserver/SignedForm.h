#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gameserver {

// True when `signature` is the lower-case hex SHA-512 of the key followed by the body.
bool SignatureMatches(std::string_view key, std::string_view body, std::string_view signature);

// The fields of a form post, in their order, decoded.
struct SignedForm {
    // More than an honest client sends in any request (a batch of battle records is the longest).
    static constexpr std::size_t maxFields = 1024;

    std::vector<std::pair<std::string, std::string>> fields;
    // The last field's value.
    std::int64_t requestNum = 0;

    // Null when the form has no field of that name.
    const std::string* Find(std::string_view name) const;
};

// The form of a body only as an honest client builds it: printable ASCII, every field a name, "=" and a value
// with well-formed escapes, no name twice but a list's ("events[]"), and "requestNum" last with a decimal number. Anything else, such
// as a body lengthened behind a captured signature, is null with `reason`.
std::optional<SignedForm> ReadSignedForm(std::string_view body, std::string& reason);

}  // namespace gameserver
