#pragma once

namespace engine::ui {
class Layout;
class UIItem;
}  // namespace engine::ui
namespace HV::Models {
class Player;
}

// The player menu of the chat as its items open it on a name.
class IChatMenu {
public:
    virtual ~IChatMenu() = default;
    virtual void ShowContextMenu(engine::ui::UIItem* clickedItem, engine::ui::Layout* itemLayout,
                                 const HV::Models::Player& player) = 0;
};
