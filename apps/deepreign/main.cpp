#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "apps/deepreign/ProgramOptions.h"
#include "apps/deepreign/Road.h"
#include "apps/deepreign/Services.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/assets/Content.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/core/debug/LogsManager.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/ui/MessageBox.h"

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
    if (!options->content.empty())
        engine::Content::SetRoot(options->content);

    engine::Debug::AddSink(PrintLine);
    deepreign::ConnectServices();
    if (!options->logLevel.empty())
        HV::Logger::LogsManager::SetAllLevels(engine::EnumParse<HV::Logger::LogLevel>(options->logLevel));
    if (!options->region.empty())
        ProfileInfo::serverRegionName = [region = options->region] { return region; };
    MessageBox::automaticAnswer = options->answerYes ? MessageBox::Answer::Yes : MessageBox::Answer::No;
    MessageBox::duplicateToConsole = true;

    deepreign::LocalServer localServer;
    if (options->server.empty()) {
        if (!localServer.Start(std::filesystem::path(engine::Content::Root()) / "server" / "options.json",
                               error)) {
            engine::Debug::LogError("The game server did not start: " + error);
            return 1;
        }
        Http::Manager::SetCurrentServer(localServer.Url());
        Http::Manager::SetAuthenticationKey(localServer.Key());
    } else {
        Http::Manager::SetCurrentServer(options->server);
        if (!options->authKeyFile.empty() &&
            !Http::Manager::SetAuthenticationKeyFromFile(options->authKeyFile))
            return 1;
    }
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
            if (options->frames && frames >= *options->frames)
                break;
            const auto now = Clock::now();
            if (options->seconds && std::chrono::duration<double>(now - start).count() >= *options->seconds)
                break;
            engine.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
            if (++frames == 1)
                deepreign::StartRoad();
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frameTime));
        }
        engine.Quit();
        engine::PlayerPrefs::Save();
        if (engine::Application::IsQuitRequested()) {
            exitCode = engine::Application::QuitExitCode();
            // Declining a retry quits normally, yet the road has failed.
            if (exitCode == 0 && !deepreign::RoadCompleted()) {
                engine::Debug::LogError("The road ended before its summary.");
                exitCode = 1;
            }
        }
    }
    return exitCode;
}
