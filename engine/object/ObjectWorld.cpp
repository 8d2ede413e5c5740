/*
 * Holds the process-wide pointer to the running world and a function that makes one on demand: a
 * lookup tries the pointer, then the function, and aborts the program when neither is set.
 */
#include "engine/object/ObjectWorld.h"

#include <cstdlib>

#include "engine/base/Debug.h"

namespace engine {
namespace {
ObjectWorld* current = nullptr;
ObjectWorld& (*fallback)() = nullptr;
}  // namespace

ObjectWorld& ObjectWorld::Current() {
    if (current)
        return *current;
    if (fallback)
        return fallback();
    Debug::LogError("No engine runs, and none can be made: the program does not link the loop.");
    std::abort();
}

bool ObjectWorld::Exists() {
    return current != nullptr;
}

void ObjectWorld::SetCurrent(ObjectWorld* world) {
    current = world;
}

void ObjectWorld::SetFallback(ObjectWorld& (*make)()) {
    fallback = make;
}

}  // namespace engine
