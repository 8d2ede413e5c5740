#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

// Reads `args` (the words after the program's name) with `app`, whose options already say where their
// values go; `--help` and `--version` come with every program. Nothing when the program goes on, else the
// code it exits with: 0 once `out` holds the help or the version asked for, 2 once `err` holds one line
// saying what is wrong.
std::optional<int> Read(CLI::App& app, const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err);

// Refuses the text of option `name`: "NAME takes TAKES, not 'TEXT'".
[[noreturn]] void Refuse(const std::string& name, const std::string& takes, const std::string& text);

}  // namespace cli
