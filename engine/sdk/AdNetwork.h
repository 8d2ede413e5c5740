#pragma once

#include <functional>
#include <string>

namespace engine::sdk {

// How a shown placement ended, in the network's own numbering.
enum class AdShowResult { Failed = 0, Skipped = 1, Finished = 2 };

const char* AdShowResultName(AdShowResult result);

// What the network tells its one listener.
class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;
    virtual void OnAdReady(const std::string& placement) = 0;
    virtual void OnAdError(const std::string& message) = 0;
    virtual void OnAdStart(const std::string& placement) = 0;
    virtual void OnAdFinish(const std::string& placement, AdShowResult result) = 0;
};

// The ad network's client library as this build has it: nothing is fetched or shown; which placements are
// loaded and how a shown one ends are set by the program or a test, and every call is recorded as service
// "ad-network".
class AdNetwork {
public:
    struct Answers {
        bool supported = true;
        bool interstitialReady = true;
        bool rewardedReady = true;
        AdShowResult result = AdShowResult::Finished;
        // How long an advert stays on screen before it ends.
        double seconds = 0.5;
    };
    // Runs an action after a real wait; the program connects its timer, without one the advert ends at once.
    using Timer = std::function<void(double seconds, std::function<void()> action)>;

    static AdNetwork& Current();

    void SetAnswers(const Answers& answers) { answers_ = answers; }
    const Answers& GetAnswers() const { return answers_; }
    void SetTimer(Timer timer) { timer_ = std::move(timer); }
    // Runs the action on the program's timer, at once without one.
    void After(double seconds, std::function<void()> action) const;
    // The placement ids the loaded answers stand for.
    void SetPlacements(std::string interstitial, std::string rewarded);

    bool IsSupported() const { return answers_.supported; }
    void Initialize(const std::string& gameId, AdNetworkListener* listener);
    void RemoveListener(AdNetworkListener* listener);
    bool IsReady(const std::string& placement) const;
    void Show(const std::string& placement);
    bool IsShowing() const { return showing_; }

private:
    Answers answers_;
    Timer timer_;
    AdNetworkListener* listener_ = nullptr;
    std::string interstitial_ = "video";
    std::string rewarded_ = "rewardedVideo";
    bool showing_ = false;
    // Tells a late end from an advert of a listener that left meanwhile.
    unsigned generation_ = 0;
};

}  // namespace engine::sdk
