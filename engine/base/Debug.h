#pragma once

#include <exception>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The engine log. Every line goes to each registered sink; the program prints them,
// tests read them through LogCapture.
class Debug {
public:
    using Sink = std::function<void(LogType, const std::string&)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Logs "<type name>: <what>" as an engine reports an exception that escaped a callback.
    static void LogException(const std::exception& e);
    static void LogException(std::exception_ptr e);
    // The readable type name of an exception, as its log line shows it.
    static std::string ExceptionTypeName(const std::exception& e);
    static void Write(LogType type, std::string_view message);
    // Runs `call` and logs what it throws as an exception line; false when it threw. Callbacks
    // of the engine and of other layers run through this, so one failure never stops the rest.
    template <class Call>
    static bool Guard(Call&& call) {
        try {
            call();
            return true;
        } catch (...) {
            LogException(std::current_exception());
            return false;
        }
    }

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The program's sink: each message as one line of `out`, led by its type's name unless it is a plain log
    // line. Control characters show as escapes, all but the message's own line breaks, and the lines after
    // a message's first are indented, so nothing inside a message can pass for a line of its own. The
    // mark-up of colours ("<color=yellow>...</color>") becomes the terminal's colours with `colours`, and is
    // left out without.
    static Sink Printer(std::ostream& out, bool colours = false);
    // `text` with every control character, line breaks included, shown as an escape (\n, \t, \x1b, \u009b),
    // and every byte that is not UTF-8 as \xHH: for the text of peers and servers that goes into a line.
    static std::string Escape(std::string_view text);

    static const char* TypeName(LogType type);
};

}  // namespace engine
