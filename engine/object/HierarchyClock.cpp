#include "engine/object/HierarchyClock.h"

#include <atomic>

namespace engine {
namespace {

// From 1, so that a look never made reads as made at another count.
std::atomic<std::uint64_t> hierarchyCount{1};
std::atomic<std::uint64_t> layerCount{1};
std::atomic<std::uint64_t> activityCount{1};

}  // namespace

std::uint64_t HierarchyClock::Now() {
    return hierarchyCount.load(std::memory_order_relaxed);
}

void HierarchyClock::Tick() {
    hierarchyCount.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t LayerClock::Now() {
    return layerCount.load(std::memory_order_relaxed);
}

void LayerClock::Tick() {
    layerCount.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t ActivityClock::Now() {
    return activityCount.load(std::memory_order_relaxed);
}

void ActivityClock::Tick() {
    activityCount.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
