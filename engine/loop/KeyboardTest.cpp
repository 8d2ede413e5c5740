/*
 * Checks how key reports reach scripts. A KeyWatcher script records on every Update which of the
 * three key queries were true, and the tests compare that per-frame record with the expected one.
 * Press and Release calls between Frame calls show up in the following frame.
 */
#include "engine/loop/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"

namespace engine {
namespace {

// What one script saw of a key in each frame: "d" down, "h" held, "u" up.
struct KeyWatcher : Script {
    KeyCode key = KeyCode::F12;
    std::vector<std::string> frames;
    void Update() override {
        std::string seen;
        if (Keyboard::GetKeyDown(key))
            seen += "d";
        if (Keyboard::GetKey(key))
            seen += "h";
        if (Keyboard::GetKeyUp(key))
            seen += "u";
        frames.push_back(seen);
    }
};

TEST(Keyboard, ReportsTakeEffectAtTheNextFrameAndHoldForThatFrame) {
    Engine engine;
    auto* watcher = GameObject::Create("watcher")->AddComponent<KeyWatcher>();
    engine.Frame(0.02);
    Keyboard::Press(KeyCode::F12);
    EXPECT_FALSE(Keyboard::GetKey(KeyCode::F12)) << "a press waits for the next frame";
    engine.Frame(0.02);
    Keyboard::Press(KeyCode::F12);  // already held: no second down
    engine.Frame(0.02);
    Keyboard::Release(KeyCode::F12);
    engine.Frame(0.02);
    Keyboard::Release(KeyCode::F12);  // already up
    engine.Frame(0.02);
    Keyboard::Press(KeyCode::F12);
    // Both reports fall between the same two frames, so the next one sees down and up but not
    // held: "du", then "" after it.
    Keyboard::Release(KeyCode::F12);
    engine.Frame(0.02);
    engine.Frame(0.02);
    EXPECT_EQ(watcher->frames, (std::vector<std::string>{"", "dh", "h", "u", "", "du", ""}));
}

TEST(Keyboard, EachEngineHasAKeyboardOfItsOwn) {
    Engine first;
    auto* one = GameObject::Create("one")->AddComponent<KeyWatcher>();
    Engine second;
    auto* two = GameObject::Create("two")->AddComponent<KeyWatcher>();
    // The second engine, created last, is current here, so the press reaches its keyboard and the
    // first engine's watcher records an empty frame.
    Keyboard::Press(KeyCode::F12);
    second.Frame(0.02);
    first.MakeCurrent();
    first.Frame(0.02);
    EXPECT_EQ(two->frames, (std::vector<std::string>{"dh"}));
    EXPECT_EQ(one->frames, (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace engine
