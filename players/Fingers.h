#pragma once

#include <map>
#include <optional>

#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

namespace deepreign {

// A person's fingers on the screen: each finger put down stays on the screen, where it was put or moved to,
// until it is lifted, and is seen by the frames after (a touch is injected for every frame it stays).
class Fingers : public engine::Script {
public:
    // Where a person touches an interface object: the middle of its widget as the camera that draws the
    // widget's layer shows it; none when it has no widget, is not shown, or no camera draws it.
    static std::optional<engine::Vector2> ScreenPointOf(const engine::GameObject& object);

    // Puts the finger down at the point, or moves it there when it is down already.
    void Touch(int finger, engine::Vector2 screen);
    // Puts the finger down on the object; false, with nothing touched, when the object cannot be touched.
    bool Press(int finger, const engine::GameObject& object);
    void Lift(int finger);
    bool IsDown(int finger) const { return down_.contains(finger); }

    void Update() override;
    void OnDisable() override;

private:
    struct Down {
        engine::Vector2 at;
        bool moved = false;
        bool began = true;
    };
    std::map<int, Down> down_;
};

}  // namespace deepreign
