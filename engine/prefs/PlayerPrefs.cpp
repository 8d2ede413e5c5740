#include "engine/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <variant>

#include "engine/app/Application.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct State {
    std::string chosenPath;
    // The file the values were read from and are saved to, fixed when they are read.
    std::string path;
    bool loaded = false;
    bool dirty = false;
    // The file was damaged when it was read; until the next save it is no good copy to keep.
    bool foundDamaged = false;
    bool fileDamaged = false;
    // The file is there but could not be read: what it holds (the device id) is never saved over.
    bool fileUnreadable = false;
    bool lastSaveFailed = false;
    Values values;
    // Each value's member as the last save wrote it: a client saves its settings again and again over a few
    // long texts that seldom change, which the writer would escape anew byte by byte.
    struct Written {
        Value value;
        std::string text;
    };
    std::map<std::string, Written, std::less<>> written;
    PlayerPrefs::SaveHook saveHook;
};

// Each client is a device of its own, with its own settings file.
State& Prefs() { return Live<State>(); }

// Changes made before the quit, and by its handlers, are kept.
const bool quitSaveRegistered = (Application::AddQuitSave([] { PlayerPrefs::Save(); }), true);

// Whether the JSON writer accepts the text, so that Save can never fail on a stored string.
bool IsUtf8(std::string_view text) {
    // Plain ASCII always is, and the long texts stored are; the writer's check escapes the whole text.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    try {
        (void)Json(std::string(text)).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

// Non-finite floats have no JSON number, so they are written as names.
Json EncodeFloat(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The shortest text that reads back as this float, when reading it as a double and narrowing agrees.
    char text[32];
    auto written = std::to_chars(std::begin(text), std::end(text), value);
    double shortest = 0.0;
    std::from_chars(text, written.ptr, shortest);
    if (std::bit_cast<uint32_t>(static_cast<float>(shortest)) == std::bit_cast<uint32_t>(value))
        return shortest;
    return static_cast<double>(value);
}

Json Encode(const Value& value) {
    if (const int* i = std::get_if<int>(&value))
        return Json::object({{"int", *i}});
    if (const float* f = std::get_if<float>(&value))
        return Json::object({{"float", EncodeFloat(*f)}});
    return Json::object({{"string", std::get<std::string>(value)}});
}

std::optional<Value> DecodeInt(const Json& json) {
    if (json.is_number_unsigned()) {
        auto n = json.get<uint64_t>();
        if (n <= static_cast<uint64_t>(INT_MAX))
            return static_cast<int>(n);
    } else if (json.is_number_integer()) {
        auto n = json.get<int64_t>();
        if (n >= INT_MIN && n <= INT_MAX)
            return static_cast<int>(n);
    }
    return std::nullopt;
}

std::optional<Value> DecodeFloat(const Json& json) {
    if (json.is_number()) {
        auto n = json.get<double>();
        auto f = static_cast<float>(n);
        if (std::isfinite(f))
            return f;
    } else if (json.is_string()) {
        const auto& name = json.get_ref<const std::string&>();
        if (name == "NaN")
            return std::numeric_limits<float>::quiet_NaN();
        if (name == "Infinity")
            return std::numeric_limits<float>::infinity();
        if (name == "-Infinity")
            return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<Value> Decode(const Json& entry) {
    if (!entry.is_object() || entry.size() != 1)
        return std::nullopt;
    const auto member = entry.begin();
    const std::string& type = member.key();
    const Json& json = member.value();
    if (type == "int")
        return DecodeInt(json);
    if (type == "float")
        return DecodeFloat(json);
    if (type == "string" && json.is_string())
        return json.get<std::string>();
    return std::nullopt;
}

void ReportUnreadable(const std::string& path, std::string_view reason) {
    Debug::LogError("PlayerPrefs: cannot read '" + path + "' (" + std::string(reason) +
                    "); starting with no stored settings");
}

// Why the folder or the file may not hold this user's settings; empty when they may. Someone who can put
// a link or a file of their own there could read the settings or choose them.
std::string Untrusted(const std::string& path, bool folder) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    const char* what = folder ? "the folder " : "";
    if (S_ISLNK(status.st_mode))
        return std::string(what) + "is a symbolic link";
    if (status.st_uid != ::geteuid())
        return std::string(what) + "belongs to another user";
    return {};
}

std::string FolderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// Reads the whole file without following a link put in its place.
std::optional<std::string> ReadAll(const std::string& path, std::string& failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        failure = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failure = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

// What a settings file held.
struct FileRead {
    Values values;
    // Why the text is not whole; empty when it is (or there was none).
    std::string damage;
};

// The text of the settings file, when there is one that may be read; else nothing, with the reason logged
// unless there is no file.
std::optional<std::string> ReadTrusted(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found)
        return std::nullopt;
    if (error) {
        ReportUnreadable(path, error.message());
        return std::nullopt;
    }
    std::string untrusted = Untrusted(FolderOf(path), true);
    if (untrusted.empty())
        untrusted = Untrusted(path, false);
    if (!untrusted.empty()) {
        ReportUnreadable(path, untrusted);
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        ReportUnreadable(path, "not a regular file");
        return std::nullopt;
    }
    std::string failure;
    std::optional<std::string> read = ReadAll(path, failure);
    if (!read)
        ReportUnreadable(path, failure);
    return read;
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// The end of the JSON string that opens at `at`, just past its closing quote; npos when it is not closed.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::string_view::npos;
}

// The end of the value that starts at `at`: past the bracket that closes it, or else at the first ',' or '}'
// outside strings.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = StringEnd(text, i);
            if (i == std::string_view::npos)
                return i;
            --i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            if (--depth == 0)
                return i + 1;
        } else if ((c == ',' || c == '}') && depth == 0) {
            return i;
        }
    }
    return text.size();
}

