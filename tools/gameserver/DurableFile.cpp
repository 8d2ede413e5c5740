#include "tools/gameserver/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gameserver {
namespace {

std::string Failure(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FlushFolder(const std::filesystem::path& folder, std::string& error) {
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = handle >= 0 && ::fsync(handle) == 0;
    if (!flushed)
        error = Failure("cannot flush the folder", folder);
    if (handle >= 0)
        ::close(handle);
    return flushed;
}

// A name of its own for the new file (created only if it does not exist, so never through a link planted
// there), the bytes on disk before the rename, and the rename on disk before success is reported.
}  // namespace

bool ReplaceDurably(const std::filesystem::path& file, std::string_view text, std::string& error) {
    std::string temporary = file.string() + ".XXXXXX";
    const int handle = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (handle < 0) {
        error = Failure("cannot create a file beside", file);
        return false;
    }
    bool written = WriteAll(handle, text) && ::fsync(handle) == 0;
    if (!written)
        error = Failure("cannot write", temporary);
    if (::close(handle) != 0 && written) {
        error = Failure("cannot write", temporary);
        written = false;
    }
    if (written && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = Failure("cannot replace", file);
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    return FlushFolder(file.parent_path(), error);
}

}  // namespace gameserver
