#pragma once

#include <string>

#include "engine/object/Script.h"
#include "engine/sdk/AttributionClient.h"

class EventInfo_SimpleEvent;

// Takes the install-attribution client's callbacks and hands the conversion data, how this installation
// was acquired, to the game server once per installation.
class HalvoAppsFlyerTrackerCallbacks : public engine::Script {
public:
    // Holds 1 once the conversion data reached the server.
    static constexpr const char* CONVERSION_SENT_PREFS_KEY = "AF_CONVERSION_SENT";

    // The last conversion data received in this process; empty before.
    static const std::string& ConversionData();

    bool NetworkTransferInProgress() const { return networkTransferInProgress_; }

    // The callbacks for the client, bound to this component.
    engine::sdk::AttributionClient::Receiver Receiver();
    void OnConversionDataSuccess(const std::string& conversionData);

    void Start() override;
    void OnDestroy() override;
    void ProfileLoaded(EventInfo_SimpleEvent& info);
    void Unsubscribe();

private:
    bool networkTransferInProgress_ = false;
};
