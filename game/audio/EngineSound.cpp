/*
 * Plays one looping layer per clip and mixes them by engine speed. Callers set a pitch value,
 * which becomes RPM, and each update turns RPM into a volume and pitch for every described layer.
 * Start has to run first, as it creates the layers and the speed range.
 */
#include "game/audio/EngineSound.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(EngineSound, "EngineSound");

namespace {

constexpr float LOWEST_PITCH = 0.4F;
constexpr float PITCH_SPAN = 1.3F;

}  // namespace

void EngineSound::SetPitch(float value) {
    rpmQ = value;
    SetRpmQualifier(value);
}

void EngineSound::SetRpmQualifier(float speed) {
    // maxRPM holds the width of the range, not its top. With the default tables, 1.05 gives 720 +
    // 0.5 * 1950 = 1695. Before Start both bounds are zero, and so is the result.
    RPM = minRPM + std::clamp((speed - LOWEST_PITCH) / PITCH_SPAN, 0.0F, 1.0F) * maxRPM;
}

void EngineSound::Play() {
    if (!m_isItitiated)
        return;
    for (const Wrapper& layer : audioSources)
        layer->Play();
}

void EngineSound::Stop() {
    if (!m_isItitiated)
        return;
    for (const Wrapper& layer : audioSources)
        layer->Stop();
}

void EngineSound::Start() {
    for (const engine::Ref<engine::AudioClip>& clip : clips)
        audioSources.push_back(SetAudioSource(clip.get(), true, 0));
    if (!NormalRpmTable.empty()) {
        minRPM = NormalRpmTable.front();
        maxRPM = NormalRpmTable.back() - NormalRpmTable.front();
    }
    m_isItitiated = true;
    Play();
}

void EngineSound::Update() {
    // A template whose tables and recordings disagree in length sounds only the layers all of them describe.
    const size_t layers = std::min({MinRpmTable.size(), NormalRpmTable.size(), MaxRpmTable.size(),
                                    PitchingTable.size(), MaxVolumeTable.size(), audioSources.size()});
    for (size_t i = 0; i < layers; ++i) {
        const float min = MinRpmTable[i];
        const float normal = NormalRpmTable[i];
        const float max = MaxRpmTable[i];
        const float bend = PitchingTable[i];
        const float full = MaxVolumeTable[i];
        AudioWrapper& layer = *audioSources[i];
        if (RPM < min) {
            layer.SetVolume(0);
        } else if (RPM < normal) {
            // Fades in from silence while the pitch climbs from 1 - bend to 1. At 800, layer 1
            // gets 50 / 180 = 0.28. The divisor cannot be zero, since RPM lies between min and
            // normal.
            layer.SetVolume((RPM - min) / (normal - min));
            layer.SetPitch((RPM - min) * bend / (normal - min) + (1 - bend));
        } else if (RPM <= max) {
            layer.SetVolume(full);
            layer.SetPitch((RPM - normal) * bend / (max - normal) + 1);
        } else if (i + 1 < layers) {
            // Fades out over the gap to the next band's maximum divided by RangeDivider. Layer 0
            // has (1360 - 920) / 4 = 110, so it falls silent at 1030. The pitch stays as last set.
            layer.SetVolume(std::max(0.0F, full - (RPM - max) / ((MaxRpmTable[i + 1] - max) / RangeDivider)));
        } else {
            // Past the last band nothing takes over, so it holds its full level.
            layer.SetVolume(full);
        }
    }
}

void EngineSound::Fields(engine::FieldVisitor& f) {
    f("MinRpmTable", MinRpmTable);
    f("NormalRpmTable", NormalRpmTable);
    f("MaxRpmTable", MaxRpmTable);
    f("PitchingTable", PitchingTable);
    f("MaxVolumeTable", MaxVolumeTable);
    f("RangeDivider", RangeDivider);
    f("RPM", RPM);
    f("clips", clips);
}
