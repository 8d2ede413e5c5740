#pragma once

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioSource;
class AudioRecord;

}  // namespace engine
