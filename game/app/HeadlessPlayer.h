#pragma once

#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/EventId.h"

class EventInfo_SimpleEvent;
#include "game/core/bus/fwd.h"

namespace deepreign {

// The person at the device, headless: goes the main road of the client as far as it is built (the profile
// loaded, the server region chosen, the options and catalogues received, the profile saved), logs what a
// player would see there and ends the application, with exit code 0 only when the road is done.
class HeadlessPlayer : public engine::Script {
public:
    bool RoadCompleted() const { return completed_; }
    // Where on the road the player is, as a person would say it ("waiting for the server's options").
    const char* Whereabouts() const { return whereabouts_; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine AnswerRegionWindow();
    void OnServerDataReceived(EventInfo_SimpleEvent& info);
    void OnProfileSaved(bool isSuccess, const std::string& error);
    void LogSummary() const;

    bool completed_ = false;
    bool subscribed_ = false;
    const char* whereabouts_ = "starting the client";
};

}  // namespace deepreign