// The member "key": value that starts at `at`, and where it ends; nothing when it does not read as one.
std::optional<std::pair<std::string, Value>> MemberAt(std::string_view text, std::size_t at,
                                                      std::size_t& end) {
    const std::size_t keyEnd = StringEnd(text, at);
    if (keyEnd == std::string_view::npos)
        return std::nullopt;
    const Json key = Json::parse(text.substr(at, keyEnd - at), nullptr, false);
    const std::size_t colon = SkipSpace(text, keyEnd);
    if (!key.is_string() || colon >= text.size() || text[colon] != ':')
        return std::nullopt;
    const std::size_t valueStart = colon + 1;
    end = ValueEnd(text, valueStart);
    if (end == std::string_view::npos)
        return std::nullopt;
    const Json entry = Json::parse(text.substr(valueStart, end - valueStart), nullptr, false);
    std::optional<Value> value = entry.is_discarded() ? std::nullopt : Decode(entry);
    if (!value)
        return std::nullopt;
    return std::make_pair(key.get<std::string>(), std::move(*value));
}

// The members of a damaged file that still read whole. Any quote may open a member; once one is read the
// search goes on after it, else at the next quote, so that damage inside one member costs that member
// alone. Nothing inside a value is taken for a member: a member's value is a typed entry, and the values
// inside entries are plain numbers or texts.
Values Recover(std::string_view text) {
    Values values;
    std::size_t at = 0;
    while ((at = text.find('"', at)) != std::string_view::npos) {
        std::size_t end = 0;
        if (auto member = MemberAt(text, at, end)) {
            values.insert_or_assign(std::move(member->first), std::move(member->second));
            at = end;
        } else {
            ++at;
        }
    }
    return values;
}

FileRead Parse(const std::string& text, const std::string& path) {
    FileRead read;
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        read.damage = text.empty() ? "empty file" : "not valid JSON";
        read.values = Recover(text);
        return read;
    }
    if (!document.is_object()) {
        read.damage = "not a JSON object";
        return read;
    }
    for (const auto& [key, entry] : document.items()) {
        if (auto value = Decode(entry)) {
            read.values.insert_or_assign(key, std::move(*value));
        } else {
            Debug::LogError("PlayerPrefs: skipping key '" + key + "' in '" + path + "': " + entry.dump());
            read.damage = "unreadable settings";
        }
    }
    return read;
}

std::string LastGoodPath(const std::string& path) {
    return path + ".last-good";
}

std::string DamagedPath(const std::string& path) {
    return path + ".damaged";
}

// Keeps a copy of the file under `copy`, replacing an older copy; the file itself stays in place, so that
// a crash before the next save finds it again. What went wrong, or empty.
std::string KeepCopy(const std::string& path, const std::string& copy) {
    ::unlink(copy.c_str());
    if (::link(path.c_str(), copy.c_str()) == 0)
        return {};
    return std::string("cannot keep a copy as '") + copy + "': " + std::strerror(errno);
}

