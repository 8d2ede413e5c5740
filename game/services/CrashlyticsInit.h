#pragma once

#include "engine/object/Script.h"

// The crash reporter's set-up, made with the project context.
class CrashlyticsInit : public engine::Script {};
