#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

// The application's bridge to the Android platform classes, headless: it answers as the program or a test
// configured it and records every call. Until a package name is set there is no current activity, and
// every call fails as it does off the device.
class AndroidBridge {
public:
    AndroidBridge() = delete;

    // android.content.pm.PackageManager.GET_META_DATA
    static constexpr int GET_META_DATA = 128;

    struct Call {
        std::string method;
        std::string packageName;
        int flags = 0;

        bool operator==(const Call&) const = default;
    };

    struct Locale {
        std::string language;
        std::string country;
    };

    // The current activity's getPackageName; none when the call fails.
    static std::optional<std::string> GetPackageName();
    // versionName of the package manager's getPackageInfo; none when the call fails or the package is not
    // installed.
    static std::optional<std::string> GetPackageVersionName(const std::string& packageName, int flags);
    // Whether the package manager's getLaunchIntentForPackage returns an intent; none when the call fails.
    static std::optional<bool> HasLaunchIntentForPackage(const std::string& packageName);
    // startActivity of the package manager's launch intent for the package: true when the activity started,
    // false when the package has no launch intent; none when the call fails.
    static std::optional<bool> StartLaunchIntentForPackage(const std::string& packageName);
    // startActivity of an intent whose data is `uri`; with a component (a package and its activity class)
    // the intent goes to the component, which must be a launchable installed package. True when the
    // activity started, false when the component is not there; none when the call fails.
    static std::optional<bool> StartViewIntent(const std::string& uri,
                                               const std::string& componentPackage = {},
                                               const std::string& componentClass = {});
    // getLanguage and getCountry of java.util.Locale.getDefault; none when the call fails.
    static std::optional<Locale> GetDefaultLocale();

    static void SetPackageName(std::string packageName);
    static void InstallPackage(const std::string& packageName, std::string versionName,
                               bool launchable = true);
    // The device's locale; "en" and "US" until set.
    static void SetDefaultLocale(std::string language, std::string country);
    static const std::vector<Call>& Calls();

    // No activity, no packages, the locale "en" "US", no calls.
    static void ResetForTests();
};

}  // namespace engine::sdk
