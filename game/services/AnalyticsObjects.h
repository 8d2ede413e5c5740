#pragma once

#include <map>
#include <string>

#include "engine/object/Script.h"

// The install-attribution service's client, started once and kept across scenes.
class AppsFlyerImpl : public engine::Script {
public:
    // This client's share of the statics of both wrappers.
    struct State;

    // The service's developer key of this build (22 letters and digits), set in the template.
    std::string APPSFLYER_DEVKEY;
    // The store application id, for platforms whose client needs it.
    std::string appId;

    static AppsFlyerImpl* Instance();
    // Sends one attribution event; dropped with an error before the service's client exists.
    static void TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};

// The game-analytics wrapper, kept across scenes; only its presence is needed yet.
class DevToDevWrapper : public engine::Script {
public:
    static bool InstanceIsNull();

    void Awake() override;
    void OnDestroy() override;
};
