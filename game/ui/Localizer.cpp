/*
 * Holds the texts of the current language and hands them, with the matching font, to the agents
 * registered here. SetLanguage changes the font at once and starts a coroutine that reads the text
 * file, merges the server's texts over it and publishes the finished dictionary; until then the
 * previous texts stay in use. A frame later the label agents are told, then the language event is
 * sent. A generation counter lets only the newest load publish. Lookups go through Fill, which
 * also puts parameters into placeholders.
 */
#include "game/ui/Localizer.h"

#include <algorithm>
#include <array>
#include <exception>

#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Utf8.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "engine/web/WebRequest.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/json/Json.h"
#include "game/core/text/Excerpt.h"
#include "game/data/GameData.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/LocalizationFontAgent.h"

ENGINE_REGISTER_COMPONENT(Localizer, "Localizer");

using Language = Localizer::LocalizationLanguage;

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// Backslashes are the files' line breaks.
std::string Unescape(std::string_view value) {
    std::string text(value);
    std::replace(text.begin(), text.end(), '\\', '\n');
    // Trimming after the replacement means that a backslash at either end of a value leaves no
    // blank line.
    return std::string(Trim(text));
}

size_t CodePoints(std::string_view text) {
    return engine::CharacterCount(text);
}

// The codes are indexed by the enum's numbers, so their order must follow it. A value outside the
// array, including a negative one, which the cast makes huge, gives an empty code.
std::string ServerCode(Language language) {
    static constexpr std::array<std::string_view, 11> codes = {"",   "ru", "en", "de", "fr", "cn",
                                                               "it", "es", "kr", "vn", "jp"};
    const auto index = static_cast<size_t>(language);
    return index < codes.size() ? std::string(codes[index]) : std::string();
}

// Matches exact three-letter codes. One that is not listed, such as "eng", gives nullopt, and the
// caller goes on to its next source.
std::optional<Language> FromDeviceCode(std::string_view code) {
    static constexpr std::string_view russian[] = {"kaz", "ukr", "bel", "uzb", "bak", "tat", "aze",
                                                   "tgk", "kir", "tuk", "arm", "hye", "mon", "rus"};
    if (std::find(std::begin(russian), std::end(russian), code) != std::end(russian))
        return Language::Russian;
    static constexpr std::pair<std::string_view, Language> others[] = {
        {"ger", Language::German},  {"deu", Language::German},     {"fra", Language::French},
        {"fre", Language::French},  {"zho", Language::Chinese},    {"chi", Language::Chinese},
        {"ita", Language::Italian}, {"esl", Language::Spanish},    {"spa", Language::Spanish},
        {"kor", Language::Korean},  {"vie", Language::Vietnamese}, {"jpn", Language::Japanese},
    };
    for (const auto& [name, language] : others) {
        if (name == code)
            return language;
    }
    return std::nullopt;
}

}  // namespace

Language Localizer::Language() {
    return instance ? instance->language : GetDefaultLanguage();
}

void Localizer::SetLanguage(LocalizationLanguage value) {
    if (!instance) {
        engine::Debug::LogError("Localizer: the language is set before the localizer exists.");
        return;
    }
    if (value == instance->language)
        return;
    if (value == LocalizationLanguage::Undefined)
        value = GetDefaultLanguage();
    // Stored before the load starts, because LoadDictionaryAsync reads the language from here.
    instance->language = value;
    LoadFont(value);
    LoadDictionaryAsync();
}

// Tries the device code, then the social network, then the system language, and ends at English,
// so a caller gets a language even when no hook is set.
Language Localizer::GetDefaultLanguage() {
    if (deviceLanguageCode) {
        try {
            // The hook may throw; that is logged and the next source is tried.
            if (auto language = FromDeviceCode(deviceLanguageCode()))
                return *language;
        } catch (const std::exception& e) {
            engine::Debug::Log(std::string("Can`t get default language: ") + e.what());
        }
    }
    if (isRussianSocialNetwork && isRussianSocialNetwork())
        return LocalizationLanguage::Russian;
    // The two enums are matched by name, so a system language that this enum does not name falls
    // through to English.
    if (auto language =
            engine::EnumParse<LocalizationLanguage>(engine::EnumName(engine::Application::systemLanguage())))
        return *language;
    return LocalizationLanguage::English;
}

