/*
 * Rolls random numbers, rounds and formats numbers, converts dates to seconds and back, and
 * handles layer masks, object paths, base64 and bounds. The random rolls and the number format
 * depend on the client's State, which holds the generators and the player's culture. Weighted
 * picks take their sums from RunningSums, which rejects bad totals before anything is drawn. Layer
 * bits come from LayerBit, so every mask helper wraps layer numbers alike.
 */
#include "game/core/tools/MiscTools.h"

#include <cmath>
#include <limits>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "game/core/text/Culture.h"
#include "game/core/text/DecimalDigits.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/DateTime.h"

namespace {

const core::DateTime ServerEpoch(1971, 1, 1);

// Only the low five bits of the layer count: -1 gives bit 31 and 32 gives bit 0. Without the mask,
// such shift counts would be undefined behaviour.
int LayerBit(int layer) {
    return static_cast<int>(1U << (static_cast<unsigned>(layer) & 31U));
}

void SetLayerRecursively(engine::Transform& transform, int layer) {
    transform.gameObject()->SetLayer(layer);
    for (int i = 0; i < transform.childCount(); ++i)
        SetLayerRecursively(*transform.GetChild(i), layer);
}

}  // namespace

// Packs the three inputs into one 64-bit word and scrambles it: seed 1, client 2, use 1 starts as
// 2^32 + 512 + 1. The fields stay apart while the use is below 256 and the client below 2^24.
// Distinct words stay distinct until the cut to 32 bits, where two may meet.
std::uint32_t MiscTools::SeedOf(std::uint32_t seed, std::size_t client, SeedUse use) {
    std::uint64_t z =
        (std::uint64_t{seed} << 32) ^ (std::uint64_t{client} << 8) ^ static_cast<std::uint32_t>(use);
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// Equality counts as success, so probability 0 still succeeds on a draw of exactly 0, and 1
// succeeds every time.
bool MiscTools::Try(float probability) {
    return random->NextDouble() <= probability;
}

std::vector<std::int64_t> MiscTools::RunningSums(std::span<const int> weights) {
    std::vector<std::int64_t> sums;
    sums.reserve(weights.size());
    std::int64_t sum = 0;
    for (int weight : weights) {
        sum += weight;
        sums.push_back(sum);
    }
    // Only the final total is checked: {3, -1, 2} passes with sums 3, 2, 4. Callers rely on this
    // check when they narrow the total to int.
    if (sum < 0)
        throw std::out_of_range("The weights add up to a negative total.");
    if (sum > std::numeric_limits<int>::max())
        throw std::out_of_range("The weights add up beyond the 32-bit range.");
    return sums;
}

int MiscTools::GetRandomIndex(std::span<const int> weights) {
    std::vector<std::int64_t> sums = RunningSums(weights);
    int total = sums.empty() ? 0 : static_cast<int>(sums.back());
    if (total == 0)
        return 0;
    // Uniform in 1..total without forming total + 1.
    std::int64_t draw = random->Next(0, total) + 1;
    // Weights {2, 0, 3} give sums 2, 2, 5: draws 1 and 2 pick index 0, draws 3 to 5 pick index 2.
    // The last sum equals the total, so a match exists. A binary search would not do, since a
    // negative weight makes the sums fall.
    auto found = std::find_if(sums.begin(), sums.end(), [&](std::int64_t sum) { return sum >= draw; });
    return static_cast<int>(found - sums.begin());
}

int MiscTools::Round(int value, int step, bool alwaysDown) {
    if (step == 0)
        throw std::domain_error("Attempted to divide by zero.");
    std::int64_t half = step / 2;
    // With step 10, 15 lies 5 above the multiple 10, which is not more than half, and gives 10; 16
    // gives 20. With alwaysDown, 20 first becomes 15 and so gives 10.
    std::int64_t v = alwaysDown ? value - half : value;
    std::int64_t lower = v / step * step;
    std::int64_t result = v - lower > half ? lower + step : lower;
    std::int64_t size = step < 0 ? -static_cast<std::int64_t>(step) : step;
    // Rounding 2147483647 to step 10 reaches 2147483650, which no int holds, and comes back as
    // 2147483640.
    if (result > std::numeric_limits<int>::max())
        result -= size;
    else if (result < std::numeric_limits<int>::min())
        result += size;
    return static_cast<int>(result);
}

float MiscTools::InvertSign(float value) {
    // -0 passes the >= 0 test as well, so both zeros come out as -0.
    float sign = value >= 0.0F ? 1.0F : -1.0F;
    return -(std::fabs(value) * sign);
}

std::string MiscTools::GetCultureSpecificFormatOfNumber(int number) {
    const core::Culture* playerCulture = engine::Live<State>().playerCulture;
    if (playerCulture == nullptr)
        return std::to_string(number);
    // Negated as an unsigned 64-bit value, because the magnitude of the smallest int, 2147483648,
    // does not fit an int.
    std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(number)) : number;
    return playerCulture->FormatNumber(core::DecimalDigits::FromInteger(magnitude, number < 0), 0);
}

void MiscTools::SetPlayerCulture(const core::Culture* culture) {
    // Only the pointer is kept, so the culture must stay alive until another one or nullptr takes
    // its place.
    engine::Live<State>().playerCulture = culture;
}

double MiscTools::unixOrigin() {
    // Shared by the whole process, not held per client in State. On a device two hours ahead of
    // UTC at that date it is -7200.
    static const double origin = ConvertToUnixTimestamp(ServerEpoch);
    return origin;
}

