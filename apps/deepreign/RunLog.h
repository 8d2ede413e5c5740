#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/base/Debug.h"
#include "game/core/debug/ILogger.h"

namespace deepreign {

// Where the lines of a run's log go: every line to the log file, and to the console the road's lines, the
// warnings and the errors; with a level, the console shows the lines of that level and above instead. The
// console's last line, once the run is over, says where the log file is.
class RunLog {
public:
    RunLog() = default;
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Starts the log file at `file` afresh (its folder made when missing) and sends the log there and to
    // `console`, in the terminal's colours with `colours`. False, with `error`, when the file cannot be
    // written.
    bool Open(const std::filesystem::path& file, std::ostream& console, bool colours,
              std::optional<HV::Logger::LogLevel> level, std::string& error);

    // Whether the console shows a line of that type, of the road or not, at the level asked for.
    static bool Shown(engine::LogType type, bool road, std::optional<HV::Logger::LogLevel> level);

private:
    std::filesystem::path path_;
    std::ofstream file_;
    std::ostream* console_ = nullptr;
    int fileSink_ = 0;
    int consoleSink_ = 0;
};

}  // namespace deepreign
