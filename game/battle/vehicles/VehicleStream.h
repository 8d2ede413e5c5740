#pragma once

#include <algorithm>
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/roomviews/ViewTypes.h"

class VehicleController;

// A vehicle's state stream: the owner writes its state to the room, a clone buffers the states it reads and
// is shown between them a little in the past. A vehicle kind extends it with its own form of the state.
class VehicleStream : public engine::rooms::IStreamObserver {
public:
    static constexpr int BUFFERED_STATES = 20;
    // One state of the owner's stream as a clone received it.
    struct State {
        double timestamp = 0;
        engine::Vector3 pos;
        engine::Quaternion rot;
        engine::Vector3 vel;
        float tRot = 0;
        float steering = 0;
        bool isAvailable = false;
    };

    explicit VehicleStream(VehicleController& vehicle) : vehicle(vehicle) {}
    VehicleStream(const VehicleStream&) = delete;
    VehicleStream& operator=(const VehicleStream&) = delete;

    // The view calls this with the stream.
    void OnSerializeView(engine::rooms::Stream& stream, const engine::rooms::MessageInfo& info) override {
        OnPhotonSerializeView(stream, info);
    }
    // The owner writes its state; a clone buffers what it reads.
    virtual void OnPhotonSerializeView(engine::rooms::Stream& stream, const engine::rooms::MessageInfo& info);
    virtual void MoveClone();
    virtual bool IsRespawned() const;
    // Where the vehicle is as far as this client knows: until a clone has finished its spawn it stays where
    // it appeared, while its owner's states already tell where it sails.
    virtual engine::Vector3 KnownPosition() const;
    void ForgetBufferedStates();
    const State& BufferedState(int index) const {
        return m_BufferedState.at(static_cast<std::size_t>(index));
    }
    int TimestampCount() const { return m_TimestampCount; }

protected:
    // Seconds on the room service's clock of a message's send time.
    static double MessageTime(const engine::rooms::MessageInfo& info);
    // Seconds on the room service's clock now; 0 without a link.
    static double RoomServiceTime();
    // When a state newer than the time is at hand: the two states around it and the factor between them
    // (0 for states closer than a tenth of a millisecond); false when the newest is to be shown.
    template <class S>
    static bool Bracket(const std::array<S, BUFFERED_STATES>& states, int count, double time, const S*& older,
                        const S*& newer, float& t) {
        if (count <= 0 || states[0].timestamp <= time)
            return false;
        int i = 0;
        while (i < count && states[static_cast<std::size_t>(i)].timestamp > time)
            ++i;
        i = std::min(i, count - 1);
        older = &states[static_cast<std::size_t>(i)];
        newer = &states[static_cast<std::size_t>(std::max(i - 1, 0))];
        const double length = newer->timestamp - older->timestamp;
        t = length > MIN_STATE_GAP ? static_cast<float>((time - older->timestamp) / length) : 0.0F;
        t = std::clamp(t, 0.0F, 1.0F);
        return true;
    }
    // Makes the state the newest, drops the oldest and logs when arrival and send order differ.
    template <class S>
    static void Push(std::array<S, BUFFERED_STATES>& states, int& count, const S& state) {
        std::copy_backward(states.begin(), states.end() - 1, states.end());
        states[0] = state;
        count = std::min(count + 1, BUFFERED_STATES);
        for (int j = 0; j + 1 < count; ++j) {
            if (states[static_cast<std::size_t>(j)].timestamp <
                states[static_cast<std::size_t>(j + 1)].timestamp)
                LogStateInconsistent();
        }
    }
    static constexpr double MIN_STATE_GAP = 0.0001;
    static void LogStateInconsistent();
    const std::array<State, BUFFERED_STATES>& BufferedStates() const { return m_BufferedState; }

    VehicleController& vehicle;
    int m_TimestampCount = 0;

private:
    std::array<State, BUFFERED_STATES> m_BufferedState{};
};
