/*
 * Answers Android package, intent and locale calls from values held in memory and logs the calls
 * for Calls() to return. Until SetPackageName is called there is no platform, and the queries
 * return nullopt, which callers must keep apart from false.
 */
#include "engine/sdk/AndroidBridge.h"

#include <map>
#include <utility>

#include "engine/base/ClientState.h"

namespace engine::sdk {
namespace {

struct Package {
    std::string versionName;
    bool launchable = true;
};

struct State {
    std::optional<std::string> packageName;
    std::map<std::string, Package> packages;
    AndroidBridge::Locale locale{"en", "US"};
    std::vector<AndroidBridge::Call> calls;
};

// Each client's device has a platform of its own.
State& Bridge() {
    return Live<State>();
}

}  // namespace

std::optional<std::string> AndroidBridge::GetPackageName() {
    Bridge().calls.push_back({"getPackageName", {}, 0});
    return Bridge().packageName;
}

std::optional<std::string> AndroidBridge::GetPackageVersionName(const std::string& packageName, int flags) {
    State& state = Bridge();
    // Logged before the platform check, so the attempt shows up even when the answer is nullopt.
    state.calls.push_back({"getPackageInfo", packageName, flags});
    if (!state.packageName)
        return std::nullopt;
    auto package = state.packages.find(packageName);
    // Here nullopt also stands for a package that is not installed.
    if (package == state.packages.end())
        return std::nullopt;
    return package->second.versionName;
}

std::optional<bool> AndroidBridge::HasLaunchIntentForPackage(const std::string& packageName) {
    State& state = Bridge();
    state.calls.push_back({"getLaunchIntentForPackage", packageName, 0});
    if (!state.packageName)
        return std::nullopt;
    auto package = state.packages.find(packageName);
    // False covers both a package that is not installed and one installed as not launchable.
    return package != state.packages.end() && package->second.launchable;
}

std::optional<bool> AndroidBridge::StartLaunchIntentForPackage(const std::string& packageName) {
    // Logs getLaunchIntentForPackage first. startActivity follows only when the answer is true,
    // and nullopt is passed on unchanged.
    const std::optional<bool> found = HasLaunchIntentForPackage(packageName);
    if (found.value_or(false))
        Bridge().calls.push_back({"startActivity", packageName, 0});
    return found;
}

std::optional<bool> AndroidBridge::StartViewIntent(const std::string& uri,
                                                   const std::string& componentPackage,
                                                   const std::string& componentClass) {
    State& state = Bridge();
    // Nothing is logged in this case, unlike in the queries above.
    if (!state.packageName)
        return std::nullopt;
    // A named component needs an installed, launchable package. Otherwise the log ends at
    // setComponent, with no startActivity. The class is logged but not checked.
    if (!componentPackage.empty()) {
        state.calls.push_back({"setComponent", componentPackage + "/" + componentClass, 0});
        const auto package = state.packages.find(componentPackage);
        if (package == state.packages.end() || !package->second.launchable)
            return false;
    }
    state.calls.push_back({"setData", uri, 0});
    state.calls.push_back({"startActivity", uri, 0});
    return true;
}

std::optional<AndroidBridge::Locale> AndroidBridge::GetDefaultLocale() {
    State& state = Bridge();
    state.calls.push_back({"getDefault", {}, 0});
    if (!state.packageName)
        return std::nullopt;
    return state.locale;
}

void AndroidBridge::SetPackageName(std::string packageName) {
    Bridge().packageName = std::move(packageName);
}

void AndroidBridge::InstallPackage(const std::string& packageName, std::string versionName, bool launchable) {
    // Installing the same name again replaces its version and launchable flag.
    Bridge().packages[packageName] = Package{std::move(versionName), launchable};
}

void AndroidBridge::SetDefaultLocale(std::string language, std::string country) {
    Bridge().locale = Locale{std::move(language), std::move(country)};
}

const std::vector<AndroidBridge::Call>& AndroidBridge::Calls() {
    // A reference to the live list, which grows with later calls. Copy it to keep a snapshot.
    return Bridge().calls;
}

void AndroidBridge::ResetForTests() {
    // Drops the package name too, so queries return nullopt again, and the locale goes back to en
    // and US.
    Bridge() = State{};
}

}  // namespace engine::sdk