std::size_t CountFound(const Values& in, const Values& found) {
    std::size_t count = 0;
    for (const auto& [key, value] : found)
        count += in.contains(key) ? 1 : 0;
    return count;
}

// A damaged file is kept aside for whoever wants to look at it, and replaced at the next save by what could
// be read of it, over what the last good copy holds.
Values RecoverDamaged(const std::string& path, FileRead read) {
    std::string message = "PlayerPrefs: '" + path + "' is damaged (" + read.damage + ")";
    if (std::string failure = KeepCopy(path, DamagedPath(path)); !failure.empty())
        message += "; " + failure;
    else
        message += "; it is kept as '" + DamagedPath(path) + "'";
    message += "; " + std::to_string(read.values.size()) + " settings read from it";
    Values values;
    if (std::optional<std::string> text = ReadTrusted(LastGoodPath(path))) {
        FileRead lastGood = Parse(*text, LastGoodPath(path));
        if (lastGood.damage.empty()) {
            values = std::move(lastGood.values);
            const std::size_t older = values.size() - CountFound(values, read.values);
            message +=
                ", " + std::to_string(older) + " more from the last good copy '" + LastGoodPath(path) + "'";
        }
    }
    for (auto& [key, value] : read.values)
        values.insert_or_assign(key, std::move(value));
    Debug::LogError(message);
    return values;
}

State& Loaded() {
    State& state = Prefs();
    if (!state.loaded) {
        state.path = PlayerPrefs::FilePath();
        state.values.clear();
        state.loaded = true;
        state.dirty = false;
        state.foundDamaged = false;
        state.fileDamaged = false;
        state.fileUnreadable = false;
        std::optional<std::string> text = ReadTrusted(state.path);
        if (!text && !state.path.empty()) {
            std::error_code error;
            state.fileUnreadable = fs::symlink_status(state.path, error).type() != fs::file_type::not_found;
        }
        if (text) {
            FileRead read = Parse(*text, state.path);
            if (read.damage.empty()) {
                state.values = std::move(read.values);
            } else {
                state.values = RecoverDamaged(state.path, std::move(read));
                state.foundDamaged = true;
                state.fileDamaged = true;
                state.dirty = true;
            }
        }
    }
    return state;
}

void Store(std::string_view key, Value value) {
    if (!IsUtf8(key)) {
        Debug::LogError("PlayerPrefs: a key that is not valid UTF-8 was refused");
        return;
    }
    State& state = Loaded();
    state.values.insert_or_assign(std::string(key), std::move(value));
    state.dirty = true;
}

