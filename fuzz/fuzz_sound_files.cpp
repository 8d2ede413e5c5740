// Reads arbitrary bytes as a clip's sound file, as a downloaded bundle may hold one: a file is either
// refused with a reason, leaving the clip as it was, or taken within the clip's bounds, and reading the
// same bytes again gives the same clip.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace {

bool Same(const engine::AudioClip& a, const engine::AudioClip& b) {
    return a.length() == b.length() && a.channels() == b.channels() && a.frequency() == b.frequency() &&
           a.samples() == b.samples();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::AudioClip clip("Fuzzed");
    clip.SetLength(1.5F);
    std::string error;
    if (!clip.ReadSoundFile(bytes, error)) {
        if (error.empty() || clip.length() != 1.5F || clip.channels() != 0 || clip.samples() != 0)
            std::abort();
        return 0;
    }
    if (clip.channels() < 1 || clip.channels() > engine::AudioClip::kMaxChannels || clip.frequency() <= 0 ||
        clip.samples() < 0 || !(clip.length() >= 0.0F) || clip.length() > engine::AudioClip::kMaxSeconds)
        std::abort();
    engine::AudioClip again("Again");
    if (!again.ReadSoundFile(bytes, error) || !Same(clip, again))
        std::abort();
    return 0;
}
