// Input: a path, a line feed, then a JSON text. Reads the path with every getter, inside and outside a group.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"

namespace {

// The results are dropped: a run fails here only when a getter crashes, throws or trips a
// sanitizer. The fallback is a plain number, so the list and dictionary getters also meet a
// default that is neither.
void ReadEverything(const JsonPrefs& prefs, std::string_view path) {
    core::JsonNode fallback = 1;
    prefs.Contains(path);
    prefs.Value(path, &fallback);
    prefs.ValueInt(path, -1);
    prefs.ValueLong(path, -1);
    prefs.ValueFloat(path, -1);
    prefs.ValueDouble(path, -1);
    prefs.ValueBool(path, true);
    prefs.ValueString(path, "fallback");
    prefs.ValueObjectList(path).size();
    prefs.ValueObjectList(path, &fallback);
    prefs.ValueObjectDict(path).size();
    prefs.ValueObjectDict(path, &fallback);
    prefs.GetDataAsDictionary();
    prefs.ChildGroups();
    prefs.ChildKeys();
    prefs.Group();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\n');
    // Without a line feed the path is empty and the whole input is the document; "a/b\n{}" gives
    // the path "a/b" and the text "{}".
    std::string_view path = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    std::string_view json = split == std::string_view::npos ? input : input.substr(split + 1);

    JsonPrefs prefs(json);
    ReadEverything(prefs, path);
    prefs.BeginGroup(path);
    ReadEverything(prefs, path);
    ReadEverything(prefs, "/");
    prefs.EndGroup();
    // The group is closed again by now, so this pass repeats the first one after a BeginGroup and
    // EndGroup pair.
    ReadEverything(prefs, path);

    // What the view writes must read back.
    core::JsonNode reread;
    std::string error;
    // This holds for input that was not JSON as well, since nothing above returns early.
    if (!core::ParseJson(prefs.ToString(), reread, error))
        std::abort();
    return 0;
}
