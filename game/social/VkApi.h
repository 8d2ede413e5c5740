#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"

// One call of VK's REST API by the user's token.
struct VkRequest {
    static constexpr int retriesCount = 5;

    std::string methodName;
    std::optional<std::map<std::string, std::string>> methodParameters;

    // Sends the call, again a second after each transport error, `retriesCount` attempts in all; the reply
    // text (a VK error reply too) goes to `onComplete`, which is never called when every attempt failed.
    engine::Routine Start(std::function<void(const std::string& reply)> onComplete) const;

private:
    // Takes everything by value: the routine first runs after the request it was made from may be gone.
    static engine::Routine Run(std::string method,
                               std::optional<std::map<std::string, std::string>> parameters,
                               std::function<void(const std::string& reply)> onComplete);
};

class VkApiBase {
public:
    virtual ~VkApiBase() = default;

protected:
    virtual std::string getMethodsGroup() const = 0;
    VkRequest prepareRequest(const std::string& method,
                             std::optional<std::map<std::string, std::string>> parameters) const;
};

class VkApiUsers : public VkApiBase {
public:
    VkRequest get(std::map<std::string, std::string> parameters) const {
        return prepareRequest("get", parameters);
    }

protected:
    std::string getMethodsGroup() const override { return "users"; }
};

class VkApiFriends : public VkApiBase {
public:
    VkRequest getAppUsers() const { return prepareRequest("getAppUsers", std::nullopt); }
    VkRequest getOnline(std::map<std::string, std::string> parameters) const {
        return prepareRequest("getOnline", parameters);
    }

protected:
    std::string getMethodsGroup() const override { return "friends"; }
};

class VkApiGroups : public VkApiBase {
public:
    VkRequest getById(std::map<std::string, std::string> parameters) const {
        return prepareRequest("getById", parameters);
    }
    VkRequest join(std::map<std::string, std::string> parameters) const {
        return prepareRequest("join", parameters);
    }
    VkRequest isMember(std::map<std::string, std::string> parameters) const {
        return prepareRequest("isMember", parameters);
    }

protected:
    std::string getMethodsGroup() const override { return "groups"; }
};

class VkApiApps : public VkApiBase {
public:
    VkRequest getFriendsList(std::map<std::string, std::string> parameters) const {
        return prepareRequest("getFriendsList", parameters);
    }
    VkRequest sendRequest(std::map<std::string, std::string> parameters) const {
        return prepareRequest("sendRequest", parameters);
    }

protected:
    std::string getMethodsGroup() const override { return "apps"; }
};

// A new method group per call.
struct VkApi {
    static VkApiUsers users() { return {}; }
    static VkApiFriends friends() { return {}; }
    static VkApiGroups groups() { return {}; }
    static VkApiApps apps() { return {}; }
};