std::string Localizer::GetTextWithParameters(std::string_view key,
                                             const std::vector<std::string>& parameters) {
    // Each string becomes a set parameter, so even an empty one fills its placeholder; an empty
    // list leaves the text as it is.
    const std::vector<Parameter> list(parameters.begin(), parameters.end());
    return Fill(key, list);
}

bool Localizer::ContainsKey(std::string_view key) {
    // `loaded` is checked before the dictionary is touched. A key with an empty text counts as
    // present here, while Fill reports it as not found.
    return instance && !key.empty() && loaded && locDictionary->contains(std::string(key));
}

bool Localizer::IsAsianFont(LocalizationLanguage language) {
    return language == LocalizationLanguage::Chinese || language == LocalizationLanguage::Korean ||
           language == LocalizationLanguage::Vietnamese || language == LocalizationLanguage::Japanese;
}

std::string Localizer::Fill(std::string_view key, std::span<const Parameter> parameters) {
    if (!loaded) {
        // Before the server data has arrived a lookup without texts is expected and stays quiet.
        if (GameData::ServerDataReceived())
            engine::Debug::LogError("Localization is not loaded. Trying to get value for key '" +
                                    std::string(key) + "'");
        return {};
    }
    auto it = locDictionary->find(std::string(key));
    if (it == locDictionary->end() || it->second.empty()) {
        engine::Debug::LogError("Localization: key '" + std::string(key) + "' not found.");
        return {};
    }
    const std::string& text = it->second;
    // An unset first parameter returns the text with its placeholders, even if later ones are set.
    if (parameters.empty() || !parameters.front())
        return text;

    // One pass over the text: a placeholder takes its parameter's text once, and parameter texts are never
    // searched for placeholders themselves (a player's name may hold "%%1").
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t mark = text.find("%%", i);
        if (mark == std::string::npos)
            break;
        out.append(text, i, mark - i);
        const size_t digits = mark + 2;
        size_t index = 0;
        size_t end = digits;
        // The longest run of digits naming a parameter; no index goes on after a leading zero.
        for (size_t at = digits, value = 0; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            value = value * 10 + static_cast<size_t>(text[at] - '0');
            // With two parameters "%%12" takes parameter 1 and leaves "2" as text; with thirteen
            // it takes parameter 12.
            if (value >= parameters.size())
                break;
            index = value;
            end = at + 1;
            // "%%05" is parameter 0 followed by the text "5".
            if (value == 0)
                break;
        }
        // No parameter fits, so one sign is copied and the search resumes at the second: "%%%0"
        // becomes "%" and parameter 0, and "%%7" with two parameters stays as it is.
        if (end == digits) {
            out += '%';
            i = mark + 1;
            continue;
        }
        // An unset parameter after the first is filled in as empty text.
        out += parameters[index].value_or(std::string());
        i = end;
    }
    // After a placeholder at the very end `i` equals the text's size, which append accepts and
    // adds nothing.
    out.append(text, i, std::string::npos);
    return out;
}

