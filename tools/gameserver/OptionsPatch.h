#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gameserver {

// The patch a title lays over the server's options document: titles/<Title>.json beside the document. Empty
// when the title has none, as the naval title, whose options the document is.
std::filesystem::path TitleOptionsPatch(const std::filesystem::path& optionsFile, std::string_view title);

// Lays the patch file over the options document as a JSON merge patch: an object merges key by key, a null
// takes the key away, anything else (a list among them) replaces what was there. False, with `error`, when
// the patch cannot be read or either is not a JSON object; `document` is then as it was.
bool PatchOptions(std::string& document, const std::filesystem::path& patch, std::string& error);

}  // namespace gameserver
