/*
 * Mirrors the engine's audio sources onto OpenAL sources, renders them on a loopback device at
 * each engine frame and appends the samples to a 16-bit WAV file. WriteTo opens the device, the
 * context and the file in that order and then hooks Frame to the engine. Frame has Follow bring
 * the OpenAL side up to date, renders the time that has passed, and only then starts the plays
 * that began in this very frame. The handles, the voices and the unmixed remainder live in one
 * Output, reached through Live, whose Close releases the handles both on failure and at the end.
 */
#include "engine/audio/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/ClientState.h"
#include "engine/base/Connection.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {

// A frame that took longer (a scene load) is mixed in pieces of this many samples, so that the buffer
// stays small.
constexpr int kMostFramesAtOnce = AudioOutput::kRate;
// OpenAL takes no pitch of 0; a source pitched to nothing is held near still.
constexpr float kLeastPitch = 0.001F;

// The OpenAL side of one AudioSource. `plays` is the play count last acted on, so a differing
// count in the source means a new play. `last` is the position a velocity is measured from, and
// holds good only while `placed` is set. `filter` stays 0 until a low-pass is first needed.
struct Voice {
    ALuint source = 0;
    ALuint filter = 0;
    uint32_t plays = 0;
    Vector3 last;
    bool placed = false;
    bool seen = false;
};

// Owns its OpenAL handles and its file, hence no copies: two of them would release the same
// handles twice.
struct Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    SNDFILE* file = nullptr;
    Connection hook;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
    bool sourceDistanceModel = false;
    std::unordered_map<uint64_t, Voice> voices;
    // By sound file: a clip asset may be loaded more than once.
    std::map<std::string, ALuint> buffers;
    Vector3 listenerLast;
    bool listenerPlaced = false;
    // Sample frames owed to the file. The fraction that one frame cannot mix is carried to the
    // next.
    double pending = 0.0;
    std::vector<int16_t> mix;
    // Sources to start once the time since the last frame is mixed.
    std::vector<ALuint> starting;

    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() { Close(); }

    void Close();
};

