#pragma once

// The mixer's exposed volume parameters, spelled once: the settings pages move them and the sound data
// names them for the dispatcher.
struct MixerVolumes {
    static constexpr const char* MUSIC = "musicVolume";
    static constexpr const char* SFX = "sfxVolume";
};
