#pragma once

class VehicleController;

// A decoy that a guided missile's contact test may meet: the missile weighs its decoy draw by the flare's
// probability and ignores a lone flare of its own owner.
class IFlare {
public:
    virtual ~IFlare() = default;

    // 0..1.
    virtual float InterceptionProbability() const = 0;
    virtual void SetInterceptionProbability(float value) = 0;
    // The vehicle that released the flare; null when it is gone.
    virtual VehicleController* Owner() const = 0;
    virtual void SetOwner(VehicleController* value) = 0;
};
