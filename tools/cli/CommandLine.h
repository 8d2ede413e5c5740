#pragma once

#include <charconv>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Titles.h"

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

// An option whose text `take` reads into the options; a text it cannot take (false) is refused with what the
// option takes.
void Add(CLI::App& app, const std::string& name, const std::string& value, const std::string& help,
         const std::string& takes, std::function<bool(const std::string&)> take);

// The option --title NAME of a program that runs as one title, DeepReign unless asked: NAME is a title's name
// as the code names it; another is refused with the list of them.
void AddTitle(CLI::App& app, const std::string& help, Game& title);

// A folder for files a run writes: one there, or one that can be made in the nearest folder above it.
bool IsFolderPlace(const std::string& text);

// The whole text as a finite number.
bool ParseFinite(const std::string& text, double& out);

// The whole text as a whole number of `Number`'s range.
template <class Number>
bool ParseWhole(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

}  // namespace cli
