/*
 * Plays the hosting page on one State. A call is recorded and matched with the answer scripted for
 * its function, and the answer goes back as JSON text through Deliver, the same path that Send
 * uses for page events. Deliver waits the given frames and passes the text to the receiver, so a
 * client has to set one before messages fall due.
 */
#include "engine/sdk/PageScript.h"

#include <nlohmann/json.hpp>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/sdk/SocialHosts.h"

namespace engine::sdk {
namespace {

struct State {
    PageScript::Receiver receiver;
    std::map<std::string, PageScript::Answer> answers;
    std::map<std::string, std::string> launchParameters;
    std::vector<PageScript::Call> calls;
    std::string pageAddress;
    std::vector<std::string> console;
};

// The console keeps the latest lines only, so a long run holds no growing log.
constexpr std::size_t maxConsoleLines = 256;

State& Page() {
    return Live<State>();
}

void Deliver(int frames, std::string target, std::string operation, std::string text) {
    // The limit counts bytes and includes the JSON wrapping of an answer: 65536 bytes pass, 65537
    // are dropped.
    if (text.size() > PageScript::maxMessageBytes) {
        Debug::LogWarning("The page's message to " + target + "." + operation + " is too long; dropped");
        return;
    }
    AfterFrames(frames, [target = std::move(target), operation = std::move(operation), text = std::move(text)] {
        // Looked up at delivery, so a receiver set after the call still gets the message. With
        // none set, the message is lost without a warning.
        if (const PageScript::Receiver& receiver = Page().receiver)
            receiver(target, operation, text);
    });
}

}  // namespace

void PageScript::CallFunction(const std::string& function, const std::string& parameters,
                              std::optional<std::int64_t> callbackId) {
    State& s = Page();
    s.calls.push_back({function, parameters, callbackId});
    const auto found = s.answers.find(function);
    // The call is already recorded here, so one without an id or a scripted answer still shows in
    // Calls. Such a call gets no message at all.
    if (!callbackId || found == s.answers.end() || found->second.silent)
        return;
    nlohmann::ordered_json answer{{"id", *callbackId}};
    if (found->second.object) {
        const auto object = nlohmann::ordered_json::parse(*found->second.object, nullptr, false);
        // Text that isn't JSON travels as a string. For id 7, "5" gives {"id":7,"object":5} and
        // "ok" gives {"id":7,"object":"ok"}.
        answer["object"] = object.is_discarded() ? nlohmann::ordered_json(*found->second.object) : object;
    }
    Deliver(found->second.delayFrames, callbackTarget, callbackOperation, answer.dump());
}

std::optional<std::string> PageScript::LaunchParameter(const std::string& name) {
    const auto& parameters = Page().launchParameters;
    const auto found = parameters.find(name);
    if (found == parameters.end())
        return std::nullopt;
    return found->second;
}

const std::string& PageScript::PageAddress() {
    return Page().pageAddress;
}

void PageScript::SetPageAddress(std::string address) {
    Page().pageAddress = std::move(address);
}

void PageScript::LogToConsole(const std::string& text) {
    std::vector<std::string>& console = Page().console;
    // The oldest line makes room before the new one is added, so the size never passes the limit.
    if (console.size() >= maxConsoleLines)
        console.erase(console.begin());
    console.push_back(text);
}

std::vector<std::string> PageScript::ConsoleLines() {
    return Page().console;
}

void PageScript::SetReceiver(Receiver receiver) {
    Page().receiver = std::move(receiver);
}

void PageScript::SetAnswer(const std::string& function, Answer answer) {
    // Replaces an earlier answer for the function; answers already on their way keep their old
    // text.
    Page().answers[function] = std::move(answer);
}

void PageScript::SetLaunchParameters(std::map<std::string, std::string> parameters) {
    Page().launchParameters = std::move(parameters);
}

void PageScript::Send(const std::string& target, const std::string& operation, const std::string& text) {
    Deliver(1, target, operation, text);
}

std::vector<PageScript::Call> PageScript::Calls() {
    return Page().calls;
}

void PageScript::ResetForTests() {
    Page() = State{};
}

}  // namespace engine::sdk