template <class T>
const T* Find(std::string_view key) {
    const Values& values = Loaded().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; the data is already on disk, so a failure here loses nothing.
void SyncDirectory(const fs::path& directory) {
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The settings' own folder: made with mode 0700 where missing, else tightened to it; what is wrong, or empty.
std::string MakePrivateFolder(const fs::path& directory) {
    std::error_code error;
    if (directory.has_parent_path())
        fs::create_directories(directory.parent_path(), error);
    if (error)
        return "cannot create the folder: " + error.message();
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return ErrnoText("cannot create the folder");
    if (std::string untrusted = Untrusted(directory.string(), true); !untrusted.empty())
        return untrusted;
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0)
        return ErrnoText("cannot find the folder");
    if (!S_ISDIR(status.st_mode))
        return "cannot create the folder: a file is in its place";
    if ((status.st_mode & 0077) != 0 && ::chmod(directory.c_str(), 0700) != 0)
        return ErrnoText("cannot make the folder private");
    return {};
}

// Returns what went wrong, or an empty text once the new file is in place.
std::string WriteAtomically(const std::string& path, const std::string& text, bool keepPrevious,
                            const PlayerPrefs::SaveHook& hook) {
    if (path.empty())
        return "there is no folder for the settings";
    const fs::path directory = fs::path(path).parent_path();
    if (!directory.empty()) {
        if (std::string failure = MakePrivateFolder(directory); !failure.empty())
            return failure;
    }
    if (std::string untrusted = Untrusted(path, false); !untrusted.empty())
        return untrusted;

    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return ErrnoText("cannot create a temporary file");
    std::string failure;
    if (!WriteAll(fd, text)) {
        failure = ErrnoText("cannot write " + temporary);
    } else if (hook && !hook(temporary)) {
        failure = "writing " + temporary + " failed";
    } else if (::fsync(fd) != 0) {
        failure = ErrnoText("cannot flush " + temporary);
    }
    if (::close(fd) != 0 && failure.empty())
        failure = ErrnoText("cannot close " + temporary);
    // A copy that cannot be kept costs only the copy.
    struct stat previous {};
    if (failure.empty() && keepPrevious && ::lstat(path.c_str(), &previous) == 0 &&
        S_ISREG(previous.st_mode)) {
        if (std::string kept = KeepCopy(path, LastGoodPath(path)); !kept.empty())
            Debug::LogWarning("PlayerPrefs: " + kept);
    }
    if (failure.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = ErrnoText("cannot replace the file");
    }
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return failure;
    }
    SyncDirectory(directory);
    return {};
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store(key, value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (!IsUtf8(value)) {
        Debug::LogError("PlayerPrefs: the value for a key is not valid UTF-8 and was refused");
        return;
    }
    Store(key, std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Loaded().values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    State& state = Loaded();
    auto it = state.values.find(key);
    if (it == state.values.end())
        return;
    state.values.erase(it);
    state.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    State& state = Loaded();
    if (state.values.empty())
        return;
    state.values.clear();
    state.dirty = true;
}

namespace {

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index())
        return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// The values as one object written with an indent of 2. The writer writes a member the same whatever
// members lie about it, so the object is its members' texts, each taken from a one-member object, joined.
std::string Document(State& state) {
    if (state.values.empty()) {
        state.written.clear();
        return Json::object().dump(2);
    }
    std::map<std::string, State::Written, std::less<>> written;
    std::string document = "{\n";
    for (const auto& [key, value] : state.values) {
        State::Written member;
        if (auto found = state.written.find(key); found != state.written.end() &&
                                                  SameValue(found->second.value, value))
            member = std::move(found->second);
        else {
            Json alone = Json::object();
            alone[key] = Encode(value);
            const std::string text = alone.dump(2);
            member = {value, text.substr(2, text.size() - 4)};
        }
        if (document.size() > 2)
            document += ",\n";
        document += member.text;
        written.emplace_hint(written.end(), key, std::move(member));
    }
    state.written = std::move(written);
    return document + "\n}";
}

}  // namespace

bool PlayerPrefs::Save() {
    State& state = Prefs();
    if (!state.dirty)
        return true;
    if (state.fileUnreadable) {
        state.lastSaveFailed = true;
        Debug::LogError("PlayerPrefs: cannot save '" + state.path +
                        "': the file there could not be read, and is left as it is");
        return false;
    }
    const std::string failure =
        WriteAtomically(state.path, Document(state) + "\n", !state.fileDamaged, state.saveHook);
    state.lastSaveFailed = !failure.empty();
    if (!failure.empty()) {
        Debug::LogError("PlayerPrefs: cannot save '" + state.path + "': " + failure);
        return false;
    }
    state.dirty = false;
    state.fileDamaged = false;
    return true;
}

void PlayerPrefs::SetFilePath(std::string path) {
    Save();
    State& state = Prefs();
    state.chosenPath = std::move(path);
    state.loaded = false;
    state.dirty = false;
    state.values.clear();
}

std::string PlayerPrefs::FilePath() {
    const State& state = Prefs();
    if (state.loaded)
        return state.path;
    if (!state.chosenPath.empty())
        return state.chosenPath;
    // Without a folder of its own the client keeps no settings, rather than leave them where it runs.
    const std::string& folder = Application::persistentDataPath();
    return folder.empty() ? std::string() : (fs::path(folder) / "prefs.json").string();
}

void PlayerPrefs::Reload() {
    State& state = Prefs();
    state.loaded = false;
    state.dirty = false;
    state.values.clear();
}

bool PlayerPrefs::LastSaveFailed() {
    return Prefs().lastSaveFailed;
}

bool PlayerPrefs::FoundDamaged() {
    return Loaded().foundDamaged;
}

void PlayerPrefs::SetSaveHookForTests(SaveHook hook) {
    Prefs().saveHook = std::move(hook);
}

void PlayerPrefs::ResetForTests() {
    Prefs() = State{};
}

}  // namespace engine
