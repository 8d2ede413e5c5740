/*
 * Settles which folder a run works in and derives the client's and server's folders from it.
 */
#include "apps/deepreign/RunData.h"

#include <stdlib.h>

#include <system_error>

#include "engine/app/Application.h"

namespace deepreign {

RunData::~RunData() {
    // own_ is set only for a folder made by Open, so the user's folder is never deleted.
    if (own_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(own_, ignored);
}

bool RunData::Open(const std::string& dataFolder, std::string& error) {
    std::filesystem::path folder = dataFolder;
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "deepreign-run-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a data folder for the run";
            return false;
        }
        folder = own_ = pattern;
    }
    folder_ = folder;
    client_ = engine::Application::PersistentDataPathIn(folder.string());
    server_ = folder / SERVER_FOLDER;
    return true;
}

std::filesystem::path RunData::LogFile() const {
    // A fresh /tmp/deepreign-run-Ab12Cd logs to /tmp/deepreign-run-Ab12Cd.log, outside the tree
    // that the destructor removes.
    return Kept() ? folder_ / "deepreign.log" : std::filesystem::path(own_.string() + ".log");
}

}  // namespace deepreign
