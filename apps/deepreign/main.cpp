/*
 * Runs one game client from the command line to an exit code. Options are parsed and checked
 * first, then the run's data folder and log are opened, then a social service and a game server
 * are started in this process wherever the options give no address for them. Their addresses and
 * keys are written back into the client options, so the client connects the same way to an
 * embedded or an outside server. After that a paced loop feeds frames to the engine until a quit
 * is requested or a limit is reached. The exit code is 0 only if the client quit with 0 and its
 * road was completed.
 */
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/deepreign/ProgramOptions.h"
#include "apps/deepreign/RunData.h"
#include "apps/deepreign/RunLog.h"
#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Store.h"
#include "game/app/ClientRoot.h"
#include "game/controls/settings/UserRemapKeyboard.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/social/SocialSettings.h"
#include "players/HeadlessPlayer.h"
#include "players/Road.h"
#include "tools/gameserver/LocalServer.h"
#include "tools/gameserver/OptionsPatch.h"
#include "tools/socialserver/DeviceLogin.h"
#include "tools/socialserver/SocialClient.h"
#include "tools/socialserver/SocialServer.h"

namespace {
// Used both as the engine's target rate and for the loop's own pacing, so the two agree at about
// 16.7 ms a frame.
constexpr int kFrameRate = 60;
// A player whose time is up in battle still leaves through the battle's exit; the player's own waits for
// the ship and for the hangar end sooner, so this only stops a run whose road itself hangs.
constexpr double kBattleLeaveGraceSeconds = 180;

// The person logs into the network on the device, with the login the content keeps for it, so the
// network's library holds that user when the client starts.
bool LogInToSocialOnDevice(const std::string& name, const std::string& serviceUrl, std::string& error) {
    constexpr std::streamsize kMaxLoginsBytes = 16 * 1024;
    const auto file = std::filesystem::path(engine::Content::Root()) / "social" / "device.json";
    std::ifstream in(file, std::ios::binary);
    // One byte more than the limit, so an oversized file shows itself: a file of 20000 bytes fills
    // all 16385 and is refused, while one of exactly 16384 still passes.
    std::string text(kMaxLoginsBytes + 1, '\0');
    in.read(text.data(), kMaxLoginsBytes + 1);
    // A short read sets the stream's fail state, so the byte count tells what arrived. A file that
    // did not open gives 0 and an empty text.
    text.resize(static_cast<std::size_t>(in.gcount()));
    core::JsonNode logins;
    if (text.size() > static_cast<std::size_t>(kMaxLoginsBytes) || !core::ParseJson(text, logins, error) ||
        !logins.is_object()) {
        error =
            "the device's logins " + file.string() + " cannot be read" + (error.empty() ? "" : ": " + error);
        return false;
    }
    const std::optional<socialserver::Network> network = socialserver::NetworkNamed(name);
    const auto login = logins.find(name);
    // The network and the entry are tested before the entry is dereferenced, so this order must
    // stay. Both values must be strings: a numeric user_id counts as no login.
    if (!network || login == logins.end() || !login->is_object() || !(*login)["user_id"].is_string() ||
        !(*login)["password"].is_string()) {
        error = "the device keeps no login of " + name;
        return false;
    }
    const std::string userId = (*login)["user_id"].get<std::string>();
    const std::optional<socialserver::Grant> grant = socialserver::SocialClient(serviceUrl).Login(
        *network, userId, (*login)["password"].get<std::string>(), error);
    if (!grant)
        return false;
    // The network's application on the device keeps the login; the game finds it at start-up.
    socialserver::StoreLoginOnDevice(*network, *grant);
    constexpr std::array<std::pair<socialserver::Network, SocialPlatform>, 3> PLATFORMS{
        {{socialserver::Network::Vk, SocialPlatform::Vkontakte},
         {socialserver::Network::Ok, SocialPlatform::Odnoklassniki},
         {socialserver::Network::Fb, SocialPlatform::Facebook}}};
    // The list is replaced, not extended, so the device ends up logged into this one network.
    for (const auto& [named, platform] : PLATFORMS)
        if (named == *network)
            SocialSettings::deviceNetworks = {platform};
    engine::Debug::Log("The device is logged into " + name + " as user " + userId + ".");
    return true;
}

// Stream formatting drops trailing zeros, so 90.0 reads "90", where std::to_string would give
// "90.000000".
std::string SecondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}
}  // namespace

