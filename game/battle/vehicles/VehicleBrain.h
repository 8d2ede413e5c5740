#pragma once

class BotAI;
class VehicleController;

// What a bot vehicle tells the brain that drives it: that it is back in the battle, that this client no
// longer runs it, and of a critical hit it took.
class VehicleBrain {
public:
    virtual void StartBot() = 0;
    virtual void StopBot() = 0;
    virtual void OnCritHit(VehicleController& attacker) = 0;
    // The brain itself, for the bots' own code.
    virtual ::BotAI& Bot() = 0;

protected:
    ~VehicleBrain() = default;
};
