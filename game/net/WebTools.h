#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/routine/Routine.h"
#include "game/data/SocialPlatform.h"

// The bridge to the page hosting a browser build. This client has no hosting page, so every operation
// does nothing or answers empty; callers use it without asking which build they run in. The page's
// address and console are the page stand-in's, empty unless a test sets them.
class WebTools {
public:
    WebTools() = delete;

    static SocialPlatform GetPlatform() { return SocialPlatform::Undefined; }
    static std::string GetUrlVars();
    static void LogToConsole(const std::string& text);
    static void OpenURL(const std::string&) {}
    static void HideUnity() {}
    static void ShowUnity() {}
    static void ReloadPage() {}
    static void SyncFS() {}
    // Waits one frame and ends; `onload` is never called, as there is no page to answer.
    static engine::Routine Jsonp(std::string url, std::map<std::string, std::string> data,
                                 std::function<void(const std::string&)> onload, std::string callback_name);
};
