#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine::ui {

// What the toolkit knows of a font to lay text out: every character is taken to be as wide.
struct FontData {
    std::string name;
    float characterWidth = 10.0F;
    float lineHeight = 20.0F;
};

// The fonts labels name, registered by code or loaded from resources; each client has its own. A
// registered font stays for the run; registering a name again changes that font in place. A loaded font
// stays until it is released as unused.
class Fonts {
public:
    Fonts() = delete;

    static const FontData& Register(FontData font);
    static const FontData* Find(const std::string& name);
    // The font at a resources path, a JSON text {"characterWidth": 12, "lineHeight": 24},
    // registered under the path. Null when there is no such resource; null with an error line
    // when it is malformed.
    static const FontData* Load(const std::string& path);
    // Releases every loaded font that no label of the loaded scenes names (inactive ones included) and that
    // is not one of `held`, the fonts the caller keeps pointers to.
    static void UnloadUnused(std::initializer_list<const FontData*> held);
    // The metrics of a label whose font is unknown.
    static const FontData& Default();

    // Names the current client's fonts as they stand: while it is the same, Find gives every name the
    // same answer as before.
    struct Stamp {
        const void* table = nullptr;
        std::uint64_t changes = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp Current();
};

}  // namespace engine::ui
