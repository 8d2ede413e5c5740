#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "game/core/text/StringFormat.h"

namespace engine {
class Object;
}

// The debug log facade: formats "{0}" messages and writes them to the engine's log, or to the on-screen
// DebugPanel while panel logging is on. The engine's log keeps no context object, so the forms with a
// context write the same line as those without.
class DT {
public:
    // This client's share of the statics below.
    struct State {
        std::array<bool, 7> debugsEnabled{true, false, false, true, false, false, false};
        bool useDebugPanelForLogging = false;
    };
    // Per channel 1 to 6; flag 0 switches the filter on (while it is off every channel writes).
    static constexpr engine::LiveField debugsEnabled{&State::debugsEnabled};
    static constexpr engine::LiveField useDebugPanelForLogging{&State::useDebugPanelForLogging};

    // Kept on a DT object for whoever set it; the facade does not read it.
    int DebugId() const { return debugId; }
    void SetDebugId(int value) { debugId = value; }

    template <class... Args>
    static void Log(std::string_view format, const Args&... args) {
        Write(engine::LogType::Log, core::Format(format, args...));
    }
    template <class... Args>
    static void Log(const engine::Object*, std::string_view format, const Args&... args) {
        Log(format, args...);
    }
    template <class... Args>
    static void LogWarning(std::string_view format, const Args&... args) {
        Write(engine::LogType::Warning, core::Format(format, args...));
    }
    template <class... Args>
    static void LogWarning(const engine::Object*, std::string_view format, const Args&... args) {
        LogWarning(format, args...);
    }
    template <class... Args>
    static void LogError(std::string_view format, const Args&... args) {
        Write(engine::LogType::Error, core::Format(format, args...));
    }
    template <class... Args>
    static void LogError(const engine::Object*, std::string_view format, const Args&... args) {
        LogError(format, args...);
    }

    template <class... Args>
    static void CheckLog(int id, std::string_view message, const Args&... args) {
        if (Writes(id))
            Log(message, args...);
    }
    template <class... Args>
    static void CheckLog(const engine::Object*, int id, std::string_view message, const Args&... args) {
        CheckLog(id, message, args...);
    }
    template <class... Args>
    static void CheckLogWarning(int id, std::string_view message, const Args&... args) {
        if (Writes(id))
            LogWarning(message, args...);
    }
    template <class... Args>
    static void CheckLogWarning(const engine::Object*, int id, std::string_view message,
                                const Args&... args) {
        CheckLogWarning(id, message, args...);
    }
    template <class... Args>
    static void CheckLogError(int id, std::string_view message, const Args&... args) {
        if (Writes(id))
            LogError(message, args...);
    }
    template <class... Args>
    static void CheckLogError(const engine::Object*, int id, std::string_view message, const Args&... args) {
        CheckLogError(id, message, args...);
    }

private:
    int debugId = 0;

    // An id outside 0 to 6 writes only while the filter is off.
    static bool Writes(int id);
    static void Write(engine::LogType type, const std::string& line);
};

// One numbered channel of the facade.
template <int Id>
class DTChannel {
public:
    static constexpr int ID = Id;

    template <class... Args>
    static void Log(std::string_view message, const Args&... args) {
        DT::CheckLog(ID, message, args...);
    }
    template <class... Args>
    static void Log(const engine::Object* context, std::string_view message, const Args&... args) {
        DT::CheckLog(context, ID, message, args...);
    }
    template <class... Args>
    static void LogWarning(std::string_view message, const Args&... args) {
        DT::CheckLogWarning(ID, message, args...);
    }
    template <class... Args>
    static void LogWarning(const engine::Object* context, std::string_view message, const Args&... args) {
        DT::CheckLogWarning(context, ID, message, args...);
    }
    template <class... Args>
    static void LogError(std::string_view message, const Args&... args) {
        DT::CheckLogError(ID, message, args...);
    }
    template <class... Args>
    static void LogError(const engine::Object* context, std::string_view message, const Args&... args) {
        DT::CheckLogError(context, ID, message, args...);
    }
};

class DT1 : public DTChannel<1> {};
class DT2 : public DTChannel<2> {};
class DT3 : public DTChannel<3> {
public:
    // The message in the log's colour mark-up, e.g. "<color=red>hello</color>".
    template <class... Args>
    static void LogColored(std::string_view message, std::string_view color, const Args&... args) {
        const std::string colored = "<color=" + std::string(color) + ">" + std::string(message) + "</color>";
        DT::CheckLog(ID, colored, args...);
    }
};
class DT4 : public DTChannel<4> {};
class DT5 : public DTChannel<5> {};
class DT6 : public DTChannel<6> {};
