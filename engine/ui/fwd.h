#pragma once

namespace engine::ui {

enum class AnchorPoint : int;
class Widget;
class Label;
class TextInput;
class Button;
class Sprite;
class SlicedSprite;
struct SpriteDefinition;
class SpriteCollection;
class SpriteCollections;
class UICamera;
class UIItem;
class Anchor;
struct FontData;
class Fonts;
struct ColorRun;
struct StyledText;
struct TextExtent;
class Layout;
class LayoutContainer;
class ScrollArea;
class ScrollBar;
class BaseItemControl;
class UpDownButton;

}  // namespace engine::ui
