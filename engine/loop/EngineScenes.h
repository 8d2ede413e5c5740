/*
 * Holds one engine's scenes: it owns the loaded and DontDestroyOnLoad ones, while the active one
 * is a bare pointer.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/object/Scene.h"

namespace engine {

struct Engine::Scenes {
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> dontDestroyOnLoad;
    Scene* active = nullptr;
    int nextHandle = 1;
};

}  // namespace engine
