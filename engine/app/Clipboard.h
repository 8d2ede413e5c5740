#pragma once

#include <string>

namespace engine {

// The system clipboard. This build runs headless, so the text stays with the client that copied it.
class Clipboard {
public:
    static void SetText(std::string text);
    static const std::string& Text();
};

}  // namespace engine
