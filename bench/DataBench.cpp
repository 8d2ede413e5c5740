/*
 * Times the loading of the server options from JSON text into the game's catalogues against a bare
 * parse of the same text, and on its own the hash of a request form of about 4 KB. Texts and form
 * are prepared before the loops, so file reading and form building are not timed.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/Ratio.h"
#include "engine/assets/Content.h"
#include "engine/testing/TestEngine.h"
#include "engine/web/WWWForm.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/net/HttpRequest.h"

namespace {

std::string OptionsText() {
    std::string text;
    engine::Content::ReadFile("server/options.json", text);
    return text;
}

// The options as the start-up reads them: parsed, then every catalogue filled.
void OptionsIntoCatalogues(benchmark::State& state) {
    engine::testing::TestEngine t;
    const std::string text = OptionsText();
    for (auto _ : state) {
        auto reply = std::make_shared<core::JsonNode>(core::JsonNode::object());
        std::string error;
        // Indexing the empty object creates the "options" member, and the text is parsed into it,
        // which is where BeginGroup("options") then looks.
        core::ParseJson(text, (*reply)["options"], error);
        JsonPrefs prefs{std::shared_ptr<const core::JsonNode>(reply)};
        prefs.BeginGroup("options");
        benchmark::DoNotOptimize(GameData::LoadServerOptions(prefs));
        state.PauseTiming();
        // Runs with the clock paused, so each load starts from reset data and the reset costs
        // nothing in the result.
        GameData::ResetForTests();
        state.ResumeTiming();
    }
}

void BareParse(benchmark::State& state) {
    const std::string text = OptionsText();
    for (auto _ : state) {
        core::JsonNode node;
        std::string error;
        benchmark::DoNotOptimize(core::ParseJson(text, node, error));
    }
}

void SignatureOf4KBody(benchmark::State& state) {
    engine::web::WWWForm form;
    // Encodes the whole form again at each check, which is slow but untimed, and stops at the
    // first size of 4096 bytes or more.
    for (int i = 0; form.Encode().size() < 4096; ++i) form.AddField("field" + std::to_string(i), "value " + std::to_string(i));
    const std::string key(64, 'k');
    for (auto _ : state) benchmark::DoNotOptimize(Http::Request::computeRequestHash(key, form));
}

}  // namespace

BENCHMARK(OptionsIntoCatalogues)->Name("Options/parse_into_catalogues")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareParse)->Name("Options/bare_json_parse")->Unit(benchmark::kMicrosecond);
BENCHMARK(SignatureOf4KBody)->Name("Signature/4KB_body")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"Options/parse_into_catalogues", "Options/bare_json_parse"}});
}
