#pragma once

#include <string>

namespace engine::ui {
class Layout;
class ScrollArea;
}  // namespace engine::ui

// The hangar's chat window as the menus and items opened in it see it.
class IChatWindow {
public:
    virtual ~IChatWindow() = default;

    // The layout of the message list's scroll area; menus stay inside it.
    virtual engine::ui::Layout* ChatScrollAreaUILayout() const = 0;
    // The message list's scroll area, whose scrolling closes an open menu.
    virtual engine::ui::ScrollArea* ChatScrollArea() const = 0;
    // Whether the page shown is the clan's.
    virtual bool IsClanPageShown() const = 0;
    // The gap between two messages of the list.
    virtual float SpacingBetweenMessages() const = 0;
    // Puts the player's nickname into the input line, to address the player.
    virtual void InsertNickName(const std::string& nickName) = 0;
};
