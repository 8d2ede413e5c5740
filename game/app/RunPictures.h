#pragma once

#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"

class EventInfo_U;

namespace deepreign {

// The pictures a person looks at after a run: the screenshot tool takes one at each page change, one when
// the region window asks, and one as the application quits.
class RunPictures : public engine::Script {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    void OnPageChanged(EventInfo_U& info);
    static void Take();

    bool regionWindowShown_ = false;
};

}  // namespace deepreign
