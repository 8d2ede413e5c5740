#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

// Reads fixed-width values from a byte buffer at a running position. A read that would pass the end of the
// buffer (or a negative length) fails, reads nothing and leaves the position where it was.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> buffer, std::size_t position = 0)
        : buffer_(buffer), position_(position) {}

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return position_ < buffer_.size() ? buffer_.size() - position_ : 0; }

    std::optional<std::uint8_t> ReadByte();
    // Any byte other than 0 reads as true.
    std::optional<bool> ReadBool();
    std::optional<std::int16_t> ReadInt16LE();
    std::optional<std::int16_t> ReadInt16BE();
    std::optional<std::int32_t> ReadInt32LE();
    std::optional<std::int32_t> ReadInt32BE();
    std::optional<std::int64_t> ReadInt64LE();
    std::optional<std::int64_t> ReadInt64BE();
    std::optional<float> ReadFloatLE();
    std::optional<float> ReadFloatBE();
    std::optional<std::span<const std::uint8_t>> ReadBytes(std::int64_t count);
    // UTF-8 text of `count` bytes; each malformed sequence becomes U+FFFD, as the system's decoder does.
    std::optional<std::string> ReadUtf8(std::int64_t count);

private:
    std::optional<std::uint64_t> ReadUnsigned(int width, bool bigEndian);

    std::span<const std::uint8_t> buffer_;
    std::size_t position_;
};

// Writes fixed-width values into an existing buffer at a running position. A write that does not fit
// fails, writes nothing and leaves the position where it was.
class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> buffer, std::size_t position = 0)
        : buffer_(buffer), position_(position) {}

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return position_ < buffer_.size() ? buffer_.size() - position_ : 0; }

    bool WriteByte(std::uint8_t value);
    // true as 1, false as 0.
    bool WriteBool(bool value);
    bool WriteInt16LE(std::int16_t value);
    bool WriteInt16BE(std::int16_t value);
    bool WriteInt32LE(std::int32_t value);
    bool WriteInt32BE(std::int32_t value);
    bool WriteInt64LE(std::int64_t value);
    bool WriteInt64BE(std::int64_t value);
    bool WriteFloatLE(float value);
    bool WriteFloatBE(float value);
    bool WriteBytes(std::span<const std::uint8_t> bytes);
    bool WriteUtf8(std::string_view text);

private:
    bool WriteUnsigned(std::uint64_t value, int width, bool bigEndian);

    std::span<std::uint8_t> buffer_;
    std::size_t position_;
};

}  // namespace core
