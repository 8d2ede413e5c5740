#pragma once

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioSource;

}  // namespace engine
