#pragma once

#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Event.h"

namespace engine {

enum class RuntimePlatform : int {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
    WSAPlayerX86 = 18,
    WSAPlayerX64 = 19,
    WSAPlayerARM = 20,
};

constexpr auto EnumNameTable(RuntimePlatform) {
    using enum RuntimePlatform;
    return std::to_array<EnumEntry<RuntimePlatform>>({
        {OSXEditor, "OSXEditor"},
        {OSXPlayer, "OSXPlayer"},
        {WindowsPlayer, "WindowsPlayer"},
        {WindowsEditor, "WindowsEditor"},
        {IPhonePlayer, "IPhonePlayer"},
        {Android, "Android"},
        {LinuxPlayer, "LinuxPlayer"},
        {LinuxEditor, "LinuxEditor"},
        {WebGLPlayer, "WebGLPlayer"},
        {WSAPlayerX86, "WSAPlayerX86"},
        {WSAPlayerX64, "WSAPlayerX64"},
        {WSAPlayerARM, "WSAPlayerARM"},
    });
}

enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

constexpr auto EnumNameTable(NetworkReachability) {
    using enum NetworkReachability;
    return std::to_array<EnumEntry<NetworkReachability>>({
        {NotReachable, "NotReachable"},
        {ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
        {ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
    });
}

enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

constexpr auto EnumNameTable(SystemLanguage) {
    using enum SystemLanguage;
    return std::to_array<EnumEntry<SystemLanguage>>({
        {Afrikaans, "Afrikaans"},
        {Arabic, "Arabic"},
        {Basque, "Basque"},
        {Belarusian, "Belarusian"},
        {Bulgarian, "Bulgarian"},
        {Catalan, "Catalan"},
        {Chinese, "Chinese"},
        {Czech, "Czech"},
        {Danish, "Danish"},
        {Dutch, "Dutch"},
        {English, "English"},
        {Estonian, "Estonian"},
        {Faroese, "Faroese"},
        {Finnish, "Finnish"},
        {French, "French"},
        {German, "German"},
        {Greek, "Greek"},
        {Hebrew, "Hebrew"},
        {Hungarian, "Hungarian"},
        {Icelandic, "Icelandic"},
        {Indonesian, "Indonesian"},
        {Italian, "Italian"},
        {Japanese, "Japanese"},
        {Korean, "Korean"},
        {Latvian, "Latvian"},
        {Lithuanian, "Lithuanian"},
        {Norwegian, "Norwegian"},
        {Polish, "Polish"},
        {Portuguese, "Portuguese"},
        {Romanian, "Romanian"},
        {Russian, "Russian"},
        {SerboCroatian, "SerboCroatian"},
        {Slovak, "Slovak"},
        {Slovenian, "Slovenian"},
        {Spanish, "Spanish"},
        {Swedish, "Swedish"},
        {Thai, "Thai"},
        {Turkish, "Turkish"},
        {Ukrainian, "Ukrainian"},
        {Vietnamese, "Vietnamese"},
        {ChineseSimplified, "ChineseSimplified"},
        {ChineseTraditional, "ChineseTraditional"},
        {Unknown, "Unknown"},
    });
}

// What the running program knows about itself. Plain values that the program or a test sets.
class Application {
public:
    Application() = delete;

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform value);
    static bool isEditor();
    static bool isMobilePlatform();
    // A development build: it writes the diagnostic lines that a release build leaves out. Off by default.
    static bool isDevelopmentBuild();
    static void SetIsDevelopmentBuild(bool value);

    static const std::string& version();
    static void SetVersion(std::string value);
    static const std::string& identifier();
    static void SetIdentifier(std::string value);
    static const std::string& productName();
    static void SetProductName(std::string value);
    static const std::string& companyName();
    static void SetCompanyName(std::string value);

    // The client's own folder for what it keeps (its settings): by default in the user's data folder (XDG
    // data home, else ~/.local/share); empty when the user has no home folder.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string value);
    // The client's own folder in a user's data folder.
    static std::string PersistentDataPathIn(const std::string& dataFolder);
    static const std::string& temporaryCachePath();
    static void SetTemporaryCachePath(std::string value);
    static const std::string& dataPath();
    static void SetDataPath(std::string value);
    static const std::string& streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string value);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability value);
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage value);

    static int targetFrameRate();
    static void SetTargetFrameRate(int value);
    static bool runInBackground();
    static void SetRunInBackground(bool value);
    static bool isPlaying();
    static void SetIsPlaying(bool value);
    static bool isFocused();
    static void SetIsFocused(bool value);

    // The first request is recorded, raises quitting and then runs the quit saves; later requests,
    // including those made by quitting handlers, are ignored.
    static void Quit(int exitCode = 0);
    // A store that must keep what it holds when the application quits (PlayerPrefs) registers its save
    // here; the saves run after the quitting handlers, so what those store is kept too. Registering the
    // same save again changes nothing; ResetForTests keeps them.
    static void AddQuitSave(void (*save)());
    static bool IsQuitRequested();
    static int QuitExitCode();
    static Event<>& quitting();

    static void OpenURL(std::string url);
    static const std::vector<std::string>& OpenedURLs();

    // Restores every default and drops the quitting handlers.
    static void ResetForTests();
};

}  // namespace engine
