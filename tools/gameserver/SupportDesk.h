#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What players hand to support: their feedback messages and, once per player, how the installation was
// acquired. A refusal stores nothing.
namespace gameserver {

class Database;

class SupportDesk {
public:
    // The client cuts its inputs to these many characters.
    static constexpr std::size_t maxMessageCharacters = 300;
    static constexpr std::size_t maxEmailCharacters = 320;
    // Bounds on what one player may keep, so that no client grows the tables without end.
    static constexpr std::int64_t maxFeedbackMessages = 50;
    static constexpr std::size_t maxConversionBytes = 8 * 1024;

    explicit SupportDesk(Database& database) : database_(database) {}

    bool Prepare(std::string& error);

    // Why the message cannot be kept (empty, too long, not one line of UTF-8 text); empty when it can.
    static std::string MessageRefusal(std::string_view message);
    // Why the address cannot be kept (too long, no at sign, not one line of UTF-8 text); empty when it can.
    static std::string EmailRefusal(std::string_view email);

    // Keeps one message of the player at `now`; refused past `maxFeedbackMessages` of the device.
    bool KeepFeedback(const std::string& device, std::int64_t playerId, const std::string& message,
                      const std::string& email, std::int64_t now, std::string& refusal, std::string& error);
    // How many messages the device keeps; -1 when the store fails.
    std::int64_t FeedbackCount(const std::string& device, std::string& error);

    // Keeps the device's conversion data the first time; `kept` tells whether this call stored it.
    bool KeepConversion(const std::string& device, const std::string& data, std::int64_t now, bool& kept,
                        std::string& refusal, std::string& error);

private:
    Database& database_;
};

}  // namespace gameserver
