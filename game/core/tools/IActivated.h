#pragma once

#include <cstdint>

// Something with an on/off look and a numbered state.
class IActivated {
public:
    virtual ~IActivated() = default;
    virtual bool Activated() const = 0;
    virtual void SetActivated(bool value) = 0;
    virtual int32_t State() const = 0;
    virtual void SetState(int32_t value) = 0;
};
