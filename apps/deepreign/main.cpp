#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "apps/deepreign/ProgramOptions.h"
#include "apps/deepreign/Services.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/assets/Content.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"

namespace {
constexpr const char* kLoadingScene = "LoadingScene";
constexpr int kFrameRate = 60;

void PrintLine(engine::LogType type, const std::string& message) {
    switch (type) {
        case engine::LogType::Log:
            std::cout << message << '\n';
            break;
        default:
            std::cout << engine::Debug::TypeName(type) << ": " << message << '\n';
            break;
    }
    std::cout.flush();
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = deepreign::ParseOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "deepreign: " << error << "\n" << deepreign::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << deepreign::Usage();
        return 0;
    }
    if (!options->content.empty()) engine::Content::SetRoot(options->content);

    engine::Debug::AddSink(PrintLine);
    deepreign::ConnectServices();
    engine::Application::SetTargetFrameRate(kFrameRate);
    engine::Application::SetIsPlaying(true);

    int exitCode = 0;
    {
        engine::Engine engine;
        engine::SceneManager::LoadScene(kLoadingScene);

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const auto frameTime = std::chrono::duration<double>(1.0 / kFrameRate);
        auto last = start;
        long frames = 0;
        while (!engine::Application::IsQuitRequested()) {
            if (options->frames && frames >= *options->frames) break;
            const auto now = Clock::now();
            if (options->seconds && std::chrono::duration<double>(now - start).count() >= *options->seconds) break;
            engine.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
            ++frames;
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frameTime));
        }
        engine.Quit();
        engine::PlayerPrefs::Save();
        if (engine::Application::IsQuitRequested()) exitCode = engine::Application::QuitExitCode();
    }
    return exitCode;
}
