#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/ui/fwd.h"

// The full-screen overlay of start-up, scene changes and server waits: a picture, a caption and an advice, a
// bar of bundle downloads and the one waiting indicator that any part of the game switches. One instance
// lives across scenes.
class HalvoSplashScreen : public engine::Script {
public:
    // This client's share of the statics below.
    struct State {
        int64_t m_budlesFullBytes = 0;
        int64_t m_budlesDownlodedBytes = 0;
    };

    static constexpr double BYTES_IN_MB = 1048576.0;
    static constexpr const char* RESOURCES_PATH = "Other";

    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::ui::Label> lblLoading;
    engine::Ref<engine::ui::Label> lblSplashAdvice;
    engine::Ref<engine::GameObject> defaultSplash;
    engine::Ref<engine::Transform> waitingIndicatorParent;
    engine::Ref<ProgressBar> downloadBundlesProgressBar;
    engine::Ref<engine::ui::Label> downloadBundlesProgressText;
    engine::Color downloadBundlesTextColor = engine::Color::white();
    engine::Color downloadBundlesValueColor = engine::Color::white();
    bool useMultipleSplashScreens = false;
    std::vector<engine::Ref<engine::Template>> splashScreens;
    engine::Ref<engine::Transform> splashParent;

    static HalvoSplashScreen* Instance() { return instance; }
    // Showing while shown changes nothing, not even the labels.
    static void SetActive(bool en, bool showLabels);
    static void SetActiveWaitingIndicator(bool en, engine::Transform* parent = nullptr,
                                          std::optional<engine::Vector3> defaultPosition = std::nullopt);
    static bool IsShowed();
    // The camera on the splash object; null without a splash.
    static engine::ui::UICamera* GuiCamera();
    static engine::GameObject* Wrapper();
    static WaitingIndicatorBase* GetWaitingIndicator();

    static int64_t LoadedBundlesFullSizeInBytes() { return m_budlesFullBytes; }
    static void SetLoadedBundlesFullSizeInBytes(int64_t value) { m_budlesFullBytes = value; }
    static int64_t LoadedBundlesDownloadedSizeInBytes() { return m_budlesDownlodedBytes; }
    static void SetLoadedBundlesDownloadedSizeInBytes(int64_t value) { m_budlesDownlodedBytes = value; }
    static float LoadedBundlesFullSize();
    static float LoadedBundlesDownloadedSize();
    static std::string PathForSplashParent();

    WaitingIndicatorBase* WaitingIndicator() const;
    void SetWaitingIndicator(WaitingIndicatorBase* value);
    engine::GameObject* CurrentSplash() const { return currentSplash.get(); }

    void CreateDestroyRandomSplash(bool createSplash);
    static void SetLabelsVisibility(bool en);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void UpdateDownloadBar();

private:
    std::string ProgressFormat();

    engine::Ref<WaitingIndicatorBase> waitingIndicator;
    engine::Ref<engine::GameObject> currentSplash;
    std::string m_progressString;
    bool localizedProgressString = false;

    static constexpr core::InstanceSlot<HalvoSplashScreen> instance{};
    static constexpr auto m_budlesFullBytes = engine::LiveField{&State::m_budlesFullBytes};
    static constexpr auto m_budlesDownlodedBytes = engine::LiveField{&State::m_budlesDownlodedBytes};
};

// The BeastQuarrel splash: a clipped sprite fills with the downloaded share.
class HalvoSplashScreenBQ : public HalvoSplashScreen {
public:
    engine::Ref<engine::ui::ClippedSprite> loadingSprite;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};
