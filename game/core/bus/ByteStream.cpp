/*
 * Moves integers, floats, byte runs and UTF-8 text between a caller's buffer and values, in either
 * byte order. The fixed-width calls funnel into ReadUnsigned or WriteUnsigned, which check the
 * room, place the bytes and only then advance the position; the typed methods around them just
 * convert signs and bit patterns. Text takes the byte-run path, and on reading it also passes
 * through DecodeUtf8. Both classes borrow the buffer, so it must outlive them.
 */
#include "game/core/bus/ByteStream.h"

#include <bit>
#include <cstring>

namespace core {
namespace {

// Length of the sequence a lead byte starts and the allowed range of the byte after it; 0 when the byte
// cannot start a sequence.
struct Utf8Lead {
    int length;
    std::uint8_t low;
    std::uint8_t high;
};

// The second byte is narrowed for four leads: E0 and F0 would otherwise allow overlong forms, ED
// surrogates, and F4 values above U+10FFFF. C0, C1, F5 and up, and continuation bytes such as 0x80
// get length 0.
Utf8Lead LeadOf(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    std::string text;
    // Only a starting size: a malformed byte turns into three bytes of output, so the text can
    // outgrow the input.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint8_t b = bytes[i];
        if (b < 0x80) {
            text += static_cast<char>(b);
            ++i;
            continue;
        }
        Utf8Lead lead = LeadOf(b);
        // Starting one past the lead means each pass consumes at least one byte, so the loop ends
        // even on garbage. A byte that breaks a sequence is not consumed and is looked at again as
        // a lead: E2 82 'x' gives one replacement, then x.
        std::size_t end = i + 1;
        bool complete = false;
        if (lead.length > 0 && end < bytes.size() && bytes[end] >= lead.low && bytes[end] <= lead.high) {
            ++end;
            while (end < i + lead.length && end < bytes.size() && bytes[end] >= 0x80 && bytes[end] <= 0xBF)
                ++end;
            complete = end == i + lead.length;
        }
        if (complete) {
            text.append(reinterpret_cast<const char*>(bytes.data() + i), end - i);
        } else {
            text += replacement;
        }
        i = end;
    }
    return text;
}

}  // namespace

// The width is at most 8, the bytes that fit in the result. The value comes back zero-extended;
// callers narrow it to restore the sign.
std::optional<std::uint64_t> ByteReader::ReadUnsigned(int width, bool bigEndian) {
    if (Remaining() < static_cast<std::size_t>(width))
        return std::nullopt;
    std::uint64_t value = 0;
    for (int k = 0; k < width; ++k) {
        // Bytes are taken from the most significant down. For little-endian 02 01, index 1 comes
        // first and gives 0x01, then index 0 makes it 0x0102.
        int index = bigEndian ? k : width - 1 - k;
        value = (value << 8) | buffer_[position_ + index];
    }
    position_ += width;
    return value;
}

