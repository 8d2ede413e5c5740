/*
 * Drives the static settings store through its public calls and checks the outcome in memory, on
 * disk and in the log. A typical test sets values, calls Save and then Reload, so that the reads
 * that follow come from the file and not from memory. Tests of foreign or damaged files write the
 * file themselves first and rely on the store not reading it until the first access. The store and
 * Application hold process-wide state, so the fixture resets both around each test and gives each
 * its own temporary folder. A LogCapture is made before the call whose errors it has to see.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using namespace std::string_literals;

// Binary mode keeps the bytes exact for comparisons. A file that cannot be opened reads as an
// empty string instead of failing here.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream closes when the function returns, so the text has
// left its buffer before the store opens the file.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Lists one level, folders and links included, so that stray temporary files show up. Directory
// order is unspecified, and the sort makes the result comparable with a fixed list.
std::vector<std::string> FileNames(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come before SetFilePath, which saves pending changes to the current file
        // before it switches; changes left by an earlier test would be written out otherwise.
        PlayerPrefs::ResetForTests();
        Application::ResetForTests();
        PlayerPrefs::SetFilePath(path_);
    }

    // Runs before the members are destroyed, so the store lets go of its path while the folder
    // still exists. It also drops a save hook that may refer to locals of the finished test body.
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        Application::ResetForTests();
    }

    // Members are initialised in the order they are declared: the folder must come first, because
    // dir_ is taken from it and path_ from dir_.
    testing::TempFolder folder_{"prefs-test"};
    const fs::path dir_ = folder_.path();
    const std::string path_ = (dir_ / "prefs.json").string();
};

TEST_F(PlayerPrefsTest, ExtremeValuesSurviveSaveAndReload) {
    // Values where a decimal round trip is likely to slip: fractions with no exact binary form, a
    // negative zero, the smallest denormal, both ends of the range, and the infinities, for which
    // JSON has no number.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       16777216.0f,
                                       123456.789f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The s suffix on the last string keeps its full length of 10; as a plain literal it would end
    // at the nul, after 3 characters.
    const std::vector<std::string> strings = {"", "Grüße ✓ 日本語 🚀",
                                              "quote \" backslash \\ newline \n tab \t", "nul\0inside"s};
    for (size_t i = 0; i < floats.size(); ++i)
        PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i)
        PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i)
        PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);
    // Kept out of the list above because only being a NaN has to survive, not the exact bits.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetInt("ключ ✓", 7);
    PlayerPrefs::SetInt("", 8);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Reload();
    for (size_t i = 0; i < floats.size(); ++i) {
        // Compares bits because == takes -0.0 and 0.0 for equal and would miss a lost sign. The
        // default of 42 is not among the stored values, so a key that went missing cannot pass;
        // the integer and string loops choose their defaults the same way.
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    }
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "x"), strings[i]);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetInt("ключ ✓"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt(""), 8);
}

// Each save writes the whole document as one object indented by 2, whatever the saves before it wrote: a
// value changed back and forth, of another type under the same key, a zero's sign, deleted and set again.
TEST_F(PlayerPrefsTest, EverySaveWritesTheWholeDocumentOfTheValuesItHolds) {
    using Json = nlohmann::ordered_json;
    // Mirrors what the store should hold. The map iterates in key order, so the comparison also
    // requires the file to list its keys sorted, not in the order they were set.
    std::map<std::string, Json> expected;
    const auto setInt = [&](const std::string& key, int value) {
        PlayerPrefs::SetInt(key, value);
        expected[key] = Json::object({{"int", value}});
    };
    // Takes the expected JSON separately from the float, since the two can differ in kind: a NaN
    // is written as the string "NaN".
    const auto setFloat = [&](const std::string& key, float value, Json written) {
        PlayerPrefs::SetFloat(key, value);
        expected[key] = Json::object({{"float", written}});
    };
    const auto setString = [&](const std::string& key, const std::string& value) {
        PlayerPrefs::SetString(key, value);
        expected[key] = Json::object({{"string", value}});
    };
    const auto remove = [&](const std::string& key) {
        PlayerPrefs::DeleteKey(key);
        expected.erase(key);
    };
    const std::string longText(5000, 'x');
    // The steps run in order on one store, so each starts from the file the last one left. The
    // step from -0.0 to 0.0 matters because the two compare equal: a store that looked for changes
    // with == would skip the write and leave the old sign in the file.
    const std::vector<std::function<void()>> steps = {
        [&] { setString("b", "quote \" backslash \\ newline \n " + longText); },
        [&] {
            setInt("a", 1);
            setFloat("c", 0.5F, 0.5);
            setString("d", "Grüße ✓");
        },
        [&] { setInt("a", 2); },
        [&] { setFloat("c", -0.0F, -0.0); },
        [&] { setFloat("c", 0.0F, 0.0); },
        [&] { setFloat("c", std::numeric_limits<float>::quiet_NaN(), "NaN"); },
        [&] { setString("a", "2"); },
        [&] { remove("b"); },
        [&] { setString("b", longText + "!"); },
        [&] {
            for (const char* key : {"a", "b", "c", "d"})
                remove(key);
        },
        [&] { setInt("", 3); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        ASSERT_TRUE(PlayerPrefs::Save()) << i;
        // Rebuilt from the map at each step because ordered_json keeps insertion order; a key
        // deleted and set again would otherwise end up last instead of in its sorted place.
        Json document = Json::object();
        for (const auto& [key, value] : expected)
            document[key] = value;
        // Compares the exact text, final newline included. Once all four keys are removed the
        // expected file is "{}" and a newline, so an empty store still writes a document.
        EXPECT_EQ(ReadText(path_), document.dump(2) + "\n") << "step " << i;
    }
}

// Covers both kinds of unsaved change: a new value for a stored key, which falls back from 2 to
// the saved 1, and a key that was never saved, which disappears.
TEST_F(PlayerPrefsTest, ReloadDropsUnsavedChanges) {
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("kept", 2);
    PlayerPrefs::SetInt("lost", 3);

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

// The number 2 is stored as an int, a float and a string, so only the recorded type can tell the
// entries apart. Reading under another type must give the default, with no conversion even where
// it would be exact.
TEST_F(PlayerPrefsTest, TypesStayApartAcrossReload) {
    PlayerPrefs::SetInt("whole", 2);
    PlayerPrefs::SetFloat("real", 2.0f);
    PlayerPrefs::SetString("text", "2");
    PlayerPrefs::SetString("replaced", "first");
    // Setting a key under another type replaces its entry; the string must not live on beside the
    // int.
    PlayerPrefs::SetInt("replaced", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();

    EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("whole", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("real", -1.0f), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("real", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("text", "none"), "2");
    EXPECT_EQ(PlayerPrefs::GetInt("text", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("replaced", -1), 5);
    EXPECT_EQ(PlayerPrefs::GetString("replaced", "none"), "none");
    EXPECT_TRUE(PlayerPrefs::HasKey("whole"));
}

// A deletion counts as a change even when no value was set. If it did not, the second Save would
// skip the write and Reload would bring "a" back.
TEST_F(PlayerPrefsTest, DeletionsPersist) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("a");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

// The fixture has already set the path when the file is written here. A store that read the file
// in SetFilePath would have found none and would return defaults.
TEST_F(PlayerPrefsTest, FileIsReadOnFirstAccessNotWhenPathIsSet) {
    WriteText(path_, R"({"level": {"int": 7}, "volume": {"float": 0.25}, "name": {"string": "Ada"}})");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
}

TEST_F(PlayerPrefsTest, NothingIsWrittenWithoutChanges) {
    // This lookup makes the store read a file that does not exist, which must not count as a
    // change. Save then has nothing to write and reports success.
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    EXPECT_TRUE(PlayerPrefs::Save());
    Application::Quit();
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(PlayerPrefsTest, QuitSavesChangesIncludingThoseOfQuittingHandlers) {
    PlayerPrefs::SetInt("before", 1);
    // The handler changes a setting while the application is quitting, so the save on quit has to
    // run after the handlers. The unary plus turns the lambda into a plain function pointer.
    Application::quitting() += +[] { PlayerPrefs::SetInt("onQuit", 2); };
    Application::Quit();

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("before"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("onQuit"), 2);
}

TEST_F(PlayerPrefsTest, SwitchingFilesSavesPendingChangesToThePreviousFile) {
    PlayerPrefs::SetInt("first", 1);
    const std::string other = (dir_ / "other.json").string();
    // No Save comes before this: the switch itself has to write "first" to prefs.json. The switch
    // back further down checks that neither file picked up the other's key.
    PlayerPrefs::SetFilePath(other);
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
    PlayerPrefs::SetInt("second", 2);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::SetFilePath(path_);
    EXPECT_EQ(PlayerPrefs::GetInt("first"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("second"));
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8IsRefusedAndSaveStillWorks) {
    LogCapture log;
    // The bytes ff and fe occur nowhere in UTF-8. In the key below, c3 opens a two-byte sequence,
    // but 28 is not a continuation byte. Each refused call logs one error, hence the count of 2,
    // and nothing of them is kept that could make the later Save fail.
    PlayerPrefs::SetString("bad", "\xff\xfe");
    PlayerPrefs::SetInt("\xc3\x28", 1);
    PlayerPrefs::SetString("good", "ok");
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("good"), "ok");
}

TEST_F(PlayerPrefsTest, FailedWriteKeepsThePreviousFileWholeAndRemovesTheTemporary) {
    PlayerPrefs::SetString("name", "first");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadText(path_);
    PlayerPrefs::SetString("name", "second");

    std::string temporary;
    // The hook runs between writing the temporary file and replacing the old one, so it can see
    // both: the new text is complete in the temporary while the real file is unchanged. The
    // temporary must be in the same folder, as a rename is atomic only within one file system.
    PlayerPrefs::SetSaveHookForTests([&](const std::string& path) {
        temporary = path;
        EXPECT_EQ(fs::path(path).parent_path(), dir_);
        EXPECT_NE(ReadText(path).find("second"), std::string::npos);
        EXPECT_EQ(ReadText(path_), before);
        return false;
    });
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::LastSaveFailed());

    // Shows that the hook ran at all; without this the checks inside it could be skipped
    // unnoticed.
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(ReadText(path_), before);
    // Neither the temporary nor a last good copy may be left behind by the failed save.
    EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(log.Contains(LogType::Error, path_)) << log.Text();

    PlayerPrefs::SetSaveHookForTests(nullptr);
    // The value is not set again: this save succeeds only in writing "second" because the failed
    // one left the change pending.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::LastSaveFailed());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("name"), "second");
}

TEST_F(PlayerPrefsTest, SaveWhereTheFolderCannotExistFailsAndKeepsChangesPending) {
    // An ordinary file takes the name the settings folder needs, so the folder cannot be created,
    // whatever rights the test runs with.
    const fs::path blocker = dir_ / "settings";
    WriteText(blocker, "a file where a folder is needed");
    const std::string blocked = (blocker / "prefs.json").string();
    PlayerPrefs::SetFilePath(blocked);
    PlayerPrefs::SetInt("level", 3);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogType::Error, blocked)) << log.Text();

    // With the name free again, the same Save has to create the folder and write the change still
    // pending from the failed attempt.
    fs::remove(blocker);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

TEST_F(PlayerPrefsTest, PathThatIsAFolderIsReportedAndNeverReplaced) {
    // The nested folder makes the one at the settings path non-empty, and it must still be there
    // after the failed save. The listing at the end also rules out a leftover temporary or a
    // ".damaged" copy.
    fs::create_directories(fs::path(path_) / "inside");
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
    EXPECT_TRUE(log.Contains(LogType::Error, path_));

    PlayerPrefs::SetInt("level", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_directory(fs::path(path_) / "inside"));
    EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"prefs.json"});
}

// Looks at the entry itself and does not follow a link. The mask keeps the nine read, write and
// execute bits, so set-group-id or sticky bits do not disturb the comparison.
fs::perms Permissions(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::all;
}

TEST_F(PlayerPrefsTest, TheSettingsFolderIsPrivateWhetherItIsMadeOrFound) {
    // Two levels are missing here, so the save has to create both. The other folder exists and is
    // open to everyone, so the save has to tighten it to 0700.
    const fs::path made = dir_ / "data" / "deepreign";
    const fs::path found = dir_ / "found";
    fs::create_directories(found);
    fs::permissions(found, fs::perms::all);
    for (const fs::path& folder : {made, found}) {
        PlayerPrefs::SetFilePath((folder / "prefs.json").string());
        PlayerPrefs::SetInt("level", 3);
        ASSERT_TRUE(PlayerPrefs::Save()) << folder;
        EXPECT_EQ(Permissions(folder), fs::perms::owner_all) << folder;
        EXPECT_EQ(Permissions(folder / "prefs.json"), fs::perms::owner_read | fs::perms::owner_write)
            << folder;
    }
}

TEST_F(PlayerPrefsTest, ALinkInPlaceOfTheFolderOrTheFileIsNeitherReadNorWritten) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string planted = R"({"level": {"int": 9}})";
    WriteText(elsewhere / "prefs.json", planted);
    fs::create_directory_symlink(elsewhere, dir_ / "linked-folder");
    fs::create_directories(dir_ / "real");
    fs::create_symlink(elsewhere / "prefs.json", dir_ / "real" / "prefs.json");
    // The link stands once for the folder and once for the file itself. Both lead to the same
    // planted file, so one check of its content serves both cases.
    for (const fs::path& path : {dir_ / "linked-folder" / "prefs.json", dir_ / "real" / "prefs.json"}) {
        SCOPED_TRACE(path.string());
        PlayerPrefs::SetFilePath(path.string());
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1) << "a planted file is not read";
        EXPECT_TRUE(log.Contains(LogType::Error, "symbolic link")) << log.Text();
        PlayerPrefs::SetInt("level", 4);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(ReadText(elsewhere / "prefs.json"), planted) << "nothing is written through the link";
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path.parent_path())) ||
                    fs::is_symlink(fs::symlink_status(path)))
            << "the link stays in its place";
        EXPECT_EQ(FileNames(elsewhere), std::vector<std::string>{"prefs.json"});
        // Drops the change that could not be saved. Otherwise SetFilePath in the next round would
        // try to save it to the refused path first.
        PlayerPrefs::Reload();
    }
}

TEST_F(PlayerPrefsTest, WithoutAFolderOfItsOwnNothingIsStoredWhereTheProgramRuns) {
    // Forgets the path the fixture set, so the store falls back to its default under the
    // application's data path.
    PlayerPrefs::ResetForTests();
    Application::SetPersistentDataPath("");
    const fs::path workingFolder = fs::current_path();
    // Moves the working folder into the empty test folder, where a file written to a relative path
    // by mistake would show up in the listing below. It is moved back before the checks, so later
    // tests are not affected.
    fs::current_path(dir_);
    PlayerPrefs::SetInt("level", 3);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    fs::current_path(workingFolder);
    EXPECT_TRUE(log.Contains(LogType::Error, "there is no folder for the settings")) << log.Text();
    EXPECT_TRUE(FileNames(dir_).empty());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3) << "the change stays pending";
}

TEST_F(PlayerPrefsTest, AFileOfAnotherUserIsNotRead) {
    WriteText(path_, R"({"level": {"int": 9}})");
    // Changing the owner needs superuser rights, so other users skip the test. A superuser could
    // read the file whatever its owner, so the refusal must come from the store's own check of
    // ownership.
    if (::geteuid() != 0 || ::chown(path_.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "only the superuser can give a file away";
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
    EXPECT_TRUE(log.Contains(LogType::Error, "belongs to another user")) << log.Text();
}

// The device id in a file the run cannot read is the player's account: the run says so and never saves a new
// one over it.
TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverSavedOver) {
    const std::string stored = R"({"deviceId": {"string": "device-1"}})";
    WriteText(path_, stored);
    const bool superuser = ::geteuid() == 0;
    // Mode 0 does not stop a superuser from reading, so that case gives the file to another owner
    // and relies on the ownership check. An ordinary user cannot give files away but can remove
    // the read permission.
    if (superuser ? ::chown(path_.c_str(), 65534, 65534) != 0 : ::chmod(path_.c_str(), 0) != 0)
        GTEST_SKIP() << "the file cannot be made unreadable here";
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetString("deviceId"), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "cannot read '" + path_)) << log.Text();

    PlayerPrefs::SetString("deviceId", "device-2");
    // The store must remember that the read failed. The new id is the only setting it knows, and
    // saving it would replace everything in the file it could not see.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::LastSaveFailed());
    EXPECT_TRUE(log.Contains(LogType::Error, "could not be read, and is left as it is")) << log.Text();
    // Gives the owner access again so that ReadText can open the file; the superuser needs no such
    // step.
    if (!superuser)
        ::chmod(path_.c_str(), 0600);
    EXPECT_EQ(ReadText(path_), stored);
}

TEST_F(PlayerPrefsTest, BadEntriesAreReportedAndSkippedWhileGoodOnesLoad) {
    // The document is valid JSON; only single entries are wrong. The fraction and 3000000000,
    // above the int limit of 2147483647, must not be rounded or cut to fit, and 1e300 fits a
    // double but is far above the largest float, about 3.4e38.
    WriteText(path_, R"({
        "good": {"int": 1},
        "wordForInt": {"int": "five"},
        "fractionForInt": {"int": 1.5},
        "tooBigForInt": {"int": 3000000000},
        "tooBigForFloat": {"float": 1e300},
        "wordForFloat": {"float": "fast"},
        "numberForString": {"string": 5},
        "untyped": 3,
        "twoTypes": {"int": 1, "float": 2.0},
        "unknownType": {"bool": true},
        "alsoGood": {"string": "yes"}
    })");
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("alsoGood"), "yes");
    // Nine bad entries give one error each, and the report that the file is damaged makes ten.
    EXPECT_EQ(log.Count(LogType::Error), 10) << "one a key, and the file reported damaged: " << log.Text();
    EXPECT_TRUE(PlayerPrefs::FoundDamaged());
    EXPECT_TRUE(fs::exists(path_ + ".damaged")) << "the unreadable entries are kept in the copy";
    for (const char* key : {"wordForInt", "fractionForInt", "tooBigForInt", "tooBigForFloat", "wordForFloat",
                            "numberForString", "untyped", "twoTypes", "unknownType"}) {
        // A skipped entry must be absent altogether, not present with a default value.
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogType::Error, "'"s + key + "'")) << key;
    }
    EXPECT_TRUE(log.Contains(LogType::Error, path_));
}

// One damaged file for the parameterised test. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct CorruptFile {
    const char* name;
    std::string content;
    // Whether "level" (3) is still read from it.
    bool levelKept;
};

// Found by the test framework through argument-dependent lookup, so a failure shows the case's
// name instead of the raw bytes of the struct.
void PrintTo(const CorruptFile& file, std::ostream* out) {
    *out << file.name;
}

class CorruptPrefsTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CorruptFile> {};

TEST_P(CorruptPrefsTest, IsReportedKeptAsideAndReplacedByWhatStillReads) {
    WriteText(path_, GetParam().content);
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), GetParam().levelKept ? 3 : -1);
    EXPECT_TRUE(PlayerPrefs::FoundDamaged());
    EXPECT_TRUE(log.Contains(LogType::Error, "'" + path_ + "' is damaged")) << log.Text();
    EXPECT_TRUE(log.Contains(LogType::Error, "kept as '" + path_ + ".damaged'")) << log.Text();
    EXPECT_EQ(ReadText(path_ + ".damaged"), GetParam().content);
    // Reading makes the copy but leaves the original untouched; only the next successful save
    // replaces it.
    EXPECT_EQ(ReadText(path_), GetParam().content) << "the file stays until it is replaced";

    PlayerPrefs::SetInt("volume", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Clears the errors of the first read, so that the count of zero below speaks only for reading
    // the repaired file.
    log.Clear();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), GetParam().levelKept ? 3 : -1);
    EXPECT_FALSE(PlayerPrefs::FoundDamaged());
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    EXPECT_EQ(ReadText(path_ + ".damaged"), GetParam().content);
    // A save normally keeps the file it replaces as the last good copy. Here that file is the
    // damaged one, so no such copy may appear.
    EXPECT_FALSE(fs::exists(path_ + ".last-good")) << "a damaged file is no good copy";
}

// Members are recovered only from a top-level object, so "level" inside an array is lost. In
// Truncated it is complete before the cut. In QuoteLost the name runs on to the next quote and
// becomes "Ada}, ", which leaves the parser out of step just where "level" begins, and "level"
// must still be found.
INSTANTIATE_TEST_SUITE_P(
    Contents, CorruptPrefsTest,
    ::testing::Values(
        CorruptFile{"Empty", "", false}, CorruptFile{"Whitespace", " \n\t ", false},
        CorruptFile{"Truncated", R"({"level": {"int": 3}, "name": {"stri)", true},
        CorruptFile{"TopLevelArray", R"([{"level": {"int": 3}}])", false},
        CorruptFile{"TopLevelNumber", "3", false},
        CorruptFile{"WrongTypes", R"({"level": {"int": "three"}, "volume": {"float": true}})", false},
        CorruptFile{"InvalidUtf8", "{\"name\": {\"string\": \"\xff\"}, \"level\": {\"int\": 3}}", true},
        CorruptFile{"BinaryGarbage", "\x00\xff\xfe\x01PK\x03\x04\x89PNG"s, false},
        CorruptFile{"TrailingGarbage", R"({"level": {"int": 3}} trailing)", true},
        CorruptFile{"CommaLost", R"({"name": {"string": "Ada"} "level": {"int": 3}})", true},
        CorruptFile{"QuoteLost", R"({"name": {"string": "Ada}, "level": {"int": 3}})", true}),
    [](const ::testing::TestParamInfo<CorruptFile>& info) { return info.param.name; });

// A settings file as the client leaves it: a device id, a key map and a layout among plain numbers.
void StoreTypicalSettings() {
    PlayerPrefs::SetString("GUID_Europe", "7c9e6679-7425-40de-944b-e07fc1f90ae7");
    // The value is itself JSON text, so it is stored with escaped quotes. Its braces and commas
    // look like the file's own structure, which recovery must not mistake for the bounds of a
    // member.
    PlayerPrefs::SetString("DeepReign|playerName=Player0|mapType=Keyboard",
                           R"({"actions":[{"id":1,"key":"W"},{"id":2,"key":"S"},{"id":3,"key":"Space"}]})");
    PlayerPrefs::SetString("BattleInterfaceData",
                           R"([{"id":"7","PositionV2":{"x":120,"y":-40},"Scale":{"x":1.5,"y":1.5,"z":1}}])");
    PlayerPrefs::SetInt("LaunchesCount", 12);
    PlayerPrefs::SetFloat("SoundVolume", 0.75f);
    PlayerPrefs::SetInt("ServerRegion", 1);
}

TEST_F(PlayerPrefsTest, ThreeBadBytesAnywhereCostAtMostTheMembersTheyTouch) {
    StoreTypicalSettings();
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string whole = ReadText(path_);
    std::vector<std::pair<std::string, std::size_t>> starts;
    // The file's order differs from this list, so each key is looked up with its quotes and the
    // results are sorted by position. The next entry then marks where a member ends.
    for (const std::string& key : {"GUID_Europe"s, "DeepReign|playerName=Player0|mapType=Keyboard"s,
                                   "BattleInterfaceData"s, "LaunchesCount"s, "SoundVolume"s, "ServerRegion"s})
        starts.emplace_back(key, whole.find("\"" + key + "\""));
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    // Tries every position. The three bytes are a control character not allowed raw in JSON, a
    // byte that is not UTF-8, and a quote that turns text into structure and back. Only one save
    // was made, so there is no last good copy and whatever survives comes from the damaged file
    // itself.
    for (std::size_t at = 0; at + 3 <= whole.size(); ++at) {
        std::string damaged = whole;
        damaged.replace(at, 3, "\x01\xff\"");
        WriteText(path_, damaged);
        PlayerPrefs::Reload();
        LogCapture log;
        for (std::size_t m = 0; m < starts.size(); ++m) {
            // A member reaches from the separator before it to the one after it.
            const std::size_t begin = starts[m].second - 4;
            // The next key's quote less 3 is just past the comma, so the comma belongs to this
            // member too. The last member ends before the closing brace, which with the final
            // newline makes up the last 2 characters.
            const std::size_t end = m + 1 < starts.size() ? starts[m + 1].second - 3 : whole.size() - 2;
            // Both ranges exclude their end, so this holds when the damage and the member share no
            // byte. A member that is touched may be lost or kept.
            if (at + 3 <= begin || at >= end) {
                EXPECT_TRUE(PlayerPrefs::HasKey(starts[m].first)) << starts[m].first << " lost at " << at;
            }
        }
    }
}

TEST_F(PlayerPrefsTest, WhatADamagedFileLostComesFromTheLastGoodCopy) {
    StoreTypicalSettings();
    ASSERT_TRUE(PlayerPrefs::Save());
    // The second save turns the first file, with the count of 12, into the last good copy, while
    // the current file holds 13.
    PlayerPrefs::SetInt("LaunchesCount", 13);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_NE(ReadText(path_ + ".last-good").find("12"), std::string::npos) << "the file before the save";

    std::string damaged = ReadText(path_);
    const std::size_t count = damaged.find("\"LaunchesCount\"");
    // The quoted key takes 15 characters and ": {" with its newline 4 more, so the indentation
    // covers offsets 19 to 22. The bad bytes replace three of those spaces, and this one member
    // becomes unreadable while its neighbours stay intact.
    damaged.replace(count + 20, 3, "\xff\xfe\xfd");
    const std::size_t guid = damaged.find("7c9e6679");
    // Eight characters replace eight, and the string stays valid, so nothing marks this value as
    // damaged.
    damaged.replace(guid, 8, "00000000");
    WriteText(path_, damaged);
    PlayerPrefs::Reload();
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("LaunchesCount"), 12) << "the older value, rather than none";
    EXPECT_EQ(PlayerPrefs::GetString("GUID_Europe"), "00000000-7425-40de-944b-e07fc1f90ae7")
        << "what the damaged file still tells wins over the older copy";
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.75f);
    // Six settings were stored: five still read from the damaged file, and only the count has to
    // come from the older copy.
    EXPECT_TRUE(log.Contains(LogType::Error, "5 settings read from it, 1 more from the last good copy"))
        << log.Text();

    const std::string lastGood = ReadText(path_ + ".last-good");
    // No value was set since the read, so the repair alone must count as a pending change.
    ASSERT_TRUE(PlayerPrefs::Save()) << "the repaired file is written at once";
    EXPECT_EQ(ReadText(path_ + ".last-good"), lastGood) << "the damaged file never becomes the good copy";
    PlayerPrefs::SetInt("LaunchesCount", 14);
    // The file replaced now is the repaired one, which is whole, so it may become the last good
    // copy; the changed id in that copy shows that it did.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::FoundDamaged());
    EXPECT_EQ(PlayerPrefs::GetInt("LaunchesCount"), 14);
    EXPECT_NE(ReadText(path_ + ".last-good").find("00000000"), std::string::npos) << "the repaired file";
}

}  // namespace
}  // namespace engine
