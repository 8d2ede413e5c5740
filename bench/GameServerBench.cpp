// The game server's reading of a signed form: one form of the most fields a client may send against ten
// forms of a tenth as many, which take the same time when the reading is linear in the fields.
#include <string>

#include "bench/Ratio.h"
#include "tools/gameserver/SignedForm.h"

namespace {

std::string Form(std::size_t fields) {
    std::string body;
    for (std::size_t i = 0; i + 1 < fields; ++i)
        body += "field" + std::to_string(i) + "=value%20" + std::to_string(i) + "&";
    return body + "requestNum=1";
}

void ReadForms(benchmark::State& state, std::size_t fields, int forms) {
    const std::string body = Form(fields);
    std::string reason;
    for (auto _ : state)
        for (int i = 0; i < forms; ++i)
            benchmark::DoNotOptimize(gameserver::ReadSignedForm(body, reason));
}

void OneLargeForm(benchmark::State& state) {
    ReadForms(state, gameserver::SignedForm::maxFields, 1);
}

void TenSmallForms(benchmark::State& state) {
    ReadForms(state, gameserver::SignedForm::maxFields / 10, 10);
}

}  // namespace

BENCHMARK(OneLargeForm)->Name("SignedForm/one_of_1024_fields");
BENCHMARK(TenSmallForms)->Name("SignedForm/ten_of_102_fields");

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"SignedForm/one_of_1024_fields", "SignedForm/ten_of_102_fields"}});
}