std::optional<std::uint8_t> ByteReader::ReadByte() {
    auto value = ReadUnsigned(1, false);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<bool> ByteReader::ReadBool() {
    auto value = ReadByte();
    if (!value)
        return std::nullopt;
    return *value != 0;
}

std::optional<std::int16_t> ByteReader::ReadInt16LE() {
    auto value = ReadUnsigned(2, false);
    if (!value)
        return std::nullopt;
    // Narrowing to the signed type brings the sign back: 0xFFFE becomes -2.
    return static_cast<std::int16_t>(*value);
}

std::optional<std::int16_t> ByteReader::ReadInt16BE() {
    auto value = ReadUnsigned(2, true);
    if (!value)
        return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

std::optional<std::int32_t> ByteReader::ReadInt32LE() {
    auto value = ReadUnsigned(4, false);
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int32_t> ByteReader::ReadInt32BE() {
    auto value = ReadUnsigned(4, true);
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int64_t> ByteReader::ReadInt64LE() {
    auto value = ReadUnsigned(8, false);
    if (!value)
        return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

std::optional<std::int64_t> ByteReader::ReadInt64BE() {
    auto value = ReadUnsigned(8, true);
    if (!value)
        return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

std::optional<float> ByteReader::ReadFloatLE() {
    auto value = ReadUnsigned(4, false);
    if (!value)
        return std::nullopt;
    // Reinterprets the 32 bits as they are; a plain conversion would turn 0x3F800000 into a large
    // number instead of 1.0.
    return std::bit_cast<float>(static_cast<std::uint32_t>(*value));
}

std::optional<float> ByteReader::ReadFloatBE() {
    auto value = ReadUnsigned(4, true);
    if (!value)
        return std::nullopt;
    return std::bit_cast<float>(static_cast<std::uint32_t>(*value));
}

std::optional<std::span<const std::uint8_t>> ByteReader::ReadBytes(std::int64_t count) {
    // The comparison is done in 64 bits before the count is narrowed to size_t, so a huge count
    // cannot wrap into a small one.
    if (count < 0 || static_cast<std::uint64_t>(count) > Remaining())
        return std::nullopt;
    // The result is a view into the reader's buffer, not a copy, and is valid only as long as that
    // buffer.
    auto bytes = buffer_.subspan(position_, static_cast<std::size_t>(count));
    position_ += static_cast<std::size_t>(count);
    return bytes;
}

// Malformed text does not fail the read: the position still moves by the full count, and the
// result may be longer than that.
std::optional<std::string> ByteReader::ReadUtf8(std::int64_t count) {
    auto bytes = ReadBytes(count);
    if (!bytes)
        return std::nullopt;
    return DecodeUtf8(*bytes);
}

bool ByteWriter::WriteUnsigned(std::uint64_t value, int width, bool bigEndian) {
    if (Remaining() < static_cast<std::size_t>(width))
        return false;
    for (int k = 0; k < width; ++k) {
        int index = bigEndian ? width - 1 - k : k;
        // Shift 8 * k takes the least significant byte first, so big-endian fills its slots from
        // the last to the first.
        buffer_[position_ + index] = static_cast<std::uint8_t>(value >> (8 * k));
    }
    position_ += width;
    return true;
}

bool ByteWriter::WriteByte(std::uint8_t value) {
    return WriteUnsigned(value, 1, false);
}

bool ByteWriter::WriteBool(bool value) {
    return WriteUnsigned(value ? 1 : 0, 1, false);
}

bool ByteWriter::WriteInt16LE(std::int16_t value) {
    return WriteUnsigned(static_cast<std::uint16_t>(value), 2, false);
}

bool ByteWriter::WriteInt16BE(std::int16_t value) {
    return WriteUnsigned(static_cast<std::uint16_t>(value), 2, true);
}

bool ByteWriter::WriteInt32LE(std::int32_t value) {
    return WriteUnsigned(static_cast<std::uint32_t>(value), 4, false);
}

bool ByteWriter::WriteInt32BE(std::int32_t value) {
    return WriteUnsigned(static_cast<std::uint32_t>(value), 4, true);
}

bool ByteWriter::WriteInt64LE(std::int64_t value) {
    return WriteUnsigned(static_cast<std::uint64_t>(value), 8, false);
}

bool ByteWriter::WriteInt64BE(std::int64_t value) {
    return WriteUnsigned(static_cast<std::uint64_t>(value), 8, true);
}

bool ByteWriter::WriteFloatLE(float value) {
    return WriteUnsigned(std::bit_cast<std::uint32_t>(value), 4, false);
}

bool ByteWriter::WriteFloatBE(float value) {
    return WriteUnsigned(std::bit_cast<std::uint32_t>(value), 4, true);
}

bool ByteWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (Remaining() < bytes.size())
        return false;
    // An empty span may hold a null pointer, which memcpy must not get even for zero bytes. An
    // empty write succeeds even when the position lies past the end.
    if (!bytes.empty())
        std::memcpy(buffer_.data() + position_, bytes.data(), bytes.size());
    position_ += bytes.size();
    return true;
}

// Writes the bare bytes, without a length or terminator; the reading side has to know the count.
bool ByteWriter::WriteUtf8(std::string_view text) {
    return WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace core