void Localizer::Parse(std::string_view text, LocalizationLanguage language, Dictionary& target) {
    const std::string name = engine::EnumName(language);
    target.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a line break; `start` then moves past the size and ends the loop.
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The length is tested first so that `line[1]` exists. Blank lines, a lone character of
        // any byte length and lines with '#' in either of the first two places are skipped.
        if (line.size() < 2 || CodePoints(line) == 1 || line[0] == '#' || line[1] == '#')
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            engine::Debug::LogError("Localization loading error (" + name + "): line = " + std::string(line));
            continue;
        }
        std::string key(Trim(line.substr(0, equals)));
        // The value ends at a second '=': "a=b=c" stores "b" under "a".
        const size_t valueEnd = line.find('=', equals + 1);
        std::string value = Unescape(line.substr(
            equals + 1, valueEnd == std::string_view::npos ? std::string_view::npos : valueEnd - equals - 1));
        // The first entry for a key wins within a file, unlike in the server merge, where a later
        // text replaces the earlier one.
        if (target.contains(key)) {
            engine::Debug::LogError(core::Format("Localization key {0} already exists for {1}", key, name));
            continue;
        }
        target.emplace(std::move(key), std::move(value));
    }
}

void Localizer::MergeServerTexts(std::string_view json, Dictionary* target) {
    auto fail = [](const std::string& error) {
        engine::Debug::LogError(
            core::Format("Can't decode server localization, error: {0}", core::Excerpt(error)));
    };
    core::JsonNode document;
    std::string error;
    // The document is parsed and checked before the first write, so a broken answer leaves the
    // texts unchanged.
    if (!core::ParseJson(json, document, error))
        return fail(error);
    if (!document.is_object())
        return fail("the document is not an object");
    if (!target)
        return fail("no texts are loaded");
    // A server text replaces the file's text for the same key, and new keys are added.
    for (const auto& [key, value] : document.items()) {
        std::string text;
        CollectionExtensions::Extract(document, key, text, false);
        (*target)[key] = Unescape(text);
    }
}

engine::Coroutine Localizer::LoadServerLocalization() {
    if (!instance)
        return {};
    // With no target the texts go into the published dictionary. The agents are not told, so
    // labels keep their text until they are next localised.
    return instance->StartCoroutine(ServerLocalization(Language(), nullptr));
}

engine::Routine Localizer::ServerLocalization(LocalizationLanguage language,
                                              std::shared_ptr<Dictionary> target) {
    const std::string& stamp = GameData::localizationStamp;
    // Without a stamp or an address hook the routine ends at once, and a load that waits for it
    // goes on with the file's texts alone.
    if (stamp.empty() || !serverUrl)
        co_return;
    auto request = engine::web::WebRequest::Get(serverUrl(LangToRemotePath(language)));
    co_yield request->SendWebRequest();
    if (request->result() != engine::web::WebRequest::Result::Success)
        co_return;
    // The language can change while the request is under way; merging then would mix two
    // languages.
    if (Language() != language) {
        engine::Debug::LogWarning(core::Format(
            "Skip load localization for {0} becase lang was changed to {1}", language, Language()));
        co_return;
    }
    engine::Debug::Log(core::Format("Load localization for {0}", language));
    // The published dictionary is looked up only after the wait, so the texts go into the one in
    // use now.
    MergeServerTexts(request->text(), target ? target.get() : locDictionary.live().get());
}

std::string Localizer::LangToRemotePath(LocalizationLanguage language) {
    const std::string& stamp = GameData::localizationStamp;
    return "/translations/" + stamp + "/client." + ServerCode(language) + ".json";
}

void Localizer::LoadFont(LocalizationLanguage language) {
    const bool asian = IsAsianFont(language);
    const std::string fontName = "fnt" + (asian ? engine::EnumName(language) : std::string("Share"));
    // Languages outside IsAsianFont share one font, so switching between two of them loads
    // nothing.
    if (fontName == loadedFontData)
        return;
    const std::string folder = asian ? std::string("Common") : resourcesFolder;
    currentFontData = engine::ui::Fonts::Load(folder + "/Fonts/" + fontName);
    // The agents get the new font before the unused ones are unloaded; otherwise labels could
    // still refer to an unloaded font.
    InformFontAgents();
    engine::ui::Fonts::UnloadUnused({currentFontData});
    loadedFontData = fontName;
}

