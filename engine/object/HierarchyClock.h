#pragma once

#include <cstdint>

namespace engine {

// Counts, process-wide and only up, every change of any object's parent or components: a look up the
// hierarchy (the Rigidbody a collider moves with) made at one count holds while the count stands.
class HierarchyClock {
public:
    HierarchyClock() = delete;

    static std::uint64_t Now();
    static void Tick();
};

}  // namespace engine
