/*
 * Names the audio classes for code that needs no definitions.
 */
#pragma once

namespace engine {

class AudioClip;
class AudioListener;
class AudioLowPassFilter;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class AudioRecord;

}  // namespace engine
