#pragma once

#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

class HalvoProduct;
class ScrollableVerticalPanel;
class TweenBase;

// The queued page "FlashSaleInfoPage" that announces the player's flash sale once per new sale, and the
// clock of the sale for the hangar's button and the bank's pack: it starts with a profile that holds a sale
// in a ready hangar and ends on the first tick with less than a second left or with a profile without one.
class FlashSaleInfoPage : public HangarPage, public IQueueablePage {
public:
    static constexpr char PAGE_NAME[] = "FlashSaleInfoPage";

    std::vector<engine::Ref<engine::ui::Sprite>> spritesProduct;
    engine::Ref<engine::ui::Label> lblTime;
    // The page's button to the bank.
    engine::Ref<engine::ui::Button> btnOpenBank;
    engine::Event<> onFlashSaleStarted;
    engine::Event<> onFlashSaleFinished;
    engine::Event<> onFlashSaleOnGoing;

    static FlashSaleInfoPage* Instance() { return instance; }
    bool IsFlashSaleGoing() const { return isFlashSaleGoing; }
    // The product's sprite, else the currency and the pack's place among its type ("gold_2"); empty for a
    // product the catalogue lacks.
    static std::string PictureName(const HalvoProduct& product);

    void FlashSaleStart();
    void FlashSaleOnGoing();
    void FlashSaleFinish();
    void OnClick();

    void BeforeActivation() override {}
    void Activated() override {}
    void Create() override;
    void Destroy() override;
    void Init() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&);
    void FollowProfile();
    void OnTimerTick(EventInfo_SimpleEvent&);
    void OnButtonClick(engine::GameObject*);
    void UpdateTimer();

    bool isFlashSaleGoing = false;
    bool ticking = false;

    static constexpr core::InstanceSlot<FlashSaleInfoPage> instance{};
};

// The hangar's button to the flash-sale page: shown and pulsing while the sale runs, with its countdown.
class ButtonOpenFlashSalePage : public engine::Script {
public:
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::ui::Label> lblTime;
    engine::Ref<TweenBase> tweenAlphaScript;
    engine::Ref<ScrollableVerticalPanel> ParentPanel;

    void SetActive(bool isFlashSaleStarted);
    void OnClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // Joins the page's actions once the page is there, and the button's click once.
    void Join();
    void OnStart();
    void OnGoing();
    void OnFinished();
    void OnButtonClick(engine::GameObject*);

    engine::Ref<FlashSaleInfoPage> page;
    engine::Ref<engine::ui::Button> button;
};
