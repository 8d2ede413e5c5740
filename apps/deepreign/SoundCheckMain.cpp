// sound_check WAV SOUND_LOG CLIP: checks that WAV is the 16-bit stereo WAV file a run's --sound-wav writes
// and that it grows louder as the clip CLIP starts, at each start the sound log records after a second
// without one and after a while in which no other clip began clearly heard; prints what it measured, exits 1
// when there is no such start or fewer than half of them are heard, 2 on bad use.
// The file starts each clip at the time the log gives its play, so the rise is measured right there: the
// clip's attack against the moment before it, both short beside the swell of the sea's and the wake's loops.
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr double kQuietBefore = 1.0;
constexpr double kRise = 1.5;
// The length of the attack measured, and of the moment before it.
constexpr double kAttack = 0.05;
// Far ships' shots are heard faintly under the rest; the check takes those the log says are heard clearly.
constexpr double kClearlyHeard = 0.05;
// Another clip clearly heard that began this shortly before a start may still sound over the moment measured
// before it, so that start tells nothing of the clip's own rise. The battle's splashes, hits, crashes, gulls
// and voices last a second at most.
constexpr double kOthersFade = 1.2;

struct Sound {
    std::vector<short> samples;
    int rate = 0;
    int channels = 0;
};

// How loud the sound's quick changes are from `from` to `to` seconds: the root mean square of each channel's
// step from one sample to the next, 2 at most. That is the loudness above a few hundred hertz, where the
// shots' noise is and the music's low chords are not.
double Loudness(const Sound& sound, double from, double to) {
    const size_t channels = static_cast<size_t>(sound.channels);
    const size_t first = (static_cast<size_t>(std::max(0.0, from) * sound.rate) + 1) * channels;
    const size_t last = std::min(sound.samples.size(), static_cast<size_t>(to * sound.rate) * channels);
    if (last <= first)
        return 0.0;
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += std::pow((sound.samples[i] - sound.samples[i - channels]) / 32768.0, 2);
    return std::sqrt(sum / static_cast<double>(last - first));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: sound_check WAV SOUND_LOG CLIP\n";
        return 2;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(argv[1], SFM_READ, &info);
    if (!file) {
        std::cout << argv[1] << " is no sound file: " << sf_strerror(nullptr) << "\n";
        return 1;
    }
    Sound sound{std::vector<short>(static_cast<size_t>(info.frames) * info.channels), info.samplerate,
                info.channels};
    sf_readf_short(file, sound.samples.data(), info.frames);
    sf_close(file);
    if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV ||
        (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16 || info.channels != 2 || info.frames == 0) {
        std::cout << argv[1] << " is no 16-bit stereo WAV file with sound in it\n";
        return 1;
    }
    std::ifstream log(argv[2]);
    std::vector<double> starts;
    double last = -kQuietBefore;
    double otherLast = -kOthersFade;
    for (std::string line; std::getline(log, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object() || event.value("event", "") != "play" ||
            event.value("heard", 0.0) < kClearlyHeard)
            continue;
        const double t = event.value("t", 0.0);
        if (event.value("clip", "") != argv[3]) {
            // The music's chords lie below what Loudness hears; a loop sounds before and after alike.
            if (!event.value("loop", false) && event.value("group", "").find("Music") == std::string::npos)
                otherLast = t;
            continue;
        }
        if (t - last >= kQuietBefore && t - otherLast >= kOthersFade)
            starts.push_back(t);
        last = t;
    }
    int heard = 0;
    for (const double t : starts) {
        const double before = Loudness(sound, t - kAttack, t);
        const double after = Loudness(sound, t, t + kAttack);
        const bool louder = after > before * kRise;
        heard += louder ? 1 : 0;
        std::cout << argv[3] << " at " << t << " s: loudness " << before << " before, " << after << " after"
                  << (louder ? "" : " (not louder)") << "\n";
    }
    std::cout << static_cast<double>(info.frames) / info.samplerate << " s of sound; " << heard << " of "
              << starts.size() << " clearly heard starts of " << argv[3]
              << " with no other clip just before them are louder than the moment before\n";
    return !starts.empty() && 2 * heard >= static_cast<int>(starts.size()) ? 0 : 1;
}
