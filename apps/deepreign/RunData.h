#pragma once

#include <filesystem>
#include <string>

namespace deepreign {

// Where one run of the program keeps the client's stored settings and the embedded server's players and
// accounts: in the folder the user names, so that the next run on it continues this one (the same device,
// profile and region), or in a fresh folder of the run's own, removed when the run ends.
class RunData {
public:
    static constexpr const char* SERVER_FOLDER = "gameserver";

    RunData() = default;
    ~RunData();
    RunData(const RunData&) = delete;
    RunData& operator=(const RunData&) = delete;

    // `dataFolder` empty: a fresh folder. False, with `error`, when that cannot be made.
    bool Open(const std::string& dataFolder, std::string& error);

    // The client's settings folder and the server's data folder in it; empty before Open.
    const std::string& ClientFolder() const { return client_; }
    const std::filesystem::path& ServerFolder() const { return server_; }
    bool Kept() const { return own_.empty(); }
    // The run's log file: in the folder when it is kept, else beside the fresh folder, so that it outlives
    // the folder and no two runs share it.
    std::filesystem::path LogFile() const;

private:
    std::filesystem::path own_;
    std::filesystem::path folder_;
    std::string client_;
    std::filesystem::path server_;
};

}  // namespace deepreign
