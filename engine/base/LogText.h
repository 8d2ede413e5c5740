#pragma once

#include <string>
#include <string_view>

namespace engine {

// A log message as a file or a terminal without colours shows it: the mark-up of colours left out, control
// characters as escapes, and the lines after its first indented (the form the log's printer writes).
std::string PlainLogText(std::string_view message);

}  // namespace engine
