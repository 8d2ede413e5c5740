#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Script.h"
#include "game/core/tasks/CachedValue.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Label;
class TextInput;
struct FontData;
}  // namespace engine::ui

// Keeps the text of the label (or the empty-field text of the text input) on its object localised: filled
// when it is created and again on every published text file.
class LabelLocalizationAgent : public engine::Script {
public:
    enum class Formatting : int32_t { None = 0, FirstUppercase = 1, AllUppercase = 2, AllLowercase = 3 };

    std::string key;
    bool ignoreParameters = false;
    Formatting formating = Formatting::None;
    std::string locString;
    // Unset, the text keeps its placeholders.
    std::optional<std::string> parameter;
    CachedValue<std::string> cachedParameter{std::string()};

    // `key`, or the object's name when it is empty.
    std::string Key() const;
    // Re-localises on the first set and whenever the value differs from the last one.
    void SetParameter(std::string value);
    void LocalizeLabel();
    virtual std::string GetLocalizedString();
    // The font of the label, else of the text input's label; null when it has none.
    const engine::ui::FontData* GetFont() const;

    // Removes every "%%" followed by digits, then trims.
    static std::string DeleteParameters(std::string_view text);
    // Adds an agent to the child at `path` under `parent` when it has none yet, with `key` when that is not
    // empty, and localises it.
    static void LocalizeTranformChild(engine::Transform* parent, const std::string& path,
                                      const std::string& key);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<engine::ui::Label> textMesh;
    engine::Ref<engine::ui::TextInput> textInput;
};
