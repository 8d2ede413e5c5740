/*
 * Runs a particle system's life on game time through three states: `Play` starts emission,
 * `Update` or `Stop` turns it into fading, and `Finish` ends it once the last particle would have
 * died. Steady emission is not simulated particle by particle but kept as countdowns; only
 * particles put out through `Emit` are stored and aged. A system that is stopped and empty drops
 * out of the frame's updates, so whatever gives it work again has to call `Wake`. Plays, stops and
 * ends also go into a bounded record.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ClientState.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderRecord.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::ParticleSystem, "ParticleSystem");

namespace engine {

namespace {

struct Record {
    std::deque<ParticleEvent> events;
};

// The system itself is skipped, so that it is not handled twice. The callers pass `false` on to
// the children because this search already goes through the whole tree below.
template <class Each>
void ForChildren(ParticleSystem& system, Each each) {
    for (ParticleSystem* child : system.GetComponentsInChildren<ParticleSystem>()) {
        if (child != &system)
            each(*child);
    }
}

}  // namespace

void ParticleSystem::SetDuration(float seconds) {
    // A negative duration becomes zero, with which a system that does not loop ends its emission
    // in its first update.
    duration_ = std::max(seconds, 0.0F);
}

void ParticleSystem::SetStartLifetime(float seconds) {
    startLifetime_ = std::max(seconds, 0.0F);
}

void ParticleSystem::SetMaxParticles(int count) {
    maxParticles_ = std::max(count, 0);
    // Particles are stored oldest first, so cutting the tail drops the newest: with ten out and a
    // new limit of four, the four oldest stay.
    if (particles_.size() > static_cast<size_t>(maxParticles_))
        particles_.resize(static_cast<size_t>(maxParticles_));
}

bool ParticleSystem::Emit(const EmitParams& params) {
    if (particles_.size() >= static_cast<size_t>(maxParticles_))
        return false;
    // Only a negative lifetime stands for the system's own. Zero is taken as given, and such a
    // particle is removed in the next update.
    const float lifetime = params.startLifetime < 0.0F ? startLifetime_ : params.startLifetime;
    particles_.push_back({params.position, params.startSize, params.startColor, lifetime});
    Wake();
    return true;
}

void ParticleSystem::Play(bool withChildren) {
    // Recorded before the state is looked at, so playing a system that already plays leaves an
    // entry too.
    ParticleRecord::Add(ParticleEvent::Kind::Play, *this);
    RenderRecord::AddParticlePlay(*this);
    // A system fading after `Stop` does not count as playing and starts afresh, with the particles
    // still out left in place. One fading because its cycle ran out still counts as playing and is
    // not restarted.
    if (!isPlaying()) {
        state_ = State::Emitting;
        stopAsked_ = false;
        time_ = 0.0F;
        Wake();
    }
    if (withChildren)
        ForChildren(*this, [](ParticleSystem& child) { child.Play(false); });
}

void ParticleSystem::Stop(bool withChildren) {
    ParticleRecord::Add(ParticleEvent::Kind::Stop, *this);
    if (state_ == State::Emitting)
        EndEmission(true);
    if (withChildren)
        ForChildren(*this, [](ParticleSystem& child) { child.Stop(false); });
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    // Goes to the end directly instead of through `Finish`, which would run the stop action. A
    // system still emitting loses its particles but carries on.
    if (state_ == State::Fading) {
        state_ = State::Stopped;
        time_ = 0.0F;
        ParticleRecord::Add(ParticleEvent::Kind::Stopped, *this);
    }
    if (withChildren)
        ForChildren(*this, [](ParticleSystem& child) { child.Clear(false); });
}

void ParticleSystem::SetEmissionEnabled(bool enabled) {
    // The countdown starts only on the change from on to off; switching off twice does not prolong
    // it.
    if (emission_ && !enabled)
        quietLeft_ = startLifetime_;
    emission_ = enabled;
}

bool ParticleSystem::isPlaying() const {
    return state_ == State::Emitting || (state_ == State::Fading && !stopAsked_);
}

void ParticleSystem::EndEmission(bool asked) {
    state_ = State::Fading;
    stopAsked_ = asked;
    // Emission has no breaks, so the last particle counts as born at this very moment and has a
    // full start lifetime ahead.
    lastParticleLeft_ = startLifetime_;
}

void ParticleSystem::OnEnable() {
    // Children are left out, as each has its own flag and its own `OnEnable`.
    if (playOnAwake_)
        Play(false);
}

// Switching the object off clears its particles: nothing is left to end, so no stop action runs.
void ParticleSystem::OnDisable() {
    particles_.clear();
    state_ = State::Stopped;
    time_ = 0.0F;
}

// A stopped system with nothing out has nothing to update until it plays or emits, which wake it: most
// pooled effects wait so, and the frame passes them over.
void ParticleSystem::Wake() {
    if (asleep_) {
        asleep_ = false;
        Engine::Current().SetUpdateAsleep(*this, false);
    }
}

// The stop action waits for a frame, never runs inside Stop, so that a handler may destroy the system or
// play it again without pulling it from under its caller.
void ParticleSystem::Update() {
    if (state_ == State::Stopped && particles_.empty()) {
        asleep_ = true;
        Engine::Current().SetUpdateAsleep(*this, true);
        return;
    }
    float step = Time::deltaTime();
    // Headless effects put out particles only when told to emit: most systems that play have none.
    if (!particles_.empty())
        std::erase_if(particles_, [step](Particle& particle) {
            particle.remainingLifetime -= step;
            return particle.remainingLifetime <= 0.0F;
        });
    if (state_ == State::Emitting && !emission_)
        quietLeft_ -= step;
    if (state_ == State::Emitting) {
        time_ += step;
        if (loop_ || time_ < duration_) {
            // The remainder of a time within one loop is that time itself, and most frames end within it.
            if (loop_ && duration_ > 0.0F && !(std::fabs(time_) < duration_))
                time_ = std::fmod(time_, duration_);
            return;
        }
        // The part of the frame past the cycle's end counts towards the fade. With a duration of 5
        // and a time of 5.2, 0.2 seconds come off the last particle's life in this same update, so
        // the end does not drift with the frame length.
        step = time_ - duration_;
        time_ = duration_;
        EndEmission(false);
    }
    if (state_ != State::Fading)
        return;
    lastParticleLeft_ -= step;
    if (lastParticleLeft_ <= 0.0F)
        Finish();
}

void ParticleSystem::Finish() {
    // The state is settled before the action runs, so a handler that calls `Play` finds a stopped
    // system and its new start is not overwritten afterwards.
    state_ = State::Stopped;
    time_ = 0.0F;
    ParticleRecord::Add(ParticleEvent::Kind::Stopped, *this);
    switch (stopAction_) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            Object::Destroy(gameObject());
            break;
        case ParticleSystemStopAction::Callback:
            stopped_.Invoke();
            break;
    }
}

void ParticleSystem::Fields(FieldVisitor& f) {
    f("loop", loop_);
    f("duration", duration_);
    f("startLifetime", startLifetime_);
    f("startColor", startColor_);
    f("colorOverLifetime", colorOverLifetime_);
    f("playOnAwake", playOnAwake_);
    f("stopAction", stopAction_);
    f("emission", emission_);
    f("maxParticles", maxParticles_);
    // The seed passes through a signed 64-bit value, which holds the whole unsigned 32-bit range.
    auto seed = static_cast<int64_t>(randomSeed_);
    f("randomSeed", seed);
    f("shapeScale", shapeScale_);
    f("shapeType", shapeType_);
    if (!f.Loading())
        return;
    // Loading writes straight into the members, so the values go through the setters once more to
    // be clamped.
    SetDuration(duration_);
    SetStartLifetime(startLifetime_);
    SetMaxParticles(maxParticles_);
    randomSeed_ = static_cast<uint32_t>(seed);
    // A number outside the enum's range falls back to doing nothing.
    if (stopAction_ < ParticleSystemStopAction::None || stopAction_ > ParticleSystemStopAction::Callback)
        stopAction_ = ParticleSystemStopAction::None;
}

const std::deque<ParticleEvent>& ParticleRecord::Events() {
    return Live<Record>().events;
}

void ParticleRecord::Add(ParticleEvent::Kind kind, const ParticleSystem& system) {
    auto& events = Live<Record>().events;
    // Making room before adding keeps the record at `kCapacity` entries at most, with the oldest
    // dropped first.
    if (events.size() == kCapacity)
        events.pop_front();
    // The event holds the object's name as its own string, so it can still be read after the
    // system is destroyed.
    events.push_back({kind, Time::time(), Time::frameCount(), system.gameObject()->name()});
}

void ParticleRecord::Clear() {
    Live<Record>().events.clear();
}

}  // namespace engine
