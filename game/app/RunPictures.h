#pragma once

#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"

class EventInfo_U;

namespace deepreign {

// The pictures a person looks at after a run: the screenshot tool takes one at each page change, when the
// splash, the region window (and its pings, once in) and the licence agreement come up, and one as the
// application quits.
class RunPictures : public engine::Script {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void OnPageChanged(EventInfo_U& info);
    static void Take();
    // Takes one when `shown` turns true.
    static void OnShown(bool& was, bool shown);

    bool splashShown_ = false;
    bool eulaShown_ = false;
    bool regionWindowShown_ = false;
    bool regionPingsShown_ = false;
};

}  // namespace deepreign
