#pragma once

#include "engine/object/fwd.h"

namespace engine {

// Copies the editor-set fields of one component onto another of the same type: values as they are,
// references to the same objects and assets. False, and nothing copied, when the types differ.
bool CopyFields(Component& from, Component& to);

}  // namespace engine
