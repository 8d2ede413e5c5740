#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/base/Debug.h"

namespace engine {
namespace {

// What the program's sink prints for each message, through the engine log itself.
std::string Printed(LogType type, std::string_view message) {
    std::ostringstream out;
    int sink = Debug::AddSink(Debug::Printer(out));
    Debug::Write(type, message);
    Debug::RemoveSink(sink);
    return out.str();
}

TEST(DebugPrinter, ControlCharactersShowAsEscapesAndAMessagesOwnLinesAreIndented) {
    struct Case {
        const char* name;
        LogType type;
        std::string message;
        std::string printed;
    };
    const Case cases[] = {
        {"a plain line", LogType::Log, "Spawned Vehicle_1 (Ann).", "Spawned Vehicle_1 (Ann).\n"},
        {"a warning", LogType::Warning, "late", "Warning: late\n"},
        {"terminal controls", LogType::Log, "a\x1b[2Jb\x07\x7f\r\tc", "a\\x1b[2Jb\\x07\\x7f\\r\\tc\n"},
        {"a message of several lines", LogType::Error, "failed\nat A\nat B",
         "Error: failed\n  at A\n  at B\n"},
        {"a control character of the C1 range", LogType::Log,
         "x\xc2\x9b"
         "31mx",
         "x\\u009b31mx\n"},
        {"bytes that are not UTF-8", LogType::Log, "\x9b\xc0\x9b\xe2\x82", "\\x9b\\xc0\\x9b\\xe2\\x82\n"},
        {"letters of every script", LogType::Log,
         "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xe2\x9c\x93 \xf0\x9f\x9a\xa2",
         "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd \xe2\x9c\x93 \xf0\x9f\x9a\xa2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Printed(c.type, c.message), c.printed);
    }
}

TEST(DebugPrinter, EscapedTextKeepsItsLineBreaksOnItsLine) {
    const std::string nick = "Evil\n[BattleController] Spawned Vehicle_9 (X)\x1b[2J";
    EXPECT_EQ(Debug::Escape(nick), "Evil\\n[BattleController] Spawned Vehicle_9 (X)\\x1b[2J");
    EXPECT_EQ(Printed(LogType::Log, "Spawned Vehicle_1 (" + Debug::Escape(nick) + ")."),
              "Spawned Vehicle_1 (Evil\\n[BattleController] Spawned Vehicle_9 (X)\\x1b[2J).\n");
    EXPECT_EQ(Printed(LogType::Log, "Spawned Vehicle_1 (" + nick + ")."),
              "Spawned Vehicle_1 (Evil\n  [BattleController] Spawned Vehicle_9 (X)\\x1b[2J).\n")
        << "unescaped, the name's line cannot start a line of its own";
}

}  // namespace
}  // namespace engine
