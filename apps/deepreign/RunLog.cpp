/*
 * Connects the engine's log to two sinks, a file and the console, for as long as the RunLog lives.
 * Open adds both once the file is writable, Shown filters the console's lines, and the destructor
 * disconnects them.
 */
#include "apps/deepreign/RunLog.h"

#include <ostream>
#include <system_error>

#include "engine/base/LogChannel.h"
#include "players/Road.h"

namespace deepreign {

RunLog::~RunLog() {
    // Null unless Open succeeded, so a failed log has no sinks to remove and prints no last line.
    if (!console_)
        return;
    // Both sinks go before the file closes, since they write to members of this object or to the
    // console.
    engine::Debug::RemoveSink(consoleSink_);
    engine::Debug::RemoveSink(fileSink_);
    file_.close();
    *console_ << "The full log is in " << path_.string() << "\n";
    console_->flush();
}

bool RunLog::Open(const std::filesystem::path& file, std::ostream& console, bool colours,
                  std::optional<HV::Logger::LogLevel> level, std::string& error) {
    std::error_code made;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), made);
    file_.open(file, std::ios::out | std::ios::trunc);
    if (!file_) {
        error = "cannot write the log file " + file.string();
        return false;
    }
    path_ = std::filesystem::absolute(file, made);
    // Falls back to the path as given when it cannot be made absolute.
    if (made)
        path_ = file;
    console_ = &console;
    fileSink_ = engine::Debug::AddSink(engine::Debug::Printer(file_));
    consoleSink_ = engine::Debug::AddSink([print = engine::Debug::Printer(console, colours), level](
                                              engine::LogType type, const std::string& line) {
        if (Shown(type, engine::LogChannel::Current() == &Road, level))
            print(type, line);
    });
    return true;
}

bool RunLog::Shown(engine::LogType type, bool road, std::optional<HV::Logger::LogLevel> level) {
    using HV::Logger::LogLevel;
    // Exceptions and asserts fall through to Error.
    const LogLevel of = type == engine::LogType::Log       ? LogLevel::Log
                        : type == engine::LogType::Warning ? LogLevel::Warning
                                                           : LogLevel::Error;
    // A given level overrides the road: at Warning, a plain road line is hidden because Log ranks
    // below Warning.
    if (level)
        return of >= *level;
    return road || of >= LogLevel::Warning;
}

}  // namespace deepreign
