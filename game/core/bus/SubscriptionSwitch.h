#pragma once

#include "game/core/bus/Dispatcher.h"

// One list of a listener's handlers serves both its subscription and its unsubscription, so the two cannot
// drift apart: `SubscriptionSwitch<T> both{this, on}; both.template operator()<EventId::X, &T::OnX>();`.
template <class T>
struct SubscriptionSwitch {
    T* target;
    bool on;
    int order = Dispatcher::NORMAL_PRIORITY;

    template <EventId id, auto Method>
    void operator()() const {
        if (on)
            Dispatcher::Subscribe<id, Method>(target, order);
        else
            Dispatcher::Unsubscribe<id, Method>(target);
    }
};
