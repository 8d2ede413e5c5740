#pragma once

#include "engine/object/Script.h"

// The loading screen's slideshow; only one title has one, and without an instance every operation does nothing.
class ScreenplaysSwitcher : public engine::Script {
public:
    static void ScreenplaysOff();
};
