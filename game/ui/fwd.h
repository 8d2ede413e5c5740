/*
 * Declares the names of user interface classes without defining them, so that a header which only
 * points or refers to them need not include their full headers.
 */
#pragma once

class Localizer;
class MessageBox;
class LabelLocalizationAgent;
class LocalizationFontAgent;
class Settings;
class HangarPage;
class ShowHideGUIPage;
class StateActiveChangeNotifier;
class GUIPager;
class IQueueablePage;
class ContextMenuItem;
class GUIController;
class Fullscreen;
class MenuBehaviour;
class Tween;
class TweenBase;
class TouchableAreaChanger;
class Indicator;
class ActivatedUpDownButton;
class VerticalLayout;
class ProgressBar;
class WaitingIndicatorBase;
class WaitingIndicatorWrapper;
namespace HV {
class ContextMenu;
}
namespace AnimUI {
class AnimUIController;
}
