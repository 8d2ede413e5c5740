/*
 * Turns the sound file named by a clip's data asset into a length and a format, and decodes its
 * samples on request. Loading runs through Fields, which takes the authored length first and then
 * lets LoadFile replace it with what the file's header says. LoadFile looks in a process-wide,
 * mutex-guarded map before reading the file, and adds to it after a successful read. ReadSamples
 * keeps nothing: it reads and decodes the file on every call. Both ways share the path and size
 * check, and both hand libsndfile a view of bytes in memory.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/assets/Content.h"
#include "engine/base/Debug.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_DATA_ASSET(engine::AudioClip, "AudioClip");

namespace engine {

namespace {

// Lets libsndfile read a file already held in memory, so the size bound is checked on what is read.
struct MemoryFile {
    // A view, not a copy: the bytes must outlive the SNDFILE opened on them.
    std::string_view bytes;
    // Stays between 0 and the size of the bytes; Read relies on this for its clamp and its copy.
    sf_count_t at = 0;

    static sf_count_t Length(void* self) {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size());
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        const auto size = static_cast<sf_count_t>(file.bytes.size());
        const sf_count_t from = whence == SEEK_CUR ? file.at : whence == SEEK_END ? size : 0;
        // A seek past either end stops at that end instead of failing: in 100 bytes, SEEK_END with
        // +10 gives 100.
        file.at = std::clamp<sf_count_t>(from + offset, 0, size);
        return file.at;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        // Near the end fewer bytes are given than asked for: with 100 bytes and the position at
        // 90, a request for 20 copies 10, and the next one returns 0.
        const sf_count_t n =
            std::clamp<sf_count_t>(count, 0, static_cast<sf_count_t>(file.bytes.size()) - file.at);
        std::copy_n(file.bytes.data() + file.at, n, static_cast<char*>(out));
        file.at += n;
        return n;
    }
    // The table of callbacks has a place for writing, but the sounds here are opened with
    // SFM_READ.
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->at; }
};

// What the sound files' headers say, kept for the process: every client of a process reads the same clips,
// and each would read every file whole for a few numbers. A file is known by its place, size and time of
// change, so one written anew is read anew.
struct SoundFacts {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    float length = 0.0F;
    int channels = 0;
    int frequency = 0;
    int64_t samples = 0;
};

// The mutex guards the map and must be held for every lookup and insertion.
struct KeptSounds {
    std::mutex mutex;
    std::map<std::string, SoundFacts, std::less<>> byPath;
};

KeptSounds& KeptSoundFacts() {
    static KeptSounds kept;
    return kept;
}

// The sound file's path under the content and its size, when it lies within the resources and the bound.
bool LocateFile(const std::string& file, std::string& relative, std::filesystem::path& path,
                std::uintmax_t& size, std::string& error) {
    // A bundle must not make the client read outside the resources.
    if (!Content::Safe(file)) {
        error = "the path leaves the resources";
        return false;
    }
    // Two forms of the place are handed back: this one for Content::ReadFile, and the located path
    // for file system calls.
    relative = "resources/" + file;
    // Located once for the look and the size.
    std::optional<std::filesystem::path> found = Content::Locate(relative);
    if (!found) {
        error = "no such file";
        return false;
    }
    path = std::move(*found);
    std::error_code failed;
    // The size is checked before any reading, so that an oversized file is not first pulled into
    // memory. The error_code overload reports a failure instead of throwing.
    size = std::filesystem::file_size(path, failed);
    if (failed || size > AudioClip::kMaxFileBytes) {
        error = "the file is larger than " + std::to_string(AudioClip::kMaxFileBytes) + " bytes";
        return false;
    }
    return true;
}

}  // namespace

void AudioClip::SetLength(float seconds) {
    length_ = std::max(seconds, 0.0F);
}

bool AudioClip::ReadSoundFile(std::string_view bytes, std::string& error) {
    // Repeated here because this method also takes bytes straight from a caller, and a file can
    // grow between the size check and the read.
    if (bytes.size() > kMaxFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write,
                     &MemoryFile::Tell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) {
        // No handle exists after a failed open, so the null argument asks libsndfile for the error
        // of that last open.
        error = std::string("not a sound file: ") + sf_strerror(nullptr);
        return false;
    }
    // The open has already filled info from the header, so the handle can go before the checks and
    // no early return has to close it.
    sf_close(sound);
    if (info.channels < 1 || info.channels > kMaxChannels) {
        error = std::to_string(info.channels) + " channels, not 1 or 2";
        return false;
    }
    // Must come before the division below, which needs a rate above 0.
    if (info.samplerate <= 0 || info.frames < 0) {
        error = "no sample rate";
        return false;
    }
    // Divided as double: 11025 frames at 22050 Hz give 0.5 seconds. Exactly 600 seconds still
    // passes the bound.
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    if (seconds > kMaxSeconds) {
        error = "longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
        return false;
    }
    // Members are written only once every check has passed, which is what leaves a refused clip
    // unchanged.
    length_ = static_cast<float>(seconds);
    channels_ = info.channels;
    frequency_ = info.samplerate;
    samples_ = info.frames;
    return true;
}

bool AudioClip::ReadFileBytes(std::string& bytes, std::string& error) const {
    std::string relative;
    std::filesystem::path path;
    std::uintmax_t size = 0;
    if (!LocateFile(file_, relative, path, size, error))
        return false;
    if (!Content::ReadFile(relative, bytes)) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

bool AudioClip::LoadFile(std::string& error) {
    std::string relative;
    std::filesystem::path path;
    std::uintmax_t size = 0;
    if (!LocateFile(file_, relative, path, size, error))
        return false;
    std::error_code failed;
    // Taken before the file is read: if the file is written during the read, the entry carries the
    // older time and the next load does not match it.
    const std::filesystem::file_time_type changed = std::filesystem::last_write_time(path, failed);
    KeptSounds& kept = KeptSoundFacts();
    // Without a time of change an entry cannot be matched, so both the lookup here and the
    // insertion below are passed over and the file is simply read.
    if (!failed) {
        std::lock_guard lock(kept.mutex);
        if (auto found = kept.byPath.find(path.native());
            found != kept.byPath.end() && found->second.size == size && found->second.changed == changed) {
            length_ = found->second.length;
            channels_ = found->second.channels;
            frequency_ = found->second.frequency;
            samples_ = found->second.samples;
            return true;
        }
    }
    // The lock is released by now, so a slow read does not hold up other threads. Two threads may
    // read the same file at once; the later insert_or_assign replaces the earlier entry.
    std::string bytes;
    if (!Content::ReadFile(relative, bytes)) {
        error = "cannot read the file";
        return false;
    }
    if (!ReadSoundFile(bytes, error))
        return false;
    // If the bytes read differ in number from the size looked up, the file changed in between, and
    // its facts must not be kept under the old size.
    if (!failed && bytes.size() == size) {
        std::lock_guard lock(kept.mutex);
        kept.byPath.insert_or_assign(path.native(), SoundFacts{.size = size,
                                                               .changed = changed,
                                                               .length = length_,
                                                               .channels = channels_,
                                                               .frequency = frequency_,
                                                               .samples = samples_});
    }
    return true;
}

// An empty result stands for every failure; the reason is dropped. The header's bounds are checked
// again, since the file may have changed since the clip was loaded.
std::vector<int16_t> AudioClip::ReadSamples() const {
    std::string bytes;
    std::string error;
    if (file_.empty() || !ReadFileBytes(bytes, error))
        return {};
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write,
                     &MemoryFile::Tell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound)
        return {};
    std::vector<int16_t> samples;
    // The rate is raised to at least 1 so that a header with rate 0 cannot cause a division by
    // zero.
    if (info.channels >= 1 && info.channels <= kMaxChannels && info.frames > 0 &&
        static_cast<double>(info.frames) / std::max(info.samplerate, 1) <= kMaxSeconds) {
        // Sized first for the frames the header claims, then cut to those decoded: 100 stereo
        // frames claimed and 80 decoded give 200 values, then 160.
        samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
        samples.resize(static_cast<size_t>(sf_readf_short(sound, samples.data(), info.frames)) *
                       static_cast<size_t>(info.channels));
    }
    sf_close(sound);
    return samples;
}

void AudioClip::Fields(FieldVisitor& f) {
    f("length", length_);
    f("file", file_);
    if (!f.Loading())
        return;
    // The authored length goes in first. A file that loads overwrites it, while one that is
    // refused leaves it standing beside the logged error.
    SetLength(length_);
    std::string error;
    if (!file_.empty() && !LoadFile(error))
        Debug::LogError("Audio clip '" + name() + "' cannot use the sound file '" + file_ + "': " + error +
                        ".");
}

}  // namespace engine
