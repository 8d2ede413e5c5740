#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/routine/fwd.h"

namespace engine {

// What game objects and scripts need from the world that runs them: where new objects go, the scenes
// finds search, lifetimes and the frame's lists. The loop's Engine implements it and is the current
// world while it is the current engine.
class ObjectWorld {
public:
    // The current world; when none runs, one is made as the loop registered (see SetFallback).
    static ObjectWorld& Current();
    static bool Exists();

    // Where objects made without a parent go; null when no scene is loaded.
    virtual Scene* ActiveScene() = 0;
    // Every loaded scene and then the DontDestroyOnLoad scene, the order finds search.
    virtual std::vector<Scene*> SearchScenes() = 0;

    // A game object or component, destroyed at the end of the frame or `delay` seconds of game time later.
    virtual void QueueDestroy(Object* object, float delay) = 0;
    virtual void DestroyNow(Object* object) = 0;
    virtual void DontDestroyOnLoad(GameObject* object) = 0;

    // A script enabled for the first time waits for its Start; one that started joins the frame's lists.
    virtual void QueueStart(Script* script) = 0;
    virtual void AddToLists(Script* script) = 0;
    virtual void RemoveFromLists(Script* script) = 0;
    // The script is going: it leaves every list and its routines stop.
    virtual void ForgetScript(Script* script) = 0;

    virtual CoroutineRunner& Routines() = 0;

    // Delayed (rate 0) and repeating calls of a script by name, on game time, while the host lives.
    virtual void Invoke(ObjectId host, std::string name, std::function<void()> call, float delay,
                        float rate) = 0;
    // The host's calls of that name, or all of its calls when `name` is null.
    virtual void CancelInvoke(ObjectId host, const std::string* name) = 0;
    virtual bool IsInvoking(ObjectId host, const std::string& name) const = 0;

protected:
    ObjectWorld() = default;
    ~ObjectWorld() = default;
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    static void SetCurrent(ObjectWorld* world);
    // How to make a world when code needs one before any runs.
    static void SetFallback(ObjectWorld& (*make)());
};

}  // namespace engine
