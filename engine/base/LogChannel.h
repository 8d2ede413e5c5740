#pragma once

#include <string_view>

namespace engine {

// A named part of the engine log. Its lines reach every sink as any other line does; while the sinks are
// given one of them, Current() names its channel, so that a sink can single a channel out.
class LogChannel {
public:
    explicit constexpr LogChannel(std::string_view name) : name_(name) {}

    std::string_view Name() const { return name_; }
    void Log(std::string_view message) const;

    // The channel of the line the sinks are being given on this thread; null for a line of no channel.
    static const LogChannel* Current();

private:
    std::string_view name_;
};

}  // namespace engine
