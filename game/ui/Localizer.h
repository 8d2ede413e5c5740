#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/Hook.h"
#include "game/ui/fwd.h"

namespace engine::ui {
struct FontData;
}

// The interface texts of the player's language by key, the font of that language, and the agents that keep
// labels in step with both. One localiser lives for the whole run.
class Localizer : public engine::Script {
public:
    enum class LocalizationLanguage : int32_t {
        Undefined = 0,
        Russian = 1,
        English = 2,
        German = 3,
        French = 4,
        Chinese = 5,
        Italian = 6,
        Spanish = 7,
        Korean = 8,
        Vietnamese = 9,
        Japanese = 10,
    };

    // A text parameter; none stands for a null one.
    using Parameter = std::optional<std::string>;
    using Dictionary = std::unordered_map<std::string, std::string>;

    // The content folder of the bundle "common/localization": one text file per language, named after it.
    static constexpr const char* LOCALIZATION_FOLDER = "bundles/common/localization/";

    // Where the server link, the asset bundles, the platform and the social layer connect: the address of a
    // path on the chosen game server, whether the bundles are ready, the device's ISO 639-2 language code
    // (throws when the platform cannot tell it), whether the linked social network is Russian-speaking.
    static inline core::Hook<std::string(const std::string& path)> serverUrl{"Localizer::serverUrl"};
    static inline core::Hook<bool()> isBundlesLoaded{"Localizer::isBundlesLoaded"};
    static inline core::Hook<std::string()> deviceLanguageCode{"Localizer::deviceLanguageCode"};
    static inline core::Hook<bool()> isRussianSocialNetwork{"Localizer::isRussianSocialNetwork"};

    // This client's share of the statics below.
    struct State {
        std::string resourcesFolder = "DeepReign";
        std::shared_ptr<Dictionary> locDictionary;
        std::vector<engine::Ref<LabelLocalizationAgent>> agents;
        std::vector<engine::Ref<LocalizationFontAgent>> fontAgents;
        std::string loadedFontData;
        const engine::ui::FontData* currentFontData = nullptr;
        bool loaded = false;
        std::uint64_t loadGeneration = 0;
    };

    // The title's resources folder, which holds the shared font.
    static constexpr auto resourcesFolder = engine::LiveField{&State::resourcesFolder};

    static LocalizationLanguage Language();
    // Switches the language: the font at once, the texts when their load ends. Undefined means the
    // default language.
    static void SetLanguage(LocalizationLanguage value);
    static LocalizationLanguage GetDefaultLanguage();

    // The text of the key with "%%" + index placeholders filled by the parameters; "" when there is none.
    // A placeholder names the parameter of its longest run of digits that is an index ("%%10" is the
    // eleventh when there is one, else the second followed by "0"); a leading zero ends the index.
    static std::string GetText(std::string_view key) { return Fill(key, {}); }
    template <class... Args>
    requires(sizeof...(Args) > 0) static std::string
        GetText(std::string_view key, const Args&... parameters) {
        const Parameter list[] = {ToParameter(parameters)...};
        return Fill(key, list);
    }
    // The same with parameters known only at run time.
    static std::string GetTextWithParameters(std::string_view key,
                                             const std::vector<std::string>& parameters);
    static bool ContainsKey(std::string_view key);

    static bool Loaded() { return loaded; }
    static const engine::ui::FontData* CurrentFontData() { return currentFontData; }
    static bool IsAsianFont(LocalizationLanguage language);

    // Fetches the server's texts for the current language and merges them into the published ones. Runs
    // on the localiser; an empty handle without one.
    static engine::Coroutine LoadServerLocalization();
    static void LoadFont(LocalizationLanguage language);
    // Loads the current language's texts and publishes them, unless the language changes meanwhile.
    static engine::Coroutine LoadDictionaryAsync();
    static std::string LangToRemotePath(LocalizationLanguage language);

    static void AddLabelAgent(LabelLocalizationAgent* agent);
    static void RemoveLabelAgent(LabelLocalizationAgent* agent);
    static void AddFontAgent(LocalizationFontAgent* agent);
    static void RemoveFontAgent(LocalizationFontAgent* agent);
    static void InformAgents();
    static void InformFontAgents();

    static Localizer* Instance() { return instance; }
    // Forgets the texts, the font, the agents and the connections.
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;

private:
    template <class T>
    static Parameter ToParameter(const T& value) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return std::nullopt;
        } else if constexpr (std::is_same_v<T, Parameter>) {
            return value;
        } else if constexpr (std::is_convertible_v<T, const char*> && !std::is_array_v<T>) {
            return value ? Parameter(value) : std::nullopt;
        } else {
            return core::FormatArg(value).ToString("").value_or(std::string());
        }
    }
    static std::string Fill(std::string_view key, std::span<const Parameter> parameters);
    static void Parse(std::string_view text, LocalizationLanguage language, Dictionary& target);
    static void MergeServerTexts(std::string_view json, Dictionary* target);
    static engine::Routine DictionaryLoad(LocalizationLanguage language, std::uint64_t generation);
    static engine::Routine ServerLocalization(LocalizationLanguage language,
                                              std::shared_ptr<Dictionary> target);

    LocalizationLanguage language = LocalizationLanguage::Undefined;

    static constexpr auto locDictionary = engine::LiveField{&State::locDictionary};
    static constexpr auto agents = engine::LiveField{&State::agents};
    static constexpr auto fontAgents = engine::LiveField{&State::fontAgents};
    static constexpr auto loadedFontData = engine::LiveField{&State::loadedFontData};
    static constexpr core::InstanceSlot<Localizer> instance{};
    static constexpr auto currentFontData = engine::LiveField{&State::currentFontData};
    static constexpr auto loaded = engine::LiveField{&State::loaded};
    // Counts dictionary loads; only the newest may publish.
    static constexpr auto loadGeneration = engine::LiveField{&State::loadGeneration};
};

constexpr auto EnumNameTable(Localizer::LocalizationLanguage) {
    using enum Localizer::LocalizationLanguage;
    return std::to_array<engine::EnumEntry<Localizer::LocalizationLanguage>>({
        {Undefined, "Undefined"},
        {Russian, "Russian"},
        {English, "English"},
        {German, "German"},
        {French, "French"},
        {Chinese, "Chinese"},
        {Italian, "Italian"},
        {Spanish, "Spanish"},
        {Korean, "Korean"},
        {Vietnamese, "Vietnamese"},
        {Japanese, "Japanese"},
    });
}
