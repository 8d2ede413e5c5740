/*
 * Gives the command-line tools one way to declare and read options on top of CLI11. Add wraps a
 * callback that returns false for a bad text, and Refuse turns that into a CLI11 exception. Read
 * catches it around the parse and prints a single line. A program therefore adds all its options
 * first and calls Read last.
 */
#include "tools/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/app/Application.h"

namespace cli {

std::optional<int> Read(CLI::App& app, const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    // The loop below sets the policy only on options that exist by now, so one added after Read
    // would not get it.
    app.set_help_flag("-h,--help", "show this text and exit");
    app.set_version_flag("--version", engine::Application::version(), "show the program's version and exit");
    // A repeated option takes its last value, as a shell alias followed by an override expects.
    for (CLI::Option* option : app.get_options())
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // CLI11's parse of a vector expects the words in reverse order, as it takes them from the
    // back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CallForHelp and CallForVersion derive from ParseError, so their handlers must stand
        // before it, or asking for help would exit with 2.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        const std::string help = app.help();
        out << help << (help.ends_with('\n') ? "" : "\n");
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << app.get_name() << " " << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        std::string what = error.what();
        // One line, whatever the value held.
        std::replace_if(
            what.begin(), what.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, ' ');
        err << app.get_name() << ": " << what << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

// ValidationError is a ParseError, so a refusal thrown during the parse ends in Read's last
// handler.
void Refuse(const std::string& name, const std::string& takes, const std::string& text) {
    throw CLI::ValidationError(name + " takes " + takes + ", not '" + text + "'");
}

void Add(CLI::App& app, const std::string& name, const std::string& value, const std::string& help,
         const std::string& takes, std::function<bool(const std::string&)> take) {
    // The callback runs later, inside Read, so it owns copies of the name and text. Whatever
    // `take` refers to must still be alive then.
    app.add_option_function<std::string>(
           name,
           [name, takes, take = std::move(take)](const std::string& text) {
               if (!take(text))
                   Refuse(name, takes, text);
           },
           help)
        ->type_name(value);
}

void AddTitle(CLI::App& app, const std::string& help, Game& title) {
    // Interface's members are exactly the titles, each named as its Game member.
    std::string names;
    std::string listed;
    std::size_t lineStart = 0;
    for (const engine::EnumEntry<Interface>& entry : EnumNameTable(Interface{})) {
        const std::string separator = names.empty() ? "" : ", ";
        names += separator + std::string(entry.name);
        // Wraps the help's list at 72 characters: a line of 65, a separator of 2 and a name of 6
        // make 73, so the name starts a new line. The error message uses the unwrapped `names`.
        if (listed.size() - lineStart + separator.size() + entry.name.size() > 72) {
            listed += ",\n";
            lineStart = listed.size();
        } else {
            listed += separator;
        }
        listed += entry.name;
    }
    Add(app, "--title", "NAME", help + " (default DeepReign), one of:\n" + listed,
        "a title's name (" + names + ")", [&title](const std::string& text) {
            if (!engine::EnumParse<Interface>(text))
                return false;
            // Dereferenced without a check, which relies on each Interface name also being a Game
            // name.
            title = *engine::EnumParse<Game>(text);
            return true;
        });
}

bool IsFolderPlace(const std::string& text) {
    if (text.empty())
        return false;
    // Made absolute so that climbing by parent_path ends at the root.
    std::filesystem::path place = std::filesystem::absolute(text);
    for (;;) {
        std::error_code error;
        // symlink_status sees a dangling link as something that exists, so the climb stops there
        // and the followed status refuses it. With only "/tmp" present, "/tmp/a/b" climbs twice
        // and is accepted; if "/tmp/a" is a plain file, it is refused.
        const std::filesystem::file_status status = std::filesystem::symlink_status(place, error);
        if (status.type() != std::filesystem::file_type::not_found || !place.has_relative_path())
            return std::filesystem::is_directory(std::filesystem::status(place, error));
        place = place.parent_path();
    }
}

// from_chars reads "inf" and "nan" as numbers, hence the isfinite test, and stops quietly at the
// "s" of "5s", hence the comparison with the end. `out` may have been written even when the result
// is false.
bool ParseFinite(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace cli
