/*
 * Tests the console's filter on its own, then whole runs through the engine's log, then a log file
 * that cannot be opened. The runs write to a temporary folder and a string stream in place of the
 * terminal, so both outputs can be compared word for word. Since RunLog writes its last line on
 * destruction, the test of whole runs closes an inner block before it compares.
 */
#include "apps/deepreign/RunLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Debug.h"
#include "engine/testing/TempFolder.h"
#include "players/Road.h"

namespace deepreign {
namespace {

using engine::LogType;
using HV::Logger::LogLevel;

// Returns the whole file as one string, or an empty one when it cannot be opened.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RunLogTest, TheConsoleShowsTheRoadTheWarningsAndTheErrorsOrTheLevelAskedFor) {
    // The first six cases have no level, where the road matters only for plain lines; the rest
    // give a level, where it does not matter at all.
    const struct {
        LogType type;
        bool road;
        std::optional<LogLevel> level;
        bool shown;
    } cases[] = {
        {LogType::Log, true, std::nullopt, true},
        {LogType::Log, false, std::nullopt, false},
        {LogType::Warning, false, std::nullopt, true},
        {LogType::Error, false, std::nullopt, true},
        {LogType::Exception, false, std::nullopt, true},
        {LogType::Assert, false, std::nullopt, true},
        {LogType::Log, false, LogLevel::Verbose, true},
        {LogType::Log, false, LogLevel::Log, true},
        {LogType::Log, true, LogLevel::Warning, false},
        {LogType::Warning, false, LogLevel::Warning, true},
        {LogType::Warning, true, LogLevel::Error, false},
        {LogType::Exception, false, LogLevel::Error, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunLog::Shown(c.type, c.road, c.level), c.shown)
            << engine::Debug::TypeName(c.type) << (c.road ? " of the road" : "") << " at "
            << (c.level ? engine::EnumName(*c.level) : std::string("no level"));
}

// The file takes every line without mark-up, the console the road and the warnings, and once the log is done
// the console's last line names the file, which a later run starts afresh.
TEST(RunLogTest, EveryLineGoesToTheFileAndTheConsoleEndsWithWhereItIs) {
    engine::testing::TempFolder folder{"run-log-test"};
    const std::filesystem::path file = folder.path() / "logs" / "run.log";
    std::ostringstream console;
    // The second run reuses the same file, so the first run's lines would show up in the
    // comparison if Open appended.
    for (int run = 0; run < 2; ++run) {
        // Empties the stream, so that the comparison covers this run alone.
        console.str("");
        {
            RunLog log;
            std::string error;
            ASSERT_TRUE(log.Open(file, console, false, std::nullopt, error)) << error;
            // A plain line outside the road: expected in the file without its colour tag, and not
            // on the console.
            engine::Debug::Log("<color=yellow>[Channel]</color> a line of the game, run " + std::to_string(run));
            Road.Log("The player is in the hangar.");
            engine::Debug::LogWarning("a warning");
        }
        // Logged once the sinks are gone, so it must appear in neither output.
        engine::Debug::Log("after the run");
        EXPECT_EQ(console.str(), "The player is in the hangar.\nWarning: a warning\nThe full log is in " +
                                     std::filesystem::absolute(file).string() + "\n");
        EXPECT_EQ(Read(file), "[Channel] a line of the game, run " + std::to_string(run) +
                                  "\nThe player is in the hangar.\nWarning: a warning\n");
    }
}

TEST(RunLogTest, ALogFileThatCannotBeWrittenIsSaid) {
    engine::testing::TempFolder folder{"run-log-test"};
    std::ostringstream console;
    RunLog log;
    std::string error;
    // The path is an existing folder, which cannot be opened as a file for writing.
    EXPECT_FALSE(log.Open(folder.path(), console, false, std::nullopt, error));
    EXPECT_EQ(error, "cannot write the log file " + folder.path().string());
    // Open failed before adding its sinks, so this line does not reach the console.
    engine::Debug::Log("nowhere");
    EXPECT_EQ(console.str(), "");
}

}  // namespace
}  // namespace deepreign
