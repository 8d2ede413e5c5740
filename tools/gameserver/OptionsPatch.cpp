/*
 * Finds a title's patch file beside the options document and merges it into the document's text.
 * Both texts are parsed without exceptions, so a malformed one ends in `error` and a false result.
 */
#include "tools/gameserver/OptionsPatch.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace gameserver {

using Json = nlohmann::ordered_json;

std::filesystem::path TitleOptionsPatch(const std::filesystem::path& optionsFile, std::string_view title) {
    std::filesystem::path patch = optionsFile.parent_path() / "titles" / (std::string(title) + ".json");
    std::error_code error;
    // The overload with an error code answers false for a missing folder instead of throwing.
    return std::filesystem::is_regular_file(patch, error) ? patch : std::filesystem::path{};
}

bool PatchOptions(std::string& document, const std::filesystem::path& patch, std::string& error) {
    std::ifstream in(patch, std::ios::binary);
    if (!in) {
        error = "cannot read the options patch " + patch.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const Json changes = Json::parse(text.str(), nullptr, false);
    if (changes.is_discarded() || !changes.is_object()) {
        error = patch.string() + " is not a JSON object";
        return false;
    }
    Json options = Json::parse(document, nullptr, false);
    if (options.is_discarded() || !options.is_object()) {
        error = "the options document that " + patch.string() + " patches is not a JSON object";
        return false;
    }
    options.merge_patch(changes);
    // Assigned only once both texts have parsed and merged, so no earlier return can leave a
    // half-changed document.
    document = options.dump(2);
    return true;
}

}  // namespace gameserver
