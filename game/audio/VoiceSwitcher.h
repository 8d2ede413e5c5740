#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/Localizer.h"

// Loads the voice pack of the scene, the title and the language from the title's voice bundle, in place of
// the scene's pack before; none while voices are switched off or the language has no pack.
class VoiceSwitcher : public engine::Script {
public:
    static constexpr const char* BUNDLE_NAME = "voices";

    // Whether the bundle holds packs of the current language; listed once per run.
    static void AvailabilityChecking(std::function<void(bool available)> answer);
    static bool IsCurrentLanguageAvailable();
    // "VoiceManager" + Hangar or Battle + Tutorial in the battle tutorial's battle + the title + "_"
    // language.
    static std::string PackName();
    // The language a pack's name ends in; none when its last "_" part names no language.
    static std::optional<Localizer::LocalizationLanguage> PackLanguage(const std::string& packName);

    // Starts a reload of the scene's pack; a newer reload stops an older one.
    void UpdateVoiceManager();

    void Awake() override;
    void OnDestroy() override;

private:
    struct State {
        std::vector<Localizer::LocalizationLanguage> availableLanguages;
        bool isAvailabilityCached = false;
    };
    static constexpr auto availableLanguages = engine::LiveField{&State::availableLanguages};
    static constexpr auto isAvailabilityCached = engine::LiveField{&State::isAvailabilityCached};

    engine::Routine VoiceManagerLoading(uint64_t generation);
    bool Cancelled(uint64_t generation) const { return generation != loadGeneration; }
    void OnSettingsSubmited(EventInfo_SimpleEvent& info);

    uint64_t loadGeneration = 0;
};
