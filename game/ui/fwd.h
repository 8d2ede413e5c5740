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
namespace HV {
class ContextMenu;
}
