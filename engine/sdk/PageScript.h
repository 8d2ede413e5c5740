#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

// The script of the web page that hosts a client, headless: the client calls its named functions, and it
// sends its answers and page events as text messages to named operations of the client's objects. An
// answer to a call is a message to "callbackHandler" of the object "CallbackPool" with the JSON text
// {"id": callback id, "object": answer}; which answer a function gives, after how many frames, or none,
// is scripted. The page's launch parameters are set by the program or a test.
class PageScript {
public:
    PageScript() = delete;

    static constexpr const char* callbackTarget = "CallbackPool";
    static constexpr const char* callbackOperation = "callbackHandler";
    // The longest text the page hands the client; a longer message is dropped.
    static constexpr std::size_t maxMessageBytes = 64 * 1024;

    // Delivers a message to the client's object `target`: its operation `operation` with one text.
    using Receiver = std::function<void(const std::string& target, const std::string& operation,
                                        const std::string& text)>;
    struct Call {
        std::string function;
        std::string parameters;
        std::optional<std::int64_t> callbackId;
    };
    struct Answer {
        // The JSON text of "object"; none sends the answer without it.
        std::optional<std::string> object{};
        int delayFrames = 1;
        // The page never answers.
        bool silent = false;
    };

    // Calls the page's function with its parameters (JSON text); with a callback id, the page answers it.
    static void CallFunction(const std::string& function, const std::string& parameters,
                             std::optional<std::int64_t> callbackId = std::nullopt);
    static std::optional<std::string> LaunchParameter(const std::string& name);
    // The address the page was opened with, its query included; empty when no page hosts the client.
    static const std::string& PageAddress();
    // A line for the page's console, kept for whoever reads it.
    static void LogToConsole(const std::string& text);
    static std::vector<std::string> ConsoleLines();

    static void SetReceiver(Receiver receiver);
    static void SetAnswer(const std::string& function, Answer answer);
    static void SetLaunchParameters(std::map<std::string, std::string> parameters);
    static void SetPageAddress(std::string address);
    // A message the page sends of its own accord (a page event), delivered on the next frame.
    static void Send(const std::string& target, const std::string& operation, const std::string& text);
    static std::vector<Call> Calls();
    static void ResetForTests();
};

}  // namespace engine::sdk
