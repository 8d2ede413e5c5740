#pragma once

#include "engine/object/Script.h"

// The window that tells the player a newer version exists and sends them to the store.
class DownloadNewerVersion : public engine::Script {
public:
    void Show();
};
