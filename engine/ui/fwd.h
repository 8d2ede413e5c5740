/*
 * Declares the interface types by name, so headers that only point to them can do without the full
 * definitions.
 */
#pragma once

namespace engine::ui {

// The underlying type must match the one in the enum's definition.
enum class AnchorPoint : int;
class Widget;
class Label;
class TextInput;
class Button;
class Sprite;
class SlicedSprite;
class TiledSprite;
class ClippedSprite;
struct SpriteDefinition;
class SpriteCollection;
class SpriteCollections;
class UICamera;
class UIItem;
class Anchor;
class Layout;
struct FontData;
class Fonts;
struct ColorRun;
struct StyledText;
struct TextExtent;
class ToggleButton;
class ToggleButtonGroup;
class LayoutContainer;
class ScrollArea;
class ScrollBar;
class Tweener;
class Tweens;
class BaseItemControl;
class UpDownButton;

}  // namespace engine::ui
