#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/scene/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/notifications/NotificationModels.h"

class UniAlignerBase;

// One button kind of the notice window; it stands for the notice's button of its kind.
class NotificationWindowButton : public engine::Script {
public:
    Halvo::Notifications::Models::Button button = Halvo::Notifications::Models::Button::OK;
    std::optional<Halvo::Notifications::Models::ActionButton> actionButton;
    bool subscribed = false;
    int32_t notificationId = 0;
    // Told whether the button took the player to another page.
    std::function<void(bool leftForPage)> clickedAction;

    void Setup(const Halvo::Notifications::Models::ActionButton& action, int32_t id,
               std::function<void(bool)> clicked);
    void ClickedHandler(engine::GameObject* pressed = nullptr);
    static void CallbackOnPress(int32_t id, Halvo::Notifications::Models::Button pressed);
    static void GoToBankAction(const Halvo::Notifications::Models::BankTabAction& action);
    static void GoToVipShopAction(const std::string& productId);
    static bool GoToVehicleShopAction(const std::string& itemId);
    static bool GoToPatternShopAction(const std::string& itemId);
    static bool GoToDecalShopAction(const std::string& itemId);

    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // Whether the action led to another page.
    bool RunAction(const Halvo::Notifications::Models::Action& action);
    engine::ui::Button* UiButton() const;
};

// The window that shows one notice: its header, its text below its picture in a scroll area, and the buttons
// of its kinds lined up.
class NotificationWindow : public engine::Script {
public:
    static constexpr int32_t PICTURE_SORTING_ORDER = 101;

    engine::Ref<engine::ui::Label> lblHeader;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::GameObject> sprBackground;
    engine::Ref<engine::ui::ScrollArea> scrollableArea;
    // The scroll area's background, whose right edge centres the picture.
    engine::Ref<engine::ui::Widget> scrollBackground;
    int32_t spaceBetweenButtons = 25;
    std::vector<engine::Ref<NotificationWindowButton>> windowButtons;
    engine::Ref<UniAlignerBase> buttonsUniAligner;

    static NotificationWindow* Instance() { return instance; }
    static engine::GameObject* Instantiate(engine::Template* prefab, engine::Transform* parent);
    void FillData(const Halvo::Notifications::Models::Notification& notice,
                  std::function<void(bool)> clicked);
    // The window's buttons now shown, left to right as they stand in the window.
    std::vector<NotificationWindowButton*> ShownButtons() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void DestroyPicture();

    static constexpr core::InstanceSlot<NotificationWindow> instance{};
};
