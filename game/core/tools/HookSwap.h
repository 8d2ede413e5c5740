#pragma once

#include <utility>

namespace core {

// Answers a hook with `function` for as long as it lives, then puts back what was connected before.
template <class H>
class HookSwap {
public:
    HookSwap(H& hook, typename H::Function function) : hook_(hook), saved_(hook.Get()) {
        hook_ = std::move(function);
    }
    ~HookSwap() { hook_ = saved_; }
    HookSwap(const HookSwap&) = delete;
    HookSwap& operator=(const HookSwap&) = delete;

private:
    H& hook_;
    typename H::Function saved_;
};

}  // namespace core
