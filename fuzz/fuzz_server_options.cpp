// Input: a JSON text, read as the server's options document ("options" of the start-up answer) into the
// game data and its catalogues.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameData::ResetForTests();
    ProfileInfo::ResetForTests();
    JsonPrefs options(std::string_view(reinterpret_cast<const char*>(data), size));
    GameData::LoadServerOptions(options);
    return 0;
}