engine::Coroutine Localizer::LoadDictionaryAsync() {
    if (!instance)
        return {};
    // Raising the counter marks loads still running as outdated; each compares its own number
    // before it publishes.
    return instance->StartCoroutine(DictionaryLoad(instance->language, ++loadGeneration));
}

engine::Routine Localizer::DictionaryLoad(LocalizationLanguage language, std::uint64_t generation) {
    // Waits frame by frame until the bundles are in; with no hook set there is no wait.
    while (isBundlesLoaded && !isBundlesLoaded())
        co_yield nullptr;
    const std::string name = engine::EnumName(language);
    std::string text;
    // On a failed read the earlier dictionary stays published and no agent is told.
    if (!engine::Content::ReadFile(LOCALIZATION_FOLDER + name + ".txt", text)) {
        engine::Debug::LogError("Localizer.LoadDictionaryAsync: localization asset for " + name + " is null");
        co_return;
    }
    auto dictionary = std::make_shared<Dictionary>();
    Parse(text, language, *dictionary);
    // Waits for the server's texts to be merged into this private dictionary, so readers never see
    // it half filled.
    co_yield ServerLocalization(language, dictionary);
    // A later switch owns the texts now; publishing these would show a language nobody chose.
    if (generation != loadGeneration)
        co_return;
    locDictionary = std::move(dictionary);
    loaded = true;
    // Agents registered during this frame are localised by AddLabelAgent, as `loaded` is already
    // set.
    co_yield nullptr;
    // The labels are updated before the event goes out, so its listeners find them in the new
    // language.
    InformAgents();
    Dispatcher::Send<EventId::OnLanguageChange>();
}

void Localizer::AddLabelAgent(LabelLocalizationAgent* agent) {
    if (!agent)
        return;
    agents->emplace_back(agent);
    // An agent that registers before the first texts are in waits for InformAgents.
    if (instance && loaded)
        agent->LocalizeLabel();
}

void Localizer::RemoveLabelAgent(LabelLocalizationAgent* agent) {
    auto it = std::find(agents->begin(), agents->end(), agent);
    if (it != agents->end())
        agents->erase(it);
}

void Localizer::AddFontAgent(LocalizationFontAgent* agent) {
    if (!agent)
        return;
    fontAgents->emplace_back(agent);
    // Before a font is loaded this passes null, which the agent ignores.
    agent->SetFontData(currentFontData);
}

void Localizer::RemoveFontAgent(LocalizationFontAgent* agent) {
    auto it = std::find(fontAgents->begin(), fontAgents->end(), agent);
    if (it != fontAgents->end())
        fontAgents->erase(it);
}

void Localizer::InformAgents() {
    // An index, with the size read anew each round, still works if an agent registers during the
    // loop and the list grows.
    for (size_t i = 0; i < agents->size(); ++i) {
        if (LabelLocalizationAgent* agent = agents[i].get())
            agent->LocalizeLabel();
    }
}

void Localizer::InformFontAgents() {
    for (size_t i = 0; i < fontAgents->size(); ++i) {
        if (LocalizationFontAgent* agent = fontAgents[i].get())
            agent->SetFontData(currentFontData);
    }
}

void Localizer::ResetForTests() {
    engine::Live<State>() = State{};
    // With the hooks empty a test makes no server request, waits for no bundles and takes its
    // language from the system language.
    serverUrl = nullptr;
    isBundlesLoaded = nullptr;
    deviceLanguageCode = nullptr;
    isRussianSocialNetwork = nullptr;
}

void Localizer::Awake() {
    // An instance that is turned away stops here and leaves the lists and the language alone.
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "There is more than one Localizer on the scene"))
        return;
    agents->clear();
    agents->reserve(100);
    fontAgents->reserve(100);
    // Comes last because SetLanguage needs the instance taken above; it starts the first load of
    // font and texts.
    SetLanguage(GetDefaultLanguage());
}

void Localizer::OnDestroy() {
    instance.Release(this);
}