// Packs index and generation into one number, index 3 of generation 2 giving 0x0000000300000002,
// so that an object with a known index but another generation gets a voice of its own.
uint64_t Key(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Releases in dependency order. The hook goes first, so that no Frame runs on handles being freed;
// sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source;
// the context goes before its device. Handles are cleared as they go, so a second call, such as
// the destructor's after a failed WriteTo, finds nothing to free.
void Output::Close() {
    hook.Disconnect();
    if (file) {
        sf_close(file);
        file = nullptr;
    }
    if (context) {
        // The delete calls act on the current context, so this one is made current for them, and
        // let go again before it is destroyed.
        alcMakeContextCurrent(context);
        for (auto& [key, voice] : voices) {
            alDeleteSources(1, &voice.source);
            if (voice.filter && deleteFilters)
                deleteFilters(1, &voice.filter);
        }
        for (auto& [name, buffer] : buffers)
            alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    voices.clear();
    buffers.clear();
    if (device) {
        alcCloseDevice(device);
        device = nullptr;
    }
}

// Gives the OpenAL buffer for a clip's file, read at the first play and kept until Close. 0 means
// nothing to play, and Follow starts no source on it.
ALuint BufferOf(Output& out, const AudioClip& clip) {
    if (clip.file().empty())
        return 0;
    auto found = out.buffers.find(clip.file());
    if (found != out.buffers.end())
        return found->second;
    ALuint buffer = 0;
    const std::vector<int16_t> samples = clip.ReadSamples();
    if (!samples.empty() && clip.frequency() > 0) {
        alGenBuffers(1, &buffer);
        // The size is in bytes: a second of mono at 22050 Hz is 44100.
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.frequency());
    }
    // A clip whose file does not read stays silent, and is not read again.
    out.buffers.emplace(clip.file(), buffer);
    return buffer;
}

void SetVector(ALuint source, ALenum parameter, const Vector3& v) {
    alSource3f(source, parameter, v.x, v.y, v.z);
}

// OpenAL does not derive velocity from movement, so it is worked out here: 0.5 m in a frame of
// 0.05 s is 10 m/s. The first frame with a listener, or one of no length, has a velocity of zero.
void PlaceListener(Output& out, float dt) {
    const AudioListener* listener = AudioListener::Current();
    if (!listener) {
        alListenerf(AL_GAIN, 0.0F);
        // Forgets the old position, so that a listener appearing later is not taken to have raced
        // there from it.
        out.listenerPlaced = false;
        return;
    }
    const Transform& at = *listener->transform();
    const Vector3 position = at.position();
    const Vector3 velocity = out.listenerPlaced && dt > 0.0F ? (position - out.listenerLast) / dt : Vector3();
    const Vector3 forward = at.forward();
    const Vector3 up = at.up();
    // OpenAL reads six floats, the forward vector and then the up vector.
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerf(AL_GAIN, 1.0F);
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    alListenerfv(AL_ORIENTATION, orientation);
    out.listenerLast = position;
    out.listenerPlaced = true;
}

// Copies a source's present settings to its voice. Follow calls it at each frame while the source
// plays, so changes of volume, pitch, place or filter are heard without a new play.
void Shape(Output& out, Voice& voice, const AudioSource& source, float dt) {
    const ALuint s = voice.source;
    const AudioMixerGroup* group = source.outputAudioMixerGroup();
    alSourcef(s, AL_GAIN, source.volume() * (group ? group->Gain() : 1.0F));
    // OpenAL takes no negative pitch either, so -2 plays forwards at 2.
    alSourcef(s, AL_PITCH, std::max(std::abs(source.pitch()), kLeastPitch));
    alSourcei(s, AL_LOOPING, source.loop() ? AL_TRUE : AL_FALSE);
    const float blend = source.spatialBlend();
    if (blend > 0.0F) {
        const Vector3 position = source.transform()->position();
        // A source that moved since the last frame is heard shifted as its Doppler level says.
        const Vector3 velocity =
            voice.placed && dt > 0.0F ? (position - voice.last) / dt * source.dopplerLevel() : Vector3();
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        SetVector(s, AL_POSITION, position);
        SetVector(s, AL_VELOCITY, velocity);
        alSourcef(s, AL_REFERENCE_DISTANCE, source.minDistance());
        alSourcef(s, AL_MAX_DISTANCE, source.maxDistance());
        // A source only partly placed fades the less with distance; the linear mode then fades exactly as
        // the engine's hearing does, the logarithmic one close to it.
        alSourcef(s, AL_ROLLOFF_FACTOR, blend);
        // With a linear range of 1 to 11 m, a source 6 m away and half placed gets 1 - 0.5 * 0.5 =
        // 0.75, the same as AudioSource::Heard. Without the extension the inverse model set in
        // WriteTo holds for all sources.
        if (out.sourceDistanceModel)
            alSourcei(s, AL_DISTANCE_MODEL,
                      source.rolloffMode() == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                                       : AL_INVERSE_DISTANCE_CLAMPED);
        voice.last = position;
        voice.placed = true;
    } else {
        // A flat source sits on the listener itself, and a rolloff of 0 takes distance out of its
        // gain. Clearing `placed` keeps a later return to the world from reading a stale position
        // as speed.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        SetVector(s, AL_POSITION, Vector3());
        SetVector(s, AL_VELOCITY, Vector3());
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0F);
        voice.placed = false;
    }
    const auto* lowPass = source.gameObject()->GetComponent<AudioLowPassFilter>();
    if (lowPass && lowPass->enabled() && out.genFilters) {
        // The filter object is made once and kept; while the component is disabled it is only
        // detached from the source.
        if (!voice.filter) {
            out.genFilters(1, &voice.filter);
            out.filteri(voice.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        }
        out.filterf(voice.filter, AL_LOWPASS_GAIN, 1.0F);
        out.filterf(voice.filter, AL_LOWPASS_GAINHF, lowPass->GainHF());
        // A source takes a filter's settings at the moment it is attached, so it must be attached
        // again after each change.
        alSourcei(s, AL_DIRECT_FILTER, static_cast<ALint>(voice.filter));
    } else if (out.genFilters) {
        alSourcei(s, AL_DIRECT_FILTER, AL_FILTER_NULL);
    }
}

// Brings OpenAL's sources to what the engine's sources play now. A play begun in this frame before its hook
// (a fixed step's, a posted answer's) has sounded nothing yet: it waits in `starting`, so that it is heard
// from this frame's time, not a frame early.
void Follow(Output& out, float dt) {
    PlaceListener(out, dt);
    // Voices still unmarked after the loop over the sources belong to ones that are gone or
    // disabled, and are deleted at the end.
    for (auto& [key, voice] : out.voices)
        voice.seen = false;
    for (AudioSource* source : FindObjectsOfType<AudioSource>()) {
        if (!source->enabled())
            continue;
        Voice& voice = out.voices[Key(source->Id())];
        voice.seen = true;
        if (!voice.source)
            alGenSources(1, &voice.source);
        const AudioClip* clip = source->clip();
        // A source that was stopped or has run out keeps its voice, ready for the next play.
        if (!clip || !source->isPlaying()) {
            alSourceStop(voice.source);
            continue;
        }
        // The count tells a new play from one going on, even when Play is called again on a source
        // already sounding.
        if (voice.plays != source->plays()) {
            voice.plays = source->plays();
            voice.placed = false;
            // OpenAL refuses to change the buffer of a source that is playing.
            alSourceStop(voice.source);
            const ALuint buffer = BufferOf(out, *clip);
            alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
            Shape(out, voice, *source, dt);
            // A time above 0 means the play was made before this frame's clock moved on. Played at
            // 1.0 s with the next frame at 1.5 s, it reads 0.5 at pitch 1 and starts before the
            // mix, so it is heard from 1.0 s. A play made at 1.5 s reads 0 and starts after the
            // mix.
            if (buffer && source->time() > 0.0F)
                alSourcePlay(voice.source);
            else if (buffer)
                out.starting.push_back(voice.source);
            continue;
        }
        Shape(out, voice, *source, dt);
    }
    for (auto it = out.voices.begin(); it != out.voices.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        alDeleteSources(1, &it->second.source);
        if (it->second.filter)
            out.deleteFilters(1, &it->second.filter);
        it = out.voices.erase(it);
    }
}

// Mixes the time since the last frame with what the engine's sources played in it.
void Frame() {
    Output& out = Live<Output>();
    if (!out.file)
        return;
    alcMakeContextCurrent(out.context);
    const float dt = Time::unscaledDeltaTime();
    // What the last frame left playing is what sounded since.
    out.starting.clear();
    // Runs before the mix, which renders the whole of dt with the settings left here.
    Follow(out, dt);
    // A frame of 0.05 s owes 1102.5 sample frames: 1102 are mixed now and the half is kept, so
    // rounding does not make the file drift from the game's clock.
    out.pending += static_cast<double>(dt) * AudioOutput::kRate;
    while (out.pending >= 1.0) {
        // A frame of 2.5 s owes 55125 and is mixed as 22050, 22050 and 11025.
        const int frames = static_cast<int>(std::min<double>(out.pending, kMostFramesAtOnce));
        out.pending -= frames;
        out.mix.resize(static_cast<size_t>(frames) * AudioOutput::kChannels);
        out.render(out.device, out.mix.data(), frames);
        sf_writef_short(out.file, out.mix.data(), frames);
    }
    for (const ALuint source : out.starting)
        alSourcePlay(source);
}

template <class T>
T Procedure(const char* name) {
    return reinterpret_cast<T>(alGetProcAddress(name));
}

}  // namespace

