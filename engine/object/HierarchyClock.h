#pragma once

#include <cstdint>

namespace engine {

// Counts, process-wide and only up, every change of any object's parent, components or children's order: a
// look up the hierarchy (the Rigidbody a collider moves with) or a walk down it made at one count holds while
// the count stands.
class HierarchyClock {
public:
    HierarchyClock() = delete;

    static std::uint64_t Now();
    static void Tick();
};

// Counts, process-wide and only up, every change of any object's layer: what was found of the layers of
// the objects at one count holds while the count stands.
class LayerClock {
public:
    LayerClock() = delete;

    static std::uint64_t Now();
    static void Tick();
};

// Counts, process-wide and only up, every change of the activity in the hierarchy of any object holding
// a component that watches it (a collider), any collider's switch or trigger flag and any scene's loaded
// state: which colliders were active, and which were triggers, at one count holds while the count stands.
class ActivityClock {
public:
    ActivityClock() = delete;

    static std::uint64_t Now();
    static void Tick();
};

}  // namespace engine
