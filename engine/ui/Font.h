#pragma once

#include <string>

namespace engine::ui {

// What the toolkit knows of a font to lay text out: every character is taken to be as wide.
struct FontData {
    std::string name;
    float characterWidth = 10.0F;
    float lineHeight = 20.0F;
};

// The fonts labels name, registered by code or loaded from resources. A registered font stays
// for the run; registering a name again changes that font in place.
class Fonts {
public:
    Fonts() = delete;

    static const FontData& Register(FontData font);
    static const FontData* Find(const std::string& name);
    // The font at a resources path, a JSON text {"characterWidth": 12, "lineHeight": 24},
    // registered under the path. Null when there is no such resource; null with an error line
    // when it is malformed.
    static const FontData* Load(const std::string& path);
    // The metrics of a label whose font is unknown.
    static const FontData& Default();
};

}  // namespace engine::ui
