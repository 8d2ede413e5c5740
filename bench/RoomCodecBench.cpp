#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/Ratio.h"
#include "engine/rooms/Codec.h"
#include "engine/rooms/KeyFloodTestSupport.h"

namespace {

using engine::rooms::Bytes;
using engine::rooms::Codec;
using engine::rooms::DecodeLimits;
using engine::rooms::TypeRegistry;
using engine::rooms::Value;

constexpr std::size_t Keys = 100'000;
// Past the bounds of a decode, to see what the index itself costs.
constexpr DecodeLimits Unbounded{.maxValues = 4 * Keys, .maxTableEntries = Keys};

// The same table shape with the keys 1..count, which no index crowds.
Bytes SequentialTable(std::size_t count) {
    Bytes bytes = engine::rooms::testing_support::CollidingTable(count);
    for (std::uint64_t i = 1; i <= count; ++i) {
        std::size_t at = 5 + (i - 1) * 10 + 1;
        for (int k = 0; k < 8; ++k)
            bytes[at + k] = static_cast<std::uint8_t>(i >> (56 - 8 * k));
    }
    return bytes;
}

void Decode(benchmark::State& state, const Bytes& bytes) {
    const TypeRegistry types;
    for (auto _ : state) {
        auto result = Codec::Decode(bytes, types, Unbounded);
        if (!result.Ok() || result.value->Get<engine::rooms::ObjectTable>()->Size() != Keys)
            state.SkipWithError("the table did not decode");
        benchmark::DoNotOptimize(result);
    }
}

void BM_DecodeCollidingKeys(benchmark::State& state) {
    Decode(state, engine::rooms::testing_support::CollidingTable(Keys));
}
BENCHMARK(BM_DecodeCollidingKeys)->Unit(benchmark::kMillisecond);

void BM_DecodeSequentialKeys(benchmark::State& state) {
    Decode(state, SequentialTable(Keys));
}
BENCHMARK(BM_DecodeSequentialKeys)->Unit(benchmark::kMillisecond);

}  // namespace

// Keys chosen to share one bucket of an unkeyed index decode as fast as keys that share none.
int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"BM_DecodeCollidingKeys", "BM_DecodeSequentialKeys"}});
}
