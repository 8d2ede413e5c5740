#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

// The ISO 639-2 three-letter code of an ISO 639-1 language code, as the platform's locale answers it
// ("de" gives "deu", "hy" gives "hye"); none for a code it has no three-letter form of. A three-letter
// code is its own answer.
std::optional<std::string> ThreeLetterLanguageCode(std::string_view language);

}  // namespace engine::sdk
