/*
 * Fills the widgets of the action boxes; the text, price and progress setters skip an empty widget
 * reference, so a box can lack parts. In the rent boxes one call drives a chain: the stats text is
 * set, its measured height stretches the background, and the background's height places the VIP
 * icon. Each step reads what the one before it wrote, so their order matters. Background and icon
 * are reached through virtual getters, which lets the base class serve boxes that have neither.
 * The BQ variants replace the start of the chain, so their stats text resizes and moves nothing.
 */
#include "game/hangar/ActionBoxWidgets.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/ClippedSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/data/GameData.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/UpDownButtons.h"

ENGINE_REGISTER_COMPONENT(ActionBoxBase, "ActionBoxBase");
ENGINE_REGISTER_COMPONENT(HangarBuyingBox, "HangarBuyingBox");
ENGINE_REGISTER_COMPONENT(HangarSaleBuyingBox, "HangarSaleBuyingBox");
ENGINE_REGISTER_COMPONENT(HangarRentBox, "HangarRentBox");
ENGINE_REGISTER_COMPONENT(HangarSaleRentBox, "HangarSaleRentBox");
ENGINE_REGISTER_COMPONENT(HangarRentingBox, "HangarRentingBox");
ENGINE_REGISTER_COMPONENT(HangarInaccessibleBox, "HangarInaccessibleBox");
ENGINE_REGISTER_COMPONENT(HangarRentBoxBQ, "HangarRentBoxBQ");
ENGINE_REGISTER_COMPONENT(HangarRentingBoxBQ, "HangarRentingBoxBQ");
ENGINE_REGISTER_COMPONENT(HangarSaleRentBoxBQ, "HangarSaleRentBoxBQ");

namespace {

constexpr const char* NotResizeableBg = "ActionBox: the background must be a sliced or tiled sprite";

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* shown = label.get())
        shown->SetText(text);
}

// The separator goes only between entries: "a" and "b" with ", " give "a, b", one entry comes back
// unchanged, and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& texts, const char* separator) {
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += texts[i];
    }
    return joined;
}

// The leading space in the pattern protects other numbers: "2h 0m" becomes "2h", while "2h 10m"
// stays whole. A text that is just "0m" stays too, as no space precedes it.
std::string WithoutZeroMinutes(std::string text) {
    constexpr std::string_view zero = " 0m";
    // The search resumes at the same position, because erasing has moved the rest of the text
    // there.
    for (size_t at = text.find(zero); at != std::string::npos; at = text.find(zero, at))
        text.erase(at, zero.size());
    return text;
}

}  // namespace

// Switching off first turns every show into a real off-to-on change, even for a box that is
// already visible.
void ActionBoxBase::SetActive(bool en) {
    engine::GameObject* object = gameObject();
    object->SetActive(false);
    if (en)
        object->SetActive(true);
}

bool ActionBoxBase::IsActive() const {
    return gameObject()->activeSelf();
}

void ActionBoxBase::SetActiveVipIcon(bool en) {
    if (engine::ui::Widget* icon = VipIcon())
        icon->gameObject()->SetActive(en);
}

engine::Vector3 ActionBoxBase::LocalPosVipIcon() const {
    const engine::ui::Widget* icon = VipIcon();
    return icon ? icon->transform()->localPosition() : engine::Vector3::zero();
}

void ActionBoxBase::SetLocalPosVipIcon(engine::Vector3 position) {
    if (engine::ui::Widget* icon = VipIcon())
        icon->transform()->SetLocalPosition(position);
}

// A dynamic cast of a null pointer gives null, so a box without a background falls through both
// casts to the log line.
engine::Vector2 ActionBoxBase::BgDimmensions() const {
    engine::ui::Sprite* bg = Bg();
    if (const auto* sliced = dynamic_cast<const engine::ui::SlicedSprite*>(bg))
        return sliced->dimensions();
    if (const auto* tiled = dynamic_cast<const engine::ui::TiledSprite*>(bg))
        return tiled->dimensions();
    engine::Debug::LogError(NotResizeableBg);
    return engine::Vector2::zero();
}

void ActionBoxBase::SetBgDimmensions(engine::Vector2 dimensions) {
    engine::ui::Sprite* bg = Bg();
    if (auto* sliced = dynamic_cast<engine::ui::SlicedSprite*>(bg))
        sliced->SetDimensions(dimensions);
    else if (auto* tiled = dynamic_cast<engine::ui::TiledSprite*>(bg))
        tiled->SetDimensions(dimensions);
    else
        engine::Debug::LogError(NotResizeableBg);
}

ActivatedUpDownButton* HangarBuyingBox::BtnBuy() const {
    return btnBuy.get();
}

engine::ui::Widget* HangarBuyingBox::VipIcon() const {
    return vipIcon.get();
}

void HangarBuyingBox::SetPrice(const std::optional<ProfileInfo::Price>& price) {
    if (PriceRenderer* renderer = priceRenderer.get())
        renderer->SetPrice(price);
}

void HangarBuyingBox::Fields(engine::FieldVisitor& f) {
    f("btnBuy", btnBuy);
    f("priceRenderer", priceRenderer);
    f("vipIcon", vipIcon);
}

void HangarSaleBuyingBox::SetOldPrice(const std::optional<ProfileInfo::Price>& price) {
    if (PriceRenderer* renderer = oldPriceRenderer.get())
        renderer->SetPrice(price);
}

