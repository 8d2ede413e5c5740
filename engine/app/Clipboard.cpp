/*
 * Keeps the copied text in state reached through Live, replacing it whole on each SetText.
 */
#include "engine/app/Clipboard.h"

#include <utility>

#include "engine/base/ClientState.h"

namespace engine {
namespace {

struct State {
    std::string text;
};

}  // namespace

void Clipboard::SetText(std::string text) {
    Live<State>().text = std::move(text);
}

const std::string& Clipboard::Text() {
    return Live<State>().text;
}

}  // namespace engine
