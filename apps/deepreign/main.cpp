#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "apps/deepreign/ProgramOptions.h"
#include "apps/deepreign/RunData.h"
#include "apps/deepreign/RunLog.h"
#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/base/Debug.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/app/ClientRoot.h"
#include "players/HeadlessPlayer.h"
#include "players/Road.h"
#include "game/controls/settings/UserRemapKeyboard.h"
#include "tools/gameserver/LocalServer.h"

namespace {
constexpr int kFrameRate = 60;
// A player whose time is up in battle still leaves through the battle's exit; the player's own waits for
// the ship and for the hangar end sooner, so this only stops a run whose road itself hangs.
constexpr double kBattleLeaveGraceSeconds = 180;

std::string SecondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}
}  // namespace

int main(int argc, char** argv) {
    deepreign::ProgramOptions options;
    if (const std::optional<int> exit =
            deepreign::ParseOptions({argv + 1, argv + argc}, options, std::cout, std::cerr))
        return *exit;
    if (const std::optional<int> exit = deepreign::RefuseUnknownAction(
            options, UserRemapKeyboard::DefaultRowNames(UserRemapKeyboard::Category::Ship), std::cerr))
        return *exit;
    if (!options.content.empty())
        engine::Content::SetRoot(options.content);
    std::string error;
    deepreign::RunData runData;
    if (!runData.Open(options.dataFolder, error)) {
        std::cerr << "deepreign: the client did not start: " << error << "\n";
        return 1;
    }
    // Colours only for a person at a terminal who has not asked for none.
    const char* noColour = std::getenv("NO_COLOR");
    deepreign::RunLog log;
    const std::filesystem::path logFile =
        options.logFile.empty() ? runData.LogFile() : std::filesystem::path(options.logFile);
    if (!log.Open(logFile, std::cout,
                  isatty(STDOUT_FILENO) == 1 && (noColour == nullptr || *noColour == '\0'),
                  options.client.logLevel, error)) {
        std::cerr << "deepreign: " << error << "\n";
        return 1;
    }
    engine::Application::SetPersistentDataPath(runData.ClientFolder());

    gameserver::LocalServer localServer;
    if (options.client.server.empty()) {
        const auto optionsFile = std::filesystem::path(engine::Content::Root()) / "server" / "options.json";
        if (!localServer.Start({.optionsFile = optionsFile, .dataDir = runData.ServerFolder()}, error)) {
            engine::Debug::LogError("The game server did not start: " + error);
            return 1;
        }
        options.client.server = localServer.Url();
        options.client.authKey = localServer.Key();
        if (options.client.storeKeyFile.empty())
            options.client.storeKey = localServer.StoreKey();
    }
    engine::Application::SetTargetFrameRate(kFrameRate);
    engine::Application::SetIsPlaying(true);

    int exitCode = 0;
    {
        engine::Engine engine;
        deepreign::ClientRoot root(std::move(options.client));
        if (!root.Start(error)) {
            engine::Debug::LogError("The client did not start: " + error);
            return 1;
        }

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const auto frameTime = std::chrono::duration<double>(1.0 / kFrameRate);
        auto last = start;
        long frames = 0;
        std::string timeLimit;
        std::optional<double> leaveDeadline;
        while (!engine::Application::IsQuitRequested()) {
            if (options.frames && frames >= *options.frames) {
                timeLimit = "--frames " + std::to_string(*options.frames);
                break;
            }
            const auto now = Clock::now();
            const double elapsed = std::chrono::duration<double>(now - start).count();
            if (options.seconds && !leaveDeadline && elapsed >= *options.seconds) {
                deepreign::HeadlessPlayer* player = root.Player();
                if (player && player->LeaveBattleNow()) {
                    deepreign::Road.Log("The run reached --seconds " + SecondsText(*options.seconds) +
                                        " in battle; the player leaves for the hangar.");
                    leaveDeadline = elapsed + kBattleLeaveGraceSeconds;
                } else {
                    timeLimit = "--seconds " + SecondsText(*options.seconds);
                    break;
                }
            }
            if (leaveDeadline && elapsed >= *leaveDeadline) {
                timeLimit = "--seconds " + SecondsText(*options.seconds) + " and the battle's leave";
                break;
            }
            engine.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
            ++frames;
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frameTime));
        }
        engine.Quit();
        engine::PlayerPrefs::Save();
        if (!timeLimit.empty()) {
            engine::Debug::LogError("The run reached its time limit (" + timeLimit +
                                    ") before the road ended, " + root.Whereabouts() + ".");
            exitCode = 1;
        } else {
            exitCode = engine::Application::QuitExitCode();
            // Declining a retry quits normally, yet the road has failed.
            if (exitCode == 0 && !root.RoadCompleted()) {
                engine::Debug::LogError("The road ended before its summary.");
                exitCode = 1;
            }
        }
    }
    return exitCode;
}
