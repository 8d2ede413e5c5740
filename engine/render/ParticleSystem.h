#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/render/Gradient.h"

namespace engine {

// What a system does once its last particle has died after emission ended.
enum class ParticleSystemStopAction : int32_t { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
// The volume particles start in.
enum class ParticleSystemShapeType : int32_t { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5 };

// One particle put out by `Emit`, in the system's space.
struct Particle {
    Vector3 position;
    Vector3 startSize{1, 1, 1};
    Color startColor{1, 1, 1, 1};
    // Seconds it still lives.
    float remainingLifetime = 0;
};

// What `Emit` gives a particle; a negative lifetime takes the system's start lifetime.
struct EmitParams {
    Vector3 position;
    Vector3 startSize{1, 1, 1};
    Color startColor{1, 1, 1, 1};
    float startLifetime = -1;
};

// Emits particles headless: nothing is drawn, but emission, the particles' lifetime and the end of a system
// follow game time frame by frame. Particles are emitted without a break while the system emits; the last
// one lives its start lifetime after emission ends, and then the system has stopped.
class ParticleSystem final : public Script {
public:
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Seconds of one emission cycle; a system that does not loop emits for one cycle.
    float duration() const { return duration_; }
    void SetDuration(float seconds);
    // Seconds a particle emitted from now on lives; particles already out keep theirs.
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds);
    Color startColor() const { return startColor_; }
    void SetStartColor(Color color) { startColor_ = color; }
    // The tint of a particle over its life (0 at birth, 1 at death); nothing is drawn headless, but effects
    // reshape it.
    const Gradient& colorOverLifetime() const { return colorOverLifetime_; }
    void SetColorOverLifetime(Gradient gradient) { colorOverLifetime_ = std::move(gradient); }
    // Plays each time its object comes on.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // Switched off, a playing system emits nothing new: the particles out live on, and it keeps playing.
    bool emissionEnabled() const { return emission_; }
    void SetEmissionEnabled(bool enabled);
    ParticleSystemStopAction stopAction() const { return stopAction_; }
    void SetStopAction(ParticleSystemStopAction action) { stopAction_ = action; }
    // At most this many emitted particles are out at once; an emit beyond it puts out none.
    int maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int count);
    // The seed of what the system scatters, so that a rebuild scatters the same way.
    uint32_t randomSeed() const { return randomSeed_; }
    void SetRandomSeed(uint32_t seed) { randomSeed_ = seed; }
    ParticleSystemShapeType shapeType() const { return shapeType_; }
    void SetShapeType(ParticleSystemShapeType type) { shapeType_ = type; }
    // The scale of the volume particles start in.
    Vector3 shapeScale() const { return shapeScale_; }
    void SetShapeScale(Vector3 scale) { shapeScale_ = scale; }

    // Puts out one particle with these values, whether or not the system plays; false at `maxParticles`.
    bool Emit(const EmitParams& params);
    // The emitted particles out, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Starts emitting from the cycle's beginning, unless it is playing already; with children, every active
    // particle system below it too.
    void Play(bool withChildren = true);
    // Ends emission; the particles out live on and the stop action follows the last one.
    void Stop(bool withChildren = true);
    // Removes the particles out, emitted ones too: a system that no longer emits has stopped at once, and no
    // stop action runs, as nothing was left to end.
    void Clear(bool withChildren = true);
    // Emitting, or a finished cycle's particles still out; a system told to stop is not playing.
    bool isPlaying() const;
    bool isEmitting() const { return state_ == State::Emitting; }
    // Emitting or with particles out, emitted ones too. Asked of every marked effect at every frame's count.
    bool IsAlive() const {
        if (!particles_.empty())
            return true;
        if (state_ == State::Emitting && !emission_)
            return quietLeft_ > 0.0F;
        return state_ != State::Stopped;
    }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Raised, with the stop action Callback, on the frame the last particle dies.
    Event<>& stopped() { return stopped_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& f) override;

private:
    enum class State : uint8_t { Stopped, Emitting, Fading };

    void EndEmission(bool asked);
    void Finish();
    void Wake();

    bool loop_ = true;
    float duration_ = 5.0F;
    float startLifetime_ = 5.0F;
    Color startColor_{1, 1, 1, 1};
    Gradient colorOverLifetime_;
    bool playOnAwake_ = true;
    bool emission_ = true;
    // Seconds the particles out live while emission is switched off.
    float quietLeft_ = 0.0F;
    ParticleSystemStopAction stopAction_ = ParticleSystemStopAction::None;
    int maxParticles_ = 1000;
    uint32_t randomSeed_ = 0;
    ParticleSystemShapeType shapeType_ = ParticleSystemShapeType::Cone;
    Vector3 shapeScale_{1, 1, 1};
    std::vector<Particle> particles_;

    State state_ = State::Stopped;
    bool stopAsked_ = false;
    float time_ = 0.0F;
    // Seconds until the last particle out dies.
    float lastParticleLeft_ = 0.0F;
    // Asked to be passed over by the frame's updates.
    bool asleep_ = false;
    Event<> stopped_;
};

struct ParticleEvent {
    enum class Kind : uint8_t { Play, Stop, Stopped };
    Kind kind;
    // Game time of the frame.
    float time;
    int frame;
    std::string object;
};

// The latest plays, stops and ends of this client's particle systems, oldest first, so that tests and the
// run can see what the effects did.
class ParticleRecord {
public:
    static constexpr size_t kCapacity = 512;
    static const std::deque<ParticleEvent>& Events();
    static void Add(ParticleEvent::Kind kind, const ParticleSystem& system);
    static void Clear();
};

}  // namespace engine