void HangarSaleBuyingBox::Fields(engine::FieldVisitor& f) {
    // The parent's fields are visited only through this call; without it the button, price and VIP
    // icon would be left out.
    HangarBuyingBox::Fields(f);
    f("oldPriceRenderer", oldPriceRenderer);
}

engine::ui::Sprite* HangarRentBox::Bg() const {
    return bg.get();
}

void HangarRentBox::SetStatsText(const std::vector<std::string>& texts) {
    SetText(lblStatsText, Joined(texts, "\n"));
    // With the lines "a", "b", "c" the joined text is replaced by "c", the time label gets "b",
    // and "a" is not shown. With any other count, or no time label, the joined text stays.
    if (lblStatsTime && texts.size() == 3) {
        SetText(lblStatsText, texts[2]);
        SetText(lblStatsTime, texts[1]);
    }
    // Has to come last, since the height is measured from the text the label holds now.
    ResizeBgByStatsLabel();
}

void HangarRentBox::ResizeBgByStatsLabel() {
    const engine::ui::Label* stats = lblStatsText.get();
    engine::ui::Sprite* background = bg.get();
    // The scale is a divisor below, so a zero height scale skips the resize.
    if (stats && background && background->scale().y != 0) {
        const float h = stats->MeshDimensionsForString(stats->text()).y;
        const engine::Vector2 dimensions = BgDimmensions();
        // The height is built from the base height, not the current one, so repeated calls do not
        // add up. Dividing by the scale cancels the stretch applied to the sprite: a text 60 high
        // at scale 2 adds 30, and a base of 100 becomes 130.
        SetBgDimmensions(engine::Vector2(dimensions.x, baseBgHeight + h / background->scale().y));
        // In this title the label also follows the background: its y becomes the background's y
        // plus the background's height, read after the resize, plus 5.
        if (GameData::IsGame(Game::CinderVale)) {
            engine::Transform* label = lblStatsText->transform();
            engine::Vector3 at = label->position();
            at.y = background->transform()->position().y + background->Size().y + 5;
            label->SetPosition(at);
        }
    }
    // Runs even when the resize was skipped, so the icon is placed in either case.
    MoveVipIconByBg();
}

void HangarRentBox::MoveVipIconByBg() {
    const engine::ui::Sprite* background = bg.get();
    engine::Vector3 at = LocalPosVipIcon();
    // Only y changes. The background's dimensions are unscaled, so they are multiplied by its
    // scale: offset 10, height 130 and scale 2 put the icon at 270.
    at.y = sprVipVerticalOffsetFromTopOfBg + BgDimmensions().y * (background ? background->scale().y : 1.0F);
    SetLocalPosVipIcon(at);
}

void HangarRentBox::Fields(engine::FieldVisitor& f) {
    HangarBuyingBox::Fields(f);
    f("bg", bg);
    f("lblStatsText", lblStatsText);
    f("baseBgHeight", baseBgHeight);
    f("sprVipVerticalOffsetFromTopOfBg", sprVipVerticalOffsetFromTopOfBg);
    f("lblStatsTime", lblStatsTime);
}

// Repeats the setter of HangarSaleBuyingBox because this class descends from HangarRentBox and
// shares no old price renderer with it; a change to one usually belongs in both.
void HangarSaleRentBox::SetOldPrice(const std::optional<ProfileInfo::Price>& price) {
    if (PriceRenderer* renderer = oldPriceRenderer.get())
        renderer->SetPrice(price);
}

void HangarSaleRentBox::Fields(engine::FieldVisitor& f) {
    HangarRentBox::Fields(f);
    f("oldPriceRenderer", oldPriceRenderer);
}

void HangarRentingBox::SetRemainingTimeText(const std::string& text) {
    SetText(lblRemainingTime, text);
}

void HangarRentingBox::SetProgressVal(float val) {
    if (ProgressBar* bar = progressBar.get())
        bar->SetPercentage(std::clamp(val, 0.0F, 1.0F));
}

void HangarRentingBox::Fields(engine::FieldVisitor& f) {
    HangarRentBox::Fields(f);
    f("progressBar", progressBar);
    f("lblRemainingTime", lblRemainingTime);
}

void HangarInaccessibleBox::SetLevel(const std::string& text) {
    SetText(lblLevel, text);
}

void HangarInaccessibleBox::Fields(engine::FieldVisitor& f) {
    ActionBoxBase::Fields(f);
    f("lblLevel", lblLevel);
}

void HangarRentBoxBQ::SetStatsText(const std::vector<std::string>& texts) {
    // Without a usable second line the label keeps its earlier text. For example, "3d 0m" is shown
    // as "3d".
    if (lblStatsTime && texts.size() > 1 && !texts[1].empty())
        SetText(lblStatsTime, WithoutZeroMinutes(texts[1]));
}

void HangarSaleRentBoxBQ::SetStatsText(const std::vector<std::string>& texts) {
    // A missing time label or an empty second line also ends in the error below, and the label is
    // left as it was.
    if (lblStatsTime && texts.size() > 1 && !texts[1].empty()) {
        SetText(lblStatsTime, texts[1]);
        return;
    }
    engine::Debug::LogError("Что-то не так в HangarSaleRentBoxBQ.SetStatsText, параметры: " +
                            Joined(texts, ", "));
}
