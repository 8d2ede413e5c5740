#pragma once

#include "engine/object/Script.h"

// The crews of the titles that have them, for the whole process; made with the project context.
class CrewManager : public engine::Script {};
