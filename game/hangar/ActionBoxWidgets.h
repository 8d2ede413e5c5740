#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/ToggleBehaviour.h"
#include "game/ui/fwd.h"

class PriceRenderer;

// What the widgets of an action box can do, so the box fills each by what it offers.
class IActionBox_SetupVipIcon {
public:
    virtual ~IActionBox_SetupVipIcon() = default;
    virtual void SetActiveVipIcon(bool en) = 0;
    virtual engine::Vector3 LocalPosVipIcon() const = 0;
    virtual void SetLocalPosVipIcon(engine::Vector3 position) = 0;
    // A sprite or a label: the content marks VIP offers with either.
    virtual engine::ui::Widget* VipIcon() const = 0;
};

class IActionBox_ResizeableBg {
public:
    virtual ~IActionBox_ResizeableBg() = default;
    virtual engine::ui::Sprite* Bg() const = 0;
    virtual engine::Vector2 BgDimmensions() const = 0;
    virtual void SetBgDimmensions(engine::Vector2 dimensions) = 0;
};

class IActionBox_Base : public virtual IActivatable,
                        public virtual IActionBox_SetupVipIcon,
                        public virtual IActionBox_ResizeableBg {};

class IActionBox_Price {
public:
    virtual ~IActionBox_Price() = default;
    virtual void SetPrice(const std::optional<ProfileInfo::Price>& price) = 0;
};

class IActionBox_OldPrice {
public:
    virtual ~IActionBox_OldPrice() = default;
    virtual void SetOldPrice(const std::optional<ProfileInfo::Price>& price) = 0;
};

class IActionBox_BonusStatsLabel {
public:
    virtual ~IActionBox_BonusStatsLabel() = default;
    virtual void SetStatsText(const std::vector<std::string>& texts) = 0;
    virtual void ResizeBgByStatsLabel() = 0;
    virtual void MoveVipIconByBg() = 0;
};

class IActionBox_Progress {
public:
    virtual ~IActionBox_Progress() = default;
    virtual void SetProgressVal(float val) = 0;
};

class IActionBox_Inaccessible : public virtual IActionBox_Base {
public:
    virtual void SetLevel(const std::string& text) = 0;
};

class IActionBox_Renting : public virtual IActionBox_Base,
                           public virtual IActionBox_BonusStatsLabel,
                           public virtual IActionBox_Progress {
public:
    virtual void SetRemainingTimeText(const std::string& text) = 0;
};

class IActionBox_Buy : public virtual IActionBox_Base, public virtual IActionBox_Price {};
class IActionBox_SaleBuy : public virtual IActionBox_Buy, public virtual IActionBox_OldPrice {};
class IActionBox_Rent : public virtual IActionBox_Buy, public virtual IActionBox_BonusStatsLabel {};
class IActionBox_SaleRent : public virtual IActionBox_Rent, public virtual IActionBox_OldPrice {};

// A widget of the action box: shown alone when its kind of action is offered. Showing it again runs its
// enable handling again.
class ActionBoxBase : public engine::Script, public virtual IActionBox_Base {
public:
    void SetActive(bool en) override;
    bool IsActive() const override;
    void SetActiveVipIcon(bool en) override;
    // Zero without an icon.
    engine::Vector3 LocalPosVipIcon() const override;
    void SetLocalPosVipIcon(engine::Vector3 position) override;
    engine::ui::Widget* VipIcon() const override { return nullptr; }
    engine::ui::Sprite* Bg() const override { return nullptr; }
    // Only a sliced or tiled background has dimensions: any other, or none, is reported and reads as zero.
    engine::Vector2 BgDimmensions() const override;
    void SetBgDimmensions(engine::Vector2 dimensions) override;
};

class HangarBuyingBox : public ActionBoxBase, public virtual IActionBox_Buy {
public:
    engine::Ref<ActivatedUpDownButton> btnBuy;
    engine::Ref<PriceRenderer> priceRenderer;
    engine::Ref<engine::ui::Widget> vipIcon;

    ActivatedUpDownButton* BtnBuy() const;
    engine::ui::Widget* VipIcon() const override;
    void SetPrice(const std::optional<ProfileInfo::Price>& price) override;

    void Fields(engine::FieldVisitor& f) override;
};

class HangarSaleBuyingBox : public HangarBuyingBox, public virtual IActionBox_SaleBuy {
public:
    engine::Ref<PriceRenderer> oldPriceRenderer;

    void SetOldPrice(const std::optional<ProfileInfo::Price>& price) override;
    void Fields(engine::FieldVisitor& f) override;
};

// A rent offer: its stats lines stretch the background, and the VIP mark sits on the background's top.
class HangarRentBox : public HangarBuyingBox, public virtual IActionBox_Rent {
public:
    engine::Ref<engine::ui::Sprite> bg;
    engine::Ref<engine::ui::Label> lblStatsText;
    float baseBgHeight = 100;
    float sprVipVerticalOffsetFromTopOfBg = 0;
    engine::Ref<engine::ui::Label> lblStatsTime;

    engine::ui::Sprite* Bg() const override;
    // The lines joined; with a time label and three lines, the third in the stats and the second as time.
    void SetStatsText(const std::vector<std::string>& texts) override;
    void ResizeBgByStatsLabel() override;
    void MoveVipIconByBg() override;

    void Fields(engine::FieldVisitor& f) override;
};

class HangarSaleRentBox : public HangarRentBox, public virtual IActionBox_SaleRent {
public:
    engine::Ref<PriceRenderer> oldPriceRenderer;

    void SetOldPrice(const std::optional<ProfileInfo::Price>& price) override;
    void Fields(engine::FieldVisitor& f) override;
};

// A running rent: no price, the remaining time and share instead.
class HangarRentingBox : public HangarRentBox, public virtual IActionBox_Renting {
public:
    engine::Ref<ProgressBar> progressBar;
    engine::Ref<engine::ui::Label> lblRemainingTime;

    void SetPrice(const std::optional<ProfileInfo::Price>&) override {}
    void SetRemainingTimeText(const std::string& text) override;
    // Clamped to 0..1.
    void SetProgressVal(float val) override;

    void Fields(engine::FieldVisitor& f) override;
};

class HangarInaccessibleBox : public ActionBoxBase, public virtual IActionBox_Inaccessible {
public:
    engine::Ref<engine::ui::Label> lblLevel;

    void SetLevel(const std::string& text) override;
    void Fields(engine::FieldVisitor& f) override;
};

// The animal title's rent widgets show only the rent time.
class HangarRentBoxBQ : public HangarRentBox {
public:
    // The second line without its " 0m" parts.
    void SetStatsText(const std::vector<std::string>& texts) override;
};

class HangarRentingBoxBQ : public HangarRentingBox {
public:
    void SetStatsText(const std::vector<std::string>&) override {}
};

class HangarSaleRentBoxBQ : public HangarSaleRentBox {
public:
    // The second line; without one, an error line listing what was given.
    void SetStatsText(const std::vector<std::string>& texts) override;
};
