#pragma once

#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "game/audio/SoundControllerBase.h"

// A layered engine: one looping recording per speed band plays at once, and the engine speed decides how
// loud each is and how far its pitch bends, so the sound cross-fades from band to band as the vehicle speeds
// up.
class EngineSound : public SoundControllerBase {
public:
    std::vector<float> MinRpmTable{500, 750, 1120, 1669, 2224};
    std::vector<float> NormalRpmTable{720, 930, 1559, 2028, 2670};
    std::vector<float> MaxRpmTable{920, 1360, 1829, 2474, 2943};
    std::vector<float> PitchingTable{0.12F, 0.11F, 0.1F, 0.8F, 0.6F};
    std::vector<float> MaxVolumeTable{1, 1, 1, 1, 1};
    float RangeDivider = 4;
    float RPM = 550;
    std::vector<engine::Ref<engine::AudioClip>> clips;

    float Pitch() const { return rpmQ; }
    void SetPitch(float value);
    // Pitch values 0.4 to 1.7 map linearly onto the first to the last band's normal speed.
    void SetRpmQualifier(float speed);
    void Play();
    void Stop();
    bool IsInitiated() const { return m_isItitiated; }
    const std::vector<Wrapper>& AudioSources() const { return audioSources; }

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    std::vector<Wrapper> audioSources;
    float rpmQ = 0.0F;
    float minRPM = 0.0F;
    float maxRPM = 0.0F;
    bool m_isItitiated = false;
};
