/*
 * Forwards the address and console calls to PageScript; Jsonp ignores its arguments and ends after
 * one frame without calling back.
 */
#include "game/net/WebTools.h"

#include "engine/sdk/PageScript.h"

std::string WebTools::GetUrlVars() {
    return engine::sdk::PageScript::PageAddress();
}

void WebTools::LogToConsole(const std::string& text) {
    engine::sdk::PageScript::LogToConsole(text);
}

engine::Routine WebTools::Jsonp(std::string, std::map<std::string, std::string>,
                                std::function<void(const std::string&)>, std::string) {
    co_yield nullptr;
}
