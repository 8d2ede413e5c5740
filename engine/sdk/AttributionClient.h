#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine::sdk {

// The install-attribution service's client library, headless: every call is kept in the service record
// under "install-attribution" and nothing is sent. Started, it answers at the next frame with the conversion
// data configured for this device, a first organic install until told otherwise.
class AttributionClient {
public:
    AttributionClient() = delete;

    // The callbacks of the object given at initialisation; each takes the service's text.
    struct Receiver {
        std::function<void(const std::string&)> conversionDataSuccess;
        std::function<void(const std::string&)> conversionDataFail;
        std::function<void(const std::string&)> appOpenAttribution;
        std::function<void(const std::string&)> appOpenAttributionFailure;
    };

    static void Init(const std::string& devKey, const std::string& appId, Receiver receiver);
    static void Start();
    static void SendEvent(const std::string& name, const std::map<std::string, std::string>& values);
    static void Log(const std::string& tag, const std::string& text);

    // What the next starts answer: the conversion data, or none for a failure with `error`.
    static void SetConversionAnswer(std::optional<std::string> conversionData, std::string error = {});
};

}  // namespace engine::sdk
