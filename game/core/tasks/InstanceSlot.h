#pragma once

#include "engine/object/InstanceSlot.h"

// The game's components name the engine's slot as their own.
namespace core {
using engine::InstanceSlot;
using engine::SecondInstance;
}  // namespace core
