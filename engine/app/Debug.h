#pragma once

// The engine log is the application's, but every layer writes to it, so it lives in base.
#include "engine/base/Debug.h"
