#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/Content.h"
#include "engine/base/Debug.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_DATA_ASSET(engine::AudioClip, "AudioClip");

namespace engine {

namespace {

// Lets libsndfile read a file already held in memory, so the size bound is checked on what is read.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t at = 0;

    static sf_count_t Length(void* self) {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size());
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        const auto size = static_cast<sf_count_t>(file.bytes.size());
        const sf_count_t from = whence == SEEK_CUR ? file.at : whence == SEEK_END ? size : 0;
        file.at = std::clamp<sf_count_t>(from + offset, 0, size);
        return file.at;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        const sf_count_t n =
            std::clamp<sf_count_t>(count, 0, static_cast<sf_count_t>(file.bytes.size()) - file.at);
        std::copy_n(file.bytes.data() + file.at, n, static_cast<char*>(out));
        file.at += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->at; }
};

}  // namespace

void AudioClip::SetLength(float seconds) {
    length_ = std::max(seconds, 0.0F);
}

bool AudioClip::ReadSoundFile(std::string_view bytes, std::string& error) {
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
        error = std::string("not a sound file: ") + sf_strerror(nullptr);
        return false;
    }
    sf_close(sound);
    if (info.channels < 1 || info.channels > kMaxChannels) {
        error = std::to_string(info.channels) + " channels, not 1 or 2";
        return false;
    }
    if (info.samplerate <= 0 || info.frames < 0) {
        error = "no sample rate";
        return false;
    }
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    if (seconds > kMaxSeconds) {
        error = "longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
        return false;
    }
    length_ = static_cast<float>(seconds);
    channels_ = info.channels;
    frequency_ = info.samplerate;
    samples_ = info.frames;
    return true;
}

bool AudioClip::ReadFileBytes(std::string& bytes, std::string& error) const {
    // A bundle must not make the client read outside the resources.
    if (!Content::Safe(file_)) {
        error = "the path leaves the resources";
        return false;
    }
    const std::string relative = "resources/" + file_;
    if (!Content::Exists(relative)) {
        error = "no such file";
        return false;
    }
    std::error_code failed;
    const std::uintmax_t size =
        std::filesystem::file_size(std::filesystem::path(Content::Root()) / relative, failed);
    if (failed || size > kMaxFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    if (!Content::ReadFile(relative, bytes)) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

bool AudioClip::LoadFile(std::string& error) {
    std::string bytes;
    return ReadFileBytes(bytes, error) && ReadSoundFile(bytes, error);
}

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
    if (info.channels >= 1 && info.channels <= kMaxChannels && info.frames > 0 &&
        static_cast<double>(info.frames) / std::max(info.samplerate, 1) <= kMaxSeconds) {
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
    SetLength(length_);
    std::string error;
    if (!file_.empty() && !LoadFile(error))
        Debug::LogError("Audio clip '" + name() + "' cannot use the sound file '" + file_ + "': " + error +
                        ".");
}

}  // namespace engine
