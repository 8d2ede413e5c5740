/*
 * Exercises the static Application state: how a quit request is recorded and announced, which
 * platforms count as mobile or as editors, what a reset restores and where the default folders
 * lie. The tests reach that state through the same static calls, so the fixture resets it around
 * each one. Two helpers cover what a reset does not: a journal pointer through which a plain
 * function records quit saves, and a guard that changes environment variables and puts them back.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

using testing::LogCapture;

// Resetting on both sides gives each test the defaults and drops its quitting handlers, which
// capture the test's locals by reference and must not outlive them.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
};

TEST_F(ApplicationTest, QuitRecordsTheFirstRequestAndRaisesQuittingOnce) {
    std::vector<std::string> calls;
    Application::quitting() += [&] {
        calls.push_back("first");
        // A request made from inside a handler: 3 is already recorded by then, so 9 must neither
        // replace it nor raise the event again.
        Application::Quit(9);
    };
    Application::quitting() += [&] { calls.push_back("second"); };

    Application::Quit(3);
    Application::Quit(4);

    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Application::QuitExitCode(), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ApplicationTest, ThrowingQuittingHandlerIsLoggedAndTheOthersStillRun) {
    bool laterRan = false;
    // The unary plus turns the captureless lambda into a plain function pointer, so this
    // subscribes a function rather than a closure.
    Application::quitting() += +[] { throw std::runtime_error("save failed"); };
    Application::quitting() += [&] { laterRan = true; };
    LogCapture log;

    Application::Quit();

    EXPECT_TRUE(laterRan);
    EXPECT_TRUE(log.Contains(LogType::Exception, "save failed")) << log.Text();
}

// AddQuitSave takes a bare function pointer, which cannot capture, so the save finds the journal
// through this global. Null means that no test is recording; the check matters because the save
// stays registered after its test ends.
std::vector<std::string>* quitJournal = nullptr;
void NoteQuitSave() {
    if (quitJournal) quitJournal->push_back("save");
}

TEST_F(ApplicationTest, QuitSavesRunOnceAfterTheHandlersAndOutliveReset) {
    std::vector<std::string> journal;
    quitJournal = &journal;
    Application::AddQuitSave(&NoteQuitSave);
    // The second registration must add nothing, or the journal would end with two saves.
    Application::AddQuitSave(&NoteQuitSave);
    // The reset comes after registering the save and before adding the handler, because it keeps
    // saves but drops handlers.
    Application::ResetForTests();
    Application::quitting() += [&] { journal.push_back("handler"); };

    Application::Quit();
    Application::Quit();
    // Cleared while the journal is still alive, since a later Quit in the same process may run the
    // save again.
    quitJournal = nullptr;

    EXPECT_EQ(journal, (std::vector<std::string>{"handler", "save"}));
}

TEST_F(ApplicationTest, PlatformDecidesMobileAndEditor) {
    const std::set<RuntimePlatform> mobile = {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer};
    const std::set<RuntimePlatform> editors = {RuntimePlatform::OSXEditor, RuntimePlatform::WindowsEditor,
                                               RuntimePlatform::LinuxEditor};
    // The argument only selects the overload; the table then serves as the list of platforms, so a
    // new entry is checked here without editing the loop.
    for (const auto& entry : EnumNameTable(RuntimePlatform{})) {
        Application::SetPlatform(entry.value);
        EXPECT_EQ(Application::isMobilePlatform(), mobile.contains(entry.value)) << entry.name;
        EXPECT_EQ(Application::isEditor(), editors.contains(entry.value)) << entry.name;
    }
}

TEST_F(ApplicationTest, ResetRestoresDefaultsAndForgetsQuitUrlsAndHandlers) {
    int oldHandlerCalls = 0;
    Application::quitting() += [&] { ++oldHandlerCalls; };
    Application::SetPlatform(RuntimePlatform::WindowsPlayer);
    Application::SetVersion("2.5.1");
    Application::SetPersistentDataPath("/elsewhere");
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Application::SetSystemLanguage(SystemLanguage::Russian);
    Application::OpenURL("https://example.org/a");
    Application::OpenURL("https://example.org/a");
    Application::Quit(2);
    // Opening the same address twice leaves two records: the list keeps repeats.
    EXPECT_EQ(Application::OpenedURLs(), (std::vector<std::string>(2, "https://example.org/a")));

    Application::ResetForTests();

    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Application::QuitExitCode(), 0);
    EXPECT_TRUE(Application::OpenedURLs().empty());
    // The reset forgot the earlier request, so this one is acted on. The count stays at the 1 left
    // by Quit(2), which shows that the old handler is gone.
    Application::Quit();
    EXPECT_EQ(oldHandlerCalls, 1);
}

TEST_F(ApplicationTest, DefaultPathsAreDistinctFoldersAndOnlyTheKeptDataIsOutsideTheTemporaryFolder) {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::vector<std::string> paths = {Application::persistentDataPath(),
                                            Application::temporaryCachePath(), Application::dataPath(),
                                            Application::streamingAssetsPath()};
    // A set drops repeats, so equal sizes mean that no two of the paths are the same.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
    // The checkout, and so the data folder the tests are given, may itself lie under the temporary folder;
    // what must never hold the settings is the shared folder the other defaults use.
    const std::string shared = (temp / "deepreign").string();
    // With a start position of 0, rfind can match only at the beginning: it gives 0 when the path
    // starts with the shared folder and npos otherwise.
    EXPECT_NE(paths[0].rfind(shared, 0), 0u) << "settings never live in the shared folder";
    // Starts at 1 because paths[0] is the persistent folder, checked above for the opposite.
    for (std::size_t i = 1; i < paths.size(); ++i)
        EXPECT_EQ(paths[i].rfind(shared, 0), 0u) << paths[i];
}

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // A null value unsets the variable. The old value is copied before the change, as the pointer
    // from getenv may not survive it, and nullopt keeps "was unset" apart from "was empty".
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Undoes the changes newest first, so a name set twice ends at its original value: going from
    // A to B to C saves A, then B, and restores B, then A.
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ApplicationTest, KeptDataGoesToAFolderOfItsOwnInTheUsersDataFolder) {
    // Only an absolute XDG_DATA_HOME is used; unset, relative and empty values all fall back to
    // .local/share under HOME.
    const struct {
        const char* dataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/home", "/home/sailor", "/data/home/deepreign"},
        {nullptr, "/home/sailor", "/home/sailor/.local/share/deepreign"},
        {"relative/is/ignored", "/home/sailor", "/home/sailor/.local/share/deepreign"},
        {"", "/home/sailor", "/home/sailor/.local/share/deepreign"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case puts the variables back before the next
        // begins, and the last one does so before TearDown resets the state.
        Environment environment;
        environment.Set("XDG_DATA_HOME", c.dataHome);
        environment.Set("HOME", c.home);
        // Needed after the variables change, so that the default path is the one that follows from
        // them.
        Application::ResetForTests();
        // A null pointer must not be streamed as text, hence the substitute word.
        EXPECT_EQ(Application::persistentDataPath(), c.expected) << (c.dataHome ? c.dataHome : "unset");
    }
    EXPECT_EQ(Application::PersistentDataPathIn("/run/data"), "/run/data/deepreign") << "as --data names it";
}

}  // namespace
}  // namespace engine
