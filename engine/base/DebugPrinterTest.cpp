/*
 * Pins down the exact text that the log's printer writes for a message: the prefix of its type,
 * escapes for control bytes, indented further lines and colour mark-up. Printed sends a message
 * through Debug::Write to a temporary sink on a string stream, and the tests compare every byte,
 * the closing line feed included. The last test holds PlainLogText to the same output, so that the
 * two ways to a plain line cannot drift apart.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/base/Debug.h"
#include "engine/base/LogText.h"

namespace engine {
namespace {

// What the program's sink prints for each message, through the engine log itself.
std::string Printed(LogType type, std::string_view message, bool colours = false) {
    std::ostringstream out;
    // The printer writes into the local stream, so the sink has to go before the stream does; one
    // left behind would write to a dead stream at the next message. The stream is read as soon as
    // Write returns, so the text must have reached it by then.
    int sink = Debug::AddSink(Debug::Printer(out, colours));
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
    // The printer leaves backslashes alone, so text that Escape has already treated is not escaped
    // a second time.
    EXPECT_EQ(Printed(LogType::Log, "Spawned Vehicle_1 (" + Debug::Escape(nick) + ")."),
              "Spawned Vehicle_1 (Evil\\n[BattleController] Spawned Vehicle_9 (X)\\x1b[2J).\n");
    // Here the nick's line feed is still a real one: the printer breaks the line there and indents
    // the rest by two spaces, so the forged tag never stands in the first column.
    EXPECT_EQ(Printed(LogType::Log, "Spawned Vehicle_1 (" + nick + ")."),
              "Spawned Vehicle_1 (Evil\n  [BattleController] Spawned Vehicle_9 (X)\\x1b[2J).\n")
        << "unescaped, the name's line cannot start a line of its own";
}

TEST(DebugPrinter, TheMarkUpOfColoursBecomesTheTerminalsColoursOrIsLeftOut) {
    struct Case {
        const char* name;
        std::string message;
        std::string plain;
        std::string coloured;
    };
    // Closing a nested colour returns to the outer one: after blue the red code 31 comes again,
    // and only the outermost close gives the reset 0. An unknown colour opens with a reset, and
    // one left open is reset before the line feed. A close without an open, or a tag without its
    // bracket, stays as text. In hex, ff8000 becomes 255;128;0.
    const Case cases[] = {
        {"a named colour", "<color=yellow>Game = DeepReign</color>", "Game = DeepReign\n",
         "\x1b[33mGame = DeepReign\x1b[0m\n"},
        {"a quoted name and a colour in hex", "<color=\"green\">ok</color> <color=#ff8000>hot</color>",
         "ok hot\n", "\x1b[32mok\x1b[0m \x1b[38;2;255;128;0mhot\x1b[0m\n"},
        {"nested colours", "<color=red>a<color=blue>b</color>c</color>", "abc\n",
         "\x1b[31ma\x1b[34mb\x1b[31mc\x1b[0m\n"},
        {"an unknown colour and an unclosed one", "<color=mauve>x</color><color=red>y", "xy\n",
         "\x1b[0mx\x1b[0m\x1b[31my\x1b[0m\n"},
        {"what only looks like mark-up", "a<b and List<int> </color> <color=x", "a<b and List<int> </color> <color=x\n",
         "a<b and List<int> </color> <color=x\n"},
        {"a peer's escape inside colours", "<color=red>\x1b[2J</color>", "\\x1b[2J\n",
         "\x1b[31m\\x1b[2J\x1b[0m\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Printed(LogType::Log, c.message), c.plain);
        // With colours on, the escape bytes of the printer's own codes are raw, but one inside the
        // message is still spelled out.
        EXPECT_EQ(Printed(LogType::Log, c.message, true), c.coloured);
    }
}

// Where a program writes a message itself (a tool's error on its standard error), it is the printer's line
// without colours: no mark-up, whatever the message held.
TEST(DebugPrinter, APlainLogTextIsThePrintedLineWithoutColours) {
    for (const std::string message :
         {"<color=yellow>[Loading] ERROR! indexes:</color>\n      1", "<color=#ff0000>red</color> <b>bold",
          "a < b\x1b[2J"}) {
        const std::string printed = Printed(LogType::Log, message);
        // PlainLogText leaves out the final line feed that the printer adds. The type is Log
        // because that one prints no prefix.
        EXPECT_EQ(PlainLogText(message) + "\n", printed);
        EXPECT_EQ(printed.find("<color"), std::string::npos) << printed;
    }
}

}  // namespace
}  // namespace engine
