/*
 * Holds the application's settings and quit state, one State per client, behind static getters and
 * setters that go through App(). The setters only store a value, and the path defaults are worked
 * out from the environment when a State is made. Quit works once per State: it records the
 * request, raises the quitting event and then runs the registered saves. The list of saves is a
 * single static one, shared by the clients and untouched by ResetForTests.
 */
#include "engine/app/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"

namespace engine {
namespace {

// Only builds a path and creates no folder: with /tmp as the temporary folder, "cache" gives
// /tmp/deepreign/cache. The error_code overload keeps a missing temporary folder from throwing.
std::string DefaultPath(const char* leaf) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    return (base / "deepreign" / leaf).string();
}

// Gives an empty string for a variable that is unset, empty or relative, so callers have one case
// to test. The XDG rules also want relative paths ignored.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// The user's data folder: XDG data home, else .local/share in the home folder; empty without a home.
std::string UserDataHome() {
    if (std::string dataHome = AbsoluteVariable("XDG_DATA_HOME"); !dataHome.empty())
        return dataHome;
    std::string home = AbsoluteVariable("HOME");
    // Without a usable HOME the password database is asked for the home of the effective user.
    if (home.empty()) {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        // A result of 0 with `found` null means the user has no entry, so both are checked.
        // `pw_dir` points into `buffer`, so it is copied into `home` before the block ends. If the
        // entry does not fit the buffer the call fails and `home` stays empty.
        if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    // A home of /home/me gives /home/me/.local/share.
    return home.empty() ? std::string() : (std::filesystem::path(home) / ".local" / "share").string();
}

std::string DefaultPersistentDataPath() {
    const std::string dataHome = UserDataHome();
    // An empty data home stays empty; joining it would give the relative path "deepreign", which
    // depends on the working directory.
    return dataHome.empty() ? std::string() : Application::PersistentDataPathIn(dataHome);
}

// The starting values of one client. The path initializers run for each new State, so a later
// change of HOME or XDG_DATA_HOME does not reach an existing one.
struct State {
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string version = "1.0.0";
    std::string identifier = "com.deepreign.game";
    std::string productName = "DeepReign";
    std::string companyName = "DeepReign";
    std::string persistentDataPath = DefaultPersistentDataPath();
    std::string temporaryCachePath = DefaultPath("cache");
    std::string dataPath = DefaultPath("data");
    std::string streamingAssetsPath = DefaultPath("streaming");
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    SystemLanguage systemLanguage = SystemLanguage::English;
    int targetFrameRate = -1;
    bool runInBackground = false;
    bool isPlaying = true;
    bool isFocused = true;
    bool isDevelopmentBuild = false;
    bool quitRequested = false;
    int quitExitCode = 0;
    std::vector<std::string> openedURLs;
    Event<> quitting;
};

// Each client runs as an application of its own device.
State& App() {
    return Live<State>();
}

std::vector<void (*)()>& QuitSaves() {
    // A local static is built on first use, so a save can be registered even while other files'
    // statics are being initialized.
    static std::vector<void (*)()> saves;
    return saves;
}

}  // namespace

RuntimePlatform Application::platform() {
    return App().platform;
}
void Application::SetPlatform(RuntimePlatform value) {
    App().platform = value;
}

bool Application::isDevelopmentBuild() {
    return App().isDevelopmentBuild;
}
void Application::SetIsDevelopmentBuild(bool value) {
    App().isDevelopmentBuild = value;
}

bool Application::isEditor() {
    // Follows the platform that was set, so SetPlatform changes the answer at run time.
    switch (App().platform) {
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::LinuxEditor:
            return true;
        default:
            return false;
    }
}

bool Application::isMobilePlatform() {
    return App().platform == RuntimePlatform::Android || App().platform == RuntimePlatform::IPhonePlayer;
}

// Like the other string getters, returns a reference into the client's State: a caller that holds
// it sees later changes and must copy the string to keep the old value.
const std::string& Application::version() {
    return App().version;
}
void Application::SetVersion(std::string value) {
    App().version = std::move(value);
}
const std::string& Application::identifier() {
    return App().identifier;
}
void Application::SetIdentifier(std::string value) {
    App().identifier = std::move(value);
}
const std::string& Application::productName() {
    return App().productName;
}
void Application::SetProductName(std::string value) {
    App().productName = std::move(value);
}
const std::string& Application::companyName() {
    return App().companyName;
}
void Application::SetCompanyName(std::string value) {
    App().companyName = std::move(value);
}

const std::string& Application::persistentDataPath() {
    return App().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string value) {
    App().persistentDataPath = std::move(value);
}
// Only joins the names: /home/me/.local/share gives /home/me/.local/share/deepreign. The folder is
// not created here.
std::string Application::PersistentDataPathIn(const std::string& dataFolder) {
    return (std::filesystem::path(dataFolder) / "deepreign").string();
}
const std::string& Application::temporaryCachePath() {
    return App().temporaryCachePath;
}
void Application::SetTemporaryCachePath(std::string value) {
    App().temporaryCachePath = std::move(value);
}
const std::string& Application::dataPath() {
    return App().dataPath;
}
void Application::SetDataPath(std::string value) {
    App().dataPath = std::move(value);
}
const std::string& Application::streamingAssetsPath() {
    return App().streamingAssetsPath;
}
void Application::SetStreamingAssetsPath(std::string value) {
    App().streamingAssetsPath = std::move(value);
}

NetworkReachability Application::internetReachability() {
    return App().internetReachability;
}
void Application::SetInternetReachability(NetworkReachability value) {
    App().internetReachability = value;
}
SystemLanguage Application::systemLanguage() {
    return App().systemLanguage;
}
void Application::SetSystemLanguage(SystemLanguage value) {
    App().systemLanguage = value;
}

int Application::targetFrameRate() {
    return App().targetFrameRate;
}
void Application::SetTargetFrameRate(int value) {
    App().targetFrameRate = value;
}
bool Application::runInBackground() {
    return App().runInBackground;
}
void Application::SetRunInBackground(bool value) {
    App().runInBackground = value;
}
bool Application::isPlaying() {
    return App().isPlaying;
}
void Application::SetIsPlaying(bool value) {
    App().isPlaying = value;
}
bool Application::isFocused() {
    return App().isFocused;
}
void Application::SetIsFocused(bool value) {
    App().isFocused = value;
}

// Does not end the process; it leaves a request and an exit code to be read through
// IsQuitRequested and QuitExitCode.
void Application::Quit(int exitCode) {
    State& state = App();
    if (state.quitRequested)
        return;
    // Set before the handlers run, so a handler that calls Quit again returns at once and the
    // first exit code stands.
    state.quitRequested = true;
    state.quitExitCode = exitCode;
    // Handlers come before the saves, so what they change can still be saved.
    state.quitting.Invoke();
    // A store first used by a handler registers while they run; indices keep that one too.
    auto& saves = QuitSaves();
    for (size_t i = 0; i < saves.size(); ++i)
        Debug::Guard(saves[i]);
}

void Application::AddQuitSave(void (*save)()) {
    auto& saves = QuitSaves();
    // Null and repeated functions are ignored, so a store may register on every use and its save
    // still runs once per quit.
    if (save && std::find(saves.begin(), saves.end(), save) == saves.end())
        saves.push_back(save);
}

bool Application::IsQuitRequested() {
    return App().quitRequested;
}
int Application::QuitExitCode() {
    return App().quitExitCode;
}
Event<>& Application::quitting() {
    return App().quitting;
}

void Application::OpenURL(std::string url) {
    // The address is only recorded, in call order, for OpenedURLs to return; no browser is
    // started.
    App().openedURLs.push_back(std::move(url));
}
const std::vector<std::string>& Application::OpenedURLs() {
    return App().openedURLs;
}

void Application::ResetForTests() {
    // Replaces the calling client's whole State, so quitting handlers, opened addresses and the
    // quit request go too, and the default paths are worked out again. Registered saves remain.
    App() = State{};
}

}  // namespace engine
