#pragma once

#include "engine/object/Script.h"

// The owner of the vehicles' decorations for the whole process; made with the project context.
class AppearanceManager : public engine::Script {};
