#pragma once

#include "engine/object/Script.h"

// Quits the application when Escape (the Android Back key) goes down.
class QuitOnEscapeOrBack : public engine::Script {
public:
    void Update() override;
};
