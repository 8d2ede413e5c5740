/*
 * Marks the current channel for the length of one Debug::Log call, in a per-thread pointer that
 * sinks can read.
 */
#include "engine/base/LogChannel.h"

#include "engine/base/Debug.h"

namespace engine {
namespace {
thread_local const LogChannel* lineChannel = nullptr;
}  // namespace

void LogChannel::Log(std::string_view message) const {
    // Puts the outer channel back even on a throw, so nested lines keep theirs.
    struct Scope {
        const LogChannel* outer = lineChannel;
        ~Scope() { lineChannel = outer; }
    } scope;
    lineChannel = this;
    Debug::Log(message);
}

const LogChannel* LogChannel::Current() {
    return lineChannel;
}

}  // namespace engine
