/*
 * Registers a log sink for the object's lifetime and appends what it receives in order; the
 * queries scan that list from the start.
 */
#include "engine/testing/LogCapture.h"

namespace engine::testing {

LogCapture::LogCapture() {
    // The sink holds this object's address, so the object must stay in place until the destructor
    // removes the sink.
    sinkId_ = Debug::AddSink([this](LogType type, const std::string& message) {
        lines_.push_back({type, message});
    });
}

LogCapture::~LogCapture() { Debug::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        // An empty fragment is found in any message, so it matches as soon as one line is
        // recorded.
        if (line.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.type == type && line.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const auto& line : lines_) n += line.type == type ? 1 : 0;
    return n;
}

std::string LogCapture::Text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += Debug::TypeName(line.type);
        out += ": ";
        out += line.message;
        out += '\n';
    }
    return out;
}

}  // namespace engine::testing
