#pragma once

#include <string>

#include "engine/object/Script.h"

namespace HV {

// The player data of a client started from the Mail.Ru game centre.
class IMailRuData {
public:
    virtual ~IMailRuData() = default;
    virtual const std::string& AppID() const = 0;
    virtual const std::string& UserName() const = 0;
    virtual const std::string& UserID() const = 0;
    virtual const std::string& Token() const = 0;
    virtual const std::string& Locale() const = 0;
    virtual const std::string& Currency() const = 0;
};

class MailRuUserData : public engine::Script, public IMailRuData {
public:
    std::string appId;
    std::string userName;
    std::string userId;
    std::string token;
    std::string locale = "ru-RU";
    std::string currency = "RUB";

    const std::string& AppID() const override { return appId; }
    // An empty name or id is logged as an error and returned all the same.
    const std::string& UserName() const override;
    const std::string& UserID() const override;
    const std::string& Token() const override { return token; }
    const std::string& Locale() const override { return locale; }
    const std::string& Currency() const override { return currency; }

    void GetCommandArgs();
    bool IsInitiated() const { return m_isInitiated; }

private:
    bool m_isInitiated = false;
};

}  // namespace HV
