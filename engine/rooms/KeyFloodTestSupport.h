#pragma once

// Test support: the encoded object tables of a hash flood.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/rooms/Codec.h"

namespace engine::rooms::testing_support {

// The buckets an index keyed by a plain hash of the value would have had for `count` keys.
inline std::size_t UnkeyedBucketCount(std::size_t count) {
    std::unordered_multimap<std::size_t, std::size_t> index;
    for (std::size_t i = 0; i < count; ++i)
        index.emplace(i, i);
    return index.bucket_count();
}

// An encoded object table of `count` long keys (and null values) that all share one bucket of an index keyed
// by the value's unkeyed hash, 5 ^ (key + 0x9e3779b97f4a7c15 + 321): ten bytes an entry.
inline Bytes CollidingTable(std::size_t count) {
    const std::uint64_t buckets = UnkeyedBucketCount(count);
    Bytes bytes{static_cast<std::uint8_t>(Value::Type::ObjectTable)};
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(count >> shift));
    for (std::uint64_t i = 1; i <= count; ++i) {
        const std::uint64_t key = i * 8 * buckets - 0x9e3779b97f4a7c15ULL - 321;
        bytes.push_back(static_cast<std::uint8_t>(Value::Type::Int64));
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(key >> shift));
        bytes.push_back(static_cast<std::uint8_t>(Value::Type::Null));
    }
    return bytes;
}

}  // namespace engine::rooms::testing_support
