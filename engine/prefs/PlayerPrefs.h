#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Stored key-value settings in one file, read on first access and written by Save (and when the
// application quits). A key holds one value of one type; reading it as another type gives the default.
// The file's folder is private (mode 0700, made so when it is saved); a file or folder that is a symbolic
// link or belongs to another user is neither read nor written.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Keys and values must be UTF-8; anything else is refused with an error.
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Replaces the file atomically when something changed, keeping the one it replaces as the last good
    // copy. On failure the previous file stays whole, the error is logged, the changes stay pending and
    // false is returned.
    static bool Save();
    // Whether the latest save that had changes to write could not write them; they are still pending.
    static bool LastSaveFailed();

    // Saves pending changes to the current file, then switches; the new file is read on next access.
    // Until set, the file is prefs.json under Application::persistentDataPath(); none (nothing is read,
    // and saves fail) when that is empty.
    static void SetFilePath(std::string path);
    static std::string FilePath();
    // Drops unsaved changes; the file is read again on next access.
    static void Reload();
    // Whether the file was damaged when it was read. Such a file is reported and kept beside itself
    // (".damaged"); the settings are what could still be read of it, over those of the last good copy
    // (".last-good", the file as it was before the latest save), and they replace it at the next save.
    static bool FoundDamaged();

    // Called once the temporary file is written and before it replaces the old one;
    // returning false makes the save fail at that point.
    using SaveHook = std::function<bool(const std::string& temporaryPath)>;
    static void SetSaveHookForTests(SaveHook hook);
    // Forgets everything held in memory, the file path and the hook.
    static void ResetForTests();
};

}  // namespace engine
