/*
 * Keeps log lines as type and message pairs that a test can search, count, clear or print.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Debug.h"

namespace engine::testing {

// Records every engine log line while it lives.
class LogCapture {
public:
    struct Line {
        LogType type;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    // A copy would share the sink's id, and its destructor would remove the original's sink.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Refers to the live list: later log lines and Clear change what the caller sees.
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogType type, std::string_view fragment) const;
    int Count(LogType type) const;
    int Errors() const { return Count(LogType::Error) + Count(LogType::Exception); }
    void Clear() { lines_.clear(); }
    std::string Text() const;

private:
    int sinkId_;
    std::vector<Line> lines_;
};

}  // namespace engine::testing
