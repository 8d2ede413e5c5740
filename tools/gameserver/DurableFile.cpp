/*
 * Puts text on disk with POSIX calls and reads it back under limits on size and nesting. A
 * replacement is written to a temporary file in the target's folder, synced and renamed over the
 * target, and then the folder itself is synced. Reading treats a missing file as success with
 * nothing stored, and keeps that apart from a file that cannot be read or breaks a limit. Both
 * entry points report failure as false with a text in `error`.
 */
#include "tools/gameserver/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace gameserver {
namespace {

// Reads errno, so it has to run before another system call, such as close or unlink, can overwrite
// the cause.
std::string Failure(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int file, std::string_view text) {
    while (!text.empty()) {
        // write may take fewer bytes than it is given: if 4 of 10 go out, the view drops those 4
        // and the next round offers the other 6. An interrupted call is simply repeated.
        const ssize_t written = ::write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A count of zero is a failure too; going on without progress would loop forever.
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FlushFolder(const std::filesystem::path& folder, std::string& error) {
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = handle >= 0 && ::fsync(handle) == 0;
    // The message is built before the close below, which may change errno.
    if (!flushed)
        error = Failure("cannot flush the folder", folder);
    if (handle >= 0)
        ::close(handle);
    return flushed;
}

// A name of its own for the new file (created only if it does not exist, so never through a link planted
// there), the bytes on disk before the rename, and the rename on disk before success is reported.
}  // namespace

// Counts depth only and does not check that brackets match or close. With a limit of 2, [[1]]
// passes and [[[1]]] does not; brackets inside strings do not count.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit)
                return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

bool ReplaceDurably(const std::filesystem::path& file, std::string_view text, std::string& error) {
    // mkostemp writes the name it chose over the six X's, so `temporary` names the real file from
    // then on. It lies beside the target because rename works only within one file system.
    std::string temporary = file.string() + ".XXXXXX";
    const int handle = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (handle < 0) {
        error = Failure("cannot create a file beside", file);
        return false;
    }
    // The sync has to come before the rename: otherwise a crash could leave the target's name on
    // bytes that had not reached the disk.
    bool written = WriteAll(handle, text) && ::fsync(handle) == 0;
    if (!written)
        error = Failure("cannot write", temporary);
    // close can still report a failed write, so it counts as well, but an earlier error keeps its
    // own message.
    if (::close(handle) != 0 && written) {
        error = Failure("cannot write", temporary);
        written = false;
    }
    if (written && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = Failure("cannot replace", file);
        written = false;
    }
    // Here the target still has its old content, and only the temporary file has to go.
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // A failure at this point comes after the rename: the new text is already in place, though it
    // may not outlast a crash.
    return FlushFolder(file.parent_path(), error);
}

bool ReadStoredFile(const std::filesystem::path& file, std::size_t maxBytes, int maxDepth,
                    std::optional<std::string>& stored, std::string& error) {
    stored.reset();
    std::error_code failure;
    // Only a file known to be absent returns here; when the lookup itself fails, the size query
    // below decides.
    if (!std::filesystem::exists(file, failure) && !failure)
        return true;
    const auto size = std::filesystem::file_size(file, failure);
    // The size is checked before the buffer is allocated, so the limit bounds memory as well.
    if (failure || size > maxBytes) {
        error = file.string() + " cannot be read or is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(size, '\0');
    // read fails when fewer than `size` bytes arrive, so a file that shrank after it was measured
    // is refused, not padded with zeros.
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read " + file.string();
        return false;
    }
    if (!NestingWithin(text, maxDepth)) {
        error = file.string() + " is nested deeper than " + std::to_string(maxDepth);
        return false;
    }
    stored = std::move(text);
    return true;
}

}  // namespace gameserver