double MiscTools::ConvertToUnixTimestamp(const core::DateTime& date) {
    std::int64_t ticks = (date.ToUniversalTime() - ServerEpoch).count();
    std::int64_t seconds = ticks / core::DateTime::TicksPerSecond;
    // Division truncates towards zero, so half a second before the epoch gives quotient 0 with a
    // negative remainder, and must become -1.
    if (ticks % core::DateTime::TicksPerSecond < 0)
        --seconds;
    return static_cast<double>(seconds);
}

core::DateTime MiscTools::ConvertFromUnixTimestamp(double timestamp) {
    return ServerEpoch.AddSeconds(timestamp);
}

core::DateTime MiscTools::TimestampToDate(double timestamp, bool toUTC) {
    core::DateTime date =
        core::DateTime(1971, 1, 1, 0, 0, 0, 0, core::DateTimeKind::Utc).AddSeconds(timestamp);
    return toUTC ? date : date.ToLocalTime();
}

bool MiscTools::CheckIfLayerInMask(int mask, int layer) {
    // Tested against 0 with != because bit 31 alone makes the int negative.
    return (mask & LayerBit(layer)) != 0;
}

int MiscTools::GetLayerMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames)
        mask |= LayerBit(engine::LayerMask::NameToLayer(name));
    return mask;
}

int MiscTools::ExcludeLayersFromMask(int mask, std::initializer_list<std::string_view> layerNames) {
    return mask & ~GetLayerMask(layerNames);
}

int MiscTools::ExcludeLayerFromMask(int mask, int layer) {
    return mask & ~LayerBit(layer);
}

void MiscTools::ShowMaskLayers(std::string_view maskName, int mask) {
    std::string layers;
    layers.reserve(128);
    for (int layer = 0; layer < engine::LayerMask::LayerCount; ++layer) {
        if (!CheckIfLayerInMask(mask, layer))
            continue;
        if (!layers.empty())
            layers += ", ";
        layers += core::Format("{0}({1})", engine::LayerMask::LayerToName(layer), layer);
    }
    engine::Debug::Log(core::Format("Mask '{0}': {1}", maskName, layers));
}

void MiscTools::ChangeLayersRecursively(engine::Transform& transform, std::string_view layerName) {
    int layer = engine::LayerMask::NameToLayer(layerName);
    // Tested before the walk starts, so a wrong name cannot leave part of the hierarchy changed.
    if (layer < 0) {
        engine::Debug::LogError(core::Format("No layer is named '{0}'; the layers under {1} stay as they are",
                                             layerName, transform.Path()));
        return;
    }
    SetLayerRecursively(transform, layer);
}

std::string MiscTools::GetGameObjectPath(const engine::GameObject& gameObject) {
    return "/" + gameObject.transform()->Path();
}

std::string MiscTools::GetFullTransformName(const engine::Transform* transform) {
    return transform == nullptr ? "(null)" : transform->Path();
}

engine::Transform* MiscTools::GetTopParentTransform(engine::Transform* transform) {
    return transform == nullptr ? nullptr : transform->root();
}

std::string MiscTools::CheckIfNull(const void* object, std::string_view name) {
    return core::Format("{0} {1}", name, object == nullptr ? "is NULL" : "is NOT NULL");
}

std::string MiscTools::Base64Encode(std::string_view text) {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    encoded.reserve((text.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < text.size(); i += 3) {
        std::size_t left = text.size() - i;
        // Bytes fill a 24-bit chunk from the top: "M" is 0x4D0000, whose first two indexes are 19
        // and 16, giving "TQ==". The unsigned cast keeps bytes above 127 from sign-extending over
        // the rest of the chunk.
        std::uint32_t chunk = static_cast<std::uint8_t>(text[i]) << 16;
        if (left > 1)
            chunk |= static_cast<std::uint8_t>(text[i + 1]) << 8;
        if (left > 2)
            chunk |= static_cast<std::uint8_t>(text[i + 2]);
        encoded += Alphabet[(chunk >> 18) & 63];
        encoded += Alphabet[(chunk >> 12) & 63];
        encoded += left > 1 ? Alphabet[(chunk >> 6) & 63] : '=';
        encoded += left > 2 ? Alphabet[chunk & 63] : '=';
    }
    return encoded;
}

std::optional<std::string> MiscTools::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::string decoded;
    decoded.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        // Fill counts in the last group only: 2 for "TQ==", 1 for "TWE=". Any other '=' reaches
        // sextet, which returns -1, and the whole text is rejected.
        int fill = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t chunk = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int value = j >= 4 - static_cast<std::size_t>(fill) ? 0 : sextet(text[i + j]);
            if (value < 0)
                return std::nullopt;
            chunk = chunk << 6 | static_cast<std::uint32_t>(value);
        }
        decoded += static_cast<char>(chunk >> 16 & 0xFF);
        if (fill < 2)
            decoded += static_cast<char>(chunk >> 8 & 0xFF);
        if (fill < 1)
            decoded += static_cast<char>(chunk & 0xFF);
    }
    return decoded;
}

engine::Bounds MiscTools::SumBounds(const engine::Bounds& a, const engine::Bounds& b) {
    engine::Bounds sum;
    // The smallest box around both; a box of zero size still pulls its own point in.
    sum.SetMinMax(engine::Vector3::Min(a.min(), b.min()), engine::Vector3::Max(a.max(), b.max()));
    return sum;
}