// Opens the file last, so a failure of OpenAL leaves whatever is at `path` untouched. Each failure
// after the first check goes through Close, after which Writing is false.
bool AudioOutput::WriteTo(const std::string& path, std::string& error) {
    StopWriting();
    Output& out = Live<Output>();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device to mix into";
        return false;
    }
    const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    out.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    out.device = open ? open(nullptr) : nullptr;
    if (!out.device || !out.render) {
        error = "OpenAL opens no loopback device";
        out.Close();
        return false;
    }
    // The format has to match what Frame hands to the renderer, a buffer of int16_t with kChannels
    // samples per frame; ALC_STEREO_SOFT must change along with kChannels.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kRate,
                                 0};
    out.context = alcCreateContext(out.device, attributes);
    if (!out.context || !alcMakeContextCurrent(out.context)) {
        error = "OpenAL mixes no 16-bit stereo at " + std::to_string(kRate) + " Hz";
        out.Close();
        return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (alIsExtensionPresent("AL_SOFT_source_distance_model")) {
        alEnable(AL_SOURCE_DISTANCE_MODEL);
        out.sourceDistanceModel = true;
    }
    if (alcIsExtensionPresent(out.device, "ALC_EXT_EFX")) {
        out.genFilters = Procedure<LPALGENFILTERS>("alGenFilters");
        out.deleteFilters = Procedure<LPALDELETEFILTERS>("alDeleteFilters");
        out.filteri = Procedure<LPALFILTERI>("alFilteri");
        out.filterf = Procedure<LPALFILTERF>("alFilterf");
        // genFilters alone tells the rest of the code whether filters can be used, so it is
        // cleared unless the whole set was found.
        if (!out.deleteFilters || !out.filteri || !out.filterf)
            out.genFilters = nullptr;
    }
    SF_INFO format{};
    format.samplerate = kRate;
    format.channels = kChannels;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    out.file = sf_open(path.c_str(), SFM_WRITE, &format);
    if (!out.file) {
        error = sf_strerror(nullptr);
        out.Close();
        return false;
    }
    // A run that ends abruptly still leaves a file whose header counts what was written.
    sf_command(out.file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    // The file counts from the game's start, as the sound log does.
    out.pending = static_cast<double>(Time::unscaledTime()) * kRate;
    // Hooked last, when all that Frame uses is in place.
    out.hook = Engine::Current().AddFrameHook([] { Frame(); });
    return true;
}

void AudioOutput::StopWriting() {
    Live<Output>().Close();
}

bool AudioOutput::Writing() {
    return Live<Output>().file != nullptr;
}

}  // namespace engine