// The refusals come before any folder is opened or server started, so a bad request ends early.
// Each check returns an exit code to stop with, or nothing to go on.
int main(int argc, char** argv) {
    deepreign::ProgramOptions options;
    if (const std::optional<int> exit =
            deepreign::ParseOptions({argv + 1, argv + argc}, options, std::cout, std::cerr))
        return *exit;
    GameData::SetCurrentGame(options.title);
    if (const std::optional<int> exit = deepreign::RefuseUnknownAction(
            options, UserRemapKeyboard::DefaultRowNames(UserRemapKeyboard::Category::Ship), std::cerr))
        return *exit;
    // Must precede the reads of the store catalogue, the server options and the device's logins,
    // since each builds its path from Content::Root().
    if (!options.content.empty())
        engine::Content::SetRoot(options.content);
    // A catalogue that cannot be read leaves the store unavailable, which the run itself reports.
    std::vector<engine::sdk::Store::Product> storeProducts;
    std::string catalogueError;
    if (!options.client.script.bankProduct.empty() &&
        engine::sdk::Store::ReadCatalogue(
            std::filesystem::path(engine::Content::Root()) / "store" / "products.json", storeProducts,
            catalogueError)) {
        std::vector<std::string> sold;
        for (const engine::sdk::Store::Product& product : storeProducts)
            sold.push_back(product.productId);
        if (const std::optional<int> exit = deepreign::RefuseUnsoldProduct(options, sold, std::cerr))
            return *exit;
    }
    // The embedded server sells what the content's options list, so an id they lack is judged now.
    if (options.client.server.empty() && !options.client.script.consumables.empty()) {
        // The same file and title patch are given to the embedded server further down, so the ids
        // are judged against the list it is started with.
        const auto optionsFile = std::filesystem::path(engine::Content::Root()) / "server" / "options.json";
        std::ifstream file(optionsFile);
        std::stringstream read;
        read << file.rdbuf();
        std::string text = read.str();
        const std::filesystem::path patch =
            gameserver::TitleOptionsPatch(optionsFile, engine::EnumName(options.title));
        std::string patchError;
        core::JsonNode document;
        std::string parseError;
        std::vector<int32_t> known;
        std::vector<int32_t> superWeapons;
        // Reading through rdbuf leaves the stream's own state alone, so file still tells whether
        // the open succeeded. An empty patch path means the text is parsed as it stands. If
        // reading, patching or parsing fails, the ids are not judged here.
        if (file && (patch.empty() || gameserver::PatchOptions(text, patch, patchError)) &&
            core::ParseJson(text, document, parseError)) {
            // A missing list comes back as null, which is no array, so both id lists stay empty
            // and the check below still runs.
            const core::JsonNode list =
                document.value("/TanksData/consumables"_json_pointer, core::JsonNode());
            if (list.is_array())
                for (const core::JsonNode& record : list)
                    if (record.is_object() && record.contains("id") && record["id"].is_number_integer()) {
                        // A super weapon goes into both lists: a record with id 5 and
                        // isSuperWeapon true adds 5 to known and to superWeapons. Without the
                        // flag, or with one that is not a boolean, it is only known.
                        known.push_back(record["id"].get<int32_t>());
                        if (record.contains("isSuperWeapon") && record["isSuperWeapon"].is_boolean() &&
                            record["isSuperWeapon"].get<bool>())
                            superWeapons.push_back(known.back());
                    }
            if (const std::optional<int> exit = deepreign::RefuseUnknownConsumables(
                    options, known, superWeapons,
                    {GameDataOptions::consumablesInventoryCapacity,
                     GameDataOptions::consumablesSuperWeaponInventoryCapacity},
                    std::cerr))
                return *exit;
        }
    }
    std::string error;
    // Declared before the log and the servers, so it is destroyed after them.
    deepreign::RunData runData;
    // Until the log is open, failures are written to std::cerr; later ones go through
    // engine::Debug.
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

    // The social service first: the embedded game server answers its players' pictures from it.
    socialserver::SocialServer socialServer;
    const bool ownSocialService = options.client.socialServer.empty();
    if (ownSocialService) {
        if (!socialServer.Start(error)) {
            engine::Debug::LogError("The social networks' stand-in did not start: " + error);
            return 1;
        }
        // From here on the address is set in either case, so the device login, the token verifier
        // and the client need not know who runs the service.
        options.client.socialServer = socialServer.Url();
        engine::Debug::Log("The social networks' stand-in serves " +
                           std::to_string(socialServer.Network().UserCount()) + " users of VK, OK and Facebook on " +
                           socialServer.Url() + ".");
    }
    if (const std::string& network = options.client.script.social; !network.empty()) {
        if (!LogInToSocialOnDevice(network, options.client.socialServer, error)) {
            engine::Debug::LogError("The device could not log into " + network + ": " + error);
            return 1;
        }
    }
    // Lives outside the client's block below, so the server outlasts the client that talks to it.
    gameserver::LocalServer localServer;
    if (options.client.server.empty()) {
        // The embedded server checks players' network tokens with the service the client logs in to.
        const auto optionsFile = std::filesystem::path(engine::Content::Root()) / "server" / "options.json";
        // The title's patch over the naval options: its maps, vehicles and bots.
        if (!localServer.Start(
                {.optionsFile = optionsFile,
                 .optionsPatch = gameserver::TitleOptionsPatch(optionsFile, engine::EnumName(options.title)),
                 .dataDir = runData.ServerFolder(),
                 .socialServer = options.client.socialServer,
                 .verifySocialToken = socialserver::TokenVerifier(options.client.socialServer)},
                error)) {
            engine::Debug::LogError("The game server did not start: " + error);
            return 1;
        }
        options.client.server = localServer.Url();
        options.client.authKey = localServer.Key();
        // A key file named in the options takes precedence over the embedded server's store key.
        if (options.client.storeKeyFile.empty())
            options.client.storeKey = localServer.StoreKey();
    }
    engine::Application::SetTargetFrameRate(kFrameRate);
    engine::Application::SetIsPlaying(true);

    // The block ends the client and the engine before the servers and the log are destroyed.
    // Within it the engine is declared first, so the client root goes before it.
    int exitCode = 0;
    {
        engine::Engine engine;
        // The client options are moved from here; the loop reads only the frame and second limits,
        // which lie outside them.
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
        // Doubles as the outcome: empty means the loop ended on a quit request, otherwise it names
        // the limit that stopped it.
        std::string timeLimit;
        std::optional<double> leaveDeadline;
        while (!engine::Application::IsQuitRequested()) {
            // Tested before the frame is run, so a limit of 100 runs exactly 100 frames and a
            // limit of 0 runs none.
            if (options.frames && frames >= *options.frames) {
                timeLimit = "--frames " + std::to_string(*options.frames);
                break;
            }
            const auto now = Clock::now();
            const double elapsed = std::chrono::duration<double>(now - start).count();
            // Once the leave deadline is set this test no longer fires, so the player is asked to
            // leave only once. With --seconds 600 reached at 600.01 in battle, the deadline is
            // 780.01. Without a player, or if it does not leave a battle, the run stops at once.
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
            // The step is the real time since the previous pass began, sleep included, so a slow
            // frame yields a longer next step. The first step is close to zero.
            engine.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
            ++frames;
            // The wait counts from the start of the pass: 5 ms of work leaves about 11.7 ms of
            // sleep, and a pass of 30 ms does not sleep. Lost time is not made up with extra
            // frames.
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frameTime));
        }
        engine.Quit();
        // Saved after Quit, so preferences changed while quitting are written too.
        engine::PlayerPrefs::Save();
        // A reached limit fails the run whatever exit code the application holds.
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
