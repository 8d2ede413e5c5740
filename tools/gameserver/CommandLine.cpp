/*
 * Turns the program's arguments into a CommandLine and finds the key that replies are signed with.
 * Each option's callback checks its text and either fills in a field or refuses it through
 * cli::Refuse, so a bad value shows up before the server starts. What depends on more than one
 * option, the fault's count and the options file's path, is put together after cli::Read has run
 * the callbacks. ReadAuthKey is a separate step that takes the key file's path read here.
 */
#include "tools/gameserver/CommandLine.h"

#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "tools/cli/CommandLine.h"
#include "tools/gameserver/Avatars.h"

namespace gameserver {
namespace {

// The whole text must be the number: from_chars stops at the x of "80x", so `end` falls short and
// the text is refused. It takes no leading space or plus sign, and a number too large for an int
// comes back as a failure.
std::optional<int> ParseNumber(const std::string& text, int min, int max) {
    int value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

// Ten years: past any rental or delivery, and far from the clock's overflow.
constexpr std::int64_t maxClockAhead = 10LL * 366 * 24 * 60 * 60;

// Takes off line ends alone, so "key\r\n" becomes "key" while spaces at the end stay part of the
// key.
std::string TrimLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

// A value is the exit code the program should end with; none means `line` is filled and the server
// can start.
std::optional<int> ParseCommandLine(const std::vector<std::string>& args, CommandLine& line,
                                    std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Serves the game server's HTTP interface and prints the port it listens on as the first line of\n"
        "its output.",
        "gameserver"};
    app.footer(
        "Players, accounts and battles are kept in DIR/gameserver.db (the players and accounts of\n"
        "DIR/profiles.json and DIR/accounts.json, when there, are taken into it once); the options\n"
        "document is CONTENT/server/options.json. New players start with the members of\n"
        "DIR/start-profile.json over their fresh profile, when that file is there; a rental there\n"
        "that gives its hours (\"lifetime\") and no \"deathTime\" runs from the player's making.\n"
        "The bundle store STORE (the platform manifest bundle and one file per bundle) is served under\n"
        "/bundles/, with the size file /bundles/PLATFORM.json made from its files.\n"
        "The signing key is read from PATH, or else from the environment variable " +
        std::string(authKeyVariable) +
        ".\n"
        "KIND replaces the replies (all of them, or the first N): cut, 502, 503, 503-message, busy,\n"
        "no-signature, wrong-signature, not-json, refuse:CODE, banned.");
    // Starts with the folder set at build time, which --content may replace. It is a local because
    // `line` takes only the options file made from it.
    std::filesystem::path content = DEEPREIGN_CONTENT_DIR;
    // Held back until parsing is over, so the count does not depend on whether --fault was handled
    // before it.
    std::optional<int> faultCount;
    app.add_option_function<std::string>(
           "--data",
           [&](const std::string& text) {
               if (text.empty())
                   cli::Refuse("--data", "a folder", text);
               line.options.dataDir = text;
           },
           "the folder of the server's database")
        ->type_name("DIR")
        ->required();
    app.add_option_function<std::string>(
           "--port",
           [&](const std::string& text) {
               const std::optional<int> port = ParseNumber(text, 0, 65535);
               // This and the checks like it rely on cli::Refuse not returning, as the next line
               // reads the value.
               if (!port)
                   cli::Refuse("--port", "a number from 0 to 65535", text);
               line.options.port = *port;
           },
           "the port to listen on; 0 (the default) takes a free one")
        ->type_name("N");
    app.add_option_function<std::string>(
           "--host",
           [&](const std::string& text) {
               // Judged here, so that an address the server could never listen on is a bad value, not a
               // failed start.
               in6_addr address{};
               // inet_pton gives 1 for a valid address only. The IPv6 structure serves both calls
               // as a buffer, since the 4 bytes of an IPv4 address fit into its 16. Of host names,
               // "localhost" alone is taken.
               if (text != "localhost" && ::inet_pton(AF_INET, text.c_str(), &address) != 1 &&
                   ::inet_pton(AF_INET6, text.c_str(), &address) != 1)
                   cli::Refuse("--host", "an IPv4 or IPv6 address or localhost", text);
               line.options.host = text;
           },
           "the address to listen on (default 127.0.0.1)")
        ->type_name("ADDR");
    app.add_option_function<std::string>(
           "--content",
           [&](const std::string& text) {
               if (!std::filesystem::is_directory(text))
                   cli::Refuse("--content", "a folder that exists", text);
               content = text;
           },
           "the folder of the title's content")
        ->type_name("CONTENT");
    // Just the path is kept here; ReadAuthKey opens the file, so an unreadable one is reported
    // there.
    app.add_option("--auth-key-file", line.authKeyFile, "the file of the signing key")->type_name("PATH");
    app.add_option_function<std::string>(
           "--social-server",
           [&](const std::string& text) {
               // The prefix test also turns away https addresses.
               if (!text.starts_with("http://") || !avatars::IsServiceAddress(text))
                   cli::Refuse("--social-server", "an http:// address", text);
               line.options.socialServer = text;
           },
           "the social networks' service that players' network tokens are checked with and where\n"
           "their pictures are (else no player's network identity is trusted and no picture found)")
        ->type_name("URL");
    app.add_option_function<std::string>(
           "--store-public-key-file",
           [&](const std::string& text) {
               // The size is asked for first, so that a large file is not read into memory. The
               // error code overload reports a missing file through `failure` instead of throwing.
               std::error_code failure;
               const std::uintmax_t size = std::filesystem::file_size(text, failure);
               std::ifstream in(text, std::ios::binary);
               std::stringstream key;
               if (!failure && size <= 16 * 1024)
                   key << in.rdbuf();
               // Covers three cases: no size to be had, more than 16384 bytes, and a file that has
               // a size but cannot be opened. Exactly 16 KiB still passes.
               if (failure || size > 16 * 1024 || !in)
                   cli::Refuse("--store-public-key-file", "a readable file of at most 16 KiB", text);
               line.options.storePublicKey = key.str();
           },
           "the store's public key (PEM) that purchase receipts are checked with")
        ->type_name("PATH");
    app.add_option_function<std::string>(
           "--bundles",
           [&](const std::string& text) {
               if (!std::filesystem::is_directory(text))
                   cli::Refuse("--bundles", "a folder that exists", text);
               line.options.bundlesDir = text;
           },
           "the bundle store served under /bundles/")
        ->type_name("STORE");
    // The option is kept in a variable so that --fault-count can name it as the one it needs.
    CLI::Option* fault = app.add_option_function<std::string>(
                                "--fault",
                                [&](const std::string& text) {
                                    line.fault = ParseFault(text);
                                    if (!line.fault)
                                        cli::Refuse("--fault", "a fault KIND (see below)", text);
                                },
                                "replace the replies with a fault")
                             ->type_name("KIND");
    app.add_option_function<std::string>(
           "--fault-count",
           [&](const std::string& text) {
               // At least 1: without this option the fault's own `times` stays as ParseFault set
               // it.
               faultCount = ParseNumber(text, 1, 1'000'000);
               if (!faultCount)
                   cli::Refuse("--fault-count", "a positive number", text);
           },
           "only the first N replies")
        ->type_name("N")
        ->needs(fault);
    app.add_option_function<std::string>(
           "--clock-ahead",
           [&](const std::string& text) {
               // The same whole-text check as in ParseNumber, but in 64 bits. 86400 puts the clock
               // a day ahead; a negative number is refused, so the clock cannot be set back.
               std::int64_t seconds = 0;
               auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), seconds);
               if (text.empty() || failure != std::errc() || end != text.data() + text.size() ||
                   seconds < 0 || seconds > maxClockAhead)
                   cli::Refuse("--clock-ahead",
                               "a number of seconds from 0 to " + std::to_string(maxClockAhead), text);
               line.options.clockAhead = seconds;
           },
           "run the server's clock SECONDS ahead of the system's, so that rentals end\n"
           "and deliveries fall due (0 by default)")
        ->type_name("SECONDS");
    // The callbacks run in here and write to `line`, `content` and `faultCount` by reference. When
    // an exit code comes back, `line` may be filled in part and is not for use.
    if (const std::optional<int> exit = cli::Read(app, args, out, err))
        return exit;
    // `line.fault` has a value here: --fault-count needs --fault, whose callback refuses a kind it
    // cannot parse.
    if (faultCount)
        line.fault->times = *faultCount;
    // Made after parsing, when --content has had its say.
    line.options.optionsFile = content / "server" / "options.json";
    return std::nullopt;
}

// A named file decides alone: when it cannot be read or is empty, the environment variable is not
// tried in its place. Without a file name the variable is used.
std::optional<std::string> ReadAuthKey(const std::string& keyFile, std::string& error) {
    std::string key;
    if (!keyFile.empty()) {
        std::ifstream in(keyFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The file's stream is tested and not `text`, because copying an empty file marks `text`
        // as failed. An empty file thus goes on to the check for an empty key.
        if (!in) {
            error = "cannot read the key file " + keyFile;
            return std::nullopt;
        }
        // Key files often end with a line end, which would otherwise become part of the key and
        // change the signatures. The variable's value is taken as it stands.
        key = TrimLineEnd(text.str());
    } else if (const char* variable = std::getenv(authKeyVariable)) {
        key = variable;
    }
    // Reached by an unset or empty variable and by a file that holds nothing but line ends.
    if (key.empty()) {
        error = "no signing key: name a key file with --auth-key-file or set " + std::string(authKeyVariable);
        return std::nullopt;
    }
    return key;
}

}  // namespace gameserver
