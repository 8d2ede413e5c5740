#pragma once

#include "engine/object/Script.h"

// The hangar's and the battles' tutorials for the whole process; made with the project context from its
// template.
class TutorialsController : public engine::Script {};
