/*
 * Turns plays, stops and mixer changes into AudioEvent values, keeps the latest in memory and,
 * while a file is open, writes each as one line of JSON. Add and AddMixerChange fill an event from
 * the present state of the source or group and pass it to Keep, which does both the writing and
 * the storing. The queue and the file share one Record, reached through Live, but are independent:
 * Clear empties only the queue and StopWriting ends only the file.
 */
#include "engine/audio/AudioRecord.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {

// `file` is null while no log is written; Keep and Add both test it.
struct Record {
    std::deque<AudioEvent> events;
    std::unique_ptr<std::ofstream> file;
};

// Six decimals are finer than anything heard, and keep a float's 0.1 reading as 0.1; no -0 either.
double Rounded(float value) {
    const double rounded = std::round(static_cast<double>(value) * 1e6) / 1e6;
    // -0.0000001 rounds to -0, which compares equal to 0 and is returned as plain 0.
    return rounded == 0.0 ? 0.0 : rounded;
}

// Builds one log line with its keys in the order they are set here. A mixer change has a short
// form of its own; plays and stops share one set of keys, with null where a value is absent, so a
// reader need not test whether a key exists.
nlohmann::ordered_json Line(const AudioEvent& event) {
    nlohmann::ordered_json line;
    line["t"] = Rounded(event.time);
    line["frame"] = event.frame;
    if (event.kind == AudioEvent::Kind::Mixer) {
        line["event"] = "mixer";
        line["parameter"] = event.parameter;
        line["group"] = event.group;
        line["db"] = Rounded(event.decibels);
        return line;
    }
    line["event"] = event.kind == AudioEvent::Kind::Play ? "play" : "stop";
    line["source"] = event.source;
    line["group"] = event.group;
    line["clip"] = event.clip;
    line["position"] =
        event.position
            ? nlohmann::ordered_json::array(
                  {Rounded(event.position->x), Rounded(event.position->y), Rounded(event.position->z)})
            : nlohmann::ordered_json();
    line["spatial"] = Rounded(event.spatialBlend);
    line["volume"] = Rounded(event.volume);
    line["groupGain"] = Rounded(event.groupGain);
    line["distance"] =
        event.distance ? nlohmann::ordered_json(Rounded(*event.distance)) : nlohmann::ordered_json();
    line["attenuation"] = Rounded(event.attenuation);
    line["heard"] = Rounded(event.heard);
    line["pitch"] = Rounded(event.pitch);
    line["loop"] = event.loop;
    line["cutoff"] = event.cutoff ? nlohmann::ordered_json(Rounded(*event.cutoff)) : nlohmann::ordered_json();
    return line;
}

void Keep(AudioEvent event) {
    Record& record = Live<Record>();
    // Written before it is stored, as the push below moves the event's contents away.
    if (record.file) {
        *record.file << Line(event).dump() << '\n';
        // A run that ends abruptly still leaves every line before it.
        record.file->flush();
    }
    // Makes room first, so the queue never exceeds its capacity: with 512 held, the next event
    // drops the oldest.
    if (record.events.size() == AudioRecord::kCapacity)
        record.events.pop_front();
    record.events.push_back(std::move(event));
}

}  // namespace

// The reference is to the live queue, so later events and Clear change what the caller sees.
const std::deque<AudioEvent>& AudioRecord::Events() {
    return Live<Record>().events;
}

// Takes the source as it is at the call. AudioSource calls this before it changes its own playing
// state.
void AudioRecord::Add(AudioEvent::Kind kind, const AudioSource& source) {
    AudioEvent event;
    event.kind = kind;
    event.time = Time::unscaledTime();
    event.frame = Time::frameCount();
    event.source = source.gameObject()->name();
    if (const AudioMixerGroup* group = source.outputAudioMixerGroup())
        event.group = group->Path();
    if (const AudioClip* clip = source.clip())
        event.clip = clip->name();
    event.spatialBlend = source.spatialBlend();
    // A flat source has no place that matters to the listener, so its position stays empty and is
    // logged as null.
    if (event.spatialBlend > 0.0F)
        event.position = source.transform()->position();
    event.volume = source.volume();
    // Only the sound log reads what the listener hears; every play and stop passes here.
    if (Live<Record>().file) {
        // Without a file these fields keep their defaults: a group gain and attenuation of 1, and
        // 0 heard.
        const AudioSource::Hearing hearing = source.Heard();
        event.groupGain = hearing.groupGain;
        event.distance = hearing.distance;
        event.attenuation = hearing.attenuation;
        event.heard = hearing.heard;
    }
    event.pitch = source.pitch();
    event.loop = source.loop();
    const auto* filter = source.gameObject()->GetComponent<AudioLowPassFilter>();
    if (filter && filter->enabled())
        event.cutoff = filter->cutoffFrequency();
    Keep(std::move(event));
}

// Reads the level from the group itself, so the caller must have applied the change already.
void AudioRecord::AddMixerChange(const std::string& parameter, const AudioMixerGroup& group) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::Mixer;
    event.time = Time::unscaledTime();
    event.frame = Time::frameCount();
    event.group = group.Path();
    event.parameter = parameter;
    event.decibels = group.volume();
    Keep(std::move(event));
}

void AudioRecord::Clear() {
    Live<Record>().events.clear();
}

// Opens the new file before giving up the old one, so a failure leaves a log in progress running.
// On success the assignment closes the earlier stream.
bool AudioRecord::WriteTo(const std::string& path, std::string& error) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) {
        error = std::strerror(errno);
        return false;
    }
    Live<Record>().file = std::move(file);
    return true;
}

void AudioRecord::StopWriting() {
    Live<Record>().file.reset();
}

}  // namespace engine
